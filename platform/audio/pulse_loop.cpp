/*
 * Implements the client library's main-loop table on poll, with three lists of heap-allocated io,
 * time and deferred events that the table's entries create, change and free. A pass in iterate
 * runs deferred events, polls, then dispatches timers and ready descriptors, and reap follows each
 * of the two callback stages. Freeing during a stage only marks an event dead and counts it in
 * m_dead, so the references and raw pointers held by the dispatch loops stay good until reap takes
 * it out. Failures leave their reason in m_error and surface as -1 from iterate.
 */
#include "platform/audio/pulse_loop.h"

#include <sys/time.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace bass {

// What every kind of event has. Its handle in the table is the event itself.
template <class Self, class Handle, class Callback, class Destroy>
struct PulseLoop::Event {
  PulseLoop* loop;
  Callback callback;
  void* user;
  Destroy destroy = nullptr;
  bool dead = false;

  // The client library holds this pointer as an opaque handle and passes it back; of() undoes the
  // same cast, so both must name the same Self.
  Handle* handle() { return reinterpret_cast<Handle*>(static_cast<Self*>(this)); }
  static Self* of(Handle* handle) { return reinterpret_cast<Self*>(handle); }
  void run_destroy(pa_mainloop_api* api) {
    if (destroy) destroy(api, handle(), user);
  }
};

struct PulseLoop::IoEvent : Event<IoEvent, pa_io_event, pa_io_event_cb_t, pa_io_event_destroy_cb_t> {
  int fd = -1;
  pa_io_event_flags_t events = PA_IO_EVENT_NULL;
};

struct PulseLoop::TimeEvent : Event<TimeEvent, pa_time_event, pa_time_event_cb_t, pa_time_event_destroy_cb_t> {
  bool armed = false;
  timeval when{};         // as the caller gave it: wall-clock time
  Clock::time_point due;  // the same moment on the steady clock, so that setting the clock moves no timer
};

struct PulseLoop::DeferEvent
    : Event<DeferEvent, pa_defer_event, pa_defer_event_cb_t, pa_defer_event_destroy_cb_t> {
  bool enabled = true;
};

namespace {

PulseLoop* loop_of(pa_mainloop_api* api) { return static_cast<PulseLoop*>(api->userdata); }

// Hang-ups and errors need no bit here, because poll reports them whether asked for or not; an
// event enabled for those alone is polled with an empty set.
short poll_events_of(pa_io_event_flags_t events) {
  short wanted = 0;
  if (events & PA_IO_EVENT_INPUT) wanted |= POLLIN;
  if (events & PA_IO_EVENT_OUTPUT) wanted |= POLLOUT;
  return wanted;
}

pa_io_event_flags_t flags_of(short revents) {
  int flags = PA_IO_EVENT_NULL;
  if (revents & POLLIN) flags |= PA_IO_EVENT_INPUT;
  if (revents & POLLOUT) flags |= PA_IO_EVENT_OUTPUT;
  if (revents & POLLHUP) flags |= PA_IO_EVENT_HANGUP;
  if (revents & (POLLERR | POLLNVAL)) flags |= PA_IO_EVENT_ERROR;
  return static_cast<pa_io_event_flags_t>(flags);
}

// Takes the events marked dead out of `events`, keeping the order of the rest.
template <class AnyEvent>
std::vector<std::unique_ptr<AnyEvent>> take_dead(std::vector<std::unique_ptr<AnyEvent>>& events) {
  // Survivors slide down over the gaps: with A dead in A, B, C, B moves to slot 0 and C to slot 1,
  // and the resize to 2 drops the emptied tail. The i != kept test spares an event a move onto
  // itself.
  std::vector<std::unique_ptr<AnyEvent>> dead;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i]->dead) {
      dead.push_back(std::move(events[i]));
    } else if (i != kept) {
      events[kept++] = std::move(events[i]);
    } else {
      ++kept;
    }
  }
  events.resize(kept);
  return dead;
}

}  // namespace

