#include "platform/audio/pulse_connection.h"

namespace bass {

PulseConnection::PulseConnection() {
  m_api = pulse_library(m_error);
  if (m_api) m_context = m_api->context_new(m_loop.api(), "velmora");
}

PulseConnection::~PulseConnection() {
  if (m_context) {
    m_api->context_disconnect(m_context);
    m_api->context_unref(m_context);
  }
}

bool PulseConnection::connected() const {
  return m_context && m_api->context_get_state(m_context) == PA_CONTEXT_READY;
}

bool PulseConnection::connect(std::chrono::milliseconds timeout) {
  if (!m_context) {
    if (m_error.empty()) m_error = "cannot create a sound-server connection";
    return false;
  }
  if (m_api->context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    m_error = m_api->strerror(m_api->context_errno(m_context));
    return false;
  }
  const bool ready = run_until([this] { return connected(); }, timeout);
  if (!ready && m_error.empty()) m_error = "the sound server did not answer in time";
  return ready;
}

bool PulseConnection::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!done()) {
    const pa_context_state_t state = m_api->context_get_state(m_context);
    if (!PA_CONTEXT_IS_GOOD(state)) {
      m_error = m_api->strerror(m_api->context_errno(m_context));
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      m_timed_out = true;
      return false;
    }
    if (m_loop.iterate(left) < 0) {
      m_error = m_loop.error();
      return false;
    }
  }
  return true;
}

bool PulseConnection::dispatch_pending() {
  // The connection reads from the server once a pass, so passes go on until nothing is ready;
  // however fast the server sends, they end.
  bool context_failed = false;
  const bool done = m_loop.dispatch_pending([this, &context_failed] {
    context_failed = !PA_CONTEXT_IS_GOOD(m_api->context_get_state(m_context));
    return !context_failed;
  });
  if (context_failed) {
    m_error = m_api->strerror(m_api->context_errno(m_context));
    return false;
  }
  if (!done) {
    m_error = m_loop.error();
    return false;
  }
  return PA_CONTEXT_IS_GOOD(m_api->context_get_state(m_context));
}

}  // namespace bass
