// ITime: a time of day to the second, kept as seconds after midnight
// (0 to 86399; arithmetic wraps round midnight). ITime() is midnight,
// which callers use to mean now; ITime::now() reads the local clock.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT ITime {
public:
  // Named text forms: the locale's time (strftime %X), 13:05:09 and
  // 01:05:09PM.
  enum TimeFormat { standard, military, civilian };

  static constexpr unsigned long kSecondsPerDay = 86400;

  ITime() = default;
  explicit ITime(unsigned long secondsAfterMidnight) : seconds_(secondsAfterMidnight % kSecondsPerDay) {}
  // Refuses hours above 23, minutes or seconds above 59 with
  // IInvalidParameter.
  ITime(unsigned hours, unsigned minutes, unsigned seconds = 0);

  static ITime now();

  unsigned long asSeconds() const { return seconds_; }
  unsigned hours() const { return static_cast<unsigned>(seconds_ / 3600); }
  unsigned minutes() const { return static_cast<unsigned>(seconds_ / 60 % 60); }
  unsigned seconds() const { return static_cast<unsigned>(seconds_ % 60); }

  // strftime pattern (%H %I %M %S %p ...); or a named form.
  IString asString(const char* format = "%X") const;
  IString asString(TimeFormat format) const;

  ITime& operator+=(const ITime& t) { seconds_ = (seconds_ + t.seconds_) % kSecondsPerDay; return *this; }
  ITime& operator-=(const ITime& t) { seconds_ = (seconds_ + kSecondsPerDay - t.seconds_) % kSecondsPerDay; return *this; }
  friend ITime operator+(ITime a, const ITime& b) { return a += b; }
  friend ITime operator-(ITime a, const ITime& b) { return a -= b; }
  friend auto operator<=>(const ITime&, const ITime&) = default;

private:
  unsigned long seconds_ = 0;
};
