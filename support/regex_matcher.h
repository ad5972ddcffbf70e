// RegexMatcher: one compiled pattern, the subject it ran over and the matches it found, with
// questions about them. Indices of matches and sub-matches start at 1.
#pragma once

#include <memory>
#include <string>

#include "platform/com/reg_exp.h"

namespace support {

class RegexMatcher {
 public:
  RegexMatcher();
  ~RegexMatcher();
  // The copy shares the pattern object and the matches and copies the subject.
  RegexMatcher(const RegexMatcher& other);
  RegexMatcher& operator=(const RegexMatcher& other);

  // Runs the pattern over the subject with a fresh pattern object. With translate_quote_marker,
  // every "#引号" in the pattern stands for a double quote. False when the pattern does not compile
  // (then there are no matches); true otherwise, also when nothing matched.
  bool execute(const std::string& pattern, const std::string& subject, bool case_sensitive = false,
               bool multi_line = true, bool global = true, bool translate_quote_marker = false);
  std::string pattern() const;
  // The stored subject with the matches replaced ("$1" a group, "$&" the whole match).
  std::string replace(const std::string& replacement) const;
  int match_count() const;
  // position, when asked for: the 0-based byte position of the text in the subject, found from
  // the match's place on (-2 when it is not found).
  std::string match_text(int match_index, int* position = nullptr) const;
  std::string submatch_text(int match_index, int submatch_index, int* position = nullptr) const;
  // The number of groups of the first match, 0 without matches.
  int submatch_count() const;

 private:
  const com::RegExp::Match* match_at(int match_index) const;
  int position_of(const std::string& text, long first_index) const;

  std::shared_ptr<com::RegExp> m_regexp;
  std::shared_ptr<const com::RegExp::MatchCollection> m_matches;
  std::string m_subject;
};

// The digits of the text, in order.
std::string keep_digits_regex(const std::string& text);

}  // namespace support
