#include "toolkit/window/window_cursors.h"

#include <cstring>

#include "platform/win/cursor_files.h"
#include "platform/win/user.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit {

namespace {
std::uint32_t read_u16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8; }
std::uint32_t read_u32(const std::uint8_t* p) { return read_u16(p) | read_u16(p + 2) << 16; }
}  // namespace

win::HCURSOR cursor_from_bytes(const Bytes& bytes) {
  const std::size_t n = bytes.size();
  if (n <= 22) return 0;
  const std::uint8_t* p = bytes.data();
  if (read_u16(p) != 0 || read_u16(p + 2) != 2 || read_u16(p + 4) == 0) return 0;
  const int width = p[6];
  const int height = p[7];
  const std::uint32_t hot_x = read_u16(p + 10);
  const std::uint32_t hot_y = read_u16(p + 12);
  const std::size_t size = read_u32(p + 14);
  const std::size_t offset = read_u32(p + 18);
  if (offset > n || size > n - 22 || size > n - offset) return 0;
  Bytes block(size + 4);
  const std::uint32_t hot = hot_x | hot_y << 16;
  std::memcpy(block.data(), &hot, 4);
  std::memcpy(block.data() + 4, p + offset, size);
  return win::CreateIconFromResourceEx(block.data(), static_cast<win::DWORD>(block.size()), win::FALSE, 0x00030000,
                                       width, height, win::LR_DEFAULTCOLOR);
}

std::int32_t set_cursor_file(SkinWindow& window, std::int32_t number, std::optional<std::string> path) {
  SkinWindowFields& f = window.fields();
  const win::HCURSOR old = f.window_cursor;
  if (path) {
    const win::HCURSOR loaded = win::LoadCursorFromFileA(path->c_str());
    if (loaded == 0) return 0;
    f.window_cursor = loaded;
  } else {
    const win::HCURSOR loaded = load_system_cursor(number);
    if (loaded == 0) return 0;
    f.window_cursor = loaded;
  }
  if (f.hover_control == 0) {
    const win::HCURSOR previous = static_cast<win::HCURSOR>(
        win::SetClassLongA(f.hwnd, win::GCL_HCURSOR, static_cast<win::LONG>(f.window_cursor)));
    if (previous != f.window_cursor) win::DestroyCursor(previous);
  } else if (old != 0 && old != f.window_cursor) {
    win::DestroyCursor(old);
  }
  set_prop(f.hwnd, PROP_CLASS_CURSOR, f.window_cursor);
  return 1;
}

std::int32_t set_cursor_bytes(SkinWindow& window, const Bytes& bytes) {
  SkinWindowFields& f = window.fields();
  if (bytes.empty()) {
    f.window_cursor = 0;
    return 0;
  }
  const win::HCURSOR old = f.window_cursor;
  const win::HCURSOR made = bytes.size() == 1 ? load_system_cursor(bytes[0]) : cursor_from_bytes(bytes);
  if (made == 0) return 0;
  f.window_cursor = made;
  if (f.hover_control == 0) {
    win::SetClassLongA(f.hwnd, win::GCL_HCURSOR, static_cast<win::LONG>(made));
    win::SetCursor(made);
  }
  if (old != 0 && old != made) win::DestroyCursor(old);
  set_prop(f.hwnd, PROP_CLASS_CURSOR, made);
  return 1;
}

void set_control_cursor(win::HWND window, std::int32_t control_index, win::HCURSOR cursor) {
  if (cursor != 0) win::SetCursor(cursor == CONTROL_SIZING_CURSOR ? size_cursor() : cursor);
  if (control_index < 1) return;
  if (WindowRecord* record = window_record_of(window)) record->cursor_claimed = control_index;
}

}  // namespace toolkit
