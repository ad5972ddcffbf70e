// The main window: built once at start-up, hidden, with its title strip (logo, title and caption
// buttons, shown while the mouse is over the window), its menu, both spectrum bar controls and the
// grid stripes that cut the bars into cells for the grid styles, and the notification-area icon
// that reaches it. Applying the settings fits it to the stored width and shows it. What it does
// when the user acts on it is in main_handlers.cpp.
//
// How a window of the program is written (the settings, colour picker, updater, feedback and about
// windows are to be written so too):
// - A class owns the window, its controls and the state its handlers keep, as members, and builds
//   itself (create).
// - It binds its controls' event routines and its timer routines to its own member functions
//   through routines that capture `this`: a handler reaches its window's state through `this`,
//   never through program().
// - What it needs that is not its own (the program's constants, the capture, ...) is given to it
//   as a reference at construction.
// - Program owns the one object of each window class. The object is neither copied nor moved (its
//   routines hold its address), and its end destroys its window, so no routine of it is called
//   after it has gone.
// - What the program's other code may change on the window it asks of the window by a verb (the
//   main window's: set_opacity, fit_width, set_style, ...); no code outside the class changes its
//   controls. The controls are public for the tests, which look at them and drive them as the
//   user would. What the window keeps for itself is private and changes only in its members.
// User-interface thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/program/main_items.h"
#include "app/program/program_values.h"
#include "app/program/spectrum_styles.h"
#include "app/spectrum/spectrum_bars.h"
#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/controls/image_list.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/picture_box.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/notify_icon.h"

namespace app {

class SettingsStore;
class Toast;

// The window as built, which is also what each of these settings is when it is not stored
// (settings_table.h).
inline constexpr std::int32_t MAIN_WINDOW_WIDTH = 650;
inline constexpr std::int32_t MAIN_WINDOW_HEIGHT = 320;
inline constexpr std::string_view MAIN_WINDOW_CLASS = "velmoraview";
inline constexpr std::int32_t MAIN_BACKGROUND_COLOUR = DARK_BACKGROUND;
inline constexpr std::int32_t MAIN_BACKGROUND_OPACITY = 240;

// The spectrum controls: inset this far from both sides, the upper one at this top, the lower one
// this far below it; both this high as built (the style gives them their heights).
inline constexpr std::int32_t SPECTRUM_LEFT = 25;
inline constexpr std::int32_t SPECTRUM_TOP = 90;
inline constexpr std::int32_t SPECTRUM_BUILT_HEIGHT = 70;
inline constexpr std::int32_t SPECTRUM_SPACING = 3;
inline constexpr std::int32_t BUILT_BAR_WIDTH = 4;
inline constexpr std::int32_t BUILT_BAR_GAP = 2;

// The caption button bar's left edge lies this far left of the window's right edge. Its buttons:
// the menu, park and close.
inline constexpr std::int32_t CAPTION_BAR_FROM_RIGHT = 105;
inline constexpr std::size_t CAPTION_BUTTON_COUNT = 3;
// The grid stripes, the first one's top edge.
inline constexpr std::size_t GRID_STRIPE_COUNT = 45;
inline constexpr std::int32_t STRIPE_FIRST_TOP = 92;

// The main window's timers.
inline constexpr win::UINT_PTR TIMER_SPECTRUM = 1;
inline constexpr win::UINT SPECTRUM_INTERVAL_MS = 50;
inline constexpr win::UINT_PTR TIMER_AUTO_HIDE = 2;
inline constexpr win::UINT AUTO_HIDE_INTERVAL_MS = 100;
// Adds the notification-area icon again while the notification area refuses it.
inline constexpr win::UINT_PTR TIMER_TRAY_RETRY = 3;
inline constexpr win::UINT TRAY_RETRY_INTERVAL_MS = 3000;

// What opens (or raises) the program's other windows from the main window's menu; given at
// construction by whoever owns those windows.
struct MainWindowOpeners {
  std::function<void()> settings;
  std::function<void()> feedback;
  std::function<void()> about;
};

// Runs action `number` (1-based) of a window's numbered actions, when there is one.
template <std::size_t N>
void run_numbered(const std::array<std::function<void()>, N>& actions, std::int32_t number) {
  if (number < 1 || number > static_cast<std::int32_t>(N)) return;
  if (const std::function<void()>& action = actions[static_cast<std::size_t>(number - 1)]) action();
}

class MainWindow {
 public:
  // The references outlive the window: they are the Program's, as the window is. The capture is
  // what the spectrum tick reads (its strength a setting of the window's); the settings are read
  // where a style shows the stored opacity and colours; the toast says why a request of the user
  // is refused; the openers open the windows the menu offers.
  MainWindow(const ProgramConstants& constants, const RemoteConfig& remote, CaptureValues& capture,
             const SettingsStore& settings, Toast& toast, MainWindowOpeners openers);
  // Destroys the window when it is still one (its controls and the icon's routine go with it).
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Builds the window, hidden, in the middle of the screen, with its controls and menu, and binds
  // its handlers.
  void create();

