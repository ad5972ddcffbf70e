// Skinned windows started as the program starts them (toolkit start-up on the headless desktop,
// virtual clock), driven by injected input and checked on the composed screen.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/caption_buttons.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/window/input_routing.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

using support::Value;
using display::input::Button;

constexpr win::RECT kWorkArea{0, 0, 1920, 1040};

// Whether two premultiplied pixels agree channel by channel within `tolerance`.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

// The opaque screen pixel (0xFFRRGGBB) of a COLORREF.
constexpr std::uint32_t opaque(std::uint32_t colorref) { return color_to_argb(colorref, 255); }

class SkinWindowEndToEndTest : public ::testing::Test {
 protected:
  SkinWindowEndToEndTest() {
    WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen({1920, 1080}, kWorkArea);
    EXPECT_EQ(ui_startup(), 0);
  }
  ~SkinWindowEndToEndTest() override {
    if (m_window.hwnd() != 0 && win::IsWindow(m_window.hwnd()) != 0) win::DestroyWindow(m_window.hwnd());
    display::headless::pump_messages();
    free_retired_thunks();
    WindowTable::global().clear();
  }

  win::HWND create(const SkinWindow::CreateOptions& options = {}) {
    const win::HWND hwnd = m_window.create(options);
    display::headless::pump_messages();
    return hwnd;
  }

  static std::uint32_t screen_pixel(int x, int y) { return display::headless::screenshot().at(x, y); }
  // How many nearly white pixels the screen shows in a rectangle.
  static int bright_pixels(int left, int top, int right, int bottom) {
    const win::detail::OwnedImage screen = display::headless::screenshot();
    int count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const std::uint32_t p = screen.at(x, y);
        if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200) ++count;
      }
    }
    return count;
  }
  // A shown window of 320 x 200 at (300, 200) in a background colour (COLORREF).
  static SkinWindow::CreateOptions options(std::int32_t colour) {
    SkinWindow::CreateOptions o;
    o.x = 300;
    o.y = 200;
    o.width = 320;
    o.height = 200;
    o.background_colour = colour;
    return o;
  }
  static win::RECT window_rect(win::HWND hwnd) {
    win::RECT r{};
    win::GetWindowRect(hwnd, &r);
    return r;
  }

  // Mouse input at screen points, carried out at once.
  static void mouse_to(win::POINT p) {
    display::headless::inject_mouse_move(p);
    display::headless::pump_messages();
  }
  // Comes to `from`, presses one pixel further on the way to `to` (the hand moves as it presses),
  // where a first move with the button held starts the move or resize, then moves in steps to `to`
  // and releases there. The window follows the pointer from the press: `to` - `from` less that
  // pixel.
  static void drag(win::POINT from, win::POINT to, int steps = 4) {
    mouse_to(from);
    const win::POINT first{from.x + (to.x > from.x) - (to.x < from.x), from.y + (to.y > from.y) - (to.y < from.y)};
    display::headless::inject_mouse_button(first, Button::Left, true);
    display::headless::inject_mouse_move(first);
    for (int step = 1; step <= steps; ++step) {
      display::headless::inject_mouse_move(
          {first.x + (to.x - first.x) * step / steps, first.y + (to.y - first.y) * step / steps});
    }
    display::headless::inject_mouse_button(to, Button::Left, false);
    display::headless::pump_messages();
  }

  // A routine that logs its values, the window handle as -1.
  support::Routine logger(const std::string& who) {
    return support::Routine([this, who](std::span<const Value> values) -> Value {
      std::string line = who;
      for (Value v : values) line += " " + std::to_string(v == static_cast<Value>(m_window.hwnd()) ? -1 : v);
      m_log.push_back(line);
      return 1;
    });
  }

  SkinWindow m_window;
  std::vector<std::string> m_log;
};

TEST_F(SkinWindowEndToEndTest, DefaultWindowAppearsCentredOnTheWorkArea) {
  const win::HWND hwnd = create();
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(window_rect(hwnd), (win::RECT{750, 370, 1170, 670}));
  const std::optional<display::WindowState> state = display::headless::window_state(hwnd);
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->visible);
  EXPECT_TRUE(state->layered);
  const win::detail::OwnedImage shown = display::headless::window_image(hwnd);
  EXPECT_EQ(shown.width, 420);
  EXPECT_EQ(shown.height, 300);
  EXPECT_EQ(get_prop(hwnd, PROP_FIRST_SHOWN), 1);
}

