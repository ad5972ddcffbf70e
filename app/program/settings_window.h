// The settings window: where the user changes the display settings — start with the session,
// auto-hide at the screen edge, always on top; the top, bottom, overload and background colours
// and a background picture; transparency; the spectrum style and the recording device; window
// width, bar width, strength, bar gap and the stripe gap of the grid styles; and a button that
// restores every default. There is no OK button: every control gives its change its effect on the
// main window at once, through the setting's row (settings_table.h), and stores it in the settings
// store in the same handler; closing the window keeps what was done.
//
// build() makes the window and its controls when there is none, fills them from the settings file
// (load_settings), shows the window and waits 150 ms (messages go on). Called while the window is
// open it creates nothing again: it refreshes the open window's controls from the settings file
// and shows it. The close button closes it; the next build() makes everything anew, centred again.
//
// The window owns the colour picker it opens from its colour swatches: a pick is applied and
// stored here (apply_picked_colour); the picker closes with the window. Each control is bound to
// what it does (bind_handlers): the style list picks a style (pick_style, below) and the window
// shows on its own controls what the pick answers, and the device list records from the device
// picked.
//
// Written as main_window.h describes; the handlers are in settings_handlers.cpp.
// User-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/program/colour_picker.h"
#include "app/program/program_values.h"
#include "app/program/settings_table.h"
#include "app/program/spectrum_styles.h"
#include "platform/win/types.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/controls/shape_box.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/listtable/drop_down_list.h"

namespace app {

struct ProgramConstants;
struct CaptureValues;
class MainWindow;
class SettingsStore;
class Toast;

inline constexpr std::int32_t SETTINGS_WIDTH = 550;
inline constexpr std::int32_t SETTINGS_HEIGHT = 670;
inline constexpr std::string_view SETTINGS_CAPTION = "设置";
inline constexpr std::int32_t SETTINGS_BACKGROUND = DARK_BACKGROUND;
// Shown after this wait, in which window messages go on being handled.
inline constexpr double SETTINGS_SHOW_DELAY_MS = 150;

// The check boxes, swatches and sliders, in the order the window lays them out.
enum class SettingsCheck : std::size_t { Autostart, AutoHide, Topmost, Count };
enum class SettingsSwatch : std::size_t { Top, Bottom, Overload, BackColour, BackPicture, Count };
enum class SettingsSlider : std::size_t { Opacity, WindowWidth, BarWidth, Strength, BarGap, StripeGap, Count };

// The six style names, style n at n - 1.
inline constexpr std::array<std::string_view, 6> STYLE_NAMES{
    "频谱样式1 双向渐变",     "频谱样式2 单向渐变",     "频谱样式3 双向纯色",
    "频谱样式4 单向纯色",     "频谱样式5 双向格子频谱", "频谱样式6 单向格子频谱"};

// What the handlers say when they refuse a change (on the toast).
inline constexpr std::string_view AUTOSTART_FAILED_TEXT = "无法设置开机启动";
inline constexpr std::string_view PICTURE_UNREADABLE_TEXT = "无法读取这张图片";
// A grid style over a background picture.
inline constexpr std::string_view GRID_NEEDS_COLOUR_TEXT = "本频谱样式只支持纯色背景";
// The picture dialog.
inline constexpr std::string_view PICTURE_DIALOG_TITLE = "请选择频谱背景";
inline constexpr std::string_view PICTURE_DIALOG_FILTER =
    "图片文件（*.png）|*.png|图片文件（*.jpg）|*.jpg|所有文件（*.*）|*.*";

// The value label's text of a slider at `position`: "240%", "650px", "4px", "1" (strength), ...
std::string slider_value_text(SettingsSlider slider, std::int32_t position);
// The setting a check box or a slider stores.
std::string_view check_setting(SettingsCheck check);
std::string_view slider_setting(SettingsSlider slider);
// The number setting a slider changes, and the main window's flag a check box other than start
// with the session changes (that one is the system's autostart entry, set_autostart).
const NumberSetting& number_setting_of(SettingsSlider slider);
const FlagSetting& flag_setting_of(SettingsCheck check);

// What a pick from the style list did: the look of the style applied, or, for a style refused, the
// stored style the list shows again; neither for an item that is no style.
struct StylePick {
  std::optional<StyleLook> applied;
  std::optional<std::int32_t> shown_again;
};

// Item `item` (1-based) of the style list was picked: a grid style is refused with a toast while
// the background is a picture; any other of the six is shown on the main window and stored; other
// items change nothing.
StylePick pick_style(MainWindow& main, const SettingsStore& settings, Toast& toast, std::int32_t item);

class SettingsWindow {
 public:
  // The references outlive the window: they are the Program's, as the window is. The capture is
  // what the device list records into; the settings are what the controls show and store; the
  // main window takes each change through its verbs; the toast says why a change is refused.
  SettingsWindow(const ProgramConstants& constants, CaptureValues& capture, const SettingsStore& settings,
                 MainWindow& main, Toast& toast);
  ~SettingsWindow();
  SettingsWindow(const SettingsWindow&) = delete;
  SettingsWindow& operator=(const SettingsWindow&) = delete;

