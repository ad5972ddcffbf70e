// A skinned window's show effect at its first presentation, and its close: the close query that
// may refuse it and the hide effect played before the window goes.
#include "toolkit/window/window_effects.h"

#include <string>
#include <vector>

#include "tests/toolkit/render/effect_run_fixture.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_presentation.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

using support::Value;

constexpr win::RECT kPlace{100, 100, 420, 300};

win::DWORD ex_style(win::HWND hwnd) { return static_cast<win::DWORD>(win::GetWindowLongA(hwnd, win::GWL_EXSTYLE)); }

class WindowEffectsTest : public RenderTest {
 protected:
  ~WindowEffectsTest() override {
    display::headless::stop_recording_frames();
    m_window.fields().on_close_query = {};
    m_window.fields().on_resizing = {};
  }

  // Creates a shown window of 320 x 200 at (100, 100) in a background colour, recording the frames
  // of every window from before its creation.
  win::HWND create(SkinWindow::CreateOptions o, SkinWindow& window) {
    o.x = 100;
    o.y = 100;
    o.width = 320;
    o.height = 200;
    o.background_colour = 0x0000FF;  // red
    o.resizable = 0;
    o.caption = "";
    display::headless::record_frames(0);
    m_start = clock_now();
    const win::HWND hwnd = window.create(o);
    display::headless::pump_messages();
    return hwnd;
  }
  win::HWND create(const SkinWindow::CreateOptions& o) { return create(o, m_window); }

  // Closes the window as the system close does, recording its frames.
  std::vector<PresentedFrame> close_recorded(win::HWND hwnd) {
    display::headless::record_frames(hwnd);
    m_start = clock_now();
    win::PostMessageA(hwnd, win::WM_CLOSE, 0, 0);
    display::headless::pump_messages();
    m_elapsed = clock_now() - m_start;
    return frames_of_window(hwnd);
  }

  void set_close_query(std::int32_t answer) {
    set_close_query_handler(m_window, support::Routine([this, answer](std::span<const Value> args) -> Value {
                              m_queried.push_back(static_cast<win::HWND>(args[0]));
                              return answer;
                            }));
  }

  // Has every resize of the window by an effect's frame turn its background green and ask for
  // `request`; answers how many were asked.
  const int& ask_on_every_resize(void (*request)(SkinWindow&, std::int32_t), std::int32_t control) {
    m_asked = 0;
    m_window.fields().on_resizing = support::Routine([this, request, control](std::span<const Value>) -> Value {
      ++m_asked;
      m_window.fields().background_colour = 0x00FF00;
      request(m_window, control);
      return 0;
    });
    return m_asked;
  }

  std::uint64_t m_start = 0;
  std::uint64_t m_elapsed = 0;
  std::vector<win::HWND> m_queried;
  int m_asked = 0;
};

// What a window may be asked for while one of its effects moves it, each one a different way to
// the screen.
struct PresentationRequest {
  const char* name;
  void (*ask)(SkinWindow& window, std::int32_t control);
};
constexpr PresentationRequest kRequestsDuringEffects[] = {
    {"control refresh", [](SkinWindow& w, std::int32_t control) { present_control(w.hwnd(), control); }},
    {"refresh", [](SkinWindow& w, std::int32_t) { refresh(w, false); }},
    {"repaint now", [](SkinWindow& w, std::int32_t) { refresh(w, true); }},
    {"present", [](SkinWindow& w, std::int32_t) { present(w, w.hwnd()); }},
    {"paint and compose", [](SkinWindow& w, std::int32_t) { paint_window(w, true, false); }},
};

// --- Show effects at the first presentation ------------------------------------------------------------

TEST_F(WindowEffectsTest, FirstPresentationPlaysTheShowEffectOnce) {
  const win::HWND hwnd = create({.show_effect = 1});
  const std::vector<PresentedFrame> got = frames_of_window(hwnd);
  const std::vector<EffectFrame> plan = show_effect_frames(1, kPlace);
  ASSERT_EQ(expect_frames_played(got, plan, m_start), 10u);
  EXPECT_EQ(clock_now() - m_start, static_cast<std::uint64_t>(total_sleep(plan)));
  // The frames show the window's own colour, squeezed.
  EXPECT_EQ(got[4].image.at(got[4].image.width / 2, got[4].image.height / 2), RED);
  // Whatever is shown afterwards is the whole window.
  for (std::size_t i = 10; i < got.size(); ++i) {
    EXPECT_EQ(got[i].rect, kPlace);
    EXPECT_EQ(got[i].alpha, 255);
  }
  EXPECT_EQ(get_prop(hwnd, PROP_SHOW_EFFECT_STARTED), 1);

  // Hidden and shown again, and repainted: no second run.
  display::headless::record_frames(hwnd);
  m_window.set_visible(0);
  m_window.set_visible(1);
  win::InvalidateRect(hwnd, nullptr, win::FALSE);
  display::headless::pump_messages();
  for (const PresentedFrame& f : frames_of_window(hwnd)) {
    EXPECT_EQ(f.rect, kPlace);
    EXPECT_EQ(f.alpha, 255);
  }
}

