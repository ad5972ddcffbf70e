#include "app/program/main_window.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/program/dialog_parts.h"
#include "app/program/program_values.h"
#include "app/program/program_images.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/fonts.h"

namespace app {

namespace {

constexpr std::int32_t BORDER_COLOUR = 16710907;  // red 251, green 252, blue 254

constexpr std::int32_t TITLE_STRIP_HEIGHT = 50;
constexpr std::int32_t TITLE_STRIP_SHADE_ALPHA = 55;
constexpr std::int32_t STRIPE_STEP = 5;

}  // namespace

MainWindow::MainWindow(const ProgramConstants& constants, const RemoteConfig& remote, CaptureValues& capture,
                       const SettingsStore& settings, Toast& toast, MainWindowOpeners openers)
    : m_constants(constants),
      m_remote(remote),
      m_capture(capture),
      m_settings(settings),
      m_toast(toast),
      m_openers(std::move(openers)) {
  tray_icon.when_event([this](support::Value event) { on_tray_mouse(event); });
}

MainWindow::~MainWindow() { destroy_remaining_window(window); }

void MainWindow::create() {
  const ProgramConstants& c = m_constants;
  const win::HWND hwnd = window.create({.width = MAIN_WINDOW_WIDTH,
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

  const std::int32_t width = window.width();
  create_spectrum_controls(width);
  create_title_strip(width);
  create_menu();
  bind_handlers();
  m_screen_width = win::GetSystemMetrics(win::SM_CXSCREEN);
  create_grid_stripes(width);
}

void MainWindow::create_spectrum_controls(std::int32_t width) {
  const win::HWND hwnd = window.hwnd();
  SpectrumBars::CreateOptions upper;
  upper.place.left = SPECTRUM_LEFT;
  upper.place.top = SPECTRUM_TOP;
  upper.place.width = width - 2 * SPECTRUM_LEFT;
  upper.place.height = SPECTRUM_BUILT_HEIGHT;
  upper.top_colour = toolkit::color_to_argb(BAR_YELLOW);
  upper.bottom_colour = toolkit::color_to_argb(m_constants.theme_color);
  upper.bar_width = BUILT_BAR_WIDTH;
  upper.bar_gap = BUILT_BAR_GAP;
  upper.peak_colour = toolkit::color_to_argb(BAR_YELLOW);
  spectrum_controls[0].create(hwnd, upper);

  SpectrumBars::CreateOptions lower = upper;
  lower.place.top = spectrum_controls[0].top() + spectrum_controls[0].height() + SPECTRUM_SPACING;
  lower.top_colour = toolkit::color_to_argb(m_constants.theme_color);
  lower.bottom_colour = toolkit::color_to_argb(BAR_YELLOW);
  lower.hanging = true;
  spectrum_controls[1].create(hwnd, lower);

  // The style in force gives them their heights.
  for (SpectrumBars& bars : spectrum_controls) bars.set_height(0);
  // The mouse goes through both to the window: a right press on the bars opens the menu, a left
  // one drags the window.
  for (SpectrumBars& bars : spectrum_controls) bars.draw_flags(true, true);
}

void MainWindow::create_title_strip(std::int32_t width) {
  const win::HWND hwnd = window.hwnd();
  const std::int32_t strip = title_strip.create(hwnd, {.place = {.parent = 0,
                                                                 .left = 0,
                                                                 .top = 0,
                                                                 .width = width,
                                                                 .height = TITLE_STRIP_HEIGHT},
                                                       .overlay_colour = 0,
                                                       .overlay_alpha = TITLE_STRIP_SHADE_ALPHA});
  title_logo.create(hwnd, {.place = {.parent = strip, .left = 15, .top = 13, .width = 24, .height = 24},
                           .image = program_images().logo,
                           .mode = toolkit::PICTURE_STRETCHED});
  title_label.create(hwnd, {.place = {.parent = strip, .left = 46, .top = 11, .width = 155, .height = 28},
                            .caption = m_constants.product_title,
                            .focusable = true,
                            .layout = {.multi_line = false, .ellipsis = true}});
  title_strip.set_visible(0);

  caption_images.load(program_images().caption_frames, toolkit::IMAGE_LIST_KEY_COLOUR);
  caption_buttons.create(hwnd, caption_images,
                         {.place = {.parent = strip,
                                    .left = width - CAPTION_BAR_FROM_RIGHT,
                                    .top = 14,
                                    .width = 100,
                                    .height = 22}});
  // The buttons from the left, each with its tip and what it does; the bar's pictures hold their
  // plain faces first, then their red ones.
  struct CaptionButton {
    const char* tip;
    std::function<void()> action;
  };
  const std::array<CaptionButton, CAPTION_BUTTON_COUNT> buttons{{
      {"菜单", [this] { popup_menu(0); }},
      {"最小化", [this] { park(); }},
      {"关闭", [this] { close_program(); }},
  }};
  for (std::size_t n = 0; n < buttons.size(); ++n) {
    const auto face = static_cast<std::int32_t>(n) + 1;
    const std::int32_t red = face + static_cast<std::int32_t>(CAPTION_BUTTON_COUNT);
    caption_buttons.insert_button({.normal = face, .hot = red, .pressed = red, .disabled = red, .tip = buttons[n].tip});
    m_caption_actions[n] = buttons[n].action;
  }
}

void MainWindow::bind_handlers() {
  // The title strip shows while the mouse is over the window; a right press on the window or the
  // strip opens the menu.
  window.when_hover_changed([this](bool inside) { title_strip.set_visible(inside ? 1 : 0); });
  window.when_right_down([this] { popup_menu(0); });
  title_strip.when_right_down([this] { popup_menu(0); });
  caption_buttons.when_button_clicked([this](std::int32_t button) { on_caption_button(button); });
  // The menu's click comes from its own window.
  menu.when_clicked([this](std::int32_t item) { on_menu(menu.window_handle(), item); });
  window.when_screen_changed([this] { return place_on_changed_screen(); });
}

void MainWindow::create_grid_stripes(std::int32_t width) {
  const std::int32_t colour = window.background_colour();
  const std::int32_t alpha = window.opacity();
  std::int32_t top = STRIPE_FIRST_TOP;
  std::int32_t height = 2;
  for (toolkit::PictureBox& stripe : grid_stripes) {
    stripe.create(window.hwnd(), {.place = {.parent = 0, .left = 0, .top = top, .width = width, .height = height},
                                  .overlay_colour = colour,
                                  .overlay_alpha = alpha});
    // A stripe is part of the spectrum: the mouse goes through it to the window, so that a right
    // press on it opens the menu and a left one drags the window, as on the bars.
    stripe.draw_flags(std::nullopt, true);
    stripe.set_visible(0);
    top += STRIPE_STEP;
    height = 1;
  }
}

bool MainWindow::start_timer(win::UINT_PTR id, win::UINT interval_ms, const win::TIMERPROC& routine) {
  const win::HWND hwnd = window.hwnd();
  if (win::IsWindow(hwnd) != 1) return false;
  return win::SetTimer(hwnd, id, interval_ms, routine) != 0;
}

void MainWindow::stop_timer(win::UINT_PTR id) {
  const win::HWND hwnd = window.hwnd();
  if (win::IsWindow(hwnd) == 1) win::KillTimer(hwnd, id);
}

}  // namespace app
