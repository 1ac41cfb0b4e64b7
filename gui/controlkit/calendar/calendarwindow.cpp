/*
 * Shows a month, lets the user pick a date by keys, mouse or combo boxes, and keeps texts,
 * colours, rectangles and tips for single dates. The Qt widget and two handlers pass events to
 * CalendarWindow; DateCanvas holds the shown date and the layout and draws them, with access to
 * the same activeDates_ map that the window edits. A change of month or year asks the client
 * first, then goes to the canvas, the combo boxes, the repaint and the tool tips. Months are 0 to
 * 11 in month() and setmonth(), but 1 to 12 in the canvas, the client and QDate.
 */
#include "gui/controlkit/calendar/calendarwindow.h"

#include <QLocale>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "gui/controlkit/calendar/calendargeometry.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

namespace cal = calendargeometry;

namespace controlkit {

namespace {

// The calendar's face: paints the canvas and follows its size.
class CalendarWidget : public QWidget {
public:
  explicit CalendarWidget(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt sends moves only while a button is down, and mouseMoved could not serve
    // the tool tips.
    setMouseTracking(true);
  }
  // Null until the CalendarWindow constructor has made its canvas, and again once its destructor
  // has run; paint and resize events do nothing in that time.
  CalendarWindow* calendar = nullptr;

protected:
  void paintEvent(QPaintEvent*) override {
    if (!calendar) return;
    QPainter p(this);
    IGraphicContext gc(p);
    calendar->paintWindow(gc);
  }
  void resizeEvent(QResizeEvent* e) override {
    if (calendar) calendar->windowResize(ISize(e->size().width(), e->size().height()));
  }
};

// Hands the window's keys and mouse events to the calendar.
class CalendarHandler : public IHandler {
public:
  explicit CalendarHandler(CalendarWindow& calendar) : calendar_(calendar) {}
  bool dispatchHandlerEvent(IEvent& e) override {
    switch (e.eventId()) {
      case IMessageId::keyDown: {
        IKeyboardEvent k(e);
        return calendar_.virtualKeyPress(k);
      }
      case IMessageId::mouseMove: {
        IMouseEvent m(e);
        return calendar_.mouseMoved(m);
      }
      case IMessageId::button1Down: case IMessageId::button1Up: case IMessageId::button1DoubleClick:
      case IMessageId::button2Down: case IMessageId::button2Up: case IMessageId::button2DoubleClick: {
        IMouseClickEvent m(e);
        return calendar_.mouseClicked(m);
      }
      case IMessageId::command: {
        IControlEvent c(e);
        // Only a selection in a combo box is passed on; its other notifications stay unhandled
        // here.
        return c.notificationCode() == IControlEvent::select && calendar_.selected(c);
      }
      default:
        return false;
    }
  }

private:
  CalendarWindow& calendar_;
};

// The calendar's font and colour changes.
class CalendarMessages : public DateCanvasMessageHandler {
public:
  explicit CalendarMessages(CalendarWindow& calendar) : calendar_(calendar) {}

protected:
  bool dateCanvasEvent(IEvent& e) override { return calendar_.dateCanvasEvent(e); }

private:
  CalendarWindow& calendar_;
};

// Blank-separated words of a text, from a position on.
struct CalendarWords {
  // Keeps a reference to the string, not a copy: the string must outlive the reader, so no
  // temporary may be passed.
  explicit CalendarWords(const std::string& s, size_t from = 0) : text(s), pos(from) {}
  // The next word, empty at the end.
  std::string next() {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    const size_t start = pos;
    while (pos < text.size() && text[pos] != ' ') ++pos;
    return text.substr(start, pos - start);
  }
  // The next word as a decimal number; 0 when missing or not a number.
  long number() {
    const std::string w = next();
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    // strtol must use up the whole word: "12x" stops at the x and counts as 0.
    return (w.empty() || *end) ? 0 : v;
  }
  const std::string& text;
  size_t pos;
};

std::vector<std::string> splitCalendarWords(const std::string& s) {
  std::vector<std::string> words;
  CalendarWords w(s);
  // next() skips blanks first, so an empty word can only mean the end of the text.
  for (std::string word = w.next(); !word.empty(); word = w.next()) words.push_back(word);
  return words;
}

long calendarNumber(const std::string& w) {
  char* end = nullptr;
  const long v = std::strtol(w.c_str(), &end, 10);
  return (w.empty() || *end) ? 0 : v;
}

}  // namespace

bool DateCanvasMessageHandler::dispatchHandlerEvent(IEvent& event) {
  const unsigned long id = event.eventId();
  if (id != DateCanvas::fontChangedEvent && id != DateCanvas::colourChangedEvent) return false;
  return dateCanvasEvent(event);
}

CalendarWindow::CalendarWindow(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                               unsigned long attributes, CalendarClient* client, const QDate& shown,
                               DateCanvas::TodayClock today)
    : IWindow([](QWidget* container) { return new CalendarWidget(container); }, id, parent, owner, rect),
      client_(client) {
  // The canvas comes first: the widget, the handlers and the combo boxes all use it once they are
  // connected.
  canvas_ = std::make_unique<DateCanvas>(attributes, shown.year(), shown.month(), shown.day(), size(),
                                         std::move(today), font(), backgroundColor());
  // The canvas gets the address of the map, so later edits need no new hand-over, only a call of
  // changed().
  canvas_->setActiveDates(&activeDates_);
  canvas_->setRepaintRequest([this](const IRectangle& area) { refresh(area); });
  static_cast<CalendarWidget*>(ownWidget())->calendar = this;
  handler_ = std::make_unique<CalendarHandler>(*this);
  handler_->handleEventsFor(this);
  messageHandler_ = std::make_unique<CalendarMessages>(*this);
  messageHandler_->handleEventsFor(this);
  // The combo boxes are made at once and hidden while the style has none.
  createComboBoxes();
  if (!(attributes & cal::kComboBoxes)) removeComboBoxes();
}

void CalendarWindow::createComboBoxes() {
  // Boxes made before are only shown again. They need no new selection, since setmonth and setyear
  // call syncComboBoxes even while the boxes are hidden.
  if (monthCombo_) {
    monthCombo_->show();
    yearCombo_->show();
    monthCombo_->refresh();
    yearCombo_->refresh();
    return;
  }
  // 100 and 60 pixels wide; the layout places them on the title line.
  monthCombo_ = std::make_unique<IComboBox>(monthComboId, this, this, IRectangle(0, 0, 100, 24),
                                            IComboBox::readOnlyDropDown);
  yearCombo_ = std::make_unique<IComboBox>(yearComboId, this, this, IRectangle(0, 0, 60, 24),
                                           IComboBox::readOnlyDropDown);
  // The widths must reach the canvas before placeComboBoxes asks it for the rectangles.
  canvas_->setComboWidths(100, 60);
  placeComboBoxes();
  const QLocale locale;
  for (int m = 1; m <= 12; ++m)
    monthCombo_->addAsLast(IString(locale.monthName(m).toStdString().c_str()));
  // syncComboBoxes counts on entry 0 being 1900 and on the years following without gaps.
  for (int y = 1900; y <= 2100; ++y) yearCombo_->addAsLast(IString(std::to_string(y).c_str()));
  syncComboBoxes();
  monthCombo_->show();
  yearCombo_->show();
}

void CalendarWindow::removeComboBoxes() {
  if (!monthCombo_) return;
  monthCombo_->hide();
  yearCombo_->hide();
  monthCombo_->refresh();
  yearCombo_->refresh();
}

void CalendarWindow::placeComboBoxes() {
  if (monthCombo_) monthCombo_->moveSizeTo(canvas_->monthComboRect());
  if (yearCombo_) yearCombo_->moveSizeTo(canvas_->yearComboRect());
}

// Month entries count from 0, as month() does. Year 2024 selects entry 124; a year outside 1900 to
// 2100 has no entry, and the year box stays as it is.
void CalendarWindow::syncComboBoxes() {
  if (monthCombo_ && monthCombo_->selection() != unsigned(month())) monthCombo_->select(unsigned(month()));
  if (yearCombo_ && calendarNumber(std::string(yearCombo_->text().c_str())) != year() && year() >= 1900 &&
      year() <= 2100)
    yearCombo_->select(unsigned(year() - 1900));
}

bool CalendarWindow::selected(IControlEvent& e) {
  // Hidden combo boxes are not heard.
  if (!(canvas_->attributes() & cal::kComboBoxes)) return false;
  if (e.controlId() == monthComboId && monthCombo_) {
    const unsigned long entry = monthCombo_->selection();
    // setmonth moves the canvas before syncComboBoxes selects the entry, so a notice caused by
    // that selection finds both equal and ends here.
    if (entry != IBaseListControl::notFound && long(entry) != month()) {
      setmonth(int(entry));
      postEvent(CalendarEvent::monthChanged);
    }
  } else if (e.controlId() == yearComboId && yearCombo_) {
    const long y = calendarNumber(std::string(yearCombo_->text().c_str()));
    if (y != year()) {
      setyear(int(y));
      postEvent(CalendarEvent::yearChanged);
    }
  }
  return false;
}

// The handlers are detached while they still exist. The widget's back pointer is cleared because a
// paint or resize event could otherwise reach a canvas that is already destroyed.
CalendarWindow::~CalendarWindow() {
  messageHandler_->stopHandlingEventsFor(this);
  handler_->stopHandlingEventsFor(this);
  if (QWidget* w = ownWidget()) static_cast<CalendarWidget*>(w)->calendar = nullptr;
}

// The canvas brings its active squares up to date before the repaint. While invalidation is
// switched off, the repaint is left out.
void CalendarWindow::changed() {
  canvas_->refreshActiveDateSquares();
  if (canvas_->isInvalidateEnabled()) refresh();
}

void CalendarWindow::setattributes(unsigned long attributes) {
  const unsigned long old = canvas_->attributes();
  if (attributes == old) return;
  canvas_->setattributes(attributes);
  // The combo boxes are hidden and shown again with their bit.
  if ((attributes ^ old) & cal::kComboBoxes) {
    if (attributes & cal::kComboBoxes)
      createComboBoxes();
    else
      removeComboBoxes();
  }
  placeComboBoxes();
  changed();
}

void CalendarWindow::setmonthYearFormatString(const IString& format) {
  canvas_->setmonthYearFormatString(format);
  placeComboBoxes();
  changed();
}

void CalendarWindow::noticeSelection() {
  // Passes the new date as both old and new and ignores the answer: this is a notice after the
  // change, not a question.
  if (client_) client_->allowSelectionChange(currentDate(), currentDate());
}

// ---- month and year ---------------------------------------------------------

void CalendarWindow::setmonth(int m) {
  if (m == month() || m < 0 || m > 11) return;
  // The client is asked with months 1 to 12, while m runs from 0 to 11. A refusal ends the call
  // before anything has changed.
  if (client_ && !client_->allowMonthChange(month() + 1, m + 1, year())) return;
  canvas_->setDate(year(), m + 1, canvas_->day());
  syncComboBoxes();
  changed();
  // The tips follow the month: none stays over a day of another.
  setupToolTip();
  noticeSelection();
}

// Takes the same steps as setmonth. Years outside the combo box's list are accepted too; only the
// box cannot show them.
void CalendarWindow::setyear(int y) {
  if (y == year()) return;
  if (client_ && !client_->allowYearChange(year(), y)) return;
  canvas_->setDate(y, canvas_->month(), canvas_->day());
  syncComboBoxes();
  changed();
  // The tips follow the month: none stays over a day of another.
  setupToolTip();
  noticeSelection();
}

void CalendarWindow::nextMonth() {
  if (month() < 11) {
    setmonth(month() + 1);
    postEvent(CalendarEvent::monthChanged);
    return;
  }
  // From December 2024 the calendar passes through January 2024 to January 2025: the client is
  // asked about each of the two steps, and two events are posted.
  setmonth(0);
  postEvent(CalendarEvent::monthChanged);
  setyear(year() + 1);
  postEvent(CalendarEvent::yearChanged);
}

void CalendarWindow::lastMonth() {
  if (month() > 0) {
    setmonth(month() - 1);
    postEvent(CalendarEvent::monthChanged);
    return;
  }
  setmonth(11);
  postEvent(CalendarEvent::monthChanged);
  setyear(year() - 1);
  postEvent(CalendarEvent::yearChanged);
}

void CalendarWindow::nextYear() {
  setyear(year() + 1);
  postEvent(CalendarEvent::yearChanged);
}

void CalendarWindow::lastYear() {
  setyear(year() - 1);
  postEvent(CalendarEvent::yearChanged);
}

void CalendarWindow::setCurrentDate(const QDate& d) {
  setyear(d.year());
  setmonth(d.month() - 1);
  // Must come last, because minIndex() depends on the year and month set above. 15 January 2000 in
  // a week from Sunday is 6 + 15 - 1 = 20.
  setselectedIndex(minIndex() + d.day() - 1);
}

QDate CalendarWindow::currentDate() const { return QDate(year(), month() + 1, canvas_->day()); }

// ---- squares ----------------------------------------------------------------

long CalendarWindow::minIndex() const {
  return cal::minIndex(year(), month() + 1, cal::weekStart(canvas_->attributes()));
}

long CalendarWindow::maxIndex() const {
  return cal::maxIndex(year(), month() + 1, cal::weekStart(canvas_->attributes()));
}

long CalendarWindow::homeIndex(long square) const {
  // The first row may begin with squares before the 1st, so there the month's first square is the
  // answer. With the 1st at 6, square 20 goes to 14 and square 6 stays.
  return square < cal::kColumns ? minIndex() : square - square % cal::kColumns;
}

long CalendarWindow::endIndex(long square) const {
  // In the last row the month's end limits the step: from square 35 with the last day at 36 the
  // answer is 36, not 41.
  return std::min(square - square % cal::kColumns + cal::kColumns - 1, maxIndex());
}

// The reverse of squareFromDate: square 20 with the 1st at 6 is the 15th. Check the range first,
// as dateFromPos does; a square outside the month gives an invalid QDate.
QDate CalendarWindow::dateOfSquare(long square) const {
  return QDate(year(), month() + 1, int(square - minIndex() + 1));
}

// Answers -1 for a date outside the shown month, by which the setters skip the repaint and
// setupToolTip skips the tip. The day itself is not checked against the month's length.
long CalendarWindow::squareFromDate(int y, int m, int d) const {
  return (y == year() && m == month() + 1) ? minIndex() + d - 1 : -1;
}

long CalendarWindow::squareFromDate(const QDate& d) const {
  return squareFromDate(d.year(), d.month(), d.day());
}

int CalendarWindow::dateFromPos(QDate& out, const IPoint& p) const {
  const long square = squareFromPos(p);
  // Squares before the 1st or after the last day count as no date, and out stays untouched.
  if (square < minIndex() || square > maxIndex()) return 0;
  out = dateOfSquare(square);
  return 1;
}

IRectangle CalendarWindow::squareRectOf(long square) const {
  // Takes the canvas's own origin and box size, so that the tip areas lie on the squares of the
  // current layout.
  return cal::squareRect(canvas_->origin(), canvas_->boxSize(), square / cal::kColumns,
                         square % cal::kColumns);
}

void CalendarWindow::setselectedIndex(long square) {
  // This check also stops the arrow keys at the month's ends. Down from square 31 asks for 38;
  // with the last day at 36 nothing happens and the client is not asked.
  if (square < minIndex() || square > maxIndex() || square == selectedIndex()) return;
  if (client_ && !client_->allowSelectionChange(currentDate(), dateOfSquare(square))) return;
  // Only the two squares are redrawn.
  canvas_->setselectedDay(int(square - minIndex() + 1));
}

// ---- user -------------------------------------------------------------------

bool CalendarWindow::virtualKeyPress(IKeyboardEvent& e) {
  const long sel = selectedIndex();
  long next = -1;
  switch (e.virtualKey()) {
    case IKeyboardEvent::enter:
      // The second argument tells the two ways apart: 1 for the Enter key, 0 for a double click in
      // mouseClicked.
      if (client_) client_->dateChosen(currentDate(), 1);
      return true;
    case IKeyboardEvent::home: next = e.isCtrlDown() ? minIndex() : homeIndex(sel); break;
    case IKeyboardEvent::end: next = e.isCtrlDown() ? maxIndex() : endIndex(sel); break;
    case IKeyboardEvent::pageUp:
      // The page keys depend on the arrow style: without it they move nothing, yet still count as
      // handled.
      if (canvas_->attributes() & cal::kMonthArrows) lastMonth();
      return true;
    case IKeyboardEvent::pageDown:
      if (canvas_->attributes() & cal::kMonthArrows) nextMonth();
      return true;
    case IKeyboardEvent::left: next = sel - 1; break;
    case IKeyboardEvent::right: next = sel + 1; break;
    case IKeyboardEvent::up: next = sel - cal::kColumns; break;
    case IKeyboardEvent::down: next = sel + cal::kColumns; break;
    default: return false;
  }
  // Left from square 0 or up from the first row gives a negative number, which is dropped here.
  // Other squares outside the month are refused by setselectedIndex.
  if (next >= 0) setselectedIndex(next);
  return true;
}

bool CalendarWindow::mouseClicked(IMouseClickEvent& e) {
  const IPoint p = e.mousePosition();
  const long square = squareFromPos(p);
  const bool onDay = square >= minIndex() && square <= maxIndex();
  switch (e.mouseAction()) {
    case IMouseClickEvent::down:
      // Pressing only takes the focus, which the keys need; the selection waits for the release.
      setFocus();
      return false;
    case IMouseClickEvent::up: {
      // Only the first button's clicks act; the others are left to other handlers.
      if (e.mouseButton() != IMouseClickEvent::button1) return false;
      if (onDay) {
        setselectedIndex(square);
        return false;
      }
      if (canvas_->titleBox().contains(p) || !(canvas_->attributes() & cal::kMonthArrows)) return false;
      // The position of a box in this list decides the action: month back, month on, year back,
      // year on. The canvas must keep that order.
      const std::vector<IRectangle>& arrows = canvas_->arrowBoxes();
      for (size_t k = 0; k < arrows.size(); ++k) {
        if (!arrows[k].contains(p)) continue;
        switch (k) {
          case 0: lastMonth(); break;
          case 1: nextMonth(); break;
          case 2: lastYear(); break;
          default: nextYear(); break;
        }
        // Leaves the loop, so one click moves one step. The list is a reference into the canvas,
        // which the move has just changed.
        break;
      }
      return false;
    }
    case IMouseClickEvent::doubleClick:
      // currentDate() is the selected day, not the one under the pointer; the release of the first
      // click has already asked setselectedIndex for it. Off the days the month as a whole is
      // reported.
      if (client_) {
        if (!onDay)
          client_->monthChosen(year(), month() + 1);
        else
          client_->dateChosen(currentDate(), 0);
      }
      return true;
  }
  return false;
}

bool CalendarWindow::mouseMoved(IMouseEvent& e) {
  if (toolTipWindow_) {
    const IPoint p = e.mousePosition();
    toolTipWindow_->relayEvent({this, IMessageId::mouseMove, 0,
                                IEventData(static_cast<unsigned short>(p.x()), static_cast<unsigned short>(p.y()))});
  }
  return false;
}

// ---- active dates -----------------------------------------------------------

bool CalendarWindow::getDateInfo(DateInfo& info) const {
  const auto it = activeDates_.find(info.date);
  if (it == activeDates_.end()) return false;
  info = it->second;
  return true;
}

// The setters take an entry out, change it and put it back, because emplace leaves an existing key
// as it is. When the date has no entry, info keeps the defaults it came with.
bool CalendarWindow::getAndRemoveDateInfo(DateInfo& info) {
  const auto it = activeDates_.find(info.date);
  if (it == activeDates_.end()) return false;
  info = it->second;
  activeDates_.erase(it);
  return true;
}

void CalendarWindow::setDateText(const IString& text, const QDate& date) {
  DateInfo info(date, IString(), kCalendarForeground, 0);
  getAndRemoveDateInfo(info);
  info.text = text;
  if (text.size() != 0) activeDates_.emplace(date, info);
  // A date outside the shown month is stored without a repaint.
  if (squareFromDate(date) >= 0) changed();
}

void CalendarWindow::setDateTipText(const IString& text, const QDate& date) {
  DateInfo info(date, IString(), kCalendarForeground, 0);
  getAndRemoveDateInfo(info);
  info.tipText = text;
  if (text.size() != 0 || info.text.size() != 0 || info.showRect) activeDates_.emplace(date, info);
  setupToolTip();
}

void CalendarWindow::setDateTextColour(const IColor& colour, int useIt, const QDate& date) {
  DateInfo info(date, IString(), kCalendarForeground, 0);
  getAndRemoveDateInfo(info);
  // With useIt 0 a colour stored earlier stays in the entry but is switched off, and
  // getDateTextColour falls back to colour(14).
  if (useIt) info.textColour = colour;
  info.textColourSet = useIt;
  activeDates_.emplace(date, info);
  if (squareFromDate(date) >= 0) changed();
}

void CalendarWindow::setDateRectColour(const IColor& colour, int useIt, const QDate& date) {
  DateInfo info(date, IString(), kCalendarForeground, 0);
  getAndRemoveDateInfo(info);
  if (useIt) info.rectColour = colour;
  info.rectColourSet = useIt;
  activeDates_.emplace(date, info);
  if (squareFromDate(date) >= 0) changed();
}

void CalendarWindow::setDateRect(int show, const QDate& date) {
  DateInfo info(date, IString(), kCalendarForeground, 0);
  getAndRemoveDateInfo(info);
  info.showRect = show;
  activeDates_.emplace(date, info);
  if (squareFromDate(date) >= 0) changed();
}

// The pointer leads into the map and ends with its entry. The setters erase and add again the
// entry they change, so it must be used before the next change.
const DateInfo* CalendarWindow::activeDate(const QDate& date) const {
  const auto it = activeDates_.find(date);
  return it == activeDates_.end() ? nullptr : &it->second;
}

IString CalendarWindow::getDateText(const QDate& date) const {
  const DateInfo* info = activeDate(date);
  return info ? info->text : IString();
}

int CalendarWindow::getDateRect(const QDate& date) const {
  const DateInfo* info = activeDate(date);
  return info ? info->showRect : 0;
}

IColor CalendarWindow::getDateTextColour(const QDate& date) const {
  const DateInfo* info = activeDate(date);
  return info && info->textColourSet ? info->textColour : colour(14);
}

IColor CalendarWindow::getDateRectColour(const QDate& date) const {
  const DateInfo* info = activeDate(date);
  return info && info->rectColourSet ? info->rectColour : colour(13);
}

// Removals come first, so a date named in both texts gets a new entry. An addition alone leaves an
// existing entry as it was, since emplace does not overwrite.
void CalendarWindow::addRemoveActiveDates(const IString& additions, const IString& removals, int removeAll) {
  if (removeAll) {
    activeDates_.clear();
  } else {
    const std::vector<std::string> words = splitCalendarWords(std::string(removals.c_str()));
    // Groups of year, month and day from word 1 on (words counted from 1).
    if (words.size() >= 2)
      for (size_t w = 1; w < words.size(); w += 3) {
        // Missing words count as 0. "2024 5 17 2024 5 18" erases two dates, from groups that start
        // at words 1 and 4.
        auto word = [&](size_t k) { return k <= words.size() ? calendarNumber(words[k - 1]) : 0; };
        activeDates_.erase(QDate{int(word(w)), int(word(w + 1)), int(word(w + 2))});
      }
  }
  const std::string text(additions.c_str());
  size_t pos = 0;
  while (pos < text.size() && text.find_first_not_of(' ', pos) != std::string::npos) {
    CalendarWords w(text, pos);
    // An entry looks like 2024 5 17 "Fair" 255 0 0. Declarators are evaluated from left to right,
    // which keeps the order year, month, day.
    const long y = w.number(), m = w.number(), d = w.number();
    const size_t open = text.find('"', w.pos);
    if (open == std::string::npos) break;  // an entry without its text ends the list
    const size_t close = text.find('"', open + 1);
    // Without a closing quote the text runs to the end; the colour reader then starts at the end
    // too, and all three colour parts become 0.
    const std::string entryText =
        text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    CalendarWords c(text, close == std::string::npos ? text.size() : close + 1);
    const long r = c.number(), g = c.number(), b = c.number();
    // Moved on before the date is checked, because the continue below would otherwise read the
    // same entry again without end.
    pos = c.pos;
    const QDate date{int(y), int(m), int(d)};
    if (!date.isValid()) continue;  // not a day of the calendar: left out
    activeDates_.emplace(date, DateInfo(date, IString(entryText.c_str()),
                                        IColor(static_cast<unsigned char>(r & 0xFF),
                                               static_cast<unsigned char>(g & 0xFF),
                                               static_cast<unsigned char>(b & 0xFF)),
                                        0));
  }
  changed();
}

void CalendarWindow::removeYearsData(int y) {
  std::erase_if(activeDates_, [&](const auto& e) { return e.first.year() == y; });
  changed();
}

// m counts from 1, as QDate does, unlike the argument of setmonth.
void CalendarWindow::removeMonthsData(int y, int m) {
  std::erase_if(activeDates_, [&](const auto& e) { return e.first.year() == y && e.first.month() == m; });
  changed();
}

void CalendarWindow::generateDemoData() {
  const QDate today = QDate::currentDate();
  // Gives 3 to 5 entries. A day may be drawn twice; its first entry then stays, and the set holds
  // the date once.
  const int n = std::rand() % 3 + 3;
  // The sample text is the program's own (string 15008 of its resource
  // library), "Test string." when it has none. A double quote would end the
  // entry's text early, so it goes.
  std::string text = "Test string.";
  try {
    text = IApplication::current().userResourceLibrary().loadString(kDemoTextId).str();
  } catch (const IAccessError&) {
  }
  std::erase(text, '"');
  std::set<QDate> dates;
  std::ostringstream additions;
  for (int k = 0; k < n; ++k) {
    const int day = std::rand() % today.daysInMonth() + 1;
    const QDate date(today.year(), today.month(), day);
    dates.insert(date);
    const int r = std::rand() % 256, g = std::rand() % 256, b = std::rand() % 256;
    additions << date.year() << ' ' << date.month() << ' ' << day << " \"" << text << "\" " << r << ' ' << g
              << ' ' << b << ' ';
  }
  addRemoveActiveDates(IString(additions.str().c_str()), IString(), 1);
  // Must follow the additions, which clear the map first. setDateRect finds each entry and keeps
  // its text and colour; about two dates in three get a rectangle.
  for (const QDate& date : dates)
    if (std::rand() % 3 != 0) setDateRect(1, date);
}

void CalendarWindow::setcolour(const IColor& c, unsigned long area) {
  canvas_->setcolour(c, area);
  // Area 1 is the window's own background.
  if (area == 1) setBackgroundColor(c);
  if (canvas_->isInvalidateEnabled()) refresh();
}

void CalendarWindow::resetColourToDefault(unsigned long area) {
  canvas_->resetColourToDefault(area);
  if (area == 1) {
    // The window drops its own colours first, so that backgroundColor() no longer answers the one
    // given by setcolour.
    resetColors();
    canvas_->setWindowBackground(backgroundColor());
  }
  if (canvas_->isInvalidateEnabled()) refresh();
}

int CalendarWindow::setAreasFont(const IFont& font, unsigned long area) {
  const int changedFont = canvas_->setAreasFont(font, area);
  if (changedFont) changed();
  return changedFont;
}

int CalendarWindow::resetAreasFontToDefault(unsigned long area) {
  const int changedFont = canvas_->resetAreasFontToDefault(area);
  if (changedFont) changed();
  return changedFont;
}

// Posted, not applied at once: paintWindow calls this in the middle of a paint, and the event
// comes back later through CalendarMessages to dateCanvasEvent.
void CalendarWindow::postColourUpdate() { postEvent(DateCanvas::colourChangedEvent); }

void CalendarWindow::parentFontChanged() { postEvent(DateCanvas::fontChangedEvent); }

bool CalendarWindow::dateCanvasEvent(IEvent& e) {
  // When the canvas has taken the change its layout may differ, so boxes and tip areas are placed
  // anew before the repaint.
  if (!canvas_->dateCanvasEvent(e.eventId())) return false;
  placeComboBoxes();
  setupToolTip();
  refresh();
  return true;
}

// ---- tool tips --------------------------------------------------------------

void CalendarWindow::setupToolTip() {
  // Built from nothing each time, since the areas depend on the shown month and on the canvas's
  // layout.
  toolTipWindow_.reset();
  toolTipWindow_ = std::make_unique<IToolTipWindow>(IToolTipWindow::frameOf(parent()));
  unsigned long id = 0;
  for (const auto& [date, info] : activeDates_) {
    const long square = squareFromDate(date);
    if (square < 0 || info.tipText.size() == 0) continue;
    // Only a tool that was accepted uses up an id, so the ids run from 0 without gaps.
    if (toolTipWindow_->addTool({IToolTipWindow::toolInfoSize, 0, this, id, squareRectOf(square), info.tipText})) ++id;
  }
  // With no tips the window goes as well; mouseMoved, toolTips and toolTipAt take null to mean
  // that there are none.
  if (toolTipWindow_->tools().empty()) toolTipWindow_.reset();
}

std::vector<CalendarWindow::Tool> CalendarWindow::toolTips() const {
  return toolTipWindow_ ? toolTipWindow_->tools() : std::vector<Tool>();
}

IString CalendarWindow::toolTipAt(const IPoint& p) const {
  return toolTipWindow_ ? toolTipWindow_->textAt(this, p) : IString();
}

// ---- painting ---------------------------------------------------------------

void CalendarWindow::paint(IGraphicContext& gc) const { canvas_->draw(gc); }

bool CalendarWindow::paintWindow(IGraphicContext& gc) {
  // A new font or background colour of the window that default areas
  // follow: the events apply it, and this paint draws nothing.
  canvas_->setWindowBackground(backgroundColor());
  const DateCanvas::WindowChange change = canvas_->noteWindow(font(), backgroundColor());
  if (change.colour) postColourUpdate();
  if (change.font) parentFontChanged();
  // The refresh() in dateCanvasEvent brings the later paint that draws with the new values.
  if (change.colour || change.font) return false;
  paint(gc);
  return true;
}

void CalendarWindow::windowResize(const ISize& s) {
  // The canvas must have its new size first, because the combo box rectangles and the tip squares
  // are read from it.
  canvas_->sizeTo(s);
  placeComboBoxes();
  setupToolTip();
}

}  // namespace controlkit
