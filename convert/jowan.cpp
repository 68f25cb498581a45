// jowan: johab to KS C 5601.
#include "frame.h"

static const ConverterInfo info = {"jowan", "1.0", "johab to KS C 5601", "tbj", "k01", JOWAN};

int main(int argc, char **argv) { return converter_main(info, argc, argv); }
