// GlowProgressBar (CT_PROGRESS): `position` against `maximum` as a horizontal bar, drawn by the
// progress-bar painter (outline, background, filled part, optional percentage text), and in the
// glow styles a glow image that sweeps along the filled part.
//
// The glow: every GLOW_PERIOD_MS the period timer starts a sweep (a tick during a sweep does
// nothing); the sweep timer moves the image from just left of the bar in GLOW_STEP_PX steps every
// GLOW_SWEEP_MS, repainting each step, until its left edge passes the bar's right edge. The image
// is clipped to the filled part. The period timer runs from creation and from each show; hiding
// stops both timers and puts the image back at the start. A later set_style changes the style
// stored but loads no image and starts no timer.
//
// The position is stored as given (no clamping): beyond the maximum the fill passes the bar and
// is clipped by its shape. A maximum of 0 fills nothing and reads 0% (the painter's rule).
//
// The background colour and its alpha are the control's back colour and second colour. The bar
// owns its glow image and its two timers. A copy takes every value and the image; its
// timers start fresh when it is created. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/invoke.h"
#include "toolkit/base/copy_policy.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/control_timer.h"
#include "toolkit/controls/progress_bar_painter.h"
#include "toolkit/graphics/gdip_image.h"

namespace toolkit {

// The glow's timing: a sweep every GLOW_PERIOD_MS, one step of GLOW_STEP_PX every GLOW_SWEEP_MS.
inline constexpr std::int32_t GLOW_PERIOD_MS = 2000;
inline constexpr std::int32_t GLOW_SWEEP_MS = 20;
inline constexpr std::int32_t GLOW_STEP_PX = 5;

// The glow images: 1 a soft white highlight of 90 x 24, 2 a wider one of 161 x 28, 3 a light-blue
// one of 126 x 23; each is drawn stretched to the bar's height.
enum class GlowStyle : std::int32_t { None = 0, Narrow = 1, Wide = 2, Blue = 3 };

// The defaults of a new bar (colours 0x00BBGGRR, alphas 0..255).
inline constexpr std::int32_t PROGRESS_DEFAULT_FILL_COLOUR = 0xDDCA22;
inline constexpr std::int32_t PROGRESS_DEFAULT_FILL_ALPHA = 150;
inline constexpr std::int32_t PROGRESS_DEFAULT_BACK_COLOUR = 0xFFFFFF;
inline constexpr std::int32_t PROGRESS_DEFAULT_BACK_ALPHA = 50;
inline constexpr const char* PROGRESS_DEFAULT_TEXT_FORMAT = "$%";

class GlowProgressBar : public CopiesFrom<GlowProgressBar, ControlBase> {
 public:
  // The bar's own values: given at creation and kept as they are given.
  struct Bar {
    std::int32_t minimum = 0;
    std::int32_t maximum = 100;
    std::int32_t position = 0;
    std::int32_t fill_colour = PROGRESS_DEFAULT_FILL_COLOUR;
    std::int32_t fill_alpha = PROGRESS_DEFAULT_FILL_ALPHA;
    std::int32_t border_colour = 0;
    bool show_text = false;
    ProgressShape shape = ProgressShape::RoundedWithBackground;
    GlowStyle glow = GlowStyle::None;
    // Every "$" becomes the percentage; empty: the percentage and "%".
    std::string text_format = PROGRESS_DEFAULT_TEXT_FORMAT;
    // The filled part as a gradient from start to end; unset end: no gradient.
    std::int32_t gradient_start = 0;
    std::optional<std::int32_t> gradient_end;
    // PROGRESS_SOLID_STYLE: the stronger background and outline.
    std::int32_t strong_style = 0;
    // Positive: the outline stroked again over the fill.
    std::int32_t outline = 0;
  };
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{150, 16};
    Placement place;
    std::int32_t back_colour = PROGRESS_DEFAULT_BACK_COLOUR;
    std::int32_t back_alpha = PROGRESS_DEFAULT_BACK_ALPHA;
    Bar bar;
  };
  // What set_style changes; unset values stay.
  struct Style {
    std::optional<std::int32_t> fill_colour;
    std::optional<std::int32_t> fill_alpha;
    std::optional<std::int32_t> border_colour;
    std::optional<bool> show_text;
    std::optional<ProgressShape> shape;
    std::optional<GlowStyle> glow;
  };

  // Answers the control index: the existing one when already created, 0 when the host is not a
  // managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);

  // Stores the values given; no repaint, no image and no timer change. Answers the glow style.
  GlowStyle set_style(const Style& style);

  std::int32_t position() const { return m_bar.position; }
  // A new position is stored, shown, and then reported to the change routine; the same position
  // does neither. Answers the position.
  std::int32_t set_position(std::int32_t position);
  std::int32_t maximum() const { return m_bar.maximum; }
  std::int32_t minimum() const { return m_bar.minimum; }
  // Stores the maximum, pulls a position above it down to it (not reported) and repaints; answers
  // the maximum.
  std::int32_t set_maximum(std::int32_t maximum);
  const std::string& text_format() const { return m_bar.text_format; }
  void set_text_format(const std::string& format) { m_bar.text_format = format; }

  // The change routine, called with (host window, control index, position); empty removes it.
  void set_change_event(const support::Routine& routine) { m_change_event.set(routine); }
  // The change routine as a typed callback.
  void when_position_changed(std::function<void(std::int32_t position)> callback) {
    m_change_event.when(std::move(callback));
  }

  // The glow's state, as the next paint draws it.
  GlowStyle glow_style() const { return m_bar.glow; }
  std::int32_t glow_x() const { return m_glow.x; }
  std::int32_t glow_width() const { return m_glow.width; }
  bool sweeping() const { return m_sweep_timer.running(); }
  bool glow_period_running() const { return m_period_timer.running(); }

  // Stops both timers, drops the glow and the change routine, and zeroes the range, the position,
  // the colours, the shape and the glow style (also when the window ends); the text format, the
  // gradient and the outline stay.
  void reset();

  // PAINT_QUIET and PAINT_FULL paint; other reasons draw nothing.
  void paint(PaintReason reason) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 protected:
  void on_window_end() override { reset(); }

 private:
  // The bar as the painter draws it now.
  ProgressBarLook look(const FontSpec& font);
  // The glow image over the filled part, at glow_x.
  void draw_glow(Canvas& canvas);
  // A new period timer (the one before, if any, stopped) while a glow style is set.
  void start_period();
  // Both timers stopped and the image back at the start.
  void stop_glow();
  // The period timer's tick: a sweep starts from the left unless one is under way.
  void start_sweep();
  // The sweep timer's tick: the glow drawn where it is and moved on; past the right edge the
  // sweep ends.
  void sweep_step();

  Bar m_bar;
  ControlEvent<std::int32_t> m_change_event;
  ControlTimer m_period_timer;
  ControlTimer m_sweep_timer;
  // The glow image and where the next paint draws it; the window's end drops all of it.
  struct Glow {
    std::int32_t x = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    GdipImage image;
  };
  Glow m_glow;
};

}  // namespace toolkit
