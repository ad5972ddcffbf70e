/*
 * Keeps one notification-area icon through a stored NOTIFYICONDATAA that add fills and later
 * changes reuse. Call add first: it sets the host window that attach needs. attach then subclasses
 * that host and leaves the previous procedure, the message numbers and the routine in window
 * properties, because tray_window_proc is a free function with no access to the object. remove
 * undoes the subclassing and deletes the icon. Icons made from file bytes are owned here, while
 * one borrowed from the host is not.
 */
#include "toolkit/window/notify_icon.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/display/backend.h"
#include "platform/win/codepage.h"
#include "platform/win/cursor_files.h"
#include "platform/win/user.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {

namespace {

constexpr win::UINT ALL_FIELDS = win::NIF_MESSAGE | win::NIF_ICON | win::NIF_TIP | win::NIF_INFO;
constexpr std::size_t ICON_DIR_HEADER = 6;
constexpr std::size_t ICON_DIR_ENTRY = 16;

std::uint32_t read_u16(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
}
std::uint32_t read_u32(const std::uint8_t* p) { return read_u16(p) | read_u16(p + 2) << 16; }

// Copies the text into a field of N bytes: at most N - 1 bytes, never part of a character (as
// the decoder reads characters), then NUL.
template <std::size_t N>
void copy_field(char (&field)[N], const std::string& text) {
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t step = win::ansi_char_size(text, length);
    // Stops before a character that would not fit whole. With N = 8 and a two-byte character at
    // offset 6, 6 + 2 exceeds 7, so 6 bytes are copied.
    if (length + step > N - 1) break;
    length += step;
  }
  std::memcpy(field, text.data(), length);
  // Clearing the whole rest also wipes what a longer earlier text left behind.
  std::fill(field + length, field + N, '\0');
}

// The procedure put in front of every host's; alive for the process.
const win::WNDPROC& tray_window_proc_entry() {
  // Made once and not freed, so the entry outlasts any window still calling it. attach installs
  // its id and remove compares with the same id.
  static const win::WNDPROC* const entry = new win::WNDPROC(&tray_window_proc);
  return *entry;
}

}  // namespace

NotifyIcon::NotifyIcon()
    : m_taskbar_created_message(win::RegisterWindowMessageA(display::kTaskbarCreatedMessage)),
      m_taskbar_gone_message(win::RegisterWindowMessageA(display::kTaskbarGoneMessage)) {}

NotifyIcon::~NotifyIcon() {
  // The icon leaves the notification area before its handle is destroyed.
  remove();
  if (m_made_icon != 0) win::DestroyIcon(m_made_icon);
  if (m_replaced_icon != 0) win::DestroyIcon(m_replaced_icon);
}

win::BOOL NotifyIcon::add(win::HWND host, const std::optional<Bytes>& icon_file, const std::string& tip) {
  if (win::IsWindow(host) != 1) return 0;
  m_host_window = host;
  win::HICON icon = 0;
  if (icon_file) {
    icon = icon_from_bytes(*icon_file, 0);
    if (icon != 0) {
      if (m_made_icon != 0) m_replaced_icon = std::exchange(m_made_icon, icon);
      m_made_icon = icon;
    }
  } else {
    // This handle belongs to the host, so it is not stored in m_made_icon and is not destroyed
    // here.
    icon = static_cast<win::HICON>(win::SendMessageA(host, win::WM_GETICON, win::ICON_SMALL, 0));
  }
  m_icon_data.cbSize = sizeof(win::NOTIFYICONDATAA);
  m_icon_data.hWnd = host;
  m_icon_data.uID = TRAY_ICON_ID;
  m_icon_data.uFlags = ALL_FIELDS;
  m_icon_data.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
  m_icon_data.hIcon = icon;
  m_icon_data.uTimeout = TRAY_ADD_TIMEOUT_MS;
  copy_field(m_icon_data.szTip, tip);
  const win::BOOL result = win::Shell_NotifyIconA(win::NIM_ADD, &m_icon_data);
  // Runs after the shell has been given the new icon, so the old handle stays valid until then.
  drop_replaced_icon();
  return result;
}

