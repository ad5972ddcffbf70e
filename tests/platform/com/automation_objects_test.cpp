#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/com/adodb_stream.h"
#include "platform/com/locale_format.h"
#include "platform/com/ole_time.h"
#include "platform/com/reg_exp.h"
#include "platform/com/wscript_shell.h"
#include "platform/win/codepage.h"

namespace {

TEST(AdodbStream, ReadsWrittenBytesAsTextOfACharset) {
  struct Case {
    const char* charset;
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"utf-8", "\xEF\xBB\xBF" "a\xE4\xB8\xAD", u"a\u4E2D"},
      {"UTF-8", "ok\xFF", u"ok\uFFFD"},
      {"big5", "\xA4\xA4", u"\u4E2D"},
      {"iso-8859-1", "caf\xE9", u"caf\u00E9"},
      {"unicode", std::string("a\0b\0", 4), u"ab"},
      {"gb2312", "\xD6\xD0", u"\u4E2D"},
  };
  for (const Case& c : cases) {
    com::AdodbStream s;
    EXPECT_TRUE(s.set_type(com::adTypeBinary));
    EXPECT_TRUE(s.set_mode(com::adModeReadWrite));
    EXPECT_TRUE(s.open());
    EXPECT_TRUE(s.write(c.bytes));
    EXPECT_EQ(s.position(), static_cast<long>(c.bytes.size()));
    EXPECT_FALSE(s.set_type(com::adTypeText));  // only at position 0
    EXPECT_TRUE(s.set_position(0));
    EXPECT_TRUE(s.set_type(com::adTypeText));
    EXPECT_TRUE(s.set_charset(c.charset)) << c.charset;
    EXPECT_EQ(s.read_text(), c.text) << c.charset;
    s.close();
  }
  com::AdodbStream s;
  s.open();
  EXPECT_FALSE(s.set_charset("no-such-charset"));
  EXPECT_NE(s.last_error(), 0);
  EXPECT_FALSE(s.write("x"));  // text mode takes no bytes
}

TEST(RegExp, MatchesWithPositionsInBytesOfTheSubject) {
  com::RegExp re;
  re.set_pattern("(\\d+)(x)?");
  re.set_global(true);
  com::RegExp::MatchCollection matches;
  ASSERT_TRUE(re.execute("中12 文345x", matches));
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].value, "12");
  EXPECT_EQ(matches[0].first_index, 2);
  EXPECT_EQ(matches[0].length, 2);
  EXPECT_EQ(matches[1].value, "345x");
  EXPECT_EQ(matches[1].first_index, 7);
  EXPECT_EQ(matches[1].sub_matches, (std::vector<std::string>{"345", "x"}));
  EXPECT_EQ(matches[0].sub_matches, (std::vector<std::string>{"12", ""}));
  EXPECT_TRUE(re.test("a1"));
  re.set_pattern("[");
  EXPECT_FALSE(re.execute("x", matches));
  EXPECT_TRUE(matches.empty());
  EXPECT_NE(re.last_error(), 0);
  EXPECT_EQ(re.replace("keep", "y"), "keep");
  re.set_pattern("A");
  EXPECT_FALSE(re.test("a"));
  re.set_ignore_case(true);
  EXPECT_TRUE(re.test("a"));
  re.set_pattern("(x)?\\1b");  // a back-reference to a group that took no part matches nothing
  EXPECT_TRUE(re.test("b"));
}

TEST(WScriptShell, RunsAProgramWithArgumentsAndNoShell) {
  char dir_template[] = "/tmp/velmora-shell-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  com::WScriptShell shell;
  // A name with shell syntax is one argument, never a command line.
  const std::string odd = dir + "/a b;touch injected $(touch injected2)";
  EXPECT_EQ(shell.run("touch", {odd}, true), 0);
  EXPECT_EQ(access(odd.c_str(), F_OK), 0);
  EXPECT_NE(access("injected", F_OK), 0);
  EXPECT_NE(access("injected2", F_OK), 0);
  EXPECT_EQ(shell.run("sh", {"-c", "exit 3"}, true), 3);
  EXPECT_EQ(shell.run("no-such-program-here", {}, true), -1);
  EXPECT_NE(shell.last_error(), 0);
  EXPECT_EQ(shell.run("true"), 0);
  std::remove(odd.c_str());
  rmdir(dir.c_str());
}

