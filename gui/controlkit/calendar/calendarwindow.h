// The month calendar as a window: the date canvas drawn on every paint and
// laid out again on every resize, the keys and clicks that move the
// selection and turn the month, the active dates with their texts, colours,
// rectangles and tips, and the owner's client, which may veto a change and
// hears of chosen dates. Turning the month or the year posts 2051 or 2052
// to the window itself, for the part that owns it.
#pragma once

#include <QDate>
#include <map>
#include <memory>
#include <vector>

#include "gui/controlkit/calendar/datecanvas.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itooltip.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

// Window events the calendar posts to itself.
namespace CalendarEvent {
constexpr unsigned long monthChanged = 2051;
constexpr unsigned long yearChanged = 2052;
}  // namespace CalendarEvent

// Through the client the calendar's owner vetoes changes and hears of
// chosen dates; without one everything is allowed and nothing reported.
class PLAT_EXPORT CalendarClient {
public:
  virtual ~CalendarClient() = default;
  virtual bool allowSelectionChange(const QDate& /*from*/, const QDate& /*to*/) { return true; }
  // Months 1 to 12.
  virtual bool allowMonthChange(int /*from*/, int /*to*/, int /*year*/) { return true; }
  virtual bool allowYearChange(int /*from*/, int /*to*/) { return true; }
  // byKeyboard: 1 for the Enter key, 0 for a double click.
  virtual void dateChosen(const QDate& /*date*/, int /*byKeyboard*/) {}
  virtual void monthChosen(int /*year*/, int /*month*/) {}
};

// The calendar's own messages: the font change (1045) and the colour
// change (1046) posted to the calendar go to dateCanvasEvent, which answers
// whether it handled them; every other event is left to other handlers.
class PLAT_EXPORT DateCanvasMessageHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;

protected:
  virtual bool dateCanvasEvent(IEvent& event) = 0;
};