  // Shows or hides the window: start-up shows it under the start-up picture, and hides it while
  // the updater works.
  void set_shown(bool shown);
  bool shown();

  // What the settings change, each verb the effect of one setting (settings_table.h), whether at
  // start-up, on a change in the settings window, or on restore-defaults.
  // The window's opacity (0..255), opaque while the stored style is a grid style; the grid stripes
  // take it along.
  void set_opacity(std::int32_t alpha);
  // Fits the window to `width`, and the title strip, caption buttons, spectrum controls and the
  // grid stripes while they show to it.
  void fit_width(std::int32_t width);
  // Stretches the grid stripes, shown or not, across the window as wide as it is now.
  void fit_grid_stripes();
  // The bars' width and the gap between them, in pixels.
  void set_bar_width(std::int32_t width);
  void set_bar_gap(std::int32_t gap);
  // The sensitivity the spectrum tick weighs the levels by (the capture's strength).
  void set_strength(std::int32_t strength);
  // Restacks the grid stripes `gap` pixels high with gaps as high, across the window; 0 leaves them
  // as built.
  void place_grid_stripes(std::int32_t gap);
  // The bars' overload colour (0x00BBGGRR).
  void set_peak_colour(std::int32_t colour);
  // The bars' top or bottom colour (0x00BBGGRR) as the stored style shows it: a gradient gives the
  // upper bars the top colour at their top and the hanging ones at their foot (and the bottom
  // colour the other way round); a solid style gives both ends of both bars the one colour.
  void set_top_colour(std::int32_t colour);
  void set_bottom_colour(std::int32_t colour);
  // A background colour (0x00BBGGRR) in place of any picture, at the opacity the window has; the
  // grid stripes take it along.
  void set_background_colour(std::int32_t colour);
  // A background picture stretched over the window, at the colour and opacity the window has.
  void set_background_picture(const toolkit::Bytes& picture);
  // Whether a background picture shows (none when it could not be read, in a grid style, or after
  // a colour took its place).
  bool shows_picture() const { return !window.background_image_bytes().empty(); }
  // Style n (1..STYLE_COUNT; any other number is the default style) with the stored opacity (a
  // grid style's is opaque) and the stored bar colours.
  void set_style(std::int32_t number);
  // A style's values on the window: the bars' heights, the grid stripes shown or hidden in the
  // window's background, the opacity (opaque for a grid style, else the stored one), and gradient
  // or solid bars in the stored colours. Answers what the settings window shows of it.
  StyleLook show_style(const SpectrumStyle& style);
  // Above the other windows, or among them.
  void set_topmost(bool on);
  // Starts or stops the auto-hide timer (start_auto_hide, stop_auto_hide).
  void set_auto_hide(bool on);
  // Adds the notification-area icon (again) and routes its events to on_tray_mouse; an icon still
  // present counts as added. False when the notification area refused it: the retry timer then
  // tries again until it is there.
  bool add_tray_icon();
  // Starts the auto-hide timer (auto_hide.h); false without a window.
  bool start_auto_hide();
  // Stops it; the window stays where it is, parked at an edge or not.
  void stop_auto_hide();

  // The spectrum timer runs the spectrum tick on the recording's levels every SPECTRUM_INTERVAL_MS;
  // spectrum_running says whether the spectrum was last started or stopped (start-up starts it,
  // the menu's stop/start item toggles it). The timer is set and killed only while the window is a
  // window: start answers false without one.
  bool start_spectrum();
  void stop_spectrum();
  bool spectrum_running() const { return m_spectrum_running; }

