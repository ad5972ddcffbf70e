#include "app/spectrum/spectrum_bars.h"

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi.h"
#include "toolkit/base/color.h"
#include "toolkit/base/optional_fields.h"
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
  toolkit::store_given(m_look.top_colour, s.top_colour);
  toolkit::store_given(m_look.bottom_colour, s.bottom_colour);
  toolkit::store_given(m_look.peak_colour, s.peak_colour);
  toolkit::store_given(m_look.hanging, s.hanging);
  toolkit::store_given(m_look.plain_mode, s.plain_mode);
  toolkit::store_given(m_look.bar_width, s.bar_width);
  toolkit::store_given(m_look.bar_gap, s.bar_gap);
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

bool SpectrumBars::Layout::operator==(const Layout& o) const {
  const auto same = [](const gdip::GpRect& a, const gdip::GpRect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
  };
  return columns == o.columns && bar_width == o.bar_width && pitch == o.pitch && hanging == o.hanging &&
         std::equal(bars.begin(), bars.begin() + static_cast<std::ptrdiff_t>(columns), o.bars.begin(), same) &&
         std::equal(caps.begin(), caps.begin() + static_cast<std::ptrdiff_t>(columns), o.caps.begin(), same);
}

void SpectrumBars::redraw_rect(const win::RECT& r, const Layout& layout) const {
  const PixelSheet& sheet = m_gradient.sheet;
  const PixelSheet& out = m_gradient.frame;
  const std::uint32_t background = sheet.row(out.height + 1)[0];
  const bool caps = !m_look.plain_mode && opaque_caps();
  // The columns whose bar or cap (one pixel wider) reaches into the rectangle.
  const std::int32_t first_x = layout.columns > 0 ? layout.bars[0].X : 0;
  const std::int32_t from_column = std::max<std::int32_t>((r.left - first_x - layout.bar_width) / layout.pitch, 0);
  const auto to_column = std::min<std::size_t>(
      static_cast<std::size_t>(std::max<std::int32_t>((r.right - first_x) / layout.pitch + 1, 0)), layout.columns);
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = out.row(y);
    std::fill(row + r.left, row + r.right, background);
    const auto copy = [&](const gdip::GpRect& shape, std::int32_t sheet_y) {
      if (shape.Height <= 0 || y < shape.Y || y >= shape.Y + shape.Height) return;
      const std::int32_t from = std::max<std::int32_t>(shape.X, r.left);
      const std::int32_t to = std::min<std::int32_t>(shape.X + shape.Width, r.right);
      if (from < to) std::copy(sheet.row(sheet_y) + from, sheet.row(sheet_y) + to, row + from);
    };
    for (auto k = static_cast<std::size_t>(from_column); k < to_column; ++k) {
      copy(layout.bars[k], y);
      if (caps) copy(layout.caps[k], out.height);
    }
  }
}

std::vector<win::RECT> SpectrumBars::draw_changes(win::HDC layer, const Layout& next) const {
  const Layout& last = *m_gradient.drawn;
  const std::int32_t w = m_gradient.frame.width;
  const std::int32_t h = m_gradient.frame.height;
  const bool caps = !m_look.plain_mode;
  std::vector<win::RECT> changed;
  // The rows [top, bottom) of a shape, cut to the control.
  struct Rows {
    std::int32_t top;
    std::int32_t bottom;
  };
  const auto rows_of = [h](const gdip::GpRect& r) {
    return r.Height > 0 ? Rows{std::max(r.Y, 0), std::min(r.Y + r.Height, h)} : Rows{0, 0};
  };
  // What one rectangle costs, in pixels copied: each row's own cost is about that of this many.
  constexpr std::int64_t ROW_COST = 32;
  const auto cost = [](const win::RECT& r) {
    return std::int64_t{r.bottom - r.top} * (ROW_COST + (r.right - r.left));
  };
  // A rectangle open to the columns on its right: a column with one run of changed rows joins it
  // when the joined rectangle costs less than the two.
  std::optional<win::RECT> open;
  const auto close = [&] {
    if (open) changed.push_back(*open);
    open.reset();
  };
  for (std::size_t k = 0; k < next.columns; ++k) {
    const Rows bar0 = rows_of(last.bars[k]);
    const Rows bar1 = rows_of(next.bars[k]);
    const Rows cap0 = caps ? rows_of(last.caps[k]) : Rows{0, 0};
    const Rows cap1 = caps ? rows_of(next.caps[k]) : Rows{0, 0};
    // The rows whose pixels differ: where one bar covers and the other does not, and both caps'
    // rows when a cap moved. A column spans its bar and its cap's extra pixel.
    std::array<Rows, 4> spans{};
    std::size_t n = 0;
    const auto add = [&](Rows r) {
      if (r.top < r.bottom) spans[n++] = r;
    };
    if (bar0.top != bar1.top || bar0.bottom != bar1.bottom) {
      if (bar0.top >= bar0.bottom || bar1.top >= bar1.bottom || bar0.bottom <= bar1.top || bar1.bottom <= bar0.top) {
        add(bar0);
        add(bar1);
      } else {
        add({std::min(bar0.top, bar1.top), std::max(bar0.top, bar1.top)});
        add({std::min(bar0.bottom, bar1.bottom), std::max(bar0.bottom, bar1.bottom)});
      }
    }
    if (cap0.top != cap1.top || cap0.bottom != cap1.bottom) {
      add(cap0);
      add(cap1);
    }
    const std::int32_t x = next.bars[k].X;
    const std::int32_t right = std::min(x + next.bar_width + 1, w);
    if (n == 0 || x >= right) {
      close();
      continue;
    }
    std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(n),
              [](const Rows& a, const Rows& b) { return a.top < b.top; });
    std::vector<win::RECT> runs;
    win::RECT run{x, spans[0].top, right, spans[0].bottom};
    for (std::size_t i = 1; i < n; ++i) {
      if (spans[i].top <= run.bottom) {
        run.bottom = std::max<win::LONG>(run.bottom, spans[i].bottom);
      } else {
        runs.push_back(run);
        run = win::RECT{x, spans[i].top, right, spans[i].bottom};
      }
    }
    runs.push_back(run);
    if (runs.size() == 1 && open) {
      const win::RECT joined{open->left, std::min(open->top, run.top), run.right, std::max(open->bottom, run.bottom)};
      if (cost(joined) <= cost(*open) + cost(run)) {
        open = joined;
        continue;
      }
    }
    close();
    if (runs.size() == 1) {
      open = run;
    } else {
      changed.insert(changed.end(), runs.begin(), runs.end());
    }
  }
  close();
  for (const win::RECT& r : changed) redraw_rect(r, next);
  win::BitBltRects(layer, changed.data(), static_cast<win::UINT>(changed.size()), m_gradient.frame.dc.get(), 0, 0);
  return changed;
}

