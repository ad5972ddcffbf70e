// A value crossing between the program and an automation object: empty, null, a truth value, a
// number or a text (code-page-936 text), with the scripting engines' conversions to text and number.
#pragma once

#include <string>

namespace com {

class Variant {
 public:
  enum class Type { Empty, Null, Boolean, Number, String };

  Variant() = default;
  Variant(bool value) : m_type(Type::Boolean), m_number(value ? 1 : 0) {}  // NOLINT: values convert as in the object calls
  Variant(int value) : m_type(Type::Number), m_number(value) {}            // NOLINT
  Variant(long value) : m_type(Type::Number), m_number(static_cast<double>(value)) {}  // NOLINT
  Variant(double value) : m_type(Type::Number), m_number(value) {}         // NOLINT
  Variant(std::string value) : m_type(Type::String), m_text(std::move(value)) {}  // NOLINT
  Variant(const char* value) : m_type(Type::String), m_text(value ? value : "") {}  // NOLINT
  static Variant null() {
    Variant v;
    v.m_type = Type::Null;
    return v;
  }

  Type type() const { return m_type; }
  bool is_empty() const { return m_type == Type::Empty; }
  // Text as the engines write it: "" for empty and null, "true"/"false", 200 as "200", 0.5 as "0.5".
  std::string to_text() const;
  // Number as the engines read it: a text that is not a number gives NaN, empty and null 0.
  double to_number() const;
  bool to_bool() const;

 private:
  Type m_type = Type::Empty;
  double m_number = 0;
  std::string m_text;
};

// A number as the scripting engines write it (shortest round-trip digits, "NaN", "Infinity").
std::string number_text(double value);

}  // namespace com
