// SkinState: set-up, paint dispatch, colour mode, image-buffer mode, state-record mode and the
// parsing of band markers.
#include <cmath>

#include "platform/win/user.h"
#include "toolkit/base/geometry_records.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/draw_host.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_size.h"
#include "toolkit/graphics/nine_slice.h"
#include "toolkit/graphics/skin_helpers.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

namespace {

constexpr float EPSILON = 1e-7f;

struct Band {
  std::int32_t low = 0;
  std::int32_t high = 0;
};

// Scans one axis outward from its centre, one position toward the start then one toward the end
// per step, for the first two markers; `marker(i)` reads position i. One marker gives low = high =
// its position, none gives low = high = size.
template <class Marker>
Band scan_axis(std::int32_t size, Marker marker) {
  const std::int32_t d = size / 2;
  // The longer half sets the step count, so an odd size is covered to both ends: size 9 gives d =
  // 4 and 5 steps, reading 4 to 1 downward and 5 to 8 upward.
  const std::int32_t steps = std::max(d, size - d);
  // 0 in p or q means not found yet, which works because position 0 is never read.
  std::int32_t p = 0, q = 0, lower = d, upper = d;
  for (std::int32_t i = 0; i < steps; ++i) {
    ++upper;
    // The first hit takes its side's slot and a second hit on the same side takes the other, so
    // markers at 2 and 4 of size 10 give p = 4 and q = 2, put in order at the end.
    if (lower > 0 && marker(lower)) (p == 0 ? p : q) = lower;
    if (upper < size && marker(upper)) (q == 0 ? q : p) = upper;
    --lower;
    if (p > 0 && q > 0) break;
  }
  if (p > 0 && q == 0) q = p;
  if (q > 0 && p == 0) p = q;
  if (p == 0) return {size, size};
  return {std::min(p, q), std::max(p, q)};
}

// The nine source rectangles of an image of w x h with the bands l..r and t..b (the size itself
// on an axis without markers).
std::vector<RectF> source_rects_of(float w, float h, Band horizontal, Band vertical) {
  const auto L = static_cast<float>(horizontal.low), R = static_cast<float>(horizontal.high);
  const auto T = static_cast<float>(vertical.low), B = static_cast<float>(vertical.high);
  // With w = 10 and markers at 3 and 7, the left parts are 2 wide from 0, the middle ones 3 wide
  // from 4 and the right ones 2 wide from 8, so the marker columns land in no part.
  const bool hm = L < w, vm = T < h;
  const float left_w = hm ? L - 1 : w;
  const float top_h = vm ? T - 1 : h;
  std::vector<RectF> r(9);
  r[0] = {0, 0, left_w, top_h};
  if (vm) r[1] = {0, B + 1, left_w, h - B - 1};
  if (hm) r[2] = {R + 1, 0, w - R - 1, top_h};
  // Without horizontal markers r[1] already spans the full width, so this part gets width -1 and
  // paint_sliced passes over it.
  if (vm) r[3] = {hm ? R + 1 : 0, B + 1, hm ? w - R - 1 : -1, h - B - 1};
  // A single marker gives T == B: the image then has corners on this axis but no stretch between
  // them.
  if (T != B) r[4] = {0, T + 1, left_w, B - T - 1};
  if (L != R) r[5] = {L + 1, 0, R - L - 1, top_h};
  if (T != B && hm) r[6] = {R + 1, T + 1, w - R - 1, B - T - 1};
  if (L != R && vm) r[7] = {L + 1, B + 1, R - L - 1, h - B - 1};
  if (L != R && T != B) r[8] = {L + 1, T + 1, R - L - 1, B - T - 1};
  return r;
}

}  // namespace

