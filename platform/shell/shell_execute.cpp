/*
 * Verb, parameters and link are checked first, so a refused call never asks the window manager for
 * its back end.
 */
#include "platform/shell/shell_execute.h"

#include <string>

#include "platform/display/backend.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

// Folds ASCII letters alone, whatever the locale: "OPEN" passes like "open", a null or empty verb
// passes too, "print" does not.
bool is_open_verb(const char* verb) {
  if (!verb || !*verb) return true;
  std::string v = verb;
  for (char& c : v) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return v == "open";
}

HINSTANCE answer(INT_PTR code) { return static_cast<HINSTANCE>(code); }

}  // namespace

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char* parameters, const char*, int) {
  if (!file || !is_open_verb(verb) || (parameters && *parameters) || !display::is_openable_link(file)) {
    return answer(SE_ERR_ACCESSDENIED);
  }
  auto* b = detail::WindowManager::instance().backend();
  if (!b || !b->open_link(file)) return answer(SE_ERR_NOASSOC);
  return answer(kShellExecuteSucceeded);
}

}  // namespace win
