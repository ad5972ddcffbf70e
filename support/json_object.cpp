#include "support/json_object.h"

#include <cstdlib>

#include "platform/win/codepage.h"
#include "support/com_apartment.h"

namespace support {
namespace {

// The helpers every engine gets: member counting and naming, merging, and the text read-outs
// that turn the stored U+2400 back into a backslash.
const char kHelperScript[] = R"js(
function get__count(c) {
  return Object.prototype.toString.call(c) === '[object Array]' ? c.length : 0;
}
function get__name_All(a) {
  if (Object.prototype.toString.call(a) !== '[object Object]') return '';
  var names = [];
  for (var k in a) {
    if (typeof a[k] !== 'function') names.push(k);
  }
  return names.join('\r\n');
}
function get__extend(target, source) {
  if (Object.prototype.toString.call(target) === '[object Array]') {
    for (var i = 0; i < source.length; i++) target.push(source[i]);
    return target;
  }
  for (var k in source) {
    var kind = typeof target[k];
    if (kind === 'object' && target[k] !== null) {
      target[k] = get__extend(target[k], source[k]);
    } else {
      target[k] = source[k];
    }
  }
  return target;
}
function json__text(v) {
  if (v === undefined || v === null) return '';
  return String(v).replace(str_reg, '\\');
}
function json__stringify(v) {
  var s = JSON.stringify(v);
  if (s === undefined) return '';
  return s.replace(str_reg, '\\\\').replace(/[\u0080-\uffff]/g, function (c) {
    return '\\u' + ('000' + c.charCodeAt(0).toString(16)).slice(-4);
  });
}
)js";

// Whether the two bytes at `i` read as one double-byte character when the script text is
// decoded; otherwise the second byte is a character of its own (and may be a quote).
bool double_byte_at(const std::string& text, std::size_t i) { return win::ansi_char_size(text, i) == 2; }

// JSON text from json__stringify, where every character beyond ASCII is a \uXXXX escape: those
// the code page has are written as themselves, the others stay escaped, so that the text parses
// back to the same value.
std::string json_in_code_page(const std::string& ascii) {
  std::string out;
  out.reserve(ascii.size());
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    if (ascii[i] != '\\' || i + 1 >= ascii.size()) {
      out += ascii[i];
      continue;
    }
    if (ascii[i + 1] == 'u' && i + 6 <= ascii.size()) {
      const std::string hex = ascii.substr(i + 2, 4);
      char* end = nullptr;
      const unsigned long unit = std::strtoul(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 4 && unit >= 0x80) {
        const char16_t wide[1] = {static_cast<char16_t>(unit)};
        char narrow[4];
        win::BOOL used = win::FALSE;
        const int n = win::WideCharToMultiByte(win::CP_ACP, 0, wide, 1, narrow, sizeof narrow, nullptr, &used);
        if (n > 0 && !used) {
          out.append(narrow, static_cast<std::size_t>(n));
          i += 5;
          continue;
        }
      }
    }
    out += ascii[i];  // an escape of its own: both characters are copied
    out += ascii[++i];
  }
  return out;
}

}  // namespace

std::string escape_script_text(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The second byte of a double-byte character is never a quote or backslash of its own.
    if (double_byte_at(text, i)) {
      out += c;
      out += text[++i];
      continue;
    }
    // A high byte that begins no character would pair with the byte written after it (an
    // escaping backslash among them): it goes in as the '?' it would read back as anyway.
    if (static_cast<unsigned char>(c) >= 0x81) {
      out += '?';
      continue;
    }
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out;
}

void json_object_init(JsonObject& object) {
  object.set_variable_name("da");
  object.create();
}

JsonObject::~JsonObject() { release(); }

JsonObject::JsonObject(const JsonObject& other) : m_variable_name(other.m_variable_name), m_script(other.m_script) {
  if (m_script) {
    com_initialize();
    ++m_com_initialized;
  }
}

JsonObject& JsonObject::operator=(const JsonObject& other) {
  if (this == &other) return *this;
  release();
  m_variable_name = other.m_variable_name;
  m_script = other.m_script;
  if (m_script) {
    com_initialize();
    ++m_com_initialized;
  }
  return *this;
}

void JsonObject::release() {
  m_script.reset();
  for (; m_com_initialized > 0; --m_com_initialized) com_uninitialize();
}

void JsonObject::create() {
  release();
  com_initialize();
  ++m_com_initialized;
  auto script = std::make_shared<com::ScriptControl>();
  if (!script->set_language("JavaScript") || !script->add_code(kHelperScript)) return;
  m_script = std::move(script);
  eval("var " + m_variable_name + " = {}, str_Code = String.fromCharCode(9216), str_reg = new RegExp(str_Code, 'g')");
  // The parser entry: the text reaches JSON.parse as a value, never as code.
  m_script->add_code("function json__load(t) { try { " + m_variable_name + " = JSON.parse(t); return true; } catch (e) { " +
                     m_variable_name + " = null; return false; } }");
}

