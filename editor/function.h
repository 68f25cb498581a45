// Document files and the command keys.
#pragma once

extern char Local_path[80];
extern char Path[80];

int new_();
int hot_key(int key);
char *get_path();
