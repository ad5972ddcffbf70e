// The "VBScript.RegExp" automation object as a C++ class, on PCRE2: the scripting engines'
// pattern dialect ("." stops at a line break, "$" without multi-line matches only at the very end,
// \d \w \s are ASCII classes, a back-reference to a group that took no part matches nothing) with
// the object's IgnoreCase, Multiline and Global switches. Texts are code-page-936 text, and match
// positions and lengths count its bytes from 0 (a double-byte character counts two), so that a
// position can be used on the text it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace com {

class RegExp {
 public:
  struct Match {
    std::string value;
    long first_index = 0;  // bytes of the subject before the match
    long length = 0;       // bytes of the match
    std::vector<std::string> sub_matches;  // one per group, empty for a group that took no part
  };
  using MatchCollection = std::vector<Match>;

  RegExp();
  ~RegExp();
  RegExp(const RegExp&) = delete;
  RegExp& operator=(const RegExp&) = delete;

  const std::string& pattern() const { return m_pattern; }
  void set_pattern(const std::string& pattern);
  bool ignore_case() const { return m_ignore_case; }
  void set_ignore_case(bool value);
  bool multiline() const { return m_multiline; }
  void set_multiline(bool value);
  bool global() const { return m_global; }
  void set_global(bool value);

  // The matches in the subject: every one with Global, else the first. False (and no matches)
  // when the pattern does not compile.
  bool execute(const std::string& subject, MatchCollection& matches);
  bool test(const std::string& subject);
  // The subject with the matches replaced: "$1".."$99" a group, "$&" the match, "$`" and "$'" the
  // text before and after it, "$$" a dollar sign. On a pattern error the subject comes back as it is.
  std::string replace(const std::string& subject, const std::string& replacement);

  // The error of the last failed call, 0 when it succeeded (a pattern error is 0x800A1399).
  std::int32_t last_error() const { return m_last_error; }

 private:
  bool compile();
  void reset_code();

  std::string m_pattern;
  bool m_ignore_case = false;
  bool m_multiline = false;
  bool m_global = false;
  void* m_code = nullptr;  // the compiled pattern, made on first use
  std::int32_t m_last_error = 0;
};

}  // namespace com
