// jojamo: johab to UCS-2 jamo sequence.
#include "frame.h"

static const ConverterInfo info = {"jojamo", "1.1", "johab to UCS-2 jamo sequence", "tbj", "uc2", JOJAMO};

int main(int argc, char **argv) { return converter_main(info, argc, argv); }
