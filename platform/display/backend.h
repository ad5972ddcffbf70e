// The display back end: what shows the window manager's windows on a screen, and where the
// user-interface thread blocks.
//
// The window manager (platform/win) owns every piece of window state. A back end only mirrors it:
// it is told when a top-level window appears, moves, shows or hides, changes its stacking or the
// flags that matter to a screen, and when its pixels change. It reports input back through the
// functions in namespace display::input below, which the window manager turns into messages.
//
// Every call on a back end is made on the user-interface thread (the thread that created the first
// window), and so are the display::input functions. Other threads never touch the back end: they
// post messages or signal events, which wake the blocking wait through the wake-up descriptor.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/modifiers.h"
#include "platform/win/surface.h"
#include "platform/win/types.h"

namespace display {

using win::BYTE;
using win::COLORREF;
using win::DWORD;
using win::HCURSOR;
using win::HWND;
using win::POINT;
using win::RECT;
using win::SIZE;
using win::UINT;

// What a back end mirrors of a top-level window. Sent whole on every change, so a back end needs
// no other query. Coordinates are screen pixels.
struct WindowState {
  HWND hwnd = 0;
  HWND owner = 0;             // the owner window, 0 when none
  RECT rect;                  // the whole window on the screen
  bool visible = false;
  int show_state = 0;         // SW_SHOWNORMAL (1), SW_SHOWMINIMIZED (2) or SW_SHOWMAXIMIZED (3)
  bool topmost = false;       // WS_EX_TOPMOST
  bool layered = false;       // WS_EX_LAYERED: pixels come from the pushed image only
  bool click_through = false; // WS_EX_LAYERED together with WS_EX_TRANSPARENT: input passes through
  bool tool_window = false;   // WS_EX_TOOLWINDOW: no taskbar button
  bool no_activate = false;   // WS_EX_NOACTIVATE
  // False when the window was last shown without activation (SW_SHOWNA, SW_SHOWNOACTIVATE,
  // SW_SHOWMINNOACTIVE, SWP_SHOWWINDOW with SWP_NOACTIVATE): the window system must not give it
  // the focus for being shown.
  bool activate_on_show = true;
  bool enabled = true;        // WS_DISABLED clear
  DWORD style = 0;            // the full styles, for back ends that want more
  DWORD ex_style = 0;
  std::string title_utf8;     // the window text, as UTF-8
  // The SetWindowRgn shape in window coordinates as rectangles; nullopt when it has none (the
  // whole rectangle). An empty list is an empty shape.
  std::optional<std::vector<RECT>> region;
};

// What a window is to a window system that frames, stacks and focuses the windows it manages (an
// X window manager), as its state says.
enum class WindowKind {
  // A window of the user's: the window system manages it.
  Application,
  // An owned, layered, click-through pop-up (a tool tip): pixels over the program's windows, never
  // a window of its own for the user. The window system never manages it (no frame, no place of
  // its own in the stacking, no focus), and it takes no input there either.
  Ornament,
  // An ornament that is also disabled, so that it takes no input of any kind: its owner's shadow
  // (the toolkit's drop and skin shadows, which lie around their owner, transparent over it). It is
  // kept directly below its owner, and shown only where translucent pixels blend with what lies
  // beneath them (a compositing manager runs): elsewhere its faint pixels would show as a dark frame.
  OwnerShadow,
};
WindowKind window_kind(const WindowState& state);
// Whether the user may resize the window through the window system: it has a sizing border or a
// maximise box. The program resizes any window itself.
bool user_sizable(const WindowState& state);

// Which parts of a WindowState changed in an update.
enum Change : std::uint32_t {
  kChangePlace = 1u << 0,    // rect
  kChangeVisible = 1u << 1,  // visible, show_state
  kChangeFlags = 1u << 2,    // topmost, layered, click_through, tool_window, no_activate, enabled, styles
  kChangeOwner = 1u << 3,
  kChangeTitle = 1u << 4,
  kChangeRegion = 1u << 5,   // region
};

// A notification-area icon as Shell_NotifyIconA keeps it. Texts are ANSI.
struct TrayIcon {
  HWND owner = 0;                 // the window that gets the callback message
  UINT id = 0;
  UINT callback_message = 0;      // 0: no messages
  const win::detail::OwnedImage* image = nullptr;  // null: no image
  std::string tip;
  std::string balloon_title;
  std::string balloon_text;       // empty: no balloon (a shown one goes away)
  UINT balloon_timeout_ms = 0;
  DWORD balloon_kind = 0;         // 0 none, 1 information, 2 warning, 3 error
};

// Which parts of a TrayIcon an add or change sets.
enum TrayChange : std::uint32_t {
  kTrayMessage = 1u << 0,
  kTrayImage = 1u << 1,
  kTrayTip = 1u << 2,
  kTrayBalloon = 1u << 3,
};

// One entry of an open-file dialog's filter: its name and its patterns ("*.png").
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The filter of an open-file dialog: pairs of (name, patterns separated by ';') from a text of
// NUL-terminated pieces ending with an empty piece.
std::vector<FileFilter> parse_file_filter(const char* pieces);

// What an open-file dialog asks. Texts are ANSI; empty for the defaults.
struct OpenFileRequest {
  HWND owner = 0;
  std::string title;
  std::vector<FileFilter> filters;
  int filter_index = 1;   // counts from 1
  std::string folder;     // the folder shown first
};

// Whether a link may be opened: http or https, no spaces or control characters.
bool is_openable_link(std::string_view url);

// What ended a wait.
enum class WaitResult {
  Input,     // the back end delivered input (or other events) through display::input
  Woken,     // the wake-up descriptor became readable (a post, a signalled event)
  Timeout,   // the time-out passed
};

// The standard cursor shapes, by their IDC_ numbers (LoadCursorA's standard ids).
enum class CursorShape : int {
  Arrow = 32512, IBeam = 32513, Wait = 32514, Cross = 32515, UpArrow = 32516,
  SizeNWSE = 32642, SizeNESW = 32643, SizeWE = 32644, SizeNS = 32645, SizeAll = 32646,
  No = 32648, Hand = 32649, AppStarting = 32650, Help = 32651,
};

// A cursor for set_cursor: a standard shape, or an image (premultiplied BGRA) with its hot spot.
struct CursorImage {
  CursorShape shape = CursorShape::Arrow;
  const win::detail::OwnedImage* image = nullptr;  // null for a standard shape
  POINT hot_spot;
};

// A monitor: where it lies on the screen and its work area there (the monitor less the panels and
// taskbars that stand on it), in screen pixels.
struct Monitor {
  RECT rect;
  RECT work_area;
  bool operator==(const Monitor&) const = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // "headless" or "gtk".
  virtual const char* name() const = 0;

