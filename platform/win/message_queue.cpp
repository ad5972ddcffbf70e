/*
 * Holds one thread's pending messages in a single deque, where posted messages, back-end input and
 * characters made from input wait together. Posting records the message's QS_ kind in m_arrived
 * under m_mutex, then writes the eventfd once the lock is released, so a woken reader doesn't run
 * into a lock still held. find scans the deque from the front and moves m_keys, the key state the
 * thread reads, along with the input it removes. The quit flag lives outside the deque, so a
 * reader has to ask for it separately through take_quit.
 */
#include "platform/win/message_queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace win::detail {

// Non-blocking, so a read that finds the count already taken returns at once instead of hanging
// the thread. If eventfd fails, the descriptor is negative and wake and drain_wake do nothing.
MessageQueue::MessageQueue(DWORD thread_id)
    : m_thread_id(thread_id), m_wake_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

MessageQueue::~MessageQueue() {
  if (m_wake_fd >= 0) close(m_wake_fd);
}

namespace {

// Judges by message number alone, so a WM_KEYDOWN that came through post counts as QS_KEY just
// like real input. WM_CHAR lies between WM_KEYDOWN and WM_SYSCHAR and is QS_KEY too.
DWORD kind_of(UINT message) {
  if (message == WM_MOUSEMOVE || message == WM_NCMOUSEMOVE) return QS_MOUSEMOVE;
  if ((message >= WM_LBUTTONDOWN && message <= WM_MOUSEWHEEL) ||
      (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK)) {
    return QS_MOUSEBUTTON;
  }
  if (message >= WM_KEYDOWN && message <= WM_SYSCHAR) return QS_KEY;
  return QS_POSTMESSAGE;
}

}  // namespace

SHORT key_state_in(const KeyTable& keys, int virtual_key) {
  if (virtual_key < 0 || virtual_key >= static_cast<int>(keys.size())) return 0;
  const BYTE k = keys[static_cast<std::size_t>(virtual_key)];
  SHORT result = 0;
  // 0x8000 is the sign bit of a SHORT, which makes a held key negative; held and toggled together
  // give 0x8001.
  if (k & kKeyHeld) result = static_cast<SHORT>(0x8000);
  if (k & kKeyToggled) result = static_cast<SHORT>(result | 0x0001);
  return result;
}

void MessageQueue::post(const MSG& msg) {
  {
    std::lock_guard lock(m_mutex);
    m_posted.push_back(Entry{msg});
    m_arrived |= kind_of(msg.message);
  }
  wake();
}

void MessageQueue::post_input(const MSG& msg, const KeyTable& keys, char32_t typed) {
  {
    std::lock_guard lock(m_mutex);
    m_posted.push_back(Entry{msg, Kind::Input, typed, keys});
    // Only the newest keyboard state changes here; m_keys stays as it is until find takes this
    // input or finds none waiting.
    m_keyboard = keys;
    m_arrived |= kind_of(msg.message);
  }
  wake();
}

void MessageQueue::post_character(const MSG& msg, const KeyTable& keys) {
  {
    std::lock_guard lock(m_mutex);
    // With a posted P and a key K2 waiting, character C1 gives P, C1, K2, and a following C2 gives
    // P, C1, C2, K2, so characters keep their own order. Without waiting input this is the end of
    // the deque.
    const auto first_input =
        std::find_if(m_posted.begin(), m_posted.end(), [](const Entry& e) { return e.kind == Kind::Input; });
    m_posted.insert(first_input, Entry{msg, Kind::Character, 0, keys});
    m_arrived |= kind_of(msg.message);
  }
  wake();
}

void MessageQueue::keys_changed(const KeyTable& keys) {
  std::lock_guard lock(m_mutex);
  m_keyboard = keys;
}

SHORT MessageQueue::key_state(int virtual_key) const {
  std::lock_guard lock(m_mutex);
  return key_state_in(m_keys, virtual_key);
}

KeyTable MessageQueue::keys() const {
  std::lock_guard lock(m_mutex);
  return m_keys;
}

// Takes no lock itself: the caller must already hold m_mutex, which is not recursive.
bool MessageQueue::input_waiting() const {
  return std::any_of(m_posted.begin(), m_posted.end(), [](const Entry& e) { return e.kind != Kind::Posted; });
}

