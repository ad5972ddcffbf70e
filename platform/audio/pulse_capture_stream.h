// PulseCaptureStream: a record stream of one capture source of the sound server, in the source's
// own rate and channel count, as 16-bit samples. It has its own server connection, which the
// recording's thread reads only when it delivers (the spectrum asks, a steady ask of the
// spectrum is nearly due, or kDeliveryPeriod has passed): between deliveries what the server
// sends waits in the connection, and the thread sleeps however often the server sends. Each
// delivery hands over every packet that came, in order, one block a packet.
#pragma once

#include <pulse/stream.h>

#include <cstdint>
#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936
#include <string>

#include "platform/audio/capture_stream.h"
#include "platform/audio/catch_up.h"
#include "platform/audio/pulse_connection.h"

namespace bass {

class PulseCaptureStream : public CaptureStream {
 public:
  // The length of the fragments the stream asks the server for (its latency).
  static constexpr std::uint32_t kFragmentMs = 20;

  PulseCaptureStream() = default;
  ~PulseCaptureStream() override;

  // Connects, asks the source for its format and waits until the stream records.
  bool open(const std::string& source, std::chrono::milliseconds timeout);

  StreamFormat format() const override { return m_format; }
  void run(const Sink& sink) override;
  void interrupt() override;
  void catch_up(std::chrono::milliseconds limit) override;

 private:
  // Takes every packet the stream holds, handing each to `sink` (none: dropped).
  void take_all(const Sink* sink);

  PulseConnection m_connection;
  pa_stream* m_stream = nullptr;
  StreamFormat m_format;
  // The source's description as the server gives it (its name when it has none), for messages.
  std::string m_device_name;
  bool m_ended = false;
  CatchUp m_catch_up{CatchUp::Pace::Kept};
};

}  // namespace bass
