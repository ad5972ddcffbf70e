#include "platform/audio/recording.h"

namespace bass {

Recording::Recording(HRECORD handle, int device, RECORDPROC proc, void* user, std::unique_ptr<CaptureStream> stream)
    : m_handle(handle),
      m_device(device),
      m_proc(std::move(proc)),
      m_user(user),
      m_stream(std::move(stream)),
      m_channels(m_stream->format().channels) {}

Recording::~Recording() {
  // The owner stops a recording before letting it go; this is the last safety net.
  std::thread thread = stop();
  if (thread.joinable()) thread.detach();
}

void Recording::start() {
  // The thread keeps the recording alive while it runs.
  m_thread = std::thread([self = shared_from_this()] {
    self->m_stream->run([&self](const std::int16_t* frames, std::size_t count) { return self->deliver(frames, count); });
  });
}

std::thread Recording::stop() {
  m_stopping.store(true);
  m_stream->interrupt();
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
  const auto bytes = static_cast<DWORD>(count * m_channels * sizeof(std::int16_t));
  if (!m_proc(m_handle, frames, bytes, m_user)) {
    m_stopping.store(true);
    return false;
  }
  return !m_stopping.load();
}

void Recording::spectrum(float* magnitudes) {
  std::lock_guard analysis(m_analysis_mutex);
  {
    std::lock_guard lock(m_history_mutex);
    m_history.copy_newest(m_newest.data());
  }
  m_analyzer.analyse(m_newest.data(), magnitudes);
}

}  // namespace bass
