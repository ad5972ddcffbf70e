// The pixels of an owned image (surface.h): making one and copying an area between two.
#include <algorithm>
#include <cstring>

#include "platform/win/surface.h"

namespace win::detail {

// A negative size becomes 0 and gives an empty image. The pixel count comes from the members, so
// width and height must be declared before pixels.
OwnedImage::OwnedImage(int w, int h)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u) {}

void copy_image_area(const OwnedImage& from, OwnedImage& to, const RECT& area) {
  const int left = std::max<int>(area.left, 0);
  const int top = std::max<int>(area.top, 0);
  const int right = std::min({static_cast<int>(area.right), from.width, to.width});
  const int bottom = std::min({static_cast<int>(area.bottom), from.height, to.height});
  // A negative width would turn into a huge size_t in memcpy; an empty height merely skips the
  // loop.
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    // Rows are packed without padding, so the source row starts at y * from.width.
    const std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(from.width) + left;
    std::memcpy(&to.at(left, y), from.pixels.data() + offset, static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
  }
}

}  // namespace win::detail
