// The clipboard's text through the display back end: CF_TEXT in code page 936 and
// CF_UNICODETEXT in UTF-16, both NUL-terminated in GlobalAlloc blocks. Only the user-interface
// thread reaches the back end; the calls fail on other threads. The program's text has CR LF line
// ends, the desktop's clipboard LF: text put on it has each CR LF as LF, and text read from it
// each LF as CR LF.
#pragma once

#include "platform/win/types.h"

namespace win {

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// Opens the clipboard for `owner` (0 allowed); FALSE while it is open already.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Prepares the clipboard for new data (needs it open): the blocks handed out go; the text stays
// until SetClipboardData replaces it.
BOOL EmptyClipboard();
// Puts text on the clipboard (needs it open). The clipboard takes the block: the caller must not
// use or free it afterwards. Answers the block, 0 on failure (other formats, no text, not open).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's text as a block the clipboard owns (valid until the clipboard next changes or
// is opened again); 0 when it holds no text or is not open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The window that opened the clipboard, 0 when none did.
HWND GetOpenClipboardWindow();

}  // namespace win
