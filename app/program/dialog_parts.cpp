/*
 * Draws the small windows' pictures as PNG bytes and holds the steps those windows share: making,
 * showing and destroying them, and binding presses. The first call to dialog_images renders the
 * set through Sketch and keeps it; later calls hand back the same set. A caller runs open_dialog
 * first and goes on to create controls when the answer is Made, since WasOpen means the window is
 * there from before. create_close_button reads the shared pictures, so it may be the call that
 * triggers the drawing.
 */
#include "app/program/dialog_parts.h"

#include <cmath>

#include "app/program/program_values.h"
#include "app/program/sketch.h"
#include "toolkit/base/color.h"
#include "platform/win/user.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/window_commands.h"
#include "support/invoke.h"

namespace app {

namespace {

using gdip::ARGB;

constexpr ARGB WHITE = 0xFFFFFFFF;
constexpr ARGB CROSS_GREY = 0xFF8A8A8A;
constexpr ARGB CROSS_RED = 0xFFF04848;
constexpr ARGB THEME = toolkit::color_to_argb(THEME_COLOUR);
constexpr ARGB THEME_DARK = toolkit::color_to_argb(THEME_DARK_COLOUR);
constexpr ARGB PALE_BLUE = 0xFFDCE6F5;
constexpr ARGB SKY_BLUE = 0xFF9DB8E6;
constexpr ARGB LIGHT_CROSS = toolkit::color_to_argb(LIGHT_COLOUR);
constexpr ARGB THEME_LIGHT = 0xFFF0557A;
// The hover and pressed faces of the pills: the picture at this alpha.
constexpr ARGB FADED_ALPHA = 204;
constexpr float PILL_OUTLINE = 2;

constexpr std::int32_t CLOSE_BUTTON_SIZE = 20;
constexpr const char* CLOSE_TIP = "关闭";

// The half-pixel inset keeps the face inside the picture: at 83 pixels wide it runs from 0.5 to
// 82.5. Equal top and bottom colours give a flat face, as the hover picture uses.
toolkit::Bytes draw_contact(ARGB top, ARGB bottom) {
  Sketch s(CONTACT_BUTTON_WIDTH, CONTACT_BUTTON_HEIGHT);
  s.rounded(0.5F, 0.5F, CONTACT_BUTTON_WIDTH - 1.0F, CONTACT_BUTTON_HEIGHT - 1.0F, 6, top, bottom);
  return s.png();
}

// A shape with fully rounded ends, white inside a theme-coloured outline, or all theme colour.
toolkit::Bytes draw_pill(bool filled, ARGB alpha) {
  constexpr float w = PILL_WIDTH;
  constexpr float h = PILL_HEIGHT;
  Sketch s(PILL_WIDTH, PILL_HEIGHT);
  s.rounded(0, 0, w, h, h / 2, THEME);
  // The outline is what the white shape leaves uncovered. With 100 by 38 the inner shape is 96 by
  // 34 and its radius 17 against the outer 19, so the round ends share their centres and the ring
  // stays 2 pixels wide.
  if (!filled) s.rounded(PILL_OUTLINE, PILL_OUTLINE, w - 2 * PILL_OUTLINE, h - 2 * PILL_OUTLINE, h / 2 - PILL_OUTLINE, WHITE);
  // Fading comes last so that outline and filling thin together; 204 of 255 is 80 percent of full
  // opacity.
  s.fade(alpha);
  return s.png();
}

toolkit::Bytes draw_wide_button(ARGB top, ARGB bottom) {
  Sketch s(WIDE_BUTTON_WIDTH, WIDE_BUTTON_HEIGHT);
  s.rounded(0.5F, 0.5F, WIDE_BUTTON_WIDTH - 1.0F, WIDE_BUTTON_HEIGHT - 1.0F, 10, top, bottom);
  return s.png();
}

// A cloud over a rising arrow and a row of spectrum bars, on white.
toolkit::Bytes draw_update_picture() {
  Sketch s(UPDATE_PICTURE_WIDTH, UPDATE_PICTURE_HEIGHT);
  s.fill(0, 0, UPDATE_PICTURE_WIDTH, UPDATE_PICTURE_HEIGHT, WHITE);
  s.rounded(40, 40, 312, 150, 24, PALE_BLUE, WHITE);
  s.circle(136, 58, 70, SKY_BLUE, true);
  s.circle(186, 44, 84, SKY_BLUE, true);
  s.rounded(120, 96, 160, 46, 22, SKY_BLUE);
  s.polygon({{196, 70}, {224, 104}, {206, 104}, {206, 132}, {186, 132}, {186, 104}, {168, 104}}, WHITE);
  for (int i = 0; i < 20; ++i) {
    // A fixed scatter instead of random numbers, so the picture is the same on each run: heights
    // lie between 8 and 38, and the first three bars are 8, 37 and 35 high. Subtracting h from 178
    // stands the bars on one base line.
    const float h = 8.0F + static_cast<float>((i * 29) % 31);
    s.fill(96.0F + static_cast<float>(i) * 10, 178 - h, 6, h, i % 5 == 2 ? THEME_DARK : THEME);
  }
  return s.png();
}

}  // namespace

toolkit::Bytes draw_close_cross(ARGB colour) {
  Sketch s(DIALOG_CLOSE_SIZE, DIALOG_CLOSE_SIZE);
  // The ends stay 1.5 pixels from the edges, which leaves room for the stroke's width: 13 less 1.5
  // is 11.5.
  s.stroke({{1.5F, 1.5F}, {11.5F, 11.5F}}, colour, 1.5F);
  s.stroke({{11.5F, 1.5F}, {1.5F, 11.5F}}, colour, 1.5F);
  return s.png();
}

const DialogImages& dialog_images() {
  // The values are matched to the fields of DialogImages by position. Since the fields share one
  // type, a swapped pair would still compile and show the wrong picture.
  static const DialogImages images{draw_update_picture(), draw_close_cross(CROSS_GREY), draw_close_cross(CROSS_RED),
                                   draw_contact(THEME, THEME_DARK), draw_contact(THEME_DARK, THEME_DARK),
                                   draw_close_cross(LIGHT_CROSS), draw_pill(false, 0xFF), draw_pill(false, FADED_ALPHA),
                                   draw_pill(true, 0xFF), draw_pill(true, FADED_ALPHA),
                                   draw_wide_button(THEME, THEME_DARK), draw_wide_button(THEME_LIGHT, THEME)};
  return images;
}

DialogOpening open_dialog(toolkit::SkinWindow& window, const DialogDescription& d, const std::string& face) {
  if (window.exists()) return DialogOpening::WasOpen;
  // Centred as a window without an owner is, not over its owner.
  const auto centred = [](std::int32_t area, std::int32_t size) {
    // An odd remainder is cut toward zero: 1080 less 411 is 669, half of it 334.5, giving 334. A
    // dialog larger than the work area gets a negative position.
    return static_cast<std::int32_t>(std::trunc((area - size) / 2.0));
  };
  const win::HWND hwnd = window.create({.owner = d.owner,
                                        .x = centred(toolkit::work_area_width(), d.width),
                                        .y = centred(toolkit::work_area_height(), d.height),
                                        .width = d.width,
                                        .height = d.height,
                                        .visible = d.visible,
                                        .caption = d.caption,
                                        .background_image = d.background_image,
                                        .background_mode = toolkit::PICTURE_STRETCHED,
                                        .background_colour = d.background_colour,
                                        .opacity = 255,
                                        .click_through = 0,
                                        .layered = d.layered,
                                        .border_colour = 0,
                                        .border_option = 1,
                                        .show_title = 0,
                                        .topmost = d.topmost,
                                        .in_taskbar = d.in_taskbar,
                                        .caption_buttons = 0,
                                        .accept_files = d.accept_files});
  if (hwnd == 0) return DialogOpening::Failed;
  toolkit::FontSpec font = toolkit::make_font_spec(face, d.text_colour, 0, d.text_size);
  toolkit::set_font(hwnd, 0, font);
  return DialogOpening::Made;
}

void destroy_remaining_window(toolkit::SkinWindow& window) {
  // Goes straight to DestroyWindow, which Windows accepts only from the thread that created the
  // window.
  if (window.exists()) win::DestroyWindow(window.hwnd());
}

void raise_dialog(toolkit::SkinWindow& window) {
  window.set_visible(1);
  toolkit::bring_to_front(window, 1);
}

void when_pressed(toolkit::UiObject& control, std::function<void()> action) {
  // The action stays with the control after this call, so whatever it captures must live as long
  // as the control can be pressed.
  control.when_left_down(std::move(action));
}

std::int32_t create_close_button(toolkit::Button& button, win::HWND hwnd, std::int32_t left, std::int32_t top) {
  const DialogImages& images = dialog_images();
  return button.create_states(hwnd, {.place = {.left = left, .top = top, .width = CLOSE_BUTTON_SIZE, .height = CLOSE_BUTTON_SIZE},
                                     .images = {.normal = images.close_normal,
                                                .hover = images.close_hover,
                                                .pressed = images.close_hover},
                                     .tip = CLOSE_TIP});
}

}  // namespace app
