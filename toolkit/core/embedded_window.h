// EmbeddedWindow: a skinned window that follows its owner as an embedded window.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

struct EmbeddedWindow {
  win::HWND child_hwnd = 0;
  // Set once the embedded window was destroyed: the entry may be reused.
  bool is_free = false;
  // Position relative to the top-left corner of the owner's window rectangle.
  std::int32_t offset_x = 0;
  std::int32_t offset_y = 0;

  friend bool operator==(const EmbeddedWindow&, const EmbeddedWindow&) = default;
};

}  // namespace toolkit
