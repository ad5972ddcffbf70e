/*
 * Turns time values into date text. A ten-character timestamp is taken as seconds, converted to an
 * OLE date (a count of days) and formatted by format_date_time with locale calls. One of another
 * length must be all digits and is taken as milliseconds: JScript writes it as a Date string,
 * which is split at its spaces and reassembled. Failures along the way give an empty string.
 */
#include "support/date_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "platform/com/locale_format.h"
#include "platform/com/ole_time.h"
#include "platform/com/script_control.h"
#include "support/com_apartment.h"

namespace support {
namespace {

// A millisecond time as the JScript engines write a Date: "Thu Jan 1 08:00:00 UTC+0800 1970".
const char kDateScript[] = R"js(
function ms__date(t) {
  var d = new Date();
  d.setTime(t);
  if (isNaN(d.getTime())) return 'NaN';
  function two(n) { return (n < 10 ? '0' : '') + n; }
  var days = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
  var months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
  var offset = -d.getTimezoneOffset();
  var zone = 'UTC' + (offset < 0 ? '-' : '+') + two(Math.floor(Math.abs(offset) / 60)) + two(Math.abs(offset) % 60);
  return days[d.getDay()] + ' ' + months[d.getMonth()] + ' ' + d.getDate() + ' ' +
         two(d.getHours()) + ':' + two(d.getMinutes()) + ':' + two(d.getSeconds()) + ' ' + zone + ' ' + d.getFullYear();
}
)js";

// Adjacent spaces give empty parts, and an empty text gives one empty part, so the result is never
// empty.
std::vector<std::string> split_spaces(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(i, end - i));
    i = end + 1;
  }
  return parts;
}

}  // namespace

// A failed query gives 0, which callers treat like a 12-hour locale.
int locale_uses_24h() {
  char value[8] = {};
  if (win::GetLocaleInfoA(0, win::LOCALE_ITIME, value, sizeof value) == 0) return 0;
  return std::atoi(value);
}

// Nothing is put between date and time, so a separator has to be part of a pattern. A pattern
// under three characters is skipped, as is a part that does not fit the buffer with its
// terminator.
std::string format_date_time(double value, const std::string& date_pattern, const std::string& time_pattern,
                             std::optional<int> force_24h) {
  win::SYSTEMTIME st;
  if (!win::VariantTimeToSystemTime(value, &st)) return {};
  std::string text;
  char buffer[50];
  if (date_pattern.size() >= 3 &&
      win::GetDateFormatA(win::LOCALE_USER_DEFAULT, 0, &st, date_pattern.c_str(), buffer, sizeof buffer) > 0)
    text += buffer;
  const win::DWORD flags = force_24h == 1 ? win::TIME_FORCE24HOURFORMAT : 0;
  if (time_pattern.size() >= 3 &&
      win::GetTimeFormatA(win::LOCALE_USER_DEFAULT, flags, &st, time_pattern.c_str(), buffer, sizeof buffer) > 0)
    text += buffer;
  return text;
}

std::string unix_to_datetime_text(const std::string& timestamp) {
  // Declared before the script control, so COM is released only after that object is destroyed.
  ComScope com;
  if (timestamp.size() == 10) {
    win::SYSTEMTIME epoch;
    epoch.wYear = 1970;
    epoch.wMonth = 1;
    epoch.wDay = 1;
    // Starting at 08:00 makes the result UTC+8 whatever the machine's time zone.
    epoch.wHour = 8;
    double value = 0;
    win::SystemTimeToVariantTime(&epoch, &value);
    // 86400 seconds make one day: "0000086400" adds 1.0 and gives 1970-01-02 at 08:00:00.
    value += static_cast<double>(std::strtoll(timestamp.c_str(), nullptr, 10)) / 86400.0;
    return format_date_time(value, "yyyy-MM-dd ", locale_uses_24h() == 1 ? "HH:mm:ss" : "hh:mm:ss");
  }
  if (timestamp.empty() || !std::all_of(timestamp.begin(), timestamp.end(), [](unsigned char c) { return std::isdigit(c); }))
    return {};
  com::ScriptControl script;
  if (!script.set_language("JScript") || !script.add_code(kDateScript)) return {};
  // The time stamp reaches the script as a number, never as script text.
  const std::string text = script.run("ms__date", {com::Variant(std::strtod(timestamp.c_str(), nullptr))}).to_text();
  const std::vector<std::string> parts = split_spaces(text);
  // An invalid date comes back as "NaN", a single part, and ends here.
  if (text.empty() || parts.size() < 6) return {};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string month = parts[1];
  for (int i = 0; i < 12; ++i) {
    if (month == months[i]) month = std::to_string(i + 1);
  }
  // "Thu Jan 1 08:00:00 UTC+0800 1970" becomes "1970-1-1 08:00:00"; month and day are not padded
  // with zeros.
  return parts[5] + "-" + month + "-" + parts[2] + " " + parts[3];
}

}  // namespace support
