// ToolBar: the button bar (CT_TOOLBAR), a windowless control showing a row or a column of image
// buttons. Each button shows frames of the bar's image list for its normal, hot, pressed and
// disabled looks, may carry a text drawn over them, a tip and a user value, and can be disabled
// or checked. Every skinned window's caption buttons are one such bar (caption_buttons.h); the
// program builds bars of its own with create, insert_button and set_click_handler.
//
// Layout: buttons sit side by side from the left (or stacked from the top when vertical), each
// centred across the bar, `spacing` pixels apart; they are neither clipped nor wrapped. Button
// rectangles are in the control's own coordinates, and all four of their edges count as inside.
//
// Input: the host window routes the mouse to the bar. The button under the mouse is drawn hot
// (fading in through the control's animation queue) and the bar's one tip tool takes that
// button's rectangle and tip. A press draws the button pressed at once; the release reports a
// click to the click routine with (host window, bar index, button), where the button is the one
// under the release point when the press began on that very button and 0 otherwise: releases
// with no click still reach the routine, with 0. Disabled buttons (and any state but 0) ignore
// the mouse.
//
// Check modes: CHECK_NONE keeps no checked flags; CHECK_SINGLE checks the button a press or a
// release lands on and unchecks every other; any other mode keeps the flags the program sets and
// draws a checked button with its pressed frame. While a check mode is on, the checked flag takes
// the place of the pressed look everywhere.
//
// Indices run from 1 to count(); an index outside gives the neutral answer (0, false, an empty
// text or rectangle) and changes nothing. The bar owns its copy of the image list, its buttons and
// its tip window. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_event.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/tool_tip.h"

namespace toolkit {

// Check modes of a bar.
inline constexpr std::int32_t TOOLBAR_CHECK_NONE = 0;
inline constexpr std::int32_t TOOLBAR_CHECK_SINGLE = 1;
inline constexpr std::int32_t TOOLBAR_CHECK_PROGRAM = 2;

// Button states: enabled, and disabled (drawn with the disabled frame). Any state but
// TOOLBAR_BUTTON_ENABLED makes the button ignore the mouse.
inline constexpr std::int32_t TOOLBAR_BUTTON_ENABLED = 0;
inline constexpr std::int32_t TOOLBAR_BUTTON_DISABLED = 1;

// The text colour of a disabled button.
inline constexpr std::int32_t TOOLBAR_DISABLED_TEXT_COLOUR = 0x808080;

// The custom-draw argument names while one button is drawn (its index is the first value).
inline constexpr const char* TOOLBAR_DRAW_ARG_NAMES = "按钮索引";

struct ToolBarButton {
  // Kept only while the bar has a check mode (0 otherwise).
  std::int32_t checked = 0;
  // TOOLBAR_BUTTON_*.
  std::int32_t state = TOOLBAR_BUTTON_ENABLED;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string text;
  std::string tip;
  // Frame numbers (from 1) in the bar's image list; the pressed frame is also the checked look.
  std::int32_t image_normal = 0;
  std::int32_t image_hot = 0;
  std::int32_t image_pressed = 0;
  std::int32_t image_disabled = 0;
  // The program's own value, not interpreted.
  std::int32_t value = 0;
};

class ToolBar : public CopiesFrom<ToolBar, PressableControl> {
 public:
  struct CreateOptions {
    // An unset width or height: the image list's whole source image's.
    Placement place;
    std::int32_t spacing = 0;
    std::int32_t check_mode = TOOLBAR_CHECK_NONE;
    bool vertical = false;
  };
  struct ButtonOptions {
    std::int32_t normal = 0;
    // Unset: the normal frame.
    std::optional<std::int32_t> hot, pressed, disabled;
    std::string text;
    std::string tip;
    // Unset: after the last; below 1 refused; beyond the last: appended.
    std::optional<std::int32_t> position;
    // Unset: the normal frame's size (0 when it has no frame).
    std::optional<std::int32_t> width, height;
    std::int32_t checked = 0;
    std::int32_t value = 0;
  };
  // What set_button changes; unset values stay.
  struct ButtonChange {
    std::optional<std::int32_t> normal, hot, pressed, disabled;
    std::optional<std::string> text, tip;
    bool redraw = true;
  };
  // How draw_button draws one button.
  struct DrawOptions {
    // After a direct draw, bring the window up to date at once.
    bool refresh = false;
    // Fade the new look in over the old, unless the host window waits for a repaint.
    bool animate = false;
    bool hot = false;
    // Ignored while a check mode is on: the checked flag decides.
    bool pressed = false;
  };

  ToolBar() = default;
  ToolBar(const ToolBar& other) = default;
  ToolBar& operator=(const ToolBar& other) = default;
  ~ToolBar() override;

  void release_members() override;

