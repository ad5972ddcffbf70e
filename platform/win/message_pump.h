// The message loop's side of the window manager: one MessageQueue per thread, posting from any
// thread, the look at the queue in Windows' order, the one blocking wait, and dispatching.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/win/message_queue.h"
#include "platform/win/types.h"

namespace win::detail {

// What one look at the queue found.
enum class PumpResult { Message, Quit, Idle };

class MessagePump {
 public:
  // Shared, so that a post from another thread keeps the queue while a thread's end drops it.
  std::shared_ptr<MessageQueue> queue_of(DWORD thread_id);
  std::shared_ptr<MessageQueue> current_queue();
  // Drops the queue of a thread that has ended, with what was posted to it.
  void forget_thread(DWORD thread_id);
  // Writes every queue's wake-up: a signalled event may be what a wait looks for.
  void wake_all();

  // hwnd 0 posts to the calling thread.
  bool post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  // Input to the window's thread, with the key state it was made with and, for a key press, what
  // it types (MessageQueue::post_input).
  bool post_input(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, const KeyTable& keys, char32_t typed = 0);
  // A character made from input, with the key state of that input (MessageQueue::post_character).
  bool post_character(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, const KeyTable& keys);
  bool post_thread(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam);
  void post_quit(int exit_code);

  // One look at the current thread's queue in Windows' order: posted messages, WM_QUIT (without
  // a window filter only), input from the back end, WM_PAINT, WM_TIMER. `block` waits until
  // something comes, jumping the virtual clock to the next deadline when idle; Idle then means
  // nothing can ever come. Quit also for a WM_QUIT posted as a message. Every kind in the queue
  // counts as looked at afterwards.
  PumpResult pump(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool block);
  // Blocks once until something may have changed (input, a post, a deadline, a signal); false
  // when there is nothing to wait for (the virtual clock with no deadline and no other thread).
  bool wait_once(std::optional<std::uint64_t> deadline);
  LRESULT dispatch(const MSG& msg);
  // GetQueueStatus' answer for the calling thread: the QS_ kinds its queue holds now (input from
  // the back end taken in first) in the high word, and in the low word those of them that
  // arrived since the thread last looked (a posted message, a window starting to need paint, a
  // timer falling due). The kinds in `look` count as looked at from now on.
  DWORD queue_status(DWORD look);
  // The kinds given count as looked at, without taking in more input: what a wait that they
  // ended does, and (every kind) what PeekMessageA and GetMessageA do whatever they find.
  void looked_at(DWORD kinds);
  // The earliest time after now that something becomes due for the thread by itself (a timer,
  // a hover).
  std::optional<std::uint64_t> next_deadline(DWORD thread_id);
  DWORD last_message_time() const { return m_last_message_time; }

  // Threads started through CreateThread that are still running: while there are some, an idle
  // loop on the virtual clock waits for them instead of handing control back.
  void thread_started() { m_live_threads.fetch_add(1); }
  void thread_ended() { m_live_threads.fetch_sub(1); }
  bool has_live_threads() const { return m_live_threads.load() > 0; }

 private:
  // The message as the window's thread gets it (time and pointer), and that thread's queue; null
  // with ERROR_INVALID_WINDOW_HANDLE for a window that is gone.
  std::shared_ptr<MessageQueue> window_queue(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, MSG* out);
  PumpResult look_once(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool block);
  std::function<bool(HWND)> window_filter(HWND filter) const;
  bool take_paint(DWORD thread_id, const std::function<bool(HWND)>& matches, MSG* out);
  // Whether a message other than a posted one is there to take now: a hover, a paint or a timer
  // due (nothing is taken).
  bool other_message_ready(DWORD thread, const std::function<bool(HWND)>& matches, UINT min, UINT max);

  mutable std::mutex m_queues_mutex;
  std::map<DWORD, std::shared_ptr<MessageQueue>> m_queues;
  DWORD m_last_message_time = 0;
  std::atomic<int> m_live_threads{0};
};

}  // namespace win::detail
