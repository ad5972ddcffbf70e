/*
 * Turns cursor and icon bytes into handles whose pixels are premultiplied BGRA. A cursor file is
 * read whole; the hot spot and image of its first directory entry are joined into the layout of a
 * cursor resource, which then takes the same path as a resource already in memory. Sizes and
 * offsets are checked against the byte count before pixels are read, and a refusal returns 0
 * before a handle is made.
 */
#include "platform/win/cursor_files.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/handles.h"
#include "platform/win/input_router.h"

namespace win {

namespace {

// Assembled byte by byte, so `p` needs no alignment. The caller must have checked that the bytes
// exist.
std::uint32_t read_u16(const BYTE* p) { return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8; }
std::uint32_t read_u32(const BYTE* p) { return read_u16(p) | read_u16(p + 2) << 16; }

constexpr std::size_t DIR_HEADER = 6;
constexpr std::size_t DIR_ENTRY = 16;
constexpr std::size_t INFO_HEADER = 40;
// Larger cursors than this are refused, so a header cannot ask for a huge allocation.
constexpr std::int32_t MAX_SIDE = 256;

// Bytes per row of a bitmap of `bits` per pixel, padded to 32 bits.
std::size_t row_bytes(std::int32_t width, std::int32_t bits) {
  // Rounds the bits up to whole 32-bit words: 33 pixels of 1 bit give (33 + 31) / 32 = 2 words, 8
  // bytes; 3 pixels of 24 bits give 3 words, 12 bytes.
  return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

// Decodes the DIB of a cursor image into premultiplied BGRA, top row first.
bool decode_dib(const BYTE* data, std::size_t size, detail::OwnedImage& out) {
  // The size test comes first because it makes the fixed header fields readable. A header may be
  // longer than 40 bytes; palette and rows are then found from its stated length.
  if (size < INFO_HEADER || read_u32(data) < INFO_HEADER) return false;
  const std::uint32_t header = read_u32(data);
  const auto width = static_cast<std::int32_t>(read_u32(data + 4));
  const auto doubled = static_cast<std::int32_t>(read_u32(data + 8));
  const std::uint32_t planes = read_u16(data + 12);
  const std::uint32_t bits = read_u16(data + 14);
  const std::uint32_t compression = read_u32(data + 16);
  // The stored height counts colour rows plus mask rows, so it must be even. A top-down image,
  // with its negative height, is refused here too.
  if (planes != 1 || compression != 0 || width <= 0 || width > MAX_SIDE || doubled <= 0 || doubled % 2 != 0 ||
      doubled / 2 > MAX_SIDE) {
    return false;
  }
  if (bits != 1 && bits != 24 && bits != 32) return false;
  const std::int32_t height = doubled / 2;
  const std::size_t palette = bits == 1 ? 2 * 4 : 0;
  const std::size_t colour_row = row_bytes(width, static_cast<std::int32_t>(bits));
  const std::size_t mask_row = row_bytes(width, 1);
  const std::size_t colour_at = header + palette;
  const std::size_t mask_at = colour_at + colour_row * static_cast<std::size_t>(height);
  // `mask_at` is compared before it is subtracted, so the subtraction cannot wrap. A 32x32 image
  // of 32 bits with a 40-byte header has its mask at 40 + 4096 = 4136 and needs 4136 + 128 = 4264
  // bytes.
  if (header > size || mask_at > size || mask_row * static_cast<std::size_t>(height) > size - mask_at) return false;

  out = detail::OwnedImage(width, height);
  for (std::int32_t row = 0; row < height; ++row) {
    const BYTE* colours = data + colour_at + colour_row * static_cast<std::size_t>(height - 1 - row);
    const BYTE* mask = data + mask_at + mask_row * static_cast<std::size_t>(height - 1 - row);
    for (std::int32_t x = 0; x < width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      const bool transparent = (mask[x / 8] >> (7 - x % 8) & 1) != 0;
      std::uint32_t b = 0, g = 0, r = 0, a = 255;
      if (bits == 32) {
        const BYTE* p = colours + static_cast<std::size_t>(x) * 4;
        b = p[0];
        g = p[1];
        r = p[2];
        a = p[3];
      } else if (bits == 24) {
        const BYTE* p = colours + static_cast<std::size_t>(x) * 3;
        b = p[0];
        g = p[1];
        r = p[2];
      } else {
        const BYTE* entry = data + header + ((colours[x / 8] >> (7 - x % 8) & 1) != 0 ? 4 : 0);
        b = entry[0];
        g = entry[1];
        r = entry[2];
      }
      // A 32-bit image brings its own alpha and its mask is ignored; at the other depths the mask
      // bit alone decides between 0 and 255.
      if (bits != 32 && transparent) a = 0;
      // Colours are scaled by alpha, rounding down: r = 200 with a = 128 is stored as 100.
      out.at(x, row) = a << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
    }
  }
  return true;
}

}  // namespace

HICON CreateIconFromResourceEx(const BYTE* data, DWORD size, BOOL icon, DWORD, int width, int height, UINT) {
  // A cursor's image follows its hot spot; an icon's starts at once.
  const std::size_t skip = icon != FALSE ? 0 : 4;
  // Also keeps `size - skip` from wrapping, and covers the four hot spot bytes read below.
  if (data == nullptr || size < skip + INFO_HEADER) return 0;
  auto cursor = std::make_shared<detail::CursorObject>();
  if (!decode_dib(data + skip, size - skip, cursor->image)) return 0;
  if ((width != 0 && width != cursor->image.width) || (height != 0 && height != cursor->image.height)) return 0;
  cursor->has_image = true;
  if (icon != FALSE) return handle_insert(HandleKind::Icon, cursor);
  cursor->hot_spot = POINT{static_cast<LONG>(read_u16(data)), static_cast<LONG>(read_u16(data + 2))};
  return handle_insert(HandleKind::Cursor, cursor);
}

HICON CreateIconFromResource(const BYTE* data, DWORD size, BOOL icon, DWORD version) {
  return CreateIconFromResourceEx(data, size, icon, version, 0, 0, LR_DEFAULTCOLOR);
}

BOOL DestroyIcon(HICON icon) { return handle_erase(icon, HandleKind::Icon) ? TRUE : FALSE; }

HCURSOR LoadCursorFromFileA(const char* path) {
  if (path == nullptr) return 0;
  std::ifstream file(file_system_path(path), std::ios::binary);
  if (!file) return 0;
  const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t n = bytes.size();
  if (n < DIR_HEADER + DIR_ENTRY) return 0;
  const BYTE* p = bytes.data();
  if (read_u16(p) != 0 || read_u16(p + 2) != 2 || read_u16(p + 4) == 0) return 0;
  const BYTE* entry = p + DIR_HEADER;
  const std::size_t image_size = read_u32(entry + 8);
  const std::size_t offset = read_u32(entry + 12);
  // Testing the offset first keeps `n - offset` from wrapping; the second test also bounds the
  // allocation below by the file's length.
  if (offset > n || image_size > n - offset) return 0;
  std::vector<BYTE> resource(4 + image_size);
  std::memcpy(resource.data(), entry + 4, 4);  // hot spot x and y
  std::memcpy(resource.data() + 4, p + offset, image_size);
  // The entry's width and height are single bytes, where 0 stands for 256. Passed on, 0 means no
  // comparison, so the image's own size is taken.
  return CreateIconFromResourceEx(resource.data(), static_cast<DWORD>(resource.size()), FALSE, 0x00030000, entry[0],
                                  entry[1], LR_DEFAULTCOLOR);
}

}  // namespace win
