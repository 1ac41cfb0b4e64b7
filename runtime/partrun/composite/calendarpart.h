// The calendar part of a generated application: a month calendar the
// program turns to a month and year, whose current date it reads and sets,
// and whose single dates (addressed through a working date) carry texts,
// tips, colours and marks. Clicks, moves and the month and year changes of
// the calendar become part events.
#pragma once

#include <QDate>
#include <cstdint>
#include <memory>

#include "gui/controlkit/calendar/calendarwindow.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/areaattributes.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

// A date brought into range: month 0 is December of the year before, a
// month above 12 carries into the year, day 0 is the last day of the month
// before and a day past the month's end that end. False (and the parts as
// given) when no such rule applies.
PLAT_TEST_EXPORT bool normalizeDate(int& day, int& month, int& year);
// "YYYYMMDD", each part filled with "0" on the left.
PLAT_TEST_EXPORT IString formatDate(int day, int month, int year);
// The parts of "YYYYMMDD" (characters past the text read as 0).
PLAT_TEST_EXPORT void parseDate(const IString& text, int& year, int& month, int& day);

class PLAT_TEST_EXPORT CalendarDControl : public DControlBase {
public:
  // `style` and `extendedStyle`: the window's style pair (made hidden
  // without the visible style); `calendarAttributes`: the calendar's own
  // style word. `today` is the working date to start from (a test passes a
  // fixed one); the mark on today's date follows the local clock.
  CalendarDControl(const PartSetting& setting, const IRectangle& rect, std::uint32_t style,
                   std::uint32_t extendedStyle, std::uint32_t calendarAttributes,
                   const QDate& today = QDate::currentDate());
  ~CalendarDControl() override;
  IWindow* window() override { return calendar_.get(); }
  controlkit::CalendarWindow& calendar() { return *calendar_; }
  const WindowStylePair& stylePair() const { return stylePair_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void attachOptionalHandlers() override;

  void setMonthYearFormat(const IString& format) { calendar_->setmonthYearFormatString(format); }
  // The font of a font area (1 to 4) of the calendar control; area 1 is
  // the calendar window's own.
  void setAreaFont(const IFont& font, std::uint32_t area);
  IFont areaFont(std::uint32_t area) const;
  bool setWorkingDate(int year, int month, int day);
  bool setCurrentDate(int year, int month, int day);
  QDate workingDate() const { return QDate(workingYear_, workingMonth_ & 0xFF, workingDay_); }

private:
  class Changes;
  void setCalendarFlags(unsigned long bits, unsigned long mask);
  bool queryDisplayFlag(const char* name, void* value) const;
  bool setDisplayFlag(const char* name, std::int32_t value);

  controlkit::CalendarClient client_;  // allows every change
  std::unique_ptr<controlkit::CalendarWindow> calendar_;
  std::unique_ptr<Changes> changes_;
  std::unique_ptr<PartEventHandler> moves_;
  WindowStylePair stylePair_;
  std::uint32_t fontArea_ = 1, colorArea_ = 1;
  int workingYear_ = 0, workingMonth_ = 0, workingDay_ = 0;
  AreaFontFlags fontFlags_;
};

TControl* calendarDescriptor();

}  // namespace partrun
