/*
 * Builds a window's picture by stacking its background, its controls' layers in drawing order, the
 * top layer and, for a layered window, its embedded windows. compose does the work for
 * whole-window and one-area requests, calling itself for embedded windows; compose_control_parts
 * redoes only small rectangles and falls back to compose_window when that shortcut does not apply.
 * Partial compositions rely on pixels left in the images kept per window, so what lies outside the
 * redrawn area comes from earlier calls. The kept cache and the window property naming it must
 * stay in step, which cache_of, compose and release_compositions see to.
 */
#include "toolkit/render/compositor.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_handles.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/gdip_image.h"

namespace toolkit {

namespace {

win::HDC prop_dc(win::HWND window, const char* name) { return static_cast<win::HDC>(get_prop(window, name)); }

std::int32_t width_of(const win::RECT& r) { return r.right - r.left; }
std::int32_t height_of(const win::RECT& r) { return r.bottom - r.top; }

// A rectangle wholly outside comes back inverted, not empty at zero: left 120, right 150 in a
// width of 100 gives left 120, right 100. Callers have to test for left >= right before drawing.
void clamp_to(win::RECT& r, std::int32_t width, std::int32_t height) {
  r.left = std::max<win::LONG>(r.left, 0);
  r.top = std::max<win::LONG>(r.top, 0);
  r.right = std::min<win::LONG>(r.right, width);
  r.bottom = std::min<win::LONG>(r.bottom, height);
}

// IntersectClipRect can only narrow, so the earlier clip is dropped first; otherwise each new area
// would be cut by the one before it.
void clip_to(win::HDC dc, const win::RECT& r) {
  win::SelectClipRgn(dc, 0);
  win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
}

// An image the compositor keeps for a window, with its size.
struct KeptImage {
  // The owning handle. The window property and Composition::image hold plain copies of it, which
  // go stale when fit replaces the image.
  win::UniqueDc dc;
  std::int32_t width = 0;
  std::int32_t height = 0;

