// A control's timers, its fade queue and its callbacks on a real window, the headless display and
// the virtual clock: the fade's frames and their alphas every 45 ms, its options, stopping it, a
// disabled control, thread timers delivered by the main and nested message loops, and the cache of
// callbacks of a class's own operations.
#include <array>
#include <functional>
#include <span>

#include "platform/win/gdi_handles.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/kernel.h"
#include "tests/toolkit/controls/control_fixture.h"
#include "toolkit/controls/control_timer.h"
#include "toolkit/core/message_loops.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/window/wait_pumping.h"

namespace toolkit::testing {
namespace {

// The control under test: 40 x 20 at (10, 10), red; a fade brings blue.
constexpr win::RECT AT{10, 10, 50, 30};

// The layer pixel after one frame of constant alpha: (src * a + dst * (255 - a)) / 255 per
// channel, rounded to nearest.
std::uint32_t blend(std::uint32_t src, std::uint32_t dst, std::uint32_t alpha) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (src >> shift) & 0xFF;
    const std::uint32_t d = (dst >> shift) & 0xFF;
    out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

// A control that counts its thread-timer ticks per id.
class TickingControl : public PlainControl {
 public:
  using PlainControl::PlainControl;
  void on_timer(win::HWND window, win::UINT message, win::UINT_PTR id, win::DWORD) override {
    ticks.push_back({window, message, id});
  }
  int ticks_of(win::UINT_PTR id) const {
    int n = 0;
    for (const Tick& t : ticks) n += t.id == id ? 1 : 0;
    return n;
  }
  struct Tick {
    win::HWND window;
    win::UINT message;
    win::UINT_PTR id;
  };
  std::vector<Tick> ticks;
};

class ControlTimersTest : public ControlTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120, 0x000000, 0);
    ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = AT.left, .top = AT.top, .width = 40, .height = 20}}), 1);
    run_for(50);
    ASSERT_EQ(layer_pixel(a, 5, 5), RED);
  }

  // A picture of the control's size in one colour, for the fade.
  static win::HDC face(ControlBase& control, std::uint32_t argb) {
    const win::HDC dc = control.new_control_dc();
    fill(dc, argb);
    return dc;
  }
  static void fill(win::HDC dc, std::uint32_t argb) {
    win::detail::PixelBuffer pixels = win::detail::find_dc(dc)->buffer();
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x) pixels.at(x, y) = argb;
    }
  }
  static std::uint32_t layer_pixel(const PlainControl& control, int x, int y) {
    return win::detail::find_dc(control.record()->layer_dc)->buffer().at(x, y);
  }
  static bool dc_alive(win::HDC dc) { return win::detail::find_dc(dc) != nullptr; }
};

TEST_F(ControlTimersTest, AFadeDrawsEightBlendsAndAnOpaqueCopyOneFrameEvery45Ms) {
  ASSERT_TRUE(a.queue_animation(face(a, BLUE)));
  // The first frame at once, at alpha 25, shown in the window.
  std::uint32_t expected = blend(BLUE, RED, 25);
  EXPECT_EQ(layer_pixel(a, 5, 5), expected);
  run_for(1);
  EXPECT_EQ(shown(AT.left + 5, AT.top + 5), expected);
  ASSERT_NE(a.animation_timer(), 0u);
  ASSERT_EQ(a.animations().size(), 1u);
  EXPECT_EQ(a.animations()[0].alpha, 50);

  // Each tick blends over what the layer holds: 50, 75, ... 200.
  run_for(43);  // 44 ms after queuing: no frame yet
  EXPECT_EQ(layer_pixel(a, 5, 5), expected);
  for (std::uint32_t alpha = 50; alpha <= 200; alpha += 25) {
    run_for(45);
    expected = blend(BLUE, expected, alpha);
    EXPECT_EQ(layer_pixel(a, 5, 5), expected) << "alpha " << alpha;
    EXPECT_EQ(shown(AT.left + 5, AT.top + 5), expected) << "alpha " << alpha;
  }
  ASSERT_NE(expected, BLUE);
  EXPECT_NE(a.animation_timer(), 0u);
  // The eighth tick draws the opaque copy, stops the timer and empties the queue.
  run_for(45);
  EXPECT_EQ(layer_pixel(a, 5, 5), BLUE);
  EXPECT_EQ(shown(AT.left + 5, AT.top + 5), BLUE);
  EXPECT_EQ(a.animation_timer(), 0u);
  EXPECT_TRUE(a.animations().empty());
  EXPECT_TRUE(a.record()->timers.empty());
}

