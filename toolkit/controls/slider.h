// TrackBar: the toolkit's slider (CT_TRACKBAR), an integer position inside a range shown as a thumb
// on a straight track, the part of the track before the thumb filled. Horizontal (the minimum at
// the left) or vertical (the minimum at the top); drawn from its colours (colour mode) or, once
// set_images was given skin images, from four SkinState painters (image mode).
//
// Geometry. create widens the caller's rectangle by the margin at both ends along the axis, so the
// visible track spans the caller's rectangle and the margins give the thumb room. The track is a
// TRACK_BAND-pixel band across the control's middle, inset SLIDER_TRACK_INSET from both ends in
// colour mode and not at all in image mode; track_rect() keeps it axis-relative (start along the
// axis, start across, end along, end across). The thumb (thumb_rect(), control coordinates) is
// placed from the position and centred across on the band's near edge; with an empty range it sits
// at the track end. Both follow every change of size, value or look.
//
// Input, through the base's typed handlers and one PressBehaviour (which holds the window's mouse
// while a press lasts and keeps the hover state):
//   Left / Up, Right / Down   one small step toward the minimum / the maximum
//   wheel                     away from the user toward the minimum, toward the user the maximum
//   Page Up / Page Down       one page step toward the minimum / the maximum
//   press on the thumb        drags: the value follows the pointer in whole units from the
//                             value at the press, and the thumb follows the value
//   press on the track        seek mode: jumps to the value under the pointer; otherwise one page
//                             step toward the side pressed
// Only the track's band counts across the axis; a press elsewhere on the control changes nothing.
// Every value stays inside minimum..maximum.
//
// Events. Two routines, each called with (host window, control index, new position): the change
// routine for keys, the wheel and paging by keys, fired after every step even when a limit kept
// the value; the track routine for the mouse, fired after a track press (changed or not) and after
// a drag step that changed the value. when_stepped / when_tracked are their typed forms.
//
// The object owns its painters, rectangles and routines; a copy takes every value and starts with
// no press of its own. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "support/invoke.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// What a point of the slider is over (the values hit_test answers).
enum class SliderPart : std::int32_t { None = 0, Thumb = 1, TrackBefore = 2, TrackAfter = 3 };

// The track's band across the axis, and its inset from both ends in colour mode.
inline constexpr std::int32_t TRACK_BAND = 4;
inline constexpr std::int32_t SLIDER_TRACK_INSET = 4;
// The thumb size that stands for a size below 1.
inline constexpr std::int32_t DEFAULT_THUMB_SIZE = 12;
// The names under which a paint hands position, maximum and minimum to the custom-draw routine.
inline constexpr const char* SLIDER_DRAW_ARG_NAMES = "当前位置|最大位置|最小位置";

// The colours of colour mode (0x00BBGGRR).
struct SliderColours {
  std::int32_t thumb_rim = 0x808080;
  std::int32_t track = 0x000000;
  std::int32_t fill = 0xDDCA22;
  std::int32_t mark = 0xFFFFFF;
};

// The sizes of colour mode, in pixels.
struct SliderLook {
  std::int32_t track_thickness = 4;
  std::int32_t fill_thickness = 4;
  std::int32_t thumb_diameter = 10;
  std::int32_t thumb_hot_diameter = 12;
};

