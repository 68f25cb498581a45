// The printer on the first parallel port, as the device PRN. Where the job
// goes comes from the environment:
//   RIVO_PRN_PREVIEW=FILE.png  the print preview (print_preview.h) takes the
//                              printer's place: pages are drawn into PNGs;
//   RIVO_PRN=|COMMAND          the job is piped into COMMAND, run by /bin/sh
//                              (the user's own command, e.g. |lp -o raw);
//   RIVO_PRN=PATH              a device, file (appended to; made when
//                              missing, outside /dev) or FIFO;
// else the first of /dev/usb/lp0 and /dev/lp0 that exists.
// bios_printer_status (bios.h) reads the port's status byte: a preview and a
// print command read ready; whether a command took the job shows when the
// port is closed.
#pragma once
#include <cstdio>

#include "test_hooks.h"

// The PRN device's path, "|COMMAND" for a print command; "" when there is none.
const char *prn_path();

// Opens PRN for binary writing; null when it cannot be opened, with errno
// set. While the port is open a reader that goes away makes writes fail
// (EPIPE) instead of ending the editor. Writes never block the caller for
// long: while the printer (device, FIFO, print command) takes no bytes, the
// port waits in slices of 50 ms and asks the waiting hook after each.
FILE *prn_open();

// The hook asked while a write or the print command's end waits, with the
// milliseconds this wait has lasted; nonzero gives the job up: the write and
// every later one fail (ECANCELED), a print command is stopped (SIGTERM,
// then SIGKILL after a second) and the port's close reports failure.
void prn_set_waiting(int (*waiting)(int waited_ms));

// Closes what prn_open opened: 1 when everything written reached the port
// (the print command exited with status 0, the preview wrote its pages),
// else -1. A print command is waited for as the writes are.
int prn_close(FILE *port);

// The DOS device information word of an open port: 0x80 for a character
// device, with 0x20 when it is in raw mode (no output translation).
int prn_device_info(FILE *port);
// Sets the raw-mode bit 0x20 of a character device's information word.
void prn_set_device_info(FILE *port, int info);

// Tests: the status byte the port reads; -1 (the start value) reads the port.
inline int &prn_status_override = test_hooks.faults.prn_status_override;

// The BIOS status byte for a port status as Linux lp reports it (LPGETSTATUS).
int prn_bios_status(int lp_status);
