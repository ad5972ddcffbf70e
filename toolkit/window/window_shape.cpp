/*
 * Shapes a skinned window, switches its layered style, and reads or exports its composed pixels.
 * The pixel tests and the snapshot work on the compositor's image, either the one kept in the
 * window's property or one composed for the call. set_layered changes the style bit through
 * modify_window_style and records it in layered_style, which present_layer checks before it pushes
 * the background layer. The clip helpers share one walk over the controls that have no parent
 * control.
 */
#include "toolkit/window/window_shape.h"

#include <algorithm>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/image_helpers.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit {

namespace {

// The controls lying directly on the window, in index order.
template <typename Visit>
std::int32_t for_each_top_control(SkinWindow& window, Visit visit) {
  WindowRecord* record = window_record_of(window.hwnd());
  if (record == nullptr) return 0;
  for (ControlRecord& c : record->controls) {
    if (c.parent_index == 0) visit(c);
  }
  // This is the record's control count and not the number of visits, so nested controls skipped by
  // the loop do not lower it.
  return record->control_count();
}

}  // namespace

void update_window_region(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  // A layered window gets its outline from the alpha of the pushed image and needs no region.
  if (f.layered) return;
  win::RECT client{};
  win::GetClientRect(f.hwnd, &client);
  // CreateRoundRectRgn leaves out the right and bottom edge it is given, so one is added to cover
  // the last column and row: a 300 x 200 client gives 301 x 201.
  const std::int32_t w = client.right - client.left + 1;
  const std::int32_t h = client.bottom - client.top + 1;
  SkinState shadow;
  std::int32_t r = 0;
  // Any answer other than 1 falls through to the border's own corner, even if it is not 0.
  if (window.refresh_shadow(&shadow) == 1) {
    r = shadow.corner_radius();
  } else if (f.rounded && f.border_option != 0) {
    r = f.corner_radius;
  } else {
    return;
  }
  // The window owns the region from here on.
  win::SetWindowRgn(f.hwnd, win::CreateRoundRectRgn(0, 0, w, h, r - 1, r - 1), win::TRUE);
}

std::int32_t is_transparent_at(SkinWindow& window, std::int32_t x, std::int32_t y) {
  // Nothing is composed here, so the answer is as old as the window's last composition.
  const auto composed = static_cast<win::HDC>(get_prop(window.hwnd(), PROP_COMPOSITION_DC));
  return win::GetPixel(composed, x, y) == 0 ? 1 : 0;
}

std::int32_t pixel_at(SkinWindow& window, std::int32_t x, std::int32_t y) {
  const win::HWND hwnd = window.hwnd();
  if (window_index_of(hwnd) == 0) return -1;
  const SkinWindowFields& f = window.fields();
  const bool layered_parent = f.is_embedded && get_prop(f.owner_hwnd, PROP_LAYERED) == 1;
  // For an embedded window the parent's layered property decides and its own layered field is not
  // looked at.
  if (layered_parent || (!f.is_embedded && f.layered)) {
    // The compositor keeps the image; an embedded window of a layered parent is composed alone.
    const Composition composed = compose_window(hwnd);
    return static_cast<std::int32_t>(win::GetPixel(composed.image, x, y));
  }
  // Outside the DC GetPixel gives CLR_INVALID, which turns into -1 in the cast, the same answer as
  // for an unmanaged window.
  return static_cast<std::int32_t>(win::GetPixel(static_cast<win::HDC>(get_prop(hwnd, PROP_COMPOSITION_DC)), x, y));
}

std::int32_t add_percent_rounded_rect_path(gdip::GpPath* path, float x, float y, float width, float height,
                                           std::int32_t percentage) {
  const std::int32_t p = std::clamp(percentage, 1, 100);
  // The arc box is cut down to whole pixels: at 25 per cent, a 50 x 30 rectangle gives 12.5 and
  // 7.5, so 12 x 7. This is the full width and height of the arc's ellipse, so the corner itself
  // takes up half of it.
  const auto rx = static_cast<float>(static_cast<std::int32_t>(width * static_cast<float>(p) / 100.0f));
  const auto ry = static_cast<float>(static_cast<std::int32_t>(height * static_cast<float>(p) / 100.0f));
  // The arcs run clockwise from the top right. GDI+ joins each one to the end of the last with a
  // straight line, which forms the sides, and closing the figure adds the top. In another order
  // these lines would cross the shape.
  gdip::GdipAddPathArc(path, x + width - rx, y, rx, ry, 270, 90);
  gdip::GdipAddPathArc(path, x + width - rx, y + height - ry, rx, ry, 0, 90);
  gdip::GdipAddPathArc(path, x, y + height - ry, rx, ry, 90, 90);
  gdip::GdipAddPathArc(path, x, y, rx, ry, 180, 90);
  return gdip::GdipClosePathFigure(path) == gdip::Ok ? 1 : 0;
}

