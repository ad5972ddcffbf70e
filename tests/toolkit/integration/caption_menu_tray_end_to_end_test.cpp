// A skinned window started as the program starts it (toolkit start-up on the headless desktop,
// virtual clock): its caption's menu button and its notification-area icon both open the program's
// pop-up menu, whose item clicks reach the program, and its close button closes it with its hide
// effect. Everything is driven by injected input and checked on the composed screen.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/toolkit/render/effect_run_fixture.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/caption_buttons.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/window/notify_icon.h"

namespace toolkit::testing {
namespace {

constexpr win::RECT kPlace{300, 200, 620, 400};
constexpr std::uint32_t kColour = 0xFF406080;  // the screen pixel of COLORREF 0x806040

class CaptionMenuTrayEndToEndTest : public RenderTest {
 protected:
  ~CaptionMenuTrayEndToEndTest() override {
    display::headless::stop_recording_frames();
    m_menu.destroy_window();
  }

  // How many nearly white pixels the screen shows in a screen rectangle.
  static int white_pixels_in(const win::RECT& r) {
    const win::detail::OwnedImage screen = display::headless::screenshot();
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const std::uint32_t p = screen.at(x, y);
        if (((p >> 16) & 0xFF) > 240 && ((p >> 8) & 0xFF) > 240 && (p & 0xFF) > 240) ++count;
      }
    }
    return count;
  }
  // How many pixels of a screen rectangle differ from a colour.
  static int pixels_unlike(const win::RECT& r, std::uint32_t colour) {
    const win::detail::OwnedImage screen = display::headless::screenshot();
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) count += screen.at(x, y) != colour ? 1 : 0;
    }
    return count;
  }
  static win::RECT rect_of(win::HWND window) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    return r;
  }
  // The screen point of the middle of a client rectangle of a window.
  static win::POINT middle_on_screen(win::HWND window, const win::RECT& r) {
    win::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    win::ClientToScreen(window, &p);
    return p;
  }
  static void click_at(win::POINT p) {
    display::headless::inject_mouse_move(p);
    display::headless::pump_messages();
    display::headless::inject_click(p);
    display::headless::pump_messages();
  }
  // The program's menu opens at the cursor, as a program opens its context menu.
  void open_menu(const std::string& from) {
    m_log.push_back(from);
    m_menu.popup();
  }

  PopupMenu m_menu;
  std::vector<std::string> m_log;
};

