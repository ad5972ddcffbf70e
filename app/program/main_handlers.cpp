#include "app/program/main_handlers.h"

#include <optional>

#include "app/program/app_state.h"
#include "app/program/capture.h"
#include "app/program/main_timers.h"
#include "app/program/program_images.h"
#include "app/program/secondary_windows.h"
#include "app/spectrum/spectrum_tick.h"
#include "platform/display/backend.h"
#include "platform/win/user.h"
#include "toolkit/core/open_url.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

win::HWND main_hwnd() { return program().main.window.hwnd(); }

void popup_main_menu(std::int32_t y_offset) { program().main.menu.popup(std::nullopt, std::nullopt, true, y_offset); }

void move_main_left_edge(std::int32_t left) {
  toolkit::set_bounds(program().main.window, left, std::nullopt, std::nullopt, std::nullopt);
}

void retry_tray_icon(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { add_tray_icon(); }

void toggle_lock() {
  toolkit::PopupMenu& menu = program().main.menu;
  const bool locking = menu.item_text(MENU_LOCK) == MENU_LOCK_TEXT;
  menu.set_item_text(MENU_LOCK, std::string(locking ? MENU_UNLOCK_TEXT : MENU_LOCK_TEXT));
  set_click_through(main_hwnd(), locking);
}

void toggle_spectrum() {
  Program& p = program();
  if (p.spectrum_running) {
    stop_spectrum_timer();
    p.spectrum_running = false;
  } else {
    start_spectrum_timer();
    p.spectrum_running = true;
  }
}

void open_help() {
  const std::string address = help_address();
  if (!address.empty()) toolkit::open_url(address);
}

}  // namespace

bool add_tray_icon() {
  Program& p = program();
  const win::HWND window = main_hwnd();
  if (win::IsWindow(window) != 1) return false;
  bool shown = p.tray_icon.add(window, program_images().tray_icon_file, p.constants.product_title) != 0;
  // An icon that is still there refuses a second add but takes a change.
  if (!shown) shown = p.tray_icon.set_tip(p.constants.product_title) != 0;
  static const support::Routine routine = support::make_routine([](support::Value event) {
    on_tray_mouse(event);
    return 0;
  });
  p.tray_icon.attach(routine);
  if (shown) {
    stop_main_timer(TIMER_TRAY_RETRY);
  } else {
    start_main_timer(TIMER_TRAY_RETRY, TRAY_RETRY_INTERVAL_MS, win::TIMERPROC(&retry_tray_icon));
  }
  return shown;
}

void close_program() {
  Program& p = program();
  p.main.window.set_visible(0);
  free_recording();
  stop_spectrum_timer();
  stop_main_timer(TIMER_AUTO_HIDE);
  stop_main_timer(TIMER_TRAY_RETRY);
  p.tray_icon.remove();
  win::PostQuitMessage(0);
}

void on_main_mouse_enter(win::HWND window) {
  if (window == main_hwnd()) program().main.title_strip.set_visible(1);
}

void on_main_mouse_leave(win::HWND window) {
  if (window == main_hwnd()) program().main.title_strip.set_visible(0);
}

void on_main_right_click(win::HWND window, std::int32_t control, std::int32_t, std::int32_t, std::int32_t) {
  const std::int32_t strip = program().main.title_strip.get_index();
  if (window == main_hwnd() || (strip != 0 && control == strip)) popup_main_menu(0);
}

void on_caption_buttons(win::HWND, std::int32_t bar, std::int32_t button) {
  if (bar == 0 || bar != program().main.caption_buttons.get_index()) return;
  switch (button) {
    case CAPTION_BUTTON_MENU:
      popup_main_menu(0);
      break;
    case CAPTION_BUTTON_PARK:
      move_main_left_edge(parked_left());
      break;
    case CAPTION_BUTTON_CLOSE:
      close_program();
      break;
    default:
      break;
  }
}

void on_main_menu(win::HWND menu_window, std::int32_t item) {
  if (menu_window == 0 || menu_window != program().main.menu.window_handle()) return;
  switch (item) {
    case MENU_SETTINGS:
      build_settings_window();
      break;
    case MENU_LOCK:
      toggle_lock();
      break;
    case MENU_HELP:
      open_help();
      break;
    case MENU_FEEDBACK:
      build_feedback_window();
      break;
    case MENU_SPECTRUM:
      toggle_spectrum();
      break;
    case MENU_ABOUT:
      build_about_window();
      break;
    case MENU_EXIT:
      close_program();
      break;
    default:
      break;
  }
}

void on_tray_mouse(support::Value event) {
  switch (event) {
    case win::WM_LBUTTONDOWN: {
      toolkit::SkinWindow& window = program().main.window;
      const std::int32_t centred = centred_left(window.width());
      win::RECT r{};
      win::GetWindowRect(main_hwnd(), &r);
      move_main_left_edge(r.left == centred ? parked_left() : centred);
      break;
    }
    case win::WM_RBUTTONDOWN:
      popup_main_menu(TRAY_MENU_OFFSET);
      break;
    case toolkit::TASKBAR_RECREATED_EVENT:
      // The notification area came back empty: without the icon a locked or parked window could
      // not be reached any more.
      add_tray_icon();
      break;
    default:
      break;
  }
}

void set_click_through(win::HWND window, bool on) {
  if (on) {
    const auto old_style = static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_EXSTYLE));
    const win::DWORD locked = old_style | win::WS_EX_TRANSPARENT | win::WS_EX_LAYERED;
    win::SetPropA(window, PROP_STYLE_BEFORE_LOCK, static_cast<win::HANDLE>(old_style));
    win::SetWindowLongA(window, win::GWL_EXSTYLE, static_cast<win::LONG>(locked));
    return;
  }
  const win::HANDLE saved = win::RemovePropA(window, PROP_STYLE_BEFORE_LOCK);
  // Without a saved style (the window was never locked) only the click-through bit goes.
  const win::DWORD style = saved != 0 ? static_cast<win::DWORD>(saved)
                                      : static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_EXSTYLE)) &
                                            ~win::WS_EX_TRANSPARENT;
  win::SetWindowLongA(window, win::GWL_EXSTYLE, static_cast<win::LONG>(style));
}

std::string help_address() {
  const Program& p = program();
  if (display::is_openable_link(p.remote.help_link)) return p.remote.help_link;
  const std::string& home = p.constants.home_page_host;
  if (home.empty()) return {};
  if (display::is_openable_link(home)) return home;
  const std::string address = "https://" + home;
  return display::is_openable_link(address) ? address : std::string();
}

std::int32_t parked_left() { return -win::GetSystemMetrics(win::SM_CXSCREEN); }

std::int32_t centred_left(std::int32_t width) { return (win::GetSystemMetrics(win::SM_CXSCREEN) - width) / 2; }

}  // namespace app
