// SpectrumAnalyzer: the 256-point spectrum of a block of samples, as the FFT request of a recording
// answers it: a Hann window, a real FFT, and the magnitudes of the first 128 bins (bin 0 is DC),
// scaled so that a full-scale sine at a bin's centre frequency reads 1.0 in that bin.
//
// All memory is taken at construction; analyse() does not allocate. One analyser serves one
// thread at a time.
#pragma once

#include <kiss_fftr.h>

#include <array>
#include <cstddef>

namespace bass {

class SpectrumAnalyzer {
 public:
  static constexpr std::size_t kSamples = 256;
  static constexpr std::size_t kBins = kSamples / 2;

  SpectrumAnalyzer();
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  // samples: kSamples values, oldest first; magnitudes: kBins values.
  void analyse(const float* samples, float* magnitudes);

 private:
  kiss_fftr_cfg m_config;
  std::array<float, kSamples> m_window;
  std::array<float, kSamples> m_windowed;
  std::array<kiss_fft_cpx, kBins + 1> m_spectrum;
};

}  // namespace bass
