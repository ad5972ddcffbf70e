// Boxed<T>: a member kept on the heap so that the header of the class holding it needs only a
// declaration of T. It copies as a plain member of type T would: a copy copies the value, an
// assignment (copy or move) assigns the value in place, so that T's own copy rules (copy_policy.h)
// apply as they would to a member held by value. A box is never empty, except one whose value a
// move construction took.
//
// The holder defines its constructors, assignments and destructor where T is complete (in its
// source file), since those of the box need T whole.
#pragma once

#include <memory>
#include <utility>

namespace toolkit {

template <class T>
class Boxed {
 public:
  Boxed() : m_value(std::make_unique<T>()) {}
  Boxed(const Boxed& other) : m_value(std::make_unique<T>(*other.m_value)) {}
  Boxed(Boxed&& other) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) *m_value = *other.m_value;
    return *this;
  }
  Boxed& operator=(Boxed&& other) {
    if (this != &other) *m_value = std::move(*other.m_value);
    return *this;
  }
  ~Boxed() = default;

  T& operator*() { return *m_value; }
  const T& operator*() const { return *m_value; }
  T* operator->() { return m_value.get(); }
  const T* operator->() const { return m_value.get(); }

 private:
  std::unique_ptr<T> m_value;
};

}  // namespace toolkit
