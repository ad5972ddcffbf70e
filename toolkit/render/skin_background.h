// The skin background layer of a skinned window: its shape, colour, picture (five placements or a
// nine-slice skin), the shadow frame of a window with a shadow skin, the overlay pictures and the
// border lines, drawn into the window's background layer. On a layered window every pixel outside
// the shape becomes fully transparent.
#pragma once

#include <cstdint>

namespace toolkit {

class Canvas;
class SkinWindow;

// Picture placements.
inline constexpr std::int32_t PICTURE_TOP_LEFT = 0;
inline constexpr std::int32_t PICTURE_TOP_RIGHT = 1;
inline constexpr std::int32_t PICTURE_CENTRED = 2;
inline constexpr std::int32_t PICTURE_STRETCHED = 3;
inline constexpr std::int32_t PICTURE_TILED = 4;

// Draws the window's background into its background layer through `canvas`, a canvas on that layer.
void draw_skin_background(SkinWindow& window, Canvas& canvas);

}  // namespace toolkit
