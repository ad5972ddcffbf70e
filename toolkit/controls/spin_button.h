// SpinButton (CT_SPIN): two adjacent buttons, the first stepping a value down and the second up.
// It holds no value of its own: a left press calls its step routine with -1 (first part) or +1
// (second part) for the part under the pointer, and so does every tick of the press behaviour's
// repeat while the button stays down (the first after SPIN_REPEAT_MS, then every SPIN_REPEAT_MS).
// The press is a press of the whole control: each step takes the part under the pointer at that
// moment, so sliding from one part to the other while held turns the steps round, and a press in
// the gap between the parts steps nothing until the pointer reaches a part. While pressed the
// button holds its window's mouse, so a move never drags the window; releasing the button,
// moving off the control or hiding it ends the press and its repeat. The second click of a quick
// pair steps once and holds nothing: the window does not pass on the release of a double click.
//
// The parts sit side by side (first left) or stacked (first on top), `gap` pixels apart; a stacked
// button may give each part a fixed height (`set_split`). The rectangles are laid out at creation
// and after every size change; a new gap or split shows from the next layout. Each part is a
// gradient of the button's colour, a thin outline and an arrow: the plain look washes the parts
// white and draws the small arrow, the style-flag look draws the larger arrow, reddened while the
// pointer is over its part.
//
// The text edit holds one as a member for its number mode. A copy takes every value and both
// rectangles; a running repeat stays with the original. The window's end puts the orientation,
// step routine, hot part and colour back (one record); the look, gap, split and parts stay.
// User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/gdiplus/gdiplus.h"
#include "support/invoke.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/pressable_control.h"

namespace toolkit {

// The base colour of a new spin button (0x00BBGGRR).
inline constexpr std::int32_t SPIN_DEFAULT_COLOUR = 0xFF8800;
// The gap between the parts of a new spin button, in pixels.
inline constexpr std::int32_t SPIN_DEFAULT_GAP = 2;
// The wait before the first repeat of a held press, and between the next ones.
inline constexpr std::int32_t SPIN_REPEAT_MS = 200;

enum class SpinOrientation : std::int32_t { SideBySide = 0, Stacked = 1 };

// A part of the button, as hit_test answers it.
enum class SpinPart : std::int32_t { None = 0, First = 1, Second = 2 };

// The step each part gives its routine.
inline constexpr std::int32_t SPIN_FIRST_PART_STEP = -1;
inline constexpr std::int32_t SPIN_SECOND_PART_STEP = 1;

// How a highlighted image is tinted: every opaque pixel gains its alpha in red, green or blue, or in
// all three at once (red fully, green 0.3, blue 0.5).
enum class HighlightTint : std::int32_t { Mixed = 0, Red = 16, Green = 17, Blue = 18 };

// Draws an image at its own size centred in the box (x, y, box_width, box_height); highlighted, it
// goes through a colour matrix that tints it (no tint given: its alpha gains 0.8 in red).
void colour_matrix_image(Canvas& canvas, gdip::GpImage* image, float x, float y, float box_width, float box_height,
                         bool highlight, std::optional<HighlightTint> tint = std::nullopt);

class SpinButton : public CopiesFrom<SpinButton, PressableControl> {
 public:
  // The arrows' arrangement and colour, kept by the button as they are given.
  struct Look {
    SpinOrientation orientation = SpinOrientation::SideBySide;
    std::int32_t colour = SPIN_DEFAULT_COLOUR;
  };
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{60, 25};
    Placement place;
    bool visible = true;
    Look look;
  };

  SpinButton() : CopiesFrom(PRESS_OPTIONS) {}

  // Answers the control index: the existing one when already created, 0 when the host is not a
  // managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);

  // The look: false the plain look, true the larger arrows with the hover highlight. A new value
  // repaints; answers the flag in force.
  bool style_flag() const { return m_style_flag; }
  bool set_style_flag(bool flag);
  // The gap between the parts and, stacked, the fixed height of each part (0: halves). Both are
  // only stored: the next layout_parts (a size change) uses them.
  std::int32_t gap() const { return m_gap; }
  std::int32_t set_gap(std::int32_t gap);
  std::int32_t split() const { return m_split; }
  void set_split(std::int32_t length) { m_split = length; }
  // Lays the two parts out for the control's size, gap and split.
  void layout_parts();
  // A part's rectangle in control pixels (left, top, right, bottom); None gives the second part's.
  win::RECT part_rect(SpinPart part) const;
  // The part under a point in window pixels; edges belong to the part.
  SpinPart hit_test(win::POINT window_point) const;

  SpinOrientation orientation() const { return m_state.look.orientation; }
  std::int32_t colour() const { return m_state.look.colour; }
  SpinPart hot_part() const { return m_state.hot_part; }

  // The step routine, called with (host window, control index, step); an empty routine removes it.
  void set_step_event(const support::Routine& routine) { m_state.step_event.set(routine); }
  // The step routine as a typed callback.
  void when_stepped(std::function<void(std::int32_t step)> callback) {
    m_state.step_event.when(std::move(callback));
  }

  // Ends a press and its repeat and clears the orientation, routine, pointer state and colour, as
  // the window's end does.
  void reset() {
    cancel_press();
    on_window_end();
  }

  // Every paint reason draws both parts: each part's ground, outline and arrow.
  void paint(PaintReason reason) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 protected:
  // The press is a press of the whole control (the layer's one part); each step takes the part
  // under the pointer at that moment.
  std::int32_t part_at(win::POINT) override { return 1; }
  void on_press(std::int32_t part) override;
  void on_double_press(std::int32_t part) override;
  void on_release(std::int32_t part, bool clicked) override;
  void on_repeat(std::int32_t part) override;
  void on_hover(bool inside) override;
  void on_pointer_move(const MouseEvent& event) override;
  void on_window_end() override { m_state = {}; }

 private:
  static constexpr PressBehaviour::Options PRESS_OPTIONS{
      .capture = true, .repeat_delay_ms = SPIN_REPEAT_MS, .repeat_interval_ms = SPIN_REPEAT_MS, .enter_clicks = false};

  // The parts for a control of w x h.
  void lay_out(std::int32_t w, std::int32_t h);
  // The part under a point in control pixels.
  SpinPart spin_part_at(win::POINT at) const;
  // A press at the pointer: the part under it becomes hot and steps.
  void step_at_pointer();
  // The pointer went off the control: a press ends with its repeat and no part is hot.
  void pointer_off();
  // Calls the step routine for the hot part (nothing over no part or without a routine).
  void step();
  // One part: wash, gradient, outline and arrow.
  void draw_part(Canvas& canvas, SpinPart part) const;

  // What the window's end puts back, at the values it goes back to; a new button starts in the
  // default colour.
  struct State {
    Look look{.colour = 0};
    ControlEvent<std::int32_t> step_event;
    SpinPart hot_part = SpinPart::None;
  };
  State m_state{.look = {}};
  std::array<win::RECT, 2> m_parts{};
  bool m_style_flag = false;
  std::int32_t m_gap = SPIN_DEFAULT_GAP;
  std::int32_t m_split = 0;
};

}  // namespace toolkit
