// AudioBackend: where the recording devices come from (the sound server, or a WAV file standing in
// for it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/capture_stream.h"

namespace bass {

struct DeviceDescription {
  std::string id;           // the backend's own id of the device
  std::string description;  // the name shown to users, UTF-8
  bool is_default = false;
  // The monitor of the default output: what the user hears.
  bool monitors_default_output = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // The devices in the backend's order; empty when the backend does not answer.
  virtual std::vector<DeviceDescription> devices() = 0;

  // Opens the device with that id for capture; null on failure.
  virtual std::unique_ptr<CaptureStream> open(const std::string& id) = 0;
};

}  // namespace bass
