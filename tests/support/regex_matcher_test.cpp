/*
 * Exercises the regular expression matcher the way callers use it: execute compiles a pattern and
 * runs it over a subject, and the counts, texts, positions and replacements are then read from
 * that run. Tables cover the case, multi-line and global flags and the references in replacement
 * texts. Further tests cover the quote marker, byte positions, copies that share matches, and COM
 * initialisation that must balance. A small digit filter is checked at the end.
 */
#include "support/regex_matcher.h"

#include <gtest/gtest.h>

#include "platform/com/apartment.h"

namespace {

using support::RegexMatcher;

TEST(RegexMatcher, FindsMatchesAndSubMatchesByTable) {
  struct Case {
    const char* pattern;
    const char* subject;
    bool case_sensitive;
    bool multi_line;
    bool global;
    int count;
    const char* first;
    const char* first_sub;
  };
  // The flags decide the outcome as much as the pattern does: "a(\d)" finds three matches in "a1
  // a2 A3" when global and ignoring case, but stops after the first without global.
  const Case cases[] = {
      {"<meta.+?charset=[^\\w]?([-\\w]+)", "<META charset=\"UTF-8\">", false, true, true, 1, "<META charset=\"UTF-8", "UTF-8"},
      {"<meta.+?charset=[^\\w]?([-\\w]+)", "<META charset=\"UTF-8\">", true, true, true, 0, "", ""},
      {"a(\\d)", "a1 a2 A3", false, true, true, 3, "a1", "1"},
      {"a(\\d)", "a1 a2 A3", false, true, false, 1, "a1", "1"},
      {"^x.$", "xa\nxb", false, true, true, 2, "xa", ""},
      {"^x.$", "xa\nxb", false, false, true, 0, "", ""},
      {"b$", "ab\n", false, false, true, 0, "", ""},       // "$" without multi-line: only the very end
      {"a.b", "a\nb a\rb axb", false, true, true, 1, "axb", ""},  // "." stops at line breaks
      {"\\w+", "中文abc", false, true, true, 1, "abc", ""},        // \w is ASCII
      {"中(.)", "一中文二", false, true, true, 1, "中文", "文"},
      {"(x)?y", "y", false, true, true, 1, "y", ""},
      {"x*", "ab", false, true, true, 3, "", ""},  // empty matches step on by one character
      {"(", "abc", false, true, true, 0, "", ""},
  };
  for (const Case& c : cases) {
    RegexMatcher m;
    const bool compiled = m.execute(c.pattern, c.subject, c.case_sensitive, c.multi_line, c.global);
    // "(" is the one pattern in the table that does not compile. It must report failure and still
    // leave a count of 0 and empty texts to read.
    EXPECT_EQ(compiled, std::string(c.pattern) != "(") << c.pattern;
    EXPECT_EQ(m.match_count(), c.count) << c.pattern << " on " << c.subject;
    // Matches and groups are numbered from 1, and asking for a match that does not exist gives
    // empty text.
    EXPECT_EQ(m.match_text(1), c.first) << c.pattern;
    EXPECT_EQ(m.submatch_text(1, 1), c.first_sub) << c.pattern;
  }
}

TEST(RegexMatcher, TranslatesTheQuoteMarkerAndReportsPatternAndCounts) {
  RegexMatcher m;
  EXPECT_EQ(m.pattern(), "");
  EXPECT_EQ(m.match_count(), 0);
  // The marker #引号 stands for a double quote. It is replaced before compiling, so pattern()
  // returns the translated text.
  EXPECT_TRUE(m.execute("a=#引号(\\w+)#引号", "a=\"x\"", false, true, true, true));
  EXPECT_EQ(m.pattern(), "a=\"(\\w+)\"");
  EXPECT_EQ(m.submatch_text(1, 1), "x");
  EXPECT_EQ(m.submatch_count(), 1);
  EXPECT_EQ(m.match_text(2), "");
  EXPECT_EQ(m.submatch_text(1, 2), "");
  // A second run on the same object replaces the earlier results, even when it finds nothing.
  EXPECT_TRUE(m.execute("q", "none"));
  EXPECT_EQ(m.match_count(), 0);
  EXPECT_EQ(m.submatch_count(), 0);
}

TEST(RegexMatcher, PositionsAreBytePositionsInTheSubject) {
  RegexMatcher m;
  // Positions count bytes from 0. The two Chinese characters take two bytes each, so the first
  // "bc" is at 4 + 1 = 5, the second at 8, and its group "c" one further at 9.
  ASSERT_TRUE(m.execute("b(c)", "中文abcabc"));
  int position = 0;
  EXPECT_EQ(m.match_text(1, &position), "bc");
  EXPECT_EQ(position, 5);
  EXPECT_EQ(m.match_text(2, &position), "bc");
  EXPECT_EQ(position, 8);
  EXPECT_EQ(m.submatch_text(2, 1, &position), "c");
  EXPECT_EQ(position, 9);
  EXPECT_TRUE(m.execute("z", "abc"));
  EXPECT_EQ(m.match_text(1, &position), "");
  EXPECT_EQ(position, 9);  // no match: the position is left alone
}

TEST(RegexMatcher, ReplacesWithGroupReferences) {
  struct Case {
    const char* pattern;
    const char* subject;
    const char* replacement;
    bool global;
    const char* expected;
  };
  // "$&" is the match, "$`" the text before it, "$'" the text after it and "$$" a plain dollar
  // sign. For "abc" with "b" replaced by "$`|$'", that gives "a" + "a|c" + "c". "$9" stays as
  // written because the pattern has no such group.
  const Case cases[] = {
      {"(\\w+)@(\\w+)", "me@host you@there", "$2 at $1", true, "host at me there at you"},
      {"(\\w+)@(\\w+)", "me@host you@there", "$2 at $1", false, "host at me you@there"},
      {"o", "foo", "[$&]", true, "f[o][o]"},
      {"b", "abc", "$`|$'", true, "aa|cc"},
      {"b", "abc", "$$1 $9", true, "a$1 $9c"},
      {"文", "中文字", "字", true, "中字字"},
  };
  for (const Case& c : cases) {
    RegexMatcher m;
    m.execute(c.pattern, c.subject, false, true, c.global);
    EXPECT_EQ(m.replace(c.replacement), c.expected) << c.pattern;
  }
}

TEST(RegexMatcher, CopiesShareTheMatchesAndBalanceComInitialisation) {
  // Compared with the depth at the start, so the test does not depend on COM being uninitialised
  // beforehand.
  const int depth = com::co_initialize_depth();
  {
    RegexMatcher m;
    EXPECT_EQ(com::co_initialize_depth(), depth + 1);
    m.execute("\\d", "a1b2");
    RegexMatcher copy(m);
    // The new run gives m other results, while the copy must keep the two matches, the pattern and
    // the subject "a1b2" of the first run.
    m.execute("x", "y");
    EXPECT_EQ(copy.match_count(), 2);
    EXPECT_EQ(copy.replace("#"), "a#b#");
    EXPECT_EQ(m.match_count(), 0);
  }
  // Both objects are gone here, so the copy must have released exactly what it took.
  EXPECT_EQ(com::co_initialize_depth(), depth);
}

TEST(KeepDigitsRegex, KeepsTheDigitsInOrder) {
  EXPECT_EQ(support::keep_digits_regex("a1b22c"), "122");
  EXPECT_EQ(support::keep_digits_regex("none"), "");
  EXPECT_EQ(support::keep_digits_regex("版本3.0.12"), "3012");
}

}  // namespace