// Colour mode borrows record 0: the four colours go into band_rect and the dash style into
// target_window. Later writes to those fields, as by load_images or set_rects, replace them.
std::int32_t SkinState::set_colours(std::uint32_t normal, std::optional<std::uint32_t> hover,
                                    std::optional<std::uint32_t> pressed, std::optional<std::uint32_t> disabled,
                                    std::optional<std::int32_t> dash_style, std::optional<std::int32_t> border_width,
                                    std::optional<float> radius, std::optional<win::HWND> state_window) {
  if (normal == 0) return 0;
  m_colour_mode = true;
  m_ready = true;
  m_buffer_mode = false;
  m_state_window = state_window.value_or(0);
  auto colour = [normal](std::optional<std::uint32_t> c) {
    // 0 counts as not given, so hover = 0 with normal = 0xFF336699 stores 0xFF336699; value_or
    // keeps an empty optional from being dereferenced.
    return static_cast<std::int32_t>(c.value_or(0) != 0 ? *c : normal);
  };
  m_records[0].band_rect = {static_cast<std::int32_t>(normal), colour(hover), colour(pressed), colour(disabled)};
  m_radius = static_cast<std::int32_t>(radius.value_or(0));
  m_border_width = std::max(border_width.value_or(0), 1);
  m_records[0].target_window = dash_style.value_or(0);
  return 1;
}

std::int32_t SkinState::set_image_bytes(const Bytes& normal, const Bytes& hover, const Bytes& pressed,
                                        const Bytes& disabled, std::optional<std::int32_t> border_width,
                                        std::optional<float> radius, const Int4Record& margins,
                                        std::optional<win::HWND> state_window) {
  if (normal.empty()) return 0;
  // With colour mode left on, paint would add the outline over the image. The records are
  // untouched, so an image loaded into one is still painted after the buffer image.
  m_colour_mode = false;
  m_buffer_mode = true;
  m_ready = true;
  m_radius = static_cast<std::int32_t>(radius.value_or(0));
  m_buffer_images = {normal, hover, pressed, disabled};
  m_state_window = state_window.value_or(0);
  for (Bytes& image : m_buffer_images)
    if (image.empty()) image = normal;
  m_border_width = std::max(border_width.value_or(0), 1);
  m_buffer_margins = margins;
  return 1;
}

// Takes the packed answer of parse_nine_slice apart: 0x00200040 gives width 64 and height 32. The
// state must be 0 to 3, as it is not clamped here.
void SkinState::store_size(int state, std::uint32_t packed) {
  m_image_sizes[state] = {low_word(packed), static_cast<std::int32_t>(packed >> 16)};
}

std::int32_t SkinState::load_images(const Bytes& normal, const Bytes& hover, const Bytes& pressed,
                                    const Bytes& disabled, std::optional<std::int32_t> radius,
                                    std::optional<std::int32_t> border_width, std::optional<std::int32_t> corner_mode,
                                    const Int4Record& band_rect, const RectF& target_rect,
                                    std::optional<std::int32_t> target_window,
                                    std::optional<std::int32_t> target_control) {
  m_ready = false;
  m_colour_mode = false;
  m_radius = 0;
  m_border_width = 0;
  set_bounds(0, 0, 0, 0);
  m_image_sizes = {};
  // The settings go into every record before the empty check, so a refused call still replaces
  // corner mode, band and target. In a painter that was in colour mode this overwrites the colours
  // and dash style in record 0.
  for (SkinStateRecord& r : m_records) {
    r.source_rects.clear();
    r.image.clear();
    r.unsliced = false;
    r.corner_mode = corner_mode.value_or(0);
    r.target_window = target_window.value_or(0);
    r.target_control = target_control.value_or(0);
    r.band_rect = band_rect;
    r.target_rect = target_rect;
  }
  if (normal.empty()) return 0;
  m_radius = radius.value_or(10);
  m_border_width = border_width.value_or(3);
  // The normal record must be complete before the loop, which copies it to states without an
  // image. An image that cannot be decoded does not stop the load; its size is stored as 0 x 0.
  store_size(SKIN_STATE_NORMAL, parse_nine_slice(normal, m_records[0]));
  const Bytes* others[] = {&hover, &pressed, &disabled};
  for (int state = 1; state < 4; ++state) {
    if (!others[state - 1]->empty()) {
      store_size(state, parse_nine_slice(*others[state - 1], m_records[state]));
    } else {
      m_records[state] = m_records[0];
      m_image_sizes[state] = m_image_sizes[0];
    }
  }
  m_ready = true;
  return 1;
}

