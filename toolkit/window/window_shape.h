// The shape of a skinned window and what looks at its composed pixels: the rounded window region of
// a window that is not layered, the pixel tests on the composition, the rounded-rectangle path whose
// corners are a share of its size, the layered style switch with its own push, the clip helpers
// over the window's controls, and a snapshot of the composed window as an encoded image.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class SkinWindow;

// The image format a snapshot is encoded in when none is given: BMP.
inline constexpr const char* IMAGE_FORMAT_BMP_TEXT = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";

// A window that is not layered and has a shadow skin (corner: the skin's corner radius), or a border
// with round corners (corner: its corner size), gets the round region (0, 0, w, h, r - 1, r - 1) of
// its client size plus one; any other window keeps the region it has.
void update_window_region(SkinWindow& window);
// 1 when the composed pixel at the layer point reads 0 (fully transparent, or opaque pure black);
// a pixel that cannot be read counts as not transparent.
std::int32_t is_transparent_at(SkinWindow& window, std::int32_t x, std::int32_t y);
// The composed colour 0x00BBGGRR at the layer point; -1 for a window that is not managed. A layered
// window (or one embedded in a layered parent) is composed afresh first, another window read from
// the composition it keeps.
std::int32_t pixel_at(SkinWindow& window, std::int32_t x, std::int32_t y);
// Adds a closed rounded rectangle whose corner arcs are `percentage` (held within 1 to 100) per cent
// of the width and of the height: 100 is an ellipse. 1 when the figure closed.
std::int32_t add_percent_rounded_rect_path(gdip::GpPath* path, float x, float y, float width, float height,
                                           std::int32_t percentage);
// Sets or clears WS_EX_LAYERED on `target` (0: the window itself) when `layered` is given, keeping it
// as the window's layered style; with `repaint` the target is refreshed, or the window's background
// layer pushed. Answers the layered style.
std::int32_t set_layered(SkinWindow& window, win::HWND target, std::optional<std::int32_t> layered = std::nullopt,
                         std::int32_t repaint = 0);
// With the layered style on: pushes the background layer at the window's place with its opacity.
void present_layer(SkinWindow& window, const win::RECT& rect);
// Removes then adds style bits (GWL_STYLE or GWL_EXSTYLE); with `swp_flags` the frame is told of it
// by SetWindowPos. 1 when the style changed.
std::int32_t modify_window_style(win::HWND hwnd, std::int32_t index, win::DWORD remove, win::DWORD add,
                                 win::UINT swp_flags = 0);
// Clips the DC to leave out (or to keep only) the controls lying directly on the window: visible,
// live ones for the exclusion, all of them for the intersection. Answer the number of controls.
std::int32_t exclude_controls_clip(SkinWindow& window, win::HDC dc);
std::int32_t intersect_controls_clip(SkinWindow& window, win::HDC dc);
// The composed window scaled to width x height (the layer size when not given) and encoded in the
// format (BMP when not given); empty bytes when encoding fails.
Bytes snapshot(SkinWindow& window, std::optional<std::string> format = std::nullopt,
               std::optional<std::int32_t> width = std::nullopt, std::optional<std::int32_t> height = std::nullopt);

}  // namespace toolkit
