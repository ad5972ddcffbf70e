// ControlLock: the lock a program gives a control (ControlBase::set_lock) when it changes the
// control's contents from a thread of its own, and LockAttempt, the one way the control takes it.
//
// The program holds the lock (lock() / unlock(), or a std::lock_guard) around its own work on the
// control's contents. The control, on the user-interface thread, never waits for it: around the
// state handling and repaints that read those contents it makes one LockAttempt, which enters the
// lock when no other thread holds it and leaves it again at the end of its scope; when another
// thread holds it, the control skips that handling and the contents it would have read stay as
// the other thread leaves them. Without a lock set every attempt succeeds.
//
// The lock is recursive: the thread that holds it may enter it again, so a program that holds it
// on the user-interface thread itself does not shut the control out. The program owns the lock and
// keeps it alive while a control has it set; the control only keeps its address.
#pragma once

#include <mutex>

namespace toolkit {

class ControlLock {
 public:
  ControlLock() = default;
  ControlLock(const ControlLock&) = delete;
  ControlLock& operator=(const ControlLock&) = delete;

  void lock() { m_mutex.lock(); }
  void unlock() { m_mutex.unlock(); }
  // Enters without waiting: false when another thread holds the lock.
  bool try_lock() { return m_mutex.try_lock(); }

 private:
  std::recursive_mutex m_mutex;
};

// One try of a control's lock (null: no lock, and the try succeeds), left at the end of the scope
// when it was entered.
class LockAttempt {
 public:
  explicit LockAttempt(ControlLock* lock) : m_lock(lock), m_held(lock == nullptr || lock->try_lock()) {}
  ~LockAttempt() {
    if (m_lock != nullptr && m_held) m_lock->unlock();
  }
  LockAttempt(const LockAttempt&) = delete;
  LockAttempt& operator=(const LockAttempt&) = delete;

  // True when the handling it guards may run.
  bool held() const { return m_held; }

 private:
  ControlLock* m_lock;
  bool m_held;
};

}  // namespace toolkit
