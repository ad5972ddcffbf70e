/*
 * Wraps a script control and passes calls on to it, turning results into text. The control sits in
 * a shared pointer, so copies see one another's language, code, settings and last error. Each
 * constructor calls com_initialize and the destructor calls com_uninitialize; assignment calls
 * neither, since its object already made its own call.
 */
#include "support/script_host.h"

#include "support/com_apartment.h"

namespace support {

ScriptHost::ScriptHost() : m_control(std::make_shared<com::ScriptControl>()) {
  com_initialize();
  m_control->set_language("JScript");
}

ScriptHost::~ScriptHost() {
  // Gives up this reference first, so that a control with no other owner is gone before the COM
  // call below.
  m_control.reset();
  com_uninitialize();
}

ScriptHost::ScriptHost(const ScriptHost& other) : m_control(other.m_control) { com_initialize(); }

ScriptHost& ScriptHost::operator=(const ScriptHost& other) {
  m_control = other.m_control;
  return *this;
}

bool ScriptHost::execute_statement(const std::string& statement) { return m_control->execute_statement(statement); }

std::string ScriptHost::eval(const std::string& expression) { return m_control->eval(expression).to_text(); }

void ScriptHost::reset() { m_control->reset(); }

std::string ScriptHost::error_text() const {
  return m_control->last_error() == 0 ? std::string() : m_control->error_description();
}

std::string ScriptHost::run(const std::string& name, const std::vector<std::optional<com::Variant>>& args) {
  std::vector<com::Variant> given;
  for (const auto& arg : args) {
    // A gap ends the list, so the arguments a, none, b pass only a.
    if (!arg || given.size() == 6) break;
    given.push_back(*arg);
  }
  return m_control->run(name, given).to_text();
}

std::string ScriptHost::language(std::optional<int> kind) {
  // An empty optional equals neither 0 nor 1, so a call without kind only reads the language.
  if (kind == 0) m_control->set_language("JScript");
  if (kind == 1) m_control->set_language("vbs");
  return m_control->language();
}

long ScriptHost::timeout(std::optional<long> ms) {
  // A call without a value is not a plain read: it replaces a limit set earlier.
  m_control->set_timeout(ms.value_or(-1));
  return m_control->timeout();
}

long ScriptHost::state(std::optional<long> value) {
  if (value) m_control->set_state(*value);
  return m_control->state();
}

bool ScriptHost::allow_ui(std::optional<bool> value) {
  if (value) m_control->set_allow_ui(*value);
  return m_control->allow_ui();
}

std::uint32_t ScriptHost::site_hwnd(std::optional<std::uint32_t> hwnd) {
  if (hwnd) m_control->set_site_hwnd(*hwnd);
  return m_control->site_hwnd();
}

void ScriptHost::add_code(const std::string& code) { m_control->add_code(code); }

}  // namespace support