void SkinState::update_images(std::optional<std::int32_t> border_width, std::optional<std::int32_t> radius,
                              const Bytes& normal, const Bytes& hover, const Bytes& pressed, const Bytes& disabled,
                              std::optional<std::int32_t> corner_mode, std::optional<std::int32_t> target_window,
                              std::optional<std::int32_t> target_control, const Int4Record& band_rect,
                              const RectF& target_rect) {
  // 0 means keep for border width, radius, window and control, so none of them can be set to 0
  // this way. corner_mode goes by presence instead, and a given 0 switches that mode off again.
  if (border_width.value_or(0) != 0) m_border_width = *border_width;
  if (radius.value_or(0) != 0) m_radius = *radius;
  const Bytes* images[] = {&normal, &hover, &pressed, &disabled};
  // Each image reaches only its own state. After a load with the normal image alone, a new normal
  // image leaves hover, pressed and disabled on their copies of the old one.
  for (int state = 0; state < 4; ++state)
    if (!images[state]->empty()) store_size(state, parse_nine_slice(*images[state], m_records[state]));
  for (SkinStateRecord& r : m_records) {
    store_given(r.corner_mode, corner_mode);
    if (target_window.value_or(0) != 0) r.target_window = *target_window;
    if (target_control.value_or(0) != 0) r.target_control = *target_control;
    if (band_rect.c != 0 && band_rect.d != 0) r.band_rect = band_rect;
    if (std::abs(target_rect.width) > EPSILON && std::abs(target_rect.height) > EPSILON) r.target_rect = target_rect;
  }
}

void SkinState::get_settings(SkinStateSettings& settings) const {
  settings.border_width = m_border_width;
  settings.radius = m_radius;
  for (int state = 0; state < 4; ++state) settings.images[state] = m_records[state].image;
  // Record 0 stands for all four, since load_images and update_images write these settings to
  // every record alike. Values set for a single other state do not show, and in colour mode
  // band_rect and target_window answer the colours and dash style.
  settings.corner_mode = m_records[0].corner_mode;
  settings.target_window = m_records[0].target_window;
  settings.target_control = m_records[0].target_control;
  settings.band_rect = m_records[0].band_rect;
  settings.target_rect = m_records[0].target_rect;
}

void SkinState::paint_normal(Canvas& canvas) { paint(canvas, m_records[0], SKIN_STATE_NORMAL); }
void SkinState::paint_hover(Canvas& canvas) { paint(canvas, m_records[1], SKIN_STATE_HOVER); }
void SkinState::paint_pressed(Canvas& canvas) { paint(canvas, m_records[2], SKIN_STATE_PRESSED); }
void SkinState::paint_disabled(Canvas& canvas) { paint(canvas, m_records[3], SKIN_STATE_DISABLED); }

// Image-buffer and colour mode choose by state number, after the window's override; record
// painting uses the record passed in and ignores the state. The two must therefore belong
// together, as in paint_normal to paint_disabled.
void SkinState::paint(Canvas& canvas, SkinStateRecord& record, std::int32_t state) {
  if (m_buffer_mode) paint_image_buffer(canvas, overridden_state(state));
  if (m_colour_mode) {
    paint_colour_mode(canvas, overridden_state(state));
    return;
  }
  paint_record(canvas, record);
}

std::int32_t SkinState::overridden_state(std::int32_t state) const {
  if (m_state_window == 0) return state;
  // The property is read afresh at every paint, so a change shows at the next one. Pressed has no
  // case: the property cannot force it, and a pressed state passed in comes back only when no case
  // matches.
  switch (static_cast<std::int32_t>(win::GetPropA(m_state_window, PROP_SKIN_LOOK))) {
    case SKIN_LOOK_NORMAL:
      return SKIN_STATE_NORMAL;
    case SKIN_LOOK_HOVER:
      return SKIN_STATE_HOVER;
    case SKIN_LOOK_DISABLED:
      return SKIN_STATE_DISABLED;
    default:
      return state;
  }
}

