// WavCaptureStream: plays a WAV file as if it were recorded: blocks of 20 ms in real time,
// looping at the end of the file (after the silence of a data chunk cut short). The first block
// comes at once.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/capture_stream.h"
#include "platform/audio/wav_file.h"

namespace bass {

class WavCaptureStream : public CaptureStream {
 public:
  explicit WavCaptureStream(std::shared_ptr<const WavFile> file);

  StreamFormat format() const override;
  void run(const Sink& sink) override;
  void interrupt() override;

 private:
  std::shared_ptr<const WavFile> m_file;
  std::vector<std::int16_t> m_block;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_interrupted = false;
};

}  // namespace bass
