#include "iso_c.h"

#include <array>
#include <cstdio>

#include "iso_c_table.inc"

std::uint16_t iso_complete_han_to_tbj(std::uint16_t u)
{
    if (u < ISO_C_BASE || u >= ISO_C_BASE + ISO_C_SIZE) return 0x0000;
    return ISO_C[u - ISO_C_BASE];
}

// First index of every johab code in ISO_C, ISO_C_SIZE where it has none; built once.
static std::array<std::uint16_t, 0x10000> make_reverse()
{
    std::array<std::uint16_t, 0x10000> reverse;
    reverse.fill(ISO_C_SIZE);
    for (int i = ISO_C_SIZE - 1; i >= 0; i--) reverse[ISO_C[i]] = std::uint16_t(i);
    return reverse;
}

static const std::array<std::uint16_t, 0x10000> index_of_tbj = make_reverse();

int find_index(std::uint16_t t) { return index_of_tbj[t]; }

std::uint16_t tbj_to_iso_complete_han(std::uint16_t t)
{
    int i = find_index(t);
    return i < ISO_C_SIZE ? std::uint16_t(ISO_C_BASE + i) : 0x0000;
}

std::uint16_t swap_byte(std::uint16_t value) { return std::uint16_t(value << 8 | value >> 8); }
std::uint16_t ascii_to_iso10646(std::uint8_t byte) { return byte; }
std::uint8_t iso10646_to_ascii(std::uint16_t unit) { return std::uint8_t(unit & 0xFF); }

void no_conv_msg() { std::fputs("\n not complete conversion on this code. ", stdout); }