PulseLoop::PulseLoop() {
  // The table's creating functions and quit get back to the loop through this address, so the loop
  // must stay where it was built.
  m_api.userdata = this;
  // In these entries noexcept ends the program on an exception, such as a failed allocation,
  // rather than let it unwind through the C library's frames.
  m_api.io_new = [](pa_mainloop_api* api, int fd, pa_io_event_flags_t events, pa_io_event_cb_t callback,
                    void* user) noexcept {
    return loop_of(api)->new_io(fd, events, callback, user)->handle();
  };
  m_api.io_enable = [](pa_io_event* handle, pa_io_event_flags_t events) noexcept {
    IoEvent::of(handle)->events = events;
  };
  m_api.io_free = [](pa_io_event* handle) noexcept {
    IoEvent* event = IoEvent::of(handle);
    event->loop->free_event(*event);
  };
  m_api.io_set_destroy = [](pa_io_event* handle, pa_io_event_destroy_cb_t destroy) noexcept {
    IoEvent::of(handle)->destroy = destroy;
  };
  m_api.time_new = [](pa_mainloop_api* api, const timeval* when, pa_time_event_cb_t callback,
                      void* user) noexcept {
    return loop_of(api)->new_time(when, callback, user)->handle();
  };
  m_api.time_restart = [](pa_time_event* handle, const timeval* when) noexcept {
    set_time(*TimeEvent::of(handle), when);
  };
  m_api.time_free = [](pa_time_event* handle) noexcept {
    TimeEvent* event = TimeEvent::of(handle);
    event->loop->free_event(*event);
  };
  m_api.time_set_destroy = [](pa_time_event* handle, pa_time_event_destroy_cb_t destroy) noexcept {
    TimeEvent::of(handle)->destroy = destroy;
  };
  m_api.defer_new = [](pa_mainloop_api* api, pa_defer_event_cb_t callback, void* user) noexcept {
    return loop_of(api)->new_defer(callback, user)->handle();
  };
  m_api.defer_enable = [](pa_defer_event* handle, int enabled) noexcept {
    DeferEvent::of(handle)->enabled = enabled != 0;
  };
  m_api.defer_free = [](pa_defer_event* handle) noexcept {
    DeferEvent* event = DeferEvent::of(handle);
    event->loop->free_event(*event);
  };
  m_api.defer_set_destroy = [](pa_defer_event* handle, pa_defer_event_destroy_cb_t destroy) noexcept {
    DeferEvent::of(handle)->destroy = destroy;
  };
  m_api.quit = [](pa_mainloop_api* api, int value) noexcept {
    PulseLoop* loop = loop_of(api);
    loop->m_quit = true;
    loop->m_quit_value = value;
  };
}

PulseLoop::~PulseLoop() {
  // Every event left is freed, and its destroy callback runs.
  m_running_pass = false;
  // Everything is marked before anything is reaped, so a destroy callback that frees another of
  // these events finds it already dead and no destroy callback runs twice.
  const auto mark = [this](auto& events) {
    for (auto& event : events) {
      if (!event->dead) {
        event->dead = true;
        ++m_dead;
      }
    }
  };
  mark(m_io);
  mark(m_time);
  mark(m_defer);
  reap();
}

PulseLoop::IoEvent* PulseLoop::new_io(int fd, pa_io_event_flags_t events, pa_io_event_cb_t callback, void* user) {
  // Held by pointer so that the event's address, which is its handle, survives the vector growing
  // when a callback makes more events.
  m_io.push_back(std::make_unique<IoEvent>(IoEvent{{this, callback, user}, fd, events}));
  return m_io.back().get();
}

PulseLoop::TimeEvent* PulseLoop::new_time(const timeval* when, pa_time_event_cb_t callback, void* user) {
  m_time.push_back(std::make_unique<TimeEvent>(TimeEvent{{this, callback, user}}));
  set_time(*m_time.back(), when);
  return m_time.back().get();
}