win::BOOL NotifyIcon::remove() {
  // The host gets its procedure back while the tray procedure is still first in line; otherwise
  // it stays in the chain, passing everything on.
  if (m_saved_window_proc != 0 && win::IsWindow(m_host_window) != 0 &&
      win::GetWindowLongA(m_host_window, win::GWL_WNDPROC) == static_cast<win::LONG>(tray_window_proc_entry().id())) {
    win::SetWindowLongA(m_host_window, win::GWL_WNDPROC, m_saved_window_proc);
  }
  m_host_window = 0;
  m_saved_window_proc = 0;
  // add sends the balloon fields too, so text left here would show the old balloon again with the
  // next add.
  m_icon_data.szInfo[0] = '\0';
  m_icon_data.szInfoTitle[0] = '\0';
  // The record still holds the window and id that name the icon to the shell, although
  // m_host_window is already cleared.
  return win::Shell_NotifyIconA(win::NIM_DELETE, &m_icon_data);
}

win::BOOL NotifyIcon::set_tip(const std::string& tip) {
  copy_field(m_icon_data.szTip, tip);
  // The balloon fields stay out of a tip change, so a balloon shown before does not come again.
  return modify(m_icon_data.uFlags & ~win::NIF_INFO);
}

bool NotifyIcon::is_shown() { return modify(win::NIF_TIP) != 0; }

win::BOOL NotifyIcon::show_balloon(const std::string& title, const std::string& text, std::optional<win::DWORD> kind,
                                   std::optional<win::UINT> timeout_ms) {
  m_icon_data.dwInfoFlags = kind.value_or(win::NIIF_NONE);
  copy_field(m_icon_data.szInfoTitle, title);
  copy_field(m_icon_data.szInfo, text);
  // A time-out of 0 counts as not given: both become 3000 ms, while 5000 is passed as it is.
  m_icon_data.uTimeout = timeout_ms.value_or(0) != 0 ? *timeout_ms : TRAY_BALLOON_TIMEOUT_MS;
  return modify(m_icon_data.uFlags);
}

win::BOOL NotifyIcon::set_icon(const Bytes& icon_file) {
  const win::HICON icon = icon_from_bytes(icon_file, 0);
  // Bytes that give no icon leave the record and the icon shown untouched.
  if (icon == 0) return 0;
  m_icon_data.uFlags = ALL_FIELDS;
  m_icon_data.hIcon = icon;
  if (m_made_icon != 0) m_replaced_icon = m_made_icon;
  m_made_icon = icon;
  // The balloon fields stay out of an icon change too.
  const win::BOOL result = modify(ALL_FIELDS & ~win::NIF_INFO);
  drop_replaced_icon();
  return result;
}

win::HICON NotifyIcon::icon_from_bytes(const Bytes& icon_file, std::int32_t index, std::int32_t* width,
                                       std::int32_t* height) {
  if (index < 0) return 0;
  const std::size_t entry_at = ICON_DIR_HEADER + ICON_DIR_ENTRY * static_cast<std::size_t>(index);
  // The directory entry must lie wholly inside the bytes: index 1 starts at 6 + 16 = 22, so at
  // least 38 bytes are needed.
  if (icon_file.size() < entry_at + ICON_DIR_ENTRY) return 0;
  const std::uint8_t* bytes = icon_file.data();
  // The image count is at byte 4; a count of 1 admits index 0 alone.
  if (static_cast<std::size_t>(read_u16(bytes + 4)) <= static_cast<std::size_t>(index)) return 0;
  const std::uint8_t* entry = bytes + entry_at;
  // Raw bytes of the entry, where the icon format writes 256 as 0. They are set before the image
  // data is checked, so they may be filled although the result is 0.
  if (width != nullptr) *width = entry[0];
  if (height != nullptr) *height = entry[1];
  const std::size_t size = read_u32(entry + 8);
  const std::size_t offset = read_u32(entry + 12);
  // Subtracting after the offset check avoids an overflow of offset + size. In 1000 bytes with
  // offset 22, a size of 978 passes and 979 is refused.
  if (offset > icon_file.size() || size > icon_file.size() - offset) return 0;
  return win::CreateIconFromResource(bytes + offset, static_cast<win::DWORD>(size), win::TRUE, 0x00030000);
}

