#include "platform/audio/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace bass {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxRate = 768000;
// Far more than a WAV file of any use here; a bigger file is refused rather than read into memory.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

std::uint16_t read16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t read32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int16_t float_to_16(float v) {
  if (!(v == v)) return 0;  // NaN
  const float scaled = std::round(v * 32768.0f);
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// An open file descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }

 private:
  int m_fd;
};

std::string cannot_open(int error) { return "cannot open the file: " + std::string(std::strerror(error)); }

// Reads the regular file at `path` whole; empty, or why it cannot.
std::string read_file(const std::string& path, std::vector<unsigned char>& bytes) {
  // Not blocking: opening a named pipe with no writer returns at once instead of waiting.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return cannot_open(errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return cannot_open(errno);
  if (S_ISDIR(status.st_mode)) return cannot_open(EISDIR);
  if (!S_ISREG(status.st_mode)) return "cannot open the file: not a regular file";
  if (static_cast<std::uint64_t>(status.st_size) > kMaxFileBytes) return "the file is too large";
  bytes.resize(static_cast<std::size_t>(status.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return "cannot read the file: " + std::string(std::strerror(errno));
    if (n == 0) break;  // shrunk since fstat
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return {};
}

}  // namespace

bool WavFile::fail(std::string reason) {
  m_error = std::move(reason);
  m_rate = 0;
  m_channels = 0;
  m_samples.clear();
  m_silent_frames = 0;
  return false;
}

bool WavFile::load(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (std::string problem = read_file(path, bytes); !problem.empty()) return fail(std::move(problem));
  return parse(bytes);
}

bool WavFile::parse(const std::vector<unsigned char>& bytes) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return fail("not a RIFF WAVE file");
  }
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  bool have_format = false;
  const unsigned char* data = nullptr;
  std::size_t data_size = 0;
  std::size_t promised_size = 0;  // what the data chunk's header says it holds
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + pos;
    const std::size_t available = bytes.size() - pos - 8;
    const std::size_t size = read32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return fail("broken format chunk");
      format = read16(chunk + 8);
      channels = read16(chunk + 10);
      rate = read32(chunk + 12);
      bits = read16(chunk + 22);
      if (format == kFormatExtensible) {
        if (size < 40) return fail("broken extensible format chunk");
        format = read16(chunk + 8 + 24);  // the first two bytes of the sub-format id
      }
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      data_size = std::min(size, available);  // a file cut short keeps what it has
      promised_size = size;
      break;
    }
    if (size > available) break;
    pos += 8 + size + (size & 1);
  }
  if (!have_format) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  const bool pcm16 = format == kFormatPcm && bits == 16;
  const bool float32 = format == kFormatFloat && bits == 32;
  if (!pcm16 && !float32) {
    return fail("unsupported sample format (" + std::to_string(bits) + "-bit, format " + std::to_string(format) +
                "); 16-bit PCM and 32-bit float are read");
  }
  if (channels != 1 && channels != 2) return fail("unsupported channel count " + std::to_string(channels));
  if (rate == 0 || rate > kMaxRate) return fail("unsupported sample rate " + std::to_string(rate));
  const std::size_t frame_bytes = static_cast<std::size_t>(channels) * (bits / 8);
  const std::size_t frames = data_size / frame_bytes;
  if (frames == 0) return fail("no samples");

  m_samples.resize(frames * channels);
  for (std::size_t i = 0; i < m_samples.size(); ++i) {
    if (pcm16) {
      m_samples[i] = static_cast<std::int16_t>(read16(data + 2 * i));
    } else {
      const std::uint32_t raw = read32(data + 4 * i);
      float v;
      std::memcpy(&v, &raw, sizeof v);
      m_samples[i] = float_to_16(v);
    }
  }
  const std::size_t promised_frames = promised_size / frame_bytes;
  m_silent_frames = std::min(promised_frames - frames, std::size_t{rate} * kMaxSilentSeconds);
  m_rate = rate;
  m_channels = channels;
  m_error.clear();
  return true;
}

}  // namespace bass
