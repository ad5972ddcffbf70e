#include "app/spectrum/spectrum_bars.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/graphics/canvas.h"

namespace app {
namespace {

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

// The look of a control created without colours (0x00BBGGRR before conversion).
constexpr gdip::ARGB DEFAULT_TOP_COLOUR = toolkit::color_to_argb(0xFF0090, 255);
constexpr gdip::ARGB DEFAULT_BOTTOM_COLOUR = toolkit::color_to_argb(rgb(251, 123, 7), 255);
constexpr gdip::ARGB DEFAULT_PEAK_COLOUR = toolkit::color_to_argb(rgb(251, 123, 7), 255);
constexpr std::int32_t DEFAULT_BAR_WIDTH = 10;
constexpr std::int32_t DEFAULT_BAR_GAP = 1;
constexpr gdip::ARGB PLAIN_BACKGROUND = toolkit::color_to_argb(0xFFFFFF, 255);
constexpr double GRADIENT_X_OFFSET = 10.0;
// A level that maps above twice the height is shown this far below the full height.
constexpr std::int32_t OVER_RANGE_MARGIN = 10;
// Cap lines sit this far beyond the height they mark; an upright bar or cap that would start
// closer than this to the top edge starts at the edge.
constexpr std::int32_t CAP_OFFSET = 2;
constexpr std::int32_t TOP_SNAP = 2;
// Far wider than any window, and small enough that sums of a few never overflow.
constexpr std::int32_t WIDEST_SPAN = 1 << 20;

// The height a level asks for in a control h pixels high: its share of h, halved when above h,
// and h minus the margin when still above. Silence, negative and not-a-number levels ask for 0.
std::int32_t target_height(float level, std::int32_t h) {
  const double share = static_cast<double>(level) * h;
  if (!(share > 0.0)) return 0;
  double a = std::trunc(share);
  if (a > h) a = std::trunc(a / 2.0);
  if (a > h) a = std::max(h - OVER_RANGE_MARGIN, 0);
  return static_cast<std::int32_t>(a);
}

// The number of bars of pitch `pitch` (at least 1) in w pixels, at most one per bin.
std::size_t bar_count(std::int32_t w, std::int32_t pitch) {
  const double q = static_cast<double>(w) / pitch;
  if (q - static_cast<double>(SPECTRUM_BINS) > 1e-7) return SPECTRUM_BINS;
  return q > 0.0 ? static_cast<std::size_t>(q) : 0;
}

// Fills the rectangles with one colour; nothing when there are none.
void fill_solid(gdip::GpGraphics* g, gdip::ARGB colour, std::span<const gdip::GpRect> rects) {
  if (rects.empty()) return;
  gdip::GpSolidFill* brush_raw = nullptr;
  gdip::GdipCreateSolidFill(colour, &brush_raw);
  const gdip::GdipPtr<gdip::GpSolidFill> brush(brush_raw);
  gdip::GdipFillRectanglesI(g, brush.get(), rects.data(), static_cast<gdip::INT>(rects.size()));
}

}  // namespace

std::int32_t SpectrumBars::create(win::HWND host, const CreateOptions& o) {
  toolkit::CustomControl::CreateOptions base;
  base.place = o.place.sized(CreateOptions::DEFAULT_SIZE);
  base.back_colour = 0;
  base.second_colour = 0;
  base.type = toolkit::CT_SPECTRUM;
  base.border_width = 0;
  base.corner_radius = 0;
  const std::int32_t id = toolkit::CustomControl::create(host, base);
  m_look = {.top_colour = o.top_colour.value_or(DEFAULT_TOP_COLOUR),
            .bottom_colour = o.bottom_colour.value_or(DEFAULT_BOTTOM_COLOUR),
            .peak_colour = o.peak_colour.value_or(DEFAULT_PEAK_COLOUR),
            .bar_width = o.bar_width.value_or(DEFAULT_BAR_WIDTH),
            .bar_gap = o.bar_gap.value_or(DEFAULT_BAR_GAP),
            .hanging = o.hanging,
            .plain_mode = o.plain_mode};
  return id;
}

void SpectrumBars::set_style(const Style& s) {
  if (s.top_colour) m_look.top_colour = *s.top_colour;
  if (s.bottom_colour) m_look.bottom_colour = *s.bottom_colour;
  if (s.peak_colour) m_look.peak_colour = *s.peak_colour;
  if (s.hanging) m_look.hanging = *s.hanging;
  if (s.plain_mode) m_look.plain_mode = *s.plain_mode;
  if (s.bar_width) m_look.bar_width = *s.bar_width;
  if (s.bar_gap) m_look.bar_gap = *s.bar_gap;
}

void SpectrumBars::set_levels(std::span<const float> levels) {
  m_frames.level_count = std::min(levels.size(), SPECTRUM_BINS);
  std::copy_n(levels.begin(), m_frames.level_count, m_frames.levels.begin());
  redraw();
}

void SpectrumBars::advance(std::size_t k, std::int32_t target) {
  std::int32_t& shown = m_frames.shown_heights[k];
  if (shown > target) {
    shown -= BAR_FALL_STEP;
    if (shown < BAR_FALL_STEP) shown = 0;
  } else {
    shown = target;
  }
  if (m_look.plain_mode) return;
  std::int32_t& peak = m_frames.peak_heights[k];
  std::int32_t& hold = m_frames.peak_hold[k];
  if (target >= peak) {
    peak = target;
    hold = PEAK_HOLD_FRAMES;
  } else if (hold > 0) {
    --hold;
  } else {
    peak = std::max(peak - 1, PEAK_FLOOR);
  }
}

bool SpectrumBars::PixelSheet::make(std::int32_t w, std::int32_t h) {
  void* memory = nullptr;
  dc.reset(toolkit::create_memory_dc({0, 0, w, h}, &memory));
  bits = static_cast<std::uint32_t*>(memory);
  width = w;
  height = h;
  return bits != nullptr;
}

bool SpectrumBars::gradient_sheet(std::int32_t w, std::int32_t h) {
  GradientCache& c = m_gradient;
  if (c.frame.bits != nullptr && c.frame.width == w && c.frame.height == h && c.top == m_look.top_colour &&
      c.bottom == m_look.bottom_colour && c.peak == m_look.peak_colour && c.plain_mode == m_look.plain_mode) {
    return true;
  }
  c = {};
  if (w < 1 || h < 1) return false;
  // The gradient runs down the control's full height, from a point right of half its height.
  const auto gx = static_cast<float>(h / 2.0 + GRADIENT_X_OFFSET);
  const gdip::GpPointF from{gx, 0.0f};
  const gdip::GpPointF to{gx, static_cast<float>(h)};
  gdip::GpLineGradient* gradient_raw = nullptr;
  gdip::GdipCreateLineBrush(&from, &to, m_look.top_colour, m_look.bottom_colour, gdip::WrapModeTile, &gradient_raw);
  const gdip::GdipPtr<gdip::GpLineGradient> gradient(gradient_raw);
  gdip::GpBitmap* picture_raw = nullptr;
  gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &picture_raw);
  const gdip::GdipPtr<gdip::GpBitmap> picture(picture_raw);
  if (!gradient || !picture) return false;
  {
    gdip::GpGraphics* g_raw = nullptr;
    gdip::GdipGetImageGraphicsContext(picture.get(), &g_raw);
    const gdip::GdipPtr<gdip::GpGraphics> g(g_raw);
    if (!g) return false;
    gdip::GdipFillRectangleI(g.get(), gradient.get(), 0, 0, w, h);
  }
  gdip::GpTexture* texture_raw = nullptr;
  gdip::GdipCreateTexture(picture.get(), gdip::WrapModeClamp, &texture_raw);
  const gdip::GdipPtr<gdip::GpTexture> texture(texture_raw);
  if (!texture || !c.sheet.make(w, h + 2) || !c.frame.make(w, h)) {
    c = {};
    return false;
  }
  {
    gdip::GpGraphics* g_raw = nullptr;
    gdip::GdipCreateFromHDC(c.sheet.dc.get(), &g_raw);
    const gdip::GdipPtr<gdip::GpGraphics> g(g_raw);
    if (!g) {
      c = {};
      return false;
    }
    // The fills a frame would make, each over the whole width. Pixel edges on whole coordinates:
    // whole rectangles cover whole pixels, and the gradient's pixels are copied one to one.
    gdip::GdipSetPixelOffsetMode(g.get(), gdip::PixelOffsetModeHalf);
    const gdip::GpRect whole{0, 0, w, h + 2};
    const gdip::GpRect cap_row{0, h, w, 1};
    if (m_look.plain_mode) fill_solid(g.get(), PLAIN_BACKGROUND, {&whole, 1});
    gdip::GdipFillRectangleI(g.get(), texture.get(), 0, 0, w, h);
    fill_solid(g.get(), m_look.peak_colour, {&cap_row, 1});
  }
  c.top = m_look.top_colour;
  c.bottom = m_look.bottom_colour;
  c.peak = m_look.peak_colour;
  c.plain_mode = m_look.plain_mode;
  return true;
}

