/*
 * Runs the calendar part: it keeps a current date, held by the calendar window, and a working date
 * of its own, which selects the day that per-date texts, tips, rectangles and colours apply to.
 * Programs reach it by attribute name through queryAttribute and setAttribute, which try the
 * part's own names first and the general window attributes last. FONTAREA and COLORAREA select the
 * area that later font and colour settings work on, so they have to be set first. Display settings
 * are translated between small program values and bits of one attribute word. Month and year
 * changes in the window come back as named events.
 */
#include "runtime/partrun/composite/calendarpart.h"

#include <QCursor>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/controlkit/partattributes.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {


// Each entry gives a name, its value type and the directions allowed. The type matters to
// setAttribute, which reads the value as a number unless the type is a string. Derived values such
// as CURDAYNUM can only be queried, and actions such as REFRESH only set.
constexpr AttributeEntry kCalendarAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},
    {"TOP", kLongAttr, kBoth},         {"BOTTOM", kLongAttr, kBoth},      {"LEFT", kLongAttr, kBoth},        {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},      {"ENABLED", kULongAttr, kBoth},     {"VISIBLE", kULongAttr, kBoth},     {"FONTAREA", kULongAttr, kBoth},
    {"COLORAREA", kULongAttr, kBoth},   {"FONTNAME", kTextAttr, kBoth},    {"FONTSIZE", kULongAttr, kBoth},    {"FONTBOLD", kULongAttr, kBoth},
    {"FONTITALIC", kULongAttr, kBoth},  {"FONTSTRIKE", kULongAttr, kBoth},  {"FONTUNDER", kULongAttr, kBoth},   {"COLORINDEX", kLongAttr, kBoth},
    {"COLORMIX", kTextAttr, kBoth},    {"CURDATE", kTextAttr, kBoth},     {"CURYEAR", kULongAttr, kBoth},     {"CURMONTH", kULongAttr, kBoth},
    {"CURDAY", kULongAttr, kBoth},      {"CURDAYNUM", kULongAttr, kQuery},  {"WORKYEAR", kULongAttr, kBoth},    {"WORKMONTH", kULongAttr, kBoth},
    {"WORKDAY", kULongAttr, kBoth},     {"WORKDATE", kTextAttr, kBoth},    {"WORKDAYNUM", kULongAttr, kQuery}, {"DATETEXT", kTextAttr, kBoth},
    {"DATETIP", kTextAttr, kSet},      {"DATERECT", kULongAttr, kBoth},    {"SHOWRECTS", kULongAttr, kBoth},   {"SHOWTEXTS", kULongAttr, kBoth},
    {"MTHYRFMT", kTextAttr, kBoth},    {"BORDER", kULongAttr, kBoth},      {"MTHARROWS", kULongAttr, kBoth},   {"DAYBOXES", kULongAttr, kBoth},
    {"COMBOBOXES", kULongAttr, kBoth},  {"WEEKSTART", kULongAttr, kBoth},   {"CORNER", kULongAttr, kBoth},      {"BEVELS", kULongAttr, kBoth},
    {"GRIDLINES", kULongAttr, kBoth},   {"MOUSEDATE", kTextAttr, kQuery},  {"REFRESH", kULongAttr, kSet},      {"CLEARDATES", kULongAttr, kSet},
    {"CLEARDATE", kULongAttr, kSet},    {"CLEARMONTH", kULongAttr, kSet},   {"CLEARYEAR", kULongAttr, kSet},    {"HANDLE", kULongAttr, kQuery},
    {"VLINES", kULongAttr, kBoth},      {"DEMODATA", kULongAttr, kBoth},
};

// The count comes from the array's size, so a new entry needs no second change.
TControlBase gCalendarDescriptor{"KAPESCalendar", kCalendarAttributes,
                                 static_cast<std::uint32_t>(sizeof kCalendarAttributes / sizeof kCalendarAttributes[0])};

// The single-bit display flags and their bit of the attribute word.
struct FlagBit {
  const char* name;
  unsigned long bit;
};
namespace cs = calendarstyle;
constexpr FlagBit kFlagBits[] = {{"BORDER", cs::kBorder},
                                 {"MTHARROWS", cs::kMonthArrows},
                                 {"DAYBOXES", cs::kDayNumberBoxes},
                                 {"COMBOBOXES", cs::kComboBoxes}};

