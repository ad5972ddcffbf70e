/*
 * Checks how a time is taken from a server's Date header and turned into Unix time text. Times
 * travel as OLE date numbers that read eight hours ahead of UTC, and time_to_unix takes those
 * hours off again. Given no time, it uses the local clock.
 */
#include "support/network_time.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/com/ole_time.h"
#include "tests/platform/net/test_http_server.h"

namespace {

using namespace support;

RawHttpServer::Reply dated(const char* date) {
  return {std::string("HTTP/1.1 200 OK\r\nDate: ") + date + "\r\nContent-Length: 0\r\n\r\n", 0};
}

TEST(NetworkTime, TakesTheTimeFromTheServersDateHeader) {
  RawHttpServer server([](const std::string&) { return dated("Thu, 01 Jan 1970 00:00:10 GMT"); });
  const double t = get_network_time(server.url());
  // This has to stop the test on failure, because the next line indexes the first request.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].rfind("HEAD / HTTP/1.1\r\n", 0), 0u);
  win::SYSTEMTIME st;
  ASSERT_TRUE(win::VariantTimeToSystemTime(t, &st));
  EXPECT_EQ(st.wYear, 1970);
  // 00:00:10 GMT reads as 08:00:10 on the UTC+8 clock, yet converts back to Unix second 10. The
  // text is in milliseconds unless the second argument is true, and the third pads it to ten
  // digits.
  EXPECT_EQ(st.wHour, 8);
  EXPECT_EQ(st.wSecond, 10);
  EXPECT_EQ(time_to_unix(t, true), "10");
  EXPECT_EQ(time_to_unix(t, true, true), "0000000010");
  EXPECT_EQ(time_to_unix(t), "10000");
}

TEST(NetworkTime, ConvertsHttpDatesToUnixSeconds) {
  // The first three are the same instant in the three date forms HTTP knows; the second has a
  // two-digit year and the third names no zone.
  const std::pair<const char*, const char*> cases[] = {
      {"Sun, 13 Dec 2026 20:00:00 GMT", "1797192000"},
      {"Sunday, 13-Dec-26 20:00:00 GMT", "1797192000"},
      {"Sun Dec 13 20:00:00 2026", "1797192000"},
      {"Thu, 01 Jan 1970 00:00:00 GMT", "0"},
  };
  for (const auto& [date, seconds] : cases) EXPECT_EQ(time_to_unix(parse_http_date(date), true), seconds) << date;
}

TEST(NetworkTime, UnreachableServerGivesAMeaninglessButBoundedTime) {
  const double t = get_network_time("http://127.0.0.1:" + std::to_string(unused_port()) + "/");
  EXPECT_FALSE(time_to_unix(t, true).empty());
}

TEST(NetworkTime, LocalClockGivesUnixTimeShiftedByTheZoneDifferenceFromUtc8) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Local wall time is treated as UTC+8 time. On a machine set to UTC the result is 28800 seconds
  // behind the true time; on one set to UTC+8 it is exact.
  const long long expected = static_cast<long long>(now) + local.tm_gmtoff - 8 * 3600;
  const long long got = std::stoll(time_to_unix(std::nullopt, true));
  // The two clock readings happen at different moments, so a small difference is allowed.
  EXPECT_LE(std::llabs(got - expected), 2);
  EXPECT_EQ(time_to_unix().size(), time_to_unix(std::nullopt, true).size() + 3);
}

}  // namespace