  // The screen and the work area (the screen less the taskbar), in pixels.
  virtual SIZE screen_size() const = 0;
  virtual RECT work_area() const = 0;
  // The monitors the screen shows, the primary one (whose work area work_area() answers) first;
  // never none. By default the one monitor of the whole screen.
  virtual std::vector<Monitor> monitors() const;

  // Whether a window manager runs that keeps a minimised window within the user's reach (its task
  // list gives it back). Without one nothing would bring a minimised window back.
  virtual bool has_window_manager() const = 0;

  // Top-level windows, mirrored. window_created comes before any other call for the window;
  // window_destroyed is the last one.
  virtual void window_created(const WindowState& state) = 0;
  virtual void window_changed(const WindowState& state, std::uint32_t changes) = 0;
  virtual void window_destroyed(HWND hwnd) = 0;

  // The stacking of the top-level windows changed: the whole order, topmost first (the topmost
  // band comes before the others).
  virtual void restack(const std::vector<HWND>& top_to_bottom) = 0;

  // New pixels for a window, as big as the window: premultiplied BGRA, top-down. For a layered
  // window this is its last pushed image and `constant_alpha` multiplies it; for other windows it
  // is its paint image and `constant_alpha` is 255. Only `changed` (image coordinates) differs
  // from the image of the last call; a back end whose copy has another size, or another constant
  // alpha, takes the whole image. The image stays valid only during the call.
  virtual void present(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha,
                       const RECT& changed) = 0;
  // The same when only `parts` (rectangles inside `changed` that do not overlap) differ from the
  // last image: a back end that can take them alone does; by default it takes all of `changed`.
  virtual void present_parts(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha,
                             const RECT& changed, std::span<const RECT> parts) {
    static_cast<void>(parts);
    present(hwnd, image, constant_alpha, changed);
  }

  // The cursor shown over the application's windows.
  virtual void set_cursor(const CursorImage& cursor) = 0;

  // Where the pointer is on the screen now, over the application's windows or anywhere else;
  // nullopt when the back end cannot tell. Input reports only what happens over the application's
  // windows: this is the question asked of the window system when it is asked (GetCursorPos).
  virtual std::optional<POINT> pointer_position() = 0;
  // Puts the pointer at a screen point (SetCursorPos).
  virtual void move_pointer(POINT screen) = 0;

  // A move or size loop started by the user on `hwnd` (a press on the caption, SC_MOVE, SC_SIZE
  // with an edge as a WMSZ_ value, 0 for a move). A back end whose window system moves windows
  // itself answers true and reports the result through display::input::window_moved and
  // display::input::system_loop_ended. Answering false lets the window manager run the loop from
  // the mouse input it gets.
  virtual bool begin_system_loop(HWND hwnd, POINT screen_point, int edge) = 0;

