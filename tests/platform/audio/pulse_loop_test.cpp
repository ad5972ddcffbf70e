#include "platform/audio/pulse_loop.h"

#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace bass {
namespace {

using std::chrono::microseconds;

// A bound no pass in these tests should reach: a pass that did would fail its test, and never hang it.
constexpr auto kLongBound = std::chrono::seconds(30);

struct Pipe {
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    close_writer();
    if (fds[0] >= 0) close(fds[0]);
  }
  int reader() const { return fds[0]; }
  int writer() const { return fds[1]; }
  void put() { ASSERT_EQ(write(fds[1], "x", 1), 1); }
  void close_writer() {
    if (fds[1] >= 0) close(fds[1]);
    fds[1] = -1;
  }
  int fds[2] = {-1, -1};
};

timeval wall_clock_in(std::chrono::microseconds from_now) {
  timeval now{};
  gettimeofday(&now, nullptr);
  const long long us = now.tv_usec + from_now.count();
  return timeval{static_cast<time_t>(now.tv_sec + us / 1000000), static_cast<suseconds_t>(us % 1000000)};
}

bool not_before(const timeval& a, const timeval& b) {
  return a.tv_sec > b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_usec >= b.tv_usec);
}

// What happened to one event: its callback's runs and flags, and its destroy callback's runs, and
// whether that ran while the event's own callback was still running.
struct Record {
  pa_mainloop_api* api = nullptr;
  int runs = 0;
  int fd = -1;
  pa_io_event_flags_t flags = PA_IO_EVENT_NULL;
  timeval when{};    // a timer's time, as handed to its callback
  timeval ran_at{};  // the wall clock when the timer's callback ran
  int destroys = 0;
  bool running = false;
  bool destroyed_while_running = false;
  std::function<void()> action;  // what the callback does, once counted
};

void record_io(pa_mainloop_api* api, pa_io_event*, int fd, pa_io_event_flags_t flags, void* user) {
  auto* record = static_cast<Record*>(user);
  EXPECT_EQ(api, record->api);
  ++record->runs;
  record->fd = fd;
  record->flags = flags;
  record->running = true;
  if (record->action) record->action();
  record->running = false;
}

void record_time(pa_mainloop_api*, pa_time_event*, const timeval* when, void* user) {
  auto* record = static_cast<Record*>(user);
  gettimeofday(&record->ran_at, nullptr);
  record->when = *when;
  ++record->runs;
  record->running = true;
  if (record->action) record->action();
  record->running = false;
}

void record_defer(pa_mainloop_api*, pa_defer_event*, void* user) {
  auto* record = static_cast<Record*>(user);
  ++record->runs;
  record->running = true;
  if (record->action) record->action();
  record->running = false;
}

template <class Event>
void record_destroy(pa_mainloop_api*, Event*, void* user) {
  auto* record = static_cast<Record*>(user);
  ++record->destroys;
  if (record->running) record->destroyed_while_running = true;
}

class PulseLoopTest : public testing::Test {
 protected:
  pa_mainloop_api* api() { return m_loop->api(); }
  Record* record() {
    m_records.push_back(std::make_unique<Record>());
    m_records.back()->api = api();
    return m_records.back().get();
  }
  pa_io_event* watch(int fd, pa_io_event_flags_t flags, Record* record) {
    pa_io_event* event = api()->io_new(api(), fd, flags, record_io, record);
    api()->io_set_destroy(event, record_destroy<pa_io_event>);
    return event;
  }
  pa_time_event* timer(const timeval* when, Record* record) {
    pa_time_event* event = api()->time_new(api(), when, record_time, record);
    api()->time_set_destroy(event, record_destroy<pa_time_event>);
    return event;
  }
  pa_defer_event* deferred(Record* record) {
    pa_defer_event* event = api()->defer_new(api(), record_defer, record);
    api()->defer_set_destroy(event, record_destroy<pa_defer_event>);
    return event;
  }
  int pass() { return m_loop->iterate(microseconds::zero()); }

  std::vector<std::unique_ptr<Record>> m_records;  // outlive the loop, whose end runs destroy callbacks
  std::unique_ptr<PulseLoop> m_loop = std::make_unique<PulseLoop>();
};

