// Time that does not depend on the user's clock: the Date header of a web server's reply, and
// date-times as Unix seconds. Date-times are automation dates (days from 1899-12-30); network
// times are in UTC+8, and Unix seconds count from 1970-01-01 08:00:00, so the two offsets cancel.
#pragma once

#include <optional>
#include <string>

namespace support {

// The time source when none is given: the home page of a large public web server.
inline constexpr const char* kDefaultTimeSource = "http://www.baidu.com/";

// The server's current time in UTC+8, from the Date header of a HEAD request's reply.
double get_network_time(const std::string& url = kDefaultTimeSource);
// The date-time of an HTTP Date value, plus 8 hours.
double parse_http_date(const std::string& text);
// The seconds from 1970-01-01 08:00:00 to the time (now, local, when none is given) as decimal
// text, followed by three digits of milliseconds unless seconds_only; pad: at least 10 digits.
std::string time_to_unix(std::optional<double> time = std::nullopt, bool seconds_only = false, bool pad = false);
std::string network_time_text(bool seconds_only);

}  // namespace support
