// Writing a RIFF WAVE file of signed 16-bit PCM frames: what the program's demo sound and the
// end-to-end tests' tones are saved as, in the format WavFile reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bass {

// Writes `samples` (interleaved frames of `channels` samples each) at `rate` frames a second.
// False when the file cannot be written, or the samples are no frames or not whole frames.
bool write_wav_pcm16(const std::string& path, std::uint32_t rate, std::uint16_t channels,
                     const std::vector<std::int16_t>& samples);

// A sample value in -1..1 as a 16-bit sample (rounded, and held within the range).
std::int16_t to_pcm16(double value);

}  // namespace bass
