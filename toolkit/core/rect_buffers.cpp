/*
 * Gives out the addresses of two static rectangles and turns a message value back into a copy of
 * one of them by comparing addresses, without dereferencing the value itself.
 */
#include "toolkit/core/rect_buffers.h"

namespace toolkit {

win::RECT& answer_rect_buffer() {
  static win::RECT buffer{};
  return buffer;
}

win::RECT& move_rect_buffer() {
  static win::RECT buffer{};
  return buffer;
}

std::optional<win::RECT> rect_from_message(win::LPARAM value) {
  if (value == 0) return std::nullopt;
  if (value == reinterpret_cast<win::LPARAM>(&answer_rect_buffer())) return answer_rect_buffer();
  if (value == reinterpret_cast<win::LPARAM>(&move_rect_buffer())) return move_rect_buffer();
  return std::nullopt;
}

}  // namespace toolkit
