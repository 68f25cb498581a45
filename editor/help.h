// Help viewer, about and version screens.
#pragma once
void regist();
