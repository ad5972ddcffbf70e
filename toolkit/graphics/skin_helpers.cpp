#include "toolkit/graphics/skin_helpers.h"

#include <algorithm>

#include "platform/win/user.h"

namespace toolkit {

std::int32_t add_round_rect_path(gdip::GpPath* path, float left, float top, float width, float height,
                                 std::int32_t corner) {
  if (corner == 0 || corner == -1) return gdip::GdipAddPathRectangle(path, left, top, width, height);
  const std::int32_t d = std::clamp(corner, 1, 100);
  const float right = left + width;
  const float bottom = top + height;
  auto t = [](float v) { return static_cast<std::int32_t>(v); };
  gdip::GdipAddPathArcI(path, t(right - static_cast<float>(d)), t(top), d, d, 270, 90);
  gdip::GdipAddPathArcI(path, t(right - static_cast<float>(d)), t(bottom - static_cast<float>(d)), d, d, 0, 90);
  gdip::GdipAddPathArcI(path, t(left), t(bottom - static_cast<float>(d)), d, d, 90, 90);
  gdip::GdipAddPathArcI(path, t(left), t(top), d, d, 180, 90);
  gdip::GdipAddPathLine(path, left + static_cast<float>(d), top, right - static_cast<float>(d) / 2, top);
  return gdip::GdipClosePathFigure(path);
}

std::int32_t is_layered_window(win::HWND window) {
  return (static_cast<std::uint32_t>(win::GetWindowLongA(window, win::GWL_EXSTYLE)) & win::WS_EX_LAYERED) != 0 ? 1 : 0;
}

}  // namespace toolkit
