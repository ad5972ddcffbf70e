// WavFile: a RIFF WAVE file read whole into interleaved signed 16-bit frames. Reads 16-bit PCM and
// 32-bit float samples (also in the extensible format), mono or stereo, at any rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bass {

class WavFile {
 public:
  // False with a reason in error() when the file cannot be read or is not a supported WAV file.
  bool load(const std::string& path);

  std::uint32_t rate() const { return m_rate; }
  std::uint32_t channels() const { return m_channels; }
  std::size_t frames() const { return m_channels ? m_samples.size() / m_channels : 0; }
  const std::vector<std::int16_t>& samples() const { return m_samples; }
  const std::string& error() const { return m_error; }

 private:
  bool fail(std::string reason);
  bool parse(const std::vector<unsigned char>& bytes);

  std::uint32_t m_rate = 0;
  std::uint32_t m_channels = 0;
  std::vector<std::int16_t> m_samples;
  std::string m_error;
};

}  // namespace bass