// The display settings of several bits: the value a program gives and
// the bits it stands for, in pairs.
struct FlagTable {
  const char* name;
  unsigned long mask;
  // The position in the array is the program's value. Places past count are zero and must not be
  // searched, since they would match a word with none of the mask's bits set.
  unsigned long bits[8];
  int count;
};
// WEEKSTART holds a number inside its mask rather than separate flags: value 3 is 0x300000, the
// bits of values 1 and 2 together. That is why the whole masked word has to be compared.
constexpr FlagTable kFlagTables[] = {
    {"WEEKSTART", cs::kWeekStartMask, {0, 0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000}, 7},
    {"CORNER", cs::kCornerMask, {0, cs::kCornerTopRight, cs::kCornerBottomLeft, cs::kCornerBottomRight}, 4},
    {"BEVELS", cs::kBevels, {0, cs::kBevelsLightBottomRight, cs::kBevels}, 3},
    // 0 both grid lines, 1 no vertical lines, 2 no horizontal lines, 3 none.
    {"GRIDLINES",
     cs::kNoVerticalLines | cs::kNoHorizontalLines,
     {0, cs::kNoVerticalLines, cs::kNoHorizontalLines, cs::kNoVerticalLines | cs::kNoHorizontalLines},
     4},
};

}  // namespace

// Hands out the address of the one static descriptor, which calendar parts can share; the caller
// must not delete it.
TControl* calendarDescriptor() { return &gCalendarDescriptor; }

// Brings a date with parts out of range to a real one, changing the arguments in place. For year
// 2023, month 14, day 31 the first round gives February 2024, the second cuts the day to 29, and
// the third finds the date valid. On false the arguments may already be changed, so callers pass
// copies.
bool normalizeDate(int& day, int& month, int& year) {
  // Each round settles one part; a valid date ends it at the latest after
  // the month, the carry and the day have been settled.
  for (int round = 0; round < 8; ++round) {
    if (QDate::isValid(year, month, day)) return true;
    if (month == 0) {
      // Month 0 is the December before.
      month = 12;
      --year;
    } else if (month > 12) {
      // A multiple of 12 leaves month 0 with a year too many, and the next round puts that right:
      // month 24 of 2023 becomes month 0 of 2025, then December 2024.
      year += month / 12;
      month %= 12;
    } else if (month > 0 && day == 0) {
      // Day 0 is the last day of the month before, so day 0 of March 2024 gives 29 February, and
      // day 0 of January goes back to 31 December.
      if (month == 1) {
        month = 12;
        --year;
      } else {
        --month;
      }
      day = QDate(year, month, 1).daysInMonth();
    } else if (month > 0 && day > 0 && QDate(year, month, 1).isValid() && day > QDate(year, month, 1).daysInMonth()) {
      // A day past the end is cut, not carried into the next month: 31 April becomes 30 April.
      day = QDate(year, month, 1).daysInMonth();
    } else {
      // Negative days and months end here, as does a year for which QDate knows no such month.
      return false;
    }
  }
  return QDate::isValid(year, month, day);
}

// Writes the layout that parseDate reads: 5 March 2024 is "20240305". An overlong result is cut at
// the buffer's end.
IString formatDate(int day, int month, int year) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return IString(text);
}

// Reads by position, four digits for the year and two each for month and day. Missing or
// unreadable parts become 0, so "202403" gives day 0, which normalizeDate then turns into 29
// February 2024.
void parseDate(const IString& text, int& year, int& month, int& day) {
  const std::string& s = text.str();
  auto part = [&](std::size_t from, std::size_t count) {
    return from < s.size() ? static_cast<int>(std::strtol(s.substr(from, count).c_str(), nullptr, 10)) : 0;
  };
  year = part(0, 4);
  month = part(4, 2);
  day = part(6, 2);
}

// Turns the calendar's month and year notices into MTHCHANGE and YEARCHANGE.
class CalendarDControl::Changes : public IHandler {
public:
  explicit Changes(CalendarDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // Any answer but 0 counts as handled and stops the event; other events pass through.
    if (event.eventId() == controlkit::CalendarEvent::monthChanged) return routeNamed(part_, "MTHCHANGE", event) != 0;
    if (event.eventId() == controlkit::CalendarEvent::yearChanged) return routeNamed(part_, "YEARCHANGE", event) != 0;
    return false;
  }

private:
  CalendarDControl& part_;
};