  void build();
  // Brings every control in line with the settings file; writes nothing.
  void load_settings();

  // The picker's pick: applied live and stored; nothing once the window has closed.
  void apply_picked_colour(EditedColour edited, std::int32_t colour);
  // Item `item` of the list numbered `control` of window `hwnd` was picked, as the lists' entry
  // (on_style_or_device_menu) passes it: the list hands it to what it is bound to, as a pick of
  // its own (the style list's item picks a style, the device list's a device); nothing for a
  // closed window or a control that is no drop-down list.
  void on_list_pick(win::HWND hwnd, std::int32_t control, std::int32_t item);

  toolkit::ShapeBox& swatch(SettingsSwatch which) { return swatches[static_cast<std::size_t>(which)]; }
  toolkit::TrackBar& slider(SettingsSlider which) { return sliders[static_cast<std::size_t>(which)]; }
  toolkit::Label& value_label(SettingsSlider which) { return value_labels[static_cast<std::size_t>(which)]; }
  toolkit::CheckBox& check(SettingsCheck which) { return checks[static_cast<std::size_t>(which)]; }

  toolkit::SkinWindow window;
  toolkit::Label title_strip;
  toolkit::Label title;
  // "基本设置" and "频谱设置", each with its separator line.
  std::array<toolkit::Label, 2> headings;
  std::array<toolkit::Label, 2> separators;
  // The captions of the items, in layout order: top, bottom, overload colour, background, style,
  // device, width, bar width, strength, bar gap.
  std::array<toolkit::Label, 10> captions;
  toolkit::Label picture_caption;     // "图片背景" over the picture swatch
  toolkit::Label stripe_gap_caption;  // the grid styles' "上下间隔"
  std::array<toolkit::Label, static_cast<std::size_t>(SettingsSlider::Count)> value_labels;
  toolkit::Button close_button;
  toolkit::Button restore_button;
  // The corner ticks that mark the chosen background: over the colour swatch, over the picture.
  toolkit::Button colour_mark;
  toolkit::Button picture_mark;
  std::array<toolkit::CheckBox, static_cast<std::size_t>(SettingsCheck::Count)> checks;
  std::array<toolkit::ShapeBox, static_cast<std::size_t>(SettingsSwatch::Count)> swatches;
  std::array<toolkit::TrackBar, static_cast<std::size_t>(SettingsSlider::Count)> sliders;
  toolkit::DropDownList style_list;
  toolkit::DropDownList device_list;
  ColourPicker picker;

 private:
  void create_controls(win::HWND hwnd);
  void create_sliders_and_lists(win::HWND hwnd);
  void style_controls();
  void bind_handlers();
  void fill_lists();
  void show_value(SettingsSlider which);
  // Grid styles show the stripe-gap slider with its caption and value label and hide the
  // background-picture swatch, the opacity slider and its value label; the other styles the
  // other way round.
  void show_grid_controls(bool grid);
  // An applied style: its controls, and its bar colours on the top and bottom swatches.
  void show_style(const StyleLook& look);
  // A number setting's value on the control that shows it: a slider with its value label, a
  // colour swatch, or the style list with the style's controls.
  void show_number(const NumberSetting& setting, std::int32_t value);
  // The background's kind as the swatches and marks show it: the chosen swatch outlined in the
  // theme colour, the other in black, and the chosen one's mark shown.
  void show_background_kind(bool picture);
  // A background picture on its swatch, shrunk to it; with none that can be drawn, the swatch
  // shows its caption alone.
  void show_picture(const toolkit::Bytes& picture);

  // What the controls do, each bound to its own control.
  void close();
  void restore_defaults();
  void choose_picture();
  void open_picker(SettingsSwatch which);
  void apply_check(SettingsCheck which, bool on);
  void apply_slider(SettingsSlider which, std::int32_t position);
  void apply_style(std::int32_t item);
  void set_background_colour(std::int32_t colour);

  const ProgramConstants& m_constants;
  CaptureValues& m_capture;
  const SettingsStore& m_settings;
  MainWindow& m_main;
  Toast& m_toast;
};

}  // namespace app