  // The one blocking wait of the user-interface thread. Blocks until input has been delivered
  // through display::input, `wake_fd` (an eventfd) is readable, or `timeout_ms` have passed
  // (-1: no time-out; 0: only deliver what is ready now). The back end does not read `wake_fd`:
  // the window manager drains it. A back end built on an event library runs that library's loop
  // iteration here, with `wake_fd` added to the descriptors it watches.
  virtual WaitResult wait(int timeout_ms, int wake_fd) = 0;

  // The window manager's active top-level window changed (0: none of ours is active). A back end
  // whose window system has a focus gives it to that window.
  virtual void activation_changed(HWND active) = 0;

  // The clipboard's text in the ANSI code page, with the desktop's line ends (LF); setting
  // replaces what it held. nullopt when it holds no text.
  virtual bool set_clipboard_text(const std::string& ansi) = 0;
  virtual std::optional<std::string> clipboard_text() = 0;

  // Where the text caret or the input method's composition lies, in the coordinates of the
  // top-level window `hwnd`: the input method shows its candidates there.
  virtual void set_caret(HWND hwnd, const RECT& caret) = 0;
  // The text box that had the keyboard lost it (to another box, another window, or its window
  // closing): the input method's composition in progress ends there, as a text widget of the
  // window system's own ends its one. The input method hears that the focus left and is reset, so
  // that text typed and not yet picked, its candidate window and a dead key pressed go; where one
  // of the windows still has the keyboard, the input method takes it back at once, for the next
  // box. What the input method commits as it ends is reported as any result (the caller drops it).
  virtual void end_composition() = 0;

  // Notification-area icons, by (owner, id). set_tray_icon adds the icon when the back end does
  // not hold it and applies the `changes` (TrayChange bits) of `icon`. Its answer, on an add and
  // on a change alike, is whether a notification area can show the icon at the moment of the
  // call: true when one runs (the icon may still be on its way there), false when none does, so
  // that the user cannot reach the program through the icon. A back end that answers false may
  // keep what it was given, but owes the program the "TaskbarCreated" message below once a
  // notification area appears, so that it adds the icon again. A click on an icon posts
  // icon.callback_message to the owner (wParam the id, lParam the mouse message: a left click is
  // WM_LBUTTONDOWN then WM_LBUTTONUP), and the pointer's position the program reads then is where
  // the click was. Every top-level window gets the registered "TaskbarCreated" message when a
  // notification area appears again, and "TaskbarGone" when the one that showed icons goes away
  // with none to take them.
  virtual bool set_tray_icon(const TrayIcon& icon, std::uint32_t changes) = 0;
  virtual bool delete_tray_icon(HWND owner, UINT id) = 0;

  // The system's dialogs, modal to `owner` while messages go on being dispatched: the chosen file
  // (ANSI path) or colour, nullopt when cancelled. `custom` holds the colour dialog's custom
  // colours, which it may change.
  virtual std::optional<std::string> choose_file_to_open(const OpenFileRequest& request) = 0;
  virtual std::optional<COLORREF> choose_colour(HWND owner, COLORREF initial,
                                                std::array<COLORREF, 16>& custom) = 0;

