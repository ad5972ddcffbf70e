#include "app/program/settings_window.h"

#include <optional>

#include <algorithm>
#include <cassert>
#include <tuple>

#include "app/program/capture.h"
#include "app/program/dialog_parts.h"
#include "app/program/main_window.h"
#include "app/program/settings_images.h"
#include "app/program/settings_store.h"
#include "app/program/settings_table.h"
#include "platform/win/user.h"
#include "support/threads.h"
#include "toolkit/core/fonts.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/controls/picture_box.h"
#include "toolkit/core/ini_store.h"

namespace app {

namespace {

constexpr std::int32_t WINDOW_TEXT_COLOUR = 0x808080;
constexpr std::int32_t WINDOW_TEXT_SIZE = 12;
constexpr std::int32_t BOLD = 1;
constexpr std::int32_t TITLE_STRIP_WIDTH = 650;  // wider than the window, which clips it
constexpr std::int32_t TITLE_STRIP_HEIGHT = 40;
constexpr std::int32_t TITLE_STRIP_ALPHA = 55;
constexpr std::int32_t SEPARATOR_COLOUR = 0x333333;
constexpr std::int32_t OPAQUE = 255;
constexpr std::int32_t CAPTION_WIDTH = 60;
constexpr std::int32_t ROW_HEIGHT = 30;
constexpr std::int32_t VALUE_WIDTH = 80;
constexpr std::int32_t SWATCH_BORDER = SETTINGS_BACKGROUND;
constexpr std::int32_t SWATCH_CORNER = 10;
constexpr std::int32_t ROUND_SWATCH_SIZE = 28;
constexpr std::int32_t BACK_SWATCH_WIDTH = 60;
constexpr std::int32_t PICTURE_CAPTION_SIZE = 10;
constexpr std::int32_t SLIDER_MARGIN = 5;
constexpr std::int32_t LIST_WIDTH = 250;
constexpr std::int32_t LIST_HEIGHT = 26;
constexpr std::int32_t LIST_POPUP_HEIGHT = 350;
constexpr std::int32_t LIST_ROW_HEIGHT = 34;
constexpr std::int32_t LIST_SCROLL_THICKNESS = 10;
constexpr std::int32_t LIST_WIDTH_EXTRA = 15;
constexpr std::int32_t LIST_TEXT_SIZE = 12;
constexpr std::int32_t RESTORE_TEXT_SIZE = 14;

// The sliders, in the order of SettingsSlider: the setting each changes (its range and unit there,
// its default the slider's position as built, within the slider's range, and the main window's
// verb its value takes effect through) and the caption beside it (none for the opacity, which
// stands beside the background swatches).
struct SliderRow {
  const NumberSetting* setting;
  std::string_view caption;
};
constexpr std::array<SliderRow, static_cast<std::size_t>(SettingsSlider::Count)> SLIDERS{{
    {&OPACITY_SETTING, ""},
    {&WINDOW_WIDTH_SETTING, "频谱宽度"},
    {&BAR_WIDTH_SETTING, "柱形宽度"},
    {&STRENGTH_SETTING, "频谱强弱"},
    {&BAR_GAP_SETTING, "左右间隔"},
    {&STRIPE_GAP_SETTING, "上下间隔"},
}};
const NumberSetting& spec_of(SettingsSlider which) { return *SLIDERS[static_cast<std::size_t>(which)].setting; }
std::string_view caption_of(SettingsSlider which) { return SLIDERS[static_cast<std::size_t>(which)].caption; }

// The order in which the loading step reads the sliders' settings.
constexpr std::array<SettingsSlider, static_cast<std::size_t>(SettingsSlider::Count)> LOAD_ORDER{
    SettingsSlider::Opacity, SettingsSlider::WindowWidth, SettingsSlider::BarWidth,
    SettingsSlider::BarGap,  SettingsSlider::StripeGap,   SettingsSlider::Strength};

// The captions of the colour, background, style and device rows, in layout order; in `captions`
// the sliders' captions follow them (the stripe gap's has a label of its own, shown with its
// slider).
constexpr std::array<std::string_view, 6> ITEM_CAPTIONS{"顶部色", "底部色", "过载色", "频谱背景", "频谱样式", "频谱音源"};

// The tables above are checked against each other as the program is compiled, so a slider left out
// of one of them does not build: every slider has a setting of its own with a slider range and an
// effect, and a caption unless it is the opacity's; the loading step reads each slider once; the
// window has a caption label for every item caption and every slider caption but the stripe gap's.
constexpr bool sliders_are_complete() {
  for (std::size_t n = 0; n < SLIDERS.size(); ++n) {
    const NumberSetting* setting = SLIDERS[n].setting;
    if (setting == nullptr || setting->slider.maximum <= setting->slider.minimum) {
      return false;
    }
    if (SLIDERS[n].caption.empty() != (n == static_cast<std::size_t>(SettingsSlider::Opacity))) return false;
    for (std::size_t other = 0; other < n; ++other) {
      if (SLIDERS[other].setting == setting) return false;
    }
  }
  return true;
}
// GCC's undefined-behaviour sanitizer checks every access through a pointer for null, and its check
// of an object's address is no constant expression; the builds without it make these two checks.
#ifndef __SANITIZE_ADDRESS__
static_assert(sliders_are_complete(), "every slider needs its own setting (with a slider range and an effect) and a caption");
#endif

constexpr bool load_order_reads_each_slider_once() {
  for (std::size_t n = 0; n < SLIDERS.size(); ++n) {
    std::size_t times = 0;
    for (const SettingsSlider which : LOAD_ORDER) times += static_cast<std::size_t>(which) == n ? 1 : 0;
    if (times != 1) return false;
  }
  return true;
}
static_assert(load_order_reads_each_slider_once(), "the loading step reads every slider's setting once");

static_assert(std::tuple_size_v<decltype(SettingsWindow::captions)> == ITEM_CAPTIONS.size() + SLIDERS.size() - 2,
              "a caption label for every item and every slider but the opacity and the stripe gap");

constexpr std::array<std::string_view, static_cast<std::size_t>(SettingsCheck::Count)> CHECK_SETTINGS{
    SETTING_AUTOSTART, AUTO_HIDE_SETTING.section, TOPMOST_SETTING.section};
// The main window's flags behind the check boxes, in the order of SettingsCheck; start with the
// session is the system's autostart entry instead (set_autostart).
constexpr std::array<const FlagSetting*, static_cast<std::size_t>(SettingsCheck::Count)> CHECK_FLAGS{
    nullptr, &AUTO_HIDE_SETTING, &TOPMOST_SETTING};
constexpr bool checks_are_complete() {
  for (std::size_t n = 0; n < CHECK_FLAGS.size(); ++n) {
    const bool autostart = n == static_cast<std::size_t>(SettingsCheck::Autostart);
    if ((CHECK_FLAGS[n] == nullptr) != autostart) return false;
    if (!autostart && CHECK_FLAGS[n]->section != CHECK_SETTINGS[n]) return false;
  }
  return true;
}
#ifndef __SANITIZE_ADDRESS__
static_assert(checks_are_complete(), "every check box but start with the session stores a flag of the main window");
#endif
// The colours of the swatches, in the order of SettingsSwatch; the picture swatch shows none.
constexpr std::array<const NumberSetting*, static_cast<std::size_t>(SettingsSwatch::Count)> SWATCH_COLOURS{
    &TOP_COLOUR_SETTING, &BOTTOM_COLOUR_SETTING, &PEAK_COLOUR_SETTING, &BACK_COLOUR_SETTING, nullptr};

// What a press passes to the control beneath: the hit test skips it.
void let_presses_through(toolkit::ControlBase& control) { control.draw_flags(true, true); }

toolkit::Label::CreateOptions caption_at(std::int32_t left, std::int32_t top, std::string_view text) {
  return {.place = {.left = left, .top = top, .width = CAPTION_WIDTH, .height = ROW_HEIGHT},
          .caption = std::string(text)};
}

toolkit::Label::CreateOptions value_at(std::int32_t left, std::int32_t top, const std::string& text) {
  return {.place = {.left = left, .top = top, .width = VALUE_WIDTH, .height = ROW_HEIGHT}, .caption = text};
}

toolkit::ShapeBox::CreateOptions swatch_at(std::int32_t left, std::int32_t top, std::int32_t width,
                                           std::int32_t shape, std::int32_t colour, std::int32_t border) {
  return {.place = {.left = left, .top = top, .width = width, .height = ROUND_SWATCH_SIZE},
          .overlay_colour = colour,
          .overlay_alpha = OPAQUE,
          .look = {.image_mode = toolkit::PICTURE_STRETCHED,
                   .shape = shape,
                   .border_colour = border,
                   .border_style = toolkit::BORDER_SOLID,
                   .border_width = 1,
                   .corner_size = SWATCH_CORNER}};
}

}  // namespace

std::string slider_value_text(SettingsSlider slider, std::int32_t position) {
  return std::to_string(position) + std::string(spec_of(slider).slider.unit);
}

std::string_view check_setting(SettingsCheck check) { return CHECK_SETTINGS[static_cast<std::size_t>(check)]; }

std::string_view slider_setting(SettingsSlider slider) { return spec_of(slider).section; }

const NumberSetting& number_setting_of(SettingsSlider slider) { return spec_of(slider); }

const FlagSetting& flag_setting_of(SettingsCheck check) {
  assert(check != SettingsCheck::Autostart && "start with the session is no flag of the main window");
  return *CHECK_FLAGS[static_cast<std::size_t>(check)];
}

SettingsWindow::SettingsWindow(const ProgramConstants& constants, CaptureValues& capture,
                               const SettingsStore& settings, MainWindow& main, Toast& toast)
    : picker(constants),
      m_constants(constants),
      m_capture(capture),
      m_settings(settings),
      m_main(main),
      m_toast(toast) {}

SettingsWindow::~SettingsWindow() {
  picker.close();
  destroy_remaining_window(window);
}

void SettingsWindow::build() {
  // A window still open is kept: the controls below then find theirs and keep them.
  if (open_dialog(window,
                  {.owner = m_main.window.hwnd(),
                   .width = SETTINGS_WIDTH,
                   .height = SETTINGS_HEIGHT,
                   .caption = std::string(SETTINGS_CAPTION),
                   .background_colour = SETTINGS_BACKGROUND,
                   .topmost = 0,
                   .in_taskbar = 1,
                   .accept_files = 1,
                   .text_colour = WINDOW_TEXT_COLOUR,
                   .text_size = WINDOW_TEXT_SIZE},
                  m_constants.ui_font_name) == DialogOpening::Failed) {
    return;
  }
  const win::HWND hwnd = window.hwnd();
  create_controls(hwnd);
  style_controls();
  bind_handlers();
  load_settings();
  window.set_visible(1);
  support::delay_pumping(SETTINGS_SHOW_DELAY_MS);
}

void SettingsWindow::create_controls(win::HWND hwnd) {
  const SettingsImages& images = settings_images();

  const std::int32_t strip = title_strip.create(
      hwnd, {.place = {.left = 0, .top = 0, .width = TITLE_STRIP_WIDTH, .height = TITLE_STRIP_HEIGHT},
             .back_colour = 0,
             .background_alpha = TITLE_STRIP_ALPHA});
  close_button.create_states(hwnd, {.place = {.parent = strip, .left = 522, .top = 13, .width = 20, .height = 20},
                                    .images = {.normal = dialog_images().light_close,
                                               .hover = images.close_red,
                                               .pressed = images.close_red},
                                    .tip = "关闭"});
  title.create(hwnd, {.place = {.left = 15, .top = 0, .width = 60, .height = TITLE_STRIP_HEIGHT},
                      .caption = std::string(SETTINGS_CAPTION)});

  // The basic settings: three check boxes under their heading.
  const auto heading = [&](std::size_t n, std::int32_t top, std::string_view text) {
    headings[n].create(hwnd, {.place = {.left = 25, .top = top, .width = 80, .height = ROW_HEIGHT},
                              .caption = std::string(text)});
    separators[n].create(hwnd, {.place = {.left = 95, .top = headings[n].top() + 15, .width = 410, .height = 1},
                                .back_colour = SEPARATOR_COLOUR,
                                .background_alpha = OPAQUE});
  };
  heading(0, 60, "基本设置");
  const auto check_at = [&](SettingsCheck which, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::string_view text) {
    check(which).create(hwnd, {.place = {.left = left, .top = top, .width = width, .height = ROW_HEIGHT},
                               .caption = std::string(text),
                               .mark_strip = images.check_strip});
  };
  check_at(SettingsCheck::Autostart, 45, headings[0].top() + 40, 140, " 随系统启动");
  toolkit::CheckBox& first = check(SettingsCheck::Autostart);
  check_at(SettingsCheck::AutoHide, first.left() + 160, first.top(), 140, " 主界面靠边自动隐藏");
  check_at(SettingsCheck::Topmost, check(SettingsCheck::AutoHide).left() + 180, first.top(), 120, " 窗口置顶");

  // The spectrum settings: the three bar colours, each beside its caption.
  heading(1, first.top() + 60, "频谱设置");
  captions[0].create(hwnd, caption_at(58, headings[1].top() + 40, ITEM_CAPTIONS[0]));
  const std::int32_t colour_row = captions[0].top();
  swatch(SettingsSwatch::Top).create(hwnd, swatch_at(captions[0].left() + 57, colour_row, ROUND_SWATCH_SIZE,
                                                     toolkit::SHAPE_ELLIPSE, TOP_COLOUR_SETTING.fallback,
                                                     SWATCH_BORDER));
  captions[1].create(hwnd, caption_at(swatch(SettingsSwatch::Top).left() + 55, colour_row, ITEM_CAPTIONS[1]));
  swatch(SettingsSwatch::Bottom).create(hwnd, swatch_at(captions[1].left() + 57, colour_row, ROUND_SWATCH_SIZE,
                                                        toolkit::SHAPE_ELLIPSE, BOTTOM_COLOUR_SETTING.fallback,
                                                        SWATCH_BORDER));
  captions[2].create(hwnd, caption_at(swatch(SettingsSwatch::Bottom).left() + 55, colour_row, ITEM_CAPTIONS[2]));
  swatch(SettingsSwatch::Overload).create(hwnd, swatch_at(captions[2].left() + 57, colour_row, ROUND_SWATCH_SIZE,
                                                          toolkit::SHAPE_ELLIPSE, PEAK_COLOUR_SETTING.fallback,
                                                          SWATCH_BORDER));

  // The background: a colour or a picture, the chosen one marked.
  captions[3].create(hwnd, caption_at(45, captions[2].top() + 50, ITEM_CAPTIONS[3]));
  const std::int32_t back_row = captions[3].top();
  toolkit::ShapeBox& colour_swatch = swatch(SettingsSwatch::BackColour);
  toolkit::ShapeBox& picture_swatch = swatch(SettingsSwatch::BackPicture);
  colour_swatch.create(hwnd, swatch_at(115, back_row, BACK_SWATCH_WIDTH, toolkit::SHAPE_ROUNDED_RECTANGLE,
                                       BACK_COLOUR_SETTING.fallback, 0));
  picture_swatch.create(hwnd, swatch_at(colour_swatch.left() + 85, back_row, BACK_SWATCH_WIDTH,
                                        toolkit::SHAPE_ROUNDED_RECTANGLE, SETTINGS_BACKGROUND, 0));
  picture_caption.create(hwnd, {.place = {.parent = picture_swatch.get_index(), .width = BACK_SWATCH_WIDTH,
                                          .height = ROUND_SWATCH_SIZE},
                                .caption = "图片背景",
                                .layout = {.horizontal_align = toolkit::LABEL_ALIGN_CENTRE}});
  let_presses_through(picture_caption);
  const auto mark_on = [&](toolkit::Button& mark, toolkit::ShapeBox& on) {
    mark.create_states(hwnd, {.place = {.parent = on.get_index(), .left = -1, .top = 0,
                                        .width = CORNER_TICK_WIDTH, .height = CORNER_TICK_HEIGHT},
                              .images = {.normal = images.corner_tick,
                                         .hover = images.corner_tick,
                                         .pressed = images.corner_tick}});
  };
  mark_on(colour_mark, colour_swatch);
  mark_on(picture_mark, picture_swatch);
  let_presses_through(colour_mark);
  let_presses_through(picture_mark);

  create_sliders_and_lists(hwnd);

  restore_button.create_states(hwnd, {.place = {.left = 115,
                                                .top = slider(SettingsSlider::StripeGap).top() + 55,
                                                .width = 200,
                                                .height = 36},
                                      .images = {.normal = images.restore_bar,
                                                 .hover = images.restore_bar_faded,
                                                 .pressed = images.restore_bar_faded},
                                      .caption = "全部恢复默认初始值"});
}

void SettingsWindow::create_sliders_and_lists(win::HWND hwnd) {
  const auto make_slider = [&](SettingsSlider which, std::int32_t left, std::int32_t top, std::int32_t width) {
    const SliderRange& range = spec_of(which).slider;
    slider(which).create(hwnd, {.place = {.left = left, .top = top, .width = width, .height = ROW_HEIGHT},
                                .position = std::clamp(spec_of(which).fallback, range.minimum, range.maximum),
                                .margin = SLIDER_MARGIN,
                                .settings = {.minimum = range.minimum, .maximum = range.maximum}});
  };
  const auto make_value = [&](SettingsSlider which, std::int32_t left) {
    value_label(which).create(hwnd, value_at(left, slider(which).top(),
                                             slider_value_text(which, slider(which).position())));
  };

  make_slider(SettingsSlider::Opacity, 285, swatch(SettingsSwatch::BackColour).top() - 1, 150);
  make_value(SettingsSlider::Opacity, slider(SettingsSlider::Opacity).left() + 170);

  const ProgramConstants& c = m_constants;
  const toolkit::DropDownList::CreateOptions list_options{
      .place = {.width = LIST_WIDTH, .height = LIST_HEIGHT},
      .back_colour = -1,
      .back_alpha = 0,
      .border_alpha = OPAQUE,
      .vscroll = true,
      .arrow_image = settings_images().drop_arrow,
      .text_size = LIST_TEXT_SIZE,
      .box = {.max_list_height = LIST_POPUP_HEIGHT,
              .list_only = true,
              .border_colour = static_cast<std::int32_t>(c.light_color)},
      .list = {.row_height = LIST_ROW_HEIGHT,
               .scroll_thickness = LIST_SCROLL_THICKNESS,
               .scroll_style = 1,
               .scroll_colour = static_cast<std::int32_t>(c.theme_color),
               .grid_colour = 0,
               .width_extra = LIST_WIDTH_EXTRA}};
  captions[4].create(hwnd, caption_at(45, value_label(SettingsSlider::Opacity).top() + 65, ITEM_CAPTIONS[4]));
  toolkit::DropDownList::CreateOptions style_options = list_options;
  style_options.place.left = swatch(SettingsSwatch::BackColour).left();
  style_options.place.top = captions[4].top() + 2;
  style_list.create(hwnd, style_options);
  captions[5].create(hwnd, caption_at(45, captions[4].top() + 50, ITEM_CAPTIONS[5]));
  toolkit::DropDownList::CreateOptions device_options = list_options;
  device_options.place.left = style_list.left();
  device_options.place.top = captions[5].top() + 2;
  device_list.create(hwnd, device_options);

  captions[6].create(hwnd, caption_at(45, captions[5].top() + 60, caption_of(SettingsSlider::WindowWidth)));
  make_slider(SettingsSlider::WindowWidth, 115, captions[6].top(), 333);
  make_value(SettingsSlider::WindowWidth, 460);
  captions[7].create(hwnd, caption_at(45, captions[6].top() + 40, caption_of(SettingsSlider::BarWidth)));
  make_slider(SettingsSlider::BarWidth, 115, captions[7].top(), 100);
  make_value(SettingsSlider::BarWidth, 225);
  captions[8].create(hwnd, caption_at(280, captions[7].top(), caption_of(SettingsSlider::Strength)));
  make_slider(SettingsSlider::Strength, captions[8].left() + 70, captions[8].top(), 100);
  make_value(SettingsSlider::Strength, 460);
  captions[9].create(hwnd, caption_at(45, captions[8].top() + 40, caption_of(SettingsSlider::BarGap)));
  make_slider(SettingsSlider::BarGap, captions[9].left() + 70, captions[9].top(), 100);
  make_value(SettingsSlider::BarGap, 225);
  stripe_gap_caption.create(hwnd, caption_at(280, captions[9].top(), caption_of(SettingsSlider::StripeGap)));
  make_slider(SettingsSlider::StripeGap, stripe_gap_caption.left() + 70, stripe_gap_caption.top(), 100);
  make_value(SettingsSlider::StripeGap, 460);
}

void SettingsWindow::style_controls() {
  const ProgramConstants& c = m_constants;
  const auto light = static_cast<std::int32_t>(c.light_color);
  const auto theme = static_cast<std::int32_t>(c.theme_color);
  title.set_font({.face = c.ui_font_name, .colour = light, .size = 14, .style = BOLD});
  for (toolkit::Label& heading : headings) {
    heading.set_font({.face = c.ui_font_name, .colour = light, .size = WINDOW_TEXT_SIZE, .style = BOLD});
  }
  restore_button.set_font({.face = c.ui_font_name, .colour = light, .size = RESTORE_TEXT_SIZE, .style = BOLD});
  picture_caption.set_font({.face = c.ui_font_name, .colour = theme, .size = PICTURE_CAPTION_SIZE});
  for (toolkit::DropDownList* list : {&style_list, &device_list}) {
    list->set_list_style(toolkit::GridMode::Rows, true, SETTINGS_BACKGROUND, OPAQUE, 0);
    list->set_highlight(theme, OPAQUE, std::nullopt, light);
  }
  for (toolkit::ShapeBox& s : swatches) s.set_cursor(win::IDC_HAND);
  const SettingsImages& images = settings_images();
  for (toolkit::TrackBar& s : sliders) {
    s.set_images({.thumb = images.knob, .thumb_hover = images.knob_hot, .track = images.track,
                  .track_hover = images.track, .fill = images.fill, .fill_hover = images.fill});
  }
}

void SettingsWindow::bind_handlers() {
  // The buttons and swatches act when the left button goes down on them.
  when_pressed(close_button, [this] { close(); });
  when_pressed(restore_button, [this] { restore_defaults(); });
  when_pressed(swatch(SettingsSwatch::BackPicture), [this] { choose_picture(); });
  for (const SettingsSwatch which :
       {SettingsSwatch::Top, SettingsSwatch::Bottom, SettingsSwatch::Overload, SettingsSwatch::BackColour}) {
    when_pressed(swatch(which), [this, which] { open_picker(which); });
  }
  for (std::size_t n = 0; n < checks.size(); ++n) {
    const auto which = static_cast<SettingsCheck>(n);
    checks[n].when_toggled([this, which](bool on) { apply_check(which, on); });
  }
  // Keys move a slider as the mouse does: both are applied and stored.
  for (std::size_t n = 0; n < sliders.size(); ++n) {
    const auto which = static_cast<SettingsSlider>(n);
    sliders[n].when_tracked([this, which](std::int32_t position) { apply_slider(which, position); });
    sliders[n].when_stepped([this, which](std::int32_t position) { apply_slider(which, position); });
  }
  style_list.when_selected([this](std::int32_t item) { apply_style(item); });
  device_list.when_selected([this](std::int32_t item) { choose_device_from_list(m_capture, m_settings, item); });
  // The picker goes with the window.
  window.when_closed([this] { picker.close(); });
}

void SettingsWindow::load_settings() {
  // Both ways: a window refreshed while open follows the file too.
  for (std::size_t n = 0; n < checks.size(); ++n) {
    checks[n].checked(m_settings.read_flag(CHECK_SETTINGS[n]) ? 1 : 0, true);
  }
  // A colour that is none shows as the swatch shows it now.
  const auto show_stored_colour = [this](SettingsSwatch which) {
    const NumberSetting& colour = *SWATCH_COLOURS[static_cast<std::size_t>(which)];
    toolkit::ShapeBox& s = swatch(which);
    if (!m_settings.read(colour.section).empty()) {
      s.set_back_colour(m_settings.read_number(colour.section, s.back_colour(), colour.min, colour.max));
    }
  };
  for (const SettingsSwatch which : {SettingsSwatch::Top, SettingsSwatch::Bottom, SettingsSwatch::Overload}) {
    show_stored_colour(which);
  }
  // The picture background is marked only while the main window shows a picture. A stored picture
  // it could not show leaves it on the colour it was built with (the stored colour is not taken
  // then), which the colour swatch shows as built too.
  const bool picture = m_main.shows_picture();
  if (picture) {
    const std::string path = m_settings.read(SETTING_BACK_PICTURE);
    // A file that cannot be read shows no picture.
    if (!path.empty()) {
      show_picture(read_background_picture(path).value_or(toolkit::Bytes{}));
    }
  } else if (!m_settings.background_is_picture()) {
    show_stored_colour(SettingsSwatch::BackColour);
  }
  show_background_kind(picture);
  fill_lists();
  show_grid_controls(is_grid_style(style_list.current()));
  for (const SettingsSlider which : LOAD_ORDER) {
    const NumberSetting& s = spec_of(which);
    if (!m_settings.read(s.section).empty()) {
      // The value the main window runs on: a bad one is the default, as start-up takes it. One
      // beyond the slider's range shows at its end.
      slider(which).set_position(m_settings.read_number(s));
    }
  }
  for (std::size_t n = 0; n < sliders.size(); ++n) show_value(static_cast<SettingsSlider>(n));
}

void SettingsWindow::fill_lists() {
  style_list.clear();
  for (const std::string_view name : STYLE_NAMES) style_list.add_item(std::string(name));
  style_list.current(m_settings.read_number(STYLE_SETTING));

  device_list.clear();
  const RecordingDevices devices = recording_devices();
  for (const std::string& name : devices.names) device_list.add_item(name);
  // A device beyond the list is refused by it: no item is current then.
  device_list.current(device_list_item(devices, m_settings));
}

void SettingsWindow::show_value(SettingsSlider which) {
  value_label(which).set_text(slider_value_text(which, slider(which).position()));
}

void SettingsWindow::show_background_kind(bool picture) {
  const auto theme = static_cast<std::int32_t>(m_constants.theme_color);
  swatch(SettingsSwatch::BackPicture).set_border_colour(picture ? theme : 0, OPAQUE);
  swatch(SettingsSwatch::BackColour).set_border_colour(picture ? 0 : theme, OPAQUE);
  colour_mark.set_visible(picture ? 0 : 1);
  picture_mark.set_visible(picture ? 1 : 0);
}

void SettingsWindow::show_picture(const toolkit::Bytes& picture) {
  // A swatch's overlay is the colour a colour swatch shows, laid opaque over its figure: over a
  // picture it is clear, so that the picture itself shows.
  const bool drawn = toolkit::DecodedImage(picture).handle() != nullptr;
  toolkit::ShapeBox& picture_swatch = swatch(SettingsSwatch::BackPicture);
  picture_swatch.set_second_colour(drawn ? 0 : OPAQUE, false);
  picture_swatch.set_image(picture);
}

void SettingsWindow::show_grid_controls(bool grid) {
  const std::int32_t in_grid = grid ? 1 : 0;
  const std::int32_t otherwise = grid ? 0 : 1;
  swatch(SettingsSwatch::BackPicture).set_visible(otherwise);
  slider(SettingsSlider::Opacity).set_visible(otherwise);
  slider(SettingsSlider::StripeGap).set_visible(in_grid);
  value_label(SettingsSlider::Opacity).set_visible(otherwise);
  stripe_gap_caption.set_visible(in_grid);
  value_label(SettingsSlider::StripeGap).set_visible(in_grid);
}

void SettingsWindow::show_style(const StyleLook& look) {
  show_grid_controls(look.grid);
  swatch(SettingsSwatch::Top).set_back_colour(static_cast<std::int32_t>(look.top));
  swatch(SettingsSwatch::Bottom).set_back_colour(static_cast<std::int32_t>(look.bottom));
}

void SettingsWindow::show_number(const NumberSetting& setting, std::int32_t value) {
  for (std::size_t n = 0; n < sliders.size(); ++n) {
    if (SLIDERS[n].setting == &setting) {
      sliders[n].set_position(value);
      show_value(static_cast<SettingsSlider>(n));
    }
  }
  for (std::size_t n = 0; n < swatches.size(); ++n) {
    if (SWATCH_COLOURS[n] == &setting) swatches[n].set_back_colour(value);
  }
  if (&setting == &STYLE_SETTING) {
    style_list.current(value);
    show_grid_controls(is_grid_style(value));
  }
}

}  // namespace app
