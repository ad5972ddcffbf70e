#include "platform/win/clipboard.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/win/codepage.h"
#include "platform/win/global_memory.h"
#include "platform/win/kernel.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

struct ClipboardState {
  bool open = false;
  HWND owner = 0;
  DWORD thread = 0;
  // The blocks GetClipboardData answered while open: each stays valid (a program may still hold
  // one locked) until the clipboard changes or is opened again.
  std::vector<HGLOBAL> handed_out;
};

ClipboardState& state() {
  static ClipboardState s;
  return s;
}

display::Backend* open_backend() {
  ClipboardState& s = state();
  if (!s.open || s.thread != GetCurrentThreadId()) return nullptr;
  return detail::WindowManager::instance().backend();
}

void drop_handed_out() {
  ClipboardState& s = state();
  for (HGLOBAL block : s.handed_out) GlobalFree(block);
  s.handed_out.clear();
}

// The text of a block: bytes (or UTF-16 units) up to the first NUL or the block's end.
std::optional<std::string> text_of_block(UINT format, HGLOBAL block) {
  std::size_t size = GlobalSize(block);
  const void* data = GlobalLock(block);
  if (!data) return std::nullopt;
  std::string ansi;
  if (format == CF_TEXT) {
    const char* bytes = static_cast<const char*>(data);
    ansi.assign(bytes, strnlen(bytes, size));
  } else {
    std::u16string utf16(size / sizeof(char16_t), u'\0');
    std::memcpy(utf16.data(), data, utf16.size() * sizeof(char16_t));
    utf16.resize(utf16.find(u'\0') == std::u16string::npos ? utf16.size() : utf16.find(u'\0'));
    ansi = from_utf16(utf16);
  }
  GlobalUnlock(block);
  return ansi;
}

HGLOBAL block_of_text(UINT format, const std::string& ansi) {
  std::u16string utf16;
  const void* source = ansi.data();
  std::size_t bytes = ansi.size() + 1;
  if (format == CF_UNICODETEXT) {
    utf16 = to_utf16(ansi);
    source = utf16.c_str();
    bytes = (utf16.size() + 1) * sizeof(char16_t);
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  void* data = block ? GlobalLock(block) : nullptr;
  if (!data) {
    if (block) GlobalFree(block);
    return 0;
  }
  std::memcpy(data, source, bytes);
  GlobalUnlock(block);
  return block;
}

bool is_text(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }

// The desktop's clipboard holds text with the desktop's line ends, LF; the program's text has
// CR LF. Code page 936 never uses either byte inside a double-byte character.
std::string with_desktop_line_ends(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

std::string with_program_line_ends(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ClipboardState& s = state();
  if (s.open) return FALSE;
  s.open = true;
  s.owner = owner;
  s.thread = GetCurrentThreadId();
  drop_handed_out();
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& s = state();
  if (!s.open || s.thread != GetCurrentThreadId()) return FALSE;
  s.open = false;
  s.owner = 0;
  return TRUE;
}

BOOL EmptyClipboard() {
  auto* b = open_backend();
  if (!b) return FALSE;
  // What the clipboard holds stays until SetClipboardData replaces it: the window system's
  // clipboard belongs to other programs too, and a copy always sets new text right after.
  (void)b;
  drop_handed_out();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  auto* b = open_backend();
  if (!b || !is_text(format) || !data) return 0;
  auto text = text_of_block(format, data);
  if (!text) return 0;
  drop_handed_out();
  if (!b->set_clipboard_text(with_desktop_line_ends(*text))) return 0;
  // The clipboard owns the block now; it keeps the text itself.
  GlobalFree(data);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  auto* b = open_backend();
  if (!b || !is_text(format)) return 0;
  auto text = b->clipboard_text();
  if (!text) return 0;
  HGLOBAL block = block_of_text(format, with_program_line_ends(*text));
  if (block) state().handed_out.push_back(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  auto* b = detail::WindowManager::instance().backend();
  return b && is_text(format) && b->clipboard_text().has_value() ? TRUE : FALSE;
}

HWND GetOpenClipboardWindow() { return state().open ? state().owner : 0; }

}  // namespace win
