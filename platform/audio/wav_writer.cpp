#include "platform/audio/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace bass {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kBits = 16;
constexpr std::uint32_t kFormatChunkSize = 16;

void put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void put_tag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::int16_t to_pcm16(double value) {
  return static_cast<std::int16_t>(std::lround(std::clamp(value * 32768.0, -32768.0, 32767.0)));
}

bool write_wav_pcm16(const std::string& path, std::uint32_t rate, std::uint16_t channels,
                     const std::vector<std::int16_t>& samples) {
  if (channels == 0 || rate == 0 || samples.empty() || samples.size() % channels != 0) return false;
  const std::uint64_t data_bytes = samples.size() * sizeof(std::int16_t);
  if (data_bytes > 0xFFFFFFFFULL - 36) return false;
  std::vector<unsigned char> out;
  out.reserve(44 + data_bytes);
  put_tag(out, "RIFF");
  put(out, static_cast<std::uint32_t>(36 + data_bytes), 4);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put(out, kFormatChunkSize, 4);
  put(out, kFormatPcm, 2);
  put(out, channels, 2);
  put(out, rate, 4);
  put(out, rate * channels * (kBits / 8), 4);
  put(out, channels * (kBits / 8), 2);
  put(out, kBits, 2);
  put_tag(out, "data");
  put(out, static_cast<std::uint32_t>(data_bytes), 4);
  for (std::int16_t s : samples) put(out, static_cast<std::uint16_t>(s), 2);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file.flush());
}

}  // namespace bass
