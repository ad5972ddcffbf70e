// The posted messages of one thread, with the flag PostQuitMessage raises and the eventfd that a
// post writes so that a blocked wait wakes. Safe to post to from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/win/types.h"

namespace win::detail {

// Where a post joins the queue. Input that the back end reports is queued in the order it came;
// a message made from an input message as it is handled (TranslateMessage's character, an input
// method's characters) is read before any input still waiting, so that the characters reach the
// focus in the order their keys came, whichever way each one takes.
enum class Queued { Posted, Input, AheadOfInput };

// The keyboard's keys and the mouse's buttons by virtual key, as GetKeyState answers them:
// kKeyHeld while one is down, kKeyToggled while its toggle is on (Caps Lock).
using KeyTable = std::array<BYTE, 256>;
inline constexpr BYTE kKeyHeld = 0x80;
inline constexpr BYTE kKeyToggled = 0x01;
// GetKeyState's answer for `virtual_key` in `keys`: negative while held, bit 0 the toggle.
SHORT key_state_in(const KeyTable& keys, int virtual_key);

class MessageQueue {
 public:
  explicit MessageQueue(DWORD thread_id);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  DWORD thread_id() const { return m_thread_id; }

  void post(const MSG& msg, Queued where = Queued::Posted);
  // Input the back end reported, queued in the order it came with the key state it was made with
  // (`keys`) and, for a key press, what it types (display::input::key).
  void post_input(const MSG& msg, const KeyTable& keys, char32_t typed = 0);
  // The key state changed with no message (a key or button no window hears of, the keyboard read
  // again): the thread reads it now, or once it has handled the input queued before.
  void keys_changed(const KeyTable& keys);
  // GetKeyState: the key state of the input the thread took last, as Windows keeps a thread's key
  // state in step with the input messages it reads. A key message is handled with the modifiers
  // it was made with, whatever came in after it.
  SHORT key_state(int virtual_key) const;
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
    std::optional<KeyTable> keys;  // the key state input was made with
  };
  bool input_waiting() const;
  // Once no input waits, a key state that came after it is the thread's: from the first look at
  // the queue after the last input was taken, so that the thread handles that input with its own.
  void keys_after_input();
  std::deque<Entry> m_posted;
  KeyTable m_keys{};  // the key state the thread reads
  // A key state that came with no message after the last input waiting, for when it is taken.
  std::optional<KeyTable> m_keys_after_input;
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
