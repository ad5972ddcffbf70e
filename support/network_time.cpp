/*
 * Asks a web server for the time and turns day counts into Unix time as text. The Date value is
 * cut from the returned headers, read into a SYSTEMTIME and converted to a day count. time_to_unix
 * takes such a count, or the local clock's, and subtracts 1970-01-01 08:00, so the count must be a
 * UTC+8 time for the difference to be Unix time.
 */
#include "support/network_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/com/ole_time.h"
#include "platform/net/wininet.h"
#include "support/http_com.h"
#include "support/text_search.h"

namespace support {
namespace {

double date_of(const win::SYSTEMTIME& st) {
  double value = 0;
  win::SystemTimeToVariantTime(&st, &value);
  return value;
}

double unix_epoch_utc8() {
  win::SYSTEMTIME st;
  st.wYear = 1970;
  st.wMonth = 1;
  st.wDay = 1;
  st.wHour = 8;
  return date_of(st);
}

double local_now() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  win::SYSTEMTIME st;
  st.wYear = static_cast<win::WORD>(parts.tm_year + 1900);
  st.wMonth = static_cast<win::WORD>(parts.tm_mon + 1);
  st.wDay = static_cast<win::WORD>(parts.tm_mday);
  st.wHour = static_cast<win::WORD>(parts.tm_hour);
  st.wMinute = static_cast<win::WORD>(parts.tm_min);
  // tm_sec can be 60 on a leap second, which a SYSTEMTIME does not allow.
  st.wSecond = static_cast<win::WORD>(std::min(parts.tm_sec, 59));
  return date_of(st);
}

}  // namespace

double get_network_time(const std::string& url) {
  ComRequestArgs request;
  request.url = url;
  request.method = 2;
  http_request_com(request);
  return parse_http_date(text_between(request.returned_headers, "Date:", "\r\n"));
}

double parse_http_date(const std::string& text) {
  win::SYSTEMTIME st;
  win::InternetTimeToSystemTime(text.c_str(), &st, 0);
  st.wMilliseconds = 0;
  // A third of a day, so 16:00 GMT becomes 00:00 of the next day.
  return date_of(st) + 8.0 / 24.0;
}

std::string time_to_unix(std::optional<double> time, bool seconds_only, bool pad) {
  const double value = time ? *time : local_now();
  win::SYSTEMTIME st;
  win::VariantTimeToSystemTime(value, &st);
  char ms[8];
  std::snprintf(ms, sizeof ms, "%03u", static_cast<unsigned>(st.wMilliseconds % 1000));
  // Rounding absorbs the small error of the day fraction, which could otherwise cost a whole
  // second below.
  const long long milliseconds = std::llround((value - unix_epoch_utc8()) * 86400000.0);
  // Divides toward minus infinity: -1 gives -1 and -1001 gives -2, where plain division would give
  // 0 and -1.
  const long long whole = milliseconds >= 0 ? milliseconds / 1000 : -((-milliseconds + 999) / 1000);
  std::string s = std::to_string(whole);
  if (pad && s.size() < 10) s.insert(0, 10 - s.size(), '0');
  return seconds_only ? s.substr(0, 10) : s + ms;
}

std::string network_time_text(bool seconds_only) { return time_to_unix(get_network_time(), seconds_only); }

}  // namespace support
