// unijo: UCS-2 to johab.
#include "frame.h"

static const ConverterInfo info = {"unijo", "1.1", "UCS-2 to johab", "uc2", "tbj", UNIJO};

int main(int argc, char **argv) { return converter_main(info, argc, argv); }
