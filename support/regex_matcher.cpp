/*
 * Runs a regular expression over a text and answers questions about the stored result. execute
 * sets the pattern object, the subject and the matches; the query methods read those, so before
 * the first execute they give empty texts or zero counts. Copies share the pattern object and the
 * matches until one of them runs execute again, which replaces only its own members.
 */
#include "support/regex_matcher.h"

#include "support/com_apartment.h"

namespace support {

RegexMatcher::RegexMatcher() { ensure_com_initialized(); }

RegexMatcher::~RegexMatcher() { com_uninitialize(); }

RegexMatcher::RegexMatcher(const RegexMatcher& other)
    : m_regexp(other.m_regexp), m_matches(other.m_matches), m_subject(other.m_subject) {
  ensure_com_initialized();
}

// Unlike the copy constructor, this makes no COM call: the object already made its own when it was
// constructed.
RegexMatcher& RegexMatcher::operator=(const RegexMatcher& other) {
  m_regexp = other.m_regexp;
  m_matches = other.m_matches;
  m_subject = other.m_subject;
  return *this;
}

bool RegexMatcher::execute(const std::string& pattern, const std::string& subject, bool case_sensitive,
                           bool multi_line, bool global, bool translate_quote_marker) {
  m_regexp = std::make_shared<com::RegExp>();
  // Dropped first, so that a pattern that does not compile leaves a match count of 0 instead of
  // the previous matches.
  m_matches.reset();
  std::string text;
  if (translate_quote_marker) {
    const std::string marker = "#引号";
    std::size_t from = 0;
    for (std::size_t at = pattern.find(marker); at != std::string::npos; at = pattern.find(marker, from)) {
      text.append(pattern, from, at - from);
      text += '"';
      // Resumes behind the marker, so that x=#引号y#引号 becomes x="y".
      from = at + marker.size();
    }
    text.append(pattern, from);
  } else {
    text = pattern;
  }
  m_regexp->set_ignore_case(!case_sensitive);
  m_regexp->set_multiline(multi_line);
  m_regexp->set_global(global);
  m_regexp->set_pattern(text);
  m_subject = subject;
  auto matches = std::make_shared<com::RegExp::MatchCollection>();
  if (!m_regexp->execute(m_subject, *matches)) return false;
  m_matches = std::move(matches);
  return true;
}

std::string RegexMatcher::pattern() const { return m_regexp ? m_regexp->pattern() : std::string(); }

std::string RegexMatcher::replace(const std::string& replacement) const {
  return m_regexp ? m_regexp->replace(m_subject, replacement) : std::string();
}

int RegexMatcher::match_count() const { return m_matches ? static_cast<int>(m_matches->size()) : 0; }

const com::RegExp::Match* RegexMatcher::match_at(int match_index) const {
  if (!m_matches || match_index < 1 || match_index > static_cast<int>(m_matches->size())) return nullptr;
  // Points into the shared collection, so it lasts only while some matcher still holds that
  // collection.
  return &(*m_matches)[static_cast<std::size_t>(match_index - 1)];
}

// The match's index serves as a 1-based byte position to search the text from.
int RegexMatcher::position_of(const std::string& text, long first_index) const {
  // A first_index of 5 starts the search at byte 4, and one of 0 or less at byte 0.
  const std::size_t from = first_index > 0 ? static_cast<std::size_t>(first_index - 1) : 0;
  const std::size_t at = m_subject.find(text, from);
  return at == std::string::npos ? -2 : static_cast<int>(at);
}

std::string RegexMatcher::match_text(int match_index, int* position) const {
  const com::RegExp::Match* m = match_at(match_index);
  // A bad index returns before *position is written, so the caller's value stays as it was.
  if (!m) return {};
  if (position) *position = position_of(m->value, m->first_index);
  return m->value;
}

std::string RegexMatcher::submatch_text(int match_index, int submatch_index, int* position) const {
  const com::RegExp::Match* m = match_at(match_index);
  if (!m || submatch_index < 1 || submatch_index > static_cast<int>(m->sub_matches.size())) return {};
  const std::string& text = m->sub_matches[static_cast<std::size_t>(submatch_index - 1)];
  // The group is looked up by its text, so the first equal text from there on sets the position.
  if (position) *position = position_of(text, m->first_index);
  return text;
}

int RegexMatcher::submatch_count() const {
  const com::RegExp::Match* m = match_at(1);
  return m ? static_cast<int>(m->sub_matches.size()) : 0;
}

std::string keep_digits_regex(const std::string& text) {
  RegexMatcher matcher;
  // Relies on the default global flag: every digit is a match of its own, so "a1b22" gives 1, 2
  // and 2, joined to "122".
  matcher.execute("[0-9]", text);
  std::string digits;
  for (int i = 1; i <= matcher.match_count(); ++i) digits += matcher.match_text(i);
  return digits;
}

}  // namespace support
