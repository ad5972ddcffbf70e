#include "toolkit/controls/glow_progress_bar.h"

#include <utility>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/font_values.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/image_helpers.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {

namespace {

// The label the custom-draw routine sees while the glow is drawn.
constexpr const char* GLOW_DRAW_NAME = "进度光";

// The built-in picture of a glow style; empty for none.
const Bytes* glow_picture(GlowStyle style) {
  BuiltinImages& images = builtin_images();
  switch (style) {
    case GlowStyle::Narrow: return &images.progress_images[1];
    case GlowStyle::Wide: return &images.progress_images[0];
    case GlowStyle::Blue: return &images.progress_images[2];
    default: return nullptr;
  }
}

bool has_glow(GlowStyle style) { return glow_picture(style) != nullptr; }

}  // namespace

std::int32_t GlowProgressBar::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_bar = o.bar;
  const std::int32_t index = create_control(host, {.place = o.place.sized(CreateOptions::DEFAULT_SIZE),
                                                   .back_colour = o.back_colour,
                                                   .second_colour = o.back_alpha,
                                                   .type = CT_PROGRESS});
  if (index == 0) return 0;
  m_glow.image.dispose();
  m_glow.width = 0;
  m_glow.height = 0;
  if (const Bytes* picture = glow_picture(m_bar.glow)) {
    m_glow.image.load_from_stream(*picture);
    const ImageSize size = image_size_of(m_glow.image.handle());
    m_glow.width = static_cast<std::int32_t>(size.width);
    m_glow.height = static_cast<std::int32_t>(size.height);
    m_glow.x = -m_glow.width;
    start_period();
  }
  return index;
}

GlowStyle GlowProgressBar::set_style(const Style& s) {
  store_given(m_bar.fill_colour, s.fill_colour);
  store_given(m_bar.fill_alpha, s.fill_alpha);
  store_given(m_bar.border_colour, s.border_colour);
  store_given(m_bar.show_text, s.show_text);
  store_given(m_bar.shape, s.shape);
  store_given(m_bar.glow, s.glow);
  return m_bar.glow;
}

std::int32_t GlowProgressBar::set_position(std::int32_t position) {
  if (position == m_bar.position) return m_bar.position;
  m_bar.position = position;
  paint(PAINT_FULL);
  m_change_event.fire(*this, m_bar.position);
  return m_bar.position;
}

std::int32_t GlowProgressBar::set_maximum(std::int32_t maximum) {
  m_bar.maximum = maximum;
  if (m_bar.maximum < m_bar.position) m_bar.position = m_bar.maximum;
  paint(PAINT_FULL);
  return m_bar.maximum;
}

void GlowProgressBar::reset() {
  stop_glow();
  m_glow = {};
  m_change_event.clear();
  m_bar = {.maximum = 0,
           .fill_colour = 0,
           .fill_alpha = 0,
           .text_format = std::move(m_bar.text_format),
           .gradient_start = m_bar.gradient_start,
           .gradient_end = m_bar.gradient_end,
           .strong_style = m_bar.strong_style,
           .outline = m_bar.outline};
}

// --- The glow's timers ----------------------------------------------------------------------------

void GlowProgressBar::start_period() {
  if (!has_glow(m_bar.glow)) return;
  m_period_timer.start(*this, GLOW_PERIOD_MS, [this] { start_sweep(); });
}

void GlowProgressBar::stop_glow() {
  m_period_timer.stop();
  m_sweep_timer.stop();
  m_glow.x = -m_glow.width;
}

void GlowProgressBar::start_sweep() {
  if (m_sweep_timer.running()) return;
  m_sweep_timer.start(*this, GLOW_SWEEP_MS, [this] { sweep_step(); });
  m_glow.x = -m_glow.width;
}

void GlowProgressBar::sweep_step() {
  paint(PAINT_FULL);
  m_glow.x += GLOW_STEP_PX;
  if (m_glow.x > width()) m_sweep_timer.stop();
}

std::optional<win::LRESULT> GlowProgressBar::on_message(win::HWND, win::UINT message, win::WPARAM wparam,
                                                        win::LPARAM) {
  switch (message) {
    case win::WM_SHOWWINDOW:
      if (wparam >= 1) {
        start_period();
      } else {
        stop_glow();
      }
      break;
    default: break;
  }
  return std::nullopt;
}

// --- Painting -------------------------------------------------------------------------------------

ProgressBarLook GlowProgressBar::look(const FontSpec& font) {
  ProgressBarLook look{.width = width(),
                       .height = height(),
                       .minimum = m_bar.minimum,
                       .maximum = m_bar.maximum,
                       .position = m_bar.position,
                       .show_text = m_bar.show_text,
                       .background_colour = back_colour(),
                       .background_alpha = second_colour(),
                       .fill_colour = m_bar.fill_colour,
                       .fill_alpha = m_bar.fill_alpha,
                       .text_colour = font.colour,
                       .shape = static_cast<std::int32_t>(m_bar.shape),
                       .border_colour = m_bar.border_colour,
                       .text_format = m_bar.text_format,
                       .gradient_start = m_bar.gradient_start,
                       .gradient_end = m_bar.gradient_end.value_or(0),
                       .gradient = m_bar.gradient_end.has_value(),
                       .solid_style = m_bar.strong_style,
                       .frame = m_bar.outline};
  take_font(look, font);
  return look;
}

void GlowProgressBar::draw_glow(Canvas& canvas) {
  if (m_glow.image.handle() == nullptr) return;
  gdip::GpGraphics* g = canvas.graphics();
  const std::int32_t filled = progress_filled_width(m_bar.maximum, m_bar.position, width());
  gdip::GdipSetClipRectI(g, 0, 0, filled, height(), gdip::CombineModeReplace);
  canvas.draw_image_scaled(m_glow.image.handle(), static_cast<float>(m_glow.x), 0,
                           static_cast<float>(m_glow.width), static_cast<float>(height()));
  gdip::GdipResetClip(g);
}

void GlowProgressBar::paint(PaintReason reason) {
  if (!reason.is_plain()) return;
  const FontSpec font = resolve_theme_font();
  ControlPaint paint(*this, {.plain_only = true, .exclusive = true});
  if (!paint.begin(reason)) return;
  Canvas& canvas = paint.canvas();
  set_graphics_quality(canvas.graphics(), 1, 1);
  draw_progress_bar(canvas, look(font));
  {
    const DrawLabels labels(*this, std::nullopt, std::nullopt, std::nullopt, std::nullopt, GLOW_DRAW_NAME);
    draw_glow(canvas);
  }
  paint.end();
}

}  // namespace toolkit
