#include "iso_c.h"

#include <cstdio>

// The tables, made at build time from ksc5601_syllables.txt and iso_c_more.txt.
#include "iso_c_table.inc"

void no_conv_msg() { std::fputs("\n not complete conversion on this code. ", stdout); }
