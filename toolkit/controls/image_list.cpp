#include "toolkit/controls/image_list.h"

#include <algorithm>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/base/color.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/image_helpers.h"

namespace toolkit {
namespace {

// The pixel row in which a key-colour strip's markers are looked for.
constexpr int MARKER_ROW = 2;

using Decoded = DecodedImage;

// Four lines one pixel either side of the frame's centre, across and down, in opaque magenta.
void draw_nine_slice_marks(gdip::GpBitmap* frame, int width, int height) {
  Canvas canvas;
  if (!canvas.create_from_image(frame)) return;
  gdip::GpPen* raw = nullptr;
  gdip::GdipCreatePen1(color_to_argb(IMAGE_LIST_KEY_COLOUR), 1.0f, gdip::UnitWorld, &raw);
  const gdip::GdipPtr<gdip::GpPen> pen(raw);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  canvas.draw_line(pen.get(), 0, h / 2 - 1, w, h / 2 - 1);
  canvas.draw_line(pen.get(), 0, h / 2 + 1, w, h / 2 + 1);
  canvas.draw_line(pen.get(), w / 2 - 1, 0, w / 2 - 1, h);
  canvas.draw_line(pen.get(), w / 2 + 1, 0, w / 2 + 1, h);
  canvas.release();
}

// The area of the source as a new bitmap of `format`, encoded as PNG (with nine-slice marks when
// asked); empty bytes when the area is not wholly inside the source.
Bytes cut_area(gdip::GpBitmap* source, int x, int y, int width, int height, gdip::PixelFormat format,
               bool nine_slice_marks = false) {
  gdip::GpBitmap* raw = nullptr;
  if (gdip::GdipCloneBitmapAreaI(x, y, width, height, format, source, &raw) != gdip::Ok) return {};
  const gdip::GdipPtr<gdip::GpBitmap> part(raw);
  if (nine_slice_marks) draw_nine_slice_marks(part.get(), width, height);
  return save_image_to_bytes(part.get());
}

}  // namespace

void ImageList::reset() { clear(IMAGE_LIST_KEY_COLOUR); }

void ImageList::clear(std::int32_t key) {
  m_strip = {};
  m_key_colour = key;
}

std::int32_t ImageList::load(const Bytes& image, std::int32_t key) {
  clear(key);
  return split_at_markers(image);
}

std::int32_t ImageList::key_colour(std::optional<std::int32_t> key) {
  store_given(m_key_colour, key);
  return m_key_colour;
}

std::int32_t ImageList::split_at_markers(const Bytes& image) {
  const Decoded source(image);
  if (source.handle() == nullptr) return count();
  m_strip.width = source.width;
  m_strip.height = source.height;

  std::vector<int> markers;
  if (source.height > MARKER_ROW) {
    const gdip::ARGB marker = color_to_argb(static_cast<std::uint32_t>(m_key_colour));
    for (int x = 1; x < source.width; ++x) {
      gdip::ARGB pixel = 0;
      gdip::GdipBitmapGetPixel(source.handle(), x, MARKER_ROW, &pixel);
      if (pixel == marker) markers.push_back(x);
    }
  }
  int start = 0;
  for (const int x : markers) {
    // Two adjacent markers enclose a frame of width 0 with no image; it still takes an index.
    const int w = x - start;
    m_strip.frames.push_back({w > 0 ? cut_area(source.handle(), start, 0, w, source.height, gdip::PixelFormat32bppARGB)
                              : Bytes{},
                        w, source.height});
    start = x + 1;
  }
  if (start < source.width) {
    const int w = source.width - start;
    m_strip.frames.push_back(
        {cut_area(source.handle(), start, 0, w, source.height, gdip::PixelFormat32bppARGB), w, source.height});
  }
  return count();
}

std::int32_t ImageList::cut_fixed(const Bytes& image, std::int32_t size, bool horizontal, bool nine_slice_marks) {
  if (size < 1) return 0;
  const Decoded source(image);
  if (source.handle() == nullptr) return 0;
  m_strip.frames.clear();
  m_strip.width = source.width;
  m_strip.height = source.height;
  const int extent = horizontal ? source.width : source.height;
  for (int at = 0; at < extent; at += size) {
    const int step = std::min(size, extent - at);
    const int x = horizontal ? at : 0;
    const int y = horizontal ? 0 : at;
    const int w = horizontal ? step : source.width;
    const int h = horizontal ? source.height : step;
    m_strip.frames.push_back({cut_area(source.handle(), x, y, w, h, gdip::PixelFormat32bppARGB, nine_slice_marks), w, h});
  }
  return count();
}

std::int32_t ImageList::cut_horizontal(const Bytes& image, std::int32_t frame_width, bool nine_slice_marks) {
  return cut_fixed(image, frame_width, true, nine_slice_marks);
}

std::int32_t ImageList::cut_vertical(const Bytes& image, std::int32_t frame_height, bool nine_slice_marks) {
  return cut_fixed(image, frame_height, false, nine_slice_marks);
}

std::int32_t ImageList::cut_frames(const Bytes& image, std::int32_t frames, std::int32_t frame_width,
                                   std::int32_t frame_height) {
  if (frames < 1 || frame_width < 1 || frame_height < 1) return 0;
  reset();
  const Decoded source(image);
  if (source.handle() == nullptr) return 0;
  gdip::PixelFormat format = gdip::PixelFormat32bppARGB;
  gdip::GdipGetImagePixelFormat(source.handle(), &format);
  for (std::int32_t i = 0; i < frames; ++i) {
    // A frame reaching past the image cannot be cut; add() refuses its empty bytes.
    add(cut_area(source.handle(), i * frame_width, 0, frame_width, frame_height, format));
  }
  return count();
}

std::int32_t ImageList::add(const Bytes& image) {
  if (image.empty()) return 0;
  const Decoded decoded(image);
  m_strip.frames.push_back({image, decoded.width, decoded.height});
  if (m_strip.height < 1) m_strip.height = decoded.height;
  m_strip.width += decoded.width;
  return count();
}

bool ImageList::remove(std::int32_t index) {
  if (index < 1 || index > count()) return false;
  const auto at = m_strip.frames.begin() + (index - 1);
  m_strip.width -= at->width;
  m_strip.frames.erase(at);
  if (m_strip.frames.empty()) {
    m_strip.width = 0;
    m_strip.height = 0;
  }
  return true;
}

bool ImageList::replace(std::int32_t index, const Bytes& image) {
  if (index < 1 || index > count() || image.empty()) return false;
  ImageFrame& f = m_strip.frames[static_cast<std::size_t>(index - 1)];
  const Decoded decoded(image);
  m_strip.width += decoded.width - f.width;
  f = {image, decoded.width, decoded.height};
  return true;
}

Bytes ImageList::frame(std::int32_t index) const {
  if (index < 1 || index > count()) return {};
  return m_strip.frames[static_cast<std::size_t>(index - 1)].image;
}

std::int32_t ImageList::frame_width(std::int32_t index) const {
  if (index < 1 || index > count()) return 0;
  return m_strip.frames[static_cast<std::size_t>(index - 1)].width;
}

std::int32_t ImageList::frame_height(std::int32_t index) const {
  if (index < 1 || index > count()) return 0;
  return m_strip.frames[static_cast<std::size_t>(index - 1)].height;
}

Bytes ImageList::join(std::optional<std::int32_t> marker) const {
  if (m_strip.frames.empty()) return {};
  int strip_width = count();
  int strip_height = 0;
  for (const ImageFrame& f : m_strip.frames) {
    strip_width += f.width;
    strip_height = std::max(strip_height, f.height);
  }
  gdip::GpBitmap* raw = nullptr;
  if (gdip::GdipCreateBitmapFromScan0(strip_width, strip_height, 0, gdip::PixelFormat32bppARGB, nullptr, &raw) !=
      gdip::Ok)
    return {};
  const gdip::GdipPtr<gdip::GpBitmap> strip(raw);
  Canvas canvas;
  if (!canvas.create_from_image(strip.get())) return {};
  // Frames are copied, not blended, so that their translucent pixels come back as they were.
  gdip::GdipSetCompositingMode(canvas.graphics(), gdip::CompositingModeSourceCopy);
  gdip::GpSolidFill* fill_raw = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(marker.value_or(m_key_colour))), &fill_raw);
  const gdip::GdipPtr<gdip::GpSolidFill> fill(fill_raw);
  float x = 0;
  for (const ImageFrame& f : m_strip.frames) {
    const Decoded decoded(f.image);
    if (decoded.handle() != nullptr) canvas.draw_image_at(decoded.handle(), x, 0);
    x += static_cast<float>(f.width + 1);
    canvas.fill_rectangle(fill.get(), x - 1, 0, 1, static_cast<float>(strip_height));
  }
  canvas.release();
  return save_image_to_bytes(strip.get());
}

}  // namespace toolkit
