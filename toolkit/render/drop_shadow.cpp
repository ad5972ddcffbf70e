/*
 * Keeps a separate shadow pop-up in step with the window it belongs to. set_window_shadow finds or
 * makes the pop-up, stores the settings in its properties, draws it and then puts
 * shadow_owner_proc in front of the owner's procedure. From then on the owner's move, size and
 * show messages lead to update_shadow, which places the pop-up, and on to render_shadow, which has
 * paint_shadow fill a layer and pushes it. The settings live in window properties, so they must be
 * stored before the first update reads them.
 */
#include "toolkit/render/drop_shadow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/win/gdi.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_helpers.h"
#include "toolkit/graphics/nine_slice.h"

namespace toolkit {

namespace {

// The alpha of the built-in pictures' band across the middle of an edge, outer edge first.
constexpr std::array<std::uint8_t, 5> SMALL_SHADOW_PROFILE{15, 31, 53, 79, 111};
constexpr std::array<std::uint8_t, 10> LARGE_SHADOW_PROFILE{11, 19, 28, 40, 53, 68, 85, 105, 122, 137};
constexpr std::int32_t BUILTIN_SHADOW_SIDE = 100;

// A 100 x 100 PNG: a black band of the profile's width along the four edges, its corners rounded
// and fading (a pixel takes the alpha of its distance from the inner rectangle), over a transparent
// centre.
Bytes make_builtin_shadow(std::span<const std::uint8_t> profile) {
  const auto band = static_cast<std::int32_t>(profile.size());
  const std::int32_t n = BUILTIN_SHADOW_SIDE;
  gdip::GpBitmap* raw = nullptr;
  gdip::GdipCreateBitmapFromScan0(n, n, 0, gdip::PixelFormat32bppARGB, nullptr, &raw);
  gdip::GdipPtr<gdip::GpImage> bitmap(raw);
  if (!bitmap) return {};
  for (std::int32_t y = 0; y < n; ++y) {
    for (std::int32_t x = 0; x < n; ++x) {
      // How many pixels the point lies outside the inner rectangle on each axis.
      const std::int32_t ox = std::max({0, band - x, x - (n - 1 - band)});
      const std::int32_t oy = std::max({0, band - y, y - (n - 1 - band)});
      const auto out = static_cast<std::int32_t>(std::lround(std::sqrt(static_cast<double>(ox * ox + oy * oy))));
      // With the small profile, pixel (0, 50) has out = 5 and takes profile[0] = 15, while (4, 50)
      // has out = 1 and takes profile[4] = 111. The corner (0, 0) is sqrt(50), rounded to 7, away
      // and stays transparent, which gives the rounding.
      const std::uint32_t alpha = out >= 1 && out <= band ? profile[static_cast<std::size_t>(band - out)] : 0;
      gdip::GdipBitmapSetPixel(raw, x, y, alpha << 24);
    }
  }
  return save_image_to_bytes(bitmap.get());
}

// The built-in picture of a shadow size (5 or 10), decoded on first use and kept for the process.
gdip::GpImage* builtin_shadow_image(std::int32_t size) {
  // Neither object is deleted, so no destructor releases a GDI+ image while the process exits.
  static GdipImage* const small_shadow_image = new GdipImage;
  static GdipImage* const large_shadow_image = new GdipImage;
  GdipImage* image = size == 5 ? small_shadow_image : large_shadow_image;
  // While the handle is null each call tries the decoding again, and the result can still be null,
  // which paint_shadow checks for.
  if (image->handle() == nullptr) {
    image->load_from_stream(size == 5 ? make_builtin_shadow(SMALL_SHADOW_PROFILE)
                                      : make_builtin_shadow(LARGE_SHADOW_PROFILE));
  }
  return image->handle();
}

win::HWND shadow_of(win::HWND owner) {
  const auto shadow = static_cast<win::HWND>(get_prop(owner, PROP_DROP_SHADOW));
  // The property can outlive the pop-up it names, so a handle that is no longer a window counts as
  // no shadow and create_shadow_window makes a new one.
  return shadow != 0 && win::IsWindow(shadow) != 0 ? shadow : 0;
}

// The procedure put in front of the owner's; one for every owner, alive for the process.
const win::WNDPROC& owner_proc_entry() {
  // Installing and removing the wrapper both use this object's id, so the comparison with
  // GWL_WNDPROC works only as long as there is a single entry.
  static const win::WNDPROC* const entry = new win::WNDPROC(&shadow_owner_proc);
  return *entry;
}

}  // namespace

std::int32_t set_window_shadow(win::HWND window, std::optional<std::int32_t> colour, std::optional<std::int32_t> size,
                               std::optional<std::int32_t> max_alpha, std::optional<std::int32_t> radius) {
  if (win::IsWindow(window) == 0) return 0;
  // Only a size that is given and below 1 removes the shadow; a left-out size falls through and
  // becomes the default.
  if (size && *size < 1) {
    if (const win::HWND shadow = shadow_of(window)) {
      // Properties have to be taken off while the pop-up still exists, so this comes before
      // DestroyWindow.
      win::RemovePropA(shadow, PROP_DROP_SHADOW_COLOUR);
      win::RemovePropA(shadow, PROP_DROP_SHADOW_SIZE);
      win::RemovePropA(shadow, PROP_DROP_SHADOW_ALPHA);
      win::RemovePropA(shadow, PROP_DROP_SHADOW_RADIUS);
      win::DestroyWindow(shadow);
    }
    win::RemovePropA(window, PROP_DROP_SHADOW);
    const win::LONG previous = get_prop(window, PROP_DROP_SHADOW_PROC);
    // The owner gets its procedure back while the wrapper is still first in line; otherwise the
    // wrapper stays in the chain, passing everything on.
    if (previous != 0 &&
        win::GetWindowLongA(window, win::GWL_WNDPROC) == static_cast<win::LONG>(owner_proc_entry().id())) {
      win::SetWindowLongA(window, win::GWL_WNDPROC, previous);
      // Dropped only together with the wrapper. While the wrapper stays in the chain it still
      // needs this property to find the owner's procedure, and a later call sees it and does not
      // wrap again.
      win::RemovePropA(window, PROP_DROP_SHADOW_PROC);
    }
    return 0;
  }
  const win::HWND shadow = create_shadow_window(window);
  if (shadow == 0) return 0;
  // A repeated call replaces all four settings: changing just the colour of a shadow of size 10
  // sets its size back to 5.
  set_prop(shadow, PROP_DROP_SHADOW_COLOUR, colour.value_or(0));
  set_prop(shadow, PROP_DROP_SHADOW_SIZE, size.value_or(DROP_SHADOW_DEFAULT_SIZE));
  set_prop(shadow, PROP_DROP_SHADOW_ALPHA, max_alpha.value_or(DROP_SHADOW_DEFAULT_ALPHA));
  set_prop(shadow, PROP_DROP_SHADOW_RADIUS, radius.value_or(DROP_SHADOW_DEFAULT_RADIUS));
  update_shadow(window);
  // Wrapping a second time would save the wrapper as its own predecessor, and
  // forward_to_owner_proc would then call itself without end.
  if (get_prop(window, PROP_DROP_SHADOW_PROC) == 0) {
    const win::LONG previous = win::GetWindowLongA(window, win::GWL_WNDPROC);
    // Stored before the procedure is swapped, so that the first message reaching the wrapper
    // already finds where to go.
    set_prop(window, PROP_DROP_SHADOW_PROC, previous);
    win::SetWindowLongA(window, win::GWL_WNDPROC, static_cast<win::LONG>(owner_proc_entry().id()));
  }
  return 1;
}

win::HWND create_shadow_window(win::HWND owner) {
  if (const win::HWND shadow = shadow_of(owner)) return shadow;
  if (register_shadow_class(DROP_SHADOW_CLASS_NAME) == 0) return 0;
  // Passing the owner makes this an owned window, which the system keeps above its owner and
  // destroys with it. It starts with no area; update_shadow gives it its place and size.
  const win::HWND shadow =
      win::CreateWindowExA(win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT | win::WS_EX_NOACTIVATE, DROP_SHADOW_CLASS_NAME,
                           "", win::WS_POPUP | win::WS_VISIBLE | win::WS_DISABLED, 0, 0, 0, 0, owner, 0, 0, nullptr);
  if (shadow == 0) return 0;
  set_prop(owner, PROP_DROP_SHADOW, shadow);
  return shadow;
}

std::int32_t register_shadow_class(const char* class_name) {
  win::WNDCLASSEXA existing;
  // Registering the same class name twice fails, so an existing class is accepted as success.
  if (win::GetClassInfoExA(0, class_name, &existing) != 0) return 1;
  win::WNDCLASSEXA wc;
  wc.lpfnWndProc = win::DefWindowProcA;
  wc.lpszClassName = class_name;
  return win::RegisterClassExA(&wc) != 0 ? 1 : 0;
}

void update_shadow(win::HWND owner, std::optional<bool> visible) {
  const win::HWND shadow = shadow_of(owner);
  if (shadow == 0) return;
  // WM_SHOWWINDOW arrives before the owner's visibility changes, so that path passes the coming
  // state instead of asking IsWindowVisible.
  const bool shown = visible.value_or(win::IsWindowVisible(owner) != 0);
  if (!shown || win::IsZoomed(owner) != 0 || win::IsIconic(owner) != 0) {
    win::ShowWindow(shadow, win::SW_HIDE);
    return;
  }
  if (win::IsWindowVisible(shadow) == 0) win::ShowWindow(shadow, win::SW_SHOWNA);
  win::RECT r{};
  win::GetWindowRect(owner, &r);
  const std::int32_t w = r.right - r.left;
  const std::int32_t h = r.bottom - r.top;
  if (w == 0 || h == 0) return;
  const std::int32_t s = get_prop(shadow, PROP_DROP_SHADOW_SIZE);
  // An owner at (200, 100) of 400 x 300 with s = 5 gives a pop-up at (195, 95) of 410 x 310.
  // SWP_NOZORDER keeps the 0 from being read as a request to go to the top.
  win::SetWindowPos(shadow, 0, r.left - s, r.top - s, w + 2 * s, h + 2 * s, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  render_shadow(owner, w + 2 * s, h + 2 * s);
}

void render_shadow(win::HWND owner, std::int32_t width, std::int32_t height) {
  const win::HWND shadow = shadow_of(owner);
  if (shadow == 0) return;
  // One zero is enough to replace both values with the pop-up's current size.
  if (width == 0 || height == 0) {
    win::RECT r{};
    win::GetWindowRect(shadow, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
    if (width == 0 || height == 0) return;
  }
  win::UniqueDc layer(create_memory_dc(win::RECT{0, 0, width, height}));
  paint_shadow(shadow, layer.get(), width, height);
  // The constant alpha is full, so the shadow's strength comes from the pixels alone.
  update_layered_window(shadow, layer.get(), 255, std::nullopt, std::nullopt, width, height);
}

void paint_shadow(win::HWND shadow, win::HDC dc, std::int32_t width, std::int32_t height) {
  const std::int32_t colour = get_prop(shadow, PROP_DROP_SHADOW_COLOUR);
  const std::int32_t s = get_prop(shadow, PROP_DROP_SHADOW_SIZE);
  const std::int32_t max_alpha = get_prop(shadow, PROP_DROP_SHADOW_ALPHA);
  const std::int32_t radius = get_prop(shadow, PROP_DROP_SHADOW_RADIUS);
  // Also keeps the division by s below from dividing by zero.
  if (s < 1) return;
  Canvas canvas;
  canvas.create_from_hdc(dc);
  // The pictures have fixed alphas and corners, so on this path the maximum alpha and the radius
  // have no effect.
  if ((s == 5 || s == 10) && colour == 0) {
    if (gdip::GpImage* image = builtin_shadow_image(s)) draw_shadow_nine_slice(canvas, image, 0, 0, width, height);
    canvas.release();
    return;
  }
  gdip::GpGraphics* g = canvas.graphics();
  // Nothing is drawn over the owner's own area.
  win::UniqueRegion inner(win::CreateRectRgn(s, s, width - s, height - s));
  gdip::GdipSetClipHrgn(g, inner.get(), gdip::CombineModeExclude);
  gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
  // Integer division: 100 / 5 gives rings of 20, 40, 60, 80 and 100, but 100 / 6 gives 16 and an
  // innermost ring of 96. A maximum below s gives a step of 0 and invisible rings.
  const std::int32_t step = max_alpha / s;
  for (std::int32_t i = 1; i <= s; ++i) {
    gdip::GpPen* raw_pen = nullptr;
    gdip::GdipCreatePen1(shadow_ring_colour(colour, step * i), 1.0f, gdip::UnitPixel, &raw_pen);
    gdip::GdipPtr<gdip::GpPen> pen(raw_pen);
    const auto offset = static_cast<float>(i - 1);
    // Ring i lies i - 1 pixels inside the pop-up. The extra pixel taken off the size puts the
    // right and bottom lines on the last column and row: ring 1 runs from 0 to width - 1, ring 2
    // from 1 to width - 2.
    gdip::GdipPtr<gdip::GpPath> ring =
        shadow_round_rect_path(offset, offset, static_cast<float>(width - 2 * i + 1),
                               static_cast<float>(height - 2 * i + 1), radius);
    gdip::GdipDrawPath(g, pen.get(), ring.get());
  }
  gdip::GdipResetClip(g);
  canvas.release();
}

void draw_shadow_nine_slice(Canvas& canvas, gdip::GpImage* image, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, std::optional<Int4Record> slices) {
  win::UINT iw = 0;
  win::UINT ih = 0;
  gdip::GdipGetImageWidth(image, &iw);
  gdip::GdipGetImageHeight(image, &ih);
  const auto w = static_cast<std::int32_t>(iw);
  const auto h = static_cast<std::int32_t>(ih);
  if (!slices) {
    // Both sides must exceed the limit, so 80 x 80 gets 10. The 100 x 100 built-in pictures get
    // 20, which holds their rounded corners whole, with slices {20, 20, 80, 80} turned into widths
    // of 20 below.
    const std::int32_t c = w > 80 && h > 80 ? 20 : w > 50 && h > 50 ? 10 : 5;
    slices = Int4Record{c, c, w - c, h - c};
  }
  // The slices mark where the right column and the bottom row start; the painter takes widths.
  draw_nine_slice(canvas, image, x, y, width, height, Int4Record{slices->a, slices->b, w - slices->c, h - slices->d});
}

gdip::ARGB shadow_ring_colour(std::int32_t colour, std::int32_t alpha) {
  return argb(colour, alpha);
}

gdip::GdipPtr<gdip::GpPath> shadow_round_rect_path(float x, float y, float width, float height, std::int32_t radius) {
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  gdip::GdipPtr<gdip::GpPath> path(raw);
  if (!path) return path;
  if (radius <= 0) {
    gdip::GdipAddPathRectangle(raw, x, y, width, height);
    return path;
  }
  // Arcs take the diameter of the full circle: radius 4 gives 8, and a radius of 500 is held to
  // 200.
  const auto d = static_cast<float>(2 * std::clamp(radius, 1, 100));
  // The arcs go clockwise from the top-left corner. GDI+ joins each to the next with a straight
  // line, and closing the figure adds the left side, so their order matters.
  gdip::GdipAddPathArc(raw, x, y, d, d, 180, 90);
  gdip::GdipAddPathArc(raw, x + width - d, y, d, d, 270, 90);
  gdip::GdipAddPathArc(raw, x + width - d, y + height - d, d, d, 0, 90);
  gdip::GdipAddPathArc(raw, x, y + height - d, d, d, 90, 90);
  gdip::GdipClosePathFigure(raw);
  return path;
}

win::LRESULT shadow_owner_proc(win::HWND owner, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // The owner handles the message first, so the shadow follows whatever place and size it settles
  // on, and the owner's result is returned unchanged.
  const win::LRESULT result = forward_to_owner_proc(owner, message, wparam, lparam);
  if (message == win::WM_MOVE || message == win::WM_SIZE) {
    update_shadow(owner);
  } else if (message == win::WM_SHOWWINDOW) {
    update_shadow(owner, wparam != 0);
  }
  return result;
}

win::LRESULT forward_to_owner_proc(win::HWND owner, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // Looked up for each message because one wrapper serves every owner.
  const win::LONG previous = get_prop(owner, PROP_DROP_SHADOW_PROC);
  // The saved value may be a handle rather than a plain address, so it has to go through
  // CallWindowProcA.
  if (previous != 0) return win::CallWindowProcA(static_cast<win::LONG_PTR>(previous), owner, message, wparam, lparam);
  return win::DefWindowProcA(owner, message, wparam, lparam);
}

}  // namespace toolkit
