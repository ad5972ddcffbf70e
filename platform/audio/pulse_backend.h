// PulseBackend: the sound server's capture sources, monitors of outputs included, in the server's
// order; the server's default source is the default device.
#pragma once

#include "platform/audio/audio_backend.h"

namespace bass {

class PulseBackend : public AudioBackend {
 public:
  std::vector<DeviceDescription> devices() override;
  std::unique_ptr<CaptureStream> open(const std::string& id) override;
};

}  // namespace bass
