/*
 * Keeps integers in window properties by casting them to and from the handle type; reading narrows
 * to 32 bits.
 */
#include "toolkit/core/window_properties.h"

#include "platform/win/user.h"

namespace toolkit {

std::int32_t get_prop(win::HWND window, const char* name) {
  return static_cast<std::int32_t>(win::GetPropA(window, name));
}

void set_prop(win::HWND window, const char* name, std::int64_t value) {
  win::SetPropA(window, name, static_cast<win::HANDLE>(value));
}

}  // namespace toolkit
