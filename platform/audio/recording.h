// Recording: one running capture. Its own thread runs the capture stream; every block goes into
// the sample history and then to the caller's callback. stop() ends it: once stop() has returned
// on another thread, the callback is not called again.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/bass.h"
#include "platform/audio/capture_stream.h"
#include "platform/audio/sample_history.h"
#include "platform/audio/spectrum_analyzer.h"

namespace bass {

class Recording : public std::enable_shared_from_this<Recording> {
 public:
  Recording(HRECORD handle, int device, RECORDPROC proc, void* user, std::unique_ptr<CaptureStream> stream);
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  HRECORD handle() const { return m_handle; }
  int device() const { return m_device; }

  // Starts the recording's thread.
  void start();

  // Ends the recording and waits for its thread, unless called from that thread (from the
  // callback): then the thread is handed back, to be joined later by someone else.
  std::thread stop();

  // One recorded block: kept for the spectrum, then passed to the callback. False once the
  // recording is to end. Runs on the recording's thread (or a benchmark's).
  bool deliver(const std::int16_t* frames, std::size_t count);

  // The spectrum of the newest samples: SpectrumAnalyzer::kBins magnitudes. Does not allocate.
  void spectrum(float* magnitudes);

 private:
  const HRECORD m_handle;
  const int m_device;
  const RECORDPROC m_proc;
  void* const m_user;
  const std::unique_ptr<CaptureStream> m_stream;
  const std::size_t m_channels;
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;

  std::mutex m_history_mutex;
  SampleHistory m_history;

  std::mutex m_analysis_mutex;
  SpectrumAnalyzer m_analyzer;
  std::array<float, SampleHistory::kLength> m_newest{};
};

}  // namespace bass
