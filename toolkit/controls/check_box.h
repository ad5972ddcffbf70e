// CheckBox: the toolkit's two-state control (a ToggleControl), in four kinds chosen by the create
// operation and recorded as its control type:
//   create                    CT_CHECKBOX         the plain check box, in one of three looks:
//       strip look (animated set, the default): a box and a mark from check_mark_list, the caption
//           to their right; a click shows a transition frame until the next paint
//       style-image look (after set_style_images): one of eight caller images per state
//       drawn look (animated clear, no style images): a 12 x 12 box painted with gradients, a glow
//           ring while hovered and a tinted tick (recolour_mark) while checked
//   create_with_image         CT_CHECKBOX_IMAGE   one image with an accent colour (button face)
//   create_with_state_images  CT_CHECKBOX_STATES  four state images or a skin painter (button face)
//   create_switch             CT_SWITCH           a sliding switch: a capsule track in the on or off
//       colour, a round knob at the left end while on and at the right end while off, and the on
//       or off caption ("开启" / "关闭") in the free part of the track; or one of two images
//
// A click (press and release on the control) flips the state: odd becomes 0, even becomes 1. The
// check box fires no event of its own and runs no timer: the strip look's transition is one frame
// that stays until the next paint.
//
// check_mark_list is shared by every plain check box: each create loads it again from the strip
// given or the built-in one, so every plain check box shows the strip of the latest create.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/toggle_control.h"

namespace toolkit {

// The hover glow and the tick tint of the drawn look (0x00BBGGRR).
inline constexpr std::int32_t CHECK_HIGHLIGHT_COLOUR = 0xDDCA22;
// The switch's defaults.
inline constexpr const char* SWITCH_ON_CAPTION = "开启";
inline constexpr const char* SWITCH_OFF_CAPTION = "关闭";
inline constexpr std::int32_t SWITCH_ON_COLOUR = 0x00CC00;
inline constexpr std::int32_t SWITCH_OFF_COLOUR = 0x0000FF;
inline constexpr std::int32_t SWITCH_KNOB_COLOUR = 0xFFFFFF;
inline constexpr std::int32_t SWITCH_DISABLED_COLOUR = 0x808080;

// The mark strip of every plain check box. Frames: 1 large mark (unchecking transition), 2 hovered
// box, 3 mark, 4 mark of the checking transition (drawn at 60 %), 5 box, 6 disabled box.
ImageList& check_mark_list();

// Adds a closed capsule to the path: caps of `diameter` (default the height) at both ends of
// (x, y, width), joined by straight edges.
void add_arc_rect_path(gdip::GpPath* path, float x, float y, float width, float height,
                       std::optional<float> diameter = std::nullopt);

class CheckBox : public CopiesFrom<CheckBox, ToggleControl> {
 public:
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{80, 25};
    Placement place;
    std::string caption;
    std::int32_t checked = 0;
    bool animated = true;
    // GDI+ string-format flags of the caption; 0 = one line.
    std::int32_t caption_format = 0;
    // Empty: the built-in strip.
    Bytes mark_strip;
  };
  // The switch's captions, colours and images, as a new switch takes them by default.
  struct SwitchLook {
    std::string on_caption = SWITCH_ON_CAPTION;
    std::string off_caption = SWITCH_OFF_CAPTION;
    std::int32_t on_colour = SWITCH_ON_COLOUR;
    std::int32_t off_colour = SWITCH_OFF_COLOUR;
    std::int32_t knob_colour = SWITCH_KNOB_COLOUR;
    Bytes on_image;
    Bytes off_image;
  };
  struct SwitchOptions {
    static constexpr DefaultSize DEFAULT_SIZE{65, 26};
    Placement place;
    // Kept by the switch as it is given.
    SwitchLook look;
  };
  struct SwitchStyle {
    std::optional<std::string> on_caption, off_caption;
    std::optional<std::int32_t> on_colour, off_colour, knob_colour;
    std::optional<Bytes> on_image, off_image;
  };

  // Each answers the control index: the existing one when already created, 0 when the host is not
  // a managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create_with_image(win::HWND host, const ImageOptions& options);
  std::int32_t create_with_state_images(win::HWND host, const StatesOptions& options);
  std::int32_t create_switch(win::HWND host, const SwitchOptions& options);

  using ToggleControl::checked;
  // Sets the state, finishes the fades and repaints: a switch and a strip look given
  // `no_transition` at once, a strip look otherwise with its transition frame. Answers the value.
  std::int32_t checked(std::int32_t value, bool no_transition = false);
  // The strip look's flag; no repaint.
  bool animated(std::optional<bool> flag = std::nullopt);
  std::int32_t caption_format() const { return m_check.caption_format; }
  // Ends a press and clears the check box's values (the switch's too) and destroys the tip window,
  // as the window's end does; the state value stays.
  void reset() {
    cancel_press();
    on_window_end();
  }

  // The switch.
  bool switch_mode() const { return m_check.switch_mode; }
  // Stores what is given; answers off_image. No repaint.
  Bytes set_switch_style(const SwitchStyle& style);
  // Places the track and the knob for the control's size and state.
  void layout_switch();
  void paint_switch(PaintReason reason);
  const win::RECT& track_rect() const { return m_check.track_rect; }
  const win::RECT& knob_rect() const { return m_check.knob_rect; }
  const std::string& on_caption() const { return m_check.switch_look.on_caption; }
  const std::string& off_caption() const { return m_check.switch_look.off_caption; }

  // Reason PAINT_HOVER, PAINT_NORMAL, PAINT_PRESSED, PAINT_FULL or PAINT_QUIET; a first extra value
  // of 1 asks for the strip look's transition, the second its frame.
  void paint(PaintReason reason) override;

  // The drawn look and the style-image look of a face (x, y, w, h) on the canvas.
  struct BoxFace {
    float x = 0, y = 0, width = 0, height = 0;
    std::string caption;
    bool checked = false;
    bool disabled = false;
    bool hover = false;
    bool pressed = false;
    bool style_images_set = false;
    const StyleImages* style_images = nullptr;
    std::int32_t caption_format = 0;
    FontSpec font;
  };
  static void draw_box(Canvas& canvas, const BoxFace& face);
  // The image (default the built-in tick) with every pixel but pure white tinted in `colour` and
  // made as opaque as it is dark; PNG bytes.
  static Bytes recolour_mark(std::int32_t colour = CHECK_HIGHLIGHT_COLOUR, const Bytes& image = {});

 protected:
  void on_click() override;
  void show_pressed() override;
  void on_focus(bool gained) override;
  void on_window_end() override {
    ToggleControl::on_window_end();
    m_check = {};
  }
  // Style images replace the strip look.
  void on_style_images_set() override { m_check.animated = false; }

 private:
  // The strip look on the canvas.
  void draw_strip_face(Canvas& canvas, const FontSpec& font, bool hover, std::optional<std::int32_t> transition);
  // The repaint after a change of state: the switch's, the transition or a plain one.
  void show_toggle(std::int32_t plain_reason, bool transition);

  // The check box's own values, which the window's end puts back beside the shared record, at the
  // values they go back to: a destroyed switch paints as a plain check box in its drawn look.
  struct CheckState {
    bool animated = false;
    bool switch_mode = false;
    // Empty captions and images, colours 0.
    SwitchLook switch_look{.on_caption = {}, .off_caption = {}, .on_colour = 0, .off_colour = 0, .knob_colour = 0};
    win::RECT track_rect{};
    win::RECT knob_rect{};
    std::int32_t caption_format = 0;
  };
  CheckState m_check;
};

}  // namespace toolkit
