// GIF through giflib: each frame kept as its own rectangle of pixels with its disposal, and
// composed onto the logical screen as a player shows it (transparency and the disposal methods)
// when it is selected; with each frame's delay and the loop count.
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

// A frame's rectangle clipped to the screen, in pixels.
std::int64_t clipped_area(const GifImageDesc& d, int w, int h) {
  const std::int64_t cw = std::max(0, std::min(w, d.Left + d.Width) - std::max(0, d.Left));
  const std::int64_t ch = std::max(0, std::min(h, d.Top + d.Height) - std::max(0, d.Top));
  return cw * ch;
}

// The frames must fit the budget one by one and together, the composed screen too, and the screen
// may reach beyond what the frames cover only by kMaxUnfilledScreenPixels.
bool gif_fits_budget(const GifFileType* gif) {
  if (gif->ImageCount < 1 || !image_fits_budget(gif->SWidth, gif->SHeight)) return false;
  std::int64_t frames = 0;
  for (int i = 0; i < gif->ImageCount; ++i) {
    frames += clipped_area(gif->SavedImages[i].ImageDesc, gif->SWidth, gif->SHeight);
    if (frames > kMaxImagePixels) return false;
  }
  return std::int64_t{gif->SWidth} * gif->SHeight <= frames + kMaxUnfilledScreenPixels;
}

// Walks the file's blocks before the library reads any scan data, which it would read into a
// raster of each frame's claimed size: the screen must fit the budget, and so must the frames'
// claimed areas together. A file that ends early or holds an unknown block is left to the
// library to refuse.
bool gif_claims_fit_budget(const std::uint8_t* data, std::size_t size) {
  if (size < 13) return true;
  auto word = [data](std::size_t at) { return static_cast<std::int64_t>(data[at] | (data[at + 1] << 8)); };
  if (!image_fits_budget(word(6), word(8))) return false;
  auto colour_table = [](std::uint8_t packed) -> std::size_t {
    return (packed & 0x80) != 0 ? 3u << ((packed & 7) + 1) : 0;
  };
  std::size_t at = 13 + colour_table(data[10]);
  // Skips a run of sub-blocks; false when the file ends inside it.
  auto skip_sub_blocks = [&]() {
    while (at < size) {
      const std::size_t length = data[at];
      at += 1 + length;
      if (length == 0) return true;
    }
    return false;
  };
  std::int64_t claimed = 0;
  while (at < size) {
    const std::uint8_t kind = data[at++];
    if (kind == 0x21) {  // an extension: its label, then sub-blocks
      ++at;
      if (!skip_sub_blocks()) return true;
    } else if (kind == 0x2C) {  // an image: its descriptor, colour table, code size, sub-blocks
      if (at + 9 > size) return true;
      claimed += word(at + 4) * word(at + 6);
      if (claimed > kMaxImagePixels) return false;
      at += 9 + colour_table(data[at + 8]) + 1;
      if (!skip_sub_blocks()) return true;
    } else {
      return true;  // the trailer, or something the library refuses
    }
  }
  return true;
}

}  // namespace

SurfacePtr FrameSequence::compose(std::size_t index) const {
  SurfacePtr screen = make_surface(width, height);
  if (!screen || index >= frames.size()) return nullptr;
  cairo_surface_flush(screen.get());
  std::vector<std::uint32_t> before;
  for (std::size_t i = 0; i <= index; ++i) {
    const Frame& f = frames[i];
    // A frame wholly off the screen draws nothing and leaves nothing to dispose of.
    if (f.width == 0 || f.height == 0) continue;
    const bool last = i == index;
    if (!last && f.disposal == DISPOSE_PREVIOUS) {
      before.resize(f.pixels.size());
      for (int y = 0; y < f.height; ++y)
        std::memcpy(before.data() + static_cast<std::size_t>(y) * f.width, surface_row(screen.get(), f.top + y) + f.left,
                    static_cast<std::size_t>(f.width) * 4);
    }
    for (int y = 0; y < f.height; ++y) {
      std::uint32_t* row = surface_row(screen.get(), f.top + y) + f.left;
      const std::uint32_t* from = f.pixels.data() + static_cast<std::size_t>(y) * f.width;
      for (int x = 0; x < f.width; ++x)
        if (from[x] != 0) row[x] = from[x];
    }
    if (last) break;
    if (f.disposal == DISPOSE_BACKGROUND) {
      for (int y = 0; y < f.height; ++y) std::fill_n(surface_row(screen.get(), f.top + y) + f.left, f.width, 0u);
    } else if (f.disposal == DISPOSE_PREVIOUS) {
      for (int y = 0; y < f.height; ++y)
        std::memcpy(surface_row(screen.get(), f.top + y) + f.left, before.data() + static_cast<std::size_t>(y) * f.width,
                    static_cast<std::size_t>(f.width) * 4);
    }
  }
  cairo_surface_mark_dirty(screen.get());
  return screen;
}

std::optional<DecodedImage> decode_gif(const std::uint8_t* data, std::size_t size) {
  if (!gif_claims_fit_budget(data, size)) return std::nullopt;
  Reader reader{data, size, 0};
  int error = 0;
  // The library's state is closed on every way out, an exception for memory included.
  std::unique_ptr<GifFileType, GifClose> file(DGifOpen(&reader, read_bytes, &error));
  GifFileType* gif = file.get();
  if (gif == nullptr) return std::nullopt;
  if (DGifSlurp(gif) != GIF_OK || !gif_fits_budget(gif)) return std::nullopt;
  const int w = gif->SWidth, h = gif->SHeight;
  auto sequence = std::make_shared<FrameSequence>();
  sequence->width = w;
  sequence->height = h;
  DecodedImage out;
  out.format = ImageFormatGIF;
  out.pixel_format = PixelFormat32bppARGB;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& d = image.ImageDesc;
    // The frame's pixels where it lies on the screen; 0 where it shows what is beneath.
    FrameSequence::Frame frame;
    frame.left = std::clamp(d.Left, 0, w);
    frame.top = std::clamp(d.Top, 0, h);
    frame.width = std::max(0, std::min(w, d.Left + d.Width) - frame.left);
    frame.height = std::max(0, std::min(h, d.Top + d.Height) - frame.top);
    frame.disposal = control.DisposalMode;
    frame.pixels.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        int index = image.RasterBits[static_cast<std::size_t>(frame.top - d.Top + y) * d.Width + (frame.left - d.Left + x)];
        if (index == control.TransparentColor || map == nullptr || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        frame.pixels[static_cast<std::size_t>(y) * frame.width + x] =
            0xFF000000u | (ARGB{c.Red} << 16) | (ARGB{c.Green} << 8) | c.Blue;
      }
    }
    sequence->frames.push_back(std::move(frame));
    out.delays.push_back(static_cast<std::uint32_t>(std::max(control.DelayTime, 0)));
  }
  SurfacePtr first = sequence->compose(0);
  if (!first) return std::nullopt;
  out.frames.push_back(std::move(first));
  out.loop_count = loop_count_of(gif);
  out.animated = sequence->frames.size() > 1;
  if (out.animated) out.sequence = std::move(sequence);
  return out;
}

}  // namespace gdip::detail
