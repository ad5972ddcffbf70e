// The registered window classes. Names compare without regard to case, and a class belongs to the
// module it was registered with; module 0 finds a class of any module.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/window.h"

namespace win::detail {

class WindowClassRegistry {
 public:
  // 0 with ERROR_CLASS_ALREADY_EXISTS when the module has a class of that name.
  ATOM add(const WNDCLASSEXA& wc);
  // Fails while windows of the class exist.
  bool remove(const char* name, HINSTANCE instance);
  std::shared_ptr<WindowClass> find(const char* name, HINSTANCE instance) const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<WindowClass>> m_classes;
  ATOM m_next_atom = 0xC000;
};

// Upper-cases ASCII letters: class and property names ignore case.
std::string fold_case(const char* text);

}  // namespace win::detail
