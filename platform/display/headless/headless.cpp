/*
 * Drives and inspects the in-memory desktop through free functions. The injecting ones build an
 * InputEvent and append it to the back end's queue, where it stays until wait() takes it during
 * message processing. pump_messages() runs that processing, and run_for() alternates it with jumps
 * of the virtual clock. The queries read the back end's state directly, so injected input shows in
 * them only after a pump. Changes to the screen, clipboard, tray and held composition skip the
 * queue and act at once.
 */
#include "platform/display/headless/headless.h"

#include "platform/display/headless/headless_backend.h"
#include "platform/display/headless/png_writer.h"
#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace display::headless {

namespace {

// Looked up afresh on each call. The cast gives null when the active back end is of another kind,
// so callers test the pointer before using it.
HeadlessBackend* desktop() { return dynamic_cast<HeadlessBackend*>(&backend()); }

void inject(const HeadlessBackend::InputEvent& e) {
  if (auto* d = desktop()) d->inject(e);
}

using Kind = HeadlessBackend::InputEvent::Kind;

}  // namespace

void set_screen(SIZE screen, RECT work_area) {
  if (auto* d = desktop()) d->set_screen(screen, work_area);
}

void set_monitors(SIZE screen, const std::vector<Monitor>& monitors) {
  if (auto* d = desktop()) d->set_monitors(screen, monitors);
}

void inject_mouse_move(POINT screen) { inject({Kind::Move, screen, input::Button::Left, false, 0}); }

void inject_mouse_button(POINT screen, input::Button button, bool down) {
  inject({Kind::Button, screen, button, down, 0});
}

void inject_click(POINT screen) {
  inject_mouse_button(screen, input::Button::Left, true);
  inject_mouse_button(screen, input::Button::Left, false);
}

void inject_mouse_wheel(POINT screen, int delta) { inject({Kind::Wheel, screen, input::Button::Left, false, delta}); }

void inject_key(UINT virtual_key, bool down) {
  // The key travels in `value`, which also serves for wheel deltas and code points; wait() casts
  // it back according to the kind.
  inject({Kind::Key, POINT{}, input::Button::Left, down, static_cast<int>(virtual_key)});
}

void inject_character(char32_t code_point) {
  inject({Kind::Character, POINT{}, input::Button::Left, false, static_cast<int>(code_point)});
}

void inject_composition(const std::string& utf8) {
  HeadlessBackend::InputEvent e;
  e.kind = Kind::Composition;
  e.text = utf8;
  inject(e);
}

void begin_composition(const std::string& utf8, bool commits_as_it_ends) {
  if (auto* d = desktop()) d->begin_composition(utf8, commits_as_it_ends);
}

// The pick is queued while begin_composition() acts at once, so it commits whatever is held when
// wait() reaches it, not what was held when it was injected.
void inject_pick() {
  HeadlessBackend::InputEvent e;
  e.kind = Kind::Pick;
  inject(e);
}

std::string composition_held() {
  auto* d = desktop();
  return d ? d->composition_held() : std::string();
}

bool has_pending_input() {
  auto* d = desktop();
  return d && d->has_pending_input();
}

void move_pointer_unseen(POINT screen) {
  if (auto* d = desktop()) d->move_pointer(screen);
}

void pump_messages() {
  win::MSG msg;
  // Looks without removing first, so that WM_QUIT can end the loop and still be found by the
  // caller, as run_for() does.
  while (win::PeekMessageA(&msg, 0, 0, 0, win::PM_NOREMOVE)) {
    if (msg.message == win::WM_QUIT) break;
    if (!win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE)) break;
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
}

void run_for(UINT ms) {
  win::Clock& clock = win::Clock::instance();
  if (!clock.is_virtual()) return;
  auto& messages = win::detail::WindowManager::instance().messages();
  // With the clock at 1000 and `ms` 100, the end is 1100. Deadlines at 1040 and 1100 are each
  // jumped to and pumped; one at 1120 ends the loop, and the clock then moves to 1100.
  const std::uint64_t end = clock.now() + ms;
  for (;;) {
    pump_messages();
    win::MSG msg;
    // On this early return the clock stays at the last deadline reached instead of moving on to
    // `end`.
    if (win::PeekMessageA(&msg, 0, win::WM_QUIT, win::WM_QUIT, win::PM_NOREMOVE)) return;
    auto next = messages.next_deadline(win::GetCurrentThreadId());
    if (!next || *next > end) break;
    clock.advance_to(*next);
  }
  clock.advance_to(end);
  pump_messages();
}

win::detail::OwnedImage screenshot() {
  auto* d = desktop();
  return d ? d->compose() : win::detail::OwnedImage();
}

