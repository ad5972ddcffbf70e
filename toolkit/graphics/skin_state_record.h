// SkinStateRecord: what a four-state skin painter keeps for one state.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/base/value_records.h"

namespace toolkit {

// The corner mode a caller gives a state record: 0 paints by the band markers or band rectangle,
// CORNER_MODE_TARGET_SIZE cuts the image by the painter's border width into the target size.
inline constexpr std::int32_t CORNER_MODE_TARGET_SIZE = 1;

struct SkinStateRecord {
  // Source rectangles of the nine parts of the image: top-left, bottom-left, top-right,
  // bottom-right, left edge, top edge, right edge, bottom edge, centre.
  std::vector<RectF> source_rects = std::vector<RectF>(9);
  // The state's encoded image; empty paints nothing.
  Bytes image;
  // The image carries no band markers on either axis.
  bool unsliced = false;
  // 0 or CORNER_MODE_TARGET_SIZE, as the caller gave it.
  std::int32_t corner_mode = 0;
  // Stretch band of an unsliced image (x, y, width, height); in colour mode record 0 keeps the four
  // state colours here (normal, hover, pressed, disabled, as ARGB values).
  Int4Record band_rect;
  // Its width and height are the target size of corner-mode painting.
  RectF target_rect;
  // Window whose size becomes the target size before corner-mode painting, 0 = keep target_rect;
  // in colour mode record 0 keeps the pen's dash style here.
  std::int32_t target_window = 0;
  // 1-based control index in target_window; 0 = the window itself.
  std::int32_t target_control = 0;

  friend bool operator==(const SkinStateRecord&, const SkinStateRecord&) = default;
};

}  // namespace toolkit
