// ToggleControl: what the check box and the radio button share. Both are windowless two-state
// controls whose checked state is the object's state value (odd = checked for the check box's
// toggle), made in one of three kinds:
//   the plain kind     a mark from a shared mark strip, or one of eight style images, and the caption
//   the image kind     one image with an accent colour, painted by draw_button_face (ButtonLook::Flat)
//   the state kind     four state images or a skin painter, by draw_button_face (ButtonLook::StateImages),
//                      with an optional tip shown by the control's own ToolTip
// The button faces show a checked control hovered, or pressed with checked_pressed.
//
// A click is a press and a release on the control (PressBehaviour): leaving the control or losing
// the focus ends a press without a click. Space or Enter released while the control has the focus
// is a click too, which also calls the program's click routine with (host window, control index).
//
// TogglePaint is one paint of such a control: faces that cross-fade (reasons PAINT_HOVER and
// PAINT_NORMAL of the looks that ask for it) are drawn on a new DC that goes to the animation queue;
// every other paint goes through ControlPaint onto the layer. A capture request pending during a
// fading paint is answered from that DC, which the capture consumes.
//
// The control owns its images, tip text and tip window; a copy gets every value but no tip window.
// Its window's end empties those values (one record) and destroys the tip window; the checked
// state stays. User-interface thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/win/gdi_handles.h"
#include "toolkit/base/value_records.h"
#include "toolkit/controls/button_face.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/pressable_control.h"
#include "toolkit/controls/tool_tip.h"
#include "toolkit/core/events.h"
#include "toolkit/core/font_record.h"

namespace toolkit {

class ImageList;

// The caption colour of a disabled button face.
inline constexpr std::int32_t TOGGLE_DISABLED_TEXT_COLOUR = 0x808080;

// The eight style images, in this order.
enum class StyleImage : std::int32_t {
  CheckedNormal = 0,
  CheckedHover,
  CheckedPressed,
  CheckedDisabled,
  UncheckedNormal,
  UncheckedHover,
  UncheckedPressed,
  UncheckedDisabled,
};
using StyleImages = std::array<Bytes, 8>;

// The size of an image or frame drawn.
struct DrawnSize {
  float width = 0;
  float height = 0;
};

// The one style image a state shows: hovered (not disabled), else pressed (not disabled), else
// disabled, else normal; each in its checked or unchecked form.
StyleImage style_image_for(bool checked, bool hover, bool pressed, bool disabled);

// The caption of a toggle: `glow_rect` with draw_glow_text when the font glows, otherwise
// `plain_rect` with the font in pixel units and a brush of `colour` at alpha 254. The format has
// `format_flags` (no wrapping when 0), near alignment and centred lines.
void draw_toggle_caption(Canvas& canvas, const std::string& text, const FontSpec& font, const RectF& glow_rect,
                         const RectF& plain_rect, std::int32_t colour, std::int32_t format_flags = 0);

// The dotted frame around a caption drawn by draw_toggle_caption in `plain_rect`: the caption is
// measured one pixel higher, widened by 2 for a glowing font, and framed one pixel higher still.
void draw_caption_focus_frame(Canvas& canvas, const std::string& text, const FontSpec& font, const RectF& plain_rect,
                              std::int32_t format_flags = 0);

// Draws an image at `scale` times its own size, left edge x, centred in the band (top, height) of
// the control; answers its own size ({0, 0} when it does not decode: nothing drawn).
DrawnSize draw_centred_image(Canvas& canvas, const Bytes& image, float x, float top, float height,
                             float scale = 1.0f);

class TogglePaint {
 public:
  explicit TogglePaint(ControlBase& control) : m_control(control), m_paint(control) {}
  TogglePaint(const TogglePaint&) = delete;
  TogglePaint& operator=(const TogglePaint&) = delete;

  // False when there is nothing to draw on. `fade` asks for a new DC for PAINT_HOVER and
  // PAINT_NORMAL.
  bool begin(PaintReason reason, bool fade);
  Canvas& canvas() { return m_fading ? m_canvas : m_paint.canvas(); }
  // The layer drawn on; 0 for a fading paint.
  win::HDC layer() const { return m_fading ? 0 : m_paint.layer(); }
  void end();

 private:
  ControlBase& m_control;
  ControlPaint m_paint;
  bool m_fading = false;
  win::UniqueDc m_face;
  Canvas m_canvas;
};

class ToggleControl : public CopiesFrom<ToggleControl, PressableControl> {
 public:
  // The image kind's image and accent colour, kept by the control as they are given.
  struct ImageFace {
    Bytes image;
    std::int32_t accent_colour = 0xFFFFFF;
    bool icon_above = false;
  };
  struct ImageOptions {
    static constexpr DefaultSize DEFAULT_SIZE{80, 25};
    Placement place;
    std::string caption;
    const SkinState* skin = nullptr;
    std::int32_t checked = 0;
    bool checked_pressed = false;
    ImageFace face;
  };
  struct StatesOptions {
    static constexpr DefaultSize DEFAULT_SIZE{80, 25};
    Placement place;
    std::string caption;
    // An empty hover, pressed or disabled image: the normal image.
    StateImages images;
    const SkinState* skin = nullptr;
    // Unset: shown with a ready skin painter, not over images.
    std::optional<bool> show_caption;
    std::string tip;
    std::int32_t checked = 0;
    bool checked_pressed = false;
  };