// The working date starts at today, the same date the calendar window is given. The changes
// handler is created here but not yet attached, so MTHCHANGE and YEARCHANGE can't arise before
// attachOptionalHandlers.
CalendarDControl::CalendarDControl(const PartSetting& s, const IRectangle& rect, std::uint32_t style,
                                   std::uint32_t extendedStyle, std::uint32_t calendarAttributes, const QDate& today)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      calendar_(std::make_unique<controlkit::CalendarWindow>(s.id, s.parentWindow, s.ownerWindow, rect,
                                                             calendarAttributes, &client_, today)),
      changes_(std::make_unique<Changes>(*this)),
      moves_(std::make_unique<PartEventHandler>(router(), kMoveEvents | kEnterEvents)),
      stylePair_{style, extendedStyle}, workingYear_(today.year()), workingMonth_(today.month()),
      workingDay_(today.day()) {
  stylePair_.applyTo(*calendar_);
  calendar_->setObjectName(s.partName);
  setOwnWindow(calendar_.get());
  moves_->handleEventsFor(calendar_.get());
}

CalendarDControl::~CalendarDControl() {
  moves_->stopHandlingEventsFor(calendar_.get());
  changes_->stopHandlingEventsFor(calendar_.get());
  // The window holds a pointer to the member client_, so it is cleared before the members are
  // destroyed.
  calendar_->setClient(nullptr);
}

void CalendarDControl::attachOptionalHandlers() {
  attachEventHandler(kClickEvents | kExitEvents);
  // Taking the handler off first keeps it registered once if this is called again; otherwise one
  // notice could raise the event twice.
  changes_->stopHandlingEventsFor(calendar_.get());
  changes_->handleEventsFor(calendar_.get());
}

void CalendarDControl::setAreaFont(const IFont& font, std::uint32_t area) {
  // The first area shows the calendar window's font (which a canvas below
  // hands on); the others are the control's own.
  if (area == 1) calendar_->setFont(font);
  else calendar_->setAreasFont(font, area);
}

// Splits the areas as setAreaFont does, so that a font is read from the place it was written to.
IFont CalendarDControl::areaFont(std::uint32_t area) const {
  return area == 1 ? calendar_->font() : calendar_->areasFont(area);
}

bool CalendarDControl::setWorkingDate(int year, int month, int day) {
  // The parameters are copies, so a refused date leaves the working date untouched. A cut day
  // stays cut: going from 31 March to month 4 stores 30, and going back to month 3 keeps 30.
  if (!normalizeDate(day, month, year)) return false;
  workingYear_ = year;
  workingMonth_ = month;
  workingDay_ = day;
  return true;
}

bool CalendarDControl::setCurrentDate(int year, int month, int day) {
  // The calendar sees only valid dates; on false it keeps the one it shows.
  if (!normalizeDate(day, month, year)) return false;
  calendar_->setCurrentDate(QDate(year, month, day));
  return true;
}

// Clears the mask's bits and then sets the new ones, leaving other settings alone. The bits must
// lie within the mask, as nothing here cuts them to it.
void CalendarDControl::setCalendarFlags(unsigned long bits, unsigned long mask) {
  calendar_->setattributes((calendar_->canvas().attributes() & ~mask) | bits);
}

// The result tells whether the name is a display setting, not whether the setting is on; false
// lets the caller try further names.
bool CalendarDControl::queryDisplayFlag(const char* name, void* value) const {
  const unsigned long word = calendar_->canvas().attributes();
  for (const FlagBit& f : kFlagBits)
    if (isNamed(name, f.name)) {
      numberAt(value) = (word & f.bit) ? 1 : 0;
      return true;
    }
  for (const FlagTable& t : kFlagTables)
    if (isNamed(name, t.name)) {
      // Stays 0 if the word holds a combination that the table doesn't list.
      numberAt(value) = 0;
      for (int i = 0; i < t.count; ++i)
        if ((word & t.mask) == t.bits[i]) numberAt(value) = i;
      return true;
    }
  // The sense is reversed: the bit being set answers 0.
  if (isNamed(name, "VLINES")) numberAt(value) = (word & 0x40000) ? 0 : 1;
  else return false;
  return true;
}

bool CalendarDControl::setDisplayFlag(const char* name, std::int32_t value) {
  for (const FlagBit& f : kFlagBits)
    if (isNamed(name, f.name)) {
      // Any value but 0 switches the bit on, and a query then answers 1.
      setCalendarFlags(value ? f.bit : 0, f.bit);
      return true;
    }
  for (const FlagTable& t : kFlagTables)
    if (isNamed(name, t.name)) {
      // A value past the table keeps the setting.
      if (value >= 0 && value < t.count) setCalendarFlags(t.bits[value], t.mask);
      return true;
    }
  return isNamed(name, "VLINES");
}

