/*
 * Works on header blocks and cookie lists as plain text. split_view cuts a text into views, and
 * header normalising, header look-up, cookie merging and cookie collecting are built on it. Cookie
 * lists use "; " between items: collect_response_cookies leaves one after its last item,
 * cut_final_separator removes it, and merge_cookies accepts a list with or without it. Nothing is
 * kept between calls.
 */
#include "support/http_headers.h"

#include <algorithm>
#include <cctype>

#include "support/text_search.h"

namespace support {
namespace {

// The views point into `text`, which must outlive them. An empty text gives one empty part, and a
// separator at the end gives an empty last part. The separator must not be empty, or the loop
// would not advance.
std::vector<std::string_view> split_view(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t end = text.find(separator, i);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(i, end - i));
    i = end + separator.size();
  }
  return parts;
}

}  // namespace

std::string trim_spaces(std::string_view text) {
  const std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(text.substr(b, text.find_last_not_of(' ') - b + 1));
}

std::string http_verb(int method) {
  static const char* const verbs[] = {"GET", "POST", "HEAD", "PUT", "OPTIONS", "DELETE", "TRACE", "CONNECT"};
  return method >= 0 && method <= 7 ? verbs[method] : "GET";
}

std::size_t find_ignoring_case(std::string_view text, std::string_view needle) {
  auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
  // An empty needle is found at 0, even in an empty text.
  return it == text.end() && !needle.empty() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

bool contains_ignoring_case(std::string_view text, std::string_view needle) {
  return find_ignoring_case(text, needle) != std::string_view::npos;
}

std::string capitalize_header_word(std::string_view word) {
  std::string out(word);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

std::string normalize_header_names(std::string_view block) {
  std::string out;
  bool first = true;
  for (std::string_view line : split_view(block, "\r\n")) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string name;
    bool first_word = true;
    for (std::string_view word : split_view(line.substr(0, colon), "-")) {
      if (!first_word) name += '-';
      // Just the first letter of a word changes: "user-AGENT" becomes "User-AGENT".
      name += capitalize_header_word(word);
      first_word = false;
    }
    if (!first) out += "\r\n";
    out += name;
    out.append(line.substr(colon));
    first = false;
  }
  return out;
}

std::string header_value(std::string_view block, std::string_view name) {
  for (std::string_view line : split_view(block, "\r\n")) {
    if (line.substr(0, name.size()) == name) return text_after_marker(line, std::string(name) + ": ");
  }
  return {};
}

std::string cookie_name(std::string_view item) {
  const std::size_t eq = item.find('=');
  return trim_spaces(eq == std::string_view::npos ? item : item.substr(0, eq));
}

bool find_cookie(const std::vector<std::string>& items, std::string_view name) {
  return std::any_of(items.begin(), items.end(), [&](const std::string& item) { return cookie_name(item) == name; });
}

// New cookies go first and win by name: jar "a=1; b=2" with "b=3; c=4" joins to "b=3; c=4; a=1".
std::string merge_cookies(std::string& jar, std::string_view new_cookies) {
  auto prepare = [](std::string_view text) {
    std::string t = trim_spaces(text);
    // Trimming has cut the space of a final "; "; it is put back so that the last item does not
    // keep the semicolon.
    if (!t.empty() && t.back() == ';') t += ' ';
    std::vector<std::string> items;
    if (t.empty()) return items;
    for (std::string_view part : split_view(t, "; ")) items.emplace_back(part);
    // A separator at the very end leaves no empty last item.
    if (!items.empty() && items.back().empty()) items.pop_back();
    return items;
  };
  const std::vector<std::string> old_items = prepare(jar);
  std::vector<std::string> merged = prepare(new_cookies);
  for (const std::string& item : old_items) {
    // `merged` grows as this runs, so of two jar cookies with one name the first stays.
    if (!find_cookie(merged, cookie_name(item))) merged.push_back(item);
  }
  std::string joined;
  for (const std::string& item : merged) {
    // Dropped after the merge, so a new "b=deleted" first keeps the jar's b out and then goes
    // itself.
    if (item.size() >= 8 && item.compare(item.size() - 8, 8, "=deleted") == 0) continue;
    joined += item;
    joined += "; ";
  }
  cut_final_separator(joined);
  jar = split_unique(joined, "; ");
  return jar;
}

void cut_final_separator(std::string& cookies) {
  if (cookies.size() >= 2 && cookies.compare(cookies.size() - 2, 2, "; ") == 0) cookies.erase(cookies.size() - 2);
}

void collect_response_cookies(std::string_view headers, std::string& cookies, std::string* location,
                              void (*after_line)()) {
  for (std::string_view line : split_view(headers, "\r\n")) {
    const std::size_t sep = line.find(": ");
    // Without ": " sep is npos and the whole line is compared. Upper and lower case matter here,
    // unlike in the Location test.
    if (line.substr(0, sep) == "Set-Cookie") {
      std::string cookie;
      if (line.find(';') != std::string_view::npos) {
        cookie = text_between(line, "Set-Cookie:", ";");
      } else {
        cookie = std::string(line);
        const std::size_t at = find_ignoring_case(cookie, "Set-Cookie:");
        if (at != std::string::npos) cookie.erase(at, 11);
      }
      cookies += trim_spaces(cookie);
      cookies += "; ";
    }
    // Ten characters against a needle of ten: the line must begin with it, so "Content-Location: "
    // does not match. A later match replaces an earlier one.
    if (location && line.size() >= 10 && contains_ignoring_case(line.substr(0, 10), "Location: ")) {
      *location = std::string(line.substr(10));
    }
    if (after_line) after_line();
  }
}

}  // namespace support
