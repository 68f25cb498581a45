#include "stream.h"

#include "iso_c.h"
#include "ksc5601.h"
#include "nj_tbj.h"

enum { NO_FINAL = 0xFFFF, INITIAL_FILLER = 0x115F, VOWEL_FILLER = 0x1160 };

Stream stream_start(Program program)
{
    Stream s;
    s.program = program;
    return s;
}

void put_tbj(Output &out, std::uint16_t code)
{
    out.bytes += char(code >> 8);
    out.bytes += char(code & 0xFF);
}

void put_code(Output &out, std::uint16_t unit) { put_tbj(out, unit); }
void put_ksc5601(Output &out, std::uint16_t code) { put_tbj(out, code); }

/* unijo: UCS-2 units to johab */

static void write_held_pair(Stream &s, Output &out)
{
    if (s.flag != 2) return;
    s.jong = NO_FINAL;
    put_tbj(out, nj_to_tbj({s.cho, s.jung, s.jong}));
    s.flag = 0;
}

static void unijo_unit(Stream &s, std::uint16_t u, Output &out)
{
    if (u >= 0x3400 && u <= 0x4DFF) {
        write_held_pair(s, out);
        put_tbj(out, iso_complete_han_to_tbj(u));
    } else if (u >= 0x1100 && u <= 0x115F) {
        write_held_pair(s, out);
        s.cho = u;
        s.flag = 1;
    } else if (u >= 0x1160 && u <= 0x117A) {
        // A vowel that follows no initial is a cluster of its own, not a
        // new vowel for the last cluster's initial.
        if (s.flag != 1) {
            write_held_pair(s, out);
            s.cho = INITIAL_FILLER;
        }
        s.jung = u;
        s.flag = 2;
    } else if (u >= 0x11A8 && u <= 0x11C2) {
        if (s.flag == 0) s.cho = INITIAL_FILLER;  // a lone final
        if (s.flag != 2) s.jung = VOWEL_FILLER;
        s.jong = u;
        put_tbj(out, nj_to_tbj({s.cho, s.jung, s.jong}));
        s.flag = 0;
    } else if (u >= 0x0020 && u <= 0x007F) {
        write_held_pair(s, out);  // a held initial stays held
        out.bytes += char(iso10646_to_ascii(u));
    } else if (u == 0x000D) {
        write_held_pair(s, out);
        out.bytes += "\r\n";
        s.flag = 0;
    } else {
        write_held_pair(s, out);
        out.bytes += '\r';
        out.messages++;
        out.bytes += ' ';
        s.flag = 0;
    }
}

static void unijo_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out)
{
    std::size_t i = 0;
    if (s.held >= 0 && size > 0) {
        unijo_unit(s, std::uint16_t(s.held << 8 | data[0]), out);
        s.held = -1;
        i = 1;
    }
    for (; i + 1 < size; i += 2) unijo_unit(s, std::uint16_t(data[i] << 8 | data[i + 1]), out);
    if (i < size) s.held = data[i];
}

/* jouni: johab to complete syllables; jojamo: johab to jamo sequences */

static void not_converted(Output &out)
{
    out.messages++;
    put_code(out, 0x0020);
}

static void jouni_code(std::uint16_t code, Output &out)
{
    std::uint16_t unit = tbj_to_iso_complete_han(code);
    if (unit) put_code(out, unit);
    else not_converted(out);
}

static void jojamo_code(std::uint16_t code, Output &out)
{
    NJ n = tbj_to_nj(code);
    put_code(out, n.cho);
    put_code(out, n.jung);
    if (n.jong != NO_FINAL) put_code(out, n.jong);
}

