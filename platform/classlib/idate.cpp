#include "platform/classlib/idate.h"

#include <string>

#include "platform/classlib/iexception.h"
#include "platform/classlib/timeformat.h"

using classlib_detail::formatTm;

namespace {

long julianDayNumber(long year, long month, long day) {
  long a = (14 - month) / 12;
  long y = year + 4800 - a;
  long m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

}  // namespace

IDate::IDate(int year, int month, int day) {
  if (!isValid(year, month, day))
    ITHROW(IInvalidParameter(("There is no date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                              std::to_string(day))
                                 .c_str()));
  julian_ = static_cast<unsigned long>(julianDayNumber(year, month, day));
}

IDate IDate::today() {
  std::tm now = classlib_detail::localNow();
  return IDate(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

void IDate::split(int& year, int& month, int& day) const {
  long a = static_cast<long>(julian_) + 32044;
  long b = (4 * a + 3) / 146097;
  long c = a - 146097 * b / 4;
  long d = (4 * c + 3) / 1461;
  long e = c - 1461 * d / 4;
  long m = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  month = static_cast<int>(m + 3 - 12 * (m / 10));
  year = static_cast<int>(100 * b + d - 4800 + m / 10);
}

int IDate::year() const {
  int y, m, d;
  split(y, m, d);
  return y;
}

IDate::Month IDate::monthOfYear() const {
  int y, m, d;
  split(y, m, d);
  return static_cast<Month>(m);
}

int IDate::dayOfMonth() const {
  int y, m, d;
  split(y, m, d);
  return d;
}

int IDate::dayOfYear() const {
  return static_cast<int>(static_cast<long>(julian_) - julianDayNumber(year(), 1, 1) + 1);
}

bool IDate::isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int IDate::daysInMonth(Month month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < January || month > December)
    return 0;
  return month == February && isLeapYear(year) ? 29 : days[month - 1];
}

bool IDate::isValid(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(static_cast<Month>(month), year);
}

IString IDate::asString(const char* format) const {
  int y, m, d;
  split(y, m, d);
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_wday = (dayOfWeek() + 1) % 7;  // tm counts from Sunday
  tm.tm_yday = dayOfYear() - 1;
  tm.tm_isdst = -1;
  return formatTm(tm, format);
}

IString IDate::asString(DateFormat format) const {
  switch (format) {
    case american: return asString("%m/%d/%y");
    case euro: return asString("%d.%m.%y");
    case iso: return asString("%Y-%m-%d");
    case julian: return asString("%y.%j");
    case standard: break;
  }
  return asString("%x");
}

IString IDate::dayName() const { return asString("%A"); }

IString IDate::monthName() const { return asString("%B"); }
