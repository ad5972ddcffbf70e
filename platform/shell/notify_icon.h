// The notification-area icon: Shell_NotifyIconA with NOTIFYICONDATAA in its 488-byte form (a
// 4-byte handle for the window and for the icon), through the display back end. Clicks come to
// the owner as its callback message (wParam the icon's id, lParam the mouse message); when a
// notification area appears again, every top-level window gets the registered
// "TaskbarCreated" message and may add its icons again.
#pragma once

#include "platform/win/types.h"

namespace win {

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

inline constexpr UINT NIF_MESSAGE = 0x01;
inline constexpr UINT NIF_ICON = 0x02;
inline constexpr UINT NIF_TIP = 0x04;
inline constexpr UINT NIF_STATE = 0x08;
inline constexpr UINT NIF_INFO = 0x10;

inline constexpr DWORD NIIF_NONE = 0;
inline constexpr DWORD NIIF_INFO = 1;
inline constexpr DWORD NIIF_WARNING = 2;
inline constexpr DWORD NIIF_ERROR = 3;

struct NOTIFYICONDATAA {
  DWORD cbSize = 0;
  HWND hWnd = 0;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = 0;
  char szTip[128] = {};
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char szInfo[256] = {};
  UINT uTimeout = 0;  // shares its place with uVersion
  char szInfoTitle[64] = {};
  DWORD dwInfoFlags = 0;
};
static_assert(sizeof(NOTIFYICONDATAA) == 488);

// The size of the first form of the record: up to a 64-byte szTip, without the balloon fields.
inline constexpr DWORD kNotifyIconDataV1Size = 88;

// NIM_ADD (fails when the window already has an icon of that id), NIM_MODIFY (the flagged
// fields; NIF_INFO shows the balloon, or hides it with an empty szInfo) or NIM_DELETE. Texts are
// read up to their first NUL or their field's end. TRUE on success.
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);

}  // namespace win
