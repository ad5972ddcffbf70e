// Placement: where a new control goes on its window and how big it is. Every control class's
// creation options hold one as their first member, `place`, and hand it on to create_control:
//
//   label.create(host, {.place = {.left = 10, .top = 8, .width = 120}, .caption = "Volume"});
//
// A size left unset is the class's own: its options' DEFAULT_SIZE, or for some classes the size of
// their picture. Naming only the position never takes another class's size.
#pragma once

#include <cstdint>
#include <optional>

namespace toolkit {

// The size a class gives a control whose placement leaves it unset.
struct DefaultSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct Placement {
  // Parent control index; 0 (and any value that is no record of the window) = the window.
  std::int32_t parent = 0;
  // Position relative to the parent.
  std::int32_t left = 0;
  std::int32_t top = 0;
  // Unset: the class's default.
  std::optional<std::int32_t> width;
  std::optional<std::int32_t> height;

  // This placement with an unset width or height taken from the default.
  Placement sized(DefaultSize size) const {
    return {parent, left, top, width.value_or(size.width), height.value_or(size.height)};
  }
};

}  // namespace toolkit