// Some conditions in this chain do the work themselves: the font, flag and handle queries fill
// value when they know the name, and their empty branches merely end the search. With a null value
// only the access check is made.
std::int32_t CalendarDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  const QDate current = calendar_->currentDate();
  const QDate working = workingDate();
  if (isNamed(name, "FONTAREA")) numberAt(value) = static_cast<std::int32_t>(fontArea_);
  else if (isNamed(name, "COLORAREA")) numberAt(value) = static_cast<std::int32_t>(colorArea_);
  else if (fontFlags_.query(areaFont(fontArea_), fontArea_, name, value)) {
  } else if (isNamed(name, "COLORINDEX") || isNamed(name, "COLORMIX")) {
    // Colour areas 18 and 19 belong to the working date, its rectangle and its text; the other
    // numbers are asked of the calendar as a whole.
    const IColor color = colorArea_ == 18   ? calendar_->getDateRectColour(working)
                         : colorArea_ == 19 ? calendar_->getDateTextColour(working)
                                            : calendar_->colour(colorArea_);
    queryAreaColor(color, name, value);
  } else if (isNamed(name, "CURDATE")) stringAt(value) = formatDate(current.day(), current.month(), current.year());
  else if (isNamed(name, "CURYEAR")) numberAt(value) = current.year();
  else if (isNamed(name, "CURMONTH")) numberAt(value) = current.month();
  else if (isNamed(name, "CURDAY")) numberAt(value) = current.day();
  else if (isNamed(name, "CURDAYNUM")) numberAt(value) = static_cast<std::int32_t>(current.toJulianDay());
  else if (isNamed(name, "WORKYEAR")) numberAt(value) = workingYear_;
  else if (isNamed(name, "WORKMONTH")) numberAt(value) = workingMonth_ & 0xFF;
  else if (isNamed(name, "WORKDAY")) numberAt(value) = workingDay_;
  else if (isNamed(name, "WORKDATE")) stringAt(value) = formatDate(workingDay_, workingMonth_ & 0xFF, workingYear_);
  else if (isNamed(name, "WORKDAYNUM")) numberAt(value) = static_cast<std::int32_t>(working.toJulianDay());
  else if (isNamed(name, "DATETEXT")) stringAt(value) = calendar_->getDateText(working);
  else if (isNamed(name, "DATERECT")) numberAt(value) = calendar_->getDateRect(working);
  else if (isNamed(name, "SHOWRECTS")) numberAt(value) = calendar_->canvas().showRects();
  else if (isNamed(name, "SHOWTEXTS")) numberAt(value) = calendar_->canvas().showStrings();
  else if (isNamed(name, "MTHYRFMT")) stringAt(value) = calendar_->canvas().monthYearFormatString();
  else if (queryDisplayFlag(name, value)) {
  } else if (isNamed(name, "MOUSEDATE")) {
    // The pointer's screen position has to be turned into the widget's own coordinates first. When
    // the calendar finds no date there, the answer is an empty string.
    QWidget* widget = calendar_->impl().widget.data();
    const QPoint at = widget ? widget->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    QDate under;
    stringAt(value) = calendar_->dateFromPos(under, IPoint(at.x(), at.y()))
                          ? formatDate(under.day(), under.month(), under.year())
                          : IString();
  } else if (isNamed(name, "DEMODATA")) {
    // Kept for the designer's preview; answers nothing.
  } else if (!queryTopAndHandle(*calendar_, name, value)) {
    return queryWindowAttribute(name, type, value);
  }
  return 0;
}

