// Runs a pattern over code-page-936 text by converting pattern and subject to UTF-8, matching
// there with PCRE2 and converting the results back. The compiled pattern is built on first use and
// cached in m_code; setters that affect compilation drop it, so the next call builds it again.
// execute, test and replace all go through compile and then find_all, whose offsets are UTF-8
// bytes and must not reach callers unconverted. The code unit width has to be defined before
// pcre2.h is included.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/com/reg_exp.h"

#include <pcre2.h>

#include <memory>

#include "platform/win/codepage.h"

namespace com {
namespace {

constexpr std::int32_t E_SYNTAX = static_cast<std::int32_t>(0x800A1399);

// The class holds the code as a void pointer, so its header does not need pcre2.h.
pcre2_code* code_of(void* p) { return static_cast<pcre2_code*>(p); }

// Bytes of the code-page-936 form of the UTF-8 text in [begin, end).
long ansi_bytes(const std::string& utf8, std::size_t begin, std::size_t end) {
  return static_cast<long>(win::utf8_to_ansi(std::string_view(utf8).substr(begin, end - begin)).size());
}

// Steps over continuation bytes (10xxxxxx), since in UTF mode a search must start on a character
// boundary. At the end of the text it returns size + 1, which ends the loop in find_all.
std::size_t next_char(const std::string& utf8, std::size_t i) {
  ++i;
  while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Offsets are bytes of the UTF-8 subject, and groups[0] is group 1.
struct Found {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::vector<std::pair<std::size_t, std::size_t>> groups;  // PCRE2_UNSET for no part
};

}  // namespace

RegExp::RegExp() = default;

RegExp::~RegExp() { reset_code(); }

void RegExp::reset_code() {
  if (m_code) pcre2_code_free(code_of(m_code));
  // Null is what tells compile to build the pattern again.
  m_code = nullptr;
}

void RegExp::set_pattern(const std::string& pattern) {
  m_pattern = pattern;
  reset_code();
}

void RegExp::set_ignore_case(bool value) {
  m_ignore_case = value;
  reset_code();
}

void RegExp::set_multiline(bool value) {
  m_multiline = value;
  reset_code();
}

// Read at match time and not a compile option, so the compiled pattern is kept.
void RegExp::set_global(bool value) { m_global = value; }

// Sets the error only on failure; the public calls clear it once they succeed. After a failure
// m_code stays null, so the next call tries again.
bool RegExp::compile() {
  if (m_code) return true;
  const std::string pattern = win::ansi_to_utf8(m_pattern);
  uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALLOW_EMPTY_CLASS;
  if (m_ignore_case) options |= PCRE2_CASELESS;
  // Without PCRE2_DOLLAR_ENDONLY, "a$" would also match before a final line break.
  options |= m_multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
  std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  // CR, LF and CR LF end a line, for "." and for multi-line anchors.
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset,
                         context.get());
  if (!m_code) {
    m_last_error = E_SYNTAX;
    return false;
  }
  return true;
}

namespace {

// Every match (or the first) of the compiled pattern in the UTF-8 subject; an empty match moves
// the next search on by one character.
std::vector<Found> find_all(pcre2_code* code, const std::string& subject, bool global) {
  std::vector<Found> found;
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create_from_pattern(code, nullptr), &pcre2_match_data_free);
  std::size_t start = 0;
  // The bound includes the end of the subject, so an empty match there is found: "x*" on "ab"
  // matches at 0, 1 and 2. Passing a start offset instead of a cut string lets "^" and look-behind
  // see the text before it.
  while (start <= subject.size()) {
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0,
                               data.get(), nullptr);
    if (rc < 0) break;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    const uint32_t pairs = pcre2_get_ovector_count(data.get());
    Found f;
    f.begin = ov[0];
    f.end = ov[1];
    uint32_t groups = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groups);
    for (uint32_t g = 1; g <= groups; ++g) {
      // rc is one more than the highest group that was set. For "(a)|(b)" on "a" it is 2, so group
      // 2 is recorded as unset and the list still has one entry per group.
      if (g < pairs && static_cast<uint32_t>(rc) > g && ov[2 * g] != PCRE2_UNSET) {
        f.groups.emplace_back(ov[2 * g], ov[2 * g + 1]);
      } else {
        f.groups.emplace_back(PCRE2_UNSET, PCRE2_UNSET);
      }
    }
    found.push_back(f);
    if (!global) break;
    start = f.end > f.begin ? f.end : next_char(subject, f.end);
  }
  return found;
}

}  // namespace

