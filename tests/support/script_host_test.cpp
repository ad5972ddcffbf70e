/*
 * Covers the script host and the date texts. The host tests run statements, expressions and named
 * routines in one engine, and check that errors show up as empty results plus an error text, that
 * copies share the engine, and that COM initialisation balances. The date tests turn Unix times
 * given as text, and automation dates, into formatted text. Some expectations depend on the locale
 * and on the TZ variable, so the order of the steps matters there.
 */
#include "support/script_host.h"

#include <gtest/gtest.h>

#include "platform/com/apartment.h"
#include "platform/com/ole_time.h"
#include "support/date_text.h"

namespace {

using support::ScriptHost;

TEST(ScriptHost, EvaluatesExecutesAndRunsRoutines) {
  ScriptHost host;
  EXPECT_EQ(host.language(), "JScript");
  EXPECT_EQ(host.eval("1 + 2 * 3"), "7");
  EXPECT_EQ(host.eval("'a' + 'b'"), "ab");
  EXPECT_EQ(host.eval("0.1 + 0.2 > 0.3"), "true");
  // Variables live on in the engine between calls, which is why the next eval sees 42.
  EXPECT_TRUE(host.execute_statement("var counter = 41; counter++;"));
  EXPECT_EQ(host.eval("counter"), "42");
  EXPECT_EQ(host.error_text(), "");
  host.add_code("function join3(a, b, c) { return [a, b, c].join('|'); }");
  EXPECT_EQ(host.run("join3", {com::Variant("x"), com::Variant(2), com::Variant(true)}), "x|2|true");
  // Arguments after the first missing one are not passed.
  EXPECT_EQ(host.run("join3", {com::Variant(1), std::nullopt, com::Variant(3)}), "1||");
  // A built-in function can be run by name like an added one. encodeURI leaves ":/?&=#" alone but
  // writes the blank as %20 and 中 as its three UTF-8 bytes.
  EXPECT_EQ(host.run("encodeURI", {com::Variant("http://h/a b?q=中&x=1#f")}), "http://h/a%20b?q=%E4%B8%AD&x=1#f");
  EXPECT_EQ(host.eval("'中文'.length"), "2");
}

// The engine's strings hold a character beyond U+FFFF as a surrogate pair: it comes back as one
// character, a single '?' where code page 936 lacks it, in results and in error messages alike.
TEST(ScriptHost, CharactersBeyondTheBasicPlaneComeBackAsOneCharacter) {
  ScriptHost host;
  EXPECT_EQ(host.eval("'a' + String.fromCharCode(0xD83D, 0xDE00) + '关'"), "a?关");
  EXPECT_EQ(host.eval("'\\ud83d\\ude00'.length"), "2");
  // Code page 936 has é but not the Thai letter U+0E01, so only the second becomes '?'.
  EXPECT_EQ(host.eval("'\\u00e9\\u0e01'"), "é?");
  // 20851 is 0x5173, the Unicode value of 关: the engine sees the character itself, not its code
  // page bytes.
  EXPECT_EQ(host.eval("'关'.charCodeAt(0)"), "20851");
  host.add_code("function echo(t) { return t + '\\ud83d\\ude00'; }");
  EXPECT_EQ(host.run("echo", {com::Variant("关")}), "关?");
  EXPECT_FALSE(host.execute_statement("throw new Error('x\\ud83d\\ude00y')"));
  EXPECT_NE(host.error_text().find("x?y"), std::string::npos) << host.error_text();
}

TEST(ScriptHost, ReportsErrorsAndKeepsProperties) {
  ScriptHost host;
  EXPECT_FALSE(host.execute_statement("this is not script"));
  EXPECT_NE(host.error_text(), "");
  EXPECT_EQ(host.eval("undefinedName + 1"), "");
  EXPECT_NE(host.error_text(), "");
  EXPECT_EQ(host.run("noSuchRoutine"), "");
  EXPECT_NE(host.error_text(), "");
  // A call that succeeds clears the error text left by the failed one before it.
  EXPECT_EQ(host.eval("1"), "1");
  EXPECT_EQ(host.error_text(), "");

  // Without an argument the setting is read; with one it is set and the new value returned.
  EXPECT_EQ(host.timeout(), -1);
  EXPECT_EQ(host.timeout(5000), 5000);
  EXPECT_EQ(host.state(1), 1);
  EXPECT_EQ(host.state(), 1);
  EXPECT_FALSE(host.allow_ui(false));
  EXPECT_EQ(host.site_hwnd(77u), 77u);
  EXPECT_EQ(host.language(1), "JScript");  // no VBScript engine here
  EXPECT_EQ(host.language(0), "JScript");

  host.execute_statement("var kept = 1;");
  host.reset();
  // typeof on an undeclared name gives "undefined" instead of an error, so this shows that reset
  // dropped the variable.
  EXPECT_EQ(host.eval("typeof kept"), "undefined");
}

TEST(ScriptHost, CopiesShareTheEngineAndComStaysBalanced) {
  const int depth = com::co_initialize_depth();
  {
    ScriptHost host;
    host.execute_statement("var shared = 'yes';");
    ScriptHost copy(host);
    EXPECT_EQ(copy.eval("shared"), "yes");
    EXPECT_EQ(copy.com_object(), host.com_object());
  }
  EXPECT_EQ(com::co_initialize_depth(), depth);
}

TEST(UnixToDatetimeText, ConvertsSecondsAndMilliseconds) {
  // Stops the test at once if the locale has no 24-hour clock, since the expected texts below rely
  // on it.
  ASSERT_EQ(support::locale_uses_24h(), 1);  // tests run in the C locale
  EXPECT_EQ(support::unix_to_datetime_text("0000000000"), "1970-01-01 08:00:00");
  EXPECT_EQ(support::unix_to_datetime_text("1797192000"), "2026-12-14 04:00:00");
  EXPECT_EQ(support::unix_to_datetime_text("12ab"), "");
  EXPECT_EQ(support::unix_to_datetime_text(""), "");
  EXPECT_EQ(support::unix_to_datetime_text("99999999999999999"), "");  // no valid date: no six parts
  // The ten-digit times above are expected eight hours ahead of UTC. The texts of other lengths
  // below are expected in the zone set here: 1797192000123 is the same second as 1797192000 plus
  // 123 ms, yet gives 20:00 on the 13th instead of 04:00 on the 14th. tzset makes the C library
  // take up the change.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(support::unix_to_datetime_text("1797192000123"), "2026-12-13 20:00:00");
  EXPECT_EQ(support::unix_to_datetime_text("0"), "1970-1-1 00:00:00");
}

TEST(FormatDateTime, FormatsDateAndTimePictures) {
  // 2026-12-13 20:05:09 as an automation date.
  win::SYSTEMTIME st;
  st.wYear = 2026;
  st.wMonth = 12;
  st.wDay = 13;
  st.wHour = 20;
  st.wMinute = 5;
  st.wSecond = 9;
  double value = 0;
  ASSERT_TRUE(win::SystemTimeToVariantTime(&st, &value));
  EXPECT_EQ(support::format_date_time(value, "yyyy-MM-dd ", "HH:mm:ss"), "2026-12-13 20:05:09");
  // "hh" is the 12-hour clock, so 20 becomes 08; the extra argument 1 in the next call makes the
  // same picture give 20.
  EXPECT_EQ(support::format_date_time(value, "yyyy-MM-dd ", "hh:mm:ss"), "2026-12-13 08:05:09");
  EXPECT_EQ(support::format_date_time(value, "yyyy-MM-dd ", "hh:mm:ss", 1), "2026-12-13 20:05:09");
  EXPECT_EQ(support::format_date_time(value, "dM", "h:m tt"), "8:5 PM");  // a picture under 3 characters is left out
  // The weekday must come from the date itself, as none was set in st. The empty time picture adds
  // nothing.
  EXPECT_EQ(support::format_date_time(value, "dddd, MMMM d", ""), "Sunday, December 13");
  // A billion days lies far beyond the last automation date, in the year 9999, and gives empty
  // text.
  EXPECT_EQ(support::format_date_time(1e9, "yyyy", "HH:mm"), "");
}

}  // namespace