// An io event runs for what its descriptor is ready for, among what it is on for; one turned off
// does not run, not even for a hang-up that poll reports whatever is asked.
TEST_F(PulseLoopTest, AnIoEventRunsForWhatItsDescriptorIsReadyFor) {
  enum class Pipe_ { Empty, Filled, WriterClosed };
  struct Case {
    const char* name;
    bool write_end;
    Pipe_ state;
    pa_io_event_flags_t made_with;
    pa_io_event_flags_t turned_to;
    pa_io_event_flags_t expected;  // NULL: it does not run
  };
  constexpr auto in = PA_IO_EVENT_INPUT;
  constexpr auto out = PA_IO_EVENT_OUTPUT;
  constexpr auto none = PA_IO_EVENT_NULL;
  const Case cases[] = {
      {"input waiting", false, Pipe_::Filled, in, in, in},
      {"nothing waiting", false, Pipe_::Empty, in, in, none},
      {"room to write", true, Pipe_::Empty, out, out, out},
      {"input waiting, asked for output only", false, Pipe_::Filled, out, out, none},
      {"the writer gone", false, Pipe_::WriterClosed, in, in, PA_IO_EVENT_HANGUP},
      {"input waiting, turned off", false, Pipe_::Filled, in, none, none},
      {"the writer gone, turned off", false, Pipe_::WriterClosed, in, none, none},
      {"input waiting, turned on after", false, Pipe_::Filled, none, in, in},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_loop = std::make_unique<PulseLoop>();
    Pipe pipe;
    if (c.state == Pipe_::Filled) pipe.put();
    if (c.state == Pipe_::WriterClosed) pipe.close_writer();
    Record* seen = record();
    const int fd = c.write_end ? pipe.writer() : pipe.reader();
    pa_io_event* event = watch(fd, c.made_with, seen);
    api()->io_enable(event, c.turned_to);
    const bool runs = c.expected != none;
    EXPECT_EQ(pass(), runs ? 1 : 0);
    EXPECT_EQ(seen->runs, runs ? 1 : 0);
    if (runs) {
      EXPECT_EQ(seen->fd, fd);
      EXPECT_EQ(seen->flags, c.expected);
    }
    api()->io_free(event);
    EXPECT_EQ(seen->destroys, 1);
  }
}

// A pass waits for an io event within its bound, and what it reads is gone from the next pass.
TEST_F(PulseLoopTest, APassWaitsForItsIoEventAndTheNextFindsNothingLeft) {
  const int counter = eventfd(0, EFD_NONBLOCK);
  ASSERT_GE(counter, 0);
  Record* seen = record();
  seen->action = [&] {
    std::uint64_t value = 0;
    EXPECT_EQ(read(counter, &value, sizeof value), static_cast<ssize_t>(sizeof value));
  };
  watch(counter, PA_IO_EVENT_INPUT, seen);
  std::thread writer([counter] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uint64_t one = 1;
    EXPECT_EQ(write(counter, &one, sizeof one), static_cast<ssize_t>(sizeof one));
  });
  const auto start = PulseLoop::Clock::now();
  EXPECT_EQ(m_loop->iterate(kLongBound), 1);
  EXPECT_LT(PulseLoop::Clock::now() - start, kLongBound);
  writer.join();
  EXPECT_EQ(seen->runs, 1);
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(seen->runs, 1);
  m_loop.reset();
  close(counter);
}

