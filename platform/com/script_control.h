// The script control automation object as a C++ class: a JScript engine (on Duktape) in the
// program. Code and values cross into the engine in its own form of UTF-8 (CESU-8, UTF-16 units
// written one by one) and come back as code-page-936 text: a character beyond U+FFFF that the
// code page lacks comes back as one '?'.
// A failed call leaves its error (last_error, error_description) and has no other effect.
// Only JScript is available; another language is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/variant.h"

namespace com {

class ScriptControl {
 public:
  ScriptControl();
  ~ScriptControl();
  ScriptControl(const ScriptControl&) = delete;
  ScriptControl& operator=(const ScriptControl&) = delete;

  // "JScript" or "JavaScript" (any case); setting it starts a fresh engine.
  const std::string& language() const { return m_language; }
  bool set_language(const std::string& language);

  bool add_code(const std::string& code);
  bool execute_statement(const std::string& statement);
  // The value of the expression (the last statement's value when the text holds several).
  Variant eval(const std::string& expression);
  // Calls the named global function with the arguments, in order.
  Variant run(const std::string& name, const std::vector<Variant>& args = {});
  // Drops the code added so far and starts a fresh engine.
  void reset();

  // Properties the object keeps for its callers; the engine here sets no run-time limit.
  long timeout() const { return m_timeout; }
  void set_timeout(long ms) { m_timeout = ms; }
  long state() const { return m_state; }
  void set_state(long value) { m_state = value; }
  bool allow_ui() const { return m_allow_ui; }
  void set_allow_ui(bool value) { m_allow_ui = value; }
  std::uint32_t site_hwnd() const { return m_site_hwnd; }
  void set_site_hwnd(std::uint32_t hwnd) { m_site_hwnd = hwnd; }

  // The error of the last failed call, 0 when the last call succeeded.
  std::int32_t last_error() const { return m_last_error; }
  const std::string& error_description() const { return m_error_description; }

 private:
  bool ensure_engine();
  void close_engine();
  bool take_error(bool failed);

  void* m_heap = nullptr;  // the engine, made when first needed
  std::string m_language = "JScript";
  long m_timeout = 10000;
  long m_state = 0;
  bool m_allow_ui = true;
  std::uint32_t m_site_hwnd = 0;
  std::int32_t m_last_error = 0;
  std::string m_error_description;
};

}  // namespace com
