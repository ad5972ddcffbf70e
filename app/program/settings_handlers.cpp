// What the settings window (settings_window.h) does when the user acts on it: every change takes
// effect on the main window at once, through its setting's row (settings_table.h), and is stored
// in the same step.
#include <string>

#include "app/program/capture.h"
#include "app/program/file_dialog.h"
#include "app/program/main_window.h"
#include "app/program/settings_store.h"
#include "app/program/settings_table.h"
#include "app/program/settings_window.h"
#include "app/program/toast.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

std::string_view flag_text(bool on) { return on ? SETTING_TRUE : SETTING_FALSE; }

// The flags it turns off, start with the session aside (its entry is the system's).
constexpr std::array<SettingsCheck, 2> RESTORED_FLAGS{SettingsCheck::AutoHide, SettingsCheck::Topmost};

// How a change of start with the session went: made (stored, and the entry follows it), not
// stored (the store has said so), or refused by the entry (the flag put back as it was).
enum class AutostartChange { Made, NotStored, EntryRefused };

// Start with the session follows the choice only once the choice is stored, so that the box, the
// stored flag and the next login agree: the flag is written first, and put back when the entry
// cannot follow it. A flag that cannot be stored is not kept for a later write either.
AutostartChange change_autostart(const SettingsStore& settings, std::string_view product_title, bool on) {
  const std::string stored = settings.read(SETTING_AUTOSTART);
  if (!settings.write_or_undo(SETTING_AUTOSTART, flag_text(on))) return AutostartChange::NotStored;
  if (set_autostart(on, product_title)) return AutostartChange::Made;
  settings.write(SETTING_AUTOSTART, stored);
  return AutostartChange::EntryRefused;
}

}  // namespace

StylePick pick_style(MainWindow& main, const SettingsStore& settings, Toast& toast, std::int32_t item) {
  if (is_grid_style(item) && settings.background_is_picture()) {
    toast.show(GRID_NEEDS_COLOUR_TEXT);
    return {.applied = std::nullopt, .shown_again = settings.read_number(STYLE_SETTING)};
  }
  // The list has only the six styles: any other item is neither applied nor stored.
  if (item < 1 || item > STYLE_COUNT) return {};
  const StyleLook look = main.show_style(spectrum_style(item));
  settings.write(SETTING_STYLE, std::to_string(item));
  return {.applied = look, .shown_again = std::nullopt};
}

void SettingsWindow::on_list_pick(win::HWND hwnd, std::int32_t control, std::int32_t item) {
  // The list itself hands the pick to what it is bound to (bind_handlers).
  if (window.exists() && hwnd == window.hwnd()) toolkit::DropDownList::report_pick(hwnd, control, item);
}

void SettingsWindow::apply_style(std::int32_t item) {
  const StylePick pick = pick_style(m_main, m_settings, m_toast, item);
  if (pick.applied) show_style(*pick.applied);
  if (pick.shown_again) style_list.current(*pick.shown_again);
}

void SettingsWindow::close() {
  picker.close();
  toolkit::close(window);
}

void SettingsWindow::apply_check(SettingsCheck which, bool on) {
  if (which == SettingsCheck::Autostart) {
    const AutostartChange change = change_autostart(m_settings, m_constants.product_title, on);
    // Not made, the entry and the setting are as they were: so is the box.
    if (change != AutostartChange::Made) check(which).checked(on ? 0 : 1, true);
    if (change == AutostartChange::EntryRefused) m_toast.show(AUTOSTART_FAILED_TEXT);
    return;
  }
  take_effect(m_main, flag_setting_of(which), on);
  m_settings.write(check_setting(which), flag_text(on));
}

void SettingsWindow::apply_slider(SettingsSlider which, std::int32_t position) {
  take_effect(m_main, number_setting_of(which), position);
  value_label(which).set_text(slider_value_text(which, position));
  m_settings.write(slider_setting(which), std::to_string(position));
}

void SettingsWindow::open_picker(SettingsSwatch which) {
  const auto edited = static_cast<EditedColour>(static_cast<std::size_t>(which));
  picker.open(edited, swatch(which),
              [this](EditedColour colour_of, std::int32_t colour) { apply_picked_colour(colour_of, colour); });
}

void SettingsWindow::apply_picked_colour(EditedColour edited, std::int32_t colour) {
  // A pick for a window closed meanwhile changes nothing.
  if (!window.exists()) return;
  const bool solid = !spectrum_style(m_settings.read_number(STYLE_SETTING)).gradient;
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
      const NumberSetting& setting = top ? TOP_COLOUR_SETTING : BOTTOM_COLOUR_SETTING;
      take_effect(m_main, setting, colour);
      const SettingsSwatch own = top ? SettingsSwatch::Top : SettingsSwatch::Bottom;
      m_settings.write(setting.section, std::to_string(swatch(own).back_colour()));
      // A solid style draws the bars in the top colour: so it comes back after a restart.
      if (solid && !top) {
        m_settings.write(SETTING_TOP_COLOUR, std::to_string(swatch(SettingsSwatch::Top).back_colour()));
      }
      break;
    }
    case EditedColour::Overload:
      take_effect(m_main, PEAK_COLOUR_SETTING, colour);
      swatch(SettingsSwatch::Overload).set_back_colour(colour);
      m_settings.write(SETTING_PEAK_COLOUR, std::to_string(swatch(SettingsSwatch::Overload).back_colour()));
      break;
    case EditedColour::Background:
      set_background_colour(colour);
      break;
  }
}

void SettingsWindow::set_background_colour(std::int32_t colour) {
  take_effect(m_main, BACK_COLOUR_SETTING, colour);
  swatch(SettingsSwatch::BackColour).set_back_colour(colour);
  show_background_kind(false);
  m_settings.write(SETTING_BACK_COLOUR, std::to_string(colour));
  m_settings.write(SETTING_BACK_KIND, BACKGROUND_COLOUR);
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
  m_main.set_background_picture(picture);
  show_picture(picture);
  show_background_kind(true);
  m_settings.write(SETTING_BACK_PICTURE, path);
  m_settings.write(SETTING_BACK_KIND, BACKGROUND_PICTURE);
}

void SettingsWindow::restore_defaults() {
  // Start with the session goes off only when that is stored and its entry could be removed (an
  // entry refused is said at the end).
  const AutostartChange autostart = change_autostart(m_settings, m_constants.product_title, false);
  if (autostart == AutostartChange::Made) check(SettingsCheck::Autostart).checked(0, true);
  // A window parked at an edge stays there.
  for (const SettingsCheck which : RESTORED_FLAGS) {
    check(which).checked(0, true);
    m_settings.write(check_setting(which), SETTING_FALSE);
    take_effect(m_main, flag_setting_of(which), false);
  }
  // Each number setting restored, in the table's order: stored, taking effect on the main window
  // and shown on its control.
  for (const NumberSetting& setting : NUMBER_SETTINGS) {
    if (setting.restored == Restored::No) continue;
    m_settings.write(setting.section, std::to_string(setting.fallback));
    take_effect(m_main, setting, setting.fallback);
    show_number(setting, setting.fallback);
  }
  // The background colour restored is the background: no picture.
  m_settings.write(SETTING_BACK_KIND, BACKGROUND_COLOUR);
  show_background_kind(false);
  m_settings.write(SETTING_BACK_PICTURE, "");
  swatch(SettingsSwatch::BackPicture).set_image({});
  if (autostart == AutostartChange::EntryRefused) m_toast.show(AUTOSTART_FAILED_TEXT);
}

}  // namespace app
