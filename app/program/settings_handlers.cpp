// What the settings window (settings_window.h) does when the user acts on it: every change is
// applied to the main window at once and stored in its setting in the same step.
#include <optional>
#include <string>

#include "app/program/app_state.h"
#include "app/program/file_dialog.h"
#include "app/program/main_window.h"
#include "app/program/settings_store.h"
#include "app/program/settings_window.h"
#include "app/program/toast.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/controls/picture_box.h"
#include "toolkit/core/ini_store.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

constexpr std::int32_t OPAQUE = 255;
// What restore-defaults puts back (the values of a fresh settings file).
constexpr std::uint32_t DEFAULT_TOP_COLOUR = 0x00FFFF;
constexpr std::uint32_t DEFAULT_PEAK_COLOUR = 0x00FFFF;
constexpr std::int32_t DEFAULT_STRENGTH = 1;
constexpr std::int32_t DEFAULT_OPACITY = 240;

std::string_view flag_text(bool on) { return on ? SETTING_TRUE : SETTING_FALSE; }

void write_number(std::string_view section, std::int64_t value) { write_setting(section, std::to_string(value)); }

// The index in `controls` of the control numbered `control`, if one is.
template <class Controls>
std::optional<std::size_t> which_of(const Controls& controls, std::int32_t control) {
  if (control == 0) return std::nullopt;
  for (std::size_t n = 0; n < controls.size(); ++n) {
    if (controls[n].get_index() == control) return n;
  }
  return std::nullopt;
}

// The bars' colours as a style shows the colour of a swatch: a gradient gives the upper bars the
// top colour at their top and the hanging ones at their foot (and the bottom colour the other way
// round); a solid style gives both ends of both the one colour.
void set_bar_ends(std::array<SpectrumBars, 2>& bars, EditedColour edited, bool solid, gdip::ARGB colour) {
  if (solid) {
    for (SpectrumBars& b : bars) b.set_style({.top_colour = colour, .bottom_colour = colour});
  } else if (edited == EditedColour::Top) {
    bars[0].set_style({.top_colour = colour});
    bars[1].set_style({.bottom_colour = colour});
  } else {
    bars[0].set_style({.bottom_colour = colour});
    bars[1].set_style({.top_colour = colour});
  }
}

}  // namespace

void SettingsWindow::on_click(win::HWND hwnd, std::int32_t control) {
  if (!is_open() || hwnd != window.hwnd() || control == 0) return;
  if (control == close_button.get_index()) {
    close();
  } else if (control == restore_button.get_index()) {
    restore_defaults();
  } else if (control == swatch(SettingsSwatch::BackPicture).get_index()) {
    choose_picture();
  } else if (const std::optional<std::size_t> n = which_of(swatches, control)) {
    open_picker(static_cast<SettingsSwatch>(*n));
  }
}

void SettingsWindow::on_check(win::HWND hwnd, std::int32_t control) {
  if (!is_open() || hwnd != window.hwnd()) return;
  if (const std::optional<std::size_t> n = which_of(checks, control)) {
    apply_check(static_cast<SettingsCheck>(*n), checks[*n].checked() == 1);
  }
}

void SettingsWindow::on_slider(win::HWND hwnd, std::int32_t control, std::int32_t position) {
  if (!is_open() || hwnd != window.hwnd()) return;
  if (const std::optional<std::size_t> n = which_of(sliders, control)) {
    apply_slider(static_cast<SettingsSlider>(*n), position);
  }
}

void SettingsWindow::close() {
  picker.close();
  toolkit::close(window);
}

void SettingsWindow::apply_check(SettingsCheck which, bool on) {
  switch (which) {
    case SettingsCheck::Autostart:
      if (!set_autostart(on, m_constants.product_title)) {
        // The entry is as it was: so are the box and the setting.
        check(which).checked(on ? 0 : 1, true);
        m_toast.show(AUTOSTART_FAILED_TEXT);
        return;
      }
      break;
    case SettingsCheck::AutoHide:
      if (on) {
        m_main.start_auto_hide();
      } else {
        m_main.stop_auto_hide();
      }
      break;
    case SettingsCheck::Topmost:
      toolkit::bring_to_front(m_main.window, on ? 1 : 0);
      break;
    case SettingsCheck::Count:
      return;
  }
  write_setting(check_setting(which), flag_text(on));
}