// An event freed or turned off by another's callback in the same pass does not run; one freed by
// its own callback finishes it. Each destroy callback runs once, after the callbacks.
TEST_F(PulseLoopTest, AnEventFreedOrTurnedOffDuringAPassRunsNoMore) {
  enum class Action { FreeOther, TurnOtherOff, FreeBoth };
  for (const Action action : {Action::FreeOther, Action::TurnOtherOff, Action::FreeBoth}) {
    SCOPED_TRACE(static_cast<int>(action));
    m_loop = std::make_unique<PulseLoop>();
    Pipe first_pipe, second_pipe;
    first_pipe.put();
    second_pipe.put();
    Record* first = record();
    Record* second = record();
    pa_io_event* first_event = watch(first_pipe.reader(), PA_IO_EVENT_INPUT, first);
    pa_io_event* second_event = watch(second_pipe.reader(), PA_IO_EVENT_INPUT, second);
    first->action = [&] {
      if (action == Action::TurnOtherOff) {
        api()->io_enable(second_event, PA_IO_EVENT_NULL);
      } else {
        api()->io_free(second_event);
      }
      if (action == Action::FreeBoth) api()->io_free(first_event);
    };
    EXPECT_EQ(pass(), 1);
    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(second->runs, 0);
    EXPECT_EQ(first->destroys, action == Action::FreeBoth ? 1 : 0);
    EXPECT_EQ(second->destroys, action == Action::TurnOtherOff ? 0 : 1);
    EXPECT_FALSE(first->destroyed_while_running);
    // What is left runs on, and its destroy callback runs once when the loop goes.
    first->action = nullptr;
    EXPECT_EQ(pass(), action == Action::FreeBoth ? 0 : 1);
    m_loop.reset();
    EXPECT_EQ(first->destroys, 1);
    EXPECT_EQ(second->destroys, 1);
  }
}

// A timer and a deferred event that free themselves in their callbacks are destroyed once, after.
TEST_F(PulseLoopTest, ATimerAndADeferredEventFreeThemselvesInTheirCallbacks) {
  const timeval past = wall_clock_in(-std::chrono::seconds(1));
  Record* timed = record();
  Record* later = record();
  pa_time_event* timer_event = timer(&past, timed);
  pa_defer_event* deferred_event = deferred(later);
  timed->action = [&] { api()->time_free(timer_event); };
  later->action = [&] { api()->defer_free(deferred_event); };
  EXPECT_EQ(pass(), 2);
  EXPECT_EQ(pass(), 0);
  for (const Record* seen : {timed, later}) {
    EXPECT_EQ(seen->runs, 1);
    EXPECT_EQ(seen->destroys, 1);
    EXPECT_FALSE(seen->destroyed_while_running);
  }
  m_loop.reset();
  EXPECT_EQ(timed->destroys, 1);
  EXPECT_EQ(later->destroys, 1);
}

// An event freed outside a pass is destroyed at once; those left are destroyed with the loop, once
// each, even when one's destroy callback frees another.
TEST_F(PulseLoopTest, DestroyCallbacksRunOnceWhenFreedAndForWhatIsLeftWhenTheLoopGoes) {
  Pipe pipe;
  const timeval later = wall_clock_in(std::chrono::hours(1));
  Record* freed = record();
  api()->io_free(watch(pipe.reader(), PA_IO_EVENT_INPUT, freed));
  EXPECT_EQ(freed->destroys, 1);

  Record* io = record();
  Record* timed = record();
  Record* deferred_record = record();
  watch(pipe.reader(), PA_IO_EVENT_INPUT, io);
  pa_time_event* timer_event = timer(&later, timed);
  pa_defer_event* deferred_event = deferred(deferred_record);
  api()->defer_enable(deferred_event, 0);
  // One destroy callback frees the timer, which the loop's end frees too.
  struct Chain {
    pa_mainloop_api* api;
    pa_time_event* timer;
    Record* record;
  };
  Chain chain{api(), timer_event, io};
  pa_io_event* chained = api()->io_new(
      api(), pipe.reader(), PA_IO_EVENT_INPUT, [](pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void*) {},
      &chain);
  api()->io_set_destroy(chained, [](pa_mainloop_api*, pa_io_event*, void* user) {
    auto* link = static_cast<Chain*>(user);
    ++link->record->destroys;
    link->api->time_free(link->timer);
  });
  m_loop.reset();
  EXPECT_EQ(io->destroys, 2);  // its own, and the chained event's
  EXPECT_EQ(timed->destroys, 1);
  EXPECT_EQ(deferred_record->destroys, 1);
  EXPECT_EQ(freed->destroys, 1);
}

