// What the main window does when the user acts on it: its handler members (main_window.h).
#include "app/program/main_window.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "app/program/auto_hide.h"
#include "app/program/capture.h"
#include "app/program/program_images.h"
#include "app/program/program_values.h"
#include "app/program/toast.h"
#include "app/spectrum/spectrum_tick.h"
#include "platform/display/backend.h"
#include "platform/win/user.h"
#include "toolkit/core/open_url.h"
#include "toolkit/core/screen_reach.h"
#include "toolkit/window/window_commands.h"

namespace app {

bool MainWindow::add_tray_icon() {
  const win::HWND hwnd = window.hwnd();
  if (win::IsWindow(hwnd) != 1) return false;
  bool shown = tray_icon.add(hwnd, program_images().tray_icon_file, m_constants.product_title) != 0;
  // An icon that is still there refuses a second add but takes a change.
  if (!shown) shown = tray_icon.set_tip(m_constants.product_title) != 0;
  tray_icon.attach();
  if (shown) {
    stop_timer(TIMER_TRAY_RETRY);
  } else {
    start_timer(TIMER_TRAY_RETRY, TRAY_RETRY_INTERVAL_MS,
                [this](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { add_tray_icon(); });
  }
  return shown;
}

bool MainWindow::start_auto_hide() {
  m_auto_hide = start_timer(TIMER_AUTO_HIDE, AUTO_HIDE_INTERVAL_MS,
                            [this](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { auto_hide_tick(window); });
  return m_auto_hide;
}

void MainWindow::stop_auto_hide() {
  stop_timer(TIMER_AUTO_HIDE);
  m_auto_hide = false;
}

bool MainWindow::start_spectrum() {
  m_spectrum_running = true;
  return start_timer(TIMER_SPECTRUM, SPECTRUM_INTERVAL_MS, [this](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
    spectrum_tick(m_capture, spectrum_controls);
  });
}

void MainWindow::stop_spectrum() {
  stop_timer(TIMER_SPECTRUM);
  m_spectrum_running = false;
}

void MainWindow::close_program() {
  window.set_visible(0);
  free_recording();
  stop_timer(TIMER_SPECTRUM);
  stop_auto_hide();
  stop_timer(TIMER_TRAY_RETRY);
  tray_icon.remove();
  win::PostQuitMessage(0);
}

void MainWindow::create_menu() {
  const ProgramConstants& c = m_constants;
  menu_icons.load(program_images().menu_icons, toolkit::IMAGE_LIST_KEY_COLOUR);
  menu.create(window.hwnd(), 170, 38, menu_icons, true, true);
  // The items in the order of their numbers (MENU_SETTINGS, ...), each with what choosing it does.
  struct Item {
    std::string_view text;
    std::function<void()> action;
    toolkit::PopupMenuItemOptions options;
  };
  const std::array<Item, MENU_ITEM_COUNT> items{{
      {"设置", [this] { m_openers.settings(); }, {}},
      {MENU_LOCK_TEXT, [this] { toggle_lock(); }, {}},
      {"使用帮助", [this] { open_help(); }, {}},
      {"问题反馈", [this] { m_openers.feedback(); }, {}},
      {"停止/启用频谱", [this] { toggle_spectrum(); }, {}},
      {"", nullptr, {.separator = true}},
      {"关于我们", [this] { m_openers.about(); }, {.icon_index = 1}},
      {"退出", [this] { close_program(); }, {.icon_index = 2}},
  }};
  for (std::size_t n = 0; n < items.size(); ++n) {
    menu.add_item(std::nullopt, std::string(items[n].text), items[n].options);
    m_menu_actions[n] = items[n].action;
  }
  menu.set_item(std::nullopt, {.face = c.ui_font_name, .size = 14, .text_colour = 0x606060});
  const auto theme = static_cast<std::int32_t>(c.theme_color);
  menu.set_style({.border_colour = theme,
                  .corner_radius = 5,
                  .hot_back_colour = theme,
                  .back_colour = 0xFFFFFF,
                  .hot_text_colour = 0xFFFFFF,
                  .back_alpha = 235,
                  .icon_column_shown = true,
                  .icon_column_colour = 0xFFFFFF,
                  .icon_column_alpha = 0,
                  .hot_back_alpha = 255,
                  .border_alpha = 255,
                  .text_gap = 0,
                  .separator_colour = 0xECECEC,
                  .separator_alpha = 255});
}

void MainWindow::popup_menu(std::int32_t y_offset) { menu.popup(std::nullopt, std::nullopt, true, y_offset); }

void MainWindow::move_left_edge(std::int32_t left) {
  toolkit::set_bounds(window, {.left = left});
}

bool MainWindow::tray_icon_shown() { return tray_icon.is_shown() || add_tray_icon(); }

void MainWindow::park() {
  if (tray_icon_shown()) {
    move_left_edge(parked_left());
    m_parked = true;
  } else if (display::backend().has_window_manager()) {
    toolkit::minimize(window);
  } else {
    m_toast.show(PARK_REFUSED_TEXT);
  }
}

void MainWindow::toggle_lock() {
  const bool locking = menu.item_text(MENU_LOCK) == MENU_LOCK_TEXT;
  if (locking && !tray_icon_shown()) {
    m_toast.show(LOCK_REFUSED_TEXT);
    return;
  }
  menu.set_item_text(MENU_LOCK, std::string(locking ? MENU_UNLOCK_TEXT : MENU_LOCK_TEXT));
  set_click_through(window.hwnd(), locking);
}

void MainWindow::come_back_within_reach() {
  if (menu.item_text(MENU_LOCK) == MENU_UNLOCK_TEXT) toggle_lock();
  // Parked is the program's own word, not a place: a window manager may keep a parked window
  // elsewhere than asked (partly on the screen).
  if (m_parked) {
    show_centred();
    m_parked = false;
  }
}

void MainWindow::show_centred() {
  win::RECT r{};
  win::GetWindowRect(window.hwnd(), &r);
  const std::int32_t left = centred_left(r.right - r.left);
  const win::RECT onto = toolkit::moved_onto({left, r.top, left + r.right - r.left, r.bottom}, primary_work_area());
  toolkit::set_bounds(window, {.left = onto.left, .top = onto.top});
}

bool MainWindow::place_on_changed_screen() {
  const std::int32_t old_width = std::exchange(m_screen_width, win::GetSystemMetrics(win::SM_CXSCREEN));
  win::RECT r{};
  if (win::GetWindowRect(window.hwnd(), &r) == 0) return false;
  const win::RECT work = toolkit::work_area_for(r);
  if (m_parked) {
    const win::RECT onto = toolkit::moved_onto(r, work);
    toolkit::set_bounds(window, {.left = parked_left(), .top = onto.top});
    return true;
  }
  const std::optional<ScreenEdge> edge = m_auto_hide ? auto_hide_edge(r, old_width) : parked_edge(r, old_width);
  if (!edge) return false;
  const win::POINT place = reparked(r, *edge, old_width, m_screen_width, work);
  toolkit::set_bounds(window, {.left = place.x, .top = place.y});
  return true;
}

void MainWindow::toggle_spectrum() {
  if (m_spectrum_running) {
    stop_spectrum();
  } else {
    start_spectrum();
  }
}

void MainWindow::open_help() {
  const std::string address = help_address(m_remote.help_link, m_constants.home_page_host);
  if (!address.empty()) toolkit::open_url(address);
}

void MainWindow::on_caption_button(std::int32_t button) { run_numbered(m_caption_actions, button); }

void MainWindow::on_menu(win::HWND menu_window, std::int32_t item) {
  if (menu_window == 0 || menu_window != menu.window_handle()) return;
  run_numbered(m_menu_actions, item);
}

void MainWindow::on_tray_mouse(support::Value event) {
  switch (event) {
    case win::WM_LBUTTONDOWN: {
      if (win::IsIconic(window.hwnd()) != 0) {
        // Iconified (by the window manager, or parked where no icon showed): a move alone would
        // only change where a restore puts it. The click brings it back, centred.
        show_centred();
        toolkit::restore(window);
        m_parked = false;
        break;
      }
      // A centred window wholly on the screen is parked; any other comes back centred, wholly on
      // the screen (one the screen's change left below its edge too).
      win::RECT r{};
      win::GetWindowRect(window.hwnd(), &r);
      m_parked = r.left == centred_left(r.right - r.left) && toolkit::moved_onto(r, primary_work_area()) == r;
      if (m_parked) {
        move_left_edge(parked_left());
      } else {
        show_centred();
      }
      break;
    }
    case win::WM_RBUTTONDOWN:
      popup_menu(TRAY_MENU_OFFSET);
      break;
    case toolkit::TASKBAR_RECREATED_EVENT:
      // The notification area came back empty: without the icon a locked or parked window could
      // not be reached any more.
      add_tray_icon();
      break;
    case toolkit::TASKBAR_GONE_EVENT:
      come_back_within_reach();
      break;
    default:
      break;
  }
}

}  // namespace app
