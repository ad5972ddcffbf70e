/*
 * Converts a tagged value to text, number or truth value by the script engines' rules. Booleans
 * and numbers share m_number, so the type tag decides how it is read, and to_bool builds on
 * to_number for everything but text.
 */
#include "platform/com/variant.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace com {

std::string number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Negative zero compares equal too, so it loses its sign.
  if (value == 0) return "0";
  // The shortest form may pick an exponent, "1e+05" for 100000, so whole numbers below 1e21 are
  // written out in full.
  if (std::fabs(value) < 1e21 && value == std::trunc(value)) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    return std::string(buffer, end);
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string Variant::to_text() const {
  switch (m_type) {
    case Type::Empty:
    case Type::Null:
      return {};
    case Type::Boolean:
      return m_number != 0 ? "true" : "false";
    case Type::Number:
      return number_text(m_number);
    case Type::String:
      return m_text;
  }
  return {};
}

double Variant::to_number() const {
  switch (m_type) {
    case Type::Empty:
    case Type::Null:
      return 0;
    case Type::Boolean:
    case Type::Number:
      return m_number;
    case Type::String: {
      std::size_t b = m_text.find_first_not_of(" \t\r\n");
      if (b == std::string::npos) return 0;
      std::size_t e = m_text.find_last_not_of(" \t\r\n");
      const std::string t = m_text.substr(b, e - b + 1);
      char* end = nullptr;
      const double v = std::strtod(t.c_str(), &end);
      // The whole trimmed text must be used up: " 12 " gives 12, "12px" gives NaN.
      return end == t.c_str() + t.size() ? v : std::nan("");
    }
  }
  return 0;
}

bool Variant::to_bool() const {
  // Only the length counts, so "0" and "false" are true.
  if (m_type == Type::String) return !m_text.empty();
  const double v = to_number();
  return v != 0 && !std::isnan(v);
}

}  // namespace com
