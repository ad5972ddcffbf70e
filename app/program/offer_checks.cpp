#include "app/program/offer_checks.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace app {
namespace {

// The parts of a dotted version as digit texts without leading zeros ("0" is ""); nullopt for
// no version: an empty text, an empty part ("1..2", "1.") or anything but digits and dots.
std::optional<std::vector<std::string>> version_parts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string part = text.substr(start, dot - start);
    if (part.empty()) return std::nullopt;
    for (const char ch : part) {
      if (!std::isdigit(static_cast<unsigned char>(ch))) return std::nullopt;
    }
    parts.push_back(part.substr(std::min(part.find_first_not_of('0'), part.size())));
    if (dot == text.size()) return parts;
    start = dot + 1;
  }
}

// -1, 0 or 1 as the digit text a is below, equal to or above b (no leading zeros in either).
int compare_numbers(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool version_is_newer(const std::string& announced, const std::string& own) {
  const auto a = version_parts(announced);
  const auto b = version_parts(own);
  if (!a || !b) return false;
  const std::size_t n = std::max(a->size(), b->size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& x = i < a->size() ? (*a)[i] : std::string();
    const std::string& y = i < b->size() ? (*b)[i] : std::string();
    if (const int c = compare_numbers(x, y); c != 0) return c > 0;
  }
  return false;
}

bool is_https_address(const std::string& url) {
  static const std::string scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  for (const char ch : url) {
    if (static_cast<unsigned char>(ch) <= ' ') return false;
  }
  return url[scheme.size()] != '/';
}

}  // namespace app
