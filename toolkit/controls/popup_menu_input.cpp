// PopupMenu: the window procedure. Hot tracking with hover and leave notification, sub-menus that
// open as soon as their item is hot and hide when the mouse leaves the item's row in the parent,
// clicks, mnemonic keys and the ways a menu closes.
#include <cctype>
#include <set>

#include "platform/win/user.h"
#include "support/invoke.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/controls/popup_menu_state.h"
#include "toolkit/core/events.h"
#include "toolkit/core/input_events.h"
#include "toolkit/core/menu_dismissal.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/window/wait_pumping.h"

namespace toolkit {
namespace {

// How long a close waits, pumping messages, before asking the before-close routine.
constexpr std::int64_t BEFORE_CLOSE_WAIT_MS = 100;
// The hover time asked for: the hover notification follows the first resting moment.
constexpr win::DWORD HOVER_TIME_MS = 1;
// What the before-close routine answers to keep the menu open.
constexpr support::Value KEEP_OPEN = 1;

bool visible(win::HWND window) { return window != 0 && win::IsWindow(window) != 0 && win::IsWindowVisible(window) != 0; }

// A key chooses an item whose mnemonic is its character: a letter in either case, any other
// character as the key code's byte.
bool mnemonic_matches(const std::string& mnemonic, std::uint32_t key) {
  if (mnemonic.size() != 1) return false;
  const auto c = static_cast<unsigned char>(mnemonic[0]);
  if (std::isalpha(c) != 0) return static_cast<std::uint32_t>(std::toupper(c)) == key;
  return static_cast<std::uint32_t>(c) == key;
}

}  // namespace

win::LRESULT PopupMenu::State::procedure_of(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // The hook gets its own copy: it may replace the menu's.
  const support::Routine hook = m.message_hook;
  const std::int32_t phase = m.hook_phase;
  if (phase == 0 && hook) support::invoke_code_pointer(hook, static_cast<support::Value>(hwnd), -1, message, wparam, lparam);
  const win::POINT at = point_of(lparam);
  const std::int32_t x = at.x;
  const std::int32_t y = at.y;
  switch (message) {
    case win::WM_ACTIVATEAPP:
      // The application losing the activation. Gaining it comes only from the menu's own
      // activation when it opens, which must not close it.
      if (wparam == 0) close(false);
      break;
    case MSG_SET_CLOSE_ON_LEAVE:
      m.close_on_leave = wparam == 1;
      return win::DefWindowProcA(hwnd, message, wparam, lparam);
    case win::WM_NCDESTROY:
      if (hwnd == window) window_gone();
      break;
    case win::WM_SHOWWINDOW:
      if (hwnd != window) break;
      if (wparam != 0) {
        hidden = false;
        paint_background();
      } else {
        layer_dc.reset();
        hidden = true;
        hovered = tracking = false;
        forget_items();
        hide_open_submenus();
      }
      break;
    case win::WM_MOUSEMOVE: {
      if (!tracking) {
        win::TRACKMOUSEEVENT track;
        track.dwFlags = win::TME_HOVER | win::TME_LEAVE;
        track.hwndTrack = hwnd;
        track.dwHoverTime = HOVER_TIME_MS;
        win::TrackMouseEvent(&track);
      }
      hot_item = item_at(x, y, false);
      if (hot_item == last_hot_item) break;
      const std::int32_t previous = last_hot_item;
      last_hot_item = hot_item;
      if (valid(previous)) {
        paint_item_alone(previous);
        // The sub-menu stays while the mouse is in its item's row, on its way to it.
        const win::HWND sub = item(previous).submenu_window;
        if (sub != 0 && item_at(x, y, true) != previous && visible(sub)) win::ShowWindow(sub, win::SW_HIDE);
      }
      if (hot_item > 0) {
        paint_item_alone(hot_item);
        open_submenu(hot_item);
      }
      break;
    }
    case win::WM_MOUSEHOVER:
      hovered = tracking = true;
      if (valid(last_hot_item)) paint_item_alone(last_hot_item);
      break;
    case win::WM_MOUSELEAVE: {
      if (m.close_on_leave && hovered) {
        bool submenu_open = false;
        for (const PopupMenuItem& it : m.items) submenu_open = submenu_open || visible(it.submenu_window);
        if (!submenu_open) {
          tracking = hovered = false;
          hot_item = 0;
          close(false);
        }
      }
      tracking = hovered = false;
      hot_item = 0;
      if (valid(last_hot_item)) paint_item_alone(last_hot_item);
      break;
    }
    case win::WM_LBUTTONDOWN:
      press.press(hot_item);
      break;
    case win::WM_LBUTTONUP:
      // The item the press began on, released on: the release always ends the press.
      if (const std::int32_t chosen = press.release(hot_item); chosen > 0) {
        // The event gets its own copy: the close may replace the menu's.
        const auto clicked = m.click_event;
        close(false);
        clicked.call(hwnd, chosen);
      }
      break;
    case win::WM_ACTIVATE:
      if (win::LOWORD(wparam) == win::WA_INACTIVE && !hidden) close_on_deactivate();
      break;
    // With Alt held a key comes as a system key.
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP: {
      const std::optional<KeyEvent> key = decode_key({.window = hwnd, .message = message, .wparam = wparam, .lparam = lparam});
      const std::int32_t held = key_state_of(key->modifiers);
      // Escape closes the menu, choosing nothing.
      if (key->key == win::VK_ESCAPE && held == 0) {
        close(false);
        break;
      }
      for (std::int32_t i = 1; valid(i); ++i) {
        const PopupMenuItem& it = item(i);
        if (it.disabled || it.hidden || it.separator || !mnemonic_matches(it.mnemonic, key->key)) continue;
        const auto clicked = m.click_event;
        if (clicked && it.shortcut_modifiers != 0 && it.shortcut_modifiers != held) continue;
        close(false);
        clicked.call(hwnd, i);
        break;
      }
      break;
    }
    case MSG_SET_CURSOR:
      if (cursor != 0) win::DestroyCursor(cursor);
      cursor = load_system_cursor(static_cast<std::int32_t>(wparam));
      win::SetClassLongA(hwnd, win::GCL_HCURSOR, static_cast<win::LONG>(cursor));
      break;
    default: break;
  }
  if (phase == 1 && hook) support::invoke_code_pointer(hook, static_cast<support::Value>(hwnd), -1, message, wparam, lparam);
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

void PopupMenu::State::open_submenu(std::int32_t index) {
  if (!valid(index) || window == 0) return;
  const win::HWND sub = item(index).submenu_window;
  if (sub == 0 || win::IsWindow(sub) == 0) return;
  win::RECT menu{};
  win::GetWindowRect(window, &menu);
  win::RECT sub_rect{};
  win::GetWindowRect(sub, &sub_rect);
  const win::POINT at = place_submenu(menu, item(index).rect, m.border_width,
                                      win::SIZE{sub_rect.right - sub_rect.left, sub_rect.bottom - sub_rect.top},
                                      menu_work_area());
  win::SetWindowPos(sub, win::HWND_TOPMOST, at.x, at.y, 0, 0, win::SWP_NOSIZE | win::SWP_NOACTIVATE);
  win::ShowWindow(sub, win::SW_SHOWNA);
  win::SendMessageA(sub, MSG_SET_CLOSE_ON_LEAVE, m.close_on_leave ? 1 : 0, 0);
}

void PopupMenu::State::hide_open_submenus() const {
  for (const PopupMenuItem& it : m.items) {
    if (visible(it.submenu_window)) win::ShowWindow(it.submenu_window, win::SW_HIDE);
  }
}

void PopupMenu::State::close(bool force) {
  if (hidden || window == 0) return;
  // Set first: what runs while the before-close routine is awaited must not close it again.
  hidden = true;
  if (m.before_close_event && !force) {
    wait_milliseconds(BEFORE_CLOSE_WAIT_MS);
    if (window == 0) return;
    if (m.before_close_event.call(window) == KEEP_OPEN) {
      // Kept open: it can be closed again later.
      hidden = false;
      return;
    }
  }
  hovered = false;
  win::ShowWindow(window, win::SW_HIDE);
  // The menus this one was opened from close with it.
  std::set<win::HWND> seen{window};
  win::HWND at = window;
  while (true) {
    const win::HWND parent = win::GetPropA(at, PROP_MENU_PARENT);
    if (parent == 0 || win::IsWindow(parent) == 0 || !seen.insert(parent).second) break;
    if (win::IsWindowVisible(parent) != 0) win::ShowWindow(parent, win::SW_HIDE);
    at = parent;
  }
}

void PopupMenu::State::close_on_deactivate() {
  // The activation moved into the hot item's sub-menu.
  if (valid(hot_item) && item(hot_item).submenu_window != 0) return;
  close(false);
  if (hidden) note_menu_dismissed();
}

void PopupMenu::open_submenu(std::int32_t index) { m_state->open_submenu(index); }
void PopupMenu::close(bool force) { m_state->close(force); }
void PopupMenu::close_on_deactivate() { m_state->close_on_deactivate(); }

}  // namespace toolkit
