// The in-process window manager: windows and their classes, stacking, visibility, activation and
// focus, painting state, the message queues and the message loop. The user32 calls (user_api.cpp)
// are thin forwards to it; DefWindowProcA lives in def_window_proc.cpp, input routing in
// input_router.cpp, and the display back end (platform/display) mirrors what it decides.
//
// Window state is used on the thread that owns the windows (the user-interface thread). Other
// threads may post messages, and look windows up by handle.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/input_router.h"
#include "platform/win/message_queue.h"
#include "platform/win/timer_list.h"
#include "platform/win/window.h"
#include "platform/win/window_class_registry.h"

namespace display {
class Backend;
struct WindowState;
}

namespace win::detail {

// The calling thread's id (GetCurrentThreadId).
DWORD current_thread_id();

// A ShowWindowAsync from another thread, carried out when its message is dispatched. Far above
// the numbers programs use for their own messages.
inline constexpr UINT kShowWindowAsyncMessage = 0x7FFF0001;

// What one pass over the queue found.
enum class PumpResult { Message, Quit, Idle };

class WindowManager {
 public:
  static WindowManager& instance();

  WindowClassRegistry& classes() { return m_classes; }
  TimerList& timers() { return m_timers; }
  InputRouter& input() { return m_input; }

  // --- Windows ---------------------------------------------------------------------------------
  std::shared_ptr<Window> find(HWND hwnd) const;
  HWND create(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x, int y,
              int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
  bool destroy(HWND hwnd);

  LONG get_long(HWND hwnd, int index);
  LONG set_long(HWND hwnd, int index, LONG value);
  void set_text(Window& w, const std::string& text);

  // Top-level windows, top first (topmost band first); a window's children, top first.
  const std::vector<HWND>& top_levels() const { return m_top_levels; }
  std::vector<HWND> owned_windows(HWND owner) const;
  bool is_descendant(HWND ancestor, HWND hwnd) const;
  HWND set_parent(HWND child, HWND new_parent);

  // Geometry. Positions of child windows are in the parent's client coordinates.
  bool set_window_pos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
  POINT client_origin_on_screen(const Window& w) const;
  RECT screen_rect(const Window& w) const;
  bool show(HWND hwnd, int command);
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
  void present(Window& w);
  bool set_layered_image(HWND hwnd, const POINT* position, const OwnedImage& source, BYTE alpha);

  // --- Messages --------------------------------------------------------------------------------
  LRESULT send(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  bool post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  bool post_thread(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam);
  void post_quit(int exit_code);
  MessageQueue& queue_of(DWORD thread_id);
  MessageQueue& current_queue();
  // Writes every queue's wake-up: a signalled event may be what a wait looks for.
  void wake_all();

  // One look at the current thread's queue in Windows' order: posted messages, WM_QUIT, input
  // from the back end, WM_PAINT, WM_TIMER. `block` waits until something comes (jumping the
  // virtual clock to the next deadline when idle); `extra_deadline` is a wait's own time-out.
  PumpResult pump(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool block);
  // Blocks once until something may have changed (input, a post, a deadline, a signal); false
  // when there is nothing to wait for (the virtual clock with no deadline and no other thread).
  bool wait_once(std::optional<std::uint64_t> deadline);
  LRESULT dispatch(const MSG& msg);
  DWORD last_message_time() const { return m_last_message_time; }

  bool is_ui_thread() const;
  display::Backend* backend();  // null on threads other than the user-interface thread
  display::WindowState mirror_state(const Window& w) const;
  void mirror(const Window& w, std::uint32_t changes);
  void mirror_stacking();

  // Threads started through CreateThread that are still running: while there are some, an idle
  // loop on the virtual clock waits for them instead of handing control back.
  void thread_started() { m_live_threads.fetch_add(1); }
  void thread_ended() { m_live_threads.fetch_sub(1); }
  bool has_live_threads() const { return m_live_threads.load() > 0; }

 private:
  WindowManager() = default;

  void insert_in_z_order(Window& w, HWND insert_after);
  void remove_from_z_order(Window& w);
  void bring_owned_above(HWND owner);
  void send_size_move(Window& w);
  // Asks WM_NCCALCSIZE where the client area lies in the window's rectangle.
  void calculate_client_area(Window& w);
  void destroy_tree(HWND hwnd);
  std::function<bool(HWND)> window_filter(HWND filter) const;
  bool take_paint(DWORD thread_id, const std::function<bool(HWND)>& matches, MSG* out);
  std::optional<std::uint64_t> next_deadline(DWORD thread_id);

  WindowClassRegistry m_classes;
  TimerList m_timers;
  InputRouter m_input;
  std::vector<HWND> m_top_levels;
  HWND m_focus = 0;
  HWND m_active = 0;
  HWND m_capture = 0;
  bool m_app_active = false;
  DWORD m_last_message_time = 0;
  std::atomic<DWORD> m_ui_thread{0};
  std::atomic<int> m_live_threads{0};

  mutable std::mutex m_queues_mutex;
  std::map<DWORD, std::unique_ptr<MessageQueue>> m_queues;
};

}  // namespace win::detail
