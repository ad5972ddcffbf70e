/*
 * Drives a skinned window with messages and checks the answers, the handler calls and the fields
 * they leave behind. Tests that need an exact answer send the message straight to the window;
 * those about order or timing inject input or set a timer and let run_for pump the queue on the
 * virtual clock. Doubles derived from the program's own rendering and behaviour replace just the
 * decision under test, while the caption bar double stands on the bare interface. Handlers write
 * into locals of the test, and what they return decides whether the window goes on with its
 * default action.
 */
#include <functional>

#include "platform/win/drop_files.h"
#include "platform/win/gdi.h"
#include "platform/win/handles.h"
#include "tests/toolkit/core/skin_window_fixture.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {
namespace {

using support::make_routine;
using support::Value;
using testing::TestControl;
using testing::SkinWindowTest;

// The rendering the program runs, with the presentations of WM_PAINT counted instead of made.
struct CountingRendering : SkinWindowRendering {
  int repaints = 0;
  int presents = 0;
  void repaint(SkinWindow&, win::HWND) override { ++repaints; }
  void present(SkinWindow&, win::HWND) override { ++presents; }
};

// The rendering the program runs, with the hit test answered by a rule of the test's.
struct FixedHitRendering : SkinWindowRendering {
  // Must be set before a hit test can arrive, since calling an empty std::function throws. It gets
  // x alone; y is dropped.
  std::function<std::int32_t(std::int32_t x)> hit;
  std::int32_t control_from_point(SkinWindow&, std::int32_t x, std::int32_t) override { return hit(x); }
};

class SkinWindowProcedureTest : public SkinWindowTest {
 protected:
  // Creates the fixture's m_window and remembers its handle. The check is an EXPECT because ASSERT
  // cannot be used in a function that returns a value, so after a failed creation the test runs on
  // with handle 0.
  win::HWND make(SkinWindow::CreateOptions options = {}) {
    m_hwnd = m_window.create(options);
    EXPECT_NE(m_hwnd, 0u);
    return m_hwnd;
  }
  // Kept apart from the SkinWindow, whose own handle reads 0 once the window is destroyed; the
  // close test still needs the old value to ask IsWindow about it.
  win::HWND m_hwnd = 0;
};

TEST_F(SkinWindowProcedureTest, EraseAnswersOneAndPaintAnswersZeroOnEveryPath) {
  make({.layered = 0});
  CountingRendering counting;
  // Installed after make(), so creation ran on the real rendering and both counts start from 0
  // here.
  use_layers(&counting);
  const int& repaints = counting.repaints;
  const int& presents = counting.presents;
  const win::HDC dc = win::GetDC(m_hwnd);
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_ERASEBKGND, static_cast<win::WPARAM>(dc), 0), 1);
  // Sends the next erase down its other path, the one taken after a restore; the answer must stay
  // 1.
  m_window.fields().restored_from_minimize = true;
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_ERASEBKGND, static_cast<win::WPARAM>(dc), 0), 1);
  win::ReleaseDC(m_hwnd, dc);

  // A pending repaint repaints fully, or presents with lparam 5; otherwise the cached picture.
  m_window.fields().repaint_pending = true;
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_PAINT, 0, 0), 0);
  EXPECT_EQ(repaints, 1);
  // The paint itself clears the flag, which is why it is set again before the next case.
  EXPECT_EQ(m_window.fields().repaint_pending, 0);
  m_window.fields().repaint_pending = true;
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_PAINT, 0, 5), 0);
  EXPECT_EQ(presents, 1);
  // Nothing is pending now, so this paint takes the cached picture and the repaint count stays at
  // 1.
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_PAINT, 0, 0), 0);
  EXPECT_EQ(repaints, 1);
  EXPECT_EQ(m_window.fields().last_message, win::WM_PAINT);
}