bool RegExp::execute(const std::string& subject, MatchCollection& matches) {
  matches.clear();
  if (!compile()) return false;
  const std::string text = win::ansi_to_utf8(subject);
  std::size_t counted = 0;  // the subject's bytes are counted once, match after match
  long offset = 0;
  for (const Found& f : find_all(code_of(m_code), text, m_global)) {
    Match m;
    m.value = win::utf8_to_ansi(std::string_view(text).substr(f.begin, f.end - f.begin));
    // Only the stretch since the previous match's start is converted, which relies on matches
    // coming in ascending order. Two Chinese characters before a match are 6 bytes in UTF-8 but
    // add 4 here.
    offset += ansi_bytes(text, counted, f.begin);
    counted = f.begin;
    m.first_index = offset;
    m.length = static_cast<long>(m.value.size());
    for (const auto& [b, e] : f.groups) {
      m.sub_matches.push_back(b == PCRE2_UNSET ? std::string() : win::utf8_to_ansi(std::string_view(text).substr(b, e - b)));
    }
    matches.push_back(std::move(m));
  }
  m_last_error = 0;
  return true;
}

bool RegExp::test(const std::string& subject) {
  if (!compile()) return false;
  m_last_error = 0;
  // One match answers the question, so the search stops there whatever Global says.
  return !find_all(code_of(m_code), win::ansi_to_utf8(subject), false).empty();
}

std::string RegExp::replace(const std::string& subject, const std::string& replacement) {
  if (!compile()) return subject;
  const std::string text = win::ansi_to_utf8(subject);
  const std::string with = win::ansi_to_utf8(replacement);
  std::string out;
  std::size_t copied = 0;
  for (const Found& f : find_all(code_of(m_code), text, m_global)) {
    // Copies the untouched text between the previous match and this one.
    out.append(text, copied, f.begin - copied);
    auto group = [&](std::size_t n) {
      const auto& [b, e] = f.groups[n - 1];
      // A group that took no part inserts nothing.
      if (b != PCRE2_UNSET) out.append(text, b, e - b);
    };
    for (std::size_t i = 0; i < with.size(); ++i) {
      // A dollar sign at the very end has nothing to select and is copied. Comparing single bytes
      // works because UTF-8 never uses ASCII values inside a longer character.
      if (with[i] != '$' || i + 1 >= with.size()) {
        out += with[i];
        continue;
      }
      const char next = with[i + 1];
      if (next == '$') {
        out += '$';
        ++i;
      } else if (next == '&') {
        out.append(text, f.begin, f.end - f.begin);
        ++i;
      } else if (next == '`') {
        // Taken from the original subject, not from the output, so earlier replacements do not
        // show up here.
        out.append(text, 0, f.begin);
        ++i;
      } else if (next == '\'') {
        out.append(text, f.end);
        ++i;
      } else if (next >= '0' && next <= '9') {
        const std::size_t one = static_cast<std::size_t>(next - '0');
        const bool two_digits = i + 2 < with.size() && with[i + 2] >= '0' && with[i + 2] <= '9';
        const std::size_t both = two_digits ? one * 10 + static_cast<std::size_t>(with[i + 2] - '0') : 0;
        // Two digits win only if that group exists. With 3 groups, "$12" is group 1 followed by
        // "2"; "$01" is group 1.
        if (two_digits && both >= 1 && both <= f.groups.size()) {
          group(both);
          i += 2;
        } else if (one >= 1 && one <= f.groups.size()) {
          group(one);
          ++i;
        } else {
          // Only the dollar sign is written; the digit is copied on the next round, so "$0" stays
          // as it is.
          out += '$';
        }
      } else {
        out += '$';
      }
    }
    copied = f.end;
  }
  // With no match, copied is still 0 and this appends the whole subject.
  out.append(text, copied);
  m_last_error = 0;
  return win::utf8_to_ansi(out);
}

}  // namespace com