  // Makes the image width x height, anew only when its size changes; `keep` carries the old
  // pixels over (at the top left) into a new image.
  void fit(std::int32_t w, std::int32_t h, bool keep) {
    // At an unchanged size the old pixels stay even when `keep` is false, so a caller that wants a
    // clean surface has to paint it.
    if (dc && width == w && height == h) return;
    win::UniqueDc made(create_memory_dc(make_rect(0, 0, w, h)));
    // Only the part common to both sizes is copied: going from 200x100 to 150x120 carries over
    // 150x100. It has to happen before the move below, which gives up the old image.
    if (keep && dc) win::BitBlt(made.get(), 0, 0, std::min(w, width), std::min(h, height), dc.get(), 0, 0, win::SRCCOPY);
    dc = std::move(made);
    width = w;
    height = h;
  }
};

struct WindowImages {
  KeptImage cache;  // "Qvsx_gycj"
  KeptImage alone;  // an embedded window of a layered parent composed on its own
};

// Every window's kept images. Made once and never destroyed: the images of windows still alive at
// exit go with the process, after every other part has stopped.
std::map<win::HWND, WindowImages>& kept_images() {
  // std::map leaves its nodes in place, so references to one window's images stay valid while
  // nested compositions add entries for embedded windows.
  static auto* images = new std::map<win::HWND, WindowImages>();
  return *images;
}

// The window's composition cache, as the window property names it: another DC found there (or
// none) replaces the one kept, so that a window made anew under an old handle starts empty.
KeptImage& cache_of(win::HWND window, WindowImages& images) {
  const win::HDC published = prop_dc(window, PROP_COMPOSITION_DC);
  if (published != images.cache.dc.get()) {
    images.cache.dc.reset(published);
    // The size is read back from the clip box, which for a memory DC without a clip region is its
    // whole bitmap, (0, 0, width, height). This works because compositions drop their clip when
    // they finish. Without a DC the size stays 0 x 0.
    win::RECT box{};
    if (published != 0) win::GetClipBox(published, &box);
    images.cache.width = box.right;
    images.cache.height = box.bottom;
  }
  return images.cache;
}

// Whether the layer's pixels cover the rectangle, so that a blend from it cannot fall short.
bool covers(win::HDC layer, const win::RECT& r) {
  // A layer of 100x40 covers (0, 0, 100, 40) but not (0, 0, 101, 40); a missing DC or an
  // unreadable clip box counts as not covering.
  win::RECT box{};
  if (layer == 0 || win::GetClipBox(layer, &box) == win::ERROR) return false;
  return box.left <= r.left && box.top <= r.top && box.right >= r.right && box.bottom >= r.bottom;
}

// Declared ahead because blend_embedded_windows calls it and compose in turn calls
// blend_embedded_windows, one level deeper for each nested window.
Composition compose(win::HWND window, bool into_cache, std::optional<win::HDC> under,
                    std::optional<std::int32_t> background_alpha, std::optional<std::int32_t> control_index,
                    std::optional<win::RECT> update_rect);

// Blends the visible controls of one list, in list order.
void blend_controls(win::HWND window, WindowRecord& record, const std::vector<std::int32_t>& order, win::HDC dst,
                    std::int32_t width, std::int32_t height, const std::optional<win::RECT>& area) {
  for (std::int32_t index : order) {
    if (index == 0) continue;
    const ControlRecord* control = record.control(index);
    if (control == nullptr || control->layer_dc == 0 || control->visible != 1) continue;
    win::RECT r = control_placement_rect(*control);
    // Without an area the control is cut to the window here, and what is cut at the left or top is
    // skipped in the layer too. A control from -10 to 50 gets sx 10 and is drawn at 0 with width
    // 50, so nothing shifts or scales.
    if (!area) {
      std::int32_t sx = 0;
      std::int32_t sy = 0;
      if (r.left < 0) {
        sx = -r.left;
        r.left = 0;
      }
      if (r.top < 0) {
        sy = -r.top;
        r.top = 0;
      }
      r.right = std::min<win::LONG>(r.right, width);
      r.bottom = std::min<win::LONG>(r.bottom, height);
      if (r.right > r.left && r.bottom > r.top) {
        clip_rounded_corners(window, index, dst, r);
        alpha_blend(dst, r.left, r.top, width_of(r), height_of(r), control->layer_dc, sx, sy, width_of(r),
                    height_of(r));
      }
      // clip_rounded_corners only narrows the clip, so it is dropped before the next control;
      // otherwise one control's containers would cut its successors.
      win::SelectClipRgn(dst, 0);
    } else {
      // Set again for each control, since the end of the previous round removed the clip.
      clip_to(dst, *area);
      win::RECT v;
      if (intersect_rects(r, *area, v) == 1) {
        clip_rounded_corners(window, index, dst, r);
        // Subtracting the control's corner gives layer coordinates: for a control at left 30 and
        // an area starting at 50, copying starts at layer column 20.
        alpha_blend(dst, v.left, v.top, width_of(v), height_of(v), control->layer_dc, v.left - r.left,
                    v.top - r.top, width_of(v), height_of(v));
      }
      win::SelectClipRgn(dst, 0);
    }
  }
}

// Recomposes the embedded windows of a layered window into it (their caches are written here).
void blend_embedded_windows(win::HWND window, WindowRecord& record, win::HDC dst,
                            const std::optional<win::RECT>& area) {
  // A copy, so the loop keeps its own list while the nested compositions run.
  const std::vector<win::HWND> children = record.hosted_windows;
  for (win::HWND child : children) {
    if (win::IsWindowVisible(child) == 0) continue;
    // `l` gives the size of the part inside the parent, `n` the place in this window, and `p` how
    // far the child sticks out at the left or top. With p.left at -20, dx is 20: both the
    // destination and the source start 20 columns further in, so the hidden strip is skipped.
    const win::RECT l = rect_in_parent(child);
    const win::RECT n = rect_relative_to(child, window);
    const win::RECT p = window_rect_in_parent(child);
    const std::int32_t dx = p.left < 0 ? -p.left : 0;
    const std::int32_t dy = p.top < 0 ? -p.top : 0;
    // The child's compositions go straight into its cache, which is this window's to write.
    if (!area) {
      compose(child, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    } else {
      win::RECT overlap;
      if (intersect_rects(n, *area, overlap) == 1) {
        // The overlap in the child's own coordinates: a child at 100 with an overlap from 120 to
        // 150 recomposes its columns 20 to 50.
        const win::RECT local{overlap.left - n.left, overlap.top - n.top, overlap.right - n.left,
                              overlap.bottom - n.top};
        compose(child, true, std::nullopt, std::nullopt, std::nullopt, local);
      }
    }
    // The property is read only now because composing the child may have put a new DC there. The
    // whole visible child is blended even for a partial update; the clip compose has set keeps
    // pixels outside the area from being blended twice.
    alpha_blend(dst, n.left + dx, n.top + dy, width_of(l), height_of(l), prop_dc(child, PROP_COMPOSITION_DC), dx,
                dy, width_of(l), height_of(l));
  }
}

}  // namespace

// Bounds of (10, 10, 50, 30) with an effect size of 3 give (10, 10, 56, 36). The top-left corner
// never moves, so subtracting it is enough to turn window coordinates into layer coordinates.
win::RECT control_placement_rect(const ControlRecord& control) {
  const std::int32_t grow = 2 * control.state_effect.effect_size;
  win::RECT r = control.bounds;
  if (grow > 0) {
    r.right += grow;
    r.bottom += grow;
  }
  return r;
}

win::RECT make_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  return win::RECT{left, top, right, bottom};
}

// The right and bottom edges double as width and height for callers. `r` starts at zero, so a
// failed GetWindowRect yields an empty extent, which compose refuses.
win::RECT window_extent(win::HWND window) {
  win::RECT r{};
  win::GetWindowRect(window, &r);
  return win::RECT{0, 0, r.right - r.left, r.bottom - r.top};
}

Composition compose_window(win::HWND window, std::optional<win::HDC> under,
                           std::optional<std::int32_t> background_alpha, std::optional<std::int32_t> control_index,
                           std::optional<win::RECT> update_rect) {
  // An embedded window of a layered parent leaves its cache to the parent.
  const bool parent_writes_cache = get_prop(window, PROP_EMBEDDED) == 1 &&
                                   get_prop(static_cast<win::HWND>(get_prop(window, PROP_EMBED_TOP)), PROP_LAYERED) == 1;
  return compose(window, !parent_writes_cache, under, background_alpha, control_index, update_rect);
}

// Each condition that leads to control mode is tested before the first pixel is written, so a
// fallback finds the cache as the last composition left it.
Composition compose_control_parts(win::HWND window, std::int32_t control_index, std::span<const win::RECT> parts) {
  WindowRecord* record = window_record_of(window);
  const ControlRecord* control = record != nullptr ? record->control(control_index) : nullptr;
  const auto whole_control = [&] { return compose_window(window, std::nullopt, std::nullopt, control_index); };
  // The parts path copies only the window's own background and its controls. It draws neither a
  // parent's background below nor embedded windows on top, so windows needing those go through
  // control mode.
  if (control == nullptr || parts.empty() || get_prop(window, PROP_EMBEDDED) == 1 ||
      (get_prop(window, PROP_LAYERED) == 1 && !record->hosted_windows.empty())) {
    return whole_control();
  }
  const win::RECT extent = window_extent(window);
  const std::int32_t w = extent.right;
  const std::int32_t h = extent.bottom;
  WindowImages& images = kept_images()[window];
  KeptImage& cache = cache_of(window, images);
  // Pixels outside the parts are taken from the cache as they are, so a missing or differently
  // sized one has nothing usable to keep.
  if (!cache.dc || cache.width != w || cache.height != h) return whole_control();
  // The parts in window coordinates, cut to the control's area (in the window) and their box.
  win::RECT area = control_placement_rect(*control);
  // Parts count from the control's uncut corner, so that corner is saved before clamping. For a
  // control at left -10, a part at 15 belongs at window column 5; the clamped corner would put it
  // at 15.
  const win::RECT layer_origin = area;
  clamp_to(area, w, h);
  Composition result{cache.dc.get(), win::RECT{}, {}};
  result.parts.reserve(parts.size());
  for (const win::RECT& p : parts) {
    const win::RECT r{p.left + layer_origin.left, p.top + layer_origin.top, p.right + layer_origin.left,
                      p.bottom + layer_origin.top};
    win::RECT in_area;
    if (intersect_rects(r, area, in_area) == 0) continue;
    result.parts.push_back(in_area);
    const win::RECT& c = result.changed;
    // While the box is still empty the first part replaces it; a union with the initial zeros
    // would stretch it to the window's origin.
    result.changed = c.left < c.right ? win::RECT{std::min(c.left, in_area.left), std::min(c.top, in_area.top),
                                                  std::max(c.right, in_area.right), std::max(c.bottom, in_area.bottom)}
                                      : in_area;
  }
  // When no part falls inside the window the cache is returned untouched, with an empty changed
  // rectangle.
  if (result.parts.empty()) return result;
  const win::HDC background = prop_dc(window, PROP_BACKGROUND_DC);
  if (!covers(background, area)) return whole_control();
  // The controls over the parts, in drawing order then the top layer. Control mode blends what of a
  // layer lies in its area all or nothing; a layer that may fall short of that (or reads as such)
  // leaves the composition to control mode.
  std::vector<std::pair<std::int32_t, win::RECT>> over;
  for (const std::vector<std::int32_t>* order : {&record->draw_order, &record->top_layer}) {
    for (std::int32_t index : *order) {
      const ControlRecord* c = index != 0 ? record->control(index) : nullptr;
      if (c == nullptr || c->layer_dc == 0 || c->visible != 1) continue;
      const win::RECT r = control_placement_rect(*c);
      win::RECT in_area;
      win::RECT overlap;
      if (intersect_rects(r, area, in_area) == 0 || intersect_rects(r, result.changed, overlap) == 0) continue;
      // The control's share of the whole area, not just of the parts, in its layer's coordinates:
      // for a layer at left 40, window columns 60 to 90 become 20 to 50.
      const win::RECT source{in_area.left - r.left, in_area.top - r.top, in_area.right - r.left, in_area.bottom - r.top};
      if (!covers(c->layer_dc, source)) return whole_control();
      over.emplace_back(index, r);
    }
  }
  const win::HDC dst = result.image;
  // As control mode does over the whole area: the opaque background copied, then the controls.
  win::SelectClipRgn(dst, 0);
  win::BitBltRects(dst, result.parts.data(), static_cast<win::UINT>(result.parts.size()), background, 0, 0);
  // The same blend as alpha_blend with its default alpha, which the parts need in order to match
  // control mode.
  const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
  std::vector<win::RECT> inside;
  for (const auto& [index, r] : over) {
    inside.clear();
    for (const win::RECT& p : result.parts) {
      win::RECT overlap;
      if (intersect_rects(r, p, overlap) == 1) inside.push_back(overlap);
    }
    // A layer can touch the box around the parts yet miss them all: with parts at 0 to 10 and 90
    // to 100, a control at 40 to 60 has nothing to redraw.
    if (inside.empty()) continue;
    // The clip starts from the control's whole area, as in control mode, and is then narrowed by
    // this layer's containers.
    clip_to(dst, area);
    clip_rounded_corners(window, index, dst, r);
    win::AlphaBlendRects(dst, inside.data(), static_cast<win::UINT>(inside.size()), record->control(index)->layer_dc,
                         -r.left, -r.top, blend);
    win::SelectClipRgn(dst, 0);
  }
  return result;
}

void release_compositions(win::HWND window) {
  auto& images = kept_images();
  const auto it = images.find(window);
  // The property may name a DC of its own that the compositor has not seen yet.
  const win::HDC published = prop_dc(window, PROP_COMPOSITION_DC);
  // If the kept cache already owns the published DC, erasing the entry frees it, and deleting it
  // here as well would free it twice. Only a DC the entry does not own is deleted by hand.
  if (it == images.end() || it->second.cache.dc.get() != published) delete_dc(published);
  if (it != images.end()) images.erase(it);
  // Cleared so that nobody reads the freed handle, and so that cache_of starts empty for a later
  // window with the same handle.
  set_prop(window, PROP_COMPOSITION_DC, 0);
}

namespace {

// Composes the window into its cache (`into_cache`) or into the image kept for compositions of the
// window on its own, which starts as a copy of the cache.
Composition compose(win::HWND window, bool into_cache, std::optional<win::HDC> under,
                    std::optional<std::int32_t> background_alpha, std::optional<std::int32_t> control_index,
                    std::optional<win::RECT> update_rect) {
  const win::RECT extent = window_extent(window);
  const std::int32_t w = extent.right;
  const std::int32_t h = extent.bottom;
  WindowRecord* record = window_record_of(window);
  // Only managed windows are composed.
  if (record == nullptr || w <= 0 || h <= 0) return Composition{};
  const win::HDC background = prop_dc(window, PROP_BACKGROUND_DC);

  // The update area of the partial modes.
  std::optional<win::RECT> area;
  // An explicit rectangle wins over a control index. An index without a control gives an empty
  // area, so nothing is drawn.
  if (update_rect) {
    area = *update_rect;
  } else if (control_index) {
    const ControlRecord* control = record->control(*control_index);
    area = control != nullptr ? control_placement_rect(*control) : win::RECT{};
  }
  if (area) clamp_to(*area, w, h);

  // The destination keeps the last composition outside the update area.
  WindowImages& images = kept_images()[window];
  KeptImage& cache = cache_of(window, images);
  win::HDC dst = 0;
  if (into_cache) {
    // Old pixels are carried over only for a partial update; a whole-window composition paints
    // over all of them.
    cache.fit(w, h, area.has_value());
    // Published on each call, because fit may just have freed the DC the property named.
    set_prop(window, PROP_COMPOSITION_DC, cache.dc.get());
    dst = cache.dc.get();
  } else {
    images.alone.fit(w, h, false);
    dst = images.alone.dc.get();
    if (area) {
      // Cleared first because the cache may be absent or of another size, and the copy would then
      // leave old pixels of this image showing.
      win::PatBlt(dst, 0, 0, w, h, win::BLACKNESS);
      if (cache.dc) win::BitBlt(dst, 0, 0, w, h, cache.dc.get(), 0, 0, win::SRCCOPY);
    }
  }
  if (dst == 0) return Composition{};
  const win::RECT drawn = area.value_or(extent);
  const Composition result{dst, drawn};
  // Also catches the inverted rectangle clamp_to leaves for an area outside the window. The caller
  // still gets the image, with the earlier composition in it.
  if (drawn.left >= drawn.right || drawn.top >= drawn.bottom) return result;
  clip_to(dst, drawn);

  // Underlay and background. An opaque background alone is copied; anything else is blended over
  // transparent pixels.
  const bool embedded = get_prop(window, PROP_EMBEDDED) == 1;
  const win::HWND parent = static_cast<win::HWND>(get_prop(window, PROP_EMBED_TOP));
  const bool parent_layered = embedded && get_prop(parent, PROP_LAYERED) == 1;
  const std::int32_t alpha = background_alpha.value_or(255);
  const std::int32_t dw = width_of(drawn);
  const std::int32_t dh = height_of(drawn);
  // Only the low byte of alpha is tested, matching the mask in alpha_blend. The copy needs no
  // clearing, since it overwrites every pixel of the area, alpha included.
  if (!embedded && !under && (alpha & 0xFF) == 255 && covers(background, drawn)) {
    win::BitBlt(dst, drawn.left, drawn.top, dw, dh, background, drawn.left, drawn.top, win::SRCCOPY);
  } else {
    // Zeroes all four bytes of each pixel, making it transparent; without this the previous frame
    // would shine through the blends below.
    win::PatBlt(dst, drawn.left, drawn.top, dw, dh, win::BLACKNESS);
    if (embedded) {
      // Under a layered parent nothing is drawn here, as the parent blends this window's cache
      // over its own picture. For an embedded window `under` has no effect.
      if (!parent_layered) draw_parent_background(window, dst);
    } else if (under) {
      if (control_index && area) {
        alpha_blend(dst, drawn.left, drawn.top, dw, dh, *under, drawn.left, drawn.top, dw, dh);
      } else {
        // With an update rectangle this still changes only the area, because the clip set earlier
        // cuts the full-size blend.
        alpha_blend(dst, 0, 0, w, h, *under, 0, 0, w, h);
      }
    }
    alpha_blend(dst, drawn.left, drawn.top, dw, dh, background, drawn.left, drawn.top, dw, dh, alpha);
  }

  // Controls: the drawing order, then the top layer.
  blend_controls(window, *record, record->draw_order, dst, w, h, area);
  blend_controls(window, *record, record->top_layer, dst, w, h, area);
  win::SelectClipRgn(dst, 0);
  // blend_controls leaves the DC unclipped, so the area is set again before the embedded windows
  // are blended.
  if (area) clip_to(dst, *area);

  if (get_prop(window, PROP_LAYERED) == 1) blend_embedded_windows(window, *record, dst, area);
  // The kept DC must end without a clip, as cache_of and the next use of the image expect its full
  // bounds.
  win::SelectClipRgn(dst, 0);
  return result;
}

}  // namespace

void draw_parent_background(win::HWND embedded, win::HDC dc) {
  std::vector<win::HWND> ancestors;
  // Each ancestor is inserted at the front, so the outermost is drawn first and nearer ones blend
  // over it.
  for (win::HWND a = win::GetParent(embedded); a != 0; a = win::GetParent(a)) ancestors.insert(ancestors.begin(), a);
  const win::HWND skinned_parent = static_cast<win::HWND>(get_prop(embedded, PROP_EMBED_TOP));
  for (win::HWND a : ancestors) {
    const win::RECT r = rect_relative_to(embedded, a);
    const win::RECT s = rect_in_parent(embedded, a);
    // Where the embedded window sticks out of the ancestor, drawing starts further in: with r.left
    // at -15, x is 15 while s.left is 0, so the ancestor's first column lands on column 15.
    const std::int32_t x = r.left < 0 ? -r.left : 0;
    const std::int32_t y = r.top < 0 ? -r.top : 0;
    const win::HDC background = prop_dc(a, PROP_BACKGROUND_DC);
    if (a == skinned_parent && get_prop(a, PROP_FADE_RUNNING) == 1) {
      const std::int32_t fade_alpha = get_prop(a, PROP_FADE_ALPHA);
      // During a fade the fade layer goes below and the background is blended over it with the
      // current alpha; an alpha of 0 is taken as 255, the background in full.
      alpha_blend(dc, x, y, width_of(s), height_of(s), prop_dc(a, PROP_FADE_LAYER), s.left, s.top, width_of(s),
                  height_of(s));
      alpha_blend(dc, x, y, width_of(s), height_of(s), background, s.left, s.top, width_of(s), height_of(s),
                  fade_alpha == 0 ? 255 : fade_alpha);
    } else {
      alpha_blend(dc, x, y, width_of(s), height_of(s), background, s.left, s.top, width_of(s), height_of(s));
    }
  }
}

void clip_rounded_corners(win::HWND window, std::int32_t control_index, win::HDC dc, const win::RECT& rect,
                          bool clip_to_rect) {
  // Each region is combined with RGN_AND, so the clip only ever shrinks: callers set their own
  // clip before the call and drop it afterwards. GDI works on a copy of the region, which is why
  // each one is deleted straight after use.
  if (clip_to_rect) {
    const win::HRGN r = win::CreateRectRgnIndirect(&rect);
    win::ExtSelectClipRgn(dc, r, win::RGN_AND);
    win::DeleteObject(r);
  }
  if (WindowRecord* record = window_record_of(window)) {
    const ControlRecord* control = record->control(control_index);
    // The walk begins at the parent, so a control's own inset and corner do not cut its own layer,
    // only those of the controls inside it.
    std::int32_t container = control != nullptr ? control->parent_index : 0;
    // A broken chain that loops back ends the walk.
    for (std::int32_t guard = 0; container > 0 && guard <= record->control_count(); ++guard) {
      const ControlRecord* c = record->control(container);
      if (c == nullptr) break;
      // Bounds of (10, 10, 110, 60) with an inset of 2 leave (12, 12, 108, 58) for the contents.
      const std::int32_t inset = c->clip_inset;
      const win::RECT b = c->bounds;
      const win::HRGN region =
          c->clip_corner < 1
              ? win::CreateRectRgn(b.left + inset, b.top + inset, b.right - inset, b.bottom - inset)
              : win::CreateRoundRectRgn(b.left + inset, b.top + inset, b.right - inset, b.bottom - inset,
                                        c->clip_corner, c->clip_corner);
      win::ExtSelectClipRgn(dc, region, win::RGN_AND);
      win::DeleteObject(region);
      container = c->parent_index;
    }
  }
  const std::int32_t border = get_prop(window, PROP_CLIP_BORDER);
  if (border > 0) {
    win::RECT client{};
    win::GetClientRect(window, &client);
    std::int32_t corner = get_prop(window, PROP_CLIP_CORNER);
    // Corners of 2 or less stay as they are, so a positive value never drops to 0: 3 becomes 1, 2
    // remains 2.
    if (corner > 2) corner -= 2;
    const win::HRGN region =
        win::CreateRoundRectRgn(border, border, client.right - border + 1, client.bottom - border + 1, corner, corner);
    win::ExtSelectClipRgn(dc, region, win::RGN_AND);
    win::DeleteObject(region);
  }
}

std::int32_t alpha_blend(win::HDC dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         win::HDC src, std::int32_t src_x, std::int32_t src_y, std::int32_t src_width,
                         std::int32_t src_height, std::int32_t alpha) {
  // AC_SRC_ALPHA expects premultiplied source pixels. Only the low byte of alpha is used, so 256
  // acts as 0 and draws nothing. Differing source and destination sizes make GDI scale.
  const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, static_cast<win::BYTE>(alpha & 0xFF), win::AC_SRC_ALPHA};
  return win::GdiAlphaBlend(dst, x, y, width, height, src, src_x, src_y, src_width, src_height, blend) ? 1 : 0;
}