void SpectrumBars::draw_frame(win::HDC target, std::span<const gdip::GpRect> bars,
                              std::span<const gdip::GpRect> caps) const {
  // The background, then each bar's and each opaque cap's pixels as the fills would leave them
  // (an opaque cap is its own colour over whatever lies under it), cut to the control: heights
  // kept from a taller control and the last cap's extra pixel reach beyond it.
  const PixelSheet& sheet = m_gradient.sheet;
  const PixelSheet& out = m_gradient.frame;
  const std::int32_t w = out.width;
  const std::int32_t h = out.height;
  std::fill_n(out.bits, static_cast<std::size_t>(w) * static_cast<std::size_t>(h), sheet.row(h + 1)[0]);
  const auto copy = [&](const gdip::GpRect& r, std::optional<std::int32_t> sheet_y) {
    const std::int32_t count = std::min(r.Width, w - r.X);
    for (std::int32_t y = std::max(r.Y, 0); y < std::min(r.Y + r.Height, h); ++y) {
      std::copy_n(sheet.row(sheet_y.value_or(y)) + r.X, count, out.row(y) + r.X);
    }
  };
  for (const gdip::GpRect& r : bars) copy(r, std::nullopt);
  if (!m_look.plain_mode && opaque_caps()) {
    for (const gdip::GpRect& r : caps) copy(r, h);
  }
  win::BitBlt(target, 0, 0, w, h, out.dc.get(), 0, 0, win::SRCCOPY);
}

