#include "platform/audio/wav_file_backend.h"

#include <cstdio>

#include "platform/audio/wav_capture_stream.h"

namespace bass {

namespace {
constexpr const char* kDeviceId = "file";
}

WavFileBackend::WavFileBackend(const std::string& path) {
  auto file = std::make_shared<WavFile>();
  if (!file->load(path)) {
    std::fprintf(stderr, "velmora audio: cannot play %s: %s; no recording device\n", path.c_str(),
                 file->error().c_str());
    return;
  }
  m_file = std::move(file);
  const std::size_t slash = path.find_last_of('/');
  m_name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<DeviceDescription> WavFileBackend::devices() {
  if (!m_file) return {};
  return {DeviceDescription{kDeviceId, m_name, true, false}};
}

std::unique_ptr<CaptureStream> WavFileBackend::open(const std::string& id) {
  if (!m_file || id != kDeviceId) return nullptr;
  return std::make_unique<WavCaptureStream>(m_file);
}

}  // namespace bass
