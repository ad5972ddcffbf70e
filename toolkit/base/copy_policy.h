// What a copy of an object does with each of its members, said where the member is declared, so
// that a class's copy constructor and copy assignment are the compiler's.
//
// - A plain member is a value: a copy takes it, an assignment replaces it.
// - Fresh<T, Release>: the object's alone, and let go of when another object is assigned over it.
//   A copy starts with T{}; an assignment first lets go of what the target held (Release, then
//   T{}: a handle wrapper frees its handle), and so does the end of the object. For what is bound
//   to the object itself: a layer, a cache, cached callbacks, a timer id, a pressed flag. Release
//   is also called on T{} and must do nothing there.
// - Kept<T>: the object's alone, and kept by it when another object is assigned over it. A copy
//   starts with T{}; an assignment leaves the target's untouched. For what runs on behalf of the
//   object until the object itself ends it: a tip window, a running timer, a snapshot it shows.
// - Fixed<T>: decided when the object is made (by its class). A copy is made with the same value;
//   an assignment leaves the target's untouched.
//
// Moving either wrapper moves its value (the source is left with T{}): a move is no copy, and
// std::exchange on a wrapped timer id answers the id. Assigning a plain T stores it.
//
// A wrapper of a class type derives from it, so that the member reads as the type it wraps; a
// wrapper of a scalar converts to a reference to it.
#pragma once

#include <type_traits>
#include <utility>

namespace toolkit {

// Release for a member whose T{} already lets go of everything (or that holds nothing to free).
struct NothingToRelease {
  template <class T>
  void operator()(T&) const {}
};

namespace copy_policy_detail {

// The wrapped value: the class itself as a base, or a scalar held and handed out by reference.
template <class T, bool = std::is_class_v<T>>
class Holder : public T {
 public:
  Holder() = default;
  Holder(T value) : T(std::move(value)) {}
  T& value() { return *this; }
  const T& value() const { return *this; }
};

template <class T>
class Holder<T, false> {
 public:
  Holder() = default;
  Holder(T value) : m_value(value) {}
  T& value() { return m_value; }
  const T& value() const { return m_value; }
  operator T&() { return m_value; }
  operator const T&() const { return m_value; }

 private:
  T m_value{};
};

// What Fresh and Kept share: the value is the object's own, so a copy starts with T{} and a move
// takes the value over.
template <class T>
class OwnValue : public Holder<T> {
 public:
  OwnValue() = default;
  OwnValue(T value) : Holder<T>(std::move(value)) {}
  OwnValue(const OwnValue&) : Holder<T>() {}
  OwnValue(OwnValue&& other) noexcept : Holder<T>(std::exchange(other.value(), T{})) {}
  OwnValue& operator=(const OwnValue&) = delete;
};

}  // namespace copy_policy_detail

template <class T, class Release = NothingToRelease>
class Fresh : public copy_policy_detail::OwnValue<T> {
 public:
  using copy_policy_detail::OwnValue<T>::OwnValue;
  Fresh() = default;
  Fresh(const Fresh&) = default;
  Fresh(Fresh&&) noexcept = default;
  Fresh& operator=(const Fresh& other) {
    if (this != &other) discard();
    return *this;
  }
  Fresh& operator=(Fresh&& other) noexcept {
    if (this != &other) {
      discard();
      this->value() = std::exchange(other.value(), T{});
    }
    return *this;
  }
  Fresh& operator=(T value) {
    Release{}(this->value());
    this->value() = std::move(value);
    return *this;
  }
  ~Fresh() { Release{}(this->value()); }

  // Lets go of what is held and starts again from T{}.
  void discard() {
    Release{}(this->value());
    this->value() = T{};
  }
};

template <class T>
class Kept : public copy_policy_detail::OwnValue<T> {
 public:
  using copy_policy_detail::OwnValue<T>::OwnValue;
  Kept() = default;
  Kept(const Kept&) = default;
  Kept(Kept&&) noexcept = default;
  Kept& operator=(const Kept&) { return *this; }
  Kept& operator=(Kept&& other) noexcept {
    if (this != &other) this->value() = std::exchange(other.value(), T{});
    return *this;
  }
  Kept& operator=(T value) {
    this->value() = std::move(value);
    return *this;
  }
};

template <class T>
class Fixed : public copy_policy_detail::Holder<T> {
  using Base = copy_policy_detail::Holder<T>;

 public:
  Fixed() = default;
  Fixed(T value) : Base(std::move(value)) {}
  Fixed(const Fixed&) = default;
  Fixed& operator=(const Fixed&) { return *this; }
  Fixed& operator=(T value) {
    this->value() = std::move(value);
    return *this;
  }
};

}  // namespace toolkit