TEST_F(WindowEffectsTest, PlainWindowHasTheLayeredStyleOnlyDuringItsShowEffect) {
  SkinWindow twin;
  const win::HWND plain_twin = create({.layered = 0}, twin);
  const win::HWND hwnd = create({.layered = 0, .show_effect = 8});
  ASSERT_EQ(expect_frames_played(frames_of_window(hwnd), show_effect_frames(8, kPlace), m_start), 10u);
  // The style is the one a plain window without an effect has, and the window paints itself.
  EXPECT_EQ(ex_style(hwnd), ex_style(plain_twin));
  EXPECT_EQ(display::headless::window_image(hwnd).at(160, 100), RED);
  win::DestroyWindow(plain_twin);
}

TEST_F(WindowEffectsTest, ShowAtOnceOnAPlainWindowStillShowsIt) {
  const win::HWND hwnd = create({.layered = 0, .show_effect = 11});
  EXPECT_EQ(ex_style(hwnd) & win::WS_EX_LAYERED, 0u);
  EXPECT_EQ(display::headless::window_image(hwnd).at(160, 100), RED);
  EXPECT_EQ(clock_now(), m_start);
}

TEST_F(WindowEffectsTest, ShowWithoutANumberFadesInAndOtherNumbersPresentOnce) {
  const win::HWND hwnd = create({});
  const win::detail::OwnedImage before = display::headless::window_image(hwnd);

  display::headless::record_frames(hwnd);
  m_start = clock_now();
  show_with_effect(m_window);
  const std::vector<PresentedFrame> faded = frames_of_window(hwnd);
  EXPECT_EQ(expect_frames_played(faded, show_effect_frames(2, kPlace), m_start), 10u);

  for (std::int32_t effect : {0, 12, -1}) {
    display::headless::record_frames(hwnd);
    m_start = clock_now();
    show_with_effect(m_window, effect);
    const std::vector<PresentedFrame> once = frames_of_window(hwnd);
    ASSERT_EQ(once.size(), 1u) << effect;
    EXPECT_EQ(once[0].rect, kPlace);
    EXPECT_EQ(once[0].alpha, 255);
    EXPECT_EQ(once[0].image.at(160, 100), before.at(160, 100));
    EXPECT_EQ(clock_now(), m_start);
  }
}

// --- The window's own pushes wait while an effect plays ------------------------------------------------

TEST_F(WindowEffectsTest, ShowEffectShowsOnlyItsFramesThenTheWindowAsItIsNow) {
  const win::HWND hwnd = create({});
  TestControl control;
  const std::int32_t index = control.attach(m_window, {10, 10, 40, 40});
  const std::vector<EffectFrame> plan = show_effect_frames(1, kPlace);

  // Nothing asked meanwhile: the effect's last frame is the whole window, and nothing follows it.
  display::headless::record_frames(hwnd);
  m_start = clock_now();
  show_with_effect(m_window, 1);
  const std::vector<PresentedFrame> plain = frames_of_window(hwnd);
  EXPECT_EQ(expect_frames_played(plain, plan, m_start), 10u);
  EXPECT_EQ(plain.size(), 10u);

  for (const PresentationRequest& request : kRequestsDuringEffects) {
    SCOPED_TRACE(request.name);
    m_window.fields().background_colour = 0x0000FF;
    refresh(m_window, true);
    const int& asked = ask_on_every_resize(request.ask, index);
    display::headless::record_frames(hwnd);
    m_start = clock_now();
    show_with_effect(m_window, 1);
    m_window.fields().on_resizing = {};
    const std::vector<PresentedFrame> got = frames_of_window(hwnd);
    EXPECT_GT(asked, 0);
    // The frames come from the window as it was when the effect began; what was asked meanwhile
    // is shown once at the end, as the window is now.
    ASSERT_EQ(expect_frames_played(got, plan, m_start), 10u);
    EXPECT_EQ(got[9].image.at(160, 100), RED);
    ASSERT_EQ(got.size(), 11u);
    EXPECT_EQ(got[10].rect, kPlace);
    EXPECT_EQ(got[10].alpha, 255);
    EXPECT_EQ(got[10].image.at(160, 100), GREEN);
    EXPECT_EQ(display::headless::screenshot().at(260, 200), GREEN);
  }
}

