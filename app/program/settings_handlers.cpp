// What the settings window (settings_window.h) does when the user acts on it: every change is
// applied to the main window at once and stored in its setting in the same step.
#include <string>

#include "app/program/capture.h"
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

std::string_view flag_text(bool on) { return on ? SETTING_TRUE : SETTING_FALSE; }

void write_number(std::string_view section, std::int64_t value) { write_setting(section, std::to_string(value)); }

// Stores a setting's default (the value of a fresh settings file) and answers it.
std::int32_t restore(const NumberSetting& setting) {
  write_number(setting.section, setting.fallback);
  return setting.fallback;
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

void SettingsWindow::on_list_pick(win::HWND hwnd, std::int32_t control, std::int32_t item) {
  // The list itself hands the pick to what it is bound to (bind_handlers).
  if (window.exists() && hwnd == window.hwnd()) toolkit::DropDownList::report_pick(hwnd, control, item);
}

void SettingsWindow::apply_style(std::int32_t item) {
  const StylePick pick = pick_style(m_main, m_toast, item);
  if (pick.applied) show_style(*pick.applied);
  if (pick.shown_again) style_list.current(*pick.shown_again);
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
  if (!window.exists()) return;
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

  m_capture.spectrum_strength = restore(STRENGTH_SETTING);
  slider(SettingsSlider::Strength).set_position(STRENGTH_SETTING.fallback);

  const std::int32_t style_number = restore(STYLE_SETTING);
  restore(TOP_COLOUR_SETTING);
  restore(BOTTOM_COLOUR_SETTING);
  const std::int32_t peak = restore(PEAK_COLOUR_SETTING);
  swatch(SettingsSwatch::Overload).set_back_colour(peak);
  // The style shows the two bar colours on their swatches.
  show_style(apply_spectrum_style(m_main, spectrum_style(style_number)));
  for (SpectrumBars& b : m_main.spectrum_controls) {
    b.set_style({.peak_colour = toolkit::color_to_argb(static_cast<std::uint32_t>(peak), OPAQUE)});
  }
  style_list.current(style_number);

  const std::int32_t back = restore(BACK_COLOUR_SETTING);
  toolkit::set_background_image(m_main.window, {.colour = back, .opacity = OPAQUE, .picture = toolkit::Bytes{}});
  swatch(SettingsSwatch::BackColour).set_back_colour(back);
  write_setting(SETTING_BACK_KIND, BACKGROUND_COLOUR);
  show_background_kind(false);
  write_setting(SETTING_BACK_PICTURE, "");
  swatch(SettingsSwatch::BackPicture).set_image({});
  show_grid_controls(false);

  const std::int32_t bar_width = restore(BAR_WIDTH_SETTING);
  slider(SettingsSlider::BarWidth).set_position(bar_width);
  for (SpectrumBars& b : m_main.spectrum_controls) {
    b.set_style({.bar_width = bar_width, .bar_gap = BAR_GAP_SETTING.fallback});
  }
  slider(SettingsSlider::BarGap).set_position(restore(BAR_GAP_SETTING));

  const std::int32_t opacity = restore(OPACITY_SETTING);
  toolkit::set_background_image(m_main.window, {.opacity = opacity});
  slider(SettingsSlider::Opacity).set_position(opacity);

  const std::int32_t width = restore(WINDOW_WIDTH_SETTING);
  m_main.fit_width(width);
  slider(SettingsSlider::WindowWidth).set_position(width);

  // The stripe gap, the recording device and the window's place are not defaults to restore.
  for (const SettingsSlider which : {SettingsSlider::Opacity, SettingsSlider::WindowWidth, SettingsSlider::BarWidth,
                                     SettingsSlider::Strength, SettingsSlider::BarGap}) {
    show_value(which);
  }
  if (!autostart_off) m_toast.show(AUTOSTART_FAILED_TEXT);
}

}  // namespace app
