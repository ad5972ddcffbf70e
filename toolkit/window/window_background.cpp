/*
 * Changes what lies behind a window's controls: the background colour, picture and mode, and the
 * overlays drawn with it. Settings go into the window's fields and its WindowExtras first, and
 * only then is a paint asked for, so the paint sees one consistent state. set_background_image()
 * picks the way to show the change: a repaint request for an embedded window, a cross-fade from
 * the old layer, or an immediate paint. The picture is decoded once into a cached DC by
 * set_picture_layer(), and overlays are addressed by the 1-based position that the add functions
 * return.
 */
#include "toolkit/window/window_background.h"

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_picture.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_presentation.h"

namespace toolkit {

namespace {

win::RECT client_of(win::HWND hwnd) {
  win::RECT r{};
  win::GetClientRect(hwnd, &r);
  return r;
}

void redraw_embedded(win::HWND hwnd) {
  WindowRecord* record = window_record_of(hwnd);
  if (record == nullptr) return;
  // Iterates over a copy, because SendMessageA runs the child's procedure before it returns and
  // that code could change the list of hosted windows.
  const std::vector<win::HWND> children = record->hosted_windows;
  for (win::HWND child : children) {
    win::SendMessageA(child, MSG_WINDOW_REDRAW, 0, 0);
    win::InvalidateRect(child, nullptr, win::FALSE);
  }
}

}  // namespace

void set_background_image(SkinWindow& window, const BackgroundSettings& s) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  const win::RECT client = client_of(f.hwnd);
  store_given(f.background_colour, s.colour);
  store_given(f.opacity, s.opacity);
  // A picture that is given but empty still enters here and clears the stored image and its cached
  // DC; leaving the picture out keeps both.
  if (s.picture) {
    f.background_nine_slice = has_nine_slice_markers(*s.picture) != 0;
    // The skin is loaded only for a picture with nine-slice markers; otherwise it keeps its
    // earlier images, and background_nine_slice tells which case holds.
    if (f.background_nine_slice) f.background_skin.load_images(*s.picture);
    f.background_image = *s.picture;
    x.picture_dc.reset();
    set_picture_layer(window, f.background_image);
  }
  store_given(f.background_mode, s.mode);
  // Embedded windows take this branch first, so a cross_fade request has no effect on them. The
  // layered property is looked up on the owner here, but on the window itself in the last branch.
  if (f.is_embedded) {
    // Set before the paint request, because a posted WM_PAINT carries no update region to show
    // that something changed.
    f.repaint_pending = true;
    if (get_prop(f.owner_hwnd, PROP_LAYERED) == 1) {
      win::PostMessageA(f.hwnd, win::WM_PAINT, 0, 0);
    } else {
      win::InvalidateRect(f.hwnd, nullptr, win::FALSE);
    }
  } else if (s.cross_fade != 0) {
    // A fade that still runs gives up its outgoing layer: the new fade starts from what shows now.
    if (x.fade_layer() != 0) win::KillTimer(f.hwnd, f.fade_timer_id);
    x.set_fade_layer(f.hwnd, win::UniqueDc(create_memory_dc(client)));
    // Saves the old look before paint_window() draws the new background. A client rectangle starts
    // at 0, 0, so right and bottom serve as width and height.
    win::BitBlt(x.fade_layer(), 0, 0, client.right, client.bottom, x.background_layer(), 0, 0, win::SRCCOPY);
    // Composing is off here, unlike in the plain branch below, because the fade started next does
    // the showing; its interval is 60 when none is given.
    paint_window(window, false, false);
    start_background_fade(window, s.fade_interval.value_or(60));
  } else {
    paint_window(window, true, false);
    if (get_prop(f.hwnd, PROP_LAYERED) != 1) redraw_embedded(f.hwnd);
  }
}

