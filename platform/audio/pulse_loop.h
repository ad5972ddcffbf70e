// PulseLoop: the main loop under a sound-server connection, behind the client library's main-loop
// table (pa_mainloop_api). Only the thread that holds the connection runs it, so nothing has to
// wake it from elsewhere: it keeps no wake-up pipe, and turning an event on or off costs no system
// call. A pass polls the enabled io events once, waiting at most the caller's bound and never past
// the nearest timer (not at all while a deferred event is on, nor when the bound is zero), and then
// runs what is due: the deferred events, the timers whose time has come, and the io events that
// poll found ready. An event freed while a pass runs is only marked and runs no more; its destroy
// callback runs once, when the pass is over (at once when freed outside a pass, and for every
// event left when the loop goes).
#pragma once

#include <poll.h>
#include <pulse/mainloop-api.h>

#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936
#include <memory>
#include <vector>

namespace bass {

class PulseLoop {
 public:
  using Clock = std::chrono::steady_clock;

  PulseLoop();
  ~PulseLoop();
  PulseLoop(const PulseLoop&) = delete;
  PulseLoop& operator=(const PulseLoop&) = delete;

  // The table the client library is given; it stays valid as long as the loop.
  pa_mainloop_api* api() { return &m_api; }

  // One pass, waiting at most `bound` (zero: not at all) for an io event or a timer. Returns how
  // many events it ran, or -1 once the loop was told to quit or the poll failed.
  int iterate(std::chrono::microseconds bound);

  bool quit_requested() const { return m_quit; }
  int quit_value() const { return m_quit_value; }

 private:
  template <class Self, class Handle, class Callback, class Destroy>
  struct Event;
  struct IoEvent;
  struct TimeEvent;
  struct DeferEvent;

  // What the table's functions do; the table's entries forward to them.
  IoEvent* new_io(int fd, pa_io_event_flags_t events, pa_io_event_cb_t callback, void* user);
  TimeEvent* new_time(const timeval* when, pa_time_event_cb_t callback, void* user);
  DeferEvent* new_defer(pa_defer_event_cb_t callback, void* user);
  static void set_time(TimeEvent& event, const timeval* when);
  template <class AnyEvent>
  void free_event(AnyEvent& event);

  // How long the poll may wait: the bound, cut to the nearest timer, zero while a deferred event is on.
  int poll_timeout_ms(std::chrono::microseconds bound) const;
  int run_deferred();
  int run_timers();
  // Frees the events marked dead, running their destroy callbacks.
  void reap();

  pa_mainloop_api m_api{};
  std::vector<std::unique_ptr<IoEvent>> m_io;
  std::vector<std::unique_ptr<TimeEvent>> m_time;
  std::vector<std::unique_ptr<DeferEvent>> m_defer;
  // The poll's set, kept from pass to pass: the io events polled, in the order of their entries.
  std::vector<pollfd> m_poll_set;
  std::vector<IoEvent*> m_polled;
  std::size_t m_dead = 0;
  bool m_running_pass = false;
  bool m_reaping = false;
  bool m_quit = false;
  int m_quit_value = 0;
};

}  // namespace bass