TEST_F(SkinWindowProcedureTest, CopyingTheCachedPictureLeavesNoDeviceContextBehind) {
  make({.layered = 0});
  const win::HDC dc = win::GetDC(m_hwnd);
  // Counted after GetDC, so the test's own device context is part of the number and must not be
  // released before the final comparison.
  const std::size_t before = win::handles_of_kind(win::HandleKind::DeviceContext).size();
  // The erase after a restore and a plain WM_PAINT both clip the children out of the DC they got.
  m_window.fields().restored_from_minimize = true;
  // Three rounds, so that a device context lost per message would add up in the count.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_ERASEBKGND, static_cast<win::WPARAM>(dc), 0), 1);
    // Keeps WM_PAINT on the cached picture, the path that clips the children.
    m_window.fields().repaint_pending = false;
    EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_PAINT, 0, 0), 0);
  }
  EXPECT_EQ(win::handles_of_kind(win::HandleKind::DeviceContext).size(), before);
  win::ReleaseDC(m_hwnd, dc);
}

TEST_F(SkinWindowProcedureTest, ThreeDroppedFilesReachTheHandlerInOrderUncutAndTheDropAnswers563) {
  make({.accept_files = 1});
  std::vector<std::string> names;
  std::vector<std::int32_t> hovers;
  m_window.set_drop_files_handler(make_routine([&](win::HWND, Value name, Value, std::int32_t hover) {
    // The name arrives as an address in an integer Value. It is copied at once, so the check does
    // not depend on how long the buffer lives.
    names.emplace_back(reinterpret_cast<const char*>(name));
    hovers.push_back(hover);
    return 0;
  }));
  FixedHitRendering rendering;
  // Every point hits index 2, so each of the three calls must report hover 2 and the window must
  // keep it afterwards.
  rendering.hit = [](std::int32_t) { return 2; };
  use_layers(&rendering);
  // 5 + 300 + 11 = 316 bytes in UTF-8, more than the 260 of MAX_PATH, so a fixed buffer of that
  // size would cut the name.
  const std::string long_name = "/tmp/" + std::string(300, 'x') + "/文件.txt";
  const std::vector<std::string> dropped{"/tmp/a.png", long_name, "/tmp/c.wav"};
  ASSERT_TRUE(win::detail::post_dropped_files(m_hwnd, {800, 400}, dropped));
  win::MSG msg;
  // The drop is posted, not sent. It is taken off the queue and sent by hand because the pump in
  // run_for would discard the answer that is checked here.
  ASSERT_NE(win::PeekMessageA(&msg, m_hwnd, win::WM_DROPFILES, win::WM_DROPFILES, win::PM_REMOVE), 0);
  EXPECT_EQ(win::SendMessageA(m_hwnd, msg.message, msg.wParam, msg.lParam), 563);
  EXPECT_EQ(names, dropped);
  EXPECT_EQ(hovers, (std::vector<std::int32_t>{2, 2, 2}));
  EXPECT_EQ(m_window.hover_control(), 2);
}

TEST_F(SkinWindowProcedureTest, BackgroundCrossFadeTakesExactlyTenFramesOnTimer768) {
  make();
  struct FrameRecorder : SkinWindowRendering {
    std::vector<std::int32_t> frames;
    void draw_fade_step(SkinWindow&, std::int32_t alpha) override { frames.push_back(alpha); }
  } recorder;
  use_layers(&recorder);
  const std::vector<std::int32_t>& frames = recorder.frames;
  // What starting a fade leaves behind.
  SkinWindowFields& f = m_window.fields();
  f.fade_alpha = 25;
  set_prop(m_hwnd, PROP_FADE_RUNNING, 1);
  // Non-zero, so that the reset to 0 at the end can be seen.
  set_prop(m_hwnd, PROP_FADE_LAYER, 77);
  set_prop(m_hwnd, PROP_FADE_ALPHA, 25);
  ASSERT_EQ(f.fade_timer_id, 768u);
  // Ten frames at 30 ms take about 300 ms. The 1000 ms run leaves room for some twenty more ticks,
  // so a fade that did not stop would add frames to the list.
  win::SetTimer(m_hwnd, 768, 30, nullptr);
  run_for(1000);
  // The first tick draws the alpha already set, 25, and each later one adds 25. The tenth draws
  // 250; another step would give 275, past the 255 an alpha can hold.
  EXPECT_EQ(frames, (std::vector<std::int32_t>{25, 50, 75, 100, 125, 150, 175, 200, 225, 250}));
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_RUNNING), 0);
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_LAYER), 0);
  EXPECT_EQ(get_prop(m_hwnd, PROP_FADE_ALPHA), 0);
}

