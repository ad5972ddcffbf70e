// The posted messages of one thread, with the flag PostQuitMessage raises and the eventfd that a
// post writes so that a blocked wait wakes. Safe to post to from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/win/types.h"

namespace win::detail {

// Where a post joins the queue. Input that the back end reports is queued in the order it came;
// a message made from an input message as it is handled (TranslateMessage's character, an input
// method's characters) is read before any input still waiting, so that the characters reach the
// focus in the order their keys came, whichever way each one takes.
enum class Queued { Posted, Input, AheadOfInput };

class MessageQueue {
 public:
  explicit MessageQueue(DWORD thread_id);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  DWORD thread_id() const { return m_thread_id; }

  // `typed` is what a key press types (display::input::key), kept with its message.
  void post(const MSG& msg, Queued where = Queued::Posted, char32_t typed = 0);
  void post_quit(int exit_code);
  // The first posted message that passes the filters, taken out or not. `window_matches` decides
  // the window filter (null: every message).
  bool find(MSG* out, const std::function<bool(HWND)>& window_matches, UINT min, UINT max, bool remove);
  // The quit flag: true with the exit code when PostQuitMessage was called; `remove` lowers it.
  bool take_quit(int* exit_code, bool remove);
  bool has_posted() const;  // messages, not the quit flag
  // The QS_ kinds of the posted messages (and the quit flag, as QS_POSTMESSAGE).
  DWORD posted_kinds() const;
  // The QS_ kinds that arrived since the thread last looked at its queue (posts, the quit flag,
  // and what note_arrival was told: a window starting to need paint); `clear` forgets the kinds
  // given, as a look at the queue does.
  void note_arrival(DWORD kinds);
  DWORD arrived_kinds(DWORD clear);
  // When the thread last looked at its due timers: a timer due later than that is new. Used by
  // the owning thread only.
  std::uint64_t timers_looked_at() const { return m_timers_looked_at; }
  void set_timers_looked_at(std::uint64_t now) { m_timers_looked_at = now; }
  // What the key press `msg` types, when it is the key message last taken or looked at in this
  // queue (as a loop hands it to TranslateMessage); 0 for any other message.
  char32_t typed_by(const MSG& msg) const;
  // Drops the messages of a destroyed window.
  void remove_window(HWND hwnd);

  // Writes the eventfd: a blocked wait wakes.
  void wake();
  // Reads the eventfd empty, when something was written since it was last read: a look at the
  // queue that nothing woke reads nothing.
  void drain_wake();
  // A wait saw the eventfd readable: the next drain reads it whatever the writer has noted.
  void note_woken() { m_written.store(true); }
  int wake_fd() const { return m_wake_fd; }

 private:
  DWORD m_thread_id;
  mutable std::mutex m_mutex;
  struct Entry {
    MSG msg;
    bool input = false;  // queued as Queued::Input
    char32_t typed = 0;  // what a key press types
  };
  std::deque<Entry> m_posted;
  Entry m_last_key;  // the key press last found, with what it types
  DWORD m_arrived = 0;
  std::uint64_t m_timers_looked_at = 0;
  bool m_quit = false;
  int m_quit_code = 0;
  int m_wake_fd = -1;
  std::atomic<bool> m_written{false};  // raised after each write, lowered by the read
};

// A message passes a range filter when the range is 0..0 or holds the message number.
inline bool message_in_range(UINT msg, UINT min, UINT max) {
  return (min == 0 && max == 0) || (msg >= min && msg <= max);
}

}  // namespace win::detail