std::int32_t alpha_blend_constant(win::HDC dst, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, win::HDC src, std::int32_t src_x, std::int32_t src_y,
                                  std::int32_t src_width, std::int32_t src_height, std::optional<std::int32_t> alpha) {
  // With the last field 0 the source's alpha bytes are ignored, so at 255 the source simply
  // replaces the destination.
  const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, static_cast<win::BYTE>(alpha.value_or(255) & 0xFF), 0};
  return win::GdiAlphaBlend(dst, x, y, width, height, src, src_x, src_y, src_width, src_height, blend) ? 1 : 0;
}

std::int32_t intersect_rects(const win::RECT& a, const win::RECT& b, win::RECT& out) {
  // Edges that merely touch do not overlap: (0, 0, 10, 10) and (10, 0, 20, 10) give 0. The result
  // is built apart from `out`, so `out` may be the same object as `a` or `b`.
  const win::RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
  if (r.left >= r.right || r.top >= r.bottom) return 0;
  out = r;
  return 1;
}

// Both rectangles are in screen coordinates and include the window frame. Nothing is cut, so the
// left and top are negative when `a` begins before `b`.
win::RECT rect_relative_to(win::HWND a, win::HWND b) {
  win::RECT ra{};
  win::RECT rb{};
  win::GetWindowRect(a, &ra);
  win::GetWindowRect(b, &rb);
  return win::RECT{ra.left - rb.left, ra.top - rb.top, ra.right - rb.left, ra.bottom - rb.top};
}

