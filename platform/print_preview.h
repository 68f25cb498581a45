// The print preview: a printer that draws instead of printing, for users
// without one. It reads a job's bytes (the commands the editor sends to PCL
// and KSSM printers, nothing else) onto sheets of paper and writes each sheet
// as a PNG, one pixel a dot: black ink on white, red where ink fell off the
// paper.
//
// The sheet is A4, or Letter when RIVO_PRN_PAPER is "letter". A PCL job draws
// at its raster resolution (100 dpi: an A4 sheet is 827 x 1169 dots), its
// rows starting half an inch down (the printer's top margin); rows past the
// sheet's end are clipped, as a laser printer clips them. A KSSM job draws at
// the 24-pin bit image's 120 dpi across and 180 dpi down (992 x 2105 dots
// for A4, so the picture is half as tall again as the print); an image line
// lands where the paper stands: it moves on only by line feeds, at the line
// spacing set, and a line that crosses the sheet's end goes on on the next
// sheet (continuous paper). Dots right of the sheet's edge are cut off and
// their rows get a red mark at the right edge; PCL rows clipped at the bottom
// give the sheet a red bottom edge.
//
// A sheet ends at a form feed or a PCL reset after ink, when a KSSM line feed
// passes its end, and when the job ends. Sheet 1 is written to the path
// given, sheet n to that path with "-n" before its extension (PREVIEW.png,
// PREVIEW-2.png, ...).
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  PREVIEW_DOTS = 1920,  // dots of an image row the preview takes in
  PREVIEW_ROW_BYTES = PREVIEW_DOTS / 8,
  PREVIEW_DEFAULT_DPI = 100,
  PREVIEW_KSSM_DPI_X = 120,  // bit image mode 33 on a 24-pin printer
  PREVIEW_KSSM_DPI_Y = 180,
};

// Starts a job: 1, or -1 when there is no memory for a sheet.
int preview_begin(const char *path);
void preview_bytes(const uint8_t *bytes, size_t n);
// Ends the job, writing its last sheet: 1 when every sheet was written, -1
// when one could not be (the reason went to stderr).
int preview_end();

// The last job: sheets written, and bytes that were none of the commands
// understood (they are skipped).
int preview_pages();
long preview_strays();
