// GIF through giflib: every frame composed onto the logical screen as a player shows it
// (transparency and the disposal methods), with its delay and the loop count.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/gdiplus/image_codec.h"

namespace gdip::detail {
namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

int read_bytes(GifFileType* gif, GifByteType* buffer, int count) {
  auto* reader = static_cast<Reader*>(gif->UserData);
  std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), reader->size - reader->position);
  std::memcpy(buffer, reader->data + reader->position, n);
  reader->position += n;
  return static_cast<int>(n);
}

std::uint16_t loop_count_of(const GifFileType* gif) {
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int k = 0; k + 1 < image.ExtensionBlockCount; ++k) {
      const ExtensionBlock& block = image.ExtensionBlocks[k];
      if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
          std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
        const ExtensionBlock& data = image.ExtensionBlocks[k + 1];
        if (data.ByteCount >= 3 && data.Bytes[0] == 1)
          return static_cast<std::uint16_t>(data.Bytes[1] | (data.Bytes[2] << 8));
      }
    }
  }
  return 0;
}

struct GifClose {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

}  // namespace

std::optional<DecodedImage> decode_gif(const std::uint8_t* data, std::size_t size) {
  Reader reader{data, size, 0};
  int error = 0;
  // The library's state is closed on every way out, an exception for memory included.
  std::unique_ptr<GifFileType, GifClose> file(DGifOpen(&reader, read_bytes, &error));
  GifFileType* gif = file.get();
  if (gif == nullptr) return std::nullopt;
  // Every frame is kept as a whole screen: the frames together must fit the budget.
  if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1 || !image_fits_budget(gif->SWidth, gif->SHeight, gif->ImageCount))
    return std::nullopt;
  int w = gif->SWidth, h = gif->SHeight;
  std::vector<std::uint32_t> canvas(static_cast<std::size_t>(w) * h, 0);
  DecodedImage out;
  out.format = ImageFormatGIF;
  out.pixel_format = PixelFormat32bppARGB;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    std::vector<std::uint32_t> before = canvas;
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y) {
      int cy = d.Top + y;
      if (cy < 0 || cy >= h) continue;
      for (int x = 0; x < d.Width; ++x) {
        int cx = d.Left + x;
        if (cx < 0 || cx >= w) continue;
        int index = image.RasterBits[static_cast<std::size_t>(y) * d.Width + x];
        if (index == control.TransparentColor || map == nullptr || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        canvas[static_cast<std::size_t>(cy) * w + cx] = 0xFF000000u | (ARGB{c.Red} << 16) | (ARGB{c.Green} << 8) | c.Blue;
      }
    }
    SurfacePtr frame = make_surface(w, h);
    if (!frame) break;
    for (int y = 0; y < h; ++y) std::memcpy(surface_row(frame.get(), y), canvas.data() + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w) * 4);
    cairo_surface_mark_dirty(frame.get());
    out.frames.push_back(std::move(frame));
    out.delays.push_back(static_cast<std::uint32_t>(std::max(control.DelayTime, 0)));
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      for (int y = std::max(0, d.Top); y < std::min(h, d.Top + d.Height); ++y)
        for (int x = std::max(0, d.Left); x < std::min(w, d.Left + d.Width); ++x) canvas[static_cast<std::size_t>(y) * w + x] = 0;
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = std::move(before);
    }
  }
  out.loop_count = loop_count_of(gif);
  out.animated = out.frames.size() > 1;
  if (out.frames.empty()) return std::nullopt;
  return out;
}

}  // namespace gdip::detail