// The options: where the picture goes, how much of it, its clip and its first alpha.
TEST_F(ControlTimersTest, OptionsPlaceClipAndStartTheFade) {
  struct Case {
    const char* name;
    ControlBase::AnimationOptions options;
    // Pixels of the layer after the first frame and after the fade: (x, y, colour).
    std::vector<std::array<std::uint32_t, 3>> first, last;
  };
  const std::vector<Case> cases{
      {"start alpha above 200: one opaque copy",
       {.start_alpha = 201},
       {{5, 5, BLUE}},
       {{5, 5, BLUE}}},
      {"start alpha below 0: an invisible first frame",
       {.start_alpha = -50},
       {{5, 5, RED}},
       {{5, 5, BLUE}}},
      {"start alpha 100",
       {.start_alpha = 100},
       {{5, 5, blend(BLUE, RED, 100)}},
       {{5, 5, BLUE}}},
      {"a part at an offset",
       {.x = 20, .y = 4, .width = 10, .height = 6},
       {{21, 5, blend(BLUE, RED, 25)}, {19, 5, RED}, {30, 5, RED}, {21, 10, RED}},
       {{21, 5, BLUE}, {29, 9, BLUE}, {19, 5, RED}, {30, 5, RED}, {21, 10, RED}}},
      {"rounded clip",
       {.corner_radius = 12},
       {{0, 0, RED}, {20, 10, blend(BLUE, RED, 25)}},
       {{0, 0, RED}, {39, 19, RED}, {20, 10, BLUE}, {20, 0, BLUE}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.stop_animations();
    a.paint_now();
    ASSERT_EQ(layer_pixel(a, 0, 0), RED);
    ASSERT_TRUE(a.queue_animation(face(a, BLUE), c.options));
    for (const auto& [x, y, colour] : c.first) EXPECT_EQ(layer_pixel(a, x, y), colour) << x << "," << y;
    // The timer starts in every case and stops on the tick that finds everything finished.
    EXPECT_NE(a.animation_timer(), 0u);
    run_for(45 * 9);
    EXPECT_EQ(a.animation_timer(), 0u);
    for (const auto& [x, y, colour] : c.last) EXPECT_EQ(layer_pixel(a, x, y), colour) << x << "," << y;
  }
}

TEST_F(ControlTimersTest, QueuingARunningIdShowsItsFinalPictureAndOtherIdsShareTheTimer) {
  ASSERT_TRUE(a.queue_animation(face(a, BLUE)));
  const win::UINT_PTR timer = a.animation_timer();
  run_for(45);
  // The same id again: blue is finished at once, green starts in the entry just finished.
  ASSERT_TRUE(a.queue_animation(face(a, GREEN)));
  EXPECT_EQ(layer_pixel(a, 5, 5), blend(GREEN, BLUE, 25));
  ASSERT_EQ(a.animations().size(), 1u);
  EXPECT_EQ(a.find_animation(1), 1);

  run_for(45);
  // Another id over part of the control, with a period the running timer ignores.
  ASSERT_TRUE(a.queue_animation(face(a, WHITE), {.id = 2, .x = 30, .width = 10, .period_ms = 500}));
  EXPECT_EQ(a.animation_timer(), timer);
  ASSERT_EQ(a.animations().size(), 2u);
  EXPECT_EQ(a.find_animation(2), 2);
  EXPECT_EQ(a.first_finished_animation(), 0);
  // Green was queued first and finishes first; the timer goes only with the white one.
  run_for(45 * 7);
  EXPECT_EQ(a.first_finished_animation(), 1);
  EXPECT_EQ(a.find_animation(1), 0);
  EXPECT_EQ(a.animation_timer(), timer);
  run_for(45);
  EXPECT_EQ(a.animation_timer(), 0u);
  EXPECT_EQ(layer_pixel(a, 5, 5), GREEN);
  EXPECT_EQ(layer_pixel(a, 35, 5), WHITE);
}

TEST_F(ControlTimersTest, StoppingFinishesWithTheFinalPicture) {
  ASSERT_TRUE(a.queue_animation(face(a, BLUE)));
  ASSERT_TRUE(a.queue_animation(face(a, GREEN), {.id = 2, .x = 20, .width = 20}));
  // An id without a running animation changes nothing.
  a.stop_animations(7);
  EXPECT_EQ(a.animations().size(), 2u);
  EXPECT_EQ(layer_pixel(a, 5, 5), blend(BLUE, RED, 25));
  // One id: its final copy, the other runs on.
  a.stop_animations(1);
  EXPECT_EQ(layer_pixel(a, 5, 5), BLUE);
  EXPECT_EQ(a.find_animation(1), 0);
  EXPECT_EQ(a.find_animation(2), 2);
  EXPECT_NE(a.animation_timer(), 0u);
  // No id: every final copy, the timer stopped, the queue empty, the window shown up to date.
  a.stop_animations();
  EXPECT_EQ(layer_pixel(a, 25, 5), GREEN);
  EXPECT_EQ(a.animation_timer(), 0u);
  EXPECT_TRUE(a.animations().empty());
  EXPECT_EQ(shown(AT.left + 25, AT.top + 5), GREEN);
  // A changed text stops the fades too.
  ASSERT_TRUE(a.queue_animation(face(a, WHITE)));
  a.set_text("x");
  EXPECT_TRUE(a.animations().empty());
  EXPECT_EQ(a.animation_timer(), 0u);
}

// Stopping shows the window again only when it finished an animation that was still running.
TEST_F(ControlTimersTest, StoppingPresentsOnlyWhenItFinishedARunningAnimation) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::size_t pushes;
  };
  const Case cases[] = {
      {"nothing queued", [] {}, 0},
      {"every animation finished, the timer still set",
       [this] {
         ASSERT_TRUE(a.queue_animation(face(a, BLUE)));
         ASSERT_TRUE(a.queue_animation(face(a, GREEN), {.id = 2, .x = 20, .width = 20}));
         a.stop_animations(1);
         a.stop_animations(2);
         ASSERT_NE(a.animation_timer(), 0u);
       },
       0},
      {"one running", [this] { ASSERT_TRUE(a.queue_animation(face(a, BLUE))); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    display::headless::record_frames(m_hwnd);
    a.stop_animations();
    EXPECT_EQ(display::headless::recorded_frames().size(), c.pushes);
    EXPECT_EQ(a.animation_timer(), 0u);
    display::headless::stop_recording_frames();
  }
}

// The host window's parent (its owner) changing size ends the fades at their next frame, and the
// control is painted anew.
TEST_F(ControlTimersTest, ResizingTheHostsParentFinishesTheFades) {
  SkinWindow owned;
  SkinWindow::CreateOptions o;
  o.x = 120;
  o.y = 120;
  o.width = 100;
  o.height = 60;
  o.owner = m_hwnd;
  o.layered = 0;
  o.caption = "";
  const win::HWND host = owned.create(o);
  display::headless::pump_messages();
  ASSERT_EQ(win::GetParent(host), m_hwnd);
  PlainControl c{0xFFFF0000};
  ASSERT_EQ(c.create_control(host, {.place = {.width = 40, .height = 20}}), 1);
  run_for(10);
  ASSERT_TRUE(c.queue_animation(face(c, BLUE)));
  run_for(45);
  ASSERT_EQ(c.animations().size(), 1u);
  ASSERT_NE(layer_pixel(c, 5, 5), RED);
  c.forget();
  win::SetWindowPos(m_hwnd, 0, 0, 0, 260, 120, win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  run_for(45);
  EXPECT_TRUE(c.animations().empty());
  EXPECT_EQ(c.animation_timer(), 0u);
  EXPECT_FALSE(c.reasons().empty());
  EXPECT_EQ(layer_pixel(c, 5, 5), RED);  // painted anew, not the fade's final picture
  win::DestroyWindow(host);
}

TEST_F(ControlTimersTest, ADisabledControlRefusesFadesAndDropsTheRunningOnes) {
  const win::HDC unused = face(a, BLUE);
  a.set_disabled(1);
  EXPECT_FALSE(a.queue_animation(unused));
  EXPECT_FALSE(dc_alive(unused));  // the refused picture is deleted
  EXPECT_FALSE(a.queue_animation(0));
  EXPECT_EQ(a.animation_timer(), 0u);

  a.set_disabled(0);
  a.paint_now();
  const win::HDC running = face(a, BLUE);
  ASSERT_TRUE(a.queue_animation(running));
  run_for(45);
  const std::uint32_t last = layer_pixel(a, 5, 5);
  ASSERT_EQ(last, blend(BLUE, blend(BLUE, RED, 25), 50));
  // Disabled mid-fade (without repainting): the next frame drops everything, without a final copy.
  a.record()->disabled = 1;
  run_for(45);
  EXPECT_EQ(a.animation_timer(), 0u);
  EXPECT_TRUE(a.animations().empty());
  EXPECT_FALSE(dc_alive(running));
  EXPECT_EQ(layer_pixel(a, 5, 5), last);
  run_for(45 * 8);
  EXPECT_EQ(layer_pixel(a, 5, 5), last);
}

TEST_F(ControlTimersTest, AControlOffAWindowRefusesFadesAndTimers) {
  PlainControl loose;
  const win::HDC picture = a.new_control_dc();
  EXPECT_FALSE(loose.queue_animation(picture));
  EXPECT_FALSE(dc_alive(picture));
  EXPECT_EQ(loose.start_timer(10), 0u);
  EXPECT_FALSE(loose.timer_thunk());
  EXPECT_FALSE(loose.message_thunk());
}

// With a mouse-state effect the layer is framed; the fade goes where the control's picture sits,
// and the face handed to finish_control_paint stays the caller's for the fade.
TEST_F(ControlTimersTest, AFadeOverAFramedLayerKeepsItsOwnPicture) {
  constexpr std::uint32_t FRAME = 0xFFFFFF00;
  a.set_state_effect({.size = 2, .kind = 0, .normal_colour = static_cast<std::int32_t>(FRAME)});
  a.paint_now();
  ASSERT_EQ(layer_pixel(a, 0, 0), FRAME);
  ASSERT_EQ(layer_pixel(a, 2, 2), RED);
  const win::HDC layer = a.record()->layer_dc;

  // A face painted the way a button paints one: finished like any paint, then queued.
  const win::HDC picture = face(a, BLUE);
  Canvas canvas;
  canvas.create_from_hdc(picture, {}, a.get_index(), m_hwnd);
  finish_control_paint(m_hwnd, {}, 0, a.get_index(), canvas.graphics(), picture);
  canvas.release();
  ASSERT_TRUE(dc_alive(picture));
  EXPECT_EQ(a.record()->layer_dc, layer);  // the face did not take the layer's place
  ASSERT_TRUE(a.queue_animation(picture));
  run_for(45 * 9);
  EXPECT_EQ(layer_pixel(a, 2, 2), BLUE);
  EXPECT_EQ(layer_pixel(a, 41, 21), BLUE);
  EXPECT_EQ(layer_pixel(a, 1, 1), FRAME);
  EXPECT_EQ(layer_pixel(a, 42, 22), FRAME);
  EXPECT_FALSE(dc_alive(picture));
}

class ControlThreadTimersTest : public ControlTimersTest {
 protected:
  TickingControl t{0xFF808080};
  void SetUp() override {
    ControlTimersTest::SetUp();
    ASSERT_EQ(t.create_control(m_hwnd, {.place = {.left = 100, .top = 10, .width = 20, .height = 20}}), 2);
  }
};

TEST_F(ControlThreadTimersTest, EveryStartIsAFurtherTimerDeliveredByTheMessageLoop) {
  const win::UINT_PTR fast = t.start_timer(20);
  const win::UINT_PTR slow = t.start_timer(50);
  ASSERT_NE(fast, 0u);
  ASSERT_NE(slow, 0u);
  EXPECT_NE(fast, slow);
  run_for(100);
  EXPECT_EQ(t.ticks_of(fast), 5);
  EXPECT_EQ(t.ticks_of(slow), 2);
  ASSERT_FALSE(t.ticks.empty());
  EXPECT_EQ(t.ticks[0].window, 0u);
  EXPECT_EQ(t.ticks[0].message, static_cast<win::UINT>(win::WM_TIMER));

  t.stop_timer(fast);
  run_for(100);
  EXPECT_EQ(t.ticks_of(fast), 5);
  EXPECT_EQ(t.ticks_of(slow), 4);
  // The stopped id is not given again at once.
  const win::UINT_PTR again = t.start_timer(20);
  EXPECT_NE(again, fast);
  EXPECT_NE(again, slow);
}

// Nested loops deliver the ticks too: a modal window's loop, the plain loop of the program and a
// wait that pumps messages.
TEST_F(ControlThreadTimersTest, NestedLoopsDeliverTheTicks) {
  SkinWindow modal;
  const win::HWND modal_hwnd = make_window(80, 60, 0x000000, 1, &modal);
  static win::HWND closing = 0;
  closing = modal_hwnd;
  const win::UINT_PTR id = t.start_timer(10);
  ASSERT_NE(id, 0u);
  win::SetTimer(0, 0, 105, +[](win::HWND, win::UINT, win::UINT_PTR timer, win::DWORD) {
    win::KillTimer(0, timer);
    win::DestroyWindow(closing);
  });
  const win::DWORD start = win::GetTickCount();
  run_modal_loop(modal_hwnd);
  EXPECT_EQ(win::GetTickCount() - start, 105u);
  EXPECT_EQ(t.ticks_of(id), 10);

  win::SetTimer(0, 0, 50, +[](win::HWND, win::UINT, win::UINT_PTR timer, win::DWORD) {
    win::KillTimer(0, timer);
    win::PostQuitMessage(0);
  });
  run_message_loop();
  EXPECT_EQ(t.ticks_of(id), 15);

  // A wait that carries out messages meanwhile.
  wait_milliseconds(30);
  EXPECT_EQ(t.ticks_of(id), 18);
}

TEST_F(ControlThreadTimersTest, DestroyingTheControlEndsItsTimersAndFades) {
  const win::UINT_PTR id = t.start_timer(10);
  ASSERT_TRUE(t.queue_animation(face(t, BLUE)));
  const win::UINT_PTR fade = t.animation_timer();
  ASSERT_EQ(t.record()->timers.size(), 2u);
  t.destroy();
  EXPECT_EQ(t.animation_timer(), 0u);
  EXPECT_TRUE(t.animations().empty());
  run_for(50);
  EXPECT_EQ(t.ticks_of(id), 0);
  // The ids went with the timers: killing them again fails.
  EXPECT_FALSE(win::KillTimer(0, id));
  EXPECT_FALSE(win::KillTimer(0, fade));
}

TEST_F(ControlThreadTimersTest, ClosingTheWindowEndsItsControlsTimers) {
  const win::UINT_PTR id = t.start_timer(10);
  run_for(20);
  ASSERT_EQ(t.ticks_of(id), 2);
  win::DestroyWindow(m_hwnd);
  run_for(50);
  EXPECT_EQ(t.ticks_of(id), 2);
  EXPECT_FALSE(win::KillTimer(0, id));
}

// A timer object calls its own callback, never the control's on_timer; a restart changes its
// interval, and no tick reaches the callback once it was stopped, the object went or the control
// was destroyed.
TEST_F(ControlThreadTimersTest, ATimerObjectCallsItsCallbackUntilItStops) {
  int calls = 0;
  ControlTimer timer;
  ASSERT_TRUE(timer.start(t, 20, [&calls] { ++calls; }));
  run_for(100);
  EXPECT_EQ(calls, 5);
  EXPECT_TRUE(t.ticks.empty());
  ASSERT_TRUE(timer.restart(50));
  run_for(100);
  EXPECT_EQ(calls, 7);
  timer.stop();
  EXPECT_FALSE(timer.running());
  run_for(100);
  EXPECT_EQ(calls, 7);
  EXPECT_TRUE(t.record()->timers.empty());

  // A callback that stops its own timer ends it at that tick.
  ASSERT_TRUE(timer.start(t, 10, [&] {
    ++calls;
    timer.stop();
  }));
  run_for(50);
  EXPECT_EQ(calls, 8);

  {
    ControlTimer gone;
    ASSERT_TRUE(gone.start(t, 10, [&calls] { ++calls; }));
    // A copy starts stopped.
    const ControlTimer copy = gone;
    EXPECT_FALSE(copy.running());
  }
  run_for(50);
  EXPECT_EQ(calls, 8);

  ASSERT_TRUE(timer.start(t, 10, [&calls] { ++calls; }));
  t.destroy();
  run_for(50);
  EXPECT_EQ(calls, 8);
  // Off a managed window nothing starts.
  EXPECT_FALSE(timer.start(t, 10, [&calls] { ++calls; }));
}

// A control class with operations of its own, reached by number through the cache.
class OwnOperationsControl : public PlainControl {
 public:
  OwnOperationsControl() { set_method_table(own_methods()); }
  static const MethodTable& own_methods() {
    static const MethodTable table = [] {
      MethodTable t = UiObject::class_methods();
      // Own operation 1: the sum of its values.
      t.set(static_cast<Slot>(FIRST_CONTROL_SLOT), [](UiVariable&, std::span<const support::Value> v) {
        support::Value sum = 0;
        for (support::Value x : v) sum += x;
        return sum;
      });
      return t;
    }();
    return table;
  }
};

TEST_F(ControlTimersTest, MethodThunksAreMadeOncePerNumber) {
  OwnOperationsControl o;
  ASSERT_GT(o.create_control(m_hwnd, {.place = {.left = 60, .top = 60, .width = 10, .height = 10}}), 0);
  const MethodThunk sum = o.method_thunk(1, 2);
  ASSERT_TRUE(sum);
  EXPECT_EQ(support::invoke_with_args(sum.routine(), {3, 4, 100}), 7);  // two values, as asked first
  // Asked again, with another count: the same callback, still of two values.
  const MethodThunk again = o.method_thunk(1, 5);
  EXPECT_EQ(again, sum);
  EXPECT_EQ(again.arg_count(), 2);
  // The message route answers the same callback's number.
  EXPECT_EQ(send_control_message(o.get_index(), m_hwnd, MSG_GET_METHOD_THUNK, 1, 9), sum.routine().id());
  // Numbers the class does not have give none, and the answer holds.
  EXPECT_FALSE(o.method_thunk(2, 1));
  EXPECT_FALSE(o.method_thunk(0, 1));
  EXPECT_FALSE(o.method_thunk(2, 1));
  EXPECT_EQ(o.thunk_cache().size(), 3u);
  // The per-window callbacks are those of the window's record.
  EXPECT_EQ(o.message_thunk(), window_record().thunks(o.get_index())->message);
  EXPECT_EQ(o.paint_thunk(), window_record().thunks(o.get_index())->paint);
  o.destroy();
  EXPECT_EQ(o.thunk_cache().size(), 0u);
}

}  // namespace
}  // namespace toolkit::testing
