// The skin background layer of a skinned window: its shape, colour, picture (five placements or a
// nine-slice skin), the shadow frame of a window with a shadow skin, the overlay pictures and the
// border lines, drawn into the window's background layer. On a layered window every pixel outside
// the shape becomes fully transparent.
#pragma once

#include <cstdint>

#include "toolkit/core/skin_window_fields.h"  // the picture placements (PICTURE_*)

namespace toolkit {

class Canvas;
class SkinWindow;

// Draws the window's background into its background layer through `canvas`, a canvas on that layer.
void draw_skin_background(SkinWindow& window, Canvas& canvas);

}  // namespace toolkit
