// NotifyIcon: the program's one icon in the notification area, through Shell_NotifyIconA. It adds,
// changes (tip, icon, balloon) and deletes the icon, and delivers the icon's mouse messages to a
// routine of the program: attach() puts tray_window_proc in front of the host window's procedure,
// which turns the icon's callback message, the registered "TaskbarCreated" and "TaskbarGone"
// messages and the host's WM_DESTROY into calls of the routine (the event as its first value) and
// passes everything else on.
//
// The record kept between calls is the 488-byte NOTIFYICONDATAA; texts longer than their fields are
// cut to the field less its terminating NUL (never inside a double-byte character). The object owns
// the icons it makes from icon-file bytes and frees the one replaced once the change is shown.
//
// The notification area of this platform keeps no icons of programs that are gone, so there is no
// sweep for dead icons and no look-up of the tray's toolbars.
//
// User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/shell/notify_icon.h"
#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/routine_event.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

// The icon's callback message, and the events the routine gets besides the mouse messages.
inline constexpr win::UINT TRAY_CALLBACK_MESSAGE = 0x2DA5;
inline constexpr support::Value TASKBAR_RECREATED_EVENT = 1120;
// The notification area that showed the icon went away, and none other shows it: the icon is no
// way back to the host until TASKBAR_RECREATED_EVENT.
inline constexpr support::Value TASKBAR_GONE_EVENT = 1121;
inline constexpr support::Value TRAY_HOST_DESTROYED_EVENT = 1130;
// The icon's id with its host window.
inline constexpr win::UINT TRAY_ICON_ID = 1;
// The time-outs: of the add, and of a balloon shown without one.
inline constexpr win::UINT TRAY_ADD_TIMEOUT_MS = 10000;
inline constexpr win::UINT TRAY_BALLOON_TIMEOUT_MS = 3000;

// The host window's properties that tray_window_proc reads.
inline constexpr const char* PROP_TRAY_PREVIOUS_PROC = "WinProc";
inline constexpr const char* PROP_TRAY_CALLBACK_MESSAGE = "CallbackMessage";
inline constexpr const char* PROP_TRAY_TASKBAR_MESSAGE = "TaskbarCreatedMessage";
inline constexpr const char* PROP_TRAY_TASKBAR_GONE_MESSAGE = "TaskbarGoneMessage";
inline constexpr const char* PROP_TRAY_ROUTINE = "Exec Event";

class NotifyIcon {
 public:
  // Registers "TaskbarCreated" and "TaskbarGone".
  NotifyIcon();
  // Removes the icon and frees the icon it made.
  ~NotifyIcon();
  // The icon belongs to one host window and one wrapping of its procedure: never copied.
  NotifyIcon(const NotifyIcon&) = delete;
  NotifyIcon& operator=(const NotifyIcon&) = delete;

  // Adds the icon to the host (NIM_ADD) with the first image of the icon file, or the host's small
  // icon without bytes, and the tip. 0 without doing anything when the host is not a window.
  win::BOOL add(win::HWND host, const std::optional<Bytes>& icon_file, const std::string& tip);
  // Gives the host its procedure back, forgets it, empties the balloon texts and deletes the icon.
  win::BOOL remove();
  win::BOOL set_tip(const std::string& tip);
  // Whether the notification area shows the icon now: it is asked with a change that changes
  // nothing (the tip sent again). False before the icon was added, after it was removed and while
  // no notification area can show it.
  bool is_shown();
  // Shows a balloon: kind NIIF_* (0 when not given), time-out 3000 ms when 0 or not given.
  win::BOOL show_balloon(const std::string& title, const std::string& text, std::optional<win::DWORD> kind = std::nullopt,
                         std::optional<win::UINT> timeout_ms = std::nullopt);
  // Shows the first image of the icon file; 0 when it gives no icon.
  win::BOOL set_icon(const Bytes& icon_file);
  // Image `index` (from 0) of an icon file as an icon the caller owns, with the entry's width and
  // height bytes; 0 when the bytes are too short or the image cannot be read.
  static win::HICON icon_from_bytes(const Bytes& icon_file, std::int32_t index = 0, std::int32_t* width = nullptr,
                                    std::int32_t* height = nullptr);
  // Puts tray_window_proc in front of the host's procedure (once: a second call keeps the procedure
  // saved by the first) and sets the host's properties; the routine, when given, is kept here and
  // gets the events, and the routine kept is the host's. Nothing when the host is not a window.
  void attach(const std::optional<support::Routine>& routine = std::nullopt);
  // The routine kept, as a typed callback of the event (the icon's mouse message or one of the
  // events above); the host takes it at the next attach.
  void when_event(std::function<void(support::Value event)> callback);

  const win::NOTIFYICONDATAA& icon_data() const { return m_icon_data; }
  win::UINT taskbar_created_message() const { return m_taskbar_created_message; }
  win::UINT taskbar_gone_message() const { return m_taskbar_gone_message; }
  win::HWND host_window() const { return m_host_window; }

 private:
  win::BOOL modify(win::UINT flags);
  // Frees the icon made before once the one shown is another.
  void drop_replaced_icon();

  win::UINT m_taskbar_created_message = 0;
  win::UINT m_taskbar_gone_message = 0;
  win::NOTIFYICONDATAA m_icon_data;
  win::LONG m_saved_window_proc = 0;
  win::HWND m_host_window = 0;
  // Called with the event alone (the host window is not passed).
  RoutineEvent<Leading<>, support::Value> m_event;
  win::HICON m_made_icon = 0;
  win::HICON m_replaced_icon = 0;
};

// The procedure put in front of the host's.
win::LRESULT tray_window_proc(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace toolkit