void SkinState::paint_colour_mode(Canvas& canvas, std::int32_t state) {
  gdip::GpPath* path = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
  // A pen strokes centred on its path, so 1 is taken off each size to keep the far edges on the
  // last pixel: left 0 and width 100 give a path from 0 to 99.
  add_round_rect_path(path, static_cast<float>(m_bounds_left), static_cast<float>(m_bounds_top),
                      static_cast<float>(m_bounds_width - 1), static_cast<float>(m_bounds_height - 1), m_radius);
  const Int4Record& colours = m_records[0].band_rect;
  const std::int32_t by_state[] = {colours.a, colours.b, colours.c, colours.d};
  const auto colour = static_cast<gdip::ARGB>(by_state[clamp_state(state)]);
  gdip::GpPen* pen = nullptr;
  gdip::GdipCreatePen1(colour, static_cast<float>(m_border_width), gdip::UnitPixel, &pen);
  gdip::GdipSetPenDashStyle(pen, static_cast<gdip::DashStyle>(m_records[0].target_window));
  canvas.draw_path(pen, path);
  gdip::GdipDeletePath(path);
  gdip::GdipDeletePen(pen);
}

void SkinState::paint_image_buffer(Canvas& canvas, std::int32_t state) {
  GdipImage image;
  image.load_from_stream(m_buffer_images[clamp_state(state)]);
  if (m_buffer_margins.c > 0 || m_buffer_margins.d > 0) {
    draw_nine_slice(canvas, image.handle(), 0, 0, m_bounds_width, m_bounds_height, m_buffer_margins);
  } else {
    canvas.draw_image_scaled(image.handle(), 0, 0, static_cast<float>(m_bounds_width),
                             static_cast<float>(m_bounds_height), gdip::UnitPixel);
  }
  image.dispose();
}

void SkinState::paint_record(Canvas& canvas, SkinStateRecord& record) {
  if (record.image.empty()) return;
  gdip::GdipSetSmoothingMode(canvas.graphics(), gdip::SmoothingModeNone);
  if (record.corner_mode == CORNER_MODE_TARGET_SIZE) {
    // The measured size is written back to the record, which is why it is not const, and serves
    // again when a later GetWindowRect fails.
    if (record.target_window != 0) {
      const auto window = static_cast<win::HWND>(record.target_window);
      if (record.target_control == 0) {
        win::RECT r;
        if (win::GetWindowRect(window, &r))
          record.target_rect = make_rectf(0, 0, static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top));
      } else {
        const win::RECT r = draw_host().control_rect(window, record.target_control);
        record.target_rect = make_rectf(0, 0, static_cast<float>(r.right - r.left), static_cast<float>(r.bottom - r.top));
      }
    }
    std::vector<RectF> pieces;
    draw_corner_nine_slice(canvas, record.image, pieces, m_border_width,
                           make_rectf(0, 0, record.target_rect.width, record.target_rect.height));
    return;
  }
  GdipImage image;
  image.load_from_stream(record.image);
  if (record.unsliced) {
    const ImageSize s = image_size_of(image.handle());
    // 0 falls back to the image's own size per axis: bounds of 200 x 0 with a 64 x 32 image paint
    // 200 x 32.
    const auto width = static_cast<float>(m_bounds_width != 0 ? static_cast<gdip::UINT>(m_bounds_width) : s.width);
    const auto height = static_cast<float>(m_bounds_height != 0 ? static_cast<gdip::UINT>(m_bounds_height) : s.height);
    const Int4Record& band = record.band_rect;
    if (band.a != 0 || band.b != 0) {
      draw_banded_image(canvas.graphics(), image.handle(), static_cast<float>(m_bounds_left),
                        static_cast<float>(m_bounds_top), width, height, band.a, band.b, band.c, band.d);
    } else {
      canvas.draw_image_scaled(image.handle(), static_cast<float>(m_bounds_left), static_cast<float>(m_bounds_top),
                               width, height);
    }
  } else {
    paint_sliced(canvas, record, image.handle());
  }
  image.dispose();
}