std::int32_t set_layered(SkinWindow& window, win::HWND target, std::optional<std::int32_t> layered,
                         std::int32_t repaint) {
  WindowExtras& x = WindowExtras::of(window);
  const win::RECT bounds = window.get_local_bounds();
  // Without a value this is a plain query of the recorded style, and repaint has no effect.
  if (layered) {
    const win::DWORD remove = *layered == 0 ? win::WS_EX_LAYERED : 0;
    const win::DWORD add = *layered != 0 ? win::WS_EX_LAYERED : 0;
    const win::HWND hwnd = target != 0 ? target : window.hwnd();
    modify_window_style(hwnd, win::GWL_EXSTYLE, remove, add, 0);
    // Recorded on the window even when the style bit was changed on another target, so
    // present_layer and the answer follow the last value given.
    x.layered_style = *layered != 0;
    if (target != 0) {
      win::InvalidateRect(target, nullptr, win::TRUE);
      if (repaint != 0) {
        // UpdateWindow has the pending WM_PAINT handled before it returns, so the target is
        // painted before refresh presents the window.
        win::UpdateWindow(target);
        refresh(window);
      }
    } else if (repaint != 0) {
      // When the style has just been cleared, present_layer returns without a push.
      present_layer(window, win::RECT{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top});
    }
  }
  return x.layered_style ? 1 : 0;
}

// Without the layered style there is nothing to push: the background layer stays as it is.
void present_layer(SkinWindow& window, const win::RECT&) {
  WindowExtras& x = WindowExtras::of(window);
  if (!x.layered_style || composition_push_waits(window.hwnd())) return;
  const win::RECT b = window.get_local_bounds();
  update_layered_window(window.hwnd(), x.background_layer(), window.fields().opacity, b.left, b.top,
                        b.right - b.left, b.bottom - b.top, 0, 0);
}

std::int32_t modify_window_style(win::HWND hwnd, std::int32_t index, win::DWORD remove, win::DWORD add,
                                 win::UINT swp_flags) {
  const auto old = static_cast<win::DWORD>(win::GetWindowLongA(hwnd, index));
  // Removal comes first, so a bit named in both masks ends up set. With old 0x00080020, removing
  // 0x00080000 and adding nothing leaves 0x00000020.
  const win::DWORD wanted = (old & ~remove) | add;
  // An unchanged style skips both the write and SetWindowPos, so swp_flags have no effect in that
  // case.
  if (wanted == old) return 0;
  win::SetWindowLongA(hwnd, index, static_cast<win::LONG>(wanted));
  if (swp_flags != 0) {
    // The system caches frame data, so a frame style takes effect after a SetWindowPos with
    // SWP_FRAMECHANGED, which the caller has to include in swp_flags. Position, size, Z order and
    // activation stay as they are.
    win::SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | swp_flags);
  }
  return 1;
}

std::int32_t exclude_controls_clip(SkinWindow& window, win::HDC dc) {
  return for_each_top_control(window, [dc](const ControlRecord& c) {
    // Hidden and freed controls stay inside the clip, so drawing through this DC still covers the
    // place they would take.
    if (c.visible == 1 && !c.is_free) {
      win::ExcludeClipRect(dc, c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
    }
  });
}

std::int32_t intersect_controls_clip(SkinWindow& window, win::HDC dc) {
  return for_each_top_control(window, [dc](const ControlRecord& c) {
    win::IntersectClipRect(dc, c.bounds.left, c.bounds.top, c.bounds.right, c.bounds.bottom);
  });
}

Bytes snapshot(SkinWindow& window, std::optional<std::string> format, std::optional<std::int32_t> width,
               std::optional<std::int32_t> height) {
  const SkinWindowFields& f = window.fields();
  const std::int32_t lw = f.window_width;
  const std::int32_t lh = f.window_height;
  // Width and height default separately, so the proportions are not kept: a 400 x 300 window with
  // just a width of 200 gives 200 x 300.
  const std::int32_t w = width.value_or(lw);
  const std::int32_t h = height.value_or(lh);
  const Composition composed = compose_window(window.get_host_window());
  if (!composed || w <= 0 || h <= 0) return {};
  const win::HDC layer = create_image_dc(w, h);
  win::StretchBlt(layer, 0, 0, w, h, composed.image, 0, 0, lw, lh, win::SRCCOPY);
  // Declared before image so that it is destroyed after it: a GDI+ bitmap made from an HBITMAP
  // needs that handle to outlive it.
  win::UniqueGdiObject bitmap(dc_to_bitmap(layer, w, h));
  gdip::GpBitmap* raw = nullptr;
  gdip::GdipCreateBitmapFromHBITMAP(static_cast<win::HBITMAP>(bitmap.get()), 0, &raw);
  gdip::GdipPtr<gdip::GpImage> image(raw);
  if (!image) return {};
  return save_image_to_bytes(image.get(), format.value_or(IMAGE_FORMAT_BMP_TEXT));
}

}  // namespace toolkit