struct AppearanceCase {
  const char* name;
  std::int32_t layered;
  std::int32_t colour;  // COLORREF
  const char* caption;
  const char8_t* caption_utf8;  // as the desktop shows it
};

class AppearanceTest : public SkinWindowEndToEndTest, public ::testing::WithParamInterface<AppearanceCase> {};

TEST_P(AppearanceTest, BackgroundAndTitleShowWhereTheWindowIs) {
  const AppearanceCase& c = GetParam();
  SkinWindow::CreateOptions o = options(c.colour);
  o.layered = c.layered;
  o.caption = c.caption;
  const win::HWND hwnd = create(o);
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(window_rect(hwnd), (win::RECT{300, 200, 620, 400}));
  EXPECT_EQ(display::headless::window_state(hwnd)->title_utf8, reinterpret_cast<const char*>(c.caption_utf8));
  // The background inside, the black desktop just outside.
  for (const win::POINT p : {win::POINT{460, 300}, win::POINT{610, 390}, win::POINT{310, 380}}) {
    EXPECT_TRUE(near(screen_pixel(p.x, p.y), opaque(static_cast<std::uint32_t>(c.colour))))
        << std::hex << screen_pixel(p.x, p.y) << " at " << std::dec << p.x << "," << p.y;
  }
  EXPECT_EQ(screen_pixel(299, 300), 0xFF000000u);
  EXPECT_EQ(screen_pixel(620, 300), 0xFF000000u);
  // The title: white text in its rectangle near the top left corner, none in a band of the same
  // size below it.
  const win::RECT t = m_window.fields().title_rect;
  ASSERT_GT(t.right - t.left, 10);
  const int h = t.bottom - t.top;
  EXPECT_GT(bright_pixels(300 + t.left, 200 + t.top, 300 + t.right, 200 + t.bottom), 10)
      << "no title pixels in " << t.left << "," << t.top << "," << t.right << "," << t.bottom;
  EXPECT_EQ(bright_pixels(300 + t.left, 200 + t.bottom + h, 300 + t.right, 200 + t.bottom + 2 * h), 0);
}

INSTANTIATE_TEST_SUITE_P(Options, AppearanceTest,
                         ::testing::Values(AppearanceCase{"LayeredBlue", 1, 0x00CC6633, "测试窗口", u8"测试窗口"},
                                           AppearanceCase{"PlainGreen", 0, 0x00208040, "Velmora", u8"Velmora"}),
                         [](const ::testing::TestParamInfo<AppearanceCase>& p) { return p.param.name; });

TEST_F(SkinWindowEndToEndTest, PictureAndOpacityGivenAtCreationShow) {
  SkinWindow::CreateOptions o = options(0x00FF0000);
  o.background_image = solid_png(60, 40, 0xFF00FF00);
  o.opacity = 128;
  o.show_title = 0;
  const win::HWND hwnd = create(o);
  ASSERT_NE(hwnd, 0u);
  // The picture at the top left blended over the colour, both at half strength, over the black
  // desktop.
  EXPECT_TRUE(near(screen_pixel(310, 210), 0xFF008040u, 4)) << std::hex << screen_pixel(310, 210);
  EXPECT_TRUE(near(screen_pixel(500, 300), 0xFF000080u, 4)) << std::hex << screen_pixel(500, 300);
}

TEST_F(SkinWindowEndToEndTest, IconShowsAtTheTopLeftAndTheTitleMakesRoomForIt) {
  SkinWindow::CreateOptions o = options(0x00402000);
  o.icon_image = solid_png(16, 16, 0xFFFF0000);
  o.caption = "Icon";
  create(o);
  // A 17 x 17 icon at (3, 3), the title starting right of it.
  EXPECT_TRUE(near(screen_pixel(311, 211), 0xFFFF0000u, 8)) << std::hex << screen_pixel(311, 211);
  EXPECT_TRUE(near(screen_pixel(301, 211), opaque(0x00402000))) << std::hex << screen_pixel(301, 211);
  const win::RECT t = m_window.fields().title_rect;
  EXPECT_GE(t.left, 20);
  EXPECT_GT(bright_pixels(300 + t.left, 200 + t.top, 300 + t.right, 200 + t.bottom), 10);
}