TEST_F(CaptionMenuTrayEndToEndTest, CaptionMenuButtonAndTrayIconOpenTheProgramMenuAndTheWindowClosesWithItsEffect) {
  const win::HWND hwnd = m_window.create({.x = 300, .y = 200, .width = 320, .height = 200, .caption = "Menus",
                                          .background_colour = 0x806040, .show_effect = 4, .hide_effect = 11,
                                          .caption_buttons = CAPTION_CLOSE | CAPTION_MINIMIZE | CAPTION_MENU});
  display::headless::pump_messages();
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(display::headless::screenshot().at(460, 300), kColour);

  // The program's menu and its routines: the caption's menu button and the tray icon's right
  // click open it, a chosen item is logged.
  const win::HWND menu = m_menu.create(hwnd);
  ASSERT_NE(menu, 0u);
  m_menu.add_item(std::nullopt, "Settings");
  m_menu.add_item(std::nullopt, "Exit");
  m_menu.set_click_handler(support::make_routine([this](win::HWND, std::int32_t item) {
    m_log.push_back("item " + std::to_string(item));
  }));
  m_window.set_caption_button_handlers(support::make_routine([this](support::Value) {
    open_menu("menu button");
    return 0;
  }), {}, {}, {}, {});
  NotifyIcon tray;
  ASSERT_NE(tray.add(hwnd, std::nullopt, "Menus"), 0);
  tray.attach(support::make_routine([this](support::Value event) {
    if (event == win::WM_RBUTTONDOWN) open_menu("tray");
    return 0;
  }));

  // The caption bar shows the menu, minimise and close buttons, drawn over the background.
  ToolBar* bar = caption_tool_bar(m_window);
  ASSERT_NE(bar, nullptr);
  const win::RECT bar_rect = caption_bar_rect(m_window);
  ASSERT_EQ(bar->button_tip(1), "菜单");
  ASSERT_EQ(bar->button_tip(3), "关闭");
  const auto on_screen = [&](std::int32_t button) {
    const win::RECT b = bar->button_rect(button);
    win::RECT r{bar_rect.left + b.left, bar_rect.top + b.top, bar_rect.left + b.right, bar_rect.top + b.bottom};
    win::ClientToScreen(hwnd, reinterpret_cast<win::POINT*>(&r.left));
    win::ClientToScreen(hwnd, reinterpret_cast<win::POINT*>(&r.right));
    return r;
  };
  const auto middle = [](const win::RECT& r) { return win::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  const win::RECT menu_button = on_screen(1);
  EXPECT_GT(pixels_unlike(menu_button, kColour), 0);

  // A click on the menu button opens the menu at the cursor, white on the screen where the
  // window's background was (below the caption bar).
  click_at(middle(menu_button));
  ASSERT_EQ(m_log, (std::vector<std::string>{"menu button"}));
  ASSERT_TRUE(win::IsWindowVisible(menu) != 0);
  const win::RECT menu_rect = rect_of(menu);
  EXPECT_EQ(menu_rect.left, middle(menu_button).x);
  EXPECT_EQ(menu_rect.top, middle(menu_button).y);
  const win::RECT below_bar{menu_rect.left, menu_button.bottom, menu_rect.right, menu_rect.bottom};
  EXPECT_GT(white_pixels_in(below_bar), (below_bar.right - below_bar.left) * (below_bar.bottom - below_bar.top) / 2);

  // Its second item is chosen: the menu closes and the program hears of it.
  click_at(middle_on_screen(menu, m_menu.item_rect(2)));
  EXPECT_EQ(m_log, (std::vector<std::string>{"menu button", "item 2"}));
  EXPECT_TRUE(m_menu.is_hidden());
  EXPECT_EQ(white_pixels_in(below_bar), 0);

  // A right click on the tray icon opens the same menu; its first item is chosen.
  ASSERT_TRUE(display::headless::click_tray_icon(hwnd, TRAY_ICON_ID, win::WM_RBUTTONDOWN));
  display::headless::pump_messages();
  EXPECT_EQ(m_log.back(), "tray");
  ASSERT_TRUE(win::IsWindowVisible(menu) != 0);
  EXPECT_GT(white_pixels_in(rect_of(menu)), 0);
  click_at(middle_on_screen(menu, m_menu.item_rect(1)));
  EXPECT_EQ(m_log, (std::vector<std::string>{"menu button", "item 2", "tray", "item 1"}));
  EXPECT_TRUE(m_menu.is_hidden());

  // The close button closes the window: it collapses to a glowing line and goes. Once its effect
  // begins, nothing but the effect's frames reaches the screen until the window is hidden.
  display::headless::record_frames(hwnd);
  click_at(middle(on_screen(3)));
  const std::vector<PresentedFrame> got = frames_of_window(hwnd);
  const std::vector<EffectFrame> hidden = hide_effect_frames(11, kPlace);
  const EffectFrame& first = hidden.front();
  const auto begins = std::find_if(got.begin(), got.end(), [&](const PresentedFrame& f) {
    return f.rect == win::RECT{first.x, first.y, first.x + first.width, first.y + first.height};
  });
  ASSERT_NE(begins, got.end());
  const std::vector<PresentedFrame> played(begins, got.end());
  const std::size_t shown = expect_frames_played(played, hidden, played.front().time);
  EXPECT_EQ(shown, 9u);
  const std::uint64_t effect_end = played.front().time + static_cast<std::uint64_t>(total_sleep(hidden));
  for (std::size_t i = shown; i < played.size(); ++i) EXPECT_GE(played[i].time, effect_end) << "push " << i + 1;
  EXPECT_EQ(win::IsWindow(hwnd), 0);
  EXPECT_EQ(display::headless::screenshot().at(460, 300), 0xFF000000u);
}

}  // namespace
}  // namespace toolkit::testing
