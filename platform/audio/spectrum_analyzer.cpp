#include "platform/audio/spectrum_analyzer.h"

#include <cmath>
#include <numbers>

namespace bass {

namespace {
// A sine of amplitude A at a bin's centre gives A * sum(window) / 2 = A * N / 4 there.
constexpr float kScale = 4.0f / static_cast<float>(SpectrumAnalyzer::kSamples);
}  // namespace

SpectrumAnalyzer::SpectrumAnalyzer()
    : m_config(kiss_fftr_alloc(static_cast<int>(kSamples), 0, nullptr, nullptr)), m_windowed{}, m_spectrum{} {
  // The periodic Hann window: its sum is exactly N / 2, and a bin-centred sine leaks half its
  // magnitude into each neighbour and nothing further.
  for (std::size_t n = 0; n < kSamples; ++n) {
    m_window[n] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) /
                                                           static_cast<double>(kSamples)));
  }
}

SpectrumAnalyzer::~SpectrumAnalyzer() { kiss_fftr_free(m_config); }

void SpectrumAnalyzer::analyse(const float* samples, float* magnitudes) {
  if (!m_config) {  // out of memory at construction
    for (std::size_t k = 0; k < kBins; ++k) magnitudes[k] = 0.0f;
    return;
  }
  for (std::size_t n = 0; n < kSamples; ++n) m_windowed[n] = samples[n] * m_window[n];
  kiss_fftr(m_config, m_windowed.data(), m_spectrum.data());
  for (std::size_t k = 0; k < kBins; ++k) {
    magnitudes[k] = std::hypot(m_spectrum[k].r, m_spectrum[k].i) * kScale;
  }
}

}  // namespace bass