TEST_F(SkinWindowEndToEndTest, NewCaptionIsDrawnOverTheTitleAtOnce) {
  SkinWindow::CreateOptions o = options(0x00402000);
  o.caption = "A";
  create(o);
  const win::RECT t = m_window.fields().title_rect;
  const int before = bright_pixels(300 + t.left, 200 + t.top, 300 + t.left + 200, 200 + t.bottom);
  m_window.set_caption("一个更长的窗口标题");
  const int after = bright_pixels(300 + t.left, 200 + t.top, 300 + t.left + 200, 200 + t.bottom);
  EXPECT_GT(after, before + 20) << before << " -> " << after;
  EXPECT_EQ(display::headless::window_state(m_window.hwnd())->title_utf8,
            reinterpret_cast<const char*>(u8"一个更长的窗口标题"));
  // The rest of the window is left as it was.
  EXPECT_TRUE(near(screen_pixel(460, 350), opaque(0x00402000)));
}

// Moving and sizing with the mouse, for a layered window and for one that is not.
class MouseGeometryTest : public SkinWindowEndToEndTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(MouseGeometryTest, DraggingTheBodyMovesTheWindow) {
  SkinWindow::CreateOptions o = options(0x0000C000);
  o.layered = GetParam();
  o.caption = "Drag";
  const win::HWND hwnd = create(o);
  m_window.set_moved_handler(logger("moved"));
  m_window.set_left_up_handler(logger("up"));
  drag({400, 210}, {461, 251});
  EXPECT_EQ(window_rect(hwnd), (win::RECT{360, 240, 680, 440}));
  EXPECT_EQ(win::GetCapture(), 0u);
  // The end of the move is the release of the press that began it, where the cursor is.
  ASSERT_GE(m_log.size(), 2u);
  EXPECT_EQ(m_log[m_log.size() - 2], "moved -1 360 240");
  EXPECT_EQ(m_log.back(), "up -1 -1 101 11 0");
  EXPECT_EQ(m_window.fields().drag_armed, 0);
  // What shows follows: the desktop where it was, the window where it is.
  EXPECT_EQ(screen_pixel(320, 220), 0xFF000000u);
  EXPECT_TRUE(near(screen_pixel(660, 420), opaque(0x0000C000))) << std::hex << screen_pixel(660, 420);
}

TEST_P(MouseGeometryTest, DraggingEdgesResizesAndTheCompositionFollows) {
  SkinWindow::CreateOptions o = options(0x000000C0);
  o.layered = GetParam();
  const win::HWND hwnd = create(o);
  m_window.set_resized_handler(logger("resized"));
  // The cursor tells the edges: a sizing arrow over them, none over the body.
  mouse_to({460, 300});
  EXPECT_NE(display::headless::cursor_shape(), display::CursorShape::SizeWE);
  mouse_to({618, 300});
  EXPECT_EQ(display::headless::cursor_shape(), display::CursorShape::SizeWE);
  mouse_to({618, 398});
  EXPECT_EQ(display::headless::cursor_shape(), display::CursorShape::SizeNWSE);
  drag({617, 300}, {678, 300});
  EXPECT_EQ(window_rect(hwnd), (win::RECT{300, 200, 680, 400}));
  ASSERT_FALSE(m_log.empty());
  EXPECT_EQ(m_log.back(), "resized -1 380 200");
  const win::detail::OwnedImage shown = display::headless::window_image(hwnd);
  EXPECT_EQ(shown.width, 380);
  EXPECT_EQ(shown.height, 200);
  EXPECT_TRUE(near(screen_pixel(670, 300), opaque(0x000000C0))) << std::hex << screen_pixel(670, 300);
  // The bottom edge.
  drag({450, 398}, {450, 357});
  EXPECT_EQ(window_rect(hwnd), (win::RECT{300, 200, 680, 360}));
  EXPECT_EQ(m_log.back(), "resized -1 380 160");
  EXPECT_EQ(screen_pixel(450, 380), 0xFF000000u);
  EXPECT_TRUE(near(screen_pixel(670, 350), opaque(0x000000C0))) << std::hex << screen_pixel(670, 350);
}

