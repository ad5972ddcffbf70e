// The standalone drop shadow: a soft shadow under any top-level window, managed by the toolkit or
// not, given with one call (set_window_shadow). The shadow is a layered, click-through, never
// activated pop-up of the class "Vexar.Shadow", owned by the window it shadows and larger than it by
// the shadow size on every side; the owner's procedure is wrapped once so that the shadow follows
// its moves, sizes, showing and hiding (hidden while the owner is hidden, maximised or minimised).
//
// Its pixels are a built-in nine-sliced picture (black shadows of size 5 and 10) or concentric
// rounded outlines whose alpha rises towards the window, up to the shadow's maximum alpha. Each
// shadow keeps its own colour, size, maximum alpha and corner radius in properties of its pop-up, so
// the settings of one window's shadow never change another's.
//
// It uses none of the skinned windows' machinery. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class Canvas;

inline constexpr const char* DROP_SHADOW_CLASS_NAME = "Vexar.Shadow";
// On the owner: its shadow pop-up, and its procedure before the wrapping (present while wrapped).
inline constexpr const char* PROP_DROP_SHADOW = "Vexar.WndShadow";
inline constexpr const char* PROP_DROP_SHADOW_PROC = "Vexar.WndShadow.Proc";
// On the pop-up: colour 0x00BBGGRR, size, maximum alpha and corner radius.
inline constexpr const char* PROP_DROP_SHADOW_COLOUR = "Vexar.WndShadow.Color";
inline constexpr const char* PROP_DROP_SHADOW_SIZE = "Vexar.WndShadow.Size";
inline constexpr const char* PROP_DROP_SHADOW_ALPHA = "Vexar.WndShadow.Alpha";
inline constexpr const char* PROP_DROP_SHADOW_RADIUS = "Vexar.WndShadow.Radius";

// The values a left-out argument takes.
inline constexpr std::int32_t DROP_SHADOW_DEFAULT_SIZE = 5;
inline constexpr std::int32_t DROP_SHADOW_DEFAULT_ALPHA = 100;
inline constexpr std::int32_t DROP_SHADOW_DEFAULT_RADIUS = 4;

// Gives the window a shadow or changes it (1), or with a size below 1 removes it and gives the owner
// its procedure back (0); 0 also when the window is not a window or the pop-up cannot be made.
std::int32_t set_window_shadow(win::HWND window, std::optional<std::int32_t> colour = std::nullopt,
                               std::optional<std::int32_t> size = std::nullopt,
                               std::optional<std::int32_t> max_alpha = std::nullopt,
                               std::optional<std::int32_t> radius = std::nullopt);
// The owner's shadow pop-up, made when it has none; 0 on failure.
win::HWND create_shadow_window(win::HWND owner);
// 1 when the class exists or was registered.
std::int32_t register_shadow_class(const char* class_name);
// Shows (without activating) or hides the shadow with the owner (`visible`: IsWindowVisible of the
// owner when not given) and fits and repaints it around the owner's rectangle.
void update_shadow(win::HWND owner, std::optional<bool> visible = std::nullopt);
// Paints the shadow at width x height (the pop-up's own size when either is 0) and pushes it.
void render_shadow(win::HWND owner, std::int32_t width = 0, std::int32_t height = 0);
// Draws the shadow's pixels into a 32-bit DC of width x height; the owner's area stays transparent.
void paint_shadow(win::HWND shadow, win::HDC dc, std::int32_t width, std::int32_t height);
// Draws the image nine-sliced into (x, y, width, height). The slices are the left column's width,
// the top row's height, and where the right column and the bottom row start, in image pixels; when
// not given, corners of 20 (images above 80 x 80), 10 (above 50 x 50) or 5 pixels.
void draw_shadow_nine_slice(Canvas& canvas, gdip::GpImage* image, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, std::optional<Int4Record> slices = std::nullopt);
// 0xAARRGGBB of a colour 0x00BBGGRR with the alpha.
gdip::ARGB shadow_ring_colour(std::int32_t colour, std::int32_t alpha);
// A rectangle (radius 0 or less) or a rectangle with round corners of the radius held within 1 to
// 100.
gdip::GdipPtr<gdip::GpPath> shadow_round_rect_path(float x, float y, float width, float height, std::int32_t radius);
// The procedure that wraps the owner's; it hands every message on first.
win::LRESULT shadow_owner_proc(win::HWND owner, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
// The owner's procedure from before the wrapping (DefWindowProcA when there is none).
win::LRESULT forward_to_owner_proc(win::HWND owner, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace toolkit
