// SpectrumBars: the windowless control that shows the spectrum, a row of up to 128 vertical bars
// with a two-colour vertical gradient that fall back slowly, each under a one-pixel peak cap that
// is held and then sinks. It grows up from its bottom edge, or hangs down from its top edge. It
// takes no input and fires no events. User-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdiplus/types.h"
#include "toolkit/controls/custom_control.h"

namespace app {

inline constexpr std::size_t SPECTRUM_BINS = 128;

class SpectrumBars final : public toolkit::CustomControl {
 public:
  struct CreateOptions {
    std::int32_t parent = 0;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Colours 0xAARRGGBB; absent ones take the control's defaults.
    std::optional<gdip::ARGB> top_colour;
    std::optional<gdip::ARGB> bottom_colour;
    std::optional<std::int32_t> bar_width;
    std::optional<std::int32_t> bar_gap;
    std::optional<gdip::ARGB> peak_colour;
    bool hanging = false;
    // A white background and no peak caps.
    bool plain_mode = false;
  };

  // What set_style changes: only the given values.
  struct Style {
    std::optional<gdip::ARGB> top_colour;
    std::optional<gdip::ARGB> bottom_colour;
    std::optional<gdip::ARGB> peak_colour;
    std::optional<bool> hanging;
    std::optional<bool> plain_mode;
    std::optional<std::int32_t> bar_width;
    std::optional<std::int32_t> bar_gap;
  };

  // Answers the control index (0 when the host is not a managed window).
  std::int32_t create(win::HWND host, const CreateOptions& options);
  // Stores the given values; draws nothing (the next set_levels shows them).
  void set_style(const Style& style);
  // Takes a copy of the levels (1.0 is the control's full height) and repaints at once, pushing the
  // new picture to the screen.
  void set_levels(std::span<const float> levels);

  void paint(std::int32_t reason, std::optional<std::int32_t> extra1 = std::nullopt,
             std::optional<std::int32_t> extra2 = std::nullopt) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;
};

}  // namespace app