INSTANTIATE_TEST_SUITE_P(Windows, MouseGeometryTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<std::int32_t>& p) {
                           return std::string(p.param != 0 ? "Layered" : "Plain");
                         });

TEST_F(SkinWindowEndToEndTest, ClickOnAControlFiresItsClickEvent) {
  SkinWindow::CreateOptions o = options(0x00404040);
  const win::HWND hwnd = create(o);
  TestControl control(0xFF0000FF);
  const std::int32_t index = control.attach(m_window, {40, 60, 120, 100});
  control.set_click_handler(logger("click"));
  m_window.set_click_handler(logger("window-click"));
  refresh(m_window);
  EXPECT_EQ(screen_pixel(380, 280), 0xFF0000FFu);
  display::headless::inject_click({380, 280});
  display::headless::pump_messages();
  EXPECT_EQ(m_log, (std::vector<std::string>{"click -1 " + std::to_string(index)}));
  EXPECT_TRUE(control.got(MSG_CONTROL_CLICK));
  EXPECT_EQ(window_rect(hwnd), (win::RECT{300, 200, 620, 400}));  // a click moves nothing
}

TEST_F(SkinWindowEndToEndTest, TabMovesTheFocusAndTypingReachesTheFocusedControl) {
  create(options(0x00404040));
  TestControl first(0xFF00FF00);
  TestControl second(0xFF0000FF);
  first.attach(m_window, {20, 40, 80, 70});
  second.attach(m_window, {100, 40, 160, 70});
  refresh(m_window);
  // A click on the window activates it; Tab then walks the controls that take input.
  display::headless::inject_click({460, 350});
  display::headless::inject_key(win::VK_TAB, true);
  display::headless::inject_key(win::VK_TAB, false);
  display::headless::pump_messages();
  EXPECT_EQ(m_window.focused_control(), first.index());
  EXPECT_TRUE(first.got(win::WM_SETFOCUS));
  display::headless::inject_key(win::VK_TAB, true);
  display::headless::inject_key(win::VK_TAB, false);
  display::headless::pump_messages();
  EXPECT_EQ(m_window.focused_control(), second.index());
  EXPECT_TRUE(first.got(win::WM_KILLFOCUS));
  first.forget();
  second.forget();
  display::headless::inject_character(U'a');
  display::headless::pump_messages();
  EXPECT_TRUE(second.got(win::WM_CHAR));
  EXPECT_FALSE(first.got(win::WM_CHAR));
}

TEST_F(SkinWindowEndToEndTest, HiddenWindowShownAndPlacedByTheProgram) {
  SkinWindow::CreateOptions o = options(0x00A05020);
  o.visible = 0;
  const win::HWND hwnd = create(o);
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(screen_pixel(460, 300), 0xFF000000u);
  m_window.set_visible(1);
  display::headless::pump_messages();
  EXPECT_TRUE(near(screen_pixel(460, 300), opaque(0x00A05020))) << std::hex << screen_pixel(460, 300);
  EXPECT_EQ(get_prop(hwnd, PROP_FIRST_SHOWN), 1);
  // Moved and sized through the window's properties.
  m_window.set_left(500);
  m_window.set_top(100);
  m_window.set_width(200);
  m_window.set_height(150);
  display::headless::pump_messages();
  EXPECT_EQ(window_rect(hwnd), (win::RECT{500, 100, 700, 250}));
  EXPECT_EQ(screen_pixel(460, 300), 0xFF000000u);
  EXPECT_TRUE(near(screen_pixel(690, 240), opaque(0x00A05020))) << std::hex << screen_pixel(690, 240);
  EXPECT_EQ(display::headless::window_image(hwnd).width, 200);
  m_window.set_visible(0);
  display::headless::pump_messages();
  EXPECT_EQ(screen_pixel(600, 200), 0xFF000000u);
}

