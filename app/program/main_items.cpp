/*
 * Helpers that keep no state of their own: mouse click-through, the help address and positions
 * worked out from the screen's size. The style from before a lock lives on the window as a
 * property, so unlocking needs only the handle.
 */
#include "app/program/main_items.h"

#include "platform/display/backend.h"
#include "platform/win/user.h"

namespace app {

void set_click_through(win::HWND window, bool on) {
  if (on) {
    const auto old_style = static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_EXSTYLE));
    const win::DWORD locked = old_style | win::WS_EX_TRANSPARENT | win::WS_EX_LAYERED;
    // Calls must alternate between on and off: a second lock in a row would store the already
    // locked style here.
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

std::string help_address(const std::string& help_link, const std::string& home_page_host) {
  if (display::is_openable_link(help_link)) return help_link;
  if (home_page_host.empty()) return {};
  if (display::is_openable_link(home_page_host)) return home_page_host;
  const std::string address = "https://" + home_page_host;
  return display::is_openable_link(address) ? address : std::string();
}

// On a screen 1920 wide this is -1920, so a window no wider than that lies wholly off its left
// side.
std::int32_t parked_left() { return -win::GetSystemMetrics(win::SM_CXSCREEN); }

// A window 400 wide on a 1920 screen gets 760; on_tray_mouse compares the left edge with exactly
// this value when choosing between parking and centring.
std::int32_t centred_left(std::int32_t width) { return (win::GetSystemMetrics(win::SM_CXSCREEN) - width) / 2; }

win::RECT primary_work_area() {
  win::RECT work{};
  win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace app
