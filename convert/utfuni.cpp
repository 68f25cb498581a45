// utfuni: UTF-8 text to UCS-2 documents.
#include "frame.h"

static const ConverterInfo info = {"utfuni", "1.0", "UTF-8 to UCS-2", "TXT", "UC2", UTFUNI};

int main(int argc, char **argv) { return converter_main(info, argc, argv); }
