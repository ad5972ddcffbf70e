// Date-time text: a Unix time stamp (seconds or milliseconds) as "yyyy-MM-dd HH:mm:ss" text, and
// the locale helpers behind it.
#pragma once

#include <optional>
#include <string>

namespace support {

// Ten characters: seconds from 1970-01-01 08:00:00 (local, UTC+8 by design). Any other length:
// milliseconds, given to a script engine's Date as a number, in the machine's zone; text that is
// not all digits gives the empty text.
std::string unix_to_datetime_text(const std::string& timestamp);
// 1 when the user's locale uses a 24-hour clock, 0 for a 12-hour one.
int locale_uses_24h();
// The date part by the date picture and the time part by the time picture (each only when it
// has at least 3 characters); empty when the value is no valid date.
std::string format_date_time(double value, const std::string& date_pattern, const std::string& time_pattern,
                             std::optional<int> force_24h = std::nullopt);

}  // namespace support
