// The pixel size of a GDI+ image, read with the two size queries (their statuses are not kept;
// an invalid image reads as 0 x 0).
#pragma once

#include "platform/gdiplus/gdiplus.h"

namespace toolkit {

struct ImageSize {
  gdip::UINT width = 0;
  gdip::UINT height = 0;
};

inline ImageSize image_size_of(gdip::GpImage* image) {
  ImageSize s;
  gdip::GdipGetImageWidth(image, &s.width);
  gdip::GdipGetImageHeight(image, &s.height);
  return s;
}

}  // namespace toolkit