TEST(OleTime, ConvertsAutomationDatesBothWays) {
  struct Case {
    double value;
    win::WORD y, mo, d, h, mi, s, dow;
  };
  const Case cases[] = {
      {0.0, 1899, 12, 30, 0, 0, 0, 6},
      {25569.0 + 8.0 / 24, 1970, 1, 1, 8, 0, 0, 4},
      {-1.25, 1899, 12, 29, 6, 0, 0, 5},
      {46369.5, 2026, 12, 13, 12, 0, 0, 0},
  };
  for (const Case& c : cases) {
    win::SYSTEMTIME st;
    ASSERT_TRUE(win::VariantTimeToSystemTime(c.value, &st)) << c.value;
    EXPECT_EQ(st.wYear, c.y);
    EXPECT_EQ(st.wMonth, c.mo);
    EXPECT_EQ(st.wDay, c.d);
    EXPECT_EQ(st.wHour, c.h);
    EXPECT_EQ(st.wMinute, c.mi);
    EXPECT_EQ(st.wSecond, c.s);
    EXPECT_EQ(st.wDayOfWeek, c.dow);
    EXPECT_EQ(st.wMilliseconds, 0);
    double back = 0;
    ASSERT_TRUE(win::SystemTimeToVariantTime(&st, &back));
    EXPECT_NEAR(back, c.value, 1e-9);
  }
  win::SYSTEMTIME st;
  EXPECT_TRUE(win::VariantTimeToSystemTime(1.0 / 86400 * 0.6, &st));  // rounds to the nearest second
  EXPECT_EQ(st.wSecond, 1);
  EXPECT_FALSE(win::VariantTimeToSystemTime(1e9, &st));
  st = {};
  double value = 0;
  EXPECT_FALSE(win::SystemTimeToVariantTime(&st, &value));
  st.wYear = 2025;
  st.wMonth = 2;
  st.wDay = 29;
  EXPECT_FALSE(win::SystemTimeToVariantTime(&st, &value));
}

TEST(LocaleFormat, FillsPicturesAndReportsSizes) {
  win::SYSTEMTIME st;
  st.wYear = 2026;
  st.wMonth = 3;
  st.wDay = 7;
  st.wDayOfWeek = 6;
  st.wHour = 0;
  st.wMinute = 4;
  st.wSecond = 5;
  char buffer[50];
  EXPECT_EQ(win::GetDateFormatA(0, 0, &st, "yyyy-MM-dd 'day' d, ddd MMM yy", buffer, sizeof buffer), 29);
  EXPECT_STREQ(buffer, "2026-03-07 day 7, Sat Mar 26");
  EXPECT_EQ(win::GetTimeFormatA(0, 0, &st, "hh:mm:ss tt|H:m:s", buffer, sizeof buffer), 18);
  EXPECT_STREQ(buffer, "12:04:05 AM|0:4:5");
  EXPECT_EQ(win::GetTimeFormatA(0, win::TIME_FORCE24HOURFORMAT, &st, "hh:mm", buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "00:04");
  EXPECT_EQ(win::GetDateFormatA(0, 0, &st, "yyyy", nullptr, 0), 5);
  EXPECT_EQ(win::GetDateFormatA(0, 0, &st, "yyyy", buffer, 3), 0);
  EXPECT_EQ(win::GetLocaleInfoA(0, win::LOCALE_ITIME, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "1");  // the tests' C locale has a 24-hour clock
}

}  // namespace