void SkinState::paint_sliced(Canvas& canvas, const SkinStateRecord& record, gdip::GpImage* image) {
  // clear() leaves no rectangles, and the table below indexes s[0] to s[8].
  if (record.source_rects.size() < 9) return;
  const auto X = static_cast<float>(m_bounds_left), Y = static_cast<float>(m_bounds_top);
  const auto Wd = static_cast<float>(m_bounds_width), Hd = static_cast<float>(m_bounds_height);
  const std::vector<RectF>& s = record.source_rects;
  struct Part {
    float x, y, w, h;
    bool tiled;
  };
  // Rows follow the order of source_rects. Corners keep their source size and sit at the corners
  // of the bounds; the others fill the gap between. With a width of 100 and top corners 8 and 6
  // wide, the top edge starts at X + 8 and is 86 wide.
  const Part parts[9] = {
      {X, Y, s[0].width, s[0].height, false},
      {X, Y + Hd - s[1].height, s[1].width, s[1].height, false},
      {X + Wd - s[2].width, Y, s[2].width, s[2].height, false},
      {X + Wd - s[3].width, Y + Hd - s[3].height, s[3].width, s[3].height, false},
      {X, Y + s[0].height, s[4].width, Hd - s[0].height - s[1].height, true},
      {X + s[0].width, Y, Wd - s[0].width - s[2].width, s[5].height, true},
      {X + Wd - s[6].width, Y + s[2].height, s[6].width, Hd - s[2].height - s[3].height, true},
      {X + s[0].width, Y + Hd - s[7].height, Wd - s[1].width - s[3].width, s[7].height, true},
      {X + s[0].width, Y + s[0].height, Wd - s[0].width - s[2].width, Hd - s[0].height - s[1].height, true},
  };
  for (int i = 0; i < 9; ++i) {
    const RectF& src = s[static_cast<std::size_t>(i)];
    const Part& p = parts[i];
    // Covers both the unassigned zero sizes and the -1 from source_rects_of.
    if (src.width <= EPSILON || src.height <= EPSILON) continue;
    if (!p.tiled) {
      canvas.draw_image_part_scaled(image, p.x, p.y, p.w, p.h, src.x, src.y, src.width, src.height, gdip::UnitPixel);
      continue;
    }
    gdip::GpTexture* texture = nullptr;
    gdip::GdipCreateTexture2(image, gdip::WrapModeTile, src.x, src.y, src.width, src.height, &texture);
    // A texture tiles from the canvas origin; shifting it to the part's corner makes the first
    // tile start there.
    gdip::GdipTranslateTextureTransform(texture, p.x, p.y, gdip::MatrixOrderPrepend);
    canvas.fill_rectangle(texture, p.x, p.y, p.w, p.h);
    gdip::GdipDeleteBrush(texture);
  }
}

std::uint32_t SkinState::parse_nine_slice(const Bytes& bytes, SkinStateRecord& record) {
  record.source_rects.assign(9, RectF{});
  record.image = bytes;
  GdipImage image;
  image.load_from_stream(bytes);
  // A failed decode gives 0 x 0: the scans then run no step and never touch the bitmap, and the
  // record becomes unsliced.
  const ImageSize size = image.handle() != nullptr ? image_size_of(image.handle()) : ImageSize{};
  const auto W = static_cast<std::int32_t>(size.width), H = static_cast<std::int32_t>(size.height);
  gdip::GpBitmap* bitmap = image.handle();
  const Band horizontal = scan_axis(W, [&](std::int32_t x) { return is_skin_marker(bitmap, x, 1); });
  const Band vertical = scan_axis(H, [&](std::int32_t y) { return is_skin_marker(bitmap, 1, y); });
  // A marker on one axis is enough for slicing; the other axis then counts as one band of full
  // size.
  if (horizontal.low == W && horizontal.high == W && vertical.low == H && vertical.high == H) {
    record.unsliced = true;
  } else {
    record.unsliced = false;
    record.source_rects = source_rects_of(static_cast<float>(W), static_cast<float>(H), horizontal, vertical);
  }
  image.dispose();
  // Height goes in the upper half and width in the lower, so both must fit in 16 bits.
  return (static_cast<std::uint32_t>(H) << 16) | static_cast<std::uint32_t>(W);
}

}  // namespace toolkit
