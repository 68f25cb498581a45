// The keyboard layout screen.
#pragma once
int draw_kbd();