// A caption bar that keeps the last look given to a button, with the tips of the built-in bar.
struct FakeCaptionBar : CaptionBar {
  std::int32_t button = 0;
  CaptionButtonLook look;
  // The position is the button number: 1 close, 2 maximise, 3 minimise, 4 skin, 5 menu, 6 restore.
  // Index 0 is filled with an empty tip so that the numbers start at 1.
  std::vector<std::string> tips{"", "关闭", "最大化", "最小化", "换肤", "菜单", "还原"};

  // The layers keep a plain pointer to this object, so it must outlive the test's use of the
  // window. It can be called from outside the fixture because use_layers is public there.
  void install() { SkinWindowTest::use_layers(nullptr, nullptr, this); }

  void build(SkinWindow&, std::int32_t, std::int32_t) override {}
  bool has_host_window(SkinWindow&) override { return true; }
  std::int32_t width(SkinWindow&) override { return 0; }
  void set_position(SkinWindow&, std::int32_t, std::int32_t) override {}
  std::string button_tip(SkinWindow&, std::int32_t index) override {
    // Valid numbers are 1 to 6; 0, negatives and 7 upwards answer an empty tip instead of reading
    // past the list.
    return index >= 1 && index < static_cast<std::int32_t>(tips.size()) ? tips[static_cast<std::size_t>(index)]
                                                                        : std::string();
  }
  void set_button(SkinWindow&, std::int32_t index, const CaptionButtonLook& l) override {
    // Each call overwrites the one before, so a test has to read button and look right after the
    // message that changed them.
    button = index;
    look = l;
  }
};

TEST_F(SkinWindowProcedureTest, MaximiseMinimiseAndRestoreWithTheRestoreLook) {
  FakeCaptionBar bar;
  // Installed before make(), so creation already meets this bar and not the built-in one.
  bar.install();
  make({.caption_buttons = CAPTION_CLOSE | CAPTION_MAXIMIZE});
  SkinWindowFields& f = m_window.fields();
  // The double's build() does nothing, so the number of the maximise button is given by hand; it
  // comes back as bar.button below.
  f.maximize_button_index = 2;

  win::SendMessageA(m_hwnd, win::WM_SYSCOMMAND, win::SC_MAXIMIZE, 0);
  EXPECT_EQ(f.maximized_shown, 1);
  EXPECT_EQ(bar.button, 2);
  EXPECT_EQ(bar.look.tip, "还原");
  EXPECT_EQ(bar.look.normal, 23);
  EXPECT_EQ(bar.look.disabled, 26);
  EXPECT_EQ(bar.look.redraw, true);  // layered: at once

  win::SendMessageA(m_hwnd, win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
  EXPECT_EQ(m_window.is_minimized(), 1);
  // Minimising keeps the maximised state and drops only maximized_shown. That memory is what lets
  // WM_QUERYOPEN bring the window back maximised.
  EXPECT_EQ(m_window.is_maximized(), 1);
  EXPECT_EQ(f.maximized_shown, 0);
  // Coming back from the taskbar: maximised again, the button keeps the restore look.
  win::SendMessageA(m_hwnd, win::WM_QUERYOPEN, 0, 0);
  EXPECT_EQ(f.maximized_shown, 1);
  EXPECT_EQ(m_window.is_minimized(), 0);
  EXPECT_EQ(bar.look.tip, "还原");

  // With the maximised state cleared by hand, the restore leads to the normal size and the button
  // takes the maximise look again.
  f.is_maximized = false;
  win::SendMessageA(m_hwnd, win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
  EXPECT_EQ(bar.look.tip, "最大化");
  EXPECT_EQ(bar.look.normal, 19);
  EXPECT_EQ(f.maximized_shown, 0);

  // Style 1 uses the second strip, which has no disabled frames: the normal frame stands in.
  f.caption_button_style = 1;
  win::SendMessageA(m_hwnd, win::WM_SYSCOMMAND, win::SC_MAXIMIZE, 0);
  EXPECT_EQ(bar.look.normal, 7);
  EXPECT_EQ(bar.look.disabled, 7);
}

TEST_F(SkinWindowProcedureTest, SystemCloseIsRefusedAndACloseHandlerAnswering1KeepsTheWindowOpen) {
  FakeCaptionBar bar;
  bar.install();
  make();
  // Alt+F4 and the taskbar's close do not close a skinned window.
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_SYSCOMMAND, win::SC_CLOSE, 0), 1);
  // A close is carried out by a posted message, so the queue has to be pumped before IsWindow can
  // tell whether the window survived. The same holds for the runs below.
  run_for(10);
  EXPECT_NE(win::IsWindow(m_hwnd), 0);

  Value answer = 1;
  int calls = 0;
  // The close handler is the fifth. It reads answer by reference, so the assignment further down
  // changes its reply without installing another handler.
  m_window.set_caption_button_handlers({}, {}, {}, {}, make_routine([&](win::HWND) {
                                         ++calls;
                                         return answer;
                                       }));
  // True means that the press was handled, even though the handler's 1 kept the window open.
  EXPECT_TRUE(m_window.run_caption_button(m_hwnd, 1, 1));
  run_for(10);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(win::IsWindow(m_hwnd), 0);

  answer = 0;
  EXPECT_TRUE(m_window.run_caption_button(m_hwnd, 1, 1));
  run_for(10);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(win::IsWindow(m_hwnd), 0);
  EXPECT_FALSE(m_window.run_caption_button(m_hwnd, 1, 1));  // no longer managed
}