TEST_F(SkinWindowEndToEndTest, BorderedWindowShowsItsFrame) {
  SkinWindow::CreateOptions o = options(0x00404040);
  o.rounded = 1;
  o.border_colour = 0x000000FF;
  create(o);
  // Two pixels of the border colour on every side, the background inside, the desktop outside.
  const win::detail::OwnedImage screen = display::headless::screenshot();
  struct Probe {
    int x, y;
    std::uint32_t colour;
  };
  const Probe probes[] = {{299, 300, 0xFF000000}, {300, 300, 0xFFFF0000}, {301, 300, 0xFFFF0000},
                          {303, 300, 0xFF404040}, {616, 300, 0xFF404040}, {618, 300, 0xFFFF0000},
                          {619, 300, 0xFFFF0000}, {620, 300, 0xFF000000}, {460, 200, 0xFFFF0000},
                          {460, 201, 0xFFFF0000}, {460, 203, 0xFF404040}, {460, 396, 0xFF404040},
                          {460, 398, 0xFFFF0000}, {460, 399, 0xFFFF0000}, {460, 400, 0xFF000000}};
  for (const Probe& p : probes) {
    EXPECT_TRUE(near(screen.at(p.x, p.y), p.colour, 6)) << std::hex << screen.at(p.x, p.y) << std::dec << " at " << p.x
                                                        << "," << p.y;
  }
}

TEST_F(SkinWindowEndToEndTest, BackgroundCrossFadeRunsTenFramesOnItsTimer) {
  SkinWindow::CreateOptions o = options(0x00000000);
  const win::HWND hwnd = create(o);
  BackgroundSettings s;
  s.colour = 0x00FFFFFF;
  s.cross_fade = 1;
  set_background_image(m_window, s);
  std::vector<int> greys;
  for (int frame = 0; frame < 12; ++frame) {
    display::headless::run_for(60);
    greys.push_back(static_cast<int>(screen_pixel(460, 300) & 0xFF));
  }
  // Ten frames, one per tick: the new white over the old black at 25, 50, ..., 225, then the plain
  // new background (250 ends the fade), which stays.
  const std::vector<int> expected{25, 50, 75, 100, 125, 150, 175, 200, 225, 255, 255, 255};
  ASSERT_EQ(greys.size(), expected.size());
  for (std::size_t i = 0; i < greys.size(); ++i) EXPECT_NEAR(greys[i], expected[i], 1) << "frame " << i;
  EXPECT_EQ(get_prop(hwnd, PROP_FADE_RUNNING), 0);
  EXPECT_EQ(get_prop(hwnd, PROP_FADE_LAYER), 0);
}

TEST_F(SkinWindowEndToEndTest, CaptionDoubleClickMaximisesAndRestores) {
  SkinWindow::CreateOptions o = options(0x00806040);
  o.caption_buttons = CAPTION_CLOSE | CAPTION_MAXIMIZE | CAPTION_MINIMIZE;
  o.maximize_zone_height = 30;
  const win::HWND hwnd = create(o);
  display::headless::inject_click({400, 210});
  display::headless::inject_click({400, 210});
  display::headless::pump_messages();
  EXPECT_EQ(window_rect(hwnd), kWorkArea);
  EXPECT_EQ(m_window.is_maximized(), 1);
  EXPECT_TRUE(near(screen_pixel(1900, 1020), opaque(0x00806040)));
  const win::detail::OwnedImage shown = display::headless::window_image(hwnd);
  EXPECT_EQ(shown.width, 1920);
  // A maximised window neither moves nor resizes.
  display::headless::run_for(600);
  drag({800, 500}, {851, 541});
  drag({1918, 500}, {1800, 500});
  EXPECT_EQ(window_rect(hwnd), kWorkArea);
  display::headless::run_for(600);
  display::headless::inject_click({400, 10});
  display::headless::inject_click({400, 10});
  display::headless::pump_messages();
  EXPECT_EQ(window_rect(hwnd), (win::RECT{300, 200, 620, 400}));
  EXPECT_EQ(m_window.is_maximized(), 0);
  EXPECT_EQ(screen_pixel(1900, 1020), 0xFF000000u);
}