win::RECT rect_in_parent(win::HWND window, std::optional<win::HWND> parent) {
  const win::HWND p = parent.value_or(win::GetParent(window));
  win::RECT rw{};
  win::RECT rp{};
  win::GetWindowRect(window, &rw);
  win::GetWindowRect(p, &rp);
  // A window from -20 to 80 in a parent 100 wide gives 0 to 80. One wholly outside comes back
  // inverted: 120 to 150 gives 120 to 100, a negative width.
  return win::RECT{rw.left > rp.left ? rw.left - rp.left : 0, rw.top > rp.top ? rw.top - rp.top : 0,
                   std::min(rw.right, rp.right) - rp.left, std::min(rw.bottom, rp.bottom) - rp.top};
}

win::HDC create_image_dc(std::int32_t width, std::int32_t height, const Bytes* bytes) {
  if (bytes == nullptr) return create_memory_dc(make_rect(0, 0, width, height));
  GdipImage image;
  image.load_from_stream(*bytes);
  win::HBITMAP bitmap = 0;
  if (image.handle() != nullptr) {
    gdip::GdipCreateHBITMAPFromBitmap(static_cast<gdip::GpBitmap*>(image.handle()), &bitmap, 0);
  }
  // The HBITMAP holds its own copy of the pixels, so the decoded image can go before the bitmap is
  // used.
  image.dispose();
  const win::HDC dc = win::CreateCompatibleDC(0);
  if (bitmap != 0) {
    const win::HGDIOBJ previous = win::SelectObject(dc, bitmap);
    win::DeleteObject(bitmap);
    if (previous) win::DeleteObject(previous);
  }
  return dc;
}

win::HBITMAP dc_to_bitmap(win::HDC dc, std::int32_t width, std::int32_t height, bool delete_source) {
  const win::HBITMAP bitmap = create_dib_section(width, height);
  const win::HDC target = win::CreateCompatibleDC(0);
  const win::HGDIOBJ previous = win::SelectObject(target, bitmap);
  win::BitBlt(target, 0, 0, width, height, dc, 0, 0, win::SRCCOPY);
  // The bitmap is taken out of the temporary DC before it is handed over, since GDI lets a bitmap
  // be selected into only one DC at a time.
  win::SelectObject(target, previous);
  win::DeleteDC(target);
  // Deleted only after the pixels are copied; by default the caller's DC is therefore gone on
  // return.
  if (delete_source) delete_dc(dc);
  return bitmap;
}

}  // namespace toolkit
