// The print preview: a printer that draws instead of printing, for users
// without one. It reads a job's bytes (the commands the editor sends to PCL
// and KSSM printers, nothing else) into pages of dots and writes each page as
// a PNG, one pixel a dot, black ink on white. A page is as wide as the image
// rows the editor sends (1920 dots) and as long as an A4 sheet at the job's
// PCL resolution (1169 rows at 100 dpi; KSSM jobs carry no resolution and
// get 100). A page ends when it is full (the rows go on on the next one), at
// a form feed or a PCL reset after ink, and when the job ends.
//
// Page 1 is written to the path given, page n to that path with "-n" before
// its extension (PREVIEW.png, PREVIEW-2.png, ...).
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  PREVIEW_DOTS = 1920,  // dots of a page row
  PREVIEW_ROW_BYTES = PREVIEW_DOTS / 8,
  PREVIEW_DEFAULT_DPI = 100,
};

// Starts a job: 1, or -1 when there is no memory for a page.
int preview_begin(const char *path);
void preview_bytes(const uint8_t *bytes, size_t n);
// Ends the job, writing its last page: 1 when every page was written, -1
// when one could not be (the reason went to stderr).
int preview_end();

// The last job: pages written, and bytes that were none of the commands
// understood (they are skipped).
int preview_pages();
long preview_strays();
