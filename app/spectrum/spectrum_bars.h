// SpectrumBars: the windowless control that shows the spectrum, a row of up to 128 vertical bars
// with a two-colour vertical gradient that fall back slowly, each under a one-pixel peak cap that
// is held and then sinks. It grows up from its bottom edge, or hangs down from its top edge. It
// takes no input and fires no events. User-interface thread only.
//
// Every paint is one animation frame, whatever asked for it: a bar jumps up to its level at once
// and falls BAR_FALL_STEP pixels a frame; its cap follows every rise, is held PEAK_HOLD_FRAMES
// frames, then sinks a pixel a frame down to PEAK_FLOOR. The animation advances even when there is
// nothing to draw on (the control hidden or its window not yet shown).
//
// The control owns its levels and animation arrays; its layer is the control base's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/types.h"
#include "platform/win/gdi_handles.h"
#include "toolkit/controls/custom_control.h"

namespace app {

inline constexpr std::size_t SPECTRUM_BINS = 128;

// The animation: pixels a falling bar loses per frame, frames a cap is held after its last rise,
// and the lowest height a sinking cap stops at.
inline constexpr std::int32_t BAR_FALL_STEP = 2;
inline constexpr std::int32_t PEAK_HOLD_FRAMES = 20;
inline constexpr std::int32_t PEAK_FLOOR = 3;

class SpectrumBars final : public toolkit::CopiesFrom<SpectrumBars, toolkit::CustomControl> {
 public:
  struct CreateOptions {
    static constexpr toolkit::DefaultSize DEFAULT_SIZE{0, 0};
    toolkit::Placement place;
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
  // Stores the given values; draws nothing (the next set_levels shows them). A bar width or gap
  // below 1 is kept as given and drawn as 1; one wider than the control is kept and shows no bar.
  void set_style(const Style& style);
  // Takes a copy of the levels (1.0 is the control's full height; bars beyond the given levels
  // read 0) and repaints at once, pushing the new picture to the screen.
  void set_levels(std::span<const float> levels);

  // The levels last given (at most SPECTRUM_BINS of them).
  std::span<const float> levels() const { return {m_frames.levels.data(), m_frames.level_count}; }
  gdip::ARGB top_colour() const { return m_look.top_colour; }
  gdip::ARGB bottom_colour() const { return m_look.bottom_colour; }
  gdip::ARGB peak_colour() const { return m_look.peak_colour; }
  std::int32_t bar_width() const { return m_look.bar_width; }
  std::int32_t bar_gap() const { return m_look.bar_gap; }
  bool hanging() const { return m_look.hanging; }
  bool plain_mode() const { return m_look.plain_mode; }

  void paint(toolkit::PaintReason reason) override;
  // The control adds no handling of its own: geometry and visibility go to the control base.
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 private:
  // One frame of bar k (0-based) towards the target height: the falling bar, and the cap unless
  // in plain mode.
  void advance(std::size_t k, std::int32_t target);

  // What carries the animation from one paint to the next, and the levels it moves towards.
  struct Frames {
    std::array<std::int32_t, SPECTRUM_BINS> shown_heights{};
    std::array<std::int32_t, SPECTRUM_BINS> peak_heights{};
    std::array<std::int32_t, SPECTRUM_BINS> peak_hold{};
    std::array<float, SPECTRUM_BINS> levels{};
    std::size_t level_count = 0;
  };
  struct Look {
    gdip::ARGB top_colour = 0;
    gdip::ARGB bottom_colour = 0;
    gdip::ARGB peak_colour = 0;
    std::int32_t bar_width = 10;
    std::int32_t bar_gap = 1;
    bool hanging = false;
    bool plain_mode = false;
  };

  // A memory DC of 32-bit premultiplied pixels and those pixels.
  struct PixelSheet {
    win::UniqueDc dc;
    std::uint32_t* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Row y from the top (the DC's bitmap keeps its bottom row first).
    std::uint32_t* row(std::int32_t y) const {
      return bits + static_cast<std::ptrdiff_t>(height - 1 - y) * width;
    }
    bool make(std::int32_t w, std::int32_t h);
  };

  // Where a frame's bars and caps lie: one bar and one cap per column (an empty rectangle where
  // there is none), and what places them.
  struct Layout {
    std::array<gdip::GpRect, SPECTRUM_BINS> bars{};
    std::array<gdip::GpRect, SPECTRUM_BINS> caps{};
    std::size_t columns = 0;
    std::int32_t bar_width = 0;
    std::int32_t pitch = 0;
    bool hanging = false;
    bool operator==(const Layout&) const;
  };

  // What a frame is made from and in, for a control w x h, made again when the size or the look
  // changes. `sheet` holds what every bar would show at full height: rows 0 to h - 1 the gradient
  // over the background, as the fills would leave them; row h the cap colour over the background;
  // row h + 1 the background alone (white in plain mode, else transparent). A frame is put
  // together in `frame` from the sheet's pixels and copied to the layer whole, which costs far
  // less than filling each bar and cap as a shape.
  struct GradientCache {
    PixelSheet sheet;
    PixelSheet frame;
    // Where the bars and caps of the frame in `frame` (and in the layer) lie, when known.
    std::optional<Layout> drawn;
    gdip::ARGB top = 0;
    gdip::ARGB bottom = 0;
    gdip::ARGB peak = 0;
    bool plain_mode = false;
  };
  // The cache for a control w x h; false when there is nothing to draw from (h below 1, or no
  // memory).
  bool gradient_sheet(std::int32_t w, std::int32_t h);
  // Puts the frame of these bars and caps together from the sheet and copies it to the target.
  void draw_frame(win::HDC target, std::span<const gdip::GpRect> bars, std::span<const gdip::GpRect> caps) const;
  // Draws in the frame only the rows of each column that differ between the frame drawn last and
  // `next` (neighbouring columns' rows joined where one rectangle costs less than several), and
  // copies them to the layer; answers the rectangles drawn (layer coordinates, not overlapping).
  std::vector<win::RECT> draw_changes(win::HDC layer, const Layout& next) const;
  // Redraws the rectangle of the frame from the sheet, as the frame of `layout` has it.
  void redraw_rect(const win::RECT& r, const Layout& layout) const;
  // Whether the cap colour hides what lies under it.
  bool opaque_caps() const { return (m_look.peak_colour >> 24) == 0xFF; }

  // A copy takes the levels, the animation and the look; the cache is made again for it.
  Frames m_frames;
  Look m_look;
  toolkit::Fresh<GradientCache> m_gradient;
};

}  // namespace app