TEST_F(SkinWindowEndToEndTest, CommandsMaximiseRestoreAndClose) {
  SkinWindow::CreateOptions o = options(0x00806040);
  const win::HWND hwnd = create(o);
  maximize(m_window);
  display::headless::pump_messages();
  EXPECT_EQ(window_rect(hwnd), kWorkArea);
  EXPECT_TRUE(near(screen_pixel(1900, 1020), opaque(0x00806040)));
  restore(m_window);
  display::headless::pump_messages();
  EXPECT_EQ(window_rect(hwnd), (win::RECT{300, 200, 620, 400}));
  EXPECT_EQ(screen_pixel(1900, 1020), 0xFF000000u);

  // Minimised, the window leaves the screen; restored, it comes back where it was.
  minimize(m_window);
  display::headless::pump_messages();
  EXPECT_EQ(display::headless::window_state(hwnd)->show_state, win::SW_SHOWMINIMIZED);
  EXPECT_EQ(screen_pixel(460, 300), 0xFF000000u);
  restore(m_window);
  display::headless::pump_messages();
  EXPECT_EQ(display::headless::window_state(hwnd)->show_state, win::SW_SHOWNORMAL);
  EXPECT_EQ(window_rect(hwnd), (win::RECT{300, 200, 620, 400}));
  EXPECT_TRUE(near(screen_pixel(460, 300), opaque(0x00806040)));

  // A close the close-query routine refuses leaves the window; the next one closes it.
  std::int32_t allow = 0;
  set_close_query_handler(m_window, support::Routine([&allow](std::span<const Value>) -> Value { return allow; }));
  close(m_window);
  display::headless::pump_messages();
  EXPECT_EQ(win::IsWindow(hwnd), 1);
  EXPECT_TRUE(near(screen_pixel(460, 300), opaque(0x00806040)));
  allow = 1;
  m_window.set_closed_handler(logger("closed"));
  close(m_window);
  display::headless::pump_messages();
  EXPECT_EQ(win::IsWindow(hwnd), 0);
  EXPECT_EQ(m_window.hwnd(), 0u);
  EXPECT_EQ(m_log, (std::vector<std::string>{"closed -1"}));
  EXPECT_EQ(screen_pixel(460, 300), 0xFF000000u);
}

TEST_F(SkinWindowEndToEndTest, DestroyedWindowComesBackWhenCreatedAgain) {
  SkinWindow::CreateOptions o = options(0x00C0C0C0);
  o.caption = "Again";
  const win::HWND first = create(o);
  const std::int32_t index = window_index_of(first);
  win::DestroyWindow(first);
  display::headless::pump_messages();
  EXPECT_EQ(screen_pixel(460, 300), 0xFF000000u);
  EXPECT_TRUE(WindowTable::global().record(index)->is_free);

  o.x = 500;
  o.background_colour = 0x00C08000;
  const win::HWND second = create(o);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(window_index_of(second), index);
  EXPECT_EQ(window_rect(second), (win::RECT{500, 200, 820, 400}));
  EXPECT_TRUE(near(screen_pixel(660, 300), opaque(0x00C08000)));
  EXPECT_EQ(screen_pixel(400, 300), 0xFF000000u);
  // Input reaches the new window.
  drag({700, 210}, {721, 231});
  EXPECT_EQ(window_rect(second), (win::RECT{520, 220, 840, 420}));
}

TEST_F(SkinWindowEndToEndTest, AdoptedVisibleWindowShowsItsSkinAtOnce) {
  static const win::ATOM atom = [] {
    win::WNDCLASSEXA wc;
    wc.lpfnWndProc = +[](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) -> win::LRESULT {
      return win::DefWindowProcA(h, m, w, l);
    };
    wc.lpszClassName = "plain_frame";
    return win::RegisterClassExA(&wc);
  }();
  ASSERT_NE(atom, 0);
  const win::HWND frame = win::CreateWindowExA(0, "plain_frame", "Frame", win::WS_POPUP | win::WS_VISIBLE, 300, 200,
                                               320, 200, 0, 0, 0, nullptr);
  display::headless::pump_messages();
  SkinWindow::FrameOptions o;
  o.background_colour = 0x00308050;
  o.layered = 1;
  ASSERT_EQ(m_window.create_frame(frame, o), frame);
  display::headless::pump_messages();
  EXPECT_TRUE(near(screen_pixel(460, 300), opaque(0x00308050))) << std::hex << screen_pixel(460, 300);
  // And it moves as a skinned window does.
  drag({400, 300}, {421, 321});
  EXPECT_EQ(window_rect(frame).left, 320);
  EXPECT_TRUE(near(screen_pixel(630, 410), opaque(0x00308050))) << std::hex << screen_pixel(630, 410);
}