TEST_F(SkinWindowProcedureTest, CaptionActionsWhileLocked) {
  FakeCaptionBar bar;
  bar.install();
  make({.caption_buttons = CAPTION_MAXIMIZE});
  std::vector<std::string> calls;
  // Builds a handler that logs its name and the state it is given, such as "max1". It answers 0,
  // which lets the button's default action follow.
  auto note = [&](const char* what) {
    return make_routine([&calls, what](win::HWND, Value state) {
      calls.push_back(std::string(what) + std::to_string(state));
      return 0;
    });
  };
  m_window.set_caption_button_handlers(note("menu"), note("skin"), note("min"), note("max"), note("close"));
  m_window.lock_caption_buttons(1);
  // Presses all six in turn. Of these only 4 (skin) and 5 (menu) get through the lock, which gives
  // the order skin, menu; the close at 1 must leave the window alive for the rest.
  for (std::int32_t button = 1; button <= 6; ++button) m_window.run_caption_button(m_hwnd, 1, button);
  run_for(10);
  // Only the skin and menu buttons act; the maximise and restore buttons still note their index.
  EXPECT_EQ(calls, (std::vector<std::string>{"skin0", "menu0"}));
  // Button 2 noted its index first and button 6, pressed last, replaced it.
  EXPECT_EQ(m_window.fields().maximize_button_index, 6);
  EXPECT_EQ(m_window.fields().maximized_shown, 0);
  EXPECT_NE(win::IsWindow(m_hwnd), 0);

  m_window.lock_caption_buttons(0);
  calls.clear();
  m_window.run_caption_button(m_hwnd, 1, 2);
  // The handler is told state 1 although maximized_shown was still 0 before the press.
  EXPECT_EQ(calls, (std::vector<std::string>{"max1"}));
  EXPECT_EQ(m_window.fields().maximized_shown, 1);  // the handler's 0 let the default run
}

