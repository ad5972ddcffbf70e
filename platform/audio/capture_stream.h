// CaptureStream: one open input of a device, delivering interleaved signed 16-bit frames in the
// device's own rate and channel count. It is opened on the caller's thread and then run on the
// recording's own thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace bass {

struct StreamFormat {
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
};

class CaptureStream {
 public:
  // Receives (frames, frame count); returns false to end the stream.
  using Sink = std::function<bool(const std::int16_t*, std::size_t)>;

  virtual ~CaptureStream() = default;

  virtual StreamFormat format() const = 0;

  // Delivers blocks to `sink` until it returns false, interrupt() is called or the input ends.
  virtual void run(const Sink& sink) = 0;

  // Makes run() return soon; callable from any thread, before or during run().
  virtual void interrupt() = 0;
};

}  // namespace bass
