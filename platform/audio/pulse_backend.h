// PulseBackend: the sound server's capture sources, monitors of outputs included, in the server's
// order; the server's default source is the default device, and the monitor of the server's
// default sink is marked as the one that hears the default output.
#pragma once

#include "platform/audio/audio_backend.h"

namespace bass {

class PulseBackend : public AudioBackend {
 public:
  std::vector<DeviceDescription> devices() override;
  std::unique_ptr<CaptureStream> open(const std::string& id) override;
};

}  // namespace bass
