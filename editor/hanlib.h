// The Hangul text engine: classes of code units, the keyboard layout and
// composite-jamo tables, the fonts and glyph composition, the painters and
// the editor's key reader.
#pragma once
#include <cstdint>

#include "cell.h"
#include "document.h"
#include "font_layout.h"
#include "jamo.h"
#include "johab16.h"
#include "keys.h"

// jamo classes and keyboard tables
// find_cjj is the editor's name for jamo_class (jamo.h).
inline int find_cjj(uint16_t unit) { return jamo_class(unit); }
extern const uint16_t keyarray[94];           // keys 33..126
int tone_mark_of(int key);                    // the tone mark a key types beside the layout, or 0
int get_han_code(int key, int *cls);          // jamo of a key, or -1
int find_complex_cho(int first, int second);  // composite, or -1
int find_complex_jung(int first, int second);
int find_complex_jong(int first, int second);
extern uint16_t cc[3];  // the cluster under composition
void initc(uint16_t *record);

// fonts
extern uint8_t sic[font::SIC_SIZE], spc[font::SPC_SIZE], sfc[font::SFC_SIZE];
extern uint8_t eng[font::ENG_SIZE];
extern uint8_t HF1[font::HF1_SIZE], HF2[font::HF2_SIZE], HF3[font::HF3_SIZE];
extern uint8_t EF[font::EF_SIZE];
extern uint8_t hanja24[font::HANJA24_SIZE], hanja16[font::HANJA16_SIZE];
inline constexpr const uint8_t (&table)[3][32] = johab16::piece_table;  // piece of each johab field
void Init_old_han();
void Init_han();
void Or_Image(const uint8_t *source, uint8_t *destination, int n);
const uint8_t *cluster_image(uint16_t i, uint16_t v, uint16_t f);  // 72 bytes
const uint8_t *narrow_image(uint16_t unit);                        // 48 bytes
const uint8_t *wide_image(uint16_t unit);                          // 72 bytes: a wide unit's 24x24 glyph
const uint8_t *hanja16_image(uint16_t unit);                       // 32 bytes: a hanja's 16x16 glyph
const uint8_t *narrow_cell_image(uint16_t unit);     // 48 bytes: a narrow cell, a stray jamo squeezed
const uint8_t *han16_image(uint8_t b1, uint8_t b2);  // 32 bytes
void Putdot_han24(int x, int y, const uint8_t *image, int colour);
void Putdot_asc24(int x, int y, const uint8_t *image, int colour);
void Putdot_han16(int x, int y, const uint8_t *image, int colour);
void Putdot_asc16(int x, int y, const uint8_t *image, int colour);

// painters
void Print_c24(int x, int y, const uint16_t *units, int attribute, int colour);
void Print_s24_len(int x, int y, const uint16_t *units, int attribute, int colour);
void Print_s24_len_no_break(int x, int y, const uint16_t *units, int attribute, int colour);
int Print_s16(int x, int y, const char *string, int attribute, int colour);
int findlength(const uint16_t *units);

// The main loop's key reader: while it waits it completes a repaint cut
// short (Rescreen) and keeps the cursor blinking; Space with the left Shift
// key gives KEY_TOGGLE. Dialogs read with get_key (myutil.h).
int getkey();
int read_editor_key();  // the next key or mouse event as getkey gives it, without the idle work
