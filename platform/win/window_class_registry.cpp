#include "platform/win/window_class_registry.h"

#include <cctype>

#include "platform/win/kernel.h"

namespace win::detail {

std::string fold_case(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

ATOM WindowClassRegistry::add(const WNDCLASSEXA& wc) {
  if (!wc.lpszClassName || !*wc.lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard lock(m_mutex);
  std::string key = fold_case(wc.lpszClassName);
  for (const auto& c : m_classes) {
    if (fold_case(c->name.c_str()) == key && c->instance == wc.hInstance) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc.lpszClassName;
  c->atom = m_next_atom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->small_icon = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  c->menu_name = wc.lpszMenuName ? wc.lpszMenuName : "";
  m_classes.push_back(c);
  return c->atom;
}

bool WindowClassRegistry::remove(const char* name, HINSTANCE instance) {
  std::lock_guard lock(m_mutex);
  std::string key = fold_case(name);
  for (auto it = m_classes.begin(); it != m_classes.end(); ++it) {
    if (fold_case((*it)->name.c_str()) != key || (*it)->instance != instance) continue;
    if ((*it)->window_count > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return false;
    }
    m_classes.erase(it);
    return true;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return false;
}

std::shared_ptr<WindowClass> WindowClassRegistry::find(const char* name, HINSTANCE instance) const {
  std::lock_guard lock(m_mutex);
  std::string key = fold_case(name);
  std::shared_ptr<WindowClass> any;
  for (const auto& c : m_classes) {
    if (fold_case(c->name.c_str()) != key) continue;
    if (c->instance == instance) return c;
    if (!any) any = c;
  }
  // A class registered for module 0 (or another) serves every module, as the program's own
  // module and 0 name the same one here.
  return any;
}

}  // namespace win::detail
