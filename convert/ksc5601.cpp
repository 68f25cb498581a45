// The tables, made at build time from ksc5601_syllables.txt.
#include "ksc5601.h"

#include "ksc5601_table.inc"
