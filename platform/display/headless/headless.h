// The virtual desktop of the headless back end, for tests and for running without a display:
// its size, injected input, and what it shows.
//
// Injected input waits in the desktop's input queue, as real input waits for a window system:
// the message loop takes one event at a time when its own queue is empty, turns it into messages
// (hit testing, capture, double clicks) and dispatches them. pump_messages() runs that loop until
// nothing is left. All of these act on the headless back end and do nothing (or answer empty)
// when another back end is in use.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/headless/headless_backend.h"
#include "platform/win/surface.h"

namespace display::headless {

// The screen size and the work area of its one monitor (by default 1920 x 1080 and 1920 x 1040
// above a 40-pixel taskbar). A change is announced to the windows as a desktop announces one: every
// top-level window gets WM_DISPLAYCHANGE.
void set_screen(SIZE screen, RECT work_area);
// The screen and the monitors on it, the primary one first (a second monitor added, one gone, one
// made smaller); announced as set_screen announces a change.
void set_monitors(SIZE screen, const std::vector<Monitor>& monitors);

void inject_mouse_move(POINT screen);
void inject_mouse_button(POINT screen, input::Button button, bool down);
// A press and release of the left button at one point.
void inject_click(POINT screen);
// A turn of the wheel at a point; a pointer elsewhere moves there first (a move is seen).
void inject_mouse_wheel(POINT screen, int delta);
void inject_key(UINT virtual_key, bool down);
void inject_character(char32_t code_point);
// An input method's committed text (UTF-8).
void inject_composition(const std::string& utf8);
// The desktop's input method takes typed keys into a composition that it holds (`utf8`, what
// picking its candidate commits) and shows in a candidate window of its own: the program hears
// nothing of it yet. The program ends it (Backend::end_composition): it is dropped, or with
// `commits_as_it_ends` committed as it ends, as X's input method hands back the text it held when
// it is reset.
void begin_composition(const std::string& utf8, bool commits_as_it_ends = false);
// The user picks the candidate: the composition held is committed (as inject_composition);
// nothing when none is held.
void inject_pick();
// The composition the desktop's input method holds (its candidate window shows); empty when none.
std::string composition_held();
bool has_pending_input();
// The user moves the pointer where none of the program's windows sees it: the desktop's pointer
// moves and no input is delivered, as a window system reports no motion over other programs.
void move_pointer_unseen(POINT screen);

// Peeks, translates and dispatches until the queue, the injected input and the due timers are
// used up (WM_QUIT stays queued). The virtual clock does not move.
void pump_messages();
// Runs the message loop for `ms` of virtual time: the clock jumps from one deadline (timer, hover)
// to the next, dispatching everything due on the way, and ends `ms` later. Stops early, leaving
// it queued, at WM_QUIT. Needs the virtual clock.
void run_for(UINT ms);

// The composed screen: the visible top-level windows in z-order over an opaque black desktop,
// premultiplied BGRA.
win::detail::OwnedImage screenshot();
// What one window shows (its last presented pixels, constant alpha not applied); empty when none.
win::detail::OwnedImage window_image(HWND hwnd);
bool save_screenshot_png(const std::string& path);
bool save_window_png(HWND hwnd, const std::string& path);
// Recording of what windows show, frame by frame: from record_frames on, every presentation of
// `hwnd` (0: of any window) is kept with the clock's time, the window's place, its constant alpha
// and its whole image, so that a test on the virtual clock sees each frame of an animation and the
// pauses between them. record_frames forgets what was recorded before; stop_recording_frames ends
// the recording and keeps it for recorded_frames.
using PresentedFrame = HeadlessBackend::PresentedFrame;
void record_frames(HWND hwnd);
void stop_recording_frames();
std::vector<PresentedFrame> recorded_frames();
// The cursor shape last set.
CursorShape cursor_shape();

// What the desktop mirrors of a window (null when it holds none), and the active window it was
// last told of.
std::optional<WindowState> window_state(HWND hwnd);
HWND active_window();
// The caret the input method was last told of: the top-level window and the rectangle in it.
std::pair<HWND, RECT> caret();

// The clipboard's text (ANSI), as another program would see or set it.
std::optional<std::string> clipboard();
void set_clipboard(const std::string& ansi);

// The notification-area icons the desktop shows, in the order they were added.
using TrayIconHeld = HeadlessBackend::HeldTrayIcon;
std::vector<TrayIconHeld> tray_icons();
// The user clicks an icon: its owner gets its callback message (wParam the id, lParam
// `mouse_message`, WM_LBUTTONUP for example). False when no such icon is shown.
bool click_tray_icon(HWND owner, UINT id, UINT mouse_message);
// The notification area is made again (its program restarted): it shows no icons, and every
// top-level window gets the registered "TaskbarCreated" message.
void recreate_tray();
// Whether the desktop has a notification area (it has from the start). Without one every icon is
// refused, as when the notification area has not started yet; recreate_tray() announces it once
// it is there again.
void set_tray_available(bool available);
// The notification area goes away (its program ended): its icons go with it, every icon is refused
// from now on (set_tray_available(true) and recreate_tray() bring one back), and every top-level
// window gets the registered "TaskbarGone" message.
void remove_tray();
// Whether a window manager runs on the desktop (it does from the start): its task list gives
// minimised windows back (a test posts the SC_RESTORE that the task list's click sends).
void set_window_manager_running(bool running);

// The next file or colour dialogs answer these, in order (nullopt: the user cancels); a dialog
// with no answer queued is cancelled.
void answer_file_dialog(std::optional<std::string> ansi_path);
void answer_colour_dialog(std::optional<COLORREF> colour);
// What the dialogs were asked, oldest first.
std::vector<OpenFileRequest> file_dialog_requests();
std::vector<HeadlessBackend::ColourRequest> colour_dialog_requests();
// The links the desktop was asked to open, oldest first.
std::vector<std::string> opened_links();
// Forgets queued answers, requests and opened links.
void reset_dialogs();

}  // namespace display::headless
