// The in-process window manager: windows and their classes, stacking, visibility, activation and
// focus, and painting state. Its parts: the message queues and loop (MessagePump), timers
// (TimerList), input routing (InputRouter), classes (WindowClassRegistry), stacking
// (WindowStacking). The user32 calls
// (user_api.cpp) are thin forwards to it; DefWindowProcA lives in def_window_proc.cpp, and the
// display back end (platform/display) mirrors what it decides.
//
// Window state is used on the thread that owns the windows (the user-interface thread). Other
// threads may post messages, and look windows up by handle.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/input_router.h"
#include "platform/win/message_pump.h"
#include "platform/win/timer_list.h"
#include "platform/win/window.h"
#include "platform/win/window_class_registry.h"
#include "platform/win/window_stacking.h"

namespace display {
class Backend;
struct WindowState;
}

namespace win::detail {

// The calling thread's id (GetCurrentThreadId).
DWORD current_thread_id();
// Whether the calling thread was started by CreateThread.
bool started_by_create_thread();

// A ShowWindowAsync from another thread, carried out when its message is dispatched. Far above
// the numbers programs use for their own messages.
inline constexpr UINT kShowWindowAsyncMessage = 0x7FFF0001;

class WindowManager {
 public:
  static WindowManager& instance();

  WindowClassRegistry& classes() { return m_classes; }
  TimerList& timers() { return m_timers; }
  InputRouter& input() { return m_input; }
  MessagePump& messages() { return m_messages; }

  // --- Windows ---------------------------------------------------------------------------------
  std::shared_ptr<Window> find(HWND hwnd) const;
  HWND create(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y,
              int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
  bool destroy(HWND hwnd);

  LONG get_long(HWND hwnd, int index);
  LONG set_long(HWND hwnd, int index, LONG value);
  void set_text(Window& w, const std::string& text);

  // Top-level windows, top first (topmost band first); a window's children, top first.
  const std::vector<HWND>& top_levels() const { return m_stacking.top_levels(); }
  bool is_descendant(HWND ancestor, HWND hwnd) const;
  HWND set_parent(HWND child, HWND new_parent);

  // Geometry. Positions of child windows are in the parent's client coordinates.
  bool set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
  POINT client_origin_on_screen(const Window& w) const;
  RECT screen_rect(const Window& w) const;
  bool show(HWND hwnd, int command);
  // Whether the system asks a window of this style WM_GETMINMAXINFO when it is created and when
  // DefWindowProcA limits a new size (a sizing frame, or an overlapped window).
  static bool asks_min_max(DWORD style) {
    return (style & WS_THICKFRAME) != 0 || (style & (WS_POPUP | WS_CHILD)) == 0;
  }
  // The window's answer to WM_GETMINMAXINFO, asked with the defaults: maximized over the work
  // area (a child: over its parent's client area) with the frame's border outside it.
  MINMAXINFO min_max_info(HWND hwnd);
  bool enable(HWND hwnd, bool on);
  bool is_visible_on_screen(const Window& w) const;

  // Activation, focus, capture.
  HWND focus() const { return m_focus; }
  HWND active() const { return m_active; }
  HWND capture() const { return m_capture; }
  HWND set_focus(HWND hwnd);
  HWND set_active(HWND hwnd, bool by_mouse);
  HWND set_capture(HWND hwnd);
  bool release_capture();

  // Painting.
  void invalidate(Window& w, const RECT* rect, bool erase);
  void validate(Window& w, const RECT* rect);
  void update_now(HWND hwnd);
  std::shared_ptr<OwnedImage> paint_image(Window& w);
  // Shows the window's pixels anew; `changed` (window coordinates) narrows what a layered
  // window's back end takes from its image, and `parts` (rectangles inside `changed` that do not
  // overlap) narrows it further.
  void present(Window& w, const RECT* changed = nullptr, std::span<const RECT> parts = {});
  // UpdateLayeredWindow (surface.h): the push is written into the window's kept image.
  bool set_layered_image(HWND hwnd, const POINT* position, const LayeredPush& push);

  // A direct call of the window's procedure (DefWindowProcA when it has none).
  LRESULT send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  // --- The display -----------------------------------------------------------------------------
  bool is_ui_thread() const;
  // Null on threads other than the user-interface thread. The first thread to ask becomes it,
  // except that a thread started by CreateThread only becomes it by creating a window.
  display::Backend* backend(bool creating_window = false);
  display::WindowState mirror_state(const Window& w) const;
  void mirror(const Window& w, std::uint32_t changes);
  void mirror_stacking();

 private:
  WindowManager() = default;

  void send_size_move(Window& w);
  // Asks WM_NCCALCSIZE where the client area lies in the window's rectangle: with wParam FALSE
  // and the rectangle at creation, with wParam TRUE and the old and new places (`old_rect`,
  // `pos`) when the window is resized or its frame changes.
  void calculate_client_area(Window& w);
  void calculate_client_area(Window& w, const RECT& old_rect, WINDOWPOS* pos);
  // Where the window goes when maximized (asks WM_GETMINMAXINFO); nothing when it went away.
  std::optional<RECT> maximized_rect(HWND hwnd);
  // The window activation goes to when `w` stops being active: its owner, if that can take it.
  HWND activation_successor(const Window& w);
  void destroy_tree(HWND hwnd, bool send_destroy = true);

  WindowClassRegistry m_classes;
  TimerList m_timers;
  InputRouter m_input;
  MessagePump m_messages;
  WindowStacking m_stacking;
  HWND m_focus = 0;
  HWND m_active = 0;
  HWND m_capture = 0;
  bool m_app_active = false;
  std::atomic<DWORD> m_ui_thread{0};
};

}  // namespace win::detail