  // Ends the program as the close button and the menu's exit item do: hides the window, frees the
  // recording, stops the timers, removes the icon and leaves the message loop.
  void close_program();

  // Caption button `button` (1 from the left) was clicked: what that button does (the menu, park,
  // close); nothing for a number no button has.
  void on_caption_button(std::int32_t button);
  // The menu's routine, as it calls it with the item chosen; it acts only for its own menu.
  void on_menu(win::HWND menu_window, std::int32_t item);
  // The icon's mouse messages and the notification area's return and going.
  void on_tray_mouse(support::Value event);

  toolkit::SkinWindow window;
  // [0] the upper bars, growing up from their bottom edge; [1] the lower ones, hanging down.
  std::array<SpectrumBars, 2> spectrum_controls;
  toolkit::PictureBox title_strip;  // shown while the mouse is over the window
  toolkit::PictureBox title_logo;   // on the title strip
  toolkit::Label title_label;
  toolkit::ImageList caption_images;
  toolkit::ImageList menu_icons;
  toolkit::ToolBar caption_buttons;
  toolkit::PopupMenu menu;
  std::array<toolkit::PictureBox, GRID_STRIPE_COUNT> grid_stripes;
  toolkit::NotifyIcon tray_icon;

 private:
  void create_spectrum_controls(std::int32_t width);
  void create_title_strip(std::int32_t width);
  void create_menu();
  void create_grid_stripes(std::int32_t width);
  void bind_handlers();

  // Sets (or replaces) timer `id` of the window; false when the window is not a window or the timer
  // could not be set. A timer never outlives the window or lands on a handle that is not one.
  bool start_timer(win::UINT_PTR id, win::UINT interval_ms, const win::TIMERPROC& routine);
  void stop_timer(win::UINT_PTR id);

  void popup_menu(std::int32_t y_offset);
  void move_left_edge(std::int32_t left);
  // Whether the notification area shows the icon now (asked of it); when it does not, the icon is
  // added again, and retried until it is there.
  bool tray_icon_shown();
  // The park button: off the left edge while the icon can bring the window back; else minimised
  // where a window manager's task list gives it back; else refused with the toast.
  void park();
  // Locking is refused with the toast while the icon, whose menu unlocks, is not shown.
  void toggle_lock();
  // The icon is no way back any more (its notification area went away): a parked window comes
  // back centred and a locked one is unlocked.
  void come_back_within_reach();
  // The window at the screen's horizontal middle (the icon's centred place), wholly on the work
  // area, its top moved only as far as that takes.
  void show_centred();
  // The screen changed: a window parked away (the park button, the icon) stays parked a screen's
  // width beyond the left edge; one at an edge where auto-hide parks it (or parked there by a
  // tick while auto-hide is off) stays at that edge, hidden or shown as it was, and comes along it
  // onto the work area. True when it placed the window; false leaves it to the toolkit, which
  // brings a window that a person could not grab back wholly onto the screen.
  bool place_on_changed_screen();
  void toggle_spectrum();
  void open_help();

  // Both bar controls take a look.
  void set_bars_style(const SpectrumBars::Style& style);
  // The bars' colour at one end, as set_top_colour and set_bottom_colour say.
  enum class BarEnd { Top, Bottom };
  void set_bar_end_colour(BarEnd end, std::int32_t colour);

  const ProgramConstants& m_constants;
  const RemoteConfig& m_remote;
  CaptureValues& m_capture;
  const SettingsStore& m_settings;
  Toast& m_toast;
  const MainWindowOpeners m_openers;
  // What each caption button (from the left) and each menu item (by its number) does, bound where
  // the buttons and items are made; a separator does nothing.
  std::array<std::function<void()>, CAPTION_BUTTON_COUNT> m_caption_actions;
  std::array<std::function<void()>, MENU_ITEM_COUNT> m_menu_actions;
  bool m_spectrum_running = true;
  // Whether the window was sent off the screen to be brought back through the icon (the park
  // button, a click on the icon), and has not come back since.
  bool m_parked = false;
  // Whether the auto-hide timer runs (start_auto_hide, stop_auto_hide).
  bool m_auto_hide = false;
  // The screen's width the window was last placed against: the screen's at creation and after
  // each change of the screen (place_on_changed_screen).
  std::int32_t m_screen_width = 0;
};

}  // namespace app
