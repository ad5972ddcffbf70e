#include "app/spectrum/spectrum_tick.h"

#include <array>

#include "platform/audio/bass.h"

namespace app {
namespace {

// The gain of each frequency band: bins up to `last` (0-based, inclusive) take `gain`.
struct BandGain {
  std::size_t last;
  double gain;
};
constexpr std::array<BandGain, 8> BAND_GAINS{{{7, 2.5},
                                              {19, 30.0},
                                              {34, 40.0},
                                              {57, 60.0},
                                              {79, 90.0},
                                              {94, 120.0},
                                              {99, 150.0},
                                              {127, 250.0}}};

// The gains per bin, laid out once.
constexpr std::array<double, SPECTRUM_BINS> bin_gains() {
  std::array<double, SPECTRUM_BINS> gains{};
  std::size_t band = 0;
  for (std::size_t k = 0; k < SPECTRUM_BINS; ++k) {
    if (k > BAND_GAINS[band].last) ++band;
    gains[k] = BAND_GAINS[band].gain;
  }
  return gains;
}
constexpr std::array<double, SPECTRUM_BINS> BIN_GAINS = bin_gains();

}  // namespace

std::array<float, SPECTRUM_BINS> spectrum_levels(const std::array<float, SPECTRUM_BINS>& fft, std::int32_t strength) {
  const auto weight = static_cast<double>(strength);
  std::array<float, SPECTRUM_BINS> levels{};
  for (std::size_t k = 0; k < SPECTRUM_BINS; ++k) {
    levels[k] = static_cast<float>(static_cast<double>(fft[k]) * weight * BIN_GAINS[k]);
  }
  return levels;
}

void spectrum_tick(const CaptureValues& capture, std::span<SpectrumBars> bars) {
  // Before the first recorded block, or when the recording has gone, the request fails and the
  // spectrum stays silent.
  std::array<float, SPECTRUM_BINS> fft{};
  bass::BASS_ChannelGetData(capture.recording_channel.load(), fft.data(), bass::BASS_DATA_FFT256);
  const std::array<float, SPECTRUM_BINS> levels = spectrum_levels(fft, capture.spectrum_strength);
  for (SpectrumBars& control : bars) control.set_levels(levels);
}

}  // namespace app
