// A skinned window's background settings: colour, opacity, picture (with its placement) and the
// overlay pictures, with an optional cross-fade from the old background to the new one.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class SkinWindow;

struct BackgroundSettings {
  std::optional<std::int32_t> colour;
  std::optional<std::int32_t> opacity;
  std::optional<Bytes> picture;
  std::optional<std::int32_t> mode;
  std::int32_t cross_fade = 0;
  std::optional<std::int32_t> fade_interval;  // 60 ms
};

// Stores the settings given and repaints: at once, or through a cross-fade. A fade started while
// another runs frees the other's outgoing layer and starts again at its first step.
void set_background_image(SkinWindow& window, const BackgroundSettings& settings);
// Decodes the picture into the window's picture layer (empty bytes drop the layer).
void set_picture_layer(SkinWindow& window, const Bytes& picture);
void set_picture_offset(SkinWindow& window, std::int32_t x, std::int32_t y);
// Appends an overlay painted from image bytes, or one copied from a DC; answers the overlay count.
std::int32_t add_overlay_image(SkinWindow& window, const Bytes& image, std::int32_t x, std::int32_t y,
                               std::optional<std::int32_t> width, std::optional<std::int32_t> height,
                               std::optional<std::int32_t> alpha, std::int32_t repaint);
std::int32_t add_overlay_dc(SkinWindow& window, win::HDC source, std::int32_t source_width,
                            std::int32_t source_height, std::int32_t x, std::int32_t y,
                            std::optional<std::int32_t> width, std::optional<std::int32_t> height,
                            std::optional<std::int32_t> alpha, std::int32_t repaint);
// Moves overlay `index` (default 1); 0 for an index outside the list.
std::int32_t move_overlay(SkinWindow& window, std::optional<std::int32_t> index, std::optional<std::int32_t> x,
                          std::optional<std::int32_t> y, std::optional<std::int32_t> width,
                          std::optional<std::int32_t> height, std::optional<std::int32_t> repaint);

}  // namespace toolkit
