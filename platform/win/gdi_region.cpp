// Regions and the clip regions of DCs.
#include <optional>
#include <utility>

#include "platform/win/gdi.h"
#include "platform/win/gdi_detail.h"
#include "platform/win/gdi_objects.h"

namespace win {

using detail::find_dc;
using detail::find_region;
using detail::Region;
using detail::region_type;

namespace {

// Each call issues a new handle with its own Region object, which the caller must free.
HRGN insert_region(Region region) {
  return handle_insert(HandleKind::Region, std::make_shared<Region>(std::move(region)));
}

// RGN_COPY has no Op and gives nullopt here, so callers that accept it handle it before they ask.
std::optional<Region::Op> op_of_mode(int mode) {
  switch (mode) {
    case RGN_AND: return Region::Op::And;
    case RGN_OR: return Region::Op::Or;
    case RGN_XOR: return Region::Op::Xor;
    case RGN_DIFF: return Region::Op::Diff;
    default: return std::nullopt;
  }
}

// Narrows or widens a DC's clip with a region; the new clip's type, ERROR for a bad DC.
int combine_clip(HDC dc, const Region& region, Region::Op op) {
  auto context = find_dc(dc);
  if (!context) return ERROR;
  // Narrowing no clip gives the region as it is; the surface still limits the drawing.
  Region clip = (op == Region::Op::And && !context->clip()) ? region
                                                            : context->clip_or_bounds().combined(region, op);
  // The type is read before the clip is moved into the context; afterwards the local region no
  // longer holds the result.
  const int type = region_type(clip);
  context->set_clip(std::move(clip));
  return type;
}

}  // namespace

namespace detail {

bool region_contains(HRGN region, int x, int y) {
  auto r = find_region(region);
  return r && r->contains(x, y);
}

// The region is copied into the parameter of insert_region, so later changes through one handle do
// not show through the other.
HRGN copy_region(HRGN region) {
  auto r = find_region(region);
  return r ? insert_region(*r) : 0;
}

std::vector<RECT> region_rects(HRGN region) {
  auto r = find_region(region);
  return r ? r->rects() : std::vector<RECT>{};
}

HRGN create_region(const std::vector<RECT>& rects) {
  return insert_region(Region::from_rects(rects));
}

}  // namespace detail

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return insert_region(Region(RECT{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? insert_region(Region(*rect)) : 0;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipse_width,
                        int ellipse_height) {
  return insert_region(Region::round_rect(RECT{left, top, right, bottom}, ellipse_width, ellipse_height));
}

// Writes the result into the region object dst already names, so dst must be a live handle
// beforehand. On ERROR that region keeps its old contents.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  auto target = find_region(dst);
  auto a = find_region(src1);
  if (!target || !a) return ERROR;
  // A copy returns before src2 is looked up, so src2 may be 0 or stale in this mode.
  if (mode == RGN_COPY) {
    *target = *a;
    return region_type(*target);
  }
  // The combination is worked out before it is assigned, so dst may be the same handle as src1 or
  // src2.
  auto b = find_region(src2);
  auto op = op_of_mode(mode);
  if (!b || !op) return ERROR;
  *target = a->combined(*b, *op);
  return region_type(*target);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  auto r = find_region(region);
  return r && rect && r->intersects(*rect) ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  return detail::region_contains(region, x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* box) {
  auto r = find_region(region);
  if (!r || !box) return ERROR;
  *box = r->box();
  return region_type(*r);
}

// Moves the region in place, so every user of the handle sees the shift. A DC's clip does not
// follow, because it is stored as a copy.
int OffsetRgn(HRGN region, int dx, int dy) {
  auto r = find_region(region);
  if (!r) return ERROR;
  r->offset(dx, dy);
  return region_type(*r);
}

// A bad handle equals nothing, not even itself.
BOOL EqualRgn(HRGN a, HRGN b) {
  auto ra = find_region(a);
  auto rb = find_region(b);
  return ra && rb && *ra == *rb ? TRUE : FALSE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  return combine_clip(dc, Region(RECT{left, top, right, bottom}), Region::Op::And);
}

// With no clip set, the rectangle is taken out of the whole surface: excluding (0, 0, 20, 50) from
// a 100 x 50 surface at origin 0 leaves (20, 0, 100, 50) as the new clip.
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  return combine_clip(dc, Region(RECT{left, top, right, bottom}), Region::Op::Diff);
}

int SelectClipRgn(HDC dc, HRGN region) {
  return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  auto context = find_dc(dc);
  if (!context) return ERROR;
  if (region == 0) {
    // Only a copy of no region is meaningful: it removes the clip.
    if (mode != RGN_COPY) return ERROR;
    context->set_clip(std::nullopt);
    // The answer is fixed: with the clip gone, the surface is not examined, even if it is empty.
    return SIMPLEREGION;
  }
  auto r = find_region(region);
  if (!r) return ERROR;
  // The DC keeps a copy, so the caller may change or delete the region afterwards. The type
  // returned describes the region as given, before the surface limits it.
  if (mode == RGN_COPY) {
    context->set_clip(*r);
    return region_type(*r);
  }
  auto op = op_of_mode(mode);
  return op ? combine_clip(dc, *r, *op) : ERROR;
}

// Measures what can really be drawn on, not the stored clip: a clip of (-10, 0, 50, 40) on a 40 x
// 40 surface at origin 0 gives the box (0, 0, 40, 40).
int GetClipBox(HDC dc, RECT* box) {
  auto context = find_dc(dc);
  if (!context || !box) return ERROR;
  Region visible = context->visible();
  *box = visible.box();
  return region_type(visible);
}

// Gives -1 for a bad handle, 0 when no clip is set and 1 when the clip was copied. Only the last
// case writes to the region, so after 0 it still holds its earlier contents.
int GetClipRgn(HDC dc, HRGN region) {
  auto context = find_dc(dc);
  auto target = find_region(region);
  if (!context || !target) return -1;
  if (!context->clip()) return 0;
  *target = *context->clip();
  return 1;
}

}  // namespace win