// A timer runs once when its time comes, never before it, with the time it was given; set again,
// it runs again; set to no time, it does not.
TEST_F(PulseLoopTest, ATimerRunsOnceWhenItsTimeComesAndAgainWhenSetAgain) {
  Record* seen = record();
  const timeval soon = wall_clock_in(std::chrono::milliseconds(20));
  pa_time_event* event = timer(&soon, seen);
  const auto start = PulseLoop::Clock::now();
  // A pass may end early for a signal; the timer's own pass runs it.
  while (seen->runs == 0 && PulseLoop::Clock::now() - start < kLongBound) {
    ASSERT_GE(m_loop->iterate(kLongBound), 0);
  }
  ASSERT_EQ(seen->runs, 1);
  EXPECT_EQ(seen->when.tv_sec, soon.tv_sec);
  EXPECT_EQ(seen->when.tv_usec, soon.tv_usec);
  EXPECT_TRUE(not_before(seen->ran_at, soon));
  EXPECT_EQ(pass(), 0);

  const timeval past = wall_clock_in(-std::chrono::milliseconds(5));
  api()->time_restart(event, &past);
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(seen->runs, 2);
  api()->time_restart(event, &past);
  api()->time_restart(event, nullptr);
  EXPECT_EQ(pass(), 0);
  timer(nullptr, seen);
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(seen->runs, 2);
}

// A pass ends at the caller's bound, before a later timer, and with nothing to watch at all.
TEST_F(PulseLoopTest, APassEndsAtItsBoundBeforeALaterTimer) {
  const auto bound = std::chrono::milliseconds(20);
  EXPECT_EQ(m_loop->iterate(bound), 0);
  Record* seen = record();
  const timeval later = wall_clock_in(std::chrono::hours(1));
  timer(&later, seen);
  Pipe pipe;
  watch(pipe.reader(), PA_IO_EVENT_INPUT, record());
  EXPECT_EQ(m_loop->iterate(bound), 0);
  EXPECT_EQ(seen->runs, 0);
}

// A deferred event runs every pass while it is on, and keeps a pass from waiting; one made by a
// callback runs from the next pass.
TEST_F(PulseLoopTest, ADeferredEventRunsEveryPassWhileOnAndKeepsThePassFromWaiting) {
  Pipe pipe;
  watch(pipe.reader(), PA_IO_EVENT_INPUT, record());
  Record* seen = record();
  pa_defer_event* event = deferred(seen);
  const auto start = PulseLoop::Clock::now();
  EXPECT_EQ(m_loop->iterate(kLongBound), 1);
  EXPECT_LT(PulseLoop::Clock::now() - start, kLongBound);
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(seen->runs, 2);
  api()->defer_enable(event, 0);
  EXPECT_EQ(pass(), 0);

  Record* made = record();
  seen->action = [&] { deferred(made); };
  api()->defer_enable(event, 1);
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(made->runs, 0);
  seen->action = nullptr;
  EXPECT_EQ(pass(), 2);
  EXPECT_EQ(made->runs, 1);
}

// Told to quit, the loop ends the pass with -1, and runs nothing more.
TEST_F(PulseLoopTest, ToldToQuitTheLoopRunsNothingMore) {
  Record* seen = record();
  deferred(seen);
  seen->action = [&] { api()->quit(api(), 7); };
  EXPECT_EQ(pass(), -1);
  EXPECT_TRUE(m_loop->quit_requested());
  EXPECT_EQ(m_loop->quit_value(), 7);
  EXPECT_EQ(pass(), -1);
  EXPECT_EQ(seen->runs, 1);
}

// A pass asked for from inside one of the loop's callbacks is refused with its reason, and the
// outer pass goes on with the events it polled: each ready one runs once.
TEST_F(PulseLoopTest, APassFromInsideACallbackIsRefusedAndTheOuterPassGoesOn) {
  Pipe first, second;
  first.put();
  second.put();
  Record* outer = record();
  Record* other = record();
  int nested = 0;
  outer->action = [&] { nested = m_loop->iterate(microseconds::zero()); };
  watch(first.reader(), PA_IO_EVENT_INPUT, outer);
  watch(second.reader(), PA_IO_EVENT_INPUT, other);
  EXPECT_EQ(pass(), 2);
  EXPECT_EQ(nested, -1);
  EXPECT_NE(m_loop->error().find("inside one of its own callbacks"), std::string::npos) << m_loop->error();
  EXPECT_EQ(outer->runs, 1);
  EXPECT_EQ(other->runs, 1);

  // From a deferred event and a timer too; the loop goes on working after each.
  Record* deferred_record = record();
  deferred_record->action = [&] { nested = m_loop->iterate(microseconds::zero()); };
  pa_defer_event* event = deferred(deferred_record);
  nested = 0;
  outer->action = nullptr;
  EXPECT_EQ(pass(), 3);
  EXPECT_EQ(nested, -1);
  api()->defer_enable(event, 0);
  Record* timed = record();
  timed->action = [&] { nested = m_loop->iterate(microseconds::zero()); };
  const timeval now = wall_clock_in(microseconds::zero());
  timer(&now, timed);
  nested = 0;
  EXPECT_EQ(pass(), 3);
  EXPECT_EQ(nested, -1);
  EXPECT_EQ(timed->runs, 1);
}

