// WAV files made by the audio tests: tones at known frequencies, silence and stereo mixes, written
// as 16-bit PCM or 32-bit float.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace test_wav {

enum class Sample { Pcm16, Float32 };

// A file name as Linux takes it (narrow literals are in the system's code page).
inline std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// One channel's signal: the value of sample n.
using Signal = std::function<double(std::size_t n)>;

// A sine of `amplitude` whose frequency is the centre of `bin` of a 256-point FFT at any rate.
inline Signal bin_sine(double bin, double amplitude, double phase = 0.0) {
  return [=](std::size_t n) {
    return amplitude * std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(n) / 256.0 + phase);
  };
}

inline Signal sum(Signal a, Signal b) {
  return [=](std::size_t n) { return a(n) + b(n); };
}

inline Signal silence() {
  return [](std::size_t) { return 0.0; };
}

struct Spec {
  std::uint32_t rate = 44100;
  Sample sample = Sample::Pcm16;
  std::size_t frames = 44100;
  std::vector<Signal> channels;  // one signal per channel
};

inline std::int16_t to_pcm16(double v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0)));
}

// Writes the file; a plain 16-byte format chunk, or the 40-byte extensible one when asked.
inline void write(const std::string& path, const Spec& spec, bool extensible = false) {
  const auto channels = static_cast<std::uint16_t>(spec.channels.size());
  const std::uint16_t bits = spec.sample == Sample::Pcm16 ? 16 : 32;
  const std::uint16_t tag = spec.sample == Sample::Pcm16 ? 1 : 3;
  std::vector<unsigned char> data;
  auto put = [&data](std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  for (std::size_t n = 0; n < spec.frames; ++n) {
    for (const Signal& signal : spec.channels) {
      if (spec.sample == Sample::Pcm16) {
        put(static_cast<std::uint16_t>(to_pcm16(signal(n))), 2);
      } else {
        const auto f = static_cast<float>(signal(n));
        std::uint32_t raw;
        std::memcpy(&raw, &f, 4);
        put(raw, 4);
      }
    }
  }
  std::vector<unsigned char> out;
  auto put_out = [&out](std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto put_tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  const std::uint32_t format_size = extensible ? 40 : 16;
  put_tag("RIFF");
  put_out(4 + 8 + format_size + 8 + data.size(), 4);
  put_tag("WAVE");
  put_tag("fmt ");
  put_out(format_size, 4);
  put_out(extensible ? 0xFFFE : tag, 2);
  put_out(channels, 2);
  put_out(spec.rate, 4);
  put_out(static_cast<std::uint64_t>(spec.rate) * channels * bits / 8, 4);
  put_out(channels * bits / 8, 2);
  put_out(bits, 2);
  if (extensible) {
    put_out(22, 2);            // extension size
    put_out(bits, 2);          // valid bits
    put_out(channels == 2 ? 3 : 4, 4);  // channel mask
    put_out(tag, 2);           // sub-format: the format tag, then the rest of the id
    const unsigned char rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out.insert(out.end(), rest, rest + 14);
  }
  put_tag("data");
  put_out(data.size(), 4);
  out.insert(out.end(), data.begin(), data.end());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                              static_cast<std::streamsize>(out.size()));
}

}  // namespace test_wav

namespace test_wav {

struct Tone {
  int bin;
  double amplitude;
};

// The 128 magnitudes that bin-centred tones give: each tone's amplitude in its bin and half of it in
// each neighbour (the Hann window's leakage), nothing elsewhere.
inline std::vector<double> expected_spectrum(const std::vector<Tone>& tones) {
  std::vector<double> expected(128, 0.0);
  for (const Tone& tone : tones) {
    for (int k = tone.bin - 1; k <= tone.bin + 1; ++k) {
      if (k >= 0 && k < 128) expected[static_cast<std::size_t>(k)] += k == tone.bin ? tone.amplitude : tone.amplitude / 2;
    }
  }
  return expected;
}

// The sum of the tones, each with its own phase.
inline Signal tones_signal(const std::vector<Tone>& tones) {
  Signal signal = silence();
  for (const Tone& tone : tones) signal = sum(signal, bin_sine(tone.bin, tone.amplitude, 0.3 * tone.bin));
  return signal;
}

}  // namespace test_wav
