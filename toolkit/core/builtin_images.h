// The toolkit's built-in pictures (arrows, marks, scroll-bar and progress-bar pieces, caption
// button strips, the glow line), drawn at start-up and kept as PNG bytes.
#pragma once

#include "toolkit/base/value_records.h"

namespace toolkit {

struct BuiltinImages {
  Bytes arrow_image;             // 7 x 5
  Bytes check_box_mark_image;    // 13 x 12
  Bytes dropdown_arrow_image;    // 10 x 10
  Bytes menu_radio_image;        // 14 x 14
  Bytes menu_check_image;        // 14 x 14
  Bytes scroll_bar_image;        // 14 x 14, the square scroll bar's chevron
  Bytes progress_images[3];      // 161 x 28, 90 x 24, 126 x 23
  Bytes caption_sprites;         // 925 x 20, frames on the key colour 0x7F007F
  Bytes caption_sprites_alt;     // 554 x 20
  Bytes glow_line_image;         // 481 x 7
  // Six 21 x 20 frames on the key colour 0xFF00FF: large tick, box, tick, tick, box, box.
  Bytes check_box_strip;         // 131 x 20
  // Five 14 x 14 frames on the key colour 0xFF00FF: ring, dot, dot, ring, ring.
  Bytes radio_strip;             // 74 x 14
};

BuiltinImages& builtin_images();
// Draws the pictures into builtin_images() (GDI+ must be running).
void load_builtin_images();

}  // namespace toolkit
