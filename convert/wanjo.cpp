// wanjo: KS C 5601 to johab.
#include "frame.h"

static const ConverterInfo info = {"wanjo", "1.0", "KS C 5601 to johab", "k01", "tbj", WANJO};

int main(int argc, char **argv) { return converter_main(info, argc, argv); }