void MessageQueue::post_quit(int exit_code) {
  {
    std::lock_guard lock(m_mutex);
    m_quit = true;
    m_quit_code = exit_code;
    m_arrived |= QS_POSTMESSAGE;
  }
  wake();
}

bool MessageQueue::find(MSG* out, const std::function<bool(HWND)>& window_matches, UINT min, UINT max,
                        bool remove) {
  std::lock_guard lock(m_mutex);
  // With nothing of the input left to read, the thread catches up with the keyboard as it is.
  if (!input_waiting()) m_keys = m_keyboard;
  for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
    if (!message_in_range(it->msg.message, min, max)) continue;
    // The filter runs with m_mutex held, so it must not call back into this queue's locking
    // methods.
    if (window_matches && !window_matches(it->msg.hwnd)) continue;
    *out = it->msg;
    // Noted even when the message stays queued, so key_press also recognises a key that was only
    // peeked at.
    if (out->message == WM_KEYDOWN || out->message == WM_SYSKEYDOWN) m_last_key = *it;
    if (remove) {
      // The thread reads the key state this input (or a character's input) was made with while it
      // handles it.
      if (it->kind != Kind::Posted) m_keys = it->keys;
      m_posted.erase(it);
    }
    return true;
  }
  return false;
}

bool MessageQueue::holds(HWND hwnd, UINT message) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_posted.begin(), m_posted.end(),
                     [&](const Entry& e) { return e.msg.hwnd == hwnd && e.msg.message == message; });
}

// Writes the exit code only when the flag is up; without `remove` a later look finds the quit
// again.
bool MessageQueue::take_quit(int* exit_code, bool remove) {
  std::lock_guard lock(m_mutex);
  if (!m_quit) return false;
  *exit_code = m_quit_code;
  if (remove) m_quit = false;
  return true;
}

bool MessageQueue::has_posted() const {
  std::lock_guard lock(m_mutex);
  return !m_posted.empty();
}

DWORD MessageQueue::posted_kinds() const {
  std::lock_guard lock(m_mutex);
  DWORD kinds = m_quit ? QS_POSTMESSAGE : 0;
  for (const Entry& e : m_posted) kinds |= kind_of(e.msg.message);
  return kinds;
}

void MessageQueue::note_arrival(DWORD kinds) {
  std::lock_guard lock(m_mutex);
  m_arrived |= kinds;
}

DWORD MessageQueue::arrived_kinds(DWORD clear) {
  std::lock_guard lock(m_mutex);
  // Copied before clearing, so the answer still includes the kinds being forgotten; a `clear` of 0
  // only reads.
  DWORD arrived = m_arrived;
  m_arrived &= ~clear;
  return arrived;
}

std::optional<MessageQueue::KeyPress> MessageQueue::key_press(const MSG& msg) const {
  std::lock_guard lock(m_mutex);
  const MSG& last = m_last_key.msg;
  const bool same = last.hwnd == msg.hwnd && last.message == msg.message && last.wParam == msg.wParam &&
                    last.lParam == msg.lParam && last.time == msg.time;
  if (!same) return std::nullopt;
  return KeyPress{m_last_key.typed, m_last_key.keys};
}

void MessageQueue::remove_window(HWND hwnd) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_posted, [hwnd](const Entry& e) { return e.msg.hwnd == hwnd; });
}

void MessageQueue::wake() {
  if (m_wake_fd < 0) return;
  std::uint64_t one = 1;
  // Writes add to the eventfd's count, and a single read takes the whole sum, so many posts cost
  // one drain.
  [[maybe_unused]] ssize_t n = write(m_wake_fd, &one, sizeof one);
  // After the write: a drain that sees the flag finds the count there to read.
  m_written.store(true);
}

void MessageQueue::drain_wake() {
  // The flag is lowered before the read: a write landing in between raises it again, and at worst
  // the next drain finds nothing to read.
  if (m_wake_fd < 0 || !m_written.exchange(false)) return;
  std::uint64_t value = 0;
  [[maybe_unused]] ssize_t n = read(m_wake_fd, &value, sizeof value);
}

}  // namespace win::detail
