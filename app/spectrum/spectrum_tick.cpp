#include "app/spectrum/spectrum_tick.h"

namespace app {

void spectrum_tick() {}
void spectrum_tick_entry(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { spectrum_tick(); }
bool start_spectrum_timer() { return false; }
void stop_spectrum_timer() {}

}  // namespace app
