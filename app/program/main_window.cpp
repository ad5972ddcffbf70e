#include "app/program/main_window.h"

#include <string>

#include "app/program/app_state.h"
#include "app/program/main_handlers.h"
#include "app/program/program_images.h"
#include "toolkit/base/color.h"
#include "toolkit/core/fonts.h"

namespace app {

namespace {

constexpr std::int32_t BORDER_COLOUR = 16710907;  // red 251, green 252, blue 254
constexpr std::uint32_t BAR_YELLOW = 0x00FFFF;

constexpr std::int32_t TITLE_STRIP_HEIGHT = 50;
constexpr std::int32_t TITLE_STRIP_SHADE_ALPHA = 55;
constexpr std::int32_t STRIPE_STEP = 5;

void create_spectrum_controls(MainWindowObjects& m, win::HWND hwnd, std::int32_t width, std::uint32_t theme) {
  SpectrumBars::CreateOptions upper;
  upper.place.left = SPECTRUM_LEFT;
  upper.place.top = SPECTRUM_TOP;
  upper.place.width = width - 2 * SPECTRUM_LEFT;
  upper.place.height = SPECTRUM_BUILT_HEIGHT;
  upper.top_colour = toolkit::color_to_argb(BAR_YELLOW);
  upper.bottom_colour = toolkit::color_to_argb(theme);
  upper.bar_width = BUILT_BAR_WIDTH;
  upper.bar_gap = BUILT_BAR_GAP;
  upper.peak_colour = toolkit::color_to_argb(BAR_YELLOW);
  m.spectrum_controls[0].create(hwnd, upper);

  SpectrumBars::CreateOptions lower = upper;
  lower.place.top = m.spectrum_controls[0].top() + m.spectrum_controls[0].height() + SPECTRUM_SPACING;
  lower.top_colour = toolkit::color_to_argb(theme);
  lower.bottom_colour = toolkit::color_to_argb(BAR_YELLOW);
  lower.hanging = true;
  m.spectrum_controls[1].create(hwnd, lower);

  // The style in force gives them their heights.
  for (SpectrumBars& bars : m.spectrum_controls) bars.set_height(0);
  m.spectrum_controls[0].draw_flags(true, true);
}

void create_title_strip(MainWindowObjects& m, win::HWND hwnd, std::int32_t width, const std::string& title) {
  const std::int32_t strip = m.title_strip.create(hwnd, {.place = {.parent = 0,
                                                                   .left = 0,
                                                                   .top = 0,
                                                                   .width = width,
                                                                   .height = TITLE_STRIP_HEIGHT},
                                                         .overlay_colour = 0,
                                                         .overlay_alpha = TITLE_STRIP_SHADE_ALPHA});
  m.title_logo.create(hwnd, {.place = {.parent = strip, .left = 15, .top = 13, .width = 24, .height = 24},
                             .image = program_images().logo,
                             .mode = toolkit::PICTURE_STRETCHED});
  m.title_label.create(hwnd, {.place = {.parent = strip, .left = 46, .top = 11, .width = 155, .height = 28},
                              .caption = title,
                              .multi_line = false,
                              .ellipsis = true,
                              .focusable = true});
  m.title_strip.set_visible(0);

  m.caption_images.load(program_images().caption_frames, toolkit::IMAGE_LIST_KEY_COLOUR);
  m.caption_buttons.create(hwnd, m.caption_images,
                           {.place = {.parent = strip,
                                      .left = width - CAPTION_BAR_FROM_RIGHT,
                                      .top = 14,
                                      .width = 100,
                                      .height = 22}});
  const char* const tips[] = {"菜单", "最小化", "关闭"};
  for (std::int32_t button = 1; button <= 3; ++button) {
    const std::int32_t red = button + 3;
    m.caption_buttons.insert_button(
        {.normal = button, .hot = red, .pressed = red, .disabled = red, .tip = tips[button - 1]});
  }
}

void create_menu(MainWindowObjects& m, win::HWND hwnd, const ProgramConstants& c) {
  m.menu_icons.load(program_images().menu_icons, toolkit::IMAGE_LIST_KEY_COLOUR);
  m.menu.create(hwnd, 170, 38, m.menu_icons, true, true);
  m.menu.add_item(std::nullopt, "设置");
  m.menu.add_item(std::nullopt, std::string(MENU_LOCK_TEXT));
  m.menu.add_item(std::nullopt, "使用帮助");
  m.menu.add_item(std::nullopt, "问题反馈");
  m.menu.add_item(std::nullopt, "停止/启用频谱");
  m.menu.add_item(std::nullopt, "", {.separator = true});
  m.menu.add_item(std::nullopt, "关于我们", {.icon_index = 1});
  m.menu.add_item(std::nullopt, "退出", {.icon_index = 2});
  m.menu.set_item(std::nullopt, {.face = c.ui_font_name, .size = 14, .text_colour = 0x606060});
  const auto theme = static_cast<std::int32_t>(c.theme_color);
  m.menu.set_style({.border_colour = theme,
                    .corner_radius = 5,
                    .hot_back_colour = theme,
                    .back_colour = 0xFFFFFF,
                    .hot_text_colour = 0xFFFFFF,
                    .back_alpha = 235,
                    .icon_column_shown = true,
                    .icon_column_colour = 0xFFFFFF,
                    .icon_column_alpha = 0,
                    .hot_back_alpha = 255,
                    .border_alpha = 255,
                    .text_gap = 0,
                    .separator_colour = 0xECECEC,
                    .separator_alpha = 255});
}

void bind_handlers(MainWindowObjects& m) {
  const support::Routine right_click = support::make_routine(
      [](win::HWND window, std::int32_t control, std::int32_t x, std::int32_t y, std::int32_t keys) {
        on_main_right_click(window, control, x, y, keys);
      });
  m.window.set_mouse_enter_handler(support::make_routine([](win::HWND window) { on_main_mouse_enter(window); }));
  m.window.set_mouse_leave_handler(support::make_routine([](win::HWND window) { on_main_mouse_leave(window); }));
  m.window.set_right_down_handler(right_click);
  m.title_strip.set_right_down_handler(right_click);
  m.caption_buttons.set_click_handler(support::make_routine(
      [](win::HWND window, std::int32_t bar, std::int32_t button) { on_caption_buttons(window, bar, button); }));
  m.menu.set_click_handler(
      support::make_routine([](win::HWND menu, std::int32_t item) { on_main_menu(menu, item); }));
}

void create_grid_stripes(MainWindowObjects& m, win::HWND hwnd, std::int32_t width) {
  const std::int32_t colour = m.window.background_colour();
  const std::int32_t alpha = m.window.opacity();
  std::int32_t top = STRIPE_FIRST_TOP;
  std::int32_t height = 2;
  for (toolkit::PictureBox& stripe : m.grid_stripes) {
    stripe.create(hwnd, {.place = {.parent = 0, .left = 0, .top = top, .width = width, .height = height},
                         .overlay_colour = colour,
                         .overlay_alpha = alpha});
    stripe.set_visible(0);
    top += STRIPE_STEP;
    height = 1;
  }
}

}  // namespace

void create_main_window() {
  Program& p = program();
  MainWindowObjects& m = p.main;
  const ProgramConstants& c = p.constants;
  const win::HWND hwnd = m.window.create({.width = MAIN_WINDOW_WIDTH,
                                          .height = MAIN_WINDOW_HEIGHT,
                                          .visible = 0,
                                          .caption = c.product_title,
                                          .background_mode = toolkit::PICTURE_STRETCHED,
                                          .background_colour = MAIN_BACKGROUND_COLOUR,
                                          .opacity = MAIN_BACKGROUND_OPACITY,
                                          .click_through = 0,
                                          .layered = 1,
                                          .border_colour = BORDER_COLOUR,
                                          .border_option = 1,
                                          .show_title = 0,
                                          .topmost = 0,
                                          .in_taskbar = 1,
                                          .accept_files = 1,
                                          .class_name = std::string(MAIN_WINDOW_CLASS)});

  toolkit::FontSpec font = toolkit::make_font_spec(c.ui_font_name, static_cast<std::int32_t>(c.light_color), 0, 12);
  toolkit::set_font(hwnd, 0, font);

  const std::int32_t width = m.window.width();
  create_spectrum_controls(m, hwnd, width, c.theme_color);
  create_title_strip(m, hwnd, width, c.product_title);
  create_menu(m, hwnd, c);
  bind_handlers(m);
  create_grid_stripes(m, hwnd, width);
}

}  // namespace app