void set_picture_layer(SkinWindow& window, const Bytes& picture) {
  WindowExtras& x = WindowExtras::of(window);
  if (picture.empty()) {
    x.picture_dc.reset();
    return;
  }
  GdipImage image;
  image.load_from_stream(picture);
  // Both stay 0 when the picture can't be decoded, and the drawing step further down is then
  // skipped.
  gdip::UINT w = 0;
  gdip::UINT h = 0;
  if (image.handle() != nullptr) {
    gdip::GdipGetImageWidth(image.handle(), &w);
    gdip::GdipGetImageHeight(image.handle(), &h);
  }
  x.picture_width = static_cast<std::int32_t>(w);
  x.picture_height = static_cast<std::int32_t>(h);
  x.picture_dc.reset(create_image_dc(x.picture_width, x.picture_height));
  if (image.handle() != nullptr) {
    Canvas canvas;
    // Draws straight into the cached DC, at the offset stored by then. The canvas is released
    // before the image is disposed of, while the DC stays with the window's extras.
    canvas.create_from_hdc(x.picture_dc.get());
    canvas.draw_image_scaled(image.handle(), static_cast<float>(x.picture_x), static_cast<float>(x.picture_y),
                             static_cast<float>(w), static_cast<float>(h));
    canvas.release();
  }
  image.dispose();
}

// Only stores the offset. set_picture_layer() reads it when it next draws the picture, so set the
// offset before the picture or cache the picture again afterwards.
void set_picture_offset(SkinWindow& window, std::int32_t px, std::int32_t py) {
  WindowExtras& x = WindowExtras::of(window);
  x.picture_x = px;
  x.picture_y = py;
}

std::int32_t add_overlay_image(SkinWindow& window, const Bytes& image, std::int32_t ox, std::int32_t oy,
                               std::optional<std::int32_t> width, std::optional<std::int32_t> height,
                               std::optional<std::int32_t> alpha, std::int32_t repaint) {
  WindowExtras& x = WindowExtras::of(window);
  const win::RECT extent = window_extent(window.hwnd());
  BackgroundOverlay o;
  o.painter.load_images(image);
  o.x = ox;
  o.y = oy;
  // A missing width or height is taken from the window's extent, and a missing alpha means 255,
  // fully opaque. These are fixed at this moment: a later resize doesn't change the stored
  // numbers.
  o.width = width.value_or(extent.right);
  o.height = height.value_or(extent.bottom);
  o.alpha = alpha.value_or(255);
  x.overlays.push_back(std::move(o));
  if (repaint != 0) paint_window(window, true, false);
  // The new count is also the new overlay's index for move_overlay(): with two overlays present,
  // the third answers 3.
  return static_cast<std::int32_t>(x.overlays.size());
}

std::int32_t add_overlay_dc(SkinWindow& window, win::HDC source, std::int32_t source_width,
                            std::int32_t source_height, std::int32_t ox, std::int32_t oy,
                            std::optional<std::int32_t> width, std::optional<std::int32_t> height,
                            std::optional<std::int32_t> alpha, std::int32_t repaint) {
  WindowExtras& x = WindowExtras::of(window);
  const win::RECT extent = window_extent(window.hwnd());
  BackgroundOverlay o;
  o.x = ox;
  o.y = oy;
  o.width = width.value_or(extent.right);
  o.height = height.value_or(extent.bottom);
  o.source = OverlaySource::Dc;
  // Only the handle is stored and no pixels are copied here, so the caller has to keep the DC
  // valid for as long as the overlay can be painted.
  o.source_dc = source;
  o.source_width = source_width;
  o.source_height = source_height;
  o.alpha = alpha.value_or(255);
  x.overlays.push_back(std::move(o));
  if (repaint != 0) paint_window(window, true, false);
  return static_cast<std::int32_t>(x.overlays.size());
}

std::int32_t move_overlay(SkinWindow& window, std::optional<std::int32_t> index, std::optional<std::int32_t> ox,
                          std::optional<std::int32_t> oy, std::optional<std::int32_t> width,
                          std::optional<std::int32_t> height, std::optional<std::int32_t> repaint) {
  WindowExtras& x = WindowExtras::of(window);
  const std::int32_t i = index.value_or(1);
  // Indexes count from 1, and a missing one means the first overlay. With three overlays, 3
  // reaches slot 2, while 0 and 4 answer 0 and change nothing.
  if (i < 1 || i > static_cast<std::int32_t>(x.overlays.size())) return 0;
  BackgroundOverlay& o = x.overlays[static_cast<std::size_t>(i - 1)];
  store_given(o.x, ox);
  store_given(o.y, oy);
  store_given(o.width, width);
  store_given(o.height, height);
  // Repaints unless told not to, and does so even when no field was given.
  if (repaint.value_or(1) != 0) paint_window(window, true, false);
  return 1;
}

}  // namespace toolkit
