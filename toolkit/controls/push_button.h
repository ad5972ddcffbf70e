// Button: the toolkit's push button, a windowless control whose face draw_button_face paints in one
// of three looks, chosen by the create operation:
//   create         CT_BUTTON         ButtonLook::Style        a rounded face from the button's ButtonStyle
//   create_image   CT_BUTTON_IMAGE   ButtonLook::Flat         a flat face with an icon and caption
//   create_states  CT_BUTTON_STATES  ButtonLook::StateImages  four state images
//
// The face follows the mouse: entering fades the hover face in and leaving the normal face, through
// the control's animation queue; a press paints the pressed face at once (running fades finished
// first); the release over the button (the host window's MSG_CONTROL_CLICK) fades back to hover. A
// disabled button keeps its face. The host window calls the program's EVENT_CLICK routine after a
// click; releasing Space (not Enter) while the button has the focus calls it from the button
// (PressBehaviour), in both cases with (host window, control index). The button draws no focus mark.
//
// A button may carry a tip: its own ToolTip on the host window, with one tool (the control index)
// that follows the button's rectangle. An empty tip removes the tool, so a cleared tip never shows.
//
// The button owns its images, style, tip text and tip window. A copy gets every value but no tip
// window of its own until it is created. Its window's end puts its look, colours, icon, images and
// tip back (one record) and destroys the tip window; the style and the image-caption flag stay.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/gdi_handles.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/button_face.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/controls/tool_tip.h"

namespace toolkit {

// The corner radius of the clip of a Style-look fade.
inline constexpr std::int32_t BUTTON_FADE_CORNER = 5;
// The caption colour of a disabled face without icon.
inline constexpr std::int32_t BUTTON_DISABLED_TEXT_COLOUR = 0x808080;

class Button : public CopiesFrom<Button, PressableControl> {
 public:
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{60, 25};
    Placement place;
    std::string caption;
    const SkinState* skin = nullptr;
    std::string tip;
    // Unset, or a record whose first three integers are 0: the default style.
    std::optional<ButtonStyle> style;
    // Non-zero: the corner radius of a default style, or of a given style whose radius is 0.
    std::int32_t corner_radius = 0;
  };
  // The image look's icon, colour and frame, kept by the button as they are given.
  struct IconLook {
    Bytes icon;
    std::int32_t accent_colour = 0xFFFFFF;
    bool icon_above = false;
    bool hot_frame = true;
    // A frame also in the normal state; implies hot_frame.
    bool frame_always = false;
  };
  struct ImageOptions {
    static constexpr DefaultSize DEFAULT_SIZE{60, 25};
    Placement place;
    std::string caption;
    const SkinState* skin = nullptr;
    std::string tip;
    IconLook icon_look;
  };
  struct StatesOptions {
    // An unset width or height: the normal image's (0 when it does not decode).
    Placement place;
    // An empty hover, pressed or disabled image: the normal image.
    StateImages images;
    std::string tip;
    // A caption drawn over the images when not empty.
    std::string caption;
  };

  // Enter is no click of the button: only Space is.
  Button() : CopiesFrom({.enter_clicks = false}) {}

  // Each answers the control index: the existing one when already created, 0 when the host is not
  // a managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create_image(win::HWND host, const ImageOptions& options);
  std::int32_t create_states(win::HWND host, const StatesOptions& options);
  std::int32_t create(win::HWND host);

  // Stores a copy of the icon (also the disabled icon) and each flag given; redraws unless told not.
  void set_icon(const Bytes& icon, std::optional<bool> icon_above = std::nullopt,
                std::optional<bool> hot_frame = std::nullopt, std::optional<bool> frame_always = std::nullopt,
                bool redraw = true);
  // The normal (hover false) or hover face in a new DC of the control's size, after the window's
  // frame and paint event saw it; empty while the control is disabled. The caller owns it.
  win::UniqueDc render_face(bool hover);
  // State-image look only (false and nothing stored otherwise): stores each image given; with
  // redraw, paints and then sends itself WM_MOUSELEAVE, so the normal face fades in.
  bool set_state_images(const std::optional<Bytes>& normal = std::nullopt,
                        const std::optional<Bytes>& hover = std::nullopt,
                        const std::optional<Bytes>& pressed = std::nullopt,
                        const std::optional<Bytes>& disabled = std::nullopt, bool redraw = true);
  StateImages state_images() const;
  // The accent colour and the press tint (the accent colour when not given); redraws.
  void set_colour(std::int32_t accent, std::optional<std::int32_t> press_tint = std::nullopt);
  std::int32_t colour() const { return m_state.icon_look.accent_colour; }
  // What a destroyed button keeps: its style and image-caption flag; everything else goes back to
  // empty and the tip window is destroyed.
  void reset() { on_window_end(); }
  std::string tip() const { return m_state.tip_text; }
  // Stores the tip; a created button shows it from the next hover on (an empty tip removes it).
  void set_tip(const std::string& text);
  const ButtonStyle& style() const { return m_style; }
  // Stores the style; no redraw.
  void set_style(const ButtonStyle& style) { m_style = style; }
  ButtonLook look() const { return m_state.look; }
  bool hot_frame() const { return m_state.icon_look.hot_frame; }
  bool frame_always() const { return m_state.icon_look.frame_always; }
  bool icon_above() const { return m_state.icon_look.icon_above; }
  // Stores the look; no redraw.
  void set_look(ButtonLook look) { m_state.look = look; }
  const ToolTip& tooltip() const { return m_tooltip; }

  // PAINT_HOVER draws the hover face, PAINT_PRESSED the pressed one, any other reason the normal one.
  void paint(PaintReason reason) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;
  bool is_pressed() const { return pressed(); }

 protected:
  // The mouse's click is the window's (MSG_CONTROL_CLICK): a release only ends the press.
  void on_press(std::int32_t part) override;
  void on_hover(bool inside) override;
  void on_click_key() override { fire_click_routine(); }
  void on_window_end() override;

 private:
  // After creation: the tip window with its tool, when there is a tip.
  std::int32_t finish_create(std::int32_t index);
  // What draw_button_face paints for this button; `skin` receives the painter when one is ready.
  ButtonFace face(bool hover, bool pressed, const FontSpec& font, SkinState& skin);
  // Fades the hover or normal face in (nothing while disabled).
  void fade_to(bool hover);
  // Puts the tip's tool on the button's current rectangle (empty when `shown` is false).
  void place_tool(bool shown = true);

  // What the window's end puts back, at the values it goes back to.
  struct State {
    ButtonLook look = ButtonLook::Flat;
    IconLook icon_look{.accent_colour = 0, .hot_frame = false};
    std::int32_t press_tint = 0;
    StateImages images;
    std::string tip_text;
  };
  State m_state;
  // The tip window stays with its owner: a copy makes its own when it is created.
  Kept<ToolTip> m_tooltip;
  ButtonStyle m_style;
  bool m_image_caption = false;
};

}  // namespace toolkit
