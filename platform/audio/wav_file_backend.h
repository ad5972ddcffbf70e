// WavFileBackend: one device, a WAV file played in real time in place of the sound server. A file
// that cannot be read gives no device and one line on stderr saying why.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/wav_file.h"

namespace bass {

class WavFileBackend : public AudioBackend {
 public:
  explicit WavFileBackend(const std::string& path);

  std::vector<DeviceDescription> devices() override;
  std::unique_ptr<CaptureStream> open(const std::string& id) override;

 private:
  std::shared_ptr<const WavFile> m_file;  // null when the file could not be read
  std::string m_name;
};

}  // namespace bass
