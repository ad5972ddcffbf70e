// Header and cookie helpers the three HTTP clients share: header-name normalising, header look-up,
// the cookie jar merge, and reading the cookies and the redirect target out of a response's
// header block.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace support {

// The verb of a method number: 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 OPTIONS, 5 DELETE, 6 TRACE,
// 7 CONNECT; any other number GET.
std::string http_verb(int method);

// Each line's name (before its first ':') with every dash-separated word capitalised; lines
// without ':' are dropped; lines joined with CR LF, none after the last.
std::string normalize_header_names(std::string_view block);
std::string capitalize_header_word(std::string_view word);
// What follows "name: " in the first line that starts with the name (case-sensitive).
std::string header_value(std::string_view block, std::string_view name);

// Merges new cookies into the jar (a new cookie replaces the jar's one of the same name, the
// jar's others follow the new ones, "=deleted" cookies go), writes the result into the jar and
// returns it.
std::string merge_cookies(std::string& jar, std::string_view new_cookies);
std::string cookie_name(std::string_view item);
bool find_cookie(const std::vector<std::string>& items, std::string_view name);

// Walks a response's header lines: each Set-Cookie value (up to its first ';', trimmed) is
// appended to `cookies` followed by "; "; with `location`, a "Location: " line's rest goes there.
// `after_line` runs after each line. The caller cuts the final "; ".
void collect_response_cookies(std::string_view headers, std::string& cookies, std::string* location,
                              void (*after_line)() = nullptr);
// Cuts one final "; " from the text.
void cut_final_separator(std::string& cookies);

// The text without spaces at either end.
std::string trim_spaces(std::string_view text);

// Whether (and where) the needle occurs in the text, letters compared without regard to case.
bool contains_ignoring_case(std::string_view text, std::string_view needle);
std::size_t find_ignoring_case(std::string_view text, std::string_view needle);  // npos when absent

}  // namespace support
