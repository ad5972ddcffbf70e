// The modifier keys held for one input: what a back end reports with a key, a click or a wheel turn
// (display::input), and what the toolkit's typed input events carry.
#pragma once

namespace display::input {

struct Modifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;

  bool operator==(const Modifiers&) const = default;
};

}  // namespace display::input
