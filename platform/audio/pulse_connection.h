// PulseConnection: a connection to the sound server with its own main loop (PulseLoop), run by
// whichever thread holds the connection (one at a time: the one that made it, until another
// takes it over). Every wait is bounded. The server is the one in
// PULSE_SERVER or the user's own; none is started on demand.
#pragma once

#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936
#include <functional>
#include <string>

#include "platform/audio/pulse_library.h"
#include "platform/audio/pulse_loop.h"

namespace bass {

class PulseConnection {
 public:
  PulseConnection();
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  // Connects and waits until the server accepts the connection; false with error() on failure.
  bool connect(std::chrono::milliseconds timeout);

  // Runs the loop until done() holds; false when the time-out passes or the connection fails.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

  // Handles everything the server has sent by now, without waiting for more; false when the
  // connection cannot go on.
  bool dispatch_pending();

  // Makes the calling thread the one that runs the connection, once the thread before is done
  // with it.
  void take_over() { m_loop.take_over(); }

  bool connected() const;
  pa_context* context() const { return m_context; }
  // The sound-server library the connection was made with; null when it could not be loaded (the
  // connection then has no context, and error() says why).
  const PulseLibrary* api() const { return m_api; }
  const std::string& error() const { return m_error; }
  // The last wait ended at its time-out: the server took the connection but did not answer.
  bool timed_out() const { return m_timed_out; }

 private:
  const PulseLibrary* m_api = nullptr;
  // Made before the context and gone after it: the context's events live in the loop.
  PulseLoop m_loop;
  pa_context* m_context = nullptr;
  std::string m_error;
  bool m_timed_out = false;
};

}  // namespace bass