  // Opens an http or https link (is_openable_link) in the user's browser, without a shell.
  virtual bool open_link(const std::string& ansi_url) = 0;
};

// The back end in use, created on first use: VELMORA_DISPLAY=headless|gtk, by default gtk when
// DISPLAY is set and headless otherwise. The choice is logged once to stderr. Null never.
Backend& backend();
// The back end if one was created, else null (for code that must not create one).
Backend* backend_if_created();

// How many times a notification area appeared again (input::tray_appeared): icons added before
// belong to an older one, and may be added again.
unsigned tray_generation();

// The registered messages every top-level window gets when a notification area appears again
// (input::tray_appeared) and when the one that showed icons goes away (input::tray_gone).
inline constexpr const char* kTaskbarCreatedMessage = "TaskbarCreated";
inline constexpr const char* kTaskbarGoneMessage = "TaskbarGone";

// Back-end factories. A factory that cannot open its display returns null, and the headless back
// end is used instead.
std::unique_ptr<Backend> create_headless_backend();
std::unique_ptr<Backend> create_gtk_backend();

// Input reported by a back end, delivered to the window manager at once (on the user-interface
// thread). Points are screen pixels. Double clicks, hover and leave are the window manager's work:
// back ends report plain presses and motion.
namespace input {

enum class Button { Left, Right, Middle };

// The keyboard as the display server has it at one moment: the keys held, by virtual-key code (a
// left or right modifier as the plain one), and the lock keys that are on.
struct KeyboardState {
  std::bitset<256> down;
  bool caps_lock = false;
  bool num_lock = false;
};

// The input below that takes `held` goes with the modifiers held as its key or button went down or
// the wheel turned, as the display server's own event for it has them, and is read with them,
// whatever order the keys reached the windows in (an input method hands a press back after Ctrl's
// release); the input after it has the modifiers as the windows heard them. Input reported without
// them has the modifiers the windows heard.

void mouse_move(POINT screen);
void mouse_button(POINT screen, Button button, bool down, std::optional<Modifiers> held = std::nullopt);
// A button went up where the application could not hear it (another client held the pointer, as
// the window system does while it moves a window itself): the key state says so from now on. No
// message tells of it, as a move loop takes the release itself.
void mouse_button_released_unseen(Button button);
// A wheel turn of `delta` (WHEEL_DELTA = 120 per notch, positive away from the user).
void mouse_wheel(POINT screen, int delta, std::optional<Modifiers> held = std::nullopt);
// The mouse left every window of the application.
void mouse_left_screen();
// A mouse message of a notification area's icon is on its way to its owner: a press there comes
// between the presses on the windows, so that the next press on a window is no second click of a
// double click.
void tray_icon_mouse(UINT mouse_message);
// A key by its virtual-key code; `repeat` for auto-repeated presses. `typed` is what a press
// types, as the display read the key in the keyboard's layout, group and level (0: nothing):
// TranslateMessage posts it as the key's character. The platform keeps no layout of its own.
// A press goes down with the modifiers `held` (other than its own key), and its character and
// shortcut are read with them.
void key(UINT virtual_key, bool down, bool repeat = false, char32_t typed = 0,
         std::optional<Modifiers> held = std::nullopt);
// The keyboard as it is now, read when a window of the application gains or loses the keyboard
// focus (another client's grab of the keyboard begins or ends so too): keys that went up or down
// while another client had the keyboard are up or down for the key state from now on. No message
// tells of it: the key messages went to whoever had the keyboard then.
void keyboard_now(const KeyboardState& keyboard);
// Text that does not come from a plain key press (an input method's result, a character outside
// ASCII), as a Unicode code point; it reaches the focused window as WM_CHAR in code page 936 (a
// double-byte character as WM_IME_CHAR). Plain keys give their characters through key() (what
// they type) and TranslateMessage, so a back end must not report them here as well. A key's own
// character goes with the modifiers `held` of its key's press, as the press itself does: the
// windows' key state can be ahead of the keys still on their way (the keyboard read now, as a
// window gains the focus), and a Ctrl held there would make the character a shortcut.
void character(char32_t code_point, std::optional<Modifiers> held = std::nullopt);
// The window system moved or sized a window (a drag it ran itself, or a change of screens).
void window_moved(HWND hwnd, const RECT& screen_rect);
// A move or size loop that the back end ran ended.
void system_loop_ended(HWND hwnd);
// The user asked to close a window (the window system's close button).
void close_requested(HWND hwnd);
// The window system activated (true) or deactivated (false) a window.
void activated(HWND hwnd, bool active);
// An input method's result, committed as a whole: it reaches the focused window as
// WM_IME_COMPOSITION with GCS_RESULTSTR (the text readable through ImmGetCompositionStringA in
// code page 936), which DefWindowProcA turns into WM_IME_CHAR messages.
void composition_result(const std::string& utf8);
// A notification area appeared (again): every top-level window gets the registered
// "TaskbarCreated" message, so that programs put their icons back.
void tray_appeared();
// The notification area that showed icons went away and none other shows them: every top-level
// window gets the registered "TaskbarGone" message, so that a program whose window the icon was
// the way back to makes it reachable without it.
void tray_gone();
// The screen changed: its size, a monitor came, went, moved or changed its size, or a work area
// changed. Every top-level window gets WM_DISPLAYCHANGE (wParam the bits per pixel, lParam the
// screen's width and height), and reads the screen and its monitors anew.
void display_changed();
// Files dropped on a window at a screen point (UTF-8 paths).
void files_dropped(HWND hwnd, POINT screen, const std::vector<std::string>& paths_utf8);
// The display went away for good (its X server ended or the connection broke). The back end has
// said why on standard error and shows nothing from now on; its waits only wait. The program's
// display-lost handler runs (set_display_lost_handler), or without one the message loop ends.
void display_lost();

}  // namespace input

// What the program does when its display is lost: its own close path, run once on the
// user-interface thread from inside the message loop's wait. Null: the message loop ends
// (WM_QUIT with kDisplayLostExitCode).
void set_display_lost_handler(std::function<void()> handler);
inline constexpr int kDisplayLostExitCode = 1;

}  // namespace display