TEST_F(WindowEffectsTest, HideEffectShowsOnlyItsFrames) {
  const std::vector<EffectFrame> plan = hide_effect_frames(5, kPlace);
  for (const PresentationRequest& request : kRequestsDuringEffects) {
    SCOPED_TRACE(request.name);
    const win::HWND hwnd = create({.hide_effect = 5});
    TestControl control;
    const std::int32_t index = control.attach(m_window, {10, 10, 40, 40});
    const int& asked = ask_on_every_resize(request.ask, index);
    display::headless::record_frames(hwnd);
    m_start = clock_now();
    EXPECT_TRUE(hide_with_effect(m_window, hwnd));
    m_window.fields().on_resizing = {};
    const std::vector<PresentedFrame> got = frames_of_window(hwnd);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(expect_frames_played(got, plan, m_start), 9u);
    EXPECT_EQ(got.size(), 9u);
    win::DestroyWindow(hwnd);
  }
}

// --- The close query and the hide effect ---------------------------------------------------------------

TEST_F(WindowEffectsTest, RefusedCloseKeepsTheWindowAsItWas) {
  for (std::int32_t answer : {0, 2, -1}) {
    const win::HWND hwnd = m_window.hwnd() != 0 ? m_window.hwnd() : create({.hide_effect = 1});
    set_close_query(answer);
    m_queried.clear();
    EXPECT_TRUE(close_recorded(hwnd).empty()) << answer;
    EXPECT_EQ(m_elapsed, 0u);
    EXPECT_EQ(m_queried, (std::vector<win::HWND>{hwnd}));
    EXPECT_EQ(win::IsWindow(hwnd), 1);
    EXPECT_EQ(display::headless::window_state(hwnd)->rect, kPlace);
    EXPECT_EQ(display::headless::window_image(hwnd).at(160, 100), RED);
    // hide_with_effect itself answers the refusal.
    EXPECT_FALSE(hide_with_effect(m_window, hwnd));
  }
}

TEST_F(WindowEffectsTest, AllowedClosePlaysTheHideEffectThenDestroysTheWindow) {
  const win::HWND hwnd = create({.hide_effect = 5});
  set_close_query(1);
  const std::vector<PresentedFrame> got = close_recorded(hwnd);
  const std::vector<EffectFrame> plan = hide_effect_frames(5, kPlace);
  EXPECT_EQ(expect_frames_played(got, plan, m_start), 9u);
  EXPECT_EQ(m_elapsed, static_cast<std::uint64_t>(total_sleep(plan)));
  EXPECT_EQ(m_queried, (std::vector<win::HWND>{hwnd}));
  EXPECT_EQ(win::IsWindow(hwnd), 0);
  EXPECT_EQ(m_window.hwnd(), 0u);
}

TEST_F(WindowEffectsTest, WithoutQueryOrEffectTheWindowClosesAtOnce) {
  const win::HWND hwnd = create({});
  EXPECT_TRUE(close_recorded(hwnd).empty());
  EXPECT_EQ(m_elapsed, 0u);
  EXPECT_EQ(win::IsWindow(hwnd), 0);
}

TEST_F(WindowEffectsTest, SkinShadowStaysShownWhileTheHideEffectRuns) {
  SkinState shadow;
  shadow.set_radius_width(8, 0);
  const win::HWND hwnd = create({.layered = 0, .shadow_skin = shadow, .hide_effect = 3});
  const auto host = static_cast<win::HWND>(get_prop(hwnd, PROP_SHADOW_WINDOW));
  ASSERT_NE(host, 0u);
  ASSERT_NE(win::IsWindowVisible(host), 0);
  display::headless::record_frames(hwnd);
  m_start = clock_now();
  // The close's first half, as WM_CLOSE runs it: query, shadow, effect.
  EXPECT_TRUE(hide_with_effect(m_window, hwnd));
  EXPECT_EQ(expect_frames_played(frames_of_window(hwnd), hide_effect_frames(3, kPlace), m_start), 10u);
  EXPECT_NE(win::IsWindowVisible(host), 0);
  // The shadow goes with its window.
  win::PostMessageA(hwnd, win::WM_CLOSE, 0, 0);
  display::headless::pump_messages();
  EXPECT_EQ(win::IsWindow(host), 0);
}

}  // namespace
}  // namespace toolkit::testing
