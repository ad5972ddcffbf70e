// Automation dates: a double counting days from 1899-12-30 00:00, the fraction being the time of
// day (for days before that date the fraction counts forward from the day too, so -1.25 is
// 1899-12-29 06:00). Conversions keep whole seconds, as the automation run time does.
#pragma once

#include "platform/win/types.h"

namespace win {

// Rounds to the nearest second; wMilliseconds is 0. FALSE outside the years 100 to 9999.
BOOL VariantTimeToSystemTime(double variant_time, SYSTEMTIME* system_time);
// Milliseconds are ignored. FALSE for an invalid date or time.
BOOL SystemTimeToVariantTime(const SYSTEMTIME* system_time, double* variant_time);

}  // namespace win
