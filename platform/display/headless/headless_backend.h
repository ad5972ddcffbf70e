// The headless back end: a virtual desktop in memory. It keeps each top-level window's place,
// flags and last pixels, composes them in z-order on request, and feeds injected input to the
// window manager one event per wait.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/backend.h"

namespace display {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  const char* name() const override { return "headless"; }
  SIZE screen_size() const override { return m_screen; }
  RECT work_area() const override { return m_monitors.front().work_area; }
  std::vector<Monitor> monitors() const override { return m_monitors; }
  bool has_window_manager() const override { return m_window_manager; }
  void window_created(const WindowState& state) override;
  void window_changed(const WindowState& state, std::uint32_t changes) override;
  void window_destroyed(HWND hwnd) override;
  void restack(const std::vector<HWND>& top_to_bottom) override;
  void present(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed) override;
  void present_parts(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha, const RECT& changed,
                     std::span<const RECT> parts) override;
  void set_cursor(const CursorImage& cursor) override;
  // The desktop's pointer: where the injected input last put it, or a move of its own.
  std::optional<POINT> pointer_position() override { return m_pointer; }
  void move_pointer(POINT screen) override { m_pointer = screen; }
  bool begin_system_loop(HWND, POINT, int) override { return false; }
  WaitResult wait(int timeout_ms, int wake_fd) override;
  void activation_changed(HWND active) override { m_active = active; }
  bool set_clipboard_text(const std::string& ansi) override;
  std::optional<std::string> clipboard_text() override { return m_clipboard; }
  void set_caret(HWND hwnd, const RECT& caret) override;
  void end_composition() override;
  bool set_tray_icon(const TrayIcon& icon, std::uint32_t changes) override;
  bool delete_tray_icon(HWND owner, UINT id) override;
  std::optional<std::string> choose_file_to_open(const OpenFileRequest& request) override;
  std::optional<COLORREF> choose_colour(HWND owner, COLORREF initial, std::array<COLORREF, 16>& custom) override;
  bool open_link(const std::string& ansi_url) override;

  // Test controls (headless.h).
  struct InputEvent {
    // Pick: the user picks the candidate of the composition the input method holds.
    enum class Kind { Move, Button, Wheel, Key, Character, Composition, Pick } kind = Kind::Move;
    POINT point;
    input::Button button = input::Button::Left;
    bool down = false;
    int value = 0;  // wheel delta, virtual key or code point
    std::string text;  // a composition's UTF-8 result
  };
  // A notification-area icon as the desktop holds it.
  struct HeldTrayIcon {
    HWND owner = 0;
    UINT id = 0;
    UINT callback_message = 0;
    win::detail::OwnedImage image;  // empty when it has none
    std::string tip;
    std::string balloon_title;
    std::string balloon_text;
    UINT balloon_timeout_ms = 0;
    DWORD balloon_kind = 0;
    int balloons_shown = 0;  // how many times a balloon was shown
  };
  // One presentation of a recorded window: when (the clock's milliseconds), where the window was,
  // its constant alpha and the whole image it showed from then on.
  struct PresentedFrame {
    HWND hwnd = 0;
    std::uint64_t time = 0;
    RECT rect;
    BYTE alpha = 255;
    win::detail::OwnedImage image;
  };
  struct ColourRequest {
    HWND owner = 0;
    COLORREF initial = 0;
    std::array<COLORREF, 16> custom{};
  };
  struct DialogAnswers {
    std::deque<std::optional<std::string>> files;
    std::deque<std::optional<COLORREF>> colours;
    std::vector<OpenFileRequest> file_requests;
    std::vector<ColourRequest> colour_requests;
    std::vector<std::string> links;
  };
  const std::vector<HeldTrayIcon>& tray_icons() const { return m_tray_icons; }
  // Without a notification area every icon is refused (and none is held).
  void set_tray_available(bool available) { m_tray_available = available; }
  // Whether a window manager runs (it does from the start).
  void set_window_manager(bool runs) { m_window_manager = runs; }
  DialogAnswers& dialogs() { return m_dialogs; }
  HWND active_window() const { return m_active; }
  std::pair<HWND, RECT> caret() const { return {m_caret_window, m_caret}; }
  // The desktop's input method's composition in progress (headless.h).
  void begin_composition(const std::string& utf8, bool commits_as_it_ends) {
    m_composing = utf8;
    m_commits_as_it_ends = commits_as_it_ends;
  }
  const std::string& composition_held() const { return m_composing; }
  std::optional<WindowState> window_state(HWND hwnd) const;
  void set_screen(SIZE screen, RECT work_area);
  // The screen and its monitors (the primary one first, at least one). A change is announced to
  // the windows (input::display_changed), as a desktop announces one.
  void set_monitors(SIZE screen, std::vector<Monitor> monitors);
  void inject(const InputEvent& event) { m_input.push_back(event); }
  bool has_pending_input() const { return !m_input.empty(); }
  win::detail::OwnedImage compose() const;
  win::detail::OwnedImage window_image(HWND hwnd) const;
  CursorShape cursor_shape() const { return m_cursor; }
  // Keeps every presentation of `hwnd` from now on (0: of every window), forgetting earlier ones;
  // nullopt stops recording and keeps what was recorded.
  void record_frames(std::optional<HWND> hwnd);
  const std::vector<PresentedFrame>& recorded_frames() const { return m_frames; }

 private:
  struct Mirror {
    WindowState state;
    win::detail::OwnedImage image;
    BYTE alpha = 255;
  };
  SIZE m_screen{1920, 1080};
  std::vector<Monitor> m_monitors{Monitor{RECT{0, 0, 1920, 1080}, RECT{0, 0, 1920, 1040}}};
  std::map<HWND, Mirror> m_windows;
  std::vector<HWND> m_order;  // top first
  std::deque<InputEvent> m_input;
  CursorShape m_cursor = CursorShape::Arrow;
  POINT m_pointer;
  HWND m_active = 0;
  std::optional<std::string> m_clipboard;
  HWND m_caret_window = 0;
  RECT m_caret;
  std::string m_composing;
  bool m_commits_as_it_ends = false;
  std::vector<HeldTrayIcon> m_tray_icons;
  bool m_tray_available = true;
  bool m_window_manager = true;
  DialogAnswers m_dialogs;
  std::optional<HWND> m_recorded;
  std::vector<PresentedFrame> m_frames;
};

}  // namespace display