TEST_F(SkinWindowProcedureTest, EventsFromMouseAndKeysInTheirOrder) {
  // Not layered: a layered window that was never composed shows nothing and takes no mouse.
  make({.x = 100, .y = 100, .width = 200, .height = 100, .layered = 0});
  std::vector<std::string> events;
  auto note = [&events](std::string what) {
    // Logs the second and third arguments and skips the first. The answer 1 lets a key go on,
    // where 0 would stop it.
    return make_routine([&events, what](Value, Value b, Value c) {
      events.push_back(what + ":" + std::to_string(b) + "," + std::to_string(c));
      return 1;
    });
  };
  m_window.set_mouse_enter_handler(note("enter"));
  m_window.set_mouse_leave_handler(note("leave"));
  m_window.set_key_down_handler(note("down"));
  m_window.set_key_up_handler(note("up"));
  FixedHitRendering rendering;
  // x counts from the window's left edge at 100: the move to 150 gives 50 and hits nothing, the
  // click at 120 gives 20 and hits control 1. Hence "press:1".
  rendering.hit = [](std::int32_t x) { return x < 50 ? 1 : 0; };
  // The left button's routing noted; the press goes on, the release is finished.
  struct NotingBehaviour : SkinWindowBehaviour {
    std::vector<std::string>* events = nullptr;
    bool route_button(SkinWindow& w, MouseButtonAction action, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                      win::LPARAM lparam) override {
      if (action == MouseButtonAction::LeftDown) {
        events->push_back("press:" + std::to_string(w.hover_control()));
        // True passes the press on to the window's further handling; the false for the release
        // ends it there.
        return true;
      }
      if (action == MouseButtonAction::LeftUp) {
        events->push_back("release");
        return false;
      }
      // Actions other than the left button's press and release keep the real routing.
      return SkinWindowBehaviour::route_button(w, action, hwnd, message, wparam, lparam);
    }
  } behaviour;
  // Set before the layers are installed, since a press would otherwise go through a null pointer.
  behaviour.events = &events;
  use_layers(&rendering, &behaviour);
  display::headless::inject_mouse_move({150, 150});
  // Each injection is pumped before the next, so the window has handled one event when the
  // following one arrives.
  run_for(5);
  display::headless::inject_click({120, 120});
  run_for(5);
  display::headless::inject_key('A', true);
  display::headless::inject_key('A', false);
  run_for(5);
  // The window covers 100 to 300 by 100 to 200, so this point is outside and brings the leave
  // event, which also resets the hover index and its tracking.
  display::headless::inject_mouse_move({600, 600});
  run_for(5);
  const std::string vk = std::to_string('A');
  EXPECT_EQ(events, (std::vector<std::string>{"enter:0,0", "press:1", "release", "down:" + vk + ",0",
                                              "up:" + vk + ",0", "leave:0,0"}));
  EXPECT_EQ(m_window.hover_control(), 0);
  EXPECT_EQ(m_window.fields().hover_tracked, 0);
}

TEST_F(SkinWindowProcedureTest, KeyUpWithoutItsKeyDownFiresNothingAndAZeroAnswerStopsTheKey) {
  make();
  int ups = 0;
  m_window.set_key_up_handler(make_routine([&] {
    ++ups;
    return 0;
  }));
  m_window.set_key_down_handler(make_routine([] { return 0; }));
  // No key-down for B came before, so the handler must not be called.
  EXPECT_NE(win::SendMessageA(m_hwnd, win::WM_KEYUP, 'B', 0), -7);
  EXPECT_EQ(ups, 0);
  // The handler's 0 becomes the answer and stops the key, yet the press is still remembered: the
  // key-up that follows reaches its handler.
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_KEYDOWN, 'B', 0), 0);
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_KEYUP, 'B', 0), 0);
  EXPECT_EQ(ups, 1);
}

TEST_F(SkinWindowProcedureTest, TabMovesTheFocusToTheNextControlThatCanTakeIt) {
  make();
  TestControl first, skipped, third;
  const std::int32_t a = first.attach(m_hwnd, {0, 0, 10, 10});
  // The final 0 marks a control that cannot take the focus. It lies between the other two, so Tab
  // has to step over it.
  skipped.attach(m_hwnd, {20, 0, 30, 10}, 0);
  const std::int32_t c = third.attach(m_hwnd, {40, 0, 50, 10});
  EXPECT_EQ(win::SendMessageA(m_hwnd, MSG_FOCUS_CONTROL, static_cast<win::WPARAM>(a), 0), 1);
  EXPECT_EQ(m_window.focused_control(), a);
  EXPECT_TRUE(first.got(win::WM_SETFOCUS));
  // The key-down goes to the focused control; the focus moves at the key-up, so both messages are
  // needed.
  win::SendMessageA(m_hwnd, win::WM_KEYDOWN, win::VK_TAB, 0);
  win::SendMessageA(m_hwnd, win::WM_KEYUP, win::VK_TAB, 0);
  EXPECT_EQ(m_window.focused_control(), c);
  EXPECT_TRUE(first.got(win::WM_KILLFOCUS));
  EXPECT_TRUE(third.got(win::WM_SETFOCUS));
  EXPECT_TRUE(first.got(win::WM_KEYDOWN));
  EXPECT_FALSE(skipped.got(win::WM_SETFOCUS));
  // The focused control swallowing the key-up keeps the focus where it is.
  third.set_key_up_handler(support::make_routine([] { return 0; }));
  EXPECT_EQ(win::SendMessageA(m_hwnd, win::WM_KEYUP, win::VK_TAB, 0), 0);
  EXPECT_EQ(m_window.focused_control(), c);
  // A control that cannot take the focus is refused.
  EXPECT_EQ(win::SendMessageA(m_hwnd, MSG_MOVE_FOCUS, 2, 0), 0);
  // The refused move has left the focus on the third control.
  EXPECT_EQ(win::SendMessageA(m_hwnd, MSG_GET_FOCUS_CONTROL, 0, 0), c);
}