  // Stores what is given; answers icon_above. No repaint.
  bool set_image(const std::optional<Bytes>& image = std::nullopt, std::optional<bool> icon_above = std::nullopt);
  // Stores each image given; answers show_caption. No repaint.
  bool set_state_images(const std::optional<Bytes>& normal = std::nullopt,
                        const std::optional<Bytes>& hover = std::nullopt,
                        const std::optional<Bytes>& pressed = std::nullopt,
                        const std::optional<Bytes>& disabled = std::nullopt,
                        std::optional<bool> show_caption = std::nullopt);
  void set_show_caption(bool flag) { m_state.show_caption = flag; }
  // Stores the eight style images (a missing one is the normal image of its side) and switches the
  // plain kind to them; with repaint, paints with PAINT_FULL.
  void set_style_images(const Bytes& checked_normal, const Bytes& unchecked_normal, bool repaint = false,
                        const std::optional<Bytes>& checked_hover = std::nullopt,
                        const std::optional<Bytes>& checked_pressed = std::nullopt,
                        const std::optional<Bytes>& checked_disabled = std::nullopt,
                        const std::optional<Bytes>& unchecked_hover = std::nullopt,
                        const std::optional<Bytes>& unchecked_pressed = std::nullopt,
                        const std::optional<Bytes>& unchecked_disabled = std::nullopt);
  // The eight style images in StyleImage order.
  const StyleImages& get_style_images() const { return m_state.style_images; }
  bool style_images_set() const { return m_state.style_images_set; }
  // The dotted focus frame of the plain kind; no repaint.
  bool focus_frame(std::optional<bool> flag = std::nullopt);
  bool checked() const { return get_state_value() != 0; }
  bool is_pressed() const { return pressed(); }
  bool image_kind() const { return m_state.image_kind; }
  const StateImages& state_images() const { return m_state.state_images; }
  bool show_caption() const { return m_state.show_caption; }
  const ToolTip& tooltip() const { return m_tooltip; }
  const std::string& tip_text() const { return m_state.tip_text; }
  // The layer the last paint drew on (0 when it drew none).
  win::HDC last_layer() const { return m_state.offscreen_dc; }

  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

  // After each click (of the mouse or the keyboard), with the state the click left. The routine
  // reads the state of the control it is fired for, so a copy's routine reads the copy.
  void when_toggled(std::function<void(bool checked)> callback) {
    set_event_callback(EVENT_CLICK, [callback = std::move(callback)](win::HWND window, std::int32_t index) {
      callback(checked_at(window, index));
    });
  }
  // The state of the toggle control at `index` of the window; false for any other control.
  static bool checked_at(win::HWND window, std::int32_t index);

 protected:
  void on_press(std::int32_t part) final;
  // A release on the control is a click, and so is a click key.
  void on_release(std::int32_t part, bool clicked) final;
  void on_click_key() final;
  void on_hover(bool inside) final;
  InputResult on_focus_gained(const FocusEvent& event) override;
  InputResult on_focus_lost(const FocusEvent& event) override;
  // The plain kinds show the focus frame: they paint again once the program has seen the focus go.
  void after_input(const InputMessage& message) override;

  // The image and state kinds; 0 when the host is not managed, the index when already created.
  // Creates the control and stores the checked state.
  std::int32_t attach(win::HWND host, const ControlCreateOptions& options, std::int32_t checked);
  std::int32_t create_image_kind(win::HWND host, const ImageOptions& options, std::int32_t type);
  std::int32_t create_states_kind(win::HWND host, const StatesOptions& options, std::int32_t type);
  // The plain kind with a default skin painter.
  std::int32_t create_plain_kind(win::HWND host, const Placement& place, const std::string& caption,
                                 std::int32_t checked, std::int32_t type);
  // The class's part of set_style_images, before the repaint.
  virtual void on_style_images_set() {}
  // The face of the image and state kinds on the canvas.
  void draw_image_face(Canvas& canvas, bool hover, bool pressed, const FontSpec& font);
  ButtonFace button_face(bool hover, bool pressed, const FontSpec& font, SkinState& skin);
  // Draws the style image of the state at (0, middle); answers its size.
  DrawnSize draw_style_image(Canvas& canvas, bool hover, bool pressed);
  // The window's end empties the shared record and destroys the tip window; a class that keeps a
  // record of its own puts it back here too.
  void on_window_end() override;
  // A release after a press on the control.
  virtual void on_click() = 0;
  // A press: the class's pressed look.
  virtual void show_pressed() = 0;
  // Focus changes: the class's repaints.
  virtual void on_focus(bool gained) = 0;

  // What the window's end puts back, at the values it goes back to: every value the kinds share.
  struct State {
    bool style_images_set = false;
    StyleImages style_images;
    // The layer the last paint drew into; it is its record's, so a copy starts without one.
    Fresh<win::HDC> offscreen_dc;
    bool show_focus_frame = false;
    bool image_kind = false;
    ButtonLook image_look = ButtonLook::Flat;
    ImageFace image_face{.accent_colour = 0};
    bool checked_pressed = false;
    StateImages state_images;
    bool show_caption = false;
    std::string tip_text;
  };
  State m_state;
  // The tip window stays with its owner: a copy makes its own when it is created.
  Kept<ToolTip> m_tooltip;

 private:
  // Puts the tip's tool on the control's rectangle (empty when `shown` is false).
  void place_tool(bool shown = true);
};

}  // namespace toolkit
