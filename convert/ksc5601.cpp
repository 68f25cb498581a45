#include "ksc5601.h"

#include <array>

#include "ksc5601_table.inc"

std::uint16_t ksc5601_to_tbj(std::uint16_t pair)
{
    unsigned row = pair >> 8, column = pair & 0xFF;
    if (row >= KSC5601_ROWS || column >= KSC5601_COLUMNS) return 0x2020;
    return KSC5601[row * KSC5601_COLUMNS + column];
}

// KS C 5601 code of every johab code, 0x2020 where it has none; built once.
static std::array<std::uint16_t, 0x10000> make_reverse()
{
    std::array<std::uint16_t, 0x10000> reverse;
    reverse.fill(0x2020);
    for (int p = KSC5601_SYLLABLES - 1; p >= 0; p--)
        reverse[KSC5601[p]] = std::uint16_t((0xB0 + p / KSC5601_COLUMNS) << 8 | (0xA1 + p % KSC5601_COLUMNS));
    return reverse;
}

static const std::array<std::uint16_t, 0x10000> ksc_of_tbj = make_reverse();

std::uint16_t tbj_to_ksc5601(std::uint16_t t) { return ksc_of_tbj[t]; }
