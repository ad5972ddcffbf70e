// The spectrum tick: every 50 ms the main window's timer takes the spectrum of the live recording,
// weighs each of its 128 bins by the sensitivity and the gain of its frequency band, and hands the
// levels to both bar controls, which repaint at once. The tick keeps no state; the animation lives
// in the controls. User-interface thread only.
#pragma once

#include <array>
#include <span>

#include "app/spectrum/capture_values.h"
#include "app/spectrum/spectrum_bars.h"

namespace app {

// One frame: the spectrum of the capture's recording (silence before the first recorded block),
// weighed by its sensitivity, to every control of `bars`. The main window's spectrum timer
// (MainWindow::start_spectrum) runs it on the window's two controls.
void spectrum_tick(const CaptureValues& capture, std::span<SpectrumBars> bars);

// The levels of one spectrum (128 bins of the recording's FFT) weighed by `strength` and the gain
// of each bin's frequency band.
std::array<float, SPECTRUM_BINS> spectrum_levels(const std::array<float, SPECTRUM_BINS>& fft, std::int32_t strength);

}  // namespace app
