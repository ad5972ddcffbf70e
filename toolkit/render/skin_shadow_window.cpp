/*
 * Keeps a shadow pop-up placed and painted around its owner window. The window procedure drives
 * it: creation places and paints, a size change re-targets the painter before repainting. Owner,
 * painter, shadow size and corner radius are read from window properties on each call, so nothing
 * is cached here and a missing property simply reads as nothing to draw.
 */
#include "toolkit/render/skin_shadow_window.h"

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

namespace {

// The painter the pop-up borrows, when it is there and ready.
SkinState* ready_painter(win::HWND shadow) {
  // Absent and not ready both come back as null, so callers need a single test.
  SkinState* painter = shadow_painter_of(shadow);
  return painter != nullptr && painter->is_ready() ? painter : nullptr;
}

}  // namespace

win::LRESULT skin_shadow_proc(win::HWND shadow, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  switch (message) {
    case win::WM_CREATE:
      // The properties come after the creation: the pop-up goes to (0, 0) and nothing is drawn.
      place_skin_shadow(shadow);
      paint_skin_shadow(shadow);
      break;
    case win::WM_SIZE:
      // The new client size is packed in lparam, width in the low word and height in the high one.
      // With a shadow size of 10, a 400 x 300 pop-up gives a target of 380 x 280.
      if (SkinState* painter = ready_painter(shadow)) {
        const auto s = static_cast<float>(get_prop(shadow, PROP_SHADOW_SIZE));
        const auto width = static_cast<float>(static_cast<std::int16_t>(lparam & 0xFFFF));
        const auto height = static_cast<float>(static_cast<std::int16_t>((lparam >> 16) & 0xFFFF));
        painter->set_state_target_rect(0, RectF{0, 0, width - 2 * s, height - 2 * s});
        paint_skin_shadow(shadow);
      }
      break;
    case win::WM_DESTROY:
      // The painter is borrowed, so only the reference is dropped and nothing is deleted.
      set_prop(shadow, PROP_SHADOW_PAINTER, 0);
      set_prop(shadow, PROP_SHADOW_OWNER, 0);
      break;
    default: break;
  }
  return win::DefWindowProcA(shadow, message, wparam, lparam);
}

void place_skin_shadow(win::HWND shadow) {
  const auto owner = static_cast<win::HWND>(get_prop(shadow, PROP_SHADOW_OWNER));
  const std::int32_t s = get_prop(shadow, PROP_SHADOW_SIZE);
  win::RECT r{};
  if (owner != 0) win::GetWindowRect(owner, &r);
  // An owner at (100, 50) with shadow size 10 puts the pop-up at (90, 40). SWP_NOSIZE makes
  // Windows ignore the width and height passed here, and SWP_NOACTIVATE keeps the focus where it
  // is.
  win::SetWindowPos(shadow, win::HWND_BOTTOM, r.left - s, r.top - s, r.right - r.left + 2 * s,
                    r.bottom - r.top + 2 * s, win::SWP_NOSIZE | win::SWP_NOACTIVATE);
}

void paint_skin_shadow(win::HWND shadow) {
  const std::int32_t s = get_prop(shadow, PROP_SHADOW_SIZE);
  const std::int32_t corner = get_prop(shadow, PROP_SHADOW_RADIUS);
  const auto owner = static_cast<win::HWND>(get_prop(shadow, PROP_SHADOW_OWNER));
  SkinState* painter = ready_painter(shadow);
  win::RECT owner_client{};
  win::RECT client{};
  if (owner != 0) win::GetClientRect(owner, &owner_client);
  win::GetClientRect(shadow, &client);
  const std::int32_t w = client.right - client.left;
  const std::int32_t h = client.bottom - client.top;
  win::UniqueDc layer(create_memory_dc(client));
  Canvas canvas;
  canvas.create_from_hdc(layer.get());
  // Nothing is drawn over the owner's own outline.
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  gdip::GdipPtr<gdip::GpPath> outline(raw);
  const auto ow = static_cast<float>(owner_client.right - owner_client.left);
  const auto oh = static_cast<float>(owner_client.bottom - owner_client.top);
  // The pop-up starts one shadow size left of and above the owner, so the owner's outline begins
  // at (s, s) in the layer. A radius below 1 gives square corners.
  add_rounded_rect_path(outline.get(), static_cast<float>(s), static_cast<float>(s), ow, oh,
                        corner < 1 ? 0.0f : static_cast<float>(corner));
  // The clip must be set before the painter runs, since it affects only later drawing.
  gdip::GdipSetClipPath(canvas.graphics(), outline.get(), gdip::CombineModeExclude);
  if (painter != nullptr) {
    painter->set_bounds(0, 0, w, h);
    painter->paint_normal(canvas);
  }
  outline.reset();
  canvas.release();
  // Pushed after the canvas is released, so that drawing into the layer has ended. Without a
  // painter the layer is blank, and pushing it would wipe what the pop-up shows.
  if (painter != nullptr) update_layered_window(shadow, layer.get());
}

}  // namespace toolkit