PulseLoop::DeferEvent* PulseLoop::new_defer(pa_defer_event_cb_t callback, void* user) {
  m_defer.push_back(std::make_unique<DeferEvent>(DeferEvent{{this, callback, user}}));
  return m_defer.back().get();
}

void PulseLoop::set_time(TimeEvent& event, const timeval* when) {
  event.armed = when != nullptr;
  if (!when) return;
  event.when = *when;
  timeval now{};
  gettimeofday(&now, nullptr);
  // With when at 10 s 200000 us and the clock at 9 s 900000 us this is 1000000 - 700000 = 300000
  // us. A moment already past gives a negative offset, so the timer is due at once.
  const long long from_now_us =
      (static_cast<long long>(when->tv_sec) - now.tv_sec) * 1000000LL + (when->tv_usec - now.tv_usec);
  event.due = Clock::now() + std::chrono::microseconds(from_now_us);
}

template <class AnyEvent>
void PulseLoop::free_event(AnyEvent& event) {
  if (event.dead) return;
  event.dead = true;
  ++m_dead;
  // Inside a pass the dispatch loops may still hold this event, so it waits for the reap after
  // them. Inside a destroy callback this reap returns at once, and the outer one picks the event
  // up through m_dead.
  if (!m_running_pass) reap();
}

