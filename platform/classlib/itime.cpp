#include "platform/classlib/itime.h"

#include <string>

#include "platform/classlib/iexception.h"
#include "platform/classlib/timeformat.h"

ITime::ITime(unsigned hours, unsigned minutes, unsigned seconds) {
  if (hours > 23 || minutes > 59 || seconds > 59)
    ITHROW(IInvalidParameter(("There is no time " + std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
                              std::to_string(seconds))
                                 .c_str()));
  seconds_ = hours * 3600ul + minutes * 60ul + seconds;
}

ITime ITime::now() {
  std::tm now = classlib_detail::localNow();
  // A leap second (60) counts as the last second of its minute.
  return ITime(now.tm_hour, now.tm_min, now.tm_sec > 59 ? 59 : now.tm_sec);
}

IString ITime::asString(const char* format) const {
  std::tm tm{};
  tm.tm_year = 70;
  tm.tm_mday = 1;
  tm.tm_wday = 4;  // 1 January 1970 was a Thursday
  tm.tm_hour = static_cast<int>(hours());
  tm.tm_min = static_cast<int>(minutes());
  tm.tm_sec = static_cast<int>(seconds());
  tm.tm_isdst = -1;
  return classlib_detail::formatTm(tm, format);
}

IString ITime::asString(TimeFormat format) const {
  switch (format) {
    case military: return asString("%H:%M:%S");
    case civilian: return asString("%I:%M:%S%p");
    case standard: break;
  }
  return asString("%X");
}
