// JsonObject: one JSON value, read and changed by path, kept in a script engine's variable (the
// script control). Paths are script paths below the value: "msg['app_bb']", "[0]", "" for the
// whole value. Texts stored by set, append and set_item keep each backslash as U+2400 inside the
// engine; every text read back turns it into a backslash again (escaped, in JSON text). JSON text
// read back writes a character that code page 936 lacks as a \uXXXX escape (a surrogate pair for
// one beyond U+FFFF), so it parses back to the same value; plain text writes it as one '?'.
//
// Failures are quiet: a script error or a missing engine gives the empty text, 0 or false.
// Objects are used on the thread that made them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/com/script_control.h"
#include "platform/com/variant.h"

namespace support {

class JsonObject {
 public:
  JsonObject() = default;
  ~JsonObject();
  // The copy shares the engine (until either side parses again).
  JsonObject(const JsonObject& other);
  JsonObject& operator=(const JsonObject& other);

  // Starts a fresh engine with the helper script and an empty object in the variable.
  void create();
  // Parses JSON text as data (never as code) into the variable on a fresh engine: true for any
  // JSON text ("null", a number or a text too), false when the text is not JSON (the value is
  // then null).
  bool parse(const std::string& text);
  com::Variant clear();
  std::string to_text();
  // raw: the value is script text (merged into an existing value); otherwise a text stored as is.
  void set(std::string path, const std::string& value, bool raw = false);
  void eval_into(std::string path, const std::string& expression);
  // Normalises the path in place (below the variable) and tells whether it holds a value.
  bool exists(std::string& path);
  // 0 null or absent, 6 text, 5 array, 4 object, 2 number, 1 truth value, -1 anything else.
  int type_of(std::string path);
  std::string get_text(std::string path, bool as_json = false);
  int member_names(std::vector<std::string>& names, std::string path);
  int count(std::string path);
  JsonObject get_value(std::string path);
  void append(const std::string& value, std::string path, bool raw = false);
  JsonObject item(int index, std::string path);
  std::string item_text(int index, std::string path, bool as_json = false);
  void set_item(int index, std::string path, const std::string& value, bool raw = false);
  void remove_item(int index, std::string path);
  void remove_member(std::string path);
  void set_raw(std::string path, double number);
  double eval_raw(std::string path);
  std::string stringify_member(std::string path);
  std::shared_ptr<com::ScriptControl> script_control() const { return m_script; }

  const std::string& variable_name() const { return m_variable_name; }
  void set_variable_name(const std::string& name) { m_variable_name = name; }

 private:
  com::Variant eval(const std::string& expression);
  // The value at the (normalised) path as JSON text; characters the code page lacks stay
  // \uXXXX escapes.
  std::string json_text(const std::string& path);
  void release();

  std::string m_variable_name;
  std::shared_ptr<com::ScriptControl> m_script;
  int m_com_initialized = 0;  // CoInitialize calls of this object not yet balanced
};

// Names the variable "da" and creates the engine; every user calls it on a fresh object.
void json_object_init(JsonObject& object);

// The text as a single-quoted script text literal's content: backslash, quotes, CR and LF escaped.
std::string escape_script_text(const std::string& text);

}  // namespace support
