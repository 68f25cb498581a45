// The pull-down main menu.
#pragma once
int main_menu();
