// SampleHistory: the newest samples of a recording, channels mixed to mono, for the spectrum
// request. Before enough samples have arrived the older places read as silence.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace bass {

class SampleHistory {
 public:
  static constexpr std::size_t kLength = 256;

  // Appends `frames` interleaved signed 16-bit frames of `channels` channels.
  void push(const std::int16_t* data, std::size_t frames, std::size_t channels);

  // Silence in every place, as before the first sample.
  void clear();

  // Copies the kLength newest samples, oldest first.
  void copy_newest(float* out) const;

 private:
  std::array<float, kLength> m_samples{};
  std::size_t m_next = 0;  // where the next sample goes; also the oldest one
};

}  // namespace bass
