// The input-method calls windows make: the thread's input context, where the composition window
// goes, the result of a composition, and the end of one. The input method itself is the display
// back end's: it reports committed text through display::input::composition_result, which stores
// the text here (in code page 936) and posts WM_IME_COMPOSITION with the GCS_RESULTSTR flags to the
// focus.
#pragma once

#include <string>

#include "platform/win/message_queue.h"
#include "platform/win/types.h"
#include "platform/win/user.h"

namespace win {

using HIMC = HANDLE;

// ImmGetCompositionStringA's parts, and the flags of WM_IME_COMPOSITION's lParam.
inline constexpr DWORD GCS_RESULTREADSTR = 0x0200;
inline constexpr DWORD GCS_RESULTREADCLAUSE = 0x0400;
inline constexpr DWORD GCS_RESULTSTR = 0x0800;
inline constexpr DWORD GCS_RESULTCLAUSE = 0x1000;

// The composition window's styles.
inline constexpr DWORD CFS_DEFAULT = 0x0000;
inline constexpr DWORD CFS_RECT = 0x0001;
inline constexpr DWORD CFS_POINT = 0x0002;
inline constexpr DWORD CFS_FORCE_POSITION = 0x0020;

struct COMPOSITIONFORM {
  DWORD dwStyle = CFS_DEFAULT;
  POINT ptCurrentPos;  // client coordinates of the context's window
  RECT rcArea;
};

// The input context of the thread's windows; 0 for a handle that is not a window.
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form);
// Moves the composition window: the back end's input method shows its candidates there.
BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form);
// GCS_RESULTSTR: the last result's bytes (ANSI, no terminating NUL). With no buffer or a length
// of 0 it answers the size needed; otherwise it copies at most `length` bytes and answers how many.
// Other parts are empty (0); a bad context gives IMM_ERROR_GENERAL (-2).
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD length);

inline constexpr LONG IMM_ERROR_GENERAL = -2;

// ImmNotifyIME's action on the composition string, and two of its ways of ending one.
inline constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
inline constexpr DWORD CPS_COMPLETE = 0x0001;
inline constexpr DWORD CPS_CANCEL = 0x0004;

// NI_COMPOSITIONSTR with CPS_CANCEL ends the composition in progress (text typed and not yet
// picked, a dead key pressed), as an edit control ends its own when it loses the focus: the display
// back end's input method is told that the focus left and is reset (Backend::end_composition), and
// nothing of the composition becomes a result: what the input method commits as it ends reaches no
// window. Other actions are not supported and answer FALSE, as does a bad context.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);

namespace detail {
// The input method committed `ansi`: stores it as the context's result and posts
// WM_IME_COMPOSITION ('?', GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE) to `target`,
// as input with the key state `keys`. Nothing while a composition is being cancelled
// (ImmNotifyIME): that text is no result.
void post_composition_result(HWND target, std::string ansi, const KeyTable& keys);
// The last result, for DefWindowProcA's WM_IME_COMPOSITION.
std::string composition_result();
}  // namespace detail

}  // namespace win
