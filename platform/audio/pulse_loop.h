// PulseLoop: the main loop under a sound-server connection, behind the client library's main-loop
// table (pa_mainloop_api). Only the thread that holds the connection runs it, so nothing has to
// wake it from elsewhere: it keeps no wake-up pipe, and turning an event on or off costs no system
// call. A pass first runs the deferred events that are on, then polls the enabled io events once,
// waiting at most the caller's bound and never past the nearest timer (not at all while a deferred
// event is still on, nor when the bound is zero), and then runs what is due: the timers whose time
// has come, and the io events that poll found ready, on what poll saw after the deferred events
// ran (the client library's own order). An event freed while a pass runs is only marked and runs
// no more; its destroy callback runs once, when the pass is over (at once when freed outside a
// pass, and for every event left when the loop goes).
//
// The loop belongs to one thread at a time: the one that made it, until another takes it over
// (take_over, once the thread before is done with it). A pass asked for on another thread, or from
// inside one of the loop's callbacks, is refused; a refused or failed pass keeps its reason
// (error) for the caller to report.
#pragma once

#include <poll.h>
#include <pulse/mainloop-api.h>

#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936
#include <functional>
#include <memory>
#include <string>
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

  // The most passes dispatch_pending runs, however fast the descriptors become ready again.
  static constexpr int kMostPendingPasses = 4096;

  // One pass, waiting at most `bound` (zero: not at all) for an io event or a timer. Returns how
  // many events it ran, or -1 once the loop was told to quit, the poll failed or the pass was
  // refused (error() says why).
  int iterate(std::chrono::microseconds bound);

  // Passes that do not wait, one after another while the last one ran an io event or a timer (a
  // deferred event is no work that came in: it never keeps the passes going) and `go_on` holds
  // before each, at most kMostPendingPasses. False when a pass failed or `go_on` did not hold.
  bool dispatch_pending(const std::function<bool()>& go_on);

  // Makes the calling thread the loop's own.
  void take_over();

  bool quit_requested() const { return m_quit; }
  int quit_value() const { return m_quit_value; }
  // Why the last pass that failed failed; empty when none has.
  const std::string& error() const { return m_error; }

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
  // Why a pass may not run now; empty when it may.
  std::string refusal() const;
  bool fail(std::string why);
  // The deferred events that are on, run before the poll; how many ran.
  int run_deferred();
  bool poll_io(int timeout_ms);
  int run_timers();
  int run_ready_io();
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
  // The io events and timers the last pass ran.
  int m_ready_ran = 0;
  std::thread::id m_owner = std::this_thread::get_id();
  std::string m_error;
};

}  // namespace bass
