#include "platform/win/imm.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/win/caret.h"
#include "platform/win/codepage.h"
#include "platform/win/handles.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

detail::WindowManager& wm() { return detail::WindowManager::instance(); }

// The one input context of the user-interface thread's windows.
struct InputContext {
  HWND window = 0;  // the window the composition form's coordinates belong to
  COMPOSITIONFORM form;
  std::string result;
  // While ImmNotifyIME cancels the composition: what the input method commits meanwhile is dropped.
  bool cancelling = false;
};

// The candidate window lies under a line this tall when nothing better is known.
constexpr int kDefaultLineHeight = 16;

struct ContextSlot {
  HIMC handle = 0;
  std::shared_ptr<InputContext> context;
};

ContextSlot& slot() {
  static ContextSlot s;
  if (!s.context) {
    s.context = std::make_shared<InputContext>();
    s.handle = handle_insert(HandleKind::Other, s.context);
  }
  return s;
}

std::shared_ptr<InputContext> context_of(HIMC himc) {
  if (!himc || himc != slot().handle) return nullptr;
  return slot().context;
}

}  // namespace

HIMC ImmGetContext(HWND hwnd) {
  if (!wm().find(hwnd)) return 0;
  ContextSlot& s = slot();
  s.context->window = hwnd;
  return s.handle;
}

BOOL ImmReleaseContext(HWND hwnd, HIMC context) {
  return wm().find(hwnd) && context_of(context) ? TRUE : FALSE;
}

BOOL ImmGetCompositionWindow(HIMC context, COMPOSITIONFORM* form) {
  auto c = context_of(context);
  if (!c || !form) return FALSE;
  *form = c->form;
  return TRUE;
}

BOOL ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form) {
  auto c = context_of(context);
  if (!c || !form) return FALSE;
  c->form = *form;
  HWND window = c->window;
  if (!wm().find(window)) window = wm().focus();
  if (!window) return TRUE;
  if (form->dwStyle & CFS_RECT) {
    const RECT& area = form->rcArea;
    detail::report_caret(window, POINT{form->ptCurrentPos.x, form->ptCurrentPos.y},
                         1, std::max<int>(1, area.bottom - form->ptCurrentPos.y));
  } else if (form->dwStyle & (CFS_POINT | CFS_FORCE_POSITION)) {
    int height = detail::caret_height(window);
    detail::report_caret(window, form->ptCurrentPos, 1, height > 0 ? height : kDefaultLineHeight);
  }
  return TRUE;
}

LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD length) {
  auto c = context_of(context);
  if (!c) return IMM_ERROR_GENERAL;
  if (index != GCS_RESULTSTR) return 0;
  auto size = static_cast<LONG>(c->result.size());
  if (!buffer || length == 0) return size;
  // A short buffer gets whole characters only (ansi_char_size): a lead byte without its second
  // byte is not text.
  DWORD copied = 0;
  while (copied < static_cast<DWORD>(size)) {
    const auto width = static_cast<DWORD>(ansi_char_size(c->result, copied));
    if (copied + width > length) break;
    copied += width;
  }
  std::memcpy(buffer, c->result.data(), copied);
  return static_cast<LONG>(copied);
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD) {
  auto c = context_of(context);
  if (!c || action != NI_COMPOSITIONSTR || index != CPS_CANCEL) return FALSE;
  auto* b = wm().backend();
  if (!b || c->cancelling) return TRUE;
  c->cancelling = true;
  b->end_composition();
  c->cancelling = false;
  return TRUE;
}

namespace detail {

void post_composition_result(HWND target, std::string ansi, const KeyTable& keys) {
  if (!target || ansi.empty() || slot().context->cancelling) return;
  // There is one result to read. While the window has yet to hear of the last one, a new one
  // joins it under the same message, so that neither is lost nor read twice.
  if (auto w = wm().find(target)) {
    if (wm().messages().queue_of(w->thread_id)->holds(target, WM_IME_COMPOSITION)) {
      slot().context->result += ansi;
      return;
    }
  }
  slot().context->result = std::move(ansi);
  // An ANSI window hears of a result wider than one byte as '?' in wParam; the text itself is
  // read with ImmGetCompositionStringA.
  wm().messages().post_input(target, WM_IME_COMPOSITION, '?', GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADCLAUSE,
                             keys);
}

std::string composition_result() { return slot().context->result; }

}  // namespace detail

}  // namespace win
