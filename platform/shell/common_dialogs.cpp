#include "platform/shell/common_dialogs.h"

#include <unistd.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/display/backend.h"
#include "platform/win/codepage.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

DWORD g_last_error = 0;

BOOL fail(DWORD error) {
  g_last_error = error;
  return FALSE;
}

// Copies `text` with its NUL into a buffer of `size` bytes; false when it does not fit.
bool copy_out(const std::string& text, char* buffer, DWORD size) {
  if (!buffer || text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// Where the last path piece starts in an ANSI path: after the last '/' or '\' that is a
// character of its own (ansi_char_size), not the second byte of a double-byte one.
std::size_t name_offset(const std::string& path) {
  std::size_t start = 0;
  for (std::size_t i = 0, size = 1; i < path.size(); i += size) {
    size = ansi_char_size(path, i);
    if (size == 1 && (path[i] == '/' || path[i] == '\\')) start = i + 1;
  }
  return start;
}

// Copies as many whole characters of `text` as fit, with a NUL, into a buffer of `size` bytes:
// a short buffer gets the start of the text, never a lead byte without its second byte.
void copy_whole_characters(const std::string& text, char* buffer, DWORD size) {
  if (!buffer || size == 0) return;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t width = ansi_char_size(text, end);
    if (end + width + 1 > size) break;
    end += width;
  }
  std::memcpy(buffer, text.data(), end);
  buffer[end] = '\0';
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
  g_last_error = 0;
  if (!request) return fail(CDERR_STRUCTSIZE);
  DWORD size = request->lStructSize;
  if (size != sizeof(OPENFILENAMEA) && size != kOpenFileNameSize32 && size != kOpenFileNameSize32Ex) {
    return fail(CDERR_STRUCTSIZE);
  }
  auto* b = detail::WindowManager::instance().backend();
  if (!b || !request->lpstrFile || request->nMaxFile == 0) return fail(CDERR_DIALOGFAILURE);
  display::OpenFileRequest ask;
  ask.owner = request->hwndOwner;
  if (request->lpstrTitle) ask.title = request->lpstrTitle;
  ask.filters = display::parse_file_filter(request->lpstrFilter);
  ask.filter_index = request->nFilterIndex == 0 ? 1 : static_cast<int>(request->nFilterIndex);
  if (request->lpstrInitialDir) ask.folder = request->lpstrInitialDir;
  auto chosen = b->choose_file_to_open(ask);
  if (!chosen || chosen->empty()) return FALSE;
  if (!copy_out(*chosen, request->lpstrFile, request->nMaxFile)) return fail(FNERR_BUFFERTOOSMALL);
  std::size_t offset = name_offset(*chosen);
  std::string name = chosen->substr(offset);
  std::size_t dot = name.rfind('.');
  request->nFileOffset = static_cast<WORD>(offset);
  request->nFileExtension = dot == std::string::npos ? 0 : static_cast<WORD>(offset + dot + 1);
  copy_whole_characters(name, request->lpstrFileTitle, request->nMaxFileTitle);
  if (!(request->Flags & OFN_NOCHANGEDIR) && offset > 0) {
    // As the system's dialog leaves it: the current directory is the chosen file's folder.
    std::string folder = ansi_to_utf8(chosen->substr(0, offset > 1 ? offset - 1 : offset));
    if (::chdir(folder.c_str()) != 0) {
      // The folder went away meanwhile: the current directory stays.
    }
  }
  return TRUE;
}

BOOL ChooseColorA(CHOOSECOLORA* request) {
  g_last_error = 0;
  if (!request) return fail(CDERR_STRUCTSIZE);
  if (request->lStructSize != sizeof(CHOOSECOLORA) && request->lStructSize != kChooseColorSize32) {
    return fail(CDERR_STRUCTSIZE);
  }
  auto* b = detail::WindowManager::instance().backend();
  if (!b) return fail(CDERR_DIALOGFAILURE);
  std::array<COLORREF, 16> custom{};
  if (request->lpCustColors) std::memcpy(custom.data(), request->lpCustColors, sizeof custom);
  COLORREF initial = (request->Flags & CC_RGBINIT) ? request->rgbResult : 0;
  auto chosen = b->choose_colour(request->hwndOwner, initial, custom);
  if (request->lpCustColors) std::memcpy(request->lpCustColors, custom.data(), sizeof custom);
  if (!chosen) return FALSE;
  request->rgbResult = *chosen & 0x00FFFFFF;
  return TRUE;
}

DWORD CommDlgExtendedError() { return g_last_error; }

}  // namespace win