// The byte after a lead byte or a CR, for jouni and jojamo.
static void johab_second(Stream &s, unsigned char b, Output &out)
{
    int first = s.held;
    s.held = -1;
    if (first == 0x0D) {
        if (s.program == JOJAMO || b == 0x0A) put_code(out, 0x000D);
        else not_converted(out);
    } else if (s.program == JOUNI) {
        jouni_code(std::uint16_t(first << 8 | b), out);
    } else {
        jojamo_code(std::uint16_t(first << 8 | b), out);
    }
}

static void johab_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out)
{
    for (std::size_t i = 0; i < size; i++) {
        unsigned char b = data[i];
        if (s.held >= 0) johab_second(s, b, out);
        else if (b & 0x80 || b == 0x0D) s.held = b;
        else if (b >= 0x20) put_code(out, ascii_to_iso10646(b));
        else not_converted(out);
    }
}

// A lead byte at the end has no second byte: it is not converted. A CR at
// the end is a line end for jojamo, which takes a CR with any byte after
// it, and a lone CR for jouni, which wants CR LF.
static void johab_end(Stream &s, Output &out)
{
    if (s.held == 0x0D && s.program == JOJAMO) put_code(out, 0x000D);
    else if (s.held >= 0) not_converted(out);
    s.held = -1;
    if (s.program == JOJAMO) put_code(out, 0x000D);
}

/* wanjo: KS C 5601 to johab; jowan: johab to KS C 5601 */

static bool is_syllable_lead(int c) { return c >= 0xB0 && c <= 0xC8; }
// First bytes of the other two-byte KS C 5601 codes (symbols, hanja).
static bool is_other_lead(int c) { return c >= 0xA1 && c <= 0xFE && !is_syllable_lead(c); }

static void wanjo_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out)
{
    for (std::size_t i = 0; i < size; i++) {
        unsigned char c = data[i];
        if (s.held >= 0) {
            if (is_syllable_lead(s.held)) {
                if (c >= 0xA1 && c <= 0xFE) put_tbj(out, ksc5601_to_tbj(std::uint16_t((s.held - 0xB0) << 8 | (c - 0xA1))));
            } else {
                out.bytes += char(s.held);
                out.bytes += char(c);
            }
            s.held = -1;
        } else if (is_syllable_lead(c) || is_other_lead(c)) {
            s.held = c;
        } else {
            out.bytes += char(c);
        }
    }
}

// A syllable lead byte at the end is dropped like one with a bad second
// byte; any other lead byte is copied.
static void wanjo_end(Stream &s, Output &out)
{
    if (s.held >= 0 && !is_syllable_lead(s.held)) out.bytes += char(s.held);
    s.held = -1;
}

static void jowan_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out)
{
    for (std::size_t i = 0; i < size; i++) {
        unsigned char c = data[i];
        if (s.held >= 0) {
            put_ksc5601(out, tbj_to_ksc5601(std::uint16_t(s.held << 8 | c)));
            s.held = -1;
        } else if (c & 0x80) {
            s.held = c;
        } else {
            out.bytes += char(c);
        }
    }
}

// A lead byte at the end is a code that is no KS C 5601 syllable.
static void jowan_end(Stream &s, Output &out)
{
    if (s.held >= 0) put_ksc5601(out, 0x2020);
    s.held = -1;
}

void stream_feed(Stream &s, const unsigned char *data, std::size_t size, Output &out)
{
    switch (s.program) {
    case UNIJO: unijo_feed(s, data, size, out); break;
    case JOUNI:
    case JOJAMO: johab_feed(s, data, size, out); break;
    case WANJO: wanjo_feed(s, data, size, out); break;
    case JOWAN: jowan_feed(s, data, size, out); break;
    }
}

void stream_end(Stream &s, Output &out)
{
    switch (s.program) {
    case UNIJO:
        s.held = -1;  // a last odd byte is half a unit: ignored
        write_held_pair(s, out);
        break;
    case JOUNI:
    case JOJAMO: johab_end(s, out); break;
    case WANJO: wanjo_end(s, out); break;
    case JOWAN: jowan_end(s, out); break;
    }
}
