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

  // A message posted to the thread or a window: read in the order posted, behind the input
  // before it.
  void post(const MSG& msg);
  // Input the back end reported, queued in the order it came with the key state it was made with
  // (`keys`) and, for a key press, what it types (display::input::key).
  void post_input(const MSG& msg, const KeyTable& keys, char32_t typed = 0);
  // A character made from an input message as the thread handles it (TranslateMessage's, those of
  // an input method's result): read before any input still waiting, so that the characters reach
  // the focus in the order their keys came, whichever way each one takes, and with the key state
  // of the input it was made from (`keys`), whatever came in since.
  void post_character(const MSG& msg, const KeyTable& keys);
  // The key state changed with no message (a key or button no window hears of, the keyboard read
  // again): the keyboard as it is now, which the thread catches up with (find).
  void keys_changed(const KeyTable& keys);
  // GetKeyState: the key state of the input or character the thread took last, as Windows keeps a
  // thread's key state in step with the input messages it reads, until the thread catches up
  // with the keyboard as it is (find). A key message and its character are handled with the
  // modifiers the key was made with, whatever came in after it.
  SHORT key_state(int virtual_key) const;
  // The whole key state the thread reads now (key_state), for the characters it makes of the
  // input it is handling.
  KeyTable keys() const;
  void post_quit(int exit_code);
  // The thread's look at its queue: the first message that passes the filters, taken out or not.
  // `window_matches` decides the window filter (null: every message). A look that finds no input
  // waiting, nor a character made from one, first brings the key state the thread reads up to the
  // keyboard as it is: the newest key state the queue was told of, by its input or with no
  // message. That is the one moment the thread catches up, so input and its characters are
  // handled with their own key state, and once they are all read no key reads down that is up.
  bool find(MSG* out, const std::function<bool(HWND)>& window_matches, UINT min, UINT max, bool remove);
  // Whether `message` waits for `hwnd` (nothing is taken, and it is no look of the thread's).
  bool holds(HWND hwnd, UINT message) const;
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
  // A key press as it was queued: what it types and the key state it went down with.
  struct KeyPress {
    char32_t typed = 0;
    KeyTable keys{};
  };
  // The key press `msg`, when it is the key message last taken or looked at in this queue (as a
  // loop hands it to TranslateMessage); nullopt for any other message.
  std::optional<KeyPress> key_press(const MSG& msg) const;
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
  // What a queued message is: posted, input from the back end, or a character made from input.
  enum class Kind { Posted, Input, Character };
  struct Entry {
    MSG msg;
    Kind kind = Kind::Posted;
    char32_t typed = 0;  // what a key press types
    KeyTable keys{};  // the key state input, or the input a character was made from, went with
  };
  // Whether input, or a character made from input, waits to be read.
  bool input_waiting() const;
  std::deque<Entry> m_posted;
  KeyTable m_keys{};  // the key state the thread reads
  KeyTable m_keyboard{};  // the keyboard as it is: the newest key state the queue was told of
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
