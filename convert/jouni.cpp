// jouni: johab to UCS-2 complete syllable.
#include "frame.h"

static const ConverterInfo info = {"jouni", "1.1", "johab to UCS-2 complete syllable", "tbj", "uc2", JOUNI};

int main(int argc, char **argv) { return converter_main(info, argc, argv); }