void SpectrumBars::paint(toolkit::PaintReason reason) {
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

  // What is drawn: the bars that have a height, and the caps inside the control; and where each
  // column's bar and cap lie.
  std::array<gdip::GpRect, SPECTRUM_BINS> bars{};
  std::array<gdip::GpRect, SPECTRUM_BINS> caps{};
  std::size_t bar_rects = 0;
  std::size_t cap_rects = 0;
  Layout layout{.columns = n, .bar_width = bar_w, .pitch = pitch, .hanging = m_look.hanging};
  const auto add = [h](auto& list, std::size_t& count, gdip::GpRect& column, const gdip::GpRect& r) {
    column = gdip::GpRect{r.X, r.Y, r.Width, 0};
    if (r.Height > 0 && r.Y < h && r.Y + r.Height > 0) column = list[count++] = r;
  };
  for (std::size_t k = 0; k < n; ++k) {
    advance(k, target_height(k < m_frames.level_count ? m_frames.levels[k] : 0.0f, h));
    const std::int32_t x = gap + static_cast<std::int32_t>(k) * pitch;
    const std::int32_t shown = m_frames.shown_heights[k];
    const std::int32_t peak = m_frames.peak_heights[k];
    if (m_look.hanging) {
      add(bars, bar_rects, layout.bars[k], {x, 0, bar_w, shown});
      add(caps, cap_rects, layout.caps[k], {x, peak - CAP_OFFSET, bar_w + 1, 1});
    } else {
      std::int32_t y = h - shown;
      if (y < TOP_SNAP) y = 0;
      add(bars, bar_rects, layout.bars[k], {x, y, bar_w, h - y});
      std::int32_t cap_y = h - peak - CAP_OFFSET;
      if (cap_y < TOP_SNAP) cap_y = 0;
      add(caps, cap_rects, layout.caps[k], {x, cap_y, bar_w + 1, 1});
    }
  }
  std::optional<Layout>& drawn = m_gradient.drawn;
  if (!drawing || !sheet) {
    drawn.reset();
    if (!drawing) return;
  }
  // A frame over the one the layer holds as shown draws and shows only what changed; any other is
  // drawn whole. A control 0 pixels high has nothing to show.
  const bool in_parts = sheet && drawn && frame.layer_kept() && drawn->columns == layout.columns &&
                        drawn->bar_width == layout.bar_width && drawn->pitch == layout.pitch &&
                        drawn->hanging == layout.hanging;
  std::vector<win::RECT> changed;
  if (in_parts) {
    changed = draw_changes(frame.target(), layout);
  } else if (sheet) {
    draw_frame(frame.target(), {bars.data(), bar_rects}, {caps.data(), cap_rects});
  }
  if (sheet) drawn = layout;
  if (!m_look.plain_mode && !opaque_caps()) {
    // A see-through cap is blended with what lies under it by the fill: in parts, only the caps
    // whose row was drawn again.
    std::size_t blended = cap_rects;
    if (in_parts) {
      blended = 0;
      for (std::size_t k = 0; k < layout.columns; ++k) {
        const gdip::GpRect& c = layout.caps[k];
        if (c.Height <= 0) continue;
        const bool redrawn = std::any_of(changed.begin(), changed.end(), [&c](const win::RECT& r) {
          return r.left <= c.X && r.right > c.X && r.top <= c.Y && r.bottom > c.Y;
        });
        if (redrawn && c.Y >= 0 && c.Y < h) caps[blended++] = c;
      }
    }
    gdip::GpGraphics* g = frame.canvas().graphics();
    gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeHalf);
    fill_solid(g, m_look.peak_colour, {caps.data(), blended});
  }
  // In parts, nothing moved is nothing to show: the window shows this frame already.
  if (in_parts) {
    frame.end(std::span<const win::RECT>(changed));
  } else {
    frame.end();
  }
}

std::optional<win::LRESULT> SpectrumBars::on_message(win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
  return std::nullopt;
}

}  // namespace app
