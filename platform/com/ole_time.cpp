/*
 * Converts between automation dates and calendar fields by way of whole day numbers counted from
 * 1970-01-01. One direction splits the double into day and seconds and runs civil_from_days; the
 * other validates the fields, runs days_from_civil and puts the time of day back as a fraction.
 * kOleEpochFromUnix shifts between the two day counts, added one way and subtracted the other.
 * Both write their result only on success.
 */
#include "platform/com/ole_time.h"

#include <cmath>
#include <cstdint>

namespace win {
namespace {

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to get a floor; yoe then
  // stays in 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, era 4 gives 584388 and doe is 135080;
  // their sum less 719468 is 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out of the day count before dividing by 365, so the last day of a leap
  // year does not spill into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March as 0, so 0 to 9 are March to December, and 10 and 11 are January
  // and February of the next calendar year.
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

constexpr std::int64_t kOleEpochFromUnix = -25569;  // 1899-12-30 in days from 1970-01-01

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

BOOL VariantTimeToSystemTime(double variant_time, SYSTEMTIME* system_time) {
  if (!system_time || !std::isfinite(variant_time)) return FALSE;
  // The negative encoding keeps the fraction counting forward from the start of the day.
  const double whole = std::trunc(variant_time);
  // -1.25 gives day -1 and 0.25 of a day, 21600 seconds, which is 06:00 on 1899-12-29.
  std::int64_t day = static_cast<std::int64_t>(whole);
  std::int64_t seconds = std::llround(std::fabs(variant_time - whole) * 86400.0);
  // Rounding can reach a full day: 1.999999 gives 86400 seconds, which becomes day 2 at 00:00.
  // Without the carry the hour would be 24.
  if (seconds >= 86400) {
    seconds -= 86400;
    ++day;
  }
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  const std::int64_t unix_day = day + kOleEpochFromUnix;
  civil_from_days(unix_day, y, m, d);
  if (y < 100 || y > 9999) return FALSE;
  SYSTEMTIME st;
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(seconds / 3600);
  st.wMinute = static_cast<WORD>(seconds / 60 % 60);
  st.wSecond = static_cast<WORD>(seconds % 60);
  // The remainder is negative for days before 1970, so 7 is added before the final modulo. Day 0
  // gives 4, Thursday, with Sunday as 0.
  st.wDayOfWeek = static_cast<WORD>(((unix_day % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
  st.wMilliseconds = 0;
  *system_time = st;
  return TRUE;
}

BOOL SystemTimeToVariantTime(const SYSTEMTIME* system_time, double* variant_time) {
  if (!system_time || !variant_time) return FALSE;
  const SYSTEMTIME& st = *system_time;
  static const unsigned month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (st.wYear < 100 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 || st.wHour > 23 ||
      st.wMinute > 59 || st.wSecond > 59) {
    return FALSE;
  }
  const unsigned days_in_month = month_days[st.wMonth - 1] + (st.wMonth == 2 && leap(st.wYear) ? 1 : 0);
  // Checked after the month, because the month indexes the table that holds the limit.
  if (st.wDay > days_in_month) return FALSE;
  const std::int64_t day = days_from_civil(st.wYear, st.wMonth, st.wDay) - kOleEpochFromUnix;
  const double fraction = (st.wHour * 3600.0 + st.wMinute * 60.0 + st.wSecond) / 86400.0;
  *variant_time = day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
  return TRUE;
}

}  // namespace win
