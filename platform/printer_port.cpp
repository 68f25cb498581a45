#include "bios.h"
int bios_printer_status(int) { return 0x01; }
