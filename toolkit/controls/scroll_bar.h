// The scroll bars: VScrollBar (CT_VSCROLL) and HScrollBar (CT_HSCROLL), windowless controls that
// show an integer position inside a range as a thumb sliding along a track between two arrow
// buttons. Nothing but an owner control creates one: the text edit holds a VScrollBar, the list and
// table control one of each. The owner creates the member bar on its own host window, gives it a
// range, binds its position-changed routine (or when_position_changed) and sets its position when
// its content scrolls.
//
// The two classes are one design along two axes, written once as ScrollBar and parameterised by a
// ScrollAxis; the public classes keep their own operations and their differences:
//   - VScrollBar::position clamps to the range, HScrollBar::position stores what it is given;
//   - only the vertical bar turns with the wheel (wheel steps, ScrollMode::Wheel) and has a
//     mouse-up routine, minimum() and set_option();
//   - the vertical bar's thumb is placed one pixel nearer the first arrow, and is drawn at least 10
//     pixels long; the horizontal bar's idle thumb is filled by default, the vertical's is not.
//
// The user moves the position by pressing an arrow (a small step at once, again after 150 ms and
// then every 10 ms while held), pressing the track (a page toward the press, repeating the same
// way until the end of the range), dragging the thumb, or turning the wheel. A press holds the
// window's mouse for the bar until the release; the pointer leaving the window ends the press and
// its repeat at once. The second click of a quick pair on an arrow or the track steps once and
// holds nothing, as the window does not pass on the release of a double click. Each step calls the position-changed routine with (host window, control
// index, position), unless the event guard is set (which the next step clears); setting the
// position never calls it.
//
// Geometry, in the control's own coordinates (vertical; the horizontal bar is the same transposed),
// with a the arrow size and L the thumb length:
//   bar (0, 0, width, height); first arrow (0, 0, width, a); second arrow (0, height - a - 1,
//   width, a); thumb (1, t, width - 2, L), where t runs from a + 1 over the free length
//   height - 2a - L as the position runs over the range.
//
// The bar owns its rectangles, painters and colours; the routines it calls belong to the owner.
// A copy takes every value; its press, repeat timer and held mouse start fresh. User-interface
// thread only: the repeat timer is a thread timer of the control base.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/gdiplus/types.h"
#include "support/invoke.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// What lies under a point of the bar; the numbers are those part_at answers.
enum class ScrollPart : std::int32_t { None = -1, Thumb = 1, Track = 2, FirstArrow = 3, SecondArrow = 4 };

// What a step does (the press in progress, and the mode of scroll); the numbers are the bar's own.
enum class ScrollMode : std::int32_t {
  None = 0,
  Drag = 1,         // the thumb follows the pointer
  StepBack = 2,     // one small step toward the minimum
  StepForward = 3,  // one small step toward the maximum
  Page = 4,         // one page in the direction given
  Wheel = 5,        // one wheel step in the direction given (vertical bar only)
};

enum class ScrollAxis { Vertical, Horizontal };

// The auto-repeat of a held arrow or track.
inline constexpr std::int32_t SCROLL_REPEAT_DELAY_MS = 150;
inline constexpr std::int32_t SCROLL_REPEAT_INTERVAL_MS = 10;
// The fade period of a hover-revealed bar.
inline constexpr std::int32_t SCROLL_FADE_PERIOD_MS = 20;
// Defaults.
inline constexpr std::int32_t SCROLL_DEFAULT_ARROW_SIZE = 15;
inline constexpr float SCROLL_DEFAULT_THUMB_LENGTH = 30;
inline constexpr std::int32_t SCROLL_DEFAULT_BREADTH = 14;
inline constexpr std::int32_t SCROLL_DEFAULT_LENGTH = 100;
// The vertical bar draws its thumb at least this long.
inline constexpr float SCROLL_MIN_DRAWN_THUMB = 10;
// The names of the custom-draw values while a bar draws: position, maximum, minimum.
inline constexpr const char* SCROLL_DRAW_ARG_NAMES = "当前位置|最大位置|最小位置";

