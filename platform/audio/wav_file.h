// WavFile: a RIFF WAVE file read whole into interleaved signed 16-bit frames. Reads 16-bit PCM and
// 32-bit float samples (also in the extensible format), mono or stereo, at any rate. A data chunk
// cut short keeps the whole frames the file holds; the rest its header promises is silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bass {

class WavFile {
 public:
  // False with a reason in error() when the file cannot be read (missing, a folder, not
  // readable, too large) or is not a supported WAV file. Never throws for a bad file.
  bool load(const std::string& path);

  std::uint32_t rate() const { return m_rate; }
  std::uint32_t channels() const { return m_channels; }
  std::size_t frames() const { return m_channels ? m_samples.size() / m_channels : 0; }
  const std::vector<std::int16_t>& samples() const { return m_samples; }
  // The frames the header promises past the end of the file, played as silence after samples():
  // at most kMaxSilentSeconds of them.
  std::size_t silent_frames() const { return m_silent_frames; }
  static constexpr std::size_t kMaxSilentSeconds = 10;
  const std::string& error() const { return m_error; }

 private:
  bool fail(std::string reason);
  bool parse(const std::vector<unsigned char>& bytes);

  std::uint32_t m_rate = 0;
  std::uint32_t m_channels = 0;
  std::vector<std::int16_t> m_samples;
  std::size_t m_silent_frames = 0;
  std::string m_error;
};

}  // namespace bass
