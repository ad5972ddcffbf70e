// Rounded-rectangle outlines for GDI+ paths.
#pragma once

#include "platform/gdiplus/gdiplus.h"

namespace toolkit {

// Adds the rectangle (x, y, width, height) to the path with rounded corners whose arcs have the
// diameter `corner`, held within 1 to 100, as one closed figure. A corner of 0 or -1 adds the
// plain rectangle. The path keeps whatever GDI+ accepted.
void add_rounded_rect_path(gdip::GpPath* path, float x, float y, float width, float height, float corner);

}  // namespace toolkit