  // Puts the bar on a managed window with a copy of `images`; answers the control index (the
  // existing one when the bar is already on a window, 0 when the host is not managed).
  std::int32_t create(win::HWND host, const ImageList& images, const CreateOptions& options);
  std::int32_t create(win::HWND host, const ImageList& images);
  // Answers the new button's position, 0 when the position is below 1.
  std::int32_t insert_button(const ButtonOptions& options);
  // TOOLBAR_BUTTON_*; repaints the bar.
  bool set_button_state(std::int32_t index, std::int32_t state = TOOLBAR_BUTTON_DISABLED);
  // Stores what is given, lays the bar out again, gives the tip tool the button's tip and
  // repaints unless told not.
  bool set_button(std::int32_t index, const ButtonChange& change);
  bool delete_button(std::int32_t index);
  // Recomputes the button rectangles.
  void layout();
  void draw_button(std::int32_t index, const DrawOptions& options);
  // In its resting look.
  void draw_button(std::int32_t index);
  // The first enabled button under a point in host-window client coordinates; 0 for none.
  std::int32_t hit_test(std::int32_t x, std::int32_t y);
  // Back to the state before create: tip window, fades, images, buttons and settings gone (also
  // when the window ends).
  void clear();
  // The routine told of releases: (host window, bar index, button or 0).
  void set_click_handler(const support::Routine& routine) { m_state.click_routine.set(routine); }
  // The routine of releases as a typed callback, called for the clicks alone with their button.
  void when_button_clicked(std::function<void(std::int32_t button)> callback) {
    if (!callback) return m_state.click_routine.clear();
    m_state.click_routine.when([callback = std::move(callback)](std::int32_t button) {
      if (button != 0) callback(button);
    });
  }
  // Stores the checked value (0 when unset); with `exclusive` and a value, every other button
  // gets the opposite of its lowest bit. False without a check mode.
  bool set_checked(std::int32_t index, std::optional<std::int32_t> value = std::nullopt, bool exclusive = false);
  std::int32_t checked(std::int32_t index) const;
  // Unchecks one button, or every button; false without a check mode.
  bool uncheck(std::optional<std::int32_t> index = std::nullopt);
  std::string button_tip(std::int32_t index) const;
  bool set_button_value(std::int32_t index, std::int32_t value);
  std::int32_t button_value(std::int32_t index) const;
  std::int32_t count() const { return static_cast<std::int32_t>(m_state.buttons.size()); }
  // In the control's own coordinates.
  win::RECT button_rect(std::int32_t index) const;
  // A copy of the bar's image list; with a list, replaces it first, lays out and repaints.
  ImageList image_list() const { return m_images; }
  ImageList image_list(const ImageList& images);

  const ToolBarButton* button(std::int32_t index) const;
  std::int32_t check_mode() const { return m_state.options.check_mode; }
  std::int32_t spacing() const { return m_state.options.spacing; }
  bool vertical() const { return m_state.options.vertical; }
  std::int32_t hot_index() const { return m_state.hot_index; }
  std::int32_t pressed_index() const { return pressed_part(); }
  const ToolTip& tooltip() const { return m_tooltip; }

  // PAINT_QUIET and PAINT_FULL draw every button in its resting look (pressed when checked); a
  // pending capture gets the whole bar.
  void paint(PaintReason reason) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 protected:
  // The press of the pressable layer, a part per button (0: none): the button under the pointer.
  std::int32_t part_at(win::POINT at) override { return button_at(at); }
  // The mouse over a button (0: none): the button under it shows hot, with its tip.
  void on_pointer_move(const MouseEvent& event) override;
  // A press on a button draws it pressed (checks it in single-check mode) at once.
  void on_press(std::int32_t part) override;
  // The release: the button under the pointer shows hot again, and the click routine is told the
  // button clicked (0 for a release elsewhere than on the pressed button).
  void on_release(std::int32_t part, bool clicked) override;
  // Entering notes the parent's size; leaving puts the hot button back at rest.
  void on_hover(bool inside) override;
  void on_window_end() override { clear(); }

 private:
  bool valid(std::int32_t index) const { return index >= 1 && index <= count(); }
  ToolBarButton& at(std::int32_t index) { return m_state.buttons[static_cast<std::size_t>(index - 1)]; }
  const ToolBarButton& at(std::int32_t index) const { return m_state.buttons[static_cast<std::size_t>(index - 1)]; }
  // The button's look drawn into a new DC of its size (the caller owns it), offered to the
  // control's custom-draw routine and paint event.
  win::HDC render_button(std::int32_t index, bool hot, bool pressed);
  // The size of the host window's parent window (0, 0 without one).
  win::SIZE parent_size() const;
  // The first enabled button under a point in the control's coordinates; 0 for none.
  std::int32_t button_at(win::POINT point) const;
  // The mouse over button `hit` (0: none).
  void track_hot(std::int32_t hit);
  // The look of a button going back to rest: pressed when checked.
  void draw_resting(std::int32_t index, bool animate);

  // What the window's end puts back, at once: every member's default is the value it goes back to.
  struct State {
    // The spacing, check mode and direction as created.
    CreateOptions options;
    std::vector<ToolBarButton> buttons;
    std::vector<win::RECT> rects;
    std::int32_t hit_index = 0;
    std::int32_t hot_index = 0;
    ControlEvent<std::int32_t> click_routine;
    // The host's parent's size when the mouse came in.
    std::int32_t parent_width = 0;
    std::int32_t parent_height = 0;
  };

  ImageList m_images;
  State m_state;
  // The tip window stays with its owner: a copy makes its own when it is created.
  Kept<ToolTip> m_tooltip;
};

}  // namespace toolkit
