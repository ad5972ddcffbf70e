// Callback<Sig>: a procedure the platform calls back, made from a plain function or from any
// callable object (a lambda binding an object and one of its operations, say).
//
// Copies share one target and compare equal. A procedure that must be stored as a number (a
// window procedure read back through GetWindowLongA, a timer routine used as a timer id) gets an
// id from a registry of live procedures: from_id() of an id whose procedure has gone gives an
// empty Callback, never a dangling call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace win {

namespace detail {
// The registry behind Callback ids (callback.cpp). Ids are never reused; the registry holds its
// targets weakly, and a look-up with another signature's type finds nothing.
std::intptr_t register_callback(const std::shared_ptr<void>& target, const std::type_info& type);
std::shared_ptr<void> lookup_callback(std::intptr_t id, const std::type_info& type);
}  // namespace detail

template <class Sig>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;
  using Pointer = R (*)(Args...);

  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: 0 stands for no procedure, as in the calls that take one
  Callback(Pointer fn) {       // NOLINT: plain functions convert as they do for Windows' calls
    if (fn) m_target = std::make_shared<Target>(Target{Function(fn), reinterpret_cast<const void*>(fn)});
  }
  template <class F, class = std::enable_if_t<!std::is_convertible_v<F, Pointer> &&
                                              !std::is_same_v<std::decay_t<F>, Callback> &&
                                              std::is_invocable_r_v<R, F&, Args...>>>
  Callback(F&& fn)  // NOLINT: a bound callable is a procedure too
      : m_target(std::make_shared<Target>(Target{Function(std::forward<F>(fn)), nullptr})) {}

  explicit operator bool() const { return m_target != nullptr; }

  R operator()(Args... args) const {
    if (!m_target) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    return m_target->fn(std::forward<Args>(args)...);
  }

  // Two callbacks are equal when they are copies of one procedure, or the same plain function.
  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.m_target == b.m_target) return true;
    if (!a.m_target || !b.m_target) return false;
    return a.m_target->plain != nullptr && a.m_target->plain == b.m_target->plain;
  }

  // The procedure's number: stable for every copy, 0 for no procedure.
  std::intptr_t id() const {
    if (!m_target) return 0;
    if (m_target->id == 0) m_target->id = detail::register_callback(m_target, typeid(Target));
    return m_target->id;
  }

  // The live procedure behind a number from id(); empty when it is gone or never was.
  static Callback from_id(std::intptr_t id) {
    Callback c;
    c.m_target = std::static_pointer_cast<Target>(detail::lookup_callback(id, typeid(Target)));
    return c;
  }

 private:
  struct Target {
    Function fn;
    const void* plain;       // the plain function it was made from, for equality
    std::intptr_t id = 0;    // assigned on first use of id()
  };
  std::shared_ptr<Target> m_target;
};

}  // namespace win
