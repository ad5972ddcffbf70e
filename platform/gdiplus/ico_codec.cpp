// Icon files: the largest image of the directory (deepest colour on a tie), stored as PNG or as
// a device-independent bitmap with its AND mask.
#include <cstring>

#include "platform/gdiplus/image_codec.h"

namespace gdip::detail {

std::optional<DecodedImage> decode_ico(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return std::nullopt;
  int count = data[4] | (data[5] << 8);
  // The directory is a 6-byte header and 16 bytes per entry, so two entries need at least 38
  // bytes.
  if (count < 1 || 6 + static_cast<std::size_t>(count) * 16 > size) return std::nullopt;
  int best = -1;
  long best_area = -1;
  int best_bits = -1;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* e = data + 6 + i * 16;
    // A stored 0 stands for 256, which does not fit in a byte.
    long w = e[0] == 0 ? 256 : e[0], h = e[1] == 0 ? 256 : e[1];
    int bits = e[6] | (e[7] << 8);
    if (w * h > best_area || (w * h == best_area && bits > best_bits)) {
      best = i;
      best_area = w * h;
      best_bits = bits;
    }
  }
  const std::uint8_t* e = data + 6 + best * 16;
  // The top byte is widened before its shift, because 0x80 or more shifted by 24 would run into
  // the sign bit of an int.
  std::size_t length = e[8] | (e[9] << 8) | (e[10] << 16) | (static_cast<std::size_t>(e[11]) << 24);
  std::size_t offset = e[12] | (e[13] << 8) | (e[14] << 16) | (static_cast<std::size_t>(e[15]) << 24);
  // The offset is checked first so that size - offset cannot wrap; adding offset and length
  // instead could.
  if (offset >= size || length > size - offset) return std::nullopt;
  std::optional<DecodedImage> image;
  if (length >= 8 && std::memcmp(data + offset, "\x89PNG\r\n\x1a\n", 8) == 0) image = decode_png(data + offset, length);
  else image = decode_dib(data + offset, length, 0, true);
  if (image) {
    // Replaces the format the inner PNG or bitmap decoder reported, since the container was an
    // icon.
    image->format = ImageFormatIcon;
    image->pixel_format = PixelFormat32bppARGB;
  }
  return image;
}

}  // namespace gdip::detail
