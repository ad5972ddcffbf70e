// ControlBase: the off-screen layer, the refresh of the host window, clipping, capture and the
// hit-test flags.
#include <utility>
#include <vector>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/image_helpers.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/window/window_presentation.h"

namespace toolkit {

namespace {

// The child records that clip a control's drawing: visible and in use.
std::vector<win::RECT> visible_child_rects(const ControlBase& control) {
  std::vector<win::RECT> out;
  WindowRecord* window = window_record_of(control.get_host_window());
  if (window == nullptr) return out;
  for (std::int32_t child : control.children()) {
    const ControlRecord* record = window->control(child);
    if (record == nullptr || record->is_free || record->visible == 0) continue;
    // The layer's origin is the control's top-left corner.
    const win::RECT& r = record->bounds;
    out.push_back({r.left - control.get_x(), r.top - control.get_y(), r.right - control.get_x(),
                   r.bottom - control.get_y()});
  }
  return out;
}

// PNG bytes of a 32-bit bitmap; the bitmap stays the caller's.
Bytes encode_bitmap(win::HBITMAP bitmap, const std::string& format) {
  gdip::GpBitmap* image = nullptr;
  if (bitmap == 0 || gdip::GdipCreateBitmapFromHBITMAP(bitmap, 0, &image) != gdip::Ok || image == nullptr) return {};
  gdip::GdipPtr<gdip::GpImage> owned(image);
  return save_image_to_bytes(owned.get(), format);
}

// Readies the kept layer for the next paint: the state of a new context (no clip, opaque
// background mode, black-on-white stretching) and, unless the paint covers it, transparent pixels.
// False when there is no layer of exactly the control's size (none yet, a framed one, or the
// control was resized): the caller replaces it.
bool reuse_layer(win::HDC layer, std::int32_t width, std::int32_t height, LayerStart start) {
  if (layer == 0 || width <= 0 || height <= 0) return false;
  win::SelectClipRgn(layer, 0);
  win::RECT surface{};
  win::GetClipBox(layer, &surface);
  if (surface.left != 0 || surface.top != 0 || surface.right != width || surface.bottom != height) return false;
  win::SetBkMode(layer, win::OPAQUE);
  win::SetStretchBltMode(layer, win::BLACKONWHITE);
  if (start == LayerStart::Cleared) win::PatBlt(layer, 0, 0, width, height, win::BLACKNESS);
  return true;
}

}  // namespace

win::HDC ControlBase::new_control_dc() const {
  const win::RECT r = get_bounds();
  return create_memory_dc({0, 0, r.right - r.left, r.bottom - r.top});
}

win::HDC ControlBase::rebuild_offscreen_dc(PaintReason reason, LayerStart start, bool* kept) {
  if (kept != nullptr) *kept = false;
  ControlRecord* record = control_record();
  if (record == nullptr) return 0;
  if (apply_visible() == 0) {
    // Hidden: the layer goes, the window drops the old pixels, and a capture request gets no
    // picture.
    delete_dc(std::exchange(record->layer_dc, win::HDC{0}));
    if (capture_pending()) m_captured_image.clear();
    if (!reason.is_quiet()) refresh();
    return 0;
  }
  const win::RECT r = record->bounds;
  if (reuse_layer(record->layer_dc, r.right - r.left, r.bottom - r.top, start)) {
    if (kept != nullptr) *kept = start == LayerStart::Covered;
  } else {
    delete_dc(record->layer_dc);
    record->layer_dc = new_control_dc();
  }
  return record->layer_dc;
}

win::HDC ControlBase::offscreen_dc(bool make_new) {
  ControlRecord* record = control_record();
  if (record == nullptr) return 0;
  return make_new ? new_control_dc() : record->layer_dc;
}

void ControlBase::paint_now() { paint(PAINT_QUIET); }
void ControlBase::redraw() { paint(PAINT_FULL); }

bool ControlBase::refresh(std::span<const win::RECT> parts) {
  const win::HWND host = get_host_window();
  if (control_record() == nullptr) return false;
  if (get_prop(host, PROP_CONTROL_REFRESH) == 1) return false;  // a refresh of this window is running
  set_prop(host, PROP_CONTROL_REFRESH, 1);
  if (get_prop(host, PROP_FIRST_SHOWN) != 0) present_control(host, get_index(), parts);
  set_prop(host, PROP_CONTROL_REFRESH, 0);
  return true;
}

bool ControlBase::has_update_region() const {
  win::RECT r{};
  if (win::GetUpdateRect(get_host_window(), &r, 0) == 0) return false;
  return r.right > r.left && r.bottom > r.top;
}

void ControlBase::clip_graphics_to_visible(Canvas& canvas) const {
  gdip::GpGraphics* graphics = canvas.graphics();
  if (graphics == nullptr) return;
  for (const win::RECT& r : visible_child_rects(*this)) {
    gdip::GdipSetClipRectI(graphics, r.left, r.top, r.right - r.left, r.bottom - r.top, gdip::CombineModeExclude);
  }
}

void ControlBase::exclude_child_rects(win::HDC dc) const {
  for (const win::RECT& r : visible_child_rects(*this)) win::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}

void ControlBase::set_skin(const SkinState& skin, bool repaint, bool keep) {
  if (!keep) clear_shadow_skin();
  set_geometry({.shadow_enabled = skin.is_ready(), .shadow_skin = &skin});
  paint(repaint ? PAINT_FULL : PAINT_QUIET);
}

Bytes ControlBase::capture_image(std::optional<std::string> format, std::optional<std::int32_t> w,
                                 std::optional<std::int32_t> h, bool from_paint) {
  if (from_paint) {
    m_captured_image = {CAPTURE_REQUEST_MARKER};
    redraw();
    // A paint that did not answer (hidden, unmanaged, a class that does not capture) leaves no
    // request behind and gives no picture.
    if (capture_pending()) m_captured_image.clear();
    return m_captured_image;
  }
  const ControlRecord* record = control_record();
  if (record == nullptr) return {};
  const std::int32_t out_width = w.value_or(width());
  const std::int32_t out_height = h.value_or(height());
  if (out_width <= 0 || out_height <= 0) return {};
  const Composition composition = compose_window(get_host_window(), std::nullopt, std::nullopt, get_index());
  if (!composition) return {};
  const win::HDC image = create_image_dc(out_width, out_height);
  win::StretchBlt(image, 0, 0, out_width, out_height, composition.image, get_x(), get_y(), width(), height(),
                  win::SRCCOPY);
  const win::HBITMAP bitmap = dc_to_bitmap(image, out_width, out_height);
  Bytes bytes = encode_bitmap(bitmap, format.value_or(""));
  win::DeleteObject(bitmap);
  return bytes;
}

Bytes ControlBase::background_image() const {
  if (m_captured_image.size() < 2) return m_captured_image;
  return {0x00};
}

Bytes ControlBase::set_background_image(const Bytes& bytes) {
  m_captured_image = bytes;
  return {};
}

bool ControlBase::capture_pending() const {
  return m_captured_image.size() == 1 && m_captured_image.front() == CAPTURE_REQUEST_MARKER;
}

void ControlBase::store_capture(win::HDC capture_dc) {
  const win::HBITMAP bitmap = dc_to_bitmap(capture_dc, width(), height());
  m_captured_image = encode_bitmap(bitmap, "");
  win::DeleteObject(bitmap);
}

void ControlBase::finish_paint(win::HDC layer, Canvas& canvas) {
  finish_control_paint(get_host_window(), custom_draw_routine(), custom_draw_enabled() ? 1 : 0, get_index(),
                       canvas.graphics(), layer);
}

bool ControlBase::draw_flags(std::optional<bool> pixel_test, std::optional<bool> transparent) {
  if (m_back_colour != -1 && !transparent.value_or(false)) return false;
  store_given(m_pixel_hit_test, pixel_test);
  store_given(m_mouse_transparent, transparent);
  return m_pixel_hit_test;
}

bool ControlBase::blit_to(win::HDC source, std::int32_t mode) {
  ControlRecord* record = control_record();
  if (record == nullptr) return false;
  const win::HDC layer = record->layer_dc;
  m_layer_shown = win::HDC{0};
  if (source != layer) {
    const std::int32_t w = width();
    const std::int32_t h = height();
    const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
    switch (mode) {
      case 0:
        win::BitBlt(layer, 0, 0, w, h, source, 0, 0, win::SRCCOPY);
        delete_dc(source);
        break;
      case 1:
        if (win::AlphaBlend(layer, 0, 0, w, h, source, 0, 0, w, h, blend) == 0) last_gdip_status = 1;
        delete_dc(source);
        break;
      case 2:
        // The source ends up beneath the control's drawing; a failed blend leaves the layer.
        if (win::AlphaBlend(source, 0, 0, w, h, layer, 0, 0, w, h, blend) == 0) {
          last_gdip_status = 1;
        } else {
          win::BitBlt(layer, 0, 0, w, h, source, 0, 0, win::SRCCOPY);
        }
        delete_dc(source);
        break;
      default:
        break;  // the source stays the caller's
    }
  }
  refresh();
  return true;
}

}  // namespace toolkit