int PulseLoop::poll_timeout_ms(std::chrono::microseconds bound) const {
  for (const auto& event : m_defer) {
    if (event->enabled && !event->dead) return 0;
  }
  std::chrono::microseconds wait = std::max(bound, std::chrono::microseconds::zero());
  const Clock::time_point now = Clock::now();
  for (const auto& event : m_time) {
    if (!event->armed || event->dead) continue;
    wait = std::min(wait, std::max(std::chrono::duration_cast<std::chrono::microseconds>(event->due - now),
                                   std::chrono::microseconds::zero()));
  }
  // Rounded up, so that a pass for a timer does not end just before it is due.
  const long long ms = (wait.count() + 999) / 1000;
  // A wait of 1500 us becomes 2 ms, 1 us becomes 1 ms and 0 stays 0; the cap keeps a very long
  // bound from overflowing poll's int.
  return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

std::string PulseLoop::refusal() const {
  // A nested pass would refill m_poll_set and m_polled and could reap events that the outer pass
  // is still walking through.
  if (m_running_pass || m_reaping) return "the sound server's loop was run again from inside one of its own callbacks";
  if (std::this_thread::get_id() != m_owner) return "the sound server's loop was run on a thread other than its own";
  return {};
}

bool PulseLoop::fail(std::string why) {
  m_error = std::move(why);
  return false;
}

void PulseLoop::take_over() { m_owner = std::this_thread::get_id(); }

int PulseLoop::iterate(std::chrono::microseconds bound) {
  constexpr int kFailed = -1;
  m_ready_ran = 0;
  if (std::string why = refusal(); !why.empty()) {
    fail(std::move(why));
    return kFailed;
  }
  // fail always returns false, so quit() is true exactly when m_quit is set, with the reason
  // recorded on the way. Nothing clears m_quit again, so later passes fail as well.
  const auto quit = [this] { return m_quit && !fail("the sound server's loop was told to quit"); };
  if (quit()) return kFailed;
  m_running_pass = true;
  const int deferred = run_deferred();
  m_running_pass = false;
  // Done before the poll, so that io events freed by deferred callbacks are out of m_io when the
  // descriptors are gathered.
  reap();
  if (quit() || !poll_io(poll_timeout_ms(bound))) return kFailed;

  m_running_pass = true;
  // One flag covers both runs, since a callback in either may free an io event that m_polled still
  // points to.
  m_ready_ran = run_timers() + run_ready_io();
  m_running_pass = false;
  reap();
  if (quit()) return kFailed;
  return deferred + m_ready_ran;
}

bool PulseLoop::dispatch_pending(const std::function<bool()>& go_on) {
  for (int pass = 0; pass < kMostPendingPasses; ++pass) {
    if (!go_on()) return false;
    if (iterate(std::chrono::microseconds::zero()) < 0) return false;
    if (m_ready_ran == 0) break;
  }
  return true;
}

bool PulseLoop::poll_io(int timeout_ms) {
  m_poll_set.clear();
  m_polled.clear();
  for (const auto& event : m_io) {
    if (event->dead || event->events == PA_IO_EVENT_NULL) continue;
    m_poll_set.push_back(pollfd{event->fd, poll_events_of(event->events), 0});
    m_polled.push_back(event.get());
  }
  // Nothing to watch and no time to wait: no poll at all.
  if (m_poll_set.empty() && timeout_ms <= 0) return true;
  if (poll(m_poll_set.data(), m_poll_set.size(), timeout_ms) >= 0) return true;
  if (errno != EINTR) return fail(std::string("the sound server's loop could not poll: ") + std::strerror(errno));
  // After an interrupting signal the results are not to be relied on, so they are cleared and the
  // pass goes on as if no descriptor were ready; due timers still run.
  for (pollfd& entry : m_poll_set) entry.revents = 0;
  return true;
}

int PulseLoop::run_ready_io() {
  int ran = 0;
  for (std::size_t i = 0; i < m_polled.size(); ++i) {
    IoEvent& event = *m_polled[i];
    // An event freed or turned off by an earlier callback of this pass does not run.
    if (event.dead || event.events == PA_IO_EVENT_NULL) continue;
    // The mask uses what is enabled now, not what was polled: if an earlier callback left only
    // output on, a POLLIN result is dropped. Hang-ups and errors pass regardless.
    const int flags = flags_of(m_poll_set[i].revents) & (event.events | PA_IO_EVENT_HANGUP | PA_IO_EVENT_ERROR);
    if (flags == PA_IO_EVENT_NULL) continue;
    event.callback(&m_api, event.handle(), event.fd, static_cast<pa_io_event_flags_t>(flags), event.user);
    ++ran;
  }
  return ran;
}

int PulseLoop::run_deferred() {
  int ran = 0;
  // Events made by these callbacks run from the next pass on.
  const std::size_t count = m_defer.size();
  for (std::size_t i = 0; i < count; ++i) {
    DeferEvent& event = *m_defer[i];
    if (event.dead || !event.enabled) continue;
    event.callback(&m_api, event.handle(), event.user);
    ++ran;
  }
  return ran;
}

int PulseLoop::run_timers() {
  int ran = 0;
  const Clock::time_point now = Clock::now();
  const std::size_t count = m_time.size();
  for (std::size_t i = 0; i < count; ++i) {
    TimeEvent& event = *m_time[i];
    if (event.dead || !event.armed || event.due > now) continue;
    // A timer fires once; its callback may set it again.
    event.armed = false;
    // A copy, because the callback may restart this timer and so overwrite event.when while it
    // still reads through the pointer.
    const timeval when = event.when;
    event.callback(&m_api, event.handle(), &when, event.user);
    ++ran;
  }
  return ran;
}

void PulseLoop::reap() {
  // A destroy callback may free more events: they are reaped by the same call.
  if (m_reaping) return;
  m_reaping = true;
  while (m_dead > 0) {
    std::vector<std::unique_ptr<IoEvent>> io = take_dead(m_io);
    std::vector<std::unique_ptr<TimeEvent>> time = take_dead(m_time);
    std::vector<std::unique_ptr<DeferEvent>> defer = take_dead(m_defer);
    // Subtracted before the callbacks run, so that m_dead then counts just what they free and the
    // loop goes round again for it. The three vectors keep the memory until all callbacks of the
    // round have returned.
    m_dead -= io.size() + time.size() + defer.size();
    for (const auto& event : io) event->run_destroy(&m_api);
    for (const auto& event : time) event->run_destroy(&m_api);
    for (const auto& event : defer) event->run_destroy(&m_api);
  }
  m_reaping = false;
}

}  // namespace bass