void SettingsWindow::apply_slider(SettingsSlider which, std::int32_t position) {
  std::array<SpectrumBars, 2>& bars = m_main.spectrum_controls;
  switch (which) {
    case SettingsSlider::Opacity:
      toolkit::set_background_image(m_main.window, {.opacity = position});
      for (toolkit::PictureBox& stripe : m_main.grid_stripes) stripe.set_second_colour(m_main.window.opacity());
      break;
    case SettingsSlider::WindowWidth:
      m_main.fit_width(position);
      // Hidden stripes too: a grid style chosen later shows them across the window.
      for (toolkit::PictureBox& stripe : m_main.grid_stripes) stripe.set_width(m_main.window.width());
      break;
    case SettingsSlider::BarWidth:
      for (SpectrumBars& b : bars) b.set_style({.bar_width = position});
      break;
    case SettingsSlider::Strength:
      m_capture.spectrum_strength = position;
      break;
    case SettingsSlider::BarGap:
      for (SpectrumBars& b : bars) b.set_style({.bar_gap = position});
      break;
    case SettingsSlider::StripeGap:
      m_main.place_grid_stripes(position);
      break;
    case SettingsSlider::Count:
      return;
  }
  value_label(which).set_text(slider_value_text(which, position));
  write_number(slider_setting(which), position);
}

void SettingsWindow::open_picker(SettingsSwatch which) {
  const auto edited = static_cast<EditedColour>(static_cast<std::size_t>(which));
  picker.open(edited, swatch(which),
              [this](EditedColour colour_of, std::int32_t colour) { apply_picked_colour(colour_of, colour); });
}

void SettingsWindow::apply_picked_colour(EditedColour edited, std::int32_t colour) {
  // A pick for a window closed meanwhile changes nothing.
  if (!is_open()) return;
  const gdip::ARGB argb = toolkit::color_to_argb(static_cast<std::uint32_t>(colour), OPAQUE);
  const SpectrumStyle style = spectrum_style(read_setting_number(STYLE_SETTING));
  const bool solid = !style.gradient;
  switch (edited) {
    case EditedColour::Top:
    case EditedColour::Bottom: {
      const bool top = edited == EditedColour::Top;
      if (solid) {
        swatch(SettingsSwatch::Top).set_back_colour(colour);
        swatch(SettingsSwatch::Bottom).set_back_colour(colour);
      } else {
        swatch(top ? SettingsSwatch::Top : SettingsSwatch::Bottom).set_back_colour(colour);
      }
      set_bar_ends(m_main.spectrum_controls, edited, solid, argb);
      const SettingsSwatch own = top ? SettingsSwatch::Top : SettingsSwatch::Bottom;
      write_number(top ? SETTING_TOP_COLOUR : SETTING_BOTTOM_COLOUR, swatch(own).back_colour());
      // A solid style draws the bars in the top colour: so it comes back after a restart.
      if (solid && !top) write_number(SETTING_TOP_COLOUR, swatch(SettingsSwatch::Top).back_colour());
      break;
    }
    case EditedColour::Overload:
      for (SpectrumBars& b : m_main.spectrum_controls) b.set_style({.peak_colour = argb});
      swatch(SettingsSwatch::Overload).set_back_colour(colour);
      write_number(SETTING_PEAK_COLOUR, swatch(SettingsSwatch::Overload).back_colour());
      break;
    case EditedColour::Background:
      set_background_colour(colour, style.grid);
      break;
  }
}

void SettingsWindow::set_background_colour(std::int32_t colour, bool grid) {
  const std::int32_t alpha = grid ? OPAQUE : slider(SettingsSlider::Opacity).position();
  toolkit::set_background_image(m_main.window, {.colour = colour, .opacity = alpha, .picture = toolkit::Bytes{}});
  swatch(SettingsSwatch::BackColour).set_back_colour(colour);
  show_background_kind(false);
  write_number(SETTING_BACK_COLOUR, colour);
  write_setting(SETTING_BACK_KIND, BACKGROUND_COLOUR);
  for (toolkit::PictureBox& stripe : m_main.grid_stripes) {
    stripe.set_back_colour(colour);
    stripe.set_second_colour(m_main.window.opacity());
  }
}

void SettingsWindow::choose_picture() {
  const std::string path = open_file_dialog(
      window.hwnd(), {.title = std::string(PICTURE_DIALOG_TITLE), .filter = std::string(PICTURE_DIALOG_FILTER)});
  if (path.empty()) return;
  // A file that cannot be read, or is no picture, is refused: nothing changes.
  const toolkit::Bytes picture = read_background_picture(path).value_or(toolkit::Bytes{});
  if (toolkit::DecodedImage(picture).handle() == nullptr) {
    m_toast.show(PICTURE_UNREADABLE_TEXT);
    return;
  }
  toolkit::set_background_image(m_main.window, {.colour = -1,
                                                .opacity = slider(SettingsSlider::Opacity).position(),
                                                .picture = picture,
                                                .mode = toolkit::PICTURE_STRETCHED});
  swatch(SettingsSwatch::BackPicture).set_image(picture);
  show_background_kind(true);
  write_setting(SETTING_BACK_PICTURE, path);
  write_setting(SETTING_BACK_KIND, BACKGROUND_PICTURE);
}