class TrackBar : public CopiesFrom<TrackBar, PressableControl> {
 public:
  // The axis, the range, the steps, the panel and the seek mark, kept by the slider as they are
  // given.
  struct Settings {
    bool vertical = false;
    std::int32_t minimum = 1;
    std::int32_t maximum = 10;
    std::int32_t small_step = 1;
    std::int32_t page_step = 5;
    // A rounded panel behind the slider.
    bool show_panel = false;
    // A track press jumps to the pressed point, and the seek mark shows.
    bool seek_mode = false;
    // The seek mark: its start in pixels from the track start, its length in value units.
    std::int32_t mark_start = 0;
    std::int32_t mark_length = 0;
  };
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{100, 16};
    Placement place;
    // Unset: the minimum. Held inside the range.
    std::optional<std::int32_t> position;
    // Sizes below 1 are DEFAULT_THUMB_SIZE.
    std::int32_t thumb_width = DEFAULT_THUMB_SIZE;
    std::int32_t thumb_height = DEFAULT_THUMB_SIZE;
    SliderColours colours;
    std::int32_t track_thickness = 4;
    std::int32_t fill_thickness = 4;
    std::int32_t thumb_diameter = 10;
    // Given: also the thumb's width and height.
    std::optional<std::int32_t> thumb_hot_diameter;
    // Pixels added at each end of the control along the axis.
    std::int32_t margin = 15;
    Settings settings;
  };

  // The skin images of set_images (PNG or any other image the toolkit decodes); an empty hover
  // image is the normal one.
  struct Images {
    Bytes thumb, thumb_hover;
    Bytes track, track_hover;
    Bytes fill, fill_hover;
    // Optional: the seek mark.
    Bytes mark, mark_hover;
    // The track and fill images stretch whole; otherwise SKIN_END_PIXELS at each end along the
    // axis keep their size and the rest stretches.
    bool stretch_whole = false;
  };
  // The pixels at each end of a track or fill image that do not stretch.
  static constexpr std::int32_t SKIN_END_PIXELS = 5;

  // The press holds the window's mouse while it lasts.
  TrackBar() : CopiesFrom({.capture = true, .enter_clicks = false}) {}

  // The control index: the existing one when already created, 0 when the host is not a managed
  // window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);

  // ---- the value ----

  std::int32_t position() const { return m_state.position; }
  // Stores the value held inside the range when it differs, places the thumb and repaints; fires
  // no routine. Answers the position in force.
  std::int32_t set_position(std::int32_t value);
  std::int32_t maximum() const { return m_state.settings.maximum; }
  std::int32_t minimum() const { return m_state.settings.minimum; }
  // Store a limit and hold the position inside the new range (thumb placed, repainted).
  void set_maximum(std::int32_t value);
  void set_minimum(std::int32_t value);
  std::int32_t small_step() const { return m_state.settings.small_step; }
  std::int32_t page_step() const { return m_state.settings.page_step; }
  bool vertical() const { return m_state.settings.vertical; }
  bool seek_mode() const { return m_state.settings.seek_mode; }
  std::int32_t margin() const { return m_margin; }

  // One small step toward the minimum (or the maximum), held inside the range; the change routine
  // fires with the position, also when a limit kept it.
  void step(bool toward_minimum);
  // One page step toward the minimum (or the maximum), as step does.
  void page(bool toward_minimum);

  // ---- events ----

  // The stored routines (host window, control index, position); an empty routine is none.
  void set_change_event(const support::Routine& routine) { m_state.change_event.set(routine); }
  void set_track_event(const support::Routine& routine) { m_track_event.set(routine); }
  // Typed forms: after a key, wheel or paging key (stepped), or a track press or drag (tracked).
  void when_stepped(std::function<void(std::int32_t position)> callback) {
    m_state.change_event.when(std::move(callback));
  }
  void when_tracked(std::function<void(std::int32_t position)> callback) { m_track_event.when(std::move(callback)); }

  // ---- the look ----

  // Loads each pair of images into its painter, gives the track and fill painters their stretch
  // band, takes the thumb's size from its normal image (below 1: DEFAULT_THUMB_SIZE), turns image
  // mode on, lays the slider out again and repaints.
  void set_images(const Images& images);
  bool image_mode() const { return m_state.image_mode; }
  // Stores each colour given, then repaints.
  void set_colours(std::optional<std::int32_t> thumb_rim, std::optional<std::int32_t> track = std::nullopt,
                   std::optional<std::int32_t> fill = std::nullopt, std::optional<std::int32_t> mark = std::nullopt);
  const SliderColours& colours() const { return m_colours; }
  const SliderLook& look() const { return m_look; }
  // The seek mark; setting repaints.
  std::int32_t mark_start() const { return m_state.settings.mark_start; }
  std::int32_t set_mark_start(std::int32_t value);
  std::int32_t mark_length() const { return m_state.settings.mark_length; }
  std::int32_t set_mark_length(std::int32_t value);
  std::int32_t thumb_width() const { return m_state.thumb_width; }
  std::int32_t thumb_height() const { return m_state.thumb_height; }
  bool show_panel() const { return m_state.settings.show_panel; }

  // ---- geometry ----

  // The track, axis-relative: (start along, start across, end along, end across).
  const win::RECT& track_rect() const { return m_state.track_rect; }
  // The thumb in control coordinates.
  const win::RECT& thumb_rect() const { return m_state.thumb_rect; }
  // The part under a point in window coordinates.
  SliderPart hit_test(win::POINT window_point) const;
  // The value at `pixel` pixels along a track from `track_start` to `track_end` that carries
  // minimum..maximum: minimum + pixel x (maximum - minimum) / (track_end - track_start), rounded up
  // (round_up). A track of no length answers the minimum.
  static std::int32_t pixel_to_value(std::int32_t pixel, std::int32_t track_end, std::int32_t track_start,
                                     std::int32_t minimum, std::int32_t maximum);
  // The ceiling of x, where a value less than 1e-7 above an integer is that integer; held within the
  // 32-bit range.
  static std::int32_t round_up(float x);
  bool hot() const { return hovered(); }

  // What a destroyed slider keeps: its margin, colour-mode sizes, mark colour and track routine;
  // the value, range, steps, thumb size, flags, change routine, painters, rectangles, press and
  // the other colours go to 0 or empty, as the window's end puts them.
  void reset() {
    cancel_press();
    on_window_end();
  }

  // PAINT_QUIET and PAINT_FULL paint (slider_paint.cpp); other reasons draw nothing.
  void paint(PaintReason reason) override;
  // Draws every layer on a canvas of the control's size.
  void draw(Canvas& canvas);

  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 protected:
  InputResult on_key_down(const KeyEvent& event) override;
  InputResult on_wheel(const WheelEvent& event) override;
  // The press is a press of the whole control; what it does depends on the part under it.
  std::int32_t part_at(win::POINT) override { return 1; }
  void on_press(std::int32_t part) override;
  // A quick second click (a double click) on the track pages or seeks again; it holds nothing.
  void on_double_press(std::int32_t part) override;
  void on_pointer_move(const MouseEvent& event) override;
  // Leaving the window ends a press even while it holds the mouse.
  void on_hover(bool inside) override;
  void on_window_end() override;

 private:
  // Which routine a change fires.
  enum class ChangeSource { Keys, Mouse };

  // Track and thumb for a control of this size.
  void layout(std::int32_t width, std::int32_t height);
  void place_thumb();
  // The value held inside minimum..maximum.
  std::int32_t clamped(std::int64_t value) const;
  // Stores a value (held inside the range), places the thumb, fires the source's routine and
  // repaints.
  void move_to(std::int64_t value, ChangeSource source);
  // Calls the source's routine with the position.
  void fire_change(ChangeSource source);
  // A track press at a window point: seeks in seek mode, pages otherwise.
  void press_track(SliderPart part, win::POINT window_point);
  // One step of a thumb drag to a window point.
  void drag_to(win::POINT window_point);
  // Along the axis: the point's x (horizontal) or y (vertical).
  std::int32_t along(win::POINT p) const { return m_state.settings.vertical ? p.y : p.x; }

  // The layers of draw (slider_paint.cpp).
  struct Frame;
  void draw_panel(Canvas& canvas, const Frame& f);
  void draw_track(Canvas& canvas, const Frame& f);
  void draw_mark(Canvas& canvas, const Frame& f);
  void draw_fill(Canvas& canvas, const Frame& f);
  void draw_thumb(Canvas& canvas, const Frame& f);
  // Where a track or fill image goes: from the margin to the margin at the other end, on the band
  // or centred on it when the image is thicker.
  static RectF skin_place(const Frame& f, const SkinState& skin, bool hot);
  // Paints a skin's hover or normal state into (x, y, w, h), clipped to `clip` when given.
  void paint_skin(Canvas& canvas, SkinState& skin, const RectF& dest, const std::optional<RectF>& clip);

  // What the window's end puts back, at the values it goes back to; a new slider starts with the
  // value, range, steps and thumb size that creation takes by default.
  struct State {
    // The value; the range and the rest of the settings, all 0 here.
    std::int32_t position = 0;
    Settings settings{.minimum = 0, .maximum = 0, .small_step = 0, .page_step = 0};
    std::int32_t thumb_width = 0;
    std::int32_t thumb_height = 0;
    bool image_mode = false;
    ControlEvent<std::int32_t> change_event;
    win::RECT track_rect{};
    win::RECT thumb_rect{};
    // What the press hit, and the position then.
    SliderPart press_part = SliderPart::None;
    std::int32_t press_position = 0;
  };
  State m_state{.position = 1, .settings = {}, .thumb_width = DEFAULT_THUMB_SIZE, .thumb_height = DEFAULT_THUMB_SIZE};
  // What a destroyed slider keeps: its margin, colour-mode sizes, track routine and seek-mark
  // painter. Its other painters are cleared and its colours but the mark's go to 0.
  std::int32_t m_margin = 15;
  ControlEvent<std::int32_t> m_track_event;
  // The painters of image mode.
  SkinState m_track_skin;
  SkinState m_thumb_skin;
  SkinState m_fill_skin;
  SkinState m_mark_skin;
  SliderColours m_colours;
  SliderLook m_look;
};

}  // namespace toolkit
