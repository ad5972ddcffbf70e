// The spectrum tick: every 50 ms the main window's timer takes the spectrum of the live recording,
// weighs each of its 128 bins by the sensitivity and the gain of its frequency band, and hands the
// levels to both bar controls, which repaint at once.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace app {

void spectrum_tick();
// The timer routine of the main window's spectrum timer.
void spectrum_tick_entry(win::HWND, win::UINT, win::UINT_PTR, win::DWORD);
// Starts or stops the spectrum timer on the main window.
bool start_spectrum_timer();
void stop_spectrum_timer();

}  // namespace app
