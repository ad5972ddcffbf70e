/*
 * Chooses a decoder by the first bytes of the data, whatever the file was called, and lists the
 * encoders. decode_image hands the whole buffer, signature included, to the decoder it picks.
 * encoders() builds its table on the first call and returns that same table afterwards.
 */
#include "platform/gdiplus/image_codec.h"

#include <cstring>

namespace gdip::detail {

std::optional<DecodedImage> decode_image(const std::uint8_t* data, std::size_t size) {
  // Four bytes cover each read below except the PNG signature, which checks for its eight itself.
  if (data == nullptr || size < 4) return std::nullopt;
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return decode_png(data, size);
  if (data[0] == 0xFF && data[1] == 0xD8) return decode_jpeg(data, size);
  if (std::memcmp(data, "GIF8", 4) == 0) return decode_gif(data, size);
  if (data[0] == 'B' && data[1] == 'M') return decode_bmp(data, size);
  // Little-endian header words: 0, then 1 for an icon or 2 for a cursor.
  if (data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) && data[3] == 0) return decode_ico(data, size);
  return std::nullopt;
}

const std::vector<EncoderEntry>& encoders() {
  static const std::vector<EncoderEntry> list = {
      {EncoderClsidBMP, ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", {0x42, 0x4D}},
      {EncoderClsidJPEG, ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", {0xFF, 0xD8}},
      {EncoderClsidPNG, ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png",
       {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}},
  };
  return list;
}

}  // namespace gdip::detail
