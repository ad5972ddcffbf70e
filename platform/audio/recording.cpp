/*
 * Runs one capture stream on its own thread, passing each block to the history and then to the
 * client's callback, and reopens the input when it ends by itself. spectrum reads the same history
 * from other threads. m_stream_mutex guards which stream is current and orders its replacement
 * against stop, while m_history_mutex guards the samples.
 */
#include "platform/audio/recording.h"

#include <utility>

namespace bass {

Recording::Recording(HRECORD handle, std::string device, RECORDPROC proc, void* user, std::unique_ptr<CaptureStream> stream,
                     Reopen reopen)
    : m_handle(handle),
      m_device(std::move(device)),
      m_proc(std::move(proc)),
      m_user(user),
      m_reopen(std::move(reopen)),
      m_channels(stream->format().channels),
      m_stream(std::move(stream)) {}

Recording::~Recording() {
  // The owner stops a recording before letting it go; this is the last safety net.
  std::thread thread = stop();
  if (thread.joinable()) thread.detach();
}

void Recording::start() {
  // The thread keeps the recording alive while it runs.
  m_thread = std::thread([self = shared_from_this()] { self->run(); });
}

void Recording::run() {
  const CaptureStream::Sink sink = [this](const std::int16_t* frames, std::size_t count) {
    return deliver(frames, count);
  };
  for (;;) {
    // Only this thread replaces the stream, so it may run it outside the lock.
    CaptureStream* stream = nullptr;
    {
      std::lock_guard lock(m_stream_mutex);
      stream = m_stream.get();
    }
    stream->run(sink);
    if (m_stopping.load() || !m_reopen) return;
    // The input has ended by itself: what it last gave is no longer heard.
    {
      std::lock_guard lock(m_history_mutex);
      m_history.clear();
    }
    std::unique_ptr<CaptureStream> reopened;
    while (!reopened) {
      if (!wait_before_reopening()) return;
      reopened = m_reopen();
    }
    m_channels = reopened->format().channels;
    // Declared before the lock and so destroyed after it is released: the old stream is torn down
    // without holding up stop or spectrum.
    std::unique_ptr<CaptureStream> ended;
    std::lock_guard lock(m_stream_mutex);
    // stop sets the flag and interrupts the current stream under this same lock, so without the
    // check a stream put in after that would run uninterrupted.
    if (m_stopping.load()) return;
    ended = std::exchange(m_stream, std::move(reopened));
  }
}

bool Recording::wait_before_reopening() {
  std::unique_lock lock(m_stream_mutex);
  // wait_for returns the predicate's value, so true here means the interval passed without a stop.
  return !m_stopped.wait_for(lock, kReopenInterval, [this] { return m_stopping.load(); });
}

std::thread Recording::stop() {
  {
    std::lock_guard lock(m_stream_mutex);
    m_stopping.store(true);
    m_stream->interrupt();
  }
  m_stopped.notify_all();
  if (!m_thread.joinable()) return {};
  if (m_thread.get_id() == std::this_thread::get_id()) return std::move(m_thread);
  m_thread.join();
  return {};
}

bool Recording::deliver(const std::int16_t* frames, std::size_t count) {
  if (m_stopping.load()) return false;
  {
    std::lock_guard lock(m_history_mutex);
    m_history.push(frames, count, m_channels);
  }
  // For 480 frames of 2 channels this is 480 * 2 * 2 = 1920 bytes.
  const auto bytes = static_cast<DWORD>(count * m_channels * sizeof(std::int16_t));
  if (!m_proc(m_handle, frames, bytes, m_user)) {
    m_stopping.store(true);
    return false;
  }
  return !m_stopping.load();
}

void Recording::spectrum(float* magnitudes) {
  {
    std::lock_guard lock(m_stream_mutex);
    if (!m_stopping.load()) m_stream->catch_up(kCatchUpLimit);
  }
  // Guards m_newest and m_analyzer between callers; the history lock is held just for the copy, so
  // analysis does not hold up deliver.
  std::lock_guard analysis(m_analysis_mutex);
  {
    std::lock_guard lock(m_history_mutex);
    m_history.copy_newest(m_newest.data());
  }
  m_analyzer.analyse(m_newest.data(), magnitudes);
}

}  // namespace bass
