/*
 * Forwards calls through one switchable pointer, which starts at the headless backend.
 */
#include "backend.h"

const Backend *backend = &headless_backend;

int backend_open() { return backend->open(); }
void backend_show(int visible) { backend->show(visible); }
