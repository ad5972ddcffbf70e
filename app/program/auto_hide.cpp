#include "app/program/auto_hide.h"

namespace app {

void auto_hide_tick() {}
void auto_hide_tick_entry(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { auto_hide_tick(); }

}  // namespace app
