/*
 * Formats a time point as fixed-width UTC text by splitting it into a calendar date and a time of
 * day.
 */
#include "sdk/utc_time.h"

#include <cstdio>

namespace sdk {

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // Rounds down, not towards zero, so one millisecond before 1970 gives 1969-12-31 and
  // 23:59:59.999 instead of a negative clock.
  const sys_days day = floor<days>(when);
  const year_month_day date(day);
  const hh_mm_ss clock(floor<milliseconds>(when - day));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
  return text;
}

}  // namespace sdk
