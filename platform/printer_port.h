// The printer on the first parallel port, as the device PRN. Its path comes
// from RIVO_PRN, else the first of /dev/usb/lp0 and /dev/lp0 that exists.
// bios_printer_status (bios.h) reads its status byte.
#pragma once
#include <cstdio>

// The PRN device's path; "" when there is none.
const char *prn_path();

// Opens PRN for binary writing (appending when it is a regular file);
// null when it cannot be opened, with errno set.
FILE *prn_open();

// The BIOS status byte for a port status as Linux lp reports it (LPGETSTATUS).
int prn_bios_status(int lp_status);
