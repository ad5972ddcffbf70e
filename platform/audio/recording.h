// Recording: one running capture. Its own thread runs the capture stream; every block goes into
// the sample history and then to the caller's callback. stop() ends it: once stop() has returned
// on another thread, the callback is not called again.
//
// When the input ends by itself (the sound server has gone, as when it restarts), the history
// falls to silence at once and the thread opens the input again every kReopenInterval until it is
// back or the recording stops: the same handle then records again.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/audio/bass.h"
#include "platform/audio/capture_stream.h"
#include "platform/audio/sample_history.h"
#include "platform/audio/spectrum_analyzer.h"

namespace bass {

class Recording : public std::enable_shared_from_this<Recording> {
 public:
  // Opens the recording's input again; null while it cannot be had.
  using Reopen = std::function<std::unique_ptr<CaptureStream>()>;
  static constexpr std::chrono::milliseconds kReopenInterval{250};

  // Without `reopen`, an input that ends ends the recording.
  Recording(HRECORD handle, std::string device, RECORDPROC proc, void* user, std::unique_ptr<CaptureStream> stream,
            Reopen reopen = {});
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  HRECORD handle() const { return m_handle; }
  // The backend's id of the device recorded.
  const std::string& device() const { return m_device; }

  // Starts the recording's thread.
  void start();

  // Ends the recording and waits for its thread, unless called from that thread (from the
  // callback): then the thread is handed back, to be joined later by someone else. A reopening
  // under way is waited for (at most the input's own time-out).
  std::thread stop();

  // One recorded block: kept for the spectrum, then passed to the callback. False once the
  // recording is to end. Runs on the recording's thread (or a benchmark's).
  bool deliver(const std::int16_t* frames, std::size_t count);

  // The spectrum of the newest samples: SpectrumAnalyzer::kBins magnitudes, after the input has
  // delivered what arrived by now (waiting at most kCatchUpLimit for it). Does not allocate.
  void spectrum(float* magnitudes);
  static constexpr std::chrono::milliseconds kCatchUpLimit{10};

 private:
  // The thread's work: run the input, and open it again while it ends by itself.
  void run();
  // Waits kReopenInterval; false when the recording stops meanwhile.
  bool wait_before_reopening();

  const HRECORD m_handle;
  const std::string m_device;
  const RECORDPROC m_proc;
  void* const m_user;
  const Reopen m_reopen;
  std::size_t m_channels;  // of the input running; written and read on the recording's thread
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;

  std::mutex m_stream_mutex;
  std::condition_variable m_stopped;  // wakes a wait before reopening
  std::unique_ptr<CaptureStream> m_stream;  // replaced only by the recording's thread

  std::mutex m_history_mutex;
  SampleHistory m_history;

  std::mutex m_analysis_mutex;
  SpectrumAnalyzer m_analyzer;
  std::array<float, SampleHistory::kLength> m_newest{};
};

}  // namespace bass