void SpectrumBars::paint(std::int32_t reason, std::optional<std::int32_t>, std::optional<std::int32_t>) {
  const std::int32_t w = width();
  const std::int32_t h = height();
  // The frame is copied over the whole layer: the last one's pixels need no clearing first.
  const bool sheet = gradient_sheet(w, h);
  toolkit::ControlPaint frame(*this);
  const bool drawing = frame.begin(reason, sheet ? toolkit::LayerStart::Covered : toolkit::LayerStart::Cleared);
  // Widths and gaps below 1 never come from the settings; drawn as 1 they cannot stall the row. A
  // width or gap beyond the control leaves no room for a bar: held to one pixel more than the
  // control, it still leaves none, and no sum of them overflows.
  const std::int32_t widest = std::min(std::max(w, 0), WIDEST_SPAN) + 1;
  const std::int32_t bar_w = std::clamp(m_look.bar_width, 1, widest);
  const std::int32_t gap = std::clamp(m_look.bar_gap, 1, widest);
  const std::int32_t pitch = bar_w + gap;
  const std::size_t n = bar_count(w, pitch);

  // What is drawn: the bars that have a height, and the caps inside the control.
  std::array<gdip::GpRect, SPECTRUM_BINS> bars{};
  std::array<gdip::GpRect, SPECTRUM_BINS> caps{};
  std::size_t bar_rects = 0;
  std::size_t cap_rects = 0;
  const auto add = [h](auto& list, std::size_t& count, const gdip::GpRect& r) {
    if (r.Height > 0 && r.Y < h && r.Y + r.Height > 0) list[count++] = r;
  };
  for (std::size_t k = 0; k < n; ++k) {
    advance(k, target_height(k < m_frames.level_count ? m_frames.levels[k] : 0.0f, h));
    const std::int32_t x = gap + static_cast<std::int32_t>(k) * pitch;
    const std::int32_t shown = m_frames.shown_heights[k];
    const std::int32_t peak = m_frames.peak_heights[k];
    if (m_look.hanging) {
      add(bars, bar_rects, {x, 0, bar_w, shown});
      add(caps, cap_rects, {x, peak - CAP_OFFSET, bar_w + 1, 1});
    } else {
      std::int32_t y = h - shown;
      if (y < TOP_SNAP) y = 0;
      add(bars, bar_rects, {x, y, bar_w, h - y});
      std::int32_t cap_y = h - peak - CAP_OFFSET;
      if (cap_y < TOP_SNAP) cap_y = 0;
      add(caps, cap_rects, {x, cap_y, bar_w + 1, 1});
    }
  }
  if (!drawing) return;
  // A control 0 pixels high has nothing to show.
  if (sheet) draw_frame(frame.target(), {bars.data(), bar_rects}, {caps.data(), cap_rects});
  if (!m_look.plain_mode && !opaque_caps()) {
    // A see-through cap is blended with what lies under it by the fill.
    gdip::GpGraphics* g = frame.canvas().graphics();
    gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeHalf);
    fill_solid(g, m_look.peak_colour, {caps.data(), cap_rects});
  }
  frame.end();
}

std::optional<win::LRESULT> SpectrumBars::on_message(win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
  return std::nullopt;
}

}  // namespace app
