// uniutf: UCS-2 documents to UTF-8 text.
#include "frame.h"

static const ConverterInfo info = {"uniutf", "1.0",  "UCS-2 to UTF-8", "UC2",
                                   "TXT",    UNIUTF, "-crlf",          UNIUTF_CRLF};

int main(int argc, char **argv) { return converter_main(info, argc, argv); }
