// Help viewer, about and version screens.
#include "help.h"

// The version screen comes with the help module; until then Shift+F6 does nothing.
void regist() {}
