// CaptureStream: one open input of a device, delivering interleaved signed 16-bit frames in the
// device's own rate and channel count. It is opened on the caller's thread and then run on the
// recording's own thread. A stream wakes to deliver when the spectrum is about to be read
// (catch_up) or at the latest every kDeliveryPeriod, not for each piece of input it receives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936

namespace bass {

struct StreamFormat {
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;
};

class CaptureStream {
 public:
  // Receives (frames, frame count); returns false to end the stream.
  using Sink = std::function<bool(const std::int16_t*, std::size_t)>;

  // The longest a stream sleeps between deliveries when nobody asks: a little longer than the
  // spectrum's 50 ms tick, so that while the tick runs each delivery is one it asked for (or, for
  // a stream that keeps the asks' pace, one made just before its ask was due).
  static constexpr std::chrono::milliseconds kDeliveryPeriod{60};

  virtual ~CaptureStream() = default;

  virtual StreamFormat format() const = 0;

  // Delivers blocks to `sink` until it returns false, interrupt() is called or the input ends.
  virtual void run(const Sink& sink) = 0;

  // Makes run() return soon; callable from any thread, before or during run().
  virtual void interrupt() = 0;

  // Delivers what has arrived by now before returning (waiting at most `limit` for the stream's
  // thread), for a reader about to look at the newest samples. Callable from any thread; at once
  // from the stream's own thread and while run() does not run. A stream that delivers as its
  // input comes has nothing to do.
  virtual void catch_up(std::chrono::milliseconds limit) { static_cast<void>(limit); }
};

}  // namespace bass
