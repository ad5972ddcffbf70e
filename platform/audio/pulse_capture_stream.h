// PulseCaptureStream: a record stream of one capture source of the sound server, in the source's
// own rate and channel count, as 16-bit samples in blocks of about 20 ms. It has its own server
// connection, whose loop runs on the recording's thread.
#pragma once

#include <pulse/stream.h>

#include <atomic>
#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936
#include <string>

#include "platform/audio/capture_stream.h"
#include "platform/audio/pulse_connection.h"

namespace bass {

class PulseCaptureStream : public CaptureStream {
 public:
  PulseCaptureStream() = default;
  ~PulseCaptureStream() override;

  // Connects, asks the source for its format and waits until the stream records.
  bool open(const std::string& source, std::chrono::milliseconds timeout);

  StreamFormat format() const override { return m_format; }
  void run(const Sink& sink) override;
  void interrupt() override;

 private:
  static void on_read(pa_stream* stream, std::size_t bytes, void* self);
  void read();

  PulseConnection m_connection;
  pa_stream* m_stream = nullptr;
  StreamFormat m_format;
  const Sink* m_sink = nullptr;  // while run() runs
  bool m_ended = false;
  std::atomic<bool> m_interrupted{false};
};

}  // namespace bass
