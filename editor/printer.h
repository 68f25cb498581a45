// Printing: the document as raster images on PCL laser printers or KSSM
// 24-pin printers. The printer never receives a character code: each text
// line is drawn with the 24-dot fonts into a one-line image of 24 dot rows
// and sent in the chosen printer's transfer form.
//
// set_printer checks the port and opens it (1), or shows why not in the
// error box (-1, nothing open). print_prn then runs the whole job over the
// open stream and closes it: 1 when every byte reached the printer, -1 when
// a write, the port's close or the print command failed (the error box said
// so). Either way the document, the cursor and the screen stay as they were.
// A job allocates nothing: the one-line image is the only print storage.
//
// The margins are settings of the margin dialog only: they do not move the
// image, so every job's bytes are the same whatever they hold. The printer's
// own paper margins apply.
//
// Paper: a PCL printer clips raster rows at the bottom of its page instead of
// going on on the next sheet, so a PCL job ejects a page after every
// PCL_PAGE_LINES image lines (a count that fits A4 and Letter below the
// printer's top margin). A 24-pin printer's bit image leaves the paper where
// it is, so a KSSM job sets the line spacing to one image line's height and
// moves on by one line after each; its paper breaks where the sheet ends.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  PRINTER_PCL = 0,
  PRINTER_KSSM = 1,
  IMAGE_ROWS = 24,                   // dot rows of one image line
  IMAGE_DOTS = 1920,                 // dots of one image row
  IMAGE_ROW_BYTES = IMAGE_DOTS / 8,  // 240
  CLUSTER_DOTS = 24,
  NARROW_DOTS = 12,
  PRINTER_SLOTS = 10,
  PRINTER_SLOT_BYTES = 10,
  PCL_PAGE_LINES = 42,             // 1008 rows at 100 dpi: A4 and Letter both take them
  KSSM_LINE_SPACING = IMAGE_ROWS,  // in 1/180 inch, the pins' pitch: one image line
};

// Command slots a job sends.
enum {
  SLOT_INIT = 0,
  SLOT_GRAPHIC = 1,
  SLOT_END_GRAPHIC = 2,
  SLOT_IMAGE = 3,
  SLOT_FORM_FEED = 4,
  SLOT_LINE_END = 5,  // after every image line: what moves the paper on, if anything must
  SLOT_DPI = 9
};

// settings, for the editor's run; the dialogs change them
extern int16_t printer_kind;  // PRINTER_PCL or PRINTER_KSSM
extern int16_t DPI;           // PCL raster resolution
extern int16_t Left_margin, Right_margin, Top_margin, Bottom_margin;

extern char printer[PRINTER_SLOTS][PRINTER_SLOT_BYTES];  // the command strings of printer_kind
extern FILE *prt;                                        // open from set_printer to the end of print_prn
extern uint8_t p_image[IMAGE_ROWS][IMAGE_ROW_BYTES];     // one image line; a set bit prints

void printer_reset_settings();  // the settings to their start values

int set_printer();
FILE *fopen_printer(const char *device);  // "PRN"; null when it cannot be opened
void set_binary_mode(FILE *stream);       // a character device into raw mode
void make_cc_code();                      // fills `printer` for printer_kind
void PCL();
void KSSM();
void init_printer();
void init_graphic();
void end_graphic();
void form_feed();
void set_dpi();

int print_prn();
// Draws the cells of a line from `units` into p_image, as many as fit, and
// returns how many units it drew; the whole rest of the line, its closing
// 0x000D included, when it fits. A line end with no room left is not drawn
// but counted, as on the screen. The cells are the screen's.
int make_image(const uint16_t *units);
void Putdot_han_img(int x, const uint8_t *image);  // ORs a 72-byte cluster image at dot column x
void Putdot_asc_img(int x, const uint8_t *image);  // ORs the 12 dots of a 48-byte narrow image at x
void send_image();                                 // writes p_image to prt in the printer's form
