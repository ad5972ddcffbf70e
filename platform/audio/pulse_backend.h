// PulseBackend: the sound server's capture sources, monitors of outputs included, in the server's
// order; the server's default source is the default device, and the monitor of the server's
// default sink is marked as the one that hears the default output. A server that cannot be
// reached or does not answer gives no devices and one line on stderr saying why, said again only
// after the server has answered in between. A server that takes the connection and does not
// answer in time is not asked again for kQuietAfterTimeOut: the listings meanwhile answer no
// devices at once instead of each waiting for the time-out.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936

#include "platform/audio/audio_backend.h"

namespace bass {

class PulseBackend : public AudioBackend {
 public:
  std::vector<DeviceDescription> devices() override;
  std::unique_ptr<CaptureStream> open(const std::string& id) override;

  static constexpr std::chrono::seconds kQuietAfterTimeOut{10};

 private:
  using Clock = std::chrono::steady_clock;

  std::vector<DeviceDescription> unreachable(const std::string& why, bool timed_out);

  std::atomic<bool> m_reported{false};  // the server's absence has been said since it last answered
  std::mutex m_mutex;
  std::optional<Clock::time_point> m_quiet_until;  // after a time-out
};

}  // namespace bass
