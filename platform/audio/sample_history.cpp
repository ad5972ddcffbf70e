#include "platform/audio/sample_history.h"

#include <algorithm>

namespace bass {

void SampleHistory::push(const std::int16_t* data, std::size_t frames, std::size_t channels) {
  if (channels == 0) return;
  // Only the newest kLength frames of a long block matter.
  if (frames > kLength) {
    data += (frames - kLength) * channels;
    frames = kLength;
  }
  const float scale = 1.0f / (32768.0f * static_cast<float>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    int sum = 0;
    for (std::size_t c = 0; c < channels; ++c) sum += data[f * channels + c];
    m_samples[m_next] = static_cast<float>(sum) * scale;
    m_next = (m_next + 1) % kLength;
  }
}

void SampleHistory::clear() {
  m_samples.fill(0.0f);
  m_next = 0;
}

void SampleHistory::copy_newest(float* out) const {
  auto oldest = m_samples.begin() + static_cast<std::ptrdiff_t>(m_next);
  out = std::copy(oldest, m_samples.end(), out);
  std::copy(m_samples.begin(), oldest, out);
}

}  // namespace bass