TEST_F(SkinWindowEndToEndTest, FollowingWindowMovesWithItsOwner) {
  const win::HWND owner = create(options(0x00202020));
  SkinWindow follower;
  SkinWindow::CreateOptions o = options(0x0000A0A0);
  o.owner = owner;
  o.follow_owner = 1;
  o.x = 340;  // from the owner's corner
  o.y = 20;
  o.width = 100;
  o.height = 80;
  const win::HWND hwnd = follower.create(o);
  display::headless::pump_messages();
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(window_rect(hwnd), (win::RECT{640, 220, 740, 300}));
  EXPECT_TRUE(near(screen_pixel(690, 260), opaque(0x0000A0A0)));
  // One step: placing the following windows dispatches pending messages, which would hand the
  // move loop's queued input to the window instead (the desktop here queues the whole gesture).
  drag({400, 300}, {431, 341}, 1);
  EXPECT_EQ(window_rect(owner), (win::RECT{330, 240, 650, 440}));
  EXPECT_EQ(window_rect(hwnd), (win::RECT{670, 260, 770, 340}));
  EXPECT_TRUE(near(screen_pixel(720, 300), opaque(0x0000A0A0))) << std::hex << screen_pixel(720, 300);
  EXPECT_EQ(screen_pixel(645, 225), 0xFF000000u);
  win::DestroyWindow(hwnd);
}

TEST_F(SkinWindowEndToEndTest, ModalWindowKeepsItsOwnerDisabledUntilClosed) {
  const win::HWND owner = create(options(0x00202020));
  static SkinWindow* dialog = nullptr;
  SkinWindow modal;
  dialog = &modal;
  static bool owner_was_disabled = false;
  static std::uint32_t shown = 0;
  // While the modal loop runs, the dialog is looked at and closed through its own command.
  win::SetTimer(0, 0, 100, +[](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
    win::KillTimer(0, id);
    owner_was_disabled = win::IsWindowEnabled(static_cast<win::HWND>(get_prop(dialog->hwnd(), "Qv_Fjb"))) == 0;
    shown = display::headless::screenshot().at(460, 300);
    close(*dialog);
  });
  SkinWindow::CreateOptions o = options(0x00C0C000);
  o.owner = owner;
  o.modal = 1;
  o.x = 400;
  o.y = 250;
  o.width = 120;
  o.height = 100;
  modal.create(o);
  // The loop has ended on the close request; the close itself is carried out by the loop around.
  EXPECT_TRUE(near(shown, opaque(0x00C0C000))) << std::hex << shown;
  EXPECT_TRUE(owner_was_disabled);
  display::headless::pump_messages();
  EXPECT_EQ(modal.hwnd(), 0u);
  EXPECT_EQ(win::IsWindowEnabled(owner), 1);
  EXPECT_TRUE(near(screen_pixel(460, 300), opaque(0x00202020)));
}

TEST_F(SkinWindowEndToEndTest, CaptionButtonsShowAndTheCloseButtonClosesTheWindow) {
  // The program's start-up alone gives windows their caption bar.
  SkinWindow::CreateOptions o = options(0x000000);
  o.caption_buttons = CAPTION_CLOSE | CAPTION_MINIMIZE | CAPTION_MENU;
  const win::HWND hwnd = create(o);
  ASSERT_NE(hwnd, 0);
  ToolBar* bar = caption_tool_bar(m_window);
  ASSERT_NE(bar, nullptr);
  const win::RECT rect = caption_bar_rect(m_window);
  EXPECT_EQ(rect.right - rect.left, 98);
  EXPECT_LE(rect.right, 322);
  EXPECT_GE(rect.right, 318);
  // The close button, at the bar's right end, is drawn over the black background.
  const win::RECT close = bar->button_rect(3);
  const win::POINT centre{300 + rect.left + (close.left + close.right) / 2, 200 + rect.top + (close.top + close.bottom) / 2};
  int drawn = 0;
  for (int dx = -10; dx <= 10; ++dx) {
    if (!near(screen_pixel(centre.x + dx, centre.y), opaque(0x000000), 8)) ++drawn;
  }
  EXPECT_GT(drawn, 0);
  mouse_to(centre);
  display::headless::inject_click(centre);
  display::headless::pump_messages();
  display::headless::run_for(1000);
  EXPECT_TRUE(win::IsWindow(hwnd) == 0 || win::IsWindowVisible(hwnd) == 0);
}

}  // namespace
}  // namespace toolkit::testing