// The part colours (ARGB), in the order set_colours takes them.
enum class ScrollColour : std::int32_t {
  TrackOutline,          // square style with arrows
  TrackFill,
  ThumbHoverFill,
  ThumbHoverLead,        // hovered thumb gradient, leading and trailing side
  ThumbHoverTrail,
  ThumbIdleFill,         // only when the bar has no arrows
  ThumbIdleLead,
  ThumbIdleTrail,
  ThumbOutline,
  FirstPressedFrom,      // first arrow: pressed gradient, hovered gradient, outline while hovered
  FirstPressedTo,
  FirstHoverFrom,
  FirstHoverTo,
  FirstOutline,
  FirstIdleFill,         // square style
  FirstIdleOutline,
  SecondPressedFrom,     // the same for the second arrow
  SecondPressedTo,
  SecondHoverFrom,
  SecondHoverTo,
  SecondOutline,
  SecondIdleFill,
  SecondIdleOutline,
  Count
};
inline constexpr std::size_t SCROLL_COLOUR_COUNT = static_cast<std::size_t>(ScrollColour::Count);
using ScrollColours = std::array<gdip::ARGB, SCROLL_COLOUR_COUNT>;
// A set_colours argument: the colours given replace the bar's, the others stay.
using ScrollColourChanges = std::array<std::optional<gdip::ARGB>, SCROLL_COLOUR_COUNT>;

// The image painters of the four parts, in the order set_images takes them. A painter that is
// not ready leaves its part drawn from paths and colours.
struct ScrollImages {
  SkinState track;
  SkinState thumb;
  SkinState first_arrow;
  SkinState second_arrow;
};

// The rectangles of part_rects, each (left, top, right, bottom) truncated toward zero.
struct ScrollPartRects {
  win::RECT bar{};
  win::RECT first_arrow{};
  win::RECT second_arrow{};
  win::RECT thumb{};
};

// The shared core of the two bars; an owner holds a VScrollBar or an HScrollBar.
class ScrollBar : public CopiesFrom<ScrollBar, PressableControl> {
 public:
  // The range, the steps, the base colour and the hover reveal, kept by the bar as they are given
  // (the window's end puts them back to zero).
  struct Settings {
    std::int32_t minimum = 1;
    std::int32_t maximum = 100;
    std::int32_t small_step = 1;
    std::int32_t page_step = 10;
    // 0x00BBGGRR; the default part colours derive from it.
    std::int32_t base_colour = 0;
    // Drawn only while the pointer is over the bar, fading between looks.
    bool hover_reveal = false;
  };
  // The style, which the bar keeps through the window's end.
  struct Look {
    // Round-ended track and thumb with triangle arrows, or square ones with chevrons.
    bool rounded = true;
    // Length of each arrow button along the axis; 0: no arrows.
    std::int32_t arrow_size = SCROLL_DEFAULT_ARROW_SIZE;
  };
  struct CreateOptions {
    // Unset size: 14 across and 100 along the axis.
    Placement place;
    Settings settings;
    std::int32_t position = 1;
    Look look;
    // The vertical bar only: a horizontal bar is always created visible.
    bool visible = true;
  };
  // The values set_range stores; those unset stay.
  struct Range {
    std::optional<std::int32_t> minimum, maximum, small_step, page_step, position;
  };

  ScrollAxis axis() const { return m_axis; }

  // ---- model ----