// Deferred events run before the poll, in a pass of their own: a descriptor one of them makes
// ready is seen by the same pass's poll, and one it turns off is not polled.
TEST_F(PulseLoopTest, DeferredEventsRunBeforeThePollSees) {
  Pipe made_ready, turned_off;
  turned_off.put();
  Record* reader = record();
  Record* silenced = record();
  watch(made_ready.reader(), PA_IO_EVENT_INPUT, reader);
  pa_io_event* off = watch(turned_off.reader(), PA_IO_EVENT_INPUT, silenced);
  Record* writer = record();
  writer->action = [&] {
    made_ready.put();
    api()->io_enable(off, PA_IO_EVENT_NULL);
  };
  pa_defer_event* event = deferred(writer);
  EXPECT_EQ(pass(), 2);
  EXPECT_EQ(writer->runs, 1);
  EXPECT_EQ(reader->runs, 1);
  EXPECT_EQ(silenced->runs, 0);
  api()->defer_free(event);
}

// The loop runs on its own thread only: another is refused with its reason until it takes the
// loop over, and then the first one is refused.
TEST_F(PulseLoopTest, APassOnAThreadNotTheLoopsOwnIsRefused) {
  Record* seen = record();
  deferred(seen);
  int on_other = 0;
  std::string why;
  std::thread([&] {
    on_other = pass();
    why = m_loop->error();
  }).join();
  EXPECT_EQ(on_other, -1);
  EXPECT_NE(why.find("thread other than its own"), std::string::npos) << why;
  EXPECT_EQ(seen->runs, 0);

  std::thread([&] {
    m_loop->take_over();
    on_other = pass();
  }).join();
  EXPECT_EQ(on_other, 1);
  EXPECT_EQ(pass(), -1);
  EXPECT_EQ(seen->runs, 1);
  m_loop->take_over();
  EXPECT_EQ(pass(), 1);
}

// dispatch_pending goes on while passes find io events or timers ready, and ends at once when
// they find none: a deferred event that stays on is no work that came in.
TEST_F(PulseLoopTest, DispatchingWhatIsPendingEndsWhenNothingIsReady) {
  Record* always = record();
  deferred(always);
  int asked = 0;
  const auto go_on = [&asked] {
    ++asked;
    return true;
  };
  EXPECT_TRUE(m_loop->dispatch_pending(go_on));
  EXPECT_EQ(always->runs, 1);
  EXPECT_EQ(asked, 1);

  // Three bytes read one a pass: three passes that run it, and one that finds nothing.
  Pipe pipe;
  for (int i = 0; i < 3; ++i) pipe.put();
  Record* reader = record();
  reader->action = [&] {
    char byte = 0;
    ASSERT_EQ(read(pipe.reader(), &byte, 1), 1);
  };
  watch(pipe.reader(), PA_IO_EVENT_INPUT, reader);
  asked = 0;
  EXPECT_TRUE(m_loop->dispatch_pending(go_on));
  EXPECT_EQ(reader->runs, 3);
  EXPECT_EQ(asked, 4);

  // A descriptor that never stops being ready: the passes still end.
  Pipe ready;
  ready.put();
  watch(ready.reader(), PA_IO_EVENT_INPUT, record());
  asked = 0;
  EXPECT_TRUE(m_loop->dispatch_pending(go_on));
  EXPECT_EQ(asked, PulseLoop::kMostPendingPasses);

  // `go_on` that fails stops them, as a refused pass does.
  EXPECT_FALSE(m_loop->dispatch_pending([] { return false; }));
  bool refused = true;
  std::thread([&] { refused = !m_loop->dispatch_pending(go_on); }).join();
  EXPECT_TRUE(refused);
}

}  // namespace
}  // namespace bass