std::int32_t CalendarDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // For a string attribute value points to a string, which must not be read as a number, so n is 0
  // then.
  const std::int32_t n = *type == controlkit::VUV_STRING ? 0 : numberAt(value);
  // Both dates are taken before anything changes, because settings of a single part, such as
  // CURMONTH, fill in the other parts from them.
  const QDate current = calendar_->currentDate();
  const QDate working = workingDate();
  // Font attributes change one property of this copy, and the whole font is then written back, so
  // the other properties survive.
  IFont font = areaFont(fontArea_);
  IColor color(0, 0, 0);
  if (isNamed(name, "FONTAREA")) {
    // A number out of range keeps the area chosen before and still answers 0.
    if (n >= 1 && n <= 4) fontArea_ = static_cast<std::uint32_t>(n);
  } else if (isNamed(name, "COLORAREA")) {
    if (n >= 1 && n <= 19) colorArea_ = static_cast<std::uint32_t>(n);
  } else if (fontFlags_.set(font, fontArea_, name, value)) {
    setAreaFont(font, fontArea_);
    calendar_->refresh();
  } else if (areaColorOf(name, value, color)) {
    // The same split as in queryAttribute, so a colour is read back from where it was set.
    if (colorArea_ == 18) calendar_->setDateRectColour(color, 1, working);
    else if (colorArea_ == 19) calendar_->setDateTextColour(color, 1, working);
    else calendar_->setcolour(color, colorArea_);
    calendar_->refresh();
  } else if (isNamed(name, "CURDATE")) {
    int y = 0, m = 0, d = 0;
    parseDate(stringAt(value), y, m, d);
    // The result isn't passed on: a date that can't be brought into range keeps the current one,
    // and the caller gets 0.
    setCurrentDate(y, m, d);
  } else if (isNamed(name, "CURYEAR")) setCurrentDate(n, current.month(), current.day());
  else if (isNamed(name, "CURMONTH")) setCurrentDate(current.year(), n, current.day());
  else if (isNamed(name, "CURDAY")) setCurrentDate(current.year(), current.month(), n);
  else if (isNamed(name, "WORKYEAR")) setWorkingDate(n, workingMonth_ & 0xFF, workingDay_);
  else if (isNamed(name, "WORKMONTH")) setWorkingDate(workingYear_, n, workingDay_);
  else if (isNamed(name, "WORKDAY")) setWorkingDate(workingYear_, workingMonth_ & 0xFF, n);
  else if (isNamed(name, "WORKDATE")) parseDate(stringAt(value), workingYear_, workingMonth_, workingDay_);
  else if (isNamed(name, "DATETEXT")) calendar_->setDateText(stringAt(value), working);
  else if (isNamed(name, "DATETIP")) {
    IString tip = stringAt(value);
    // Tips may be message references and are resolved through the component; without one the text
    // is used as given.
    if (isMessageReference(tip) && component()) tip = component()->resolveText(tip);
    calendar_->setDateTipText(tip, working);
  } else if (isNamed(name, "DATERECT")) calendar_->setDateRect(n, working);
  else if (isNamed(name, "SHOWRECTS")) setCalendarFlags(n ? 0x20000 : 0, 0x20000);
  else if (isNamed(name, "SHOWTEXTS")) setCalendarFlags(n ? 0x10000 : 0, 0x10000);
  else if (isNamed(name, "MTHYRFMT")) setMonthYearFormat(stringAt(value));
  else if (setDisplayFlag(name, n)) {
  } else if (isNamed(name, "REFRESH")) calendar_->refresh(IWindow::immediate);
  else if (isNamed(name, "CLEARDATES")) calendar_->addRemoveActiveDates(IString(), IString(), 1);
  else if (isNamed(name, "CLEARDATE")) {
    // Marks the working date active with an empty text (the window ends its
    // list at an entry without quotes); a date already active keeps its record.
    const std::string date = std::to_string(working.year()) + " " + std::to_string(working.month()) + " " +
                             std::to_string(working.day()) + " \"\"";
    // For 5 March 2024 the entry is 2024 3 5 followed by a pair of quotes, with no leading zeros.
    calendar_->addRemoveActiveDates(IString(date), IString(), 0);
  } else if (isNamed(name, "CLEARMONTH")) calendar_->removeMonthsData(working.year(), working.month());
  else if (isNamed(name, "CLEARYEAR")) calendar_->removeYearsData(working.year());
  else if (isNamed(name, "DEMODATA")) {
  } else if (isNamed(name, "TOP")) {
    // Only the vertical position changes; the left edge is kept.
    calendar_->moveTo(IPoint(calendar_->position().x(), n));
  } else {
    // The answer is kept until after the repaint, which follows a change of size or visibility
    // whatever the result was.
    const std::int32_t result = setWindowAttribute(name, type, value);
    if (isNamed(name, "WIDTH") || isNamed(name, "HEIGHT") || isNamed(name, "VISIBLE")) calendar_->refresh();
    return result;
  }
  return 0;
}

}  // namespace partrun
