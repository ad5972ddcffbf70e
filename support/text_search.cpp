/*
 * Finds markers in texts at character boundaries and cuts out the pieces around them. Searcher
 * records where characters begin, then looks forward or backward; the marker functions and
 * split_unique turn its 1-based positions, with 0 for a miss, into substrings. The colon functions
 * scan bytes directly, and the array functions compare whole elements.
 */
#include "support/text_search.h"

#include <algorithm>
#include <unordered_set>

#include "platform/win/codepage.h"

namespace support {

namespace {

// Which bytes begin a character (the others are second bytes of double-byte characters).
std::vector<bool> character_starts(std::string_view text) {
  std::vector<bool> starts(text.size(), false);
  for (std::size_t i = 0; i < text.size();) {
    starts[i] = true;
    // The step must be at least 1 or the loop would not end. A double-byte character followed by A
    // gives true, false, true.
    i += win::ansi_char_size(text, i);
  }
  return starts;
}

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Holds views, so the text and the marker must outlive it. The constructor walks the whole text,
// so repeated searches should share one object, as split_unique does. Sizes are signed so that a
// marker longer than the text gives an empty loop rather than a wrapped index.
class Searcher {
 public:
  Searcher(std::string_view text, std::string_view marker, bool ignore_case)
      : m_text(text), m_marker(marker), m_ignore_case(ignore_case), m_starts(character_starts(text)) {}

  // The first occurrence beginning at or after byte p; 1-based position, 0 for none.
  long forward(long p) const {
    long n = size(m_text), m = size(m_marker);
    if (n == 0) return 0;
    p = std::max(p, 1L);
    if (m == 0) return p <= n ? p : 0;
    for (long i = p - 1; i + m <= n; ++i) {
      if (matches_at(i)) return i + 1;
    }
    return 0;
  }

  // The last occurrence lying wholly within the first p - 1 bytes; 1-based position, 0 for none.
  long backward(long p) const {
    long n = size(m_text), m = size(m_marker);
    // A hit must end before byte p: in "a:b:c" with p = 5 the limit is 4, and ":" is found at
    // position 4.
    long limit = std::min(p - 1, n);
    if (n == 0 || limit <= 0) return 0;
    if (m == 0) return 1;
    for (long i = limit - m; i >= 0; --i) {
      if (matches_at(i)) return i + 1;
    }
    return 0;
  }

 private:
  static long size(std::string_view s) { return static_cast<long>(s.size()); }

  bool matches_at(long i) const {
    if (!m_starts[static_cast<std::size_t>(i)]) return false;
    for (std::size_t k = 0; k < m_marker.size(); ++k) {
      std::size_t at = static_cast<std::size_t>(i) + k;
      char a = m_text[at], b = m_marker[k];
      // Letters fold only where they are characters of their own, never as second bytes.
      if (m_ignore_case && m_starts[at] && static_cast<unsigned char>(a) < 0x80) {
        a = fold(a);
        b = fold(b);
      }
      if (a != b) return false;
    }
    return true;
  }