win::detail::OwnedImage window_image(HWND hwnd) {
  auto* d = desktop();
  return d ? d->window_image(hwnd) : win::detail::OwnedImage();
}

void record_frames(HWND hwnd) {
  if (auto* d = desktop()) d->record_frames(hwnd);
}

void stop_recording_frames() {
  // nullopt means no recording; 0 would not do, since it selects every window.
  if (auto* d = desktop()) d->record_frames(std::nullopt);
}

std::vector<PresentedFrame> recorded_frames() {
  auto* d = desktop();
  return d ? d->recorded_frames() : std::vector<PresentedFrame>();
}

bool save_screenshot_png(const std::string& path) { return write_png(path, screenshot()); }
bool save_window_png(HWND hwnd, const std::string& path) { return write_png(path, window_image(hwnd)); }

CursorShape cursor_shape() {
  auto* d = desktop();
  return d ? d->cursor_shape() : CursorShape::Arrow;
}

std::optional<WindowState> window_state(HWND hwnd) {
  auto* d = desktop();
  return d ? d->window_state(hwnd) : std::nullopt;
}

HWND active_window() {
  auto* d = desktop();
  return d ? d->active_window() : 0;
}

std::pair<HWND, RECT> caret() {
  auto* d = desktop();
  return d ? d->caret() : std::pair<HWND, RECT>{};
}

std::optional<std::string> clipboard() {
  auto* d = desktop();
  return d ? d->clipboard_text() : std::nullopt;
}

void set_clipboard(const std::string& ansi) {
  if (auto* d = desktop()) d->set_clipboard_text(ansi);
}

std::vector<TrayIconHeld> tray_icons() {
  auto* d = desktop();
  return d ? d->tray_icons() : std::vector<TrayIconHeld>{};
}

bool click_tray_icon(HWND owner, UINT id, UINT mouse_message) {
  // tray_icons() returns a copy, so the loop does not depend on the desktop's own list staying
  // unchanged during the calls below.
  for (const auto& icon : tray_icons()) {
    if (icon.owner != owner || icon.id != id) continue;
    display::input::tray_icon_mouse(mouse_message);
    // An icon that never set a callback message posts nothing, but the click still counts as
    // delivered.
    if (icon.callback_message) win::PostMessageA(owner, icon.callback_message, id, static_cast<win::LPARAM>(mouse_message));
    return true;
  }
  return false;
}

namespace {
void drop_tray_icons(HeadlessBackend& d) {
  // The copy is needed: delete_tray_icon() erases from the very vector that tray_icons() refers
  // to.
  auto icons = d.tray_icons();
  for (const auto& icon : icons) d.delete_tray_icon(icon.owner, icon.id);
}
}  // namespace

void recreate_tray() {
  auto* d = desktop();
  if (!d) return;
  // Availability is left as it is, so after remove_tray() call set_tray_available(true) before
  // this, or icons added in answer to the announcement are refused.
  drop_tray_icons(*d);
  input::tray_appeared();
}

void remove_tray() {
  auto* d = desktop();
  if (!d) return;
  drop_tray_icons(*d);
  // Clearing the flag does not drop icons already held, hence the separate deletion above. It
  // comes before the announcement, so an icon added in response is refused.
  d->set_tray_available(false);
  input::tray_gone();
}

void set_tray_available(bool available) {
  if (auto* d = desktop()) d->set_tray_available(available);
}

void set_window_manager_running(bool running) {
  if (auto* d = desktop()) d->set_window_manager(running);
}

void answer_file_dialog(std::optional<std::string> ansi_path) {
  if (auto* d = desktop()) d->dialogs().files.push_back(std::move(ansi_path));
}

void answer_colour_dialog(std::optional<COLORREF> colour) {
  if (auto* d = desktop()) d->dialogs().colours.push_back(colour);
}

std::vector<OpenFileRequest> file_dialog_requests() {
  auto* d = desktop();
  return d ? d->dialogs().file_requests : std::vector<OpenFileRequest>{};
}

std::vector<HeadlessBackend::ColourRequest> colour_dialog_requests() {
  auto* d = desktop();
  return d ? d->dialogs().colour_requests : std::vector<HeadlessBackend::ColourRequest>{};
}

std::vector<std::string> opened_links() {
  auto* d = desktop();
  return d ? d->dialogs().links : std::vector<std::string>{};
}

void reset_dialogs() {
  // Replaces the whole record, so unused answers cannot carry over into a later dialog.
  if (auto* d = desktop()) d->dialogs() = HeadlessBackend::DialogAnswers{};
}

}  // namespace display::headless
