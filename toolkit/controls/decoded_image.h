// An encoded image decoded for drawing, with its pixel size: 0 x 0 and no image when the bytes are
// empty or do not decode. The image is released with the object.
#pragma once

#include "toolkit/base/value_records.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {

struct DecodedImage {
  GdipImage image;
  int width = 0;
  int height = 0;

  explicit DecodedImage(const Bytes& bytes) {
    if (bytes.empty()) return;
    image.load_from_stream(bytes);
    if (image.handle() == nullptr) return;
    const ImageSize s = image_size_of(image.handle());
    width = static_cast<int>(s.width);
    height = static_cast<int>(s.height);
  }
  gdip::GpImage* handle() const { return image.handle(); }
};

}  // namespace toolkit