  std::int32_t position() const { return m_state.position; }
  std::int32_t maximum() const { return m_state.settings.maximum; }
  // Stores each value given and answers 1; neither clamps, places the thumb nor repaints.
  std::int32_t set_range(const Range& range);
  // Store a value given and answer the one in force.
  std::int32_t small_step(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t page_step(std::optional<std::int32_t> value = std::nullopt);
  // While set, the next step calls no position-changed routine (and clears it).
  bool event_guard(std::optional<bool> value = std::nullopt);
  // The routine called with (host window, control index, position) after every step; an empty
  // routine removes it. when_position_changed stores a typed callback as that routine.
  void set_change_event(const support::Routine& routine) { m_state.change_event.set(routine); }
  void when_position_changed(std::function<void(std::int32_t position)> callback) {
    m_state.change_event.when(std::move(callback));
  }

  // One step of the user's, the single entry of every move but the drag: Step*, Page and Wheel
  // (direction 0 toward the minimum, any other toward the maximum; the wheel on the vertical bar
  // only). Answers 0 when the position is at either end of the range, else 1.
  std::int32_t scroll(ScrollMode mode, std::int32_t direction = 0);
  // The step that the part under a window point would make (ScrollMode::None off the bar; the
  // thumb's drag without a press behind it); on the track, a page toward the point.
  std::int32_t scroll_at(win::POINT window_point);

  // ---- geometry ----

  // The parts from the control's size; the thumb keeps its place along the axis.
  void layout();
  // The thumb's place for the position.
  void place_thumb();
  std::int32_t arrow_size() const { return m_look.arrow_size; }
  // The thumb's length along the axis (truncated); set_thumb_length neither places nor repaints.
  std::int32_t thumb_length() const;
  void set_thumb_length(float length);
  // The bar's length along the axis: resizes the control and lays the parts out.
  void set_length(std::int32_t length);
  ScrollPartRects part_rects() const;
  // The part at a point in the control's coordinates (edges inclusive) / in window coordinates.
  ScrollPart part_at(float x, float y) const;
  ScrollPart hit_test(std::int32_t window_x, std::int32_t window_y);
  const RectF& bar_rect() const { return m_state.bar; }
  const RectF& thumb_rect() const { return m_state.thumb; }
  const RectF& first_arrow_rect() const { return m_state.first_arrow; }
  const RectF& second_arrow_rect() const { return m_state.second_arrow; }

  // ---- drag and hover ----

  // The drag's anchor from a window point / the end of a drag.
  void begin_drag(win::POINT window_point);
  void end_drag() { m_state.dragging = false; }
  bool dragging() const { return m_state.dragging; }
  // The part under the pointer; a change repaints (fading on a hover-revealed bar).
  void set_hover_part(ScrollPart part);
  ScrollPart hover_part() const { return m_state.hover_part; }
  ScrollMode pressed_part() const { return m_state.pressed; }
  bool button_down() const { return m_state.button_down; }

  // ---- look (scroll_bar_paint.cpp) ----

  // The default colours from the base colour.
  void default_colours();
  // Stores the colours given; with redraw 1, then redraws.
  void set_colours(const ScrollColourChanges& colours, std::int32_t redraw_flag = 0);
  const ScrollColours& colours() const { return m_colours; }
  gdip::ARGB colour(ScrollColour which) const { return m_colours[static_cast<std::size_t>(which)]; }
  // Takes copies of the four painters and repaints.
  void set_images(const ScrollImages& images);
  bool rounded() const { return m_look.rounded; }
  bool hover_reveal() const { return m_state.settings.hover_reveal; }
  // Draws the parts on a canvas in their current states.
  void draw(Canvas& canvas);
  void paint(PaintReason reason) override;
  // The repaint of a hover-revealed bar: the new look fades in through a control animation.
  void paint_animated();

  // Lays the parts out and repaints: the vertical bar paints, the horizontal bar applies its
  // bounds again (which repaints it when it is visible).
  void redraw();

  // Stops the repeat and returns the bar's model, geometry, hover and painters to zero, as the
  // window's end does; keeps the arrow size, style, release routine, stored option, guard and
  // colours.
  void reset() {
    cancel_press();
    on_window_end();
  }

  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 protected:
  explicit ScrollBar(ScrollAxis axis);

  // The shared creation; the classes give their type and their differences.
  std::int32_t create_bar(win::HWND host, const CreateOptions& options, std::int32_t type, bool visible);
  // Stores a position (the vertical bar clamping it) and places the thumb.
  void store_position(std::int32_t value, bool clamp);

  // The parts as the press knows them: a held arrow or the track repeats, the held thumb drags.
  std::int32_t part_at(win::POINT at) override;
  bool repeats(std::int32_t part) const override { return part != static_cast<std::int32_t>(ScrollPart::Thumb); }
  void on_press(std::int32_t part) override;
  // A quick second click (a double click) on an arrow or the track is one more step, held by nothing.
  void on_double_press(std::int32_t part) override;
  void on_release(std::int32_t part, bool clicked) override;
  void on_repeat(std::int32_t part) override;
  void on_pointer_move(const MouseEvent& event) override;
  void on_hover(bool inside) override;
  // The vertical bar's wheel.
  InputResult on_wheel(const WheelEvent& event) override;
  void on_window_end() override { m_state = {}; }

  // What the window's end puts back, at the values it goes back to: the model, the press, the
  // geometry, the hover and the painters. A new bar starts with the creation defaults of its range
  // and steps.
  struct State {
    // The range, steps and look of the options, at zero.
    Settings settings{.minimum = 0, .maximum = 0, .small_step = 0, .page_step = 0};
    // The vertical bar's own value.
    std::int32_t wheel_step = 0;
    std::int32_t drag_anchor = 0;
    bool dragging = false;
    bool button_down = false;
    ScrollMode pressed = ScrollMode::None;
    // Track paging toward the maximum (the press was at or after the thumb's leading edge).
    bool page_forward = false;
    std::int32_t position = 0;
    RectF bar;
    RectF thumb;
    RectF first_arrow;
    RectF second_arrow;
    ControlEvent<std::int32_t> change_event;
    ScrollPart hover_part = ScrollPart::None;
    ScrollPart previous_hover_part = ScrollPart::None;
    bool placing = false;
    bool painting = false;
    ScrollImages images;
  };
  State m_state{.settings = {}, .wheel_step = 1, .position = 1};
  // What a destroyed bar keeps beside its axis, arrow size, style, guard and colours.
  ControlEvent<> m_release_event;
  std::int32_t m_stored_value = 0;

 private:
  // The coordinate along the axis of a point / the rectangle's start and length along the axis.
  float along(win::POINT p) const { return static_cast<float>(m_axis == ScrollAxis::Vertical ? p.y : p.x); }
  float& lead(RectF& r) const { return m_axis == ScrollAxis::Vertical ? r.y : r.x; }
  float lead(const RectF& r) const { return m_axis == ScrollAxis::Vertical ? r.y : r.x; }
  float& length(RectF& r) const { return m_axis == ScrollAxis::Vertical ? r.height : r.width; }
  float length(const RectF& r) const { return m_axis == ScrollAxis::Vertical ? r.height : r.width; }
  // The thumb's travel: the bar's length less both arrows and the thumb, truncated.
  std::int32_t free_length() const;
  // The drag step to a pointer coordinate along the axis (control coordinates).
  std::int32_t drag_to(float pointer);
  // The step a press on an arrow or the track makes at a point (control coordinates); a track
  // press also fixes the paging direction. ScrollMode::None for the thumb and off the bar.
  ScrollMode step_of(ScrollPart part, win::POINT at);
  // Whether paging toward a point (control coordinates) goes toward the maximum: the point lies at
  // or after the thumb's leading edge.
  bool pages_forward(win::POINT at) const;
  // The end of every step: the routine, the repaint and the answer.
  std::int32_t finish_step(ScrollMode mode);

  // The path-drawn parts (scroll_bar_paint.cpp).
  void draw_track(Canvas& canvas, float l, float m, float o, float t);
  void draw_thumb(Canvas& canvas, float l, float m, float o, float t);
  void draw_arrow(Canvas& canvas, bool first, float l, float m, float o, float t);

  ScrollAxis m_axis;
  Look m_look;
  bool m_event_guard = false;
  ScrollColours m_colours{};
};

class VScrollBar : public CopiesFrom<VScrollBar, ScrollBar> {
 public:
  VScrollBar() : CopiesFrom(ScrollAxis::Vertical) {}

