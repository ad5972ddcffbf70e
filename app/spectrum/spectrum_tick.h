// The spectrum tick: every 50 ms the main window's timer takes the spectrum of the live recording,
// weighs each of its 128 bins by the sensitivity and the gain of its frequency band, and hands the
// levels to both bar controls, which repaint at once. The tick keeps no state; the animation lives
// in the controls. User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace app {

// One frame: the recording's spectrum (silence before the first recorded block) to both controls.
void spectrum_tick();
// The timer routine of the main window's spectrum timer; its values are not read.
void spectrum_tick_entry(win::HWND, win::UINT, win::UINT_PTR, win::DWORD);
// Starts or stops the spectrum timer (TIMER_SPECTRUM, every SPECTRUM_INTERVAL_MS) on the main
// window; both do nothing while the main window is not a window (start answers false then).
bool start_spectrum_timer();
void stop_spectrum_timer();

}  // namespace app