void NotifyIcon::attach(const std::optional<support::Routine>& routine) {
  if (win::IsWindow(m_host_window) == 0) return;
  // A second save would store the tray procedure as its own predecessor, and it would then call
  // itself without end.
  if (m_saved_window_proc == 0) {
    m_saved_window_proc = win::GetWindowLongA(m_host_window, win::GWL_WNDPROC);
    win::SetWindowLongA(m_host_window, win::GWL_WNDPROC, static_cast<win::LONG>(tray_window_proc_entry().id()));
  }
  set_prop(m_host_window, PROP_TRAY_PREVIOUS_PROC, m_saved_window_proc);
  set_prop(m_host_window, PROP_TRAY_CALLBACK_MESSAGE, TRAY_CALLBACK_MESSAGE);
  set_prop(m_host_window, PROP_TRAY_TASKBAR_MESSAGE, m_taskbar_created_message);
  set_prop(m_host_window, PROP_TRAY_TASKBAR_GONE_MESSAGE, m_taskbar_gone_message);
  if (routine) m_event.set(*routine);
  // With no routine given or kept, the property stays as it was. A callback set by when_event
  // reaches the host here.
  if (routine || m_event) set_prop(m_host_window, PROP_TRAY_ROUTINE, m_event.routine().id());
}

void NotifyIcon::when_event(std::function<void(support::Value)> callback) { m_event.when(std::move(callback)); }

win::BOOL NotifyIcon::modify(win::UINT flags) {
  // The flags go into a copy, so the stored record keeps its full set and a later balloon still
  // carries NIF_INFO.
  win::NOTIFYICONDATAA data = m_icon_data;
  data.uFlags = flags;
  return win::Shell_NotifyIconA(win::NIM_MODIFY, &data);
}

void NotifyIcon::drop_replaced_icon() {
  // Comparing with m_made_icon keeps the handle now in use from being destroyed.
  if (m_replaced_icon != 0 && m_replaced_icon != m_made_icon) win::DestroyIcon(m_replaced_icon);
  m_replaced_icon = 0;
}

win::LRESULT tray_window_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // All properties are read before the routine runs, so the message can still be passed on if the
  // routine changes them or calls remove.
  const win::LONG previous = get_prop(hwnd, PROP_TRAY_PREVIOUS_PROC);
  const auto callback = static_cast<win::UINT>(get_prop(hwnd, PROP_TRAY_CALLBACK_MESSAGE));
  const auto taskbar_created = static_cast<win::UINT>(get_prop(hwnd, PROP_TRAY_TASKBAR_MESSAGE));
  const auto taskbar_gone = static_cast<win::UINT>(get_prop(hwnd, PROP_TRAY_TASKBAR_GONE_MESSAGE));
  const support::Routine routine = support::Routine::from_id(get_prop(hwnd, PROP_TRAY_ROUTINE));
  // Without a routine, even the icon's own messages go down the chain.
  if (routine) {
    if (callback != 0 && message == callback) {
      support::invoke_code_pointer(routine, static_cast<support::Value>(lparam));
      return 0;
    }
    if (taskbar_created != 0 && message == taskbar_created) {
      support::invoke_code_pointer(routine, TASKBAR_RECREATED_EVENT);
      return 0;
    }
    if (taskbar_gone != 0 && message == taskbar_gone) {
      support::invoke_code_pointer(routine, TASKBAR_GONE_EVENT);
      return 0;
    }
    // No return here: the host's own procedure must still see WM_DESTROY to clean up.
    if (message == win::WM_DESTROY) support::invoke_code_pointer(routine, TRAY_HOST_DESTROYED_EVENT);
  }
  if (previous != 0) return win::CallWindowProcA(static_cast<win::LONG_PTR>(previous), hwnd, message, wparam, lparam);
  return win::DefWindowProcA(hwnd, message, wparam, lparam);
}

}  // namespace toolkit
