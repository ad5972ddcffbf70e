// ScriptHost: a JScript engine in the program (the script control), for running short scripts
// and script routines such as encodeURI. A failed call leaves its error for error_text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/script_control.h"
#include "platform/com/variant.h"

namespace support {

class ScriptHost {
 public:
  ScriptHost();
  ~ScriptHost();
  // The copy is a second reference to the same engine.
  ScriptHost(const ScriptHost& other);
  ScriptHost& operator=(const ScriptHost& other);

  bool execute_statement(const std::string& statement);
  std::string eval(const std::string& expression);
  void reset();
  // The message of the last failed call's error, empty when the last call succeeded.
  std::string error_text() const;
  std::shared_ptr<com::ScriptControl> com_object() const { return m_control; }
  // Calls the routine with the given arguments up to the first missing one (at most six).
  std::string run(const std::string& name, const std::vector<std::optional<com::Variant>>& args = {});
  // kind 0 JScript, 1 VBScript (not available here: the language stays), other or none: unchanged.
  std::string language(std::optional<int> kind = std::nullopt);
  // Always writes the time-out (-1, no limit, when none is given) and returns it.
  long timeout(std::optional<long> ms = std::nullopt);
  long state(std::optional<long> value = std::nullopt);
  bool allow_ui(std::optional<bool> value = std::nullopt);
  std::uint32_t site_hwnd(std::optional<std::uint32_t> hwnd = std::nullopt);
  void add_code(const std::string& code);

 private:
  std::shared_ptr<com::ScriptControl> m_control;
};

}  // namespace support