com::Variant JsonObject::eval(const std::string& expression) {
  return m_script ? m_script->eval(expression) : com::Variant();
}

bool JsonObject::parse(const std::string& text) {
  create();
  if (!m_script) return false;
  eval("var " + m_variable_name + " = null");
  // Any JSON text counts, "null" and other values that are not objects included.
  return m_script->run("json__load", {com::Variant(text)}).to_bool();
}

com::Variant JsonObject::clear() { return eval(m_variable_name + " = {}"); }

std::string JsonObject::json_text(const std::string& path) {
  return json_in_code_page(eval("json__stringify(" + path + ")").to_text());
}

std::string JsonObject::to_text() { return json_text(m_variable_name); }

bool JsonObject::exists(std::string& path) {
  const bool own = !m_variable_name.empty() && path.compare(0, m_variable_name.size(), m_variable_name) == 0;
  if (!(own && eval(path + " != null").to_bool())) {
    if (path.empty()) {
      path = m_variable_name;
    } else if (path[0] == '[') {
      path = m_variable_name + path;
    } else {
      path = m_variable_name + "." + path;
    }
  }
  return eval(path + " != null").to_bool();
}

void JsonObject::set(std::string path, const std::string& value, bool raw) {
  const bool present = exists(path);
  if (raw) {
    const std::string code = value.empty() ? std::string("{}") : value;
    eval(present ? path + " = get__extend(" + path + ", " + code + ")" : path + " = eval(" + code + ")");
    return;
  }
  eval(path + " = '" + escape_script_text(value) + "'.replace(/\\\\/g, str_Code)");
}

void JsonObject::eval_into(std::string path, const std::string& expression) {
  exists(path);
  eval(path + " = eval(" + expression + ")");
}

int JsonObject::type_of(std::string path) {
  exists(path);
  const com::Variant absent = eval(path + " == null");
  if (absent.is_empty() || absent.to_bool()) return 0;  // a path that cannot be read holds nothing
  const std::string kind = eval("Object.prototype.toString.call(" + path + ")").to_text();
  if (kind == "[object String]") return 6;
  if (kind == "[object Array]") return 5;
  if (kind == "[object Object]") return 4;
  if (kind == "[object Number]") return 2;
  if (kind == "[object Boolean]") return 1;
  return -1;
}

std::string JsonObject::get_text(std::string path, bool as_json) {
  exists(path);
  return as_json ? json_text(path) : eval("json__text(" + path + ")").to_text();
}

int JsonObject::member_names(std::vector<std::string>& names, std::string path) {
  exists(path);
  names.clear();
  const std::string all = eval("get__name_All(" + path + ")").to_text();
  if (all.empty()) return 0;
  std::size_t i = 0;
  for (;;) {
    const std::size_t end = all.find("\r\n", i);
    names.push_back(all.substr(i, end - i));
    if (end == std::string::npos) break;
    i = end + 2;
  }
  return static_cast<int>(names.size());
}

int JsonObject::count(std::string path) {
  exists(path);
  return static_cast<int>(eval("get__count(" + path + ")").to_number());
}

JsonObject JsonObject::get_value(std::string path) {
  exists(path);
  JsonObject value;
  json_object_init(value);
  value.parse(json_text(path));
  return value;
}

void JsonObject::append(const std::string& value, std::string path, bool raw) {
  exists(path);
  // A text is stored as set stores it: escaped, so that it can never run as code.
  const std::string element = raw ? value : "'" + escape_script_text(value) + "'.replace(/\\\\/g, str_Code)";
  eval("if (Object.prototype.toString.call(" + path + ") != '[object Array]') { " + path + " = new Array() } " + path +
       ".push(" + element + ")");
}

JsonObject JsonObject::item(int index, std::string path) {
  exists(path);
  return get_value(path + "[" + std::to_string(index) + "]");
}

std::string JsonObject::item_text(int index, std::string path, bool as_json) {
  exists(path);
  const std::string element = path + "[" + std::to_string(index) + "]";
  return as_json ? json_text(element) : eval("json__text(" + element + ")").to_text();
}

void JsonObject::set_item(int index, std::string path, const std::string& value, bool raw) {
  exists(path);
  const std::string element = raw ? value : "'" + escape_script_text(value) + "'.replace(/\\\\/g, str_Code)";
  eval(path + "[" + std::to_string(index) + "] = " + element);
}

void JsonObject::remove_item(int index, std::string path) {
  exists(path);
  eval(path + ".splice(" + std::to_string(index) + ", 1)");
}

void JsonObject::remove_member(std::string path) {
  exists(path);
  eval("delete " + path);
}

void JsonObject::set_raw(std::string path, double number) {
  exists(path);
  eval(path + " = " + com::number_text(number));
}

double JsonObject::eval_raw(std::string path) {
  exists(path);
  return eval(path).to_number();
}

std::string JsonObject::stringify_member(std::string path) {
  exists(path);
  return json_text(path);
}

}  // namespace support
