/*
 * Renders dates and times from picture strings and reports the locale's clock convention. The two
 * format functions check the fields they rely on, then give expand a set of field letters and a
 * callback that turns a letter and its repeat count into text. The finished string goes through
 * deliver, so the three public calls share one size and failure convention. Day names, month names
 * and the era are fixed English text, and the locale argument is ignored.
 */
#include "platform/com/locale_format.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <string>

namespace win {
namespace {

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March", "April", "May", "June",
                               "July", "August", "September", "October", "November", "December"};

// Pads with leading zeros but never cuts: 5 at width 2 gives "05", while 2024 at width 2 stays
// "2024".
std::string padded(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

int deliver(const std::string& text, char* buffer, int size) {
  // The terminator counts, so "14:05" needs 6. Size 0 asks for that number without touching the
  // buffer; a null or short buffer gets nothing written and 0 back.
  const int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  if (!buffer || size < needed) return 0;
  std::memcpy(buffer, text.c_str(), static_cast<std::size_t>(needed));
  return needed;
}

// Expands a picture: the letters in `letters` are fields, text in single quotes is literal
// ('' is a quote), every other character is copied.
template <class Field>
std::string expand(const char* format, const char* letters, Field field) {
  std::string out;
  for (const char* p = format; *p;) {
    if (*p == '\'') {
      ++p;
      // 'o''clock' comes out as o'clock. An unclosed quote takes the rest of the picture as
      // literal text.
      while (*p) {
        if (*p == '\'' && p[1] == '\'') {
          out += '\'';
          p += 2;
        } else if (*p == '\'') {
          ++p;
          break;
        } else {
          out += *p++;
        }
      }
      continue;
    }
    // strchr would also find the terminator, so the loop must have tested *p before this.
    if (std::strchr(letters, *p)) {
      const char letter = *p;
      int count = 0;
      // A run of one letter is a single field: "yyyy" calls field('y', 4) once.
      while (*p == letter) {
        ++count;
        ++p;
      }
      out += field(letter, count);
      continue;
    }
    out += *p++;
  }
  return out;
}

}  // namespace

int GetLocaleInfoA(LCID /*locale*/, LCTYPE type, char* data, int size) {
  if (type != LOCALE_ITIME) return 0;
  bool twelve = false;
  locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (loc != static_cast<locale_t>(0)) {
    const char* t_fmt = nl_langinfo_l(T_FMT, loc);
    // These are the 12-hour conversions. If the locale cannot be opened, the flag stays false and
    // the answer is "1".
    twelve = t_fmt && (std::strstr(t_fmt, "%I") || std::strstr(t_fmt, "%r") || std::strstr(t_fmt, "%l"));
    freelocale(loc);
  }
  return deliver(twelve ? "0" : "1", data, size);
}

int GetDateFormatA(LCID /*locale*/, DWORD /*flags*/, const SYSTEMTIME* date, const char* format, char* buffer, int size) {
  // Month and weekday index the name tables, so both are checked first. The weekday is taken from
  // the structure, not worked out from the date.
  if (!date || !format || date->wMonth < 1 || date->wMonth > 12 || date->wDayOfWeek > 6) return 0;
  const SYSTEMTIME& st = *date;
  const std::string text = expand(format, "dMyg", [&](char letter, int count) -> std::string {
    switch (letter) {
      case 'd':
        if (count <= 2) return padded(st.wDay, count);
        return count == 3 ? std::string(kDays[st.wDayOfWeek], 3) : std::string(kDays[st.wDayOfWeek]);
      case 'M':
        if (count <= 2) return padded(st.wMonth, count);
        return count == 3 ? std::string(kMonths[st.wMonth - 1], 3) : std::string(kMonths[st.wMonth - 1]);
      case 'y':
        // For 2005, "y" gives "5", "yy" gives "05", and three or more letters give "2005".
        if (count == 1) return std::to_string(st.wYear % 100);
        if (count == 2) return padded(st.wYear % 100, 2);
        return padded(st.wYear, 4);
      default:
        return "A.D.";
    }
  });
  return deliver(text, buffer, size);
}

int GetTimeFormatA(LCID /*locale*/, DWORD flags, const SYSTEMTIME* time, const char* format, char* buffer, int size) {
  if (!time || !format || time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59) return 0;
  const SYSTEMTIME& st = *time;
  const bool force24 = (flags & TIME_FORCE24HOURFORMAT) != 0;
  const std::string text = expand(format, "hHmst", [&](char letter, int count) -> std::string {
    const int width = count >= 2 ? 2 : 1;
    switch (letter) {
      case 'h':
        // Hours 0 and 12 both show as 12, and 13 shows as 1, so 00:05 with "h:mm tt" is "12:05
        // AM".
        if (!force24) return padded(st.wHour % 12 == 0 ? 12 : st.wHour % 12, width);
        return padded(st.wHour, width);
      case 'H':
        return padded(st.wHour, width);
      case 'm':
        return padded(st.wMinute, width);
      case 's':
        return padded(st.wSecond, width);
      default:
        // A forced 24-hour clock has no AM or PM, so the field vanishes, but the literal text
        // around it stays.
        if (force24) return {};
        return count >= 2 ? std::string(st.wHour < 12 ? "AM" : "PM") : std::string(st.wHour < 12 ? "A" : "P");
    }
  });
  return deliver(text, buffer, size);
}

}  // namespace win
