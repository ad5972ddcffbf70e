// WavCaptureStream: plays a WAV file as if it were recorded: blocks of 20 ms in real time,
// looping at the end of the file (after the silence of a data chunk cut short). The first block
// comes at once, and block k is due k x 20 ms after it: each delivery (when the spectrum asks, or
// every kDeliveryPeriod) hands over every block due by then, never one before its time.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/capture_stream.h"
#include "platform/audio/catch_up.h"
#include "platform/audio/wav_file.h"

namespace bass {

class WavCaptureStream : public CaptureStream {
 public:
  explicit WavCaptureStream(std::shared_ptr<const WavFile> file);

  StreamFormat format() const override;
  void run(const Sink& sink) override;
  void interrupt() override;
  void catch_up(std::chrono::milliseconds limit) override;

 private:
  std::shared_ptr<const WavFile> m_file;
  std::vector<std::int16_t> m_block;
  CatchUp m_catch_up;
};

}  // namespace bass
