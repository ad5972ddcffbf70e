// ImageList: a numbered row of frames cut from one source image (button faces, state images,
// menu icons), each kept as encoded image bytes with its size. Whoever draws a frame decodes it.
//
// A source image comes in one of four layouts:
// - a key-colour strip: frames side by side, each followed by a one-pixel column of the key
//   colour (0xFF00FF unless told otherwise); frames may differ in width. load() reads it and
//   join() writes it. A column is a marker when its pixel in row 2 is the key colour, opaque;
//   column 0 is never one;
// - a strip cut at a fixed frame width (left to right) or height (top to bottom);
// - a given number of frames of one size, taken from the left edge;
// - single images added, replaced and removed one at a time.
// Frames the list cuts itself are 32-bit ARGB PNGs; frames added or replaced keep the caller's
// bytes. Frame indices run from 1 to count().
//
// The list owns its frames outright: copies are deep, add() and replace() copy the bytes given,
// frame() hands out a copy. Every bitmap, canvas and pen made during a cut or a join is released
// before the operation returns. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "toolkit/base/value_records.h"

namespace toolkit {

// The key colour of every built-in strip, 0x00BBGGRR.
inline constexpr std::int32_t IMAGE_LIST_KEY_COLOUR = 0xFF00FF;

struct ImageFrame {
  Bytes image;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class ImageList {
 public:
  // Empties the list (key colour IMAGE_LIST_KEY_COLOUR), then the key colour becomes `key` and
  // the strip is split at its markers. Answers the number of frames.
  std::int32_t load(const Bytes& image, std::int32_t key = IMAGE_LIST_KEY_COLOUR);
  // Empties the list and sets the key colour.
  void clear(std::int32_t key = IMAGE_LIST_KEY_COLOUR);
  // Empties the list and sets the key colour to IMAGE_LIST_KEY_COLOUR.
  void reset();

  // Replace the frames by cuts of `frame_width` (left to right) or `frame_height` (top to
  // bottom); the key colour stays. A last frame that reaches past the image is cut at its edge.
  // With `nine_slice_marks`, each frame gets magenta lines one pixel either side of its centre
  // in both directions, which mark the band a nine-slice painter stretches. A size below 1 is
  // refused: 0, and the list is left as it was; so are bytes that do not decode.
  std::int32_t cut_horizontal(const Bytes& image, std::int32_t frame_width, bool nine_slice_marks = false);
  std::int32_t cut_vertical(const Bytes& image, std::int32_t frame_height, bool nine_slice_marks = false);
  // Empties the list (as reset()), then adds `count` frames of frame_width x frame_height from
  // the left edge, each keeping the source's pixel format. A frame that does not lie wholly inside
  // the image is skipped. A count or size below 1 is refused: 0, the list left as it was.
  std::int32_t cut_frames(const Bytes& image, std::int32_t count, std::int32_t frame_width, std::int32_t frame_height);

  // Appends the frames of a key-colour strip after those held; width() and height() become the
  // image's. Empty or undecodable bytes change nothing. Answers count().
  std::int32_t split_at_markers(const Bytes& image);
  // Appends a frame holding a copy of the bytes, sized as they decode (0 x 0 when they do not);
  // the list's width grows by its width, and an empty list takes its height. Empty bytes: 0 and
  // nothing changes. Otherwise answers count().
  std::int32_t add(const Bytes& image);
  // Drops a frame; later frames move down one index and the list's width shrinks by its width.
  // The list's height stays (the strip is as tall as before), unless the list is now empty, which
  // has no extent at all. False for an index outside 1 to count().
  bool remove(std::int32_t index);
  // The frame's bytes become a copy of `image`, its size that of the decoded bytes; the list's
  // width follows. False for an index outside 1 to count() or for empty bytes.
  bool replace(std::int32_t index, const Bytes& image);

  // A copy of the frame's bytes; empty outside 1 to count().
  Bytes frame(std::int32_t index) const;
  std::int32_t frame_width(std::int32_t index) const;
  std::int32_t frame_height(std::int32_t index) const;
  std::int32_t count() const { return static_cast<std::int32_t>(m_strip.frames.size()); }
  // Width of the last source image (marker columns included), or for a list built frame by
  // frame the sum of the frame widths.
  std::int32_t width() const { return m_strip.width; }
  // Height of the last source image, or of the first frame added to an empty list.
  std::int32_t height() const { return m_strip.height; }
  // The key colour (0 in a new list until something sets it); with a value, stores it first.
  // Frames already cut stay as they are.
  std::int32_t key_colour(std::optional<std::int32_t> key = std::nullopt);
  // True when the list holds a frame and its width is above 0.
  bool is_loaded() const { return !m_strip.frames.empty() && m_strip.width > 0; }

  // Every frame in a key-colour strip as PNG: a marker column of `marker` (default the key
  // colour, opaque) right of each frame, as tall as the tallest frame; shorter frames leave it
  // transparent below them. Empty bytes for an empty list.
  Bytes join(std::optional<std::int32_t> marker = std::nullopt) const;

 private:
  // Shared by both fixed-size cuts: `horizontal` chooses the direction.
  std::int32_t cut_fixed(const Bytes& image, std::int32_t size, bool horizontal, bool nine_slice_marks);

  // What clear() empties at once: the source's extent and the frames.
  struct Strip {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<ImageFrame> frames;
  };
  Strip m_strip;
  std::int32_t m_key_colour = 0;
};

}  // namespace toolkit