TEST_F(SkinWindowProcedureTest, MouseRestReportsEveryTenMillisecondsUntilAnotherMessage) {
  make({.x = 0, .y = 0, .width = 200, .height = 100, .layered = 0});
  run_for(5);
  std::vector<std::int32_t> rests;
  const support::Routine rest = make_routine([&](win::HWND, std::int32_t, std::int32_t, std::int32_t, std::int32_t ms) {
    rests.push_back(ms);
    return 0;
  });
  // The handler is installed by message, with the routine's id in wparam.
  win::SendMessageA(m_hwnd, MSG_SET_MOUSE_REST_HANDLER, static_cast<win::WPARAM>(rest.id()), 0);

  // The first move asks for the hover message, which comes at once; the mouse rests after the
  // next one.
  display::headless::inject_mouse_move({10, 20});
  run_for(5);
  // Drops what the first move reported, so that the list starts with the second move.
  rests.clear();
  display::headless::inject_mouse_move({11, 20});
  // Reports come at 0, 10 and 20 ms, so 35 ms is enough for the three compared below and leaves
  // room for a further one.
  run_for(35);
  ASSERT_GE(rests.size(), 3u);
  EXPECT_EQ((std::vector<std::int32_t>(rests.begin(), rests.begin() + 3)), (std::vector<std::int32_t>{0, 10, 20}));
  // A message right after a tick does not stop it; the next one does.
  win::SendMessageA(m_hwnd, win::WM_SETCURSOR, 0, 0);
  win::SendMessageA(m_hwnd, win::WM_SETCURSOR, 0, 0);
  EXPECT_EQ(m_window.fields().rest_timer_id, 0u);
  const std::size_t reported = rests.size();
  // Five tick lengths: a timer still running would have added reports.
  run_for(50);
  EXPECT_EQ(rests.size(), reported);
  // The next still move counts from 0 again.
  display::headless::inject_mouse_move({12, 20});
  run_for(15);
  // Guards the index below: reported is the old length, and so the position of the first new
  // entry.
  ASSERT_GT(rests.size(), reported);
  EXPECT_EQ(rests[reported], 0);
}

TEST_F(SkinWindowProcedureTest, MessageHookSeesEveryMessageBeforeAndOnlyDefaultOnesAfter) {
  make();
  std::vector<win::UINT> before, after;
  // Set after make(), so the messages of creation stay out of the list. The messages below are
  // sent and not pumped, which allows an exact comparison.
  m_window.set_message_hook(make_routine([&](win::HWND, std::int32_t, win::UINT message) {
    before.push_back(message);
    return 0;
  }));
  win::SendMessageA(m_hwnd, MSG_HAS_CURSOR, 0, 0);
  win::SendMessageA(m_hwnd, MSG_GET_HOVER, 0, 0);
  win::SendMessageA(m_hwnd, win::WM_COMMAND, 0, 0);
  EXPECT_EQ(before, (std::vector<win::UINT>{MSG_HAS_CURSOR, MSG_GET_HOVER, win::WM_COMMAND}));
  // The closing argument 1 installs the hook for the time after handling. The window answers the
  // two private messages itself, so WM_COMMAND, which falls through to the default, is the one it
  // sees.
  m_window.set_message_hook(make_routine([&](win::HWND, std::int32_t, win::UINT message) {
                              after.push_back(message);
                              return 0;
                            }),
                            1);
  win::SendMessageA(m_hwnd, MSG_HAS_CURSOR, 0, 0);
  win::SendMessageA(m_hwnd, MSG_WINDOW_REDRAW, 0, 0);
  win::SendMessageA(m_hwnd, win::WM_COMMAND, 0, 0);
  EXPECT_EQ(after, (std::vector<win::UINT>{win::WM_COMMAND}));
}

}  // namespace
}  // namespace toolkit
