// The month calendar's retained graphics: one month as six rows of seven day
// squares under a title line (month and year, with optional arrows) and a
// line of weekday names, with the selected day outlined (or pressed, with
// 3-D bevels) and today's day number framed. Everything is a graphic of the
// draw list, laid out for the screen or for a printed page.
#pragma once

#include <QDate>
#include <vector>

#include "platform/classlib/gui/igraphic.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

// Date pictures of the operating system's date formatter read from a style
// word: the month's (bits 0x7: "MMMM", "MMM", "M", "MM" or none), the
// year's (bits 0x60: "yyyy", "yy", "y" or none; this system is of the NT
// family, so 0x20 gives "y") and the weekday's ("ddd" with bit 0x10, else
// "dddd").
PLAT_EXPORT IString monthFilter(unsigned long attributes);
PLAT_EXPORT IString yearFilter(unsigned long attributes);
PLAT_EXPORT IString dayFilter(unsigned long attributes);
// The date formatted by a picture of the formatter, names in the user's
// language: d dd ddd dddd, M MM MMM MMMM, y (no century, no leading zero)
// yy yyyy, text in single quotes ('' a quote); other characters as they
// are. An invalid date gives the empty text.
PLAT_EXPORT IString stringFromFilter(const QDate& date, const IString& picture);

class PLAT_EXPORT DateCanvas {
public:
  // attributes: the calendar's style word; today: the day to frame, as
  // year, month and day (a test passes a fixed one).
  DateCanvas(unsigned long attributes, int year, int month, int day, const ISize& size,
             int todayYear, int todayMonth, int todayDay);

  void sizeTo(const ISize& size);
  void setDate(int year, int month, int day);
  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }
  unsigned long attributes() const { return attributes_; }
  // A new style word lays the month out again; the same word changes
  // nothing. The flags answer their bit as 0 or 1; the first day of the
  // week is 0 (Sunday) to 6 (Saturday), a 7 counting as 0.
  void setattributes(unsigned long attributes);
  void setshowStrings(int on) { setattributes(on ? attributes_ | 0x10000ul : attributes_ & ~0x10000ul); }
  void setshowRects(int on) { setattributes(on ? attributes_ | 0x20000ul : attributes_ & ~0x20000ul); }
  int showStrings() const { return (attributes_ & 0x10000ul) ? 1 : 0; }
  int showRects() const { return (attributes_ & 0x20000ul) ? 1 : 0; }
  int isBorder() const { return (attributes_ & 0x2000ul) ? 1 : 0; }
  int areMonthArrows() const { return (attributes_ & 0x4000ul) ? 1 : 0; }
  int areDayNumRects() const { return (attributes_ & 0x1000ul) ? 1 : 0; }
  int whatDayToStartWeek() const;

  // The title's template: every "MMONTH" becomes the month's text and then
  // every "YYEAR" the year's. A new one lays the title out again.
  const IString& monthYearFormatString() const { return monthYearFormat_; }
  void setmonthYearFormatString(const IString& format);
  // With refreshing off, changes of the style word, the size, the date and
  // the format are kept but nothing is laid out until a change arrives
  // with refreshing on again. With invalidation off the window showing the
  // canvas asks for no repaint.
  void setRefreshEnabled(int on) { refreshEnabled_ = on; }
  int isRefreshEnabled() const { return refreshEnabled_; }
  void setInvalidateEnabled(int on) { invalidateEnabled_ = on; }
  int isInvalidateEnabled() const { return invalidateEnabled_; }
  // The weekday names shown, first day of the week first.
  std::vector<IString> weekdayNames() const;

  // Square index of the selected day and of today (-1 when not shown).
  long selectedIndex() const;
  long todayIndex() const;
  ISize boxSize() const { return box_; }
  IPoint origin() const { return origin_; }
  IString titleText() const { return title_->text(); }
  // The title line's bounding box.
  IRectangle titleBox() const;
  const IGList& drawList() const { return drawList_; }

  // The square whose rectangle holds p (x0 <= x < x1, y0 <= y < y1), else
  // -1: a gap, a grid line or outside the grid.
  long squareFromPos(const IPoint& p) const;
  // A click at p: a day of the month is selected; otherwise, with month
  // arrows, the arrow under p turns the month or the year. True when the
  // shown date changed.
  bool click(const IPoint& p);
  void nextMonth();
  void lastMonth();
  void nextYear() { setDate(year_ + 1, month_, day_); }
  void lastYear() { setDate(year_ - 1, month_, day_); }
  // Boxes of the previous-month, next-month, previous-year and next-year
  // arrows, in that order; empty without month arrows.
  const std::vector<IRectangle>& arrowBoxes() const { return arrowBoxes_; }
  // With the combo-box style: the widths of the month and year combo boxes,
  // which then stand at the right of the title line, the month's first, 2
  // pixels apart, and the title and arrows are centred on what is left.
  // Their places after the last layout (empty without the style or widths).
  void setComboWidths(long month, long year);
  IRectangle monthComboRect() const { return monthComboRect_; }
  IRectangle yearComboRect() const { return yearComboRect_; }

  void draw(IGraphicContext& gc) const;
  // Prints the month on one page laid out with the paper's margins, then
  // lays it out for the screen again.
  bool print(const IString& pdfFile);

private:
  void refreshAll(bool screen, const ISize& area);
  void layout(bool screen, const ISize& area);

  unsigned long attributes_;
  int year_, month_, day_;
  int todayYear_, todayMonth_, todayDay_;
  ISize size_;
  ISize box_;
  IPoint origin_;
  IGList drawList_;
  IGString* title_ = nullptr;
  std::vector<IRectangle> arrowBoxes_;
  long monthComboWidth_ = 0, yearComboWidth_ = 0;
  IRectangle monthComboRect_, yearComboRect_;
  IString monthYearFormat_ = "MMONTH YYEAR";
  int refreshEnabled_ = 1, invalidateEnabled_ = 1;
};

}  // namespace controlkit
