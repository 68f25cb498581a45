// The settings kept between runs: one small text file,
// $XDG_CONFIG_HOME/rivo/settings ($HOME/.config/rivo/settings when the
// variable is unset or empty), of "name=value" lines. It holds the keyboard
// layout, "layout=2" or "layout=3". It is written whole or not at all; a
// file that cannot be read or does not say a layout is passed over with one
// line on stderr, and a missing one is no fault.
#pragma once
#include <string>

// Where the file is; empty when neither variable gives a place.
std::string settings_path();

// The layout the file keeps (2 or 3), or 0 when it keeps none.
int settings_read_layout();

// Keeps `layout`, making the directory if need be; 0 done, -1 failed (said on stderr).
int settings_write_layout(int layout);