  // The control index; the existing one when already created, 0 when the host is not a managed
  // window (nothing of the bar is set then). A negative arrow size becomes 0.
  std::int32_t create(win::HWND host, const CreateOptions& options = {});
  using ScrollBar::position;
  // Stores the position clamped to the range (and the guard when given), places the thumb and,
  // with redraw on a visible bar, redraws; never calls the position-changed routine.
  std::int32_t position(std::int32_t value, bool redraw_now = true, std::optional<bool> guard = std::nullopt);
  using ScrollBar::set_range;
  std::int32_t set_range(const Range& range, std::optional<std::int32_t> wheel_step);
  std::int32_t minimum() const { return m_state.settings.minimum; }
  std::int32_t wheel_step(std::optional<std::int32_t> value = std::nullopt);
  std::int32_t get_wheel_step() const { return m_state.wheel_step; }
  // The routine called with (host window, control index) when the left button is released on it.
  void set_release_event(const support::Routine& routine) { m_release_event.set(routine); }
  // A value kept for the owner; nothing reads it.
  void set_option(std::int32_t value) { m_stored_value = value; }
  std::int32_t option() const { return m_stored_value; }
  ScrollPartRects copy_part_rects() const { return part_rects(); }
};

class HScrollBar : public CopiesFrom<HScrollBar, ScrollBar> {
 public:
  HScrollBar() : CopiesFrom(ScrollAxis::Horizontal) {}

  // As VScrollBar::create, but always visible, and a negative arrow size is kept as given.
  std::int32_t create(win::HWND host, const CreateOptions& options = {});
  using ScrollBar::position;
  // Stores the position as given (no clamp), places the thumb and, with redraw, redraws.
  std::int32_t position(std::int32_t value, bool redraw_now = true, std::optional<bool> guard = std::nullopt);
};

}  // namespace toolkit
