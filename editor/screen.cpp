// The pull-down main menu.
#include "screen.h"

// The menu comes with its own module; until then F10 returns at once.
int main_menu() { return 0; }