void SettingsWindow::restore_defaults() {
  const ProgramConstants& c = m_constants;
  // Start with the session goes off only when its entry could be removed (said at the end).
  const bool autostart_off = set_autostart(false, c.product_title);
  if (autostart_off) {
    check(SettingsCheck::Autostart).checked(0, true);
    write_setting(SETTING_AUTOSTART, SETTING_FALSE);
  }
  check(SettingsCheck::AutoHide).checked(0, true);
  check(SettingsCheck::Topmost).checked(0, true);
  write_setting(SETTING_AUTO_HIDE, SETTING_FALSE);
  write_setting(SETTING_TOPMOST, SETTING_FALSE);
  // A window parked at an edge stays there.
  m_main.stop_auto_hide();
  toolkit::bring_to_front(m_main.window, 0);

  write_number(SETTING_STRENGTH, DEFAULT_STRENGTH);
  m_capture.spectrum_strength = DEFAULT_STRENGTH;
  slider(SettingsSlider::Strength).set_position(DEFAULT_STRENGTH);

  write_number(SETTING_STYLE, DEFAULT_STYLE);
  write_number(SETTING_TOP_COLOUR, DEFAULT_TOP_COLOUR);
  write_number(SETTING_BOTTOM_COLOUR, c.theme_color);
  write_number(SETTING_PEAK_COLOUR, DEFAULT_PEAK_COLOUR);
  swatch(SettingsSwatch::Overload).set_back_colour(static_cast<std::int32_t>(DEFAULT_PEAK_COLOUR));
  // The style shows the two bar colours on their swatches.
  const SpectrumStyle style = spectrum_style(DEFAULT_STYLE);
  apply_spectrum_style(style.upper_height, style.lower_height, style.grid, style.gradient);
  for (SpectrumBars& b : m_main.spectrum_controls) {
    b.set_style({.peak_colour = toolkit::color_to_argb(DEFAULT_PEAK_COLOUR, OPAQUE)});
  }
  style_list.current(DEFAULT_STYLE);

  write_number(SETTING_BACK_COLOUR, MAIN_BACKGROUND_COLOUR);
  toolkit::set_background_image(m_main.window,
                                {.colour = MAIN_BACKGROUND_COLOUR, .opacity = OPAQUE, .picture = toolkit::Bytes{}});
  swatch(SettingsSwatch::BackColour).set_back_colour(MAIN_BACKGROUND_COLOUR);
  write_setting(SETTING_BACK_KIND, BACKGROUND_COLOUR);
  show_background_kind(false);
  write_setting(SETTING_BACK_PICTURE, "");
  swatch(SettingsSwatch::BackPicture).set_image({});
  show_grid_controls(false);

  write_number(SETTING_BAR_WIDTH, BUILT_BAR_WIDTH);
  slider(SettingsSlider::BarWidth).set_position(BUILT_BAR_WIDTH);
  for (SpectrumBars& b : m_main.spectrum_controls) {
    b.set_style({.bar_width = BUILT_BAR_WIDTH, .bar_gap = BUILT_BAR_GAP});
  }
  write_number(SETTING_BAR_GAP, BUILT_BAR_GAP);
  slider(SettingsSlider::BarGap).set_position(BUILT_BAR_GAP);

  write_number(SETTING_OPACITY, DEFAULT_OPACITY);
  toolkit::set_background_image(m_main.window, {.opacity = DEFAULT_OPACITY});
  slider(SettingsSlider::Opacity).set_position(DEFAULT_OPACITY);

  write_number(SETTING_WINDOW_WIDTH, MAIN_WINDOW_WIDTH);
  m_main.fit_width(MAIN_WINDOW_WIDTH);
  slider(SettingsSlider::WindowWidth).set_position(MAIN_WINDOW_WIDTH);

  // The stripe gap, the recording device and the window's place are not defaults to restore.
  for (const SettingsSlider which : {SettingsSlider::Opacity, SettingsSlider::WindowWidth, SettingsSlider::BarWidth,
                                     SettingsSlider::Strength, SettingsSlider::BarGap}) {
    show_value(which);
  }
  if (!autostart_off) m_toast.show(AUTOSTART_FAILED_TEXT);
}

}  // namespace app
