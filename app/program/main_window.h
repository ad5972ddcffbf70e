// The main window: built once at start-up, hidden, with its title strip (logo, title and caption
// buttons, shown while the mouse is over the window), its menu, both spectrum bar controls and the
// grid stripes that cut the bars into cells for the grid styles. Applying the settings fits it to
// the stored width and shows it.
#pragma once

#include <cstdint>
#include <string_view>

namespace app {

inline constexpr std::int32_t MAIN_WINDOW_WIDTH = 650;
inline constexpr std::int32_t MAIN_WINDOW_HEIGHT = 320;
inline constexpr std::string_view MAIN_WINDOW_CLASS = "velmoraview";
inline constexpr std::int32_t MAIN_BACKGROUND_COLOUR = 0x222222;
inline constexpr std::int32_t MAIN_BACKGROUND_OPACITY = 240;

// The spectrum controls: inset this far from both sides, the upper one at this top, the lower one
// this far below it; both this high as built (the style gives them their heights).
inline constexpr std::int32_t SPECTRUM_LEFT = 25;
inline constexpr std::int32_t SPECTRUM_TOP = 90;
inline constexpr std::int32_t SPECTRUM_BUILT_HEIGHT = 70;
inline constexpr std::int32_t SPECTRUM_SPACING = 3;
inline constexpr std::int32_t BUILT_BAR_WIDTH = 4;
inline constexpr std::int32_t BUILT_BAR_GAP = 2;

// The caption button bar's left edge lies this far left of the window's right edge.
inline constexpr std::int32_t CAPTION_BAR_FROM_RIGHT = 105;
// The first grid stripe's top edge.
inline constexpr std::int32_t STRIPE_FIRST_TOP = 92;

void create_main_window();

}  // namespace app
