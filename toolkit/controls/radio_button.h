// RadioButton: the toolkit's radio button (a ToggleControl), in three kinds chosen by the create
// operation and recorded as its control type:
//   create                    CT_RADIO         a round mark from radio_mark_list, or one of eight
//                                              style images, with the caption to its right
//   create_with_image         CT_RADIO_IMAGE   one image with an accent colour (button face)
//   create_with_state_images  CT_RADIO_STATES  four state images or a skin painter (button face)
//
// The radios whose records name the same parent (a container control or the window) form one
// group, whatever their kind: a click checks the clicked radio and unchecks every other checked
// member (select_in_group). The state is also reachable through BM_GETCHECK and BM_SETCHECK, which
// is how the group talks to its members; BM_SETCHECK never repaints. checked() with a value leaves
// the rest of the group alone.
//
// radio_mark_list is shared by every plain radio: each create loads it again from the strip given
// or the built-in one. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/controls/image_list.h"
#include "toolkit/controls/toggle_control.h"

namespace toolkit {

inline constexpr win::UINT BM_GETCHECK = 240;
inline constexpr win::UINT BM_SETCHECK = 241;
// The caption colour of a disabled style-image radio.
inline constexpr std::int32_t RADIO_DISABLED_TEXT_COLOUR = 0x606060;

// The mark strip of every plain radio. Frames: 1 ring, 2 dot, 3 hovered dot, 4 hovered ring,
// 5 disabled ring.
ImageList& radio_mark_list();

class RadioButton : public ToggleControl {
 public:
  struct CreateOptions {
    static constexpr DefaultSize DEFAULT_SIZE{80, 25};
    Placement place;
    std::string caption;
    std::int32_t checked = 0;
    // Empty: the built-in strip.
    Bytes mark_strip;
  };

  // Each answers the control index: the existing one when already created, 0 when the host is not
  // a managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create_with_image(win::HWND host, const ImageOptions& options);
  std::int32_t create_with_state_images(win::HWND host, const StatesOptions& options);

  using ToggleControl::checked;
  // Stores the state, finishes the fades and repaints; the group is not touched. Answers the value.
  std::int32_t checked(std::int32_t value);
  // Ends a press, finishes the fades, empties the radio's values and destroys the tip window, as
  // the window's end does; the state value stays.
  void reset() {
    cancel_press();
    on_window_end();
  }

  // Unchecks every checked radio of the clicked control's group (the clicked one too, repainted
  // normal), then checks the clicked one and repaints it hovered.
  static void select_in_group(win::HWND window, std::int32_t index);
  // Control `index` of the window paints itself with that reason.
  static void repaint_by_index(win::HWND window, std::int32_t index, std::int32_t reason);

  void paint(PaintReason reason) override;
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;

 protected:
  void on_click() override;
  void show_pressed() override;
  void on_focus(bool gained) override;
  // The fades finish before the values go.
  void on_window_end() override {
    stop_animations();
    ToggleControl::on_window_end();
  }

 private:
  void draw_plain_face(Canvas& canvas, const FontSpec& font, bool hover);
  void draw_style_face(Canvas& canvas, const FontSpec& font, bool hover, bool pressed);
};

}  // namespace toolkit