  std::string_view m_text;
  std::string_view m_marker;
  bool m_ignore_case;
  std::vector<bool> m_starts;
};

// Turns id=#引号 into id=". The result can be shorter than the marker passed in, so offsets must use
// the result's size.
std::string with_quotes(std::string_view marker) {
  static const std::string quote_word = "#引号";
  std::string out;
  std::size_t at = 0;
  for (std::size_t hit = marker.find(quote_word); hit != std::string_view::npos; hit = marker.find(quote_word, at)) {
    out.append(marker.substr(at, hit - at));
    out.push_back('"');
    at = hit + quote_word.size();
  }
  out.append(marker.substr(at));
  return out;
}

std::string_view trim_spaces(std::string_view s) {
  std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string after(std::string_view text, long position, std::size_t marker_size) {
  if (position == 0) return {};
  return std::string(text.substr(static_cast<std::size_t>(position - 1) + marker_size));
}

std::string before(std::string_view text, long position) {
  if (position == 0) return {};
  return std::string(text.substr(0, static_cast<std::size_t>(position - 1)));
}

// Compares each element with those kept so far. This needs only == and keeps the order, but the
// time grows with the elements times the distinct ones.
template <class T>
int dedupe(std::vector<T>& array) {
  std::vector<T> kept;
  for (const T& v : array) {
    if (std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
  }
  array = std::move(kept);
  return static_cast<int>(array.size());
}

template <class T, class V>
int find_in(const std::vector<T>& array, const V& value) {
  auto it = std::find(array.begin(), array.end(), value);
  return it == array.end() ? -1 : static_cast<int>(it - array.begin()) + 1;
}

}  // namespace

std::string text_between(std::string_view text, std::string_view left, std::string_view right, int start,
                         bool ignore_case) {
  std::string left_marker = with_quotes(left);
  std::string right_marker = with_quotes(right);
  long found = Searcher(text, left_marker, ignore_case).forward(start < 2 ? 1 : start);
  // A missing marker and two adjacent markers both give the empty text, so a caller cannot tell
  // them apart.
  if (found == 0) return {};
  // For "a=[x]" with the markers [ and ], found is 3, from is 4 and to is 5, which cuts the one
  // byte x.
  long from = found + static_cast<long>(left_marker.size());
  long to = Searcher(text, right_marker, ignore_case).forward(from);
  if (to == 0) return {};
  return std::string(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from)));
}

// For "a.b.c" and ".", start 0 searches backward from 5 and gives "c"; start -1 searches forward
// from 1 and gives "b.c". The marker is taken literally here, with no word for a quote.
std::string text_after_marker(std::string_view text, std::string_view marker, int start, bool ignore_case) {
  Searcher searcher(text, marker, ignore_case);
  long n = static_cast<long>(text.size());
  long found = start >= 0 ? searcher.backward(n - start) : searcher.forward(-static_cast<long>(start));
  return after(text, found, marker.size());
}

// For "a.b." and ".", start 0 gives "a", while start -1 searches backward from 5 and gives "a.b".
std::string text_before_marker(std::string_view text, std::string_view marker, int start, bool ignore_case) {
  Searcher searcher(text, marker, ignore_case);
  long n = static_cast<long>(text.size());
  // Backward from -1 covers the whole text: the occurrence that ends it counts.
  long found = start >= 0 ? searcher.forward(start) : searcher.backward(n + 2 + start);
  return before(text, found);
}

std::string text_left_of_colon(std::string_view line) {
  // A byte search is enough: second bytes in code page 936 start at 0x40, above both the colon and
  // the space.
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  return std::string(trim_spaces(line.substr(0, colon)));
}

std::string text_right_of_colon(std::string_view line) {
  // Only the first colon splits, so "Host: a:80" gives "a:80".
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  return std::string(trim_spaces(line.substr(colon + 1)));
}

std::string split_unique(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  if (separator.empty()) {
    split_characters(text, parts);
  } else {
    Searcher searcher(text, separator, false);
    long from = 1, n = static_cast<long>(text.size());
    // A separator at the very end adds no empty part, but one at the start does: ",a," splits into
    // an empty part and "a".
    while (from <= n) {
      long at = searcher.forward(from);
      long end = at == 0 ? n + 1 : at;
      parts.emplace_back(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(end - from)));
      if (at == 0) break;
      from = at + static_cast<long>(separator.size());
    }
  }
  std::string out;
  std::unordered_set<std::string> seen;
  for (const std::string& part : parts) {
    if (!seen.insert(part).second) continue;
    out += part;
    out += separator;
  }
  // Drops the separator after the last part; min covers an empty text, which has none to drop.
  out.resize(out.size() - std::min(out.size(), separator.size()));
  return out;
}

int split_characters(std::string_view text, std::vector<std::string>& parts) {
  parts.clear();
  for (std::size_t i = 0; i < text.size();) {
    // The bounds test comes before the next byte is read, so a CR that ends the text is a part by
    // itself.
    const bool line_end = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    const std::size_t length = line_end ? 2 : win::ansi_char_size(text, i);
    parts.emplace_back(text.substr(i, length));
    i += length;
  }
  return static_cast<int>(parts.size());
}

int find_text_in_array(const std::vector<std::string>& array, std::string_view text) { return find_in(array, text); }

int find_int_in_array(const std::vector<std::int32_t>& array, std::int32_t value) { return find_in(array, value); }

int dedupe_text_array(std::vector<std::string>* texts, std::vector<std::int32_t>* numbers) {
  // When both arrays are given, only the texts are reduced and the numbers stay as they are.
  if (texts) return dedupe(*texts);
  if (numbers) return dedupe(*numbers);
  return 0;
}

}  // namespace support