class PLAT_EXPORT CalendarWindow : public IWindow {
public:
  // A calendar showing `shown` selected, today framed (read from the local
  // clock; a test passes its own); attributes: the calendar's style word.
  CalendarWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                 unsigned long attributes, CalendarClient* client, const QDate& shown,
                 DateCanvas::TodayClock today = DateCanvas::localToday);
  ~CalendarWindow() override;

  const DateCanvas& canvas() const { return *canvas_; }
  // The canvas's style word and title template, and its refresh and
  // invalidation switches; a change repaints the window while invalidation
  // is on. The combo-box bit makes the combo boxes (the first time), or
  // shows and hides them.
  void setattributes(unsigned long attributes);
  void setmonthYearFormatString(const IString& format);
  void setRefreshEnabled(int on) { canvas_->setRefreshEnabled(on); }
  void setInvalidateEnabled(int on) { canvas_->setInvalidateEnabled(on); }
  void setClient(CalendarClient* client) { client_ = client; }

  // The month shown, 0 to 11, and its year.
  int month() const { return canvas_->month() - 1; }
  int year() const { return canvas_->year(); }
  void setmonth(int month);
  void setyear(int year);
  void nextMonth();
  void lastMonth();
  void nextYear();
  void lastYear();
  void setCurrentDate(const QDate& date);
  QDate currentDate() const;

  long selectedIndex() const { return canvas_->selectedIndex(); }
  long minIndex() const;
  long maxIndex() const;
  long homeIndex(long square) const;
  long endIndex(long square) const;
  QDate dateOfSquare(long square) const;
  // The square of a day of the shown month, else -1 (month 1 to 12).
  long squareFromDate(int year, int month, int day) const;
  long squareFromDate(const QDate& date) const;
  long squareFromPos(const IPoint& p) const { return canvas_->squareFromPos(p); }
  // 1 and the date under p when p lies on a day of the month, else 0.
  int dateFromPos(QDate& out, const IPoint& p) const;
  void setselectedIndex(long square);

  // Handlers; each answers whether the event is consumed.
  bool virtualKeyPress(IKeyboardEvent& event);
  bool mouseClicked(IMouseClickEvent& event);
  bool mouseMoved(IMouseEvent& event);
  // A choice in the month (id 150) or the year (id 151) combo box shows
  // that month or year; never consumed.
  bool selected(IControlEvent& event);
  static constexpr unsigned long monthComboId = 150, yearComboId = 151;
  // The string of the program's resource library that the demonstration
  // dates show.
  static constexpr unsigned long kDemoTextId = 15008;
  // With the combo-box style: the month's names, and the years from 1900.
  IComboBox* monthCombo() const { return monthCombo_.get(); }
  IComboBox* yearCombo() const { return yearCombo_.get(); }

  // Active dates.
  void setDateText(const IString& text, const QDate& date);
  void setDateTipText(const IString& text, const QDate& date);
  void setDateTextColour(const IColor& colour, int useIt, const QDate& date);
  void setDateRectColour(const IColor& colour, int useIt, const QDate& date);
  void setDateRect(int show, const QDate& date);
  IString getDateText(const QDate& date) const;
  int getDateRect(const QDate& date) const;
  IColor getDateTextColour(const QDate& date) const;
  IColor getDateRectColour(const QDate& date) const;
  bool getDateInfo(DateInfo& info) const;
  bool getAndRemoveDateInfo(DateInfo& info);
  // additions: entries `year month day "text" red green blue`; removals:
  // `year month day` groups. With removeAll every active date goes first.
  void addRemoveActiveDates(const IString& additions, const IString& removals, int removeAll);
  void removeYearsData(int year);
  void removeMonthsData(int year, int month);
  void clearData() { addRemoveActiveDates(IString(), IString(), 1); }
  // Three to five active dates of this month with random colours.
  void generateDemoData();
  size_t activeDateCount() const { return activeDates_.size(); }

  // The canvas's colour and font areas; colour area 1 is the window's
  // background. A change repaints the window while invalidation is on.
  IColor colour(unsigned long area) const { return canvas_->colour(area); }
  void setcolour(const IColor& colour, unsigned long area);
  void resetColourToDefault(unsigned long area);
  bool isColourDefault(unsigned long area) const { return canvas_->isColourDefault(area); }
  void setColourDefault(unsigned long area, int isDefault) { canvas_->setColourDefault(area, isDefault); }
  IFont areasFont(unsigned long area) const { return canvas_->areasFont(area); }
  int setAreasFont(const IFont& font, unsigned long area);
  int resetAreasFontToDefault(unsigned long area);
  bool isAreasFontDefault(unsigned long area) const { return canvas_->isAreasFontDefault(area); }
  int setAreasFontDefault(unsigned long area, int isDefault) { return canvas_->setAreasFontDefault(area, isDefault); }
  // Posted to the window itself: its new background colour and its new
  // font given to the default areas (events 1046 and 1045).
  void postColourUpdate();
  void parentFontChanged();
  // The two events; false for any other.
  bool dateCanvasEvent(IEvent& event);

  // The tips of the shown month's active dates: a new tool tip window of
  // the calendar's frame with one tool per date with a tip (its square);
  // without such a date there is no tool tip window. Pointer moves over the
  // calendar are relayed to it.
  void setupToolTip();
  const IToolTipWindow* toolTipWindow() const { return toolTipWindow_.get(); }
  using Tool = IToolTipWindow::ToolInfo;
  std::vector<Tool> toolTips() const;
  // The tip of the tool under p, empty when there is none.
  IString toolTipAt(const IPoint& p) const;

  // Draws the month and its active dates.
  void paint(IGraphicContext& gc) const;
  // The window's paint: first the check of its font and background colour
  // (a change that default areas follow posts the update events and
  // paints nothing: false), then the month.
  bool paintWindow(IGraphicContext& gc);
  void windowResize(const ISize& size);

private:
  void changed();
  void noticeSelection();
  // Shows the month and year combo boxes (made the first time); hides them.
  void createComboBoxes();
  void removeComboBoxes();
  void syncComboBoxes();
  IRectangle squareRectOf(long square) const;
  const DateInfo* activeDate(const QDate& date) const;

  std::unique_ptr<DateCanvas> canvas_;
  CalendarClient* client_;
  std::map<QDate, DateInfo> activeDates_;
  std::unique_ptr<IToolTipWindow> toolTipWindow_;
  std::unique_ptr<IComboBox> monthCombo_, yearCombo_;
  void placeComboBoxes();
  std::unique_ptr<IHandler> handler_;
  std::unique_ptr<DateCanvasMessageHandler> messageHandler_;
};

}  // namespace controlkit
