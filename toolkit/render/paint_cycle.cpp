/*
 * Paints a skinned window from its background up to the screen, and puts state frames around its
 * controls' layers. paint_window draws skin, icon and title into a new background layer, runs the
 * controls' paint routines, then composes everything and pushes or blits the result.
 * finish_control_paint ends a paint: it has blit_control_layer wrap the finished layer in the
 * frame made by render_control_layer, then calls the custom paint routine. Layers are raw handles
 * that change owner on the way, so the order of replacing, calling and deleting them matters.
 */
#include "toolkit/render/paint_cycle.h"

#include <array>

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/nine_slice.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/skin_background.h"
#include "toolkit/render/window_extras.h"

namespace toolkit {

using support::Value;

namespace {

win::HDC prop_dc(win::HWND window, const char* name) { return static_cast<win::HDC>(get_prop(window, name)); }

// Composes the window whole, blending its running background cross-fade.
win::HDC compose_with_fade(win::HWND window, win::HDC fade_layer) {
  if (get_prop(window, PROP_FADE_RUNNING) == 1) {
    return compose_window(window, fade_layer, get_prop(window, PROP_FADE_ALPHA)).image;
  }
  return compose_window(window).image;
}

}  // namespace

void paint_window(SkinWindow& window, bool compose, bool paint_controls) {
  SkinWindowFields& f = window.fields();
  const win::HWND hwnd = f.hwnd;
  WindowRecord* record = window_record_of(hwnd);
  if (record == nullptr) return;
  WindowExtras& x = WindowExtras::of(window);
  win::RECT rect{};
  win::GetClientRect(hwnd, &rect);
  // The stored size replaces the client rectangle only when both sides are set; the background
  // layer and the final blit both use the outcome.
  if (f.window_width != 0 && f.window_height != 0) {
    rect.right = f.window_width;
    rect.bottom = f.window_height;
  }
  x.set_background_layer(hwnd, win::UniqueDc(create_memory_dc(rect)));
  const win::HDC background = x.background_layer();
  // An embedded window first takes over the part of the host's background that it covers, so the
  // skin drawn next lies on top of it.
  if (f.is_embedded && get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0) {
    const win::RECT at = rect_relative_to(hwnd, f.owner_hwnd);
    win::BitBlt(background, 0, 0, rect.right, rect.bottom, prop_dc(f.owner_hwnd, PROP_HOST_BACKGROUND_DC), at.left,
                at.top, win::SRCCOPY);
  }
  Canvas canvas;
  canvas.create_from_hdc(background, std::nullopt, 0, hwnd);
  gdip::GdipSetTextRenderingHint(canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);

  draw_skin_background(window, canvas);
  draw_window_icon(window, canvas);

  const std::int32_t tw = f.title_rect.right - f.title_rect.left;
  const std::int32_t th = f.title_rect.bottom - f.title_rect.top;
  // Taken between the icon and the title, so this copy holds the title area without its text.
  x.title_backdrop.reset(create_image_dc(tw, th));
  alpha_blend(x.title_backdrop.get(), 0, 0, tw, th, background, f.title_rect.left, f.title_rect.top, tw, th);
  draw_window_title(window, canvas, true);

  // Must run before the canvas is released, as the routine is handed its graphics object. The
  // window handle stands in the index argument; a handle above the control count skips the framing
  // and leaves only the routine call.
  finish_control_paint(hwnd, window.custom_draw_routine(), window.custom_draw_enabled() ? 1 : 0,
                       static_cast<Value>(hwnd), canvas.graphics(), background);
  canvas.release();

  if (paint_controls) {
    // The count is fixed before the loop, so controls added beyond it during painting are not
    // painted in this pass. Indexes start at 1.
    const std::int32_t count = static_cast<std::int32_t>(record->control_thunks.size());
    for (std::int32_t i = 1; i <= count; ++i) {
      // A control's paint may add or remove controls: look the record up again each time.
      WindowRecord* r = window_record_of(hwnd);
      if (r == nullptr) return;
      const ControlRecord* c = r->control(i);
      ControlThunks* t = r->thunks(i);
      if (c == nullptr || t == nullptr || c->is_free || c->visible != 1) continue;
      support::invoke_with_args(t->paint.routine(), {0, 0, 0});
    }
  }

  if (compose) {
    const win::HDC composed = compose_with_fade(hwnd, x.fade_layer());
    if (composition_push_waits(hwnd)) {
      // An effect plays on the window: the composition reaches the screen after it.
    } else if (get_prop(hwnd, PROP_LAYERED) == 1) {
      update_layered_window(hwnd, composed, 255);
    } else {
      const win::HDC dc = get_dc_excluding_children(hwnd);
      win::BitBlt(dc, 0, 0, rect.right, rect.bottom, composed, 0, 0, win::SRCCOPY);
      win::ReleaseDC(hwnd, dc);
    }
  } else if (f.is_embedded && !f.was_popup && x.first_show_pending &&
             get_prop(f.owner_hwnd, PROP_LAYERED) != 1) {
    // The result is not pushed from here: this branch only composes an embedded window that is
    // still waiting for its first show.
    compose_window(hwnd);
  }
  if (get_prop(hwnd, PROP_SHOW_EFFECT_STARTED) != 0) f.repaint_pending = false;
}

std::int32_t finish_control_paint(win::HWND window, const support::Routine& routine, std::int32_t mode,
                                  Value control_index, gdip::GpGraphics* graphics, win::HDC dc) {
  WindowRecord* record = window_record_of(window);
  std::int32_t state = 0;
  win::HDC replaced = 0;
  // The range is checked at full width before narrowing, so that a large handle cannot be cut down
  // to a number that looks like a control index.
  if (record != nullptr && control_index >= 1 && control_index <= record->control_count()) {
    const std::int32_t index = static_cast<std::int32_t>(control_index);
    // Only the control's layer is framed (and replaced). Any other picture, such as a face that
    // the control is about to fade in, stays the caller's, alive and unframed.
    if (const ControlRecord* c = record->control(index); dc != 0 && dc == c->layer_dc) {
      const win::RECT rect = c->bounds;
      // The source is kept because graphics and dc, which the routine below receives, still refer
      // to the layer that was painted. It is noted in replaced and deleted after the call.
      const win::HDC framed = blit_control_layer(rect, window, index, dc, true);
      if (framed != dc) replaced = dc;
    }
    // Looked up again after the framing; if the window or control is gone, the state passed on
    // stays 0.
    record = window_record_of(window);
    if (const ControlRecord* c = record != nullptr ? record->control(index) : nullptr) state = c->mouse_state;
  }
  std::int32_t result = 1;
  // Modes 1 and 2, like an empty routine, skip the call and leave the result 1. Otherwise the
  // answer is inverted: a routine returning 0 gives 1, any other value gives 0.
  if (routine && mode != 1 && mode != 2) {
    std::array<Value, 16> args{};
    args[0] = static_cast<Value>(window);
    args[1] = control_index;
    args[2] = reinterpret_cast<Value>(graphics);
    args[3] = static_cast<Value>(dc);
    args[15] = state;
    result = support::invoke_with_args(routine, args) == 0 ? 1 : 0;
  }
  // The layer the control painted into lives until its paint event has returned.
  delete_dc(replaced);
  return result;
}

// Returns the layer now in use: the given one if the control has no frame, otherwise a larger one
// that the control's record takes over. A 100 x 30 control with a frame of 4 gets a 108 x 38 layer
// with its picture at (4, 4). The copy overwrites the middle, so of the frame only the outer ring
// remains.
win::HDC blit_control_layer(const win::RECT& rect, win::HWND window, std::int32_t control_index, win::HDC layer,
                            bool keep_source) {
  std::int32_t frame = 0;
  const win::HDC framed = render_control_layer(rect, static_cast<Value>(window), control_index, frame);
  if (framed == 0) return layer;
  WindowRecord* record = window_record_of(window);
  ControlRecord* c = record != nullptr ? record->control(control_index) : nullptr;
  const std::int32_t w = c != nullptr ? c->bounds.right - c->bounds.left : rect.right - rect.left;
  const std::int32_t h = c != nullptr ? c->bounds.bottom - c->bounds.top : rect.bottom - rect.top;
  stretch_blt(framed, frame, frame, w, h, layer, 0, 0, w, h, win::SRCCOPY);
  if (c != nullptr) c->layer_dc = framed;
  // Unless the caller keeps it, the old layer is deleted here and its handle must not be used
  // again.
  if (!keep_source) delete_dc(layer);
  return framed;
}

// The second argument is a table index if it lies between 1 and the table's count, otherwise a
// window handle. The caller owns the returned layer; 0 means there is no frame to draw.
win::HDC render_control_layer(const win::RECT& rect, Value window_or_index, std::int32_t control_index,
                              std::int32_t& frame_width) {
  WindowTable& table = WindowTable::global();
  const std::int32_t index = window_or_index >= 1 && window_or_index <= table.count()
                                 ? static_cast<std::int32_t>(window_or_index)
                                 : window_index_of(static_cast<win::HWND>(window_or_index));
  WindowRecord* record = table.record(index);
  const ControlRecord* c = record != nullptr ? record->control(control_index) : nullptr;
  if (c == nullptr || c->state_effect.effect_size <= 0) return 0;
  const StateEffectStyle& style = c->state_effect;
  const std::int32_t fw = style.effect_size;
  frame_width = fw;
  std::int32_t colour = 0;
  const Bytes* image = nullptr;
  // A state not listed here leaves the colour 0 and the image null, which means no border, or an
  // empty glow layer.
  switch (c->mouse_state) {
    case MOUSE_STATE_NORMAL: colour = style.normal_colour; image = &style.normal_glow; break;
    case MOUSE_STATE_HOVER:
    case MOUSE_STATE_RELEASED: colour = style.hover_colour; image = &style.hover_glow; break;
    case MOUSE_STATE_PRESSED: colour = style.pressed_colour; image = &style.pressed_glow; break;
    case MOUSE_STATE_DISABLED: colour = style.disabled_colour; image = &style.disabled_glow; break;
    default: break;
  }
  const std::int32_t w = rect.right - rect.left;
  const std::int32_t h = rect.bottom - rect.top;
  const win::HDC layer = create_memory_dc(make_rect(0, 0, w + 2 * fw, h + 2 * fw));
  Canvas canvas;
  canvas.create_from_hdc(layer);
  if (style.effect_kind == EFFECT_KIND_GLOW) {
    if (image != nullptr && !image->empty()) {
      GdipImage picture;
      picture.load_from_stream(*image);
      if (picture.handle() != nullptr) {
        // With a right or bottom margin field (c or d) above 0 the picture is sliced to fill the
        // enlarged layer; otherwise it is drawn at the top left corner unsliced.
        if (style.glow_margins.c > 0 || style.glow_margins.d > 0) {
          draw_nine_slice(canvas, picture.handle(), 0, 0, w + 2 * fw, h + 2 * fw, style.glow_margins);
        } else {
          canvas.draw_image_at(picture.handle(), 0, 0);
        }
      }
      picture.dispose();
    }
    // The glow layer is returned even when no picture was drawn, so the control's content keeps
    // the same offset whichever state has an image.
    canvas.release();
    return layer;
  }
  if (colour != 0) {
    gdip::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(static_cast<gdip::ARGB>(colour), static_cast<float>(fw), gdip::UnitPixel, &pen);
    gdip::GdipSetPenDashStyle(pen, static_cast<gdip::DashStyle>(style.dash_style));
    // A pen is centred on its path, so the path runs half a pen width inside the layer. With w =
    // 100 and fw = 4 it goes from 2 to 106, and the strokes cover 0 to 4 and 104 to 108, just
    // outside the content.
    const float half = static_cast<float>(fw) / 2.0F;
    canvas.draw_rectangle(pen, half, half, static_cast<float>(w + fw), static_cast<float>(h + fw));
    gdip::GdipDeletePen(pen);
    canvas.release();
    return layer;
  }
  canvas.release();
  delete_dc(layer);
  return 0;
}

std::int32_t stretch_blt(win::HDC dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         win::HDC src, std::int32_t src_x, std::int32_t src_y, std::int32_t src_width,
                         std::int32_t src_height, win::DWORD rop) {
  // A raster operation of 0 means a plain copy, and CAPTUREBLT is added to whichever is used. A
  // failure is recorded in last_gdip_status as 1 as well as returned as 0.
  const win::DWORD op = (rop == 0 ? win::SRCCOPY : rop) | win::CAPTUREBLT;
  if (win::StretchBlt(dst, x, y, width, height, src, src_x, src_y, src_width, src_height, op) == 0) {
    last_gdip_status = 1;
    return 0;
  }
  return 1;
}

}  // namespace toolkit
