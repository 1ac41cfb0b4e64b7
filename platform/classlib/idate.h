// IDate: a day of the Gregorian calendar, kept as its Julian day number
// (2451545 is 1 January 2000; the number modulo 7 is 0 for a Monday).
// IDate() is day number 0, "no date", which callers use to mean today;
// IDate::today() reads the local clock.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IDate {
public:
  enum DayOfWeek { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
  enum Month { January = 1, February, March, April, May, June, July, August, September, October, November, December };
  // Named text forms: the locale's date (strftime %x), 12/31/99, 31.12.99,
  // 1999-12-31, and the year with the day of the year (99.365).
  enum DateFormat { standard, american, euro, iso, julian };

  IDate() = default;
  explicit IDate(unsigned long julianDayNumber) : julian_(julianDayNumber) {}
  // Refuse a date that does not exist (day 30 of February ...) with
  // IInvalidParameter.
  IDate(int year, int month, int day);
  IDate(Month month, int day, int year) : IDate(year, static_cast<int>(month), day) {}
  IDate(int day, Month month, int year) : IDate(year, static_cast<int>(month), day) {}

  static IDate today();

  unsigned long julianDate() const { return julian_; }
  int year() const;
  Month monthOfYear() const;
  int dayOfMonth() const;
  int dayOfYear() const;
  DayOfWeek dayOfWeek() const { return static_cast<DayOfWeek>(julian_ % 7); }
  // Names in the user's locale.
  IString dayName() const;
  IString monthName() const;

  static bool isLeapYear(int year);
  static int daysInMonth(Month month, int year);
  static int daysInYear(int year) { return isLeapYear(year) ? 366 : 365; }
  static bool isValid(int year, int month, int day);

  // strftime pattern (%d %m %Y %y %B %b %A %a %j ...); or a named form.
  IString asString(const char* format = "%x") const;
  IString asString(DateFormat format) const;

  IDate& operator+=(long days) { julian_ = static_cast<unsigned long>(static_cast<long>(julian_) + days); return *this; }
  IDate& operator-=(long days) { return *this += -days; }
  friend IDate operator+(IDate date, long days) { return date += days; }
  friend IDate operator-(IDate date, long days) { return date -= days; }
  // Days from b to a.
  friend long operator-(const IDate& a, const IDate& b) {
    return static_cast<long>(a.julian_) - static_cast<long>(b.julian_);
  }
  friend auto operator<=>(const IDate&, const IDate&) = default;

private:
  void split(int& year, int& month, int& day) const;
  unsigned long julian_ = 0;
};
