// Document files and the command keys.
#pragma once

extern char Local_path[80];
extern char Path[80];

int new_();
int hot_key(int key);  // the command of a key; 1 go on editing, -1 quit
int os_shell();        // the DOS shell; everything is repainted after it
void print_kbd();      // the keyboard layout screen
char *get_path();
