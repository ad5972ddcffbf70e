// ObjectVariable<T>: the cell through which the program designates a toolkit object.
//
// Operations that act on the variable itself rather than on the object (rebinding it, answering
// its address) receive it; every other operation works on the object it holds. A callback bound
// to an object hands its operation a temporary cell of its own, so rebinding through a callback
// never changes the program's variable.
#pragma once

namespace toolkit {

template <class T>
class ObjectVariable {
 public:
  ObjectVariable() = default;
  explicit ObjectVariable(T* object) : m_object(object) {}

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  T& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

  // The variable designates another object from now on; neither object changes.
  void rebind(T* object) { m_object = object; }

 private:
  T* m_object = nullptr;
};

}  // namespace toolkit
