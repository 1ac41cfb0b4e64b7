/*
 * Lays a calendar month out as a list of graphics and draws that list on a window or a printed
 * page. A whole layout builds the list in painting order and keeps pointers into it in parts_; the
 * refresh routines then move or refill single parts, and initializeColours gives them their pens
 * and fills. Changes of date, style, size or font arrive through refreshAll or a shorter path, and
 * while refreshing is off refreshAll only marks the layout stale. Areas to repaint are reported
 * through repaint_, which stays silent during a whole layout. Printing borrows the same list and
 * geometry, so the window's layout has to be made again afterwards.
 */
#include "gui/controlkit/calendar/datecanvas.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <string>

#include "gui/controlkit/calendar/calendargeometry.h"
#include "platform/classlib/gui/iprintdc.h"
#include "platform/classlib/iexception.h"

namespace cal = calendargeometry;

namespace controlkit {

namespace {

// The system's bevel colours and the window's selection colour.
const IColor kCalendarBevelLight(255, 255, 255);
const IColor kCalendarBevelDark(128, 128, 128);
const IColor kCalendarSelection(0, 0, 160);

// The bytes are UTF-8, as toStdString makes them, and refreshTitles decodes them as UTF-8 again
// before it cuts a name.
IString fromQString(const QString& s) { return IString(s.toStdString().c_str()); }

// A line of one of the lists the colour areas paint: it draws with its
// list's bundle.
IGPolyline& addListLine(IGList& list, std::vector<IPoint> points, unsigned long id) {
  IGPolyline& l = list.add(std::make_unique<IGPolyline>(std::move(points)));
  l.setId(id);
  return l;
}

IGPolyline& addPolyline(IGList& list, std::vector<IPoint> points, const IGraphicBundle& b,
                     unsigned long id) {
  IGPolyline& l = addListLine(list, std::move(points), id);
  l.setBundle(b);
  return l;
}

// Every occurrence of `token` replaced.
void replaceAll(std::string& s, const std::string& token, const std::string& by) {
  // The search goes on behind the inserted text, so a replacement that itself contains the token
  // is not replaced again and the loop ends. The token must not be empty.
  for (std::size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + by.size()))
    s.replace(at, token.size(), by);
}

// Position of a token counted from 1, 0 when it does not occur.
std::size_t positionOf(const std::string& s, const std::string& token) {
  const std::size_t at = s.find(token);
  return at == std::string::npos ? 0 : at + 1;
}

IGraphicBundle calendarBundle(const IColor& pen, const IColor& fill, IGraphicBundle::DrawOperation op,
                              unsigned long width = 1) {
  IGraphicBundle b;
  b.setPenColor(pen).setFillColor(fill).setDrawOperation(op).setPenWidth(width);
  return b;
}

}  // namespace

// The picture for stringFromFilter comes from the three lowest style bits. The combinations 3, 5,
// 6 and 7 give an empty picture, so the title then has nothing in the month's place.
IString monthFilter(unsigned long attributes) {
  switch (attributes & 0x7ul) {
    case 0: return "MMMM";
    case 1: return "MMM";
    case 2: return "M";
    case 4: return "MM";
    default: return "";
  }
}

// Bits 0x20 and 0x40 choose the year's picture: for 2005, "yyyy" shows 2005, "yy" shows 05 and "y"
// shows 5. Both bits together give an empty picture and so no year.
IString yearFilter(unsigned long attributes) {
  switch (attributes & 0x60ul) {
    case 0: return "yyyy";
    case 0x40: return "yy";
    case 0x20: return "y";
    default: return "";
  }
}

IString dayFilter(unsigned long attributes) { return (attributes & 0x10ul) ? "ddd" : "dddd"; }

// Reads the picture as runs of one repeated letter, the run's length choosing the form, and copies
// other characters through. With 5 March 2024, "dd/M/yy" gives 05/3/24. Names of days and months
// come from the default locale; an invalid date gives an empty string.
IString stringFromFilter(const QDate& date, const IString& picture) {
  if (!date.isValid()) return "";
  const QLocale locale;
  const std::string p = picture.str();
  std::string out;
  const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  for (std::size_t i = 0; i < p.size();) {
    const char c = p[i];
    if (c == '\'') {
      // Quoted text; two quotes stand for one.
      std::size_t j = i + 1;
      for (; j < p.size(); ++j) {
        if (p[j] != '\'') {
          out += p[j];
        } else if (j + 1 < p.size() && p[j + 1] == '\'') {
          out += '\'';
          ++j;
        } else {
          break;
        }
      }
      // When the closing quote is missing, j stops at the picture's length and i lands one past
      // it, which still ends the outer loop.
      i = j + 1;
      continue;
    }
    // The run of equal characters is counted first because its length, not the single letter,
    // selects the form; i then skips the whole run.
    std::size_t n = 1;
    while (i + n < p.size() && p[i + n] == c) ++n;
    switch (c) {
      case 'd':
        if (n == 1) out += std::to_string(date.day());
        else if (n == 2) out += two(date.day());
        else out += locale.dayName(date.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat).toStdString();
        break;
      case 'M':
        if (n == 1) out += std::to_string(date.month());
        else if (n == 2) out += two(date.month());
        else out += locale.monthName(date.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat).toStdString();
        break;
      case 'y':
        if (n == 1) out += std::to_string(date.year() % 100);
        else if (n == 2) out += two(date.year() % 100);
        else out += std::to_string(date.year());
        break;
      case 'g':
        break;  // no era is shown
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return IString(out.c_str());
}

QDate DateCanvas::localToday() { return QDate::currentDate(); }

// An empty clock is replaced by the local one, because layout calls today_ without testing it.
// Default areas start from the window's font and colour given here.
DateCanvas::DateCanvas(unsigned long attributes, int year, int month, int day, const ISize& size,
                       TodayClock today, const IFont& windowFont, const IColor& windowColour)
    : attributes_(attributes), year_(year), month_(month), day_(day),
      today_(today ? std::move(today) : TodayClock(localToday)), size_(size), windowFont_(windowFont),
      windowColour_(windowColour), background_(windowColour) {
  refreshAll(true, size_);
}

// Wraps the given date in a clock that answers the same day on each call, so the mark does not
// move when the real date changes.
DateCanvas::DateCanvas(unsigned long attributes, int year, int month, int day, const ISize& size,
                       int todayYear, int todayMonth, int todayDay, const IFont& windowFont,
                       const IColor& windowColour)
    : DateCanvas(attributes, year, month, day, size,
                 [fixed = QDate(todayYear, todayMonth, todayDay)] { return fixed; }, windowFont,
                 windowColour) {}

// Style bits affect the title, the weekday names, the grid and the squares alike, so a changed
// word means a whole layout; an equal one costs nothing.
void DateCanvas::setattributes(unsigned long attributes) {
  if (attributes == attributes_) return;
  attributes_ = attributes;
  refreshAll(true, size_);
}

void DateCanvas::setmonthYearFormatString(const IString& format) {
  if (format == monthYearFormat_) return;
  monthYearFormat_ = format;
  refreshAll(true, size_);
}

std::vector<IString> DateCanvas::weekdayNames() const {
  // Seven consecutive days from one that falls on the week's first day.
  const int start = cal::weekStart(attributes_);
  QDate day(2000, 1, 2);  // a Sunday
  // Since the base day is a Sunday, start counts days after Sunday: with start 1 the names run
  // from Monday 3 January to Sunday 9 January 2000.
  day = day.addDays(start);
  std::vector<IString> names;
  for (int k = 0; k < 7; ++k, day = day.addDays(1)) {
    std::string name = stringFromFilter(day, dayFilter(attributes_)).str();
    // A weekday the locale has no name for still gets a heading, its number counted from Sunday as
    // 0: with start 5 and k 3 the text is "-1-".
    if (name.empty()) name = "-" + std::to_string((start + k) % 7) + "-";
    names.emplace_back(name.c_str());
  }
  return names;
}

// The first weekday sits in three bits from 0x100000 up, so 0x300000 gives 3. The value 7, which
// names no weekday, falls back to 0.
int DateCanvas::whatDayToStartWeek() const {
  const unsigned long day = (attributes_ & 0x700000ul) / 0x100000ul;
  return day >= 1 && day <= 6 ? static_cast<int>(day) : 0;
}

void DateCanvas::sizeTo(const ISize& size) {
  size_ = size;
  refreshAll(true, size_);
}

// Only the horizontal part of the offset is kept; the vertical part has no effect on the layout.
void DateCanvas::setoffset(const IPoint& offset) {
  offsetX_ = offset.x();
  refreshAll(true, size_);
}

// Negative widths count as zero. When both are zero, refreshMonthAndYear reserves no room for the
// combo boxes even if the style asks for them.
void DateCanvas::setComboWidths(long month, long year) {
  monthComboWidth_ = std::max(0L, month);
  yearComboWidth_ = std::max(0L, year);
  refreshAll(true, size_);
}

// Picks the cheapest update that is still correct: a whole layout when the graphics cannot be
// relied on, the selection alone within a month, and the month's parts otherwise.
void DateCanvas::setDate(int year, int month, int day) {
  const bool sameMonth = year == year_ && month == month_;
  year_ = year;
  month_ = month;
  // A day the new month lacks becomes its last day: from 31 January one month on in 2023 gives 28
  // February. The shortened day is stored, so turning on to March stays at 28.
  day_ = std::clamp(day, 1, cal::daysInMonth(year, month));
  // The short paths below change graphics in place, which needs an up-to-date layout. With
  // refreshing off, refreshAll merely records that one is due.
  if (!refreshEnabled_ || stale_ || !parts_.days) return refreshAll(true, size_);
  if (sameMonth) return refreshSelectedOutline();
  // Another month: its title line, day squares, today's mark and selection.
  refreshMonthAndYear(1);
  // The month's title and active dates were handled above; here the day entries are built anew,
  // since the number of days and the square of the first may both differ.
  refreshDateSquares(1);
  refreshToday();
  // The outline was already moved while the active dates were refreshed, but the bevel lines have
  // been rebuilt since and have lost their pressed look, so the selection is applied once more.
  refreshSelectedOutline();
  initializeColours();
}

// minIndex is the square of the month's first day, so with the 1st in square 3, day 10 stands in
// square 12.
long DateCanvas::selectedIndex() const {
  return cal::minIndex(year_, month_, cal::weekStart(attributes_)) + day_ - 1;
}

// Uses the date read at the last layout or refreshToday instead of asking the clock again, so that
// the mark and this index agree. The result is -1 when that date lies outside the shown month.
long DateCanvas::todayIndex() const {
  if (todayRead_.year() != year_ || todayRead_.month() != month_) return -1;
  return cal::minIndex(year_, month_, cal::weekStart(attributes_)) + todayRead_.day() - 1;
}

// With refreshing off the graphics keep their old state and stale_ is set; setDate then avoids its
// short paths until a layout clears the flag.
void DateCanvas::refreshAll(bool screen, const ISize& area) {
  if (refreshEnabled_)
    layout(screen, area);
  else
    stale_ = true;
}

void DateCanvas::refreshLayout() { refreshAll(true, size_); }

// These three conversions return their argument unchanged, so a print layout uses the fonts,
// positions and sizes that were computed for the page.
IFont _ConvertToPrinter(IGraphicContext&, const IFont& font, int) { return font; }
IPoint _ConvertToPrinter(IPresSpaceHandle, const IPoint& point, int) { return point; }
IRectangle _ConvertToPrinter(IPresSpaceHandle, const IRectangle& rect, int) { return rect; }

// Area 1 is the title's font, 2 the weekday names', 3 that of the texts inside the squares and 4
// the day numbers'. The choice depends on screen_, so layout must set that before it measures
// anything.
IFont DateCanvas::layoutFont(unsigned long area) const {
  if (screen_) return areasFont(area);
  IGraphicContext printer;
  return _ConvertToPrinter(printer, areasFont(area), 0);
}

long DateCanvas::headersMargin(bool screen) const { return cal::margin(screen); }
long DateCanvas::ymargin(bool screen) const { return cal::margin(screen); }
unsigned long DateCanvas::titleHeight() const {
  return static_cast<unsigned long>(cal::titleHeight(attributes_, long(areasFont(1).maxCharHeight())));
}
long DateCanvas::weekdaysHeight() const { return long(areasFont(2).maxCharHeight()); }

void DateCanvas::resizedSize(const ISize& windowSize) { sizeTo(windowSize); }

// The given box size holds for this layout only; the next one made without a box works it out from
// the area again.
void DateCanvas::setboxSize(const ISize& box) {
  if (box == box_) return;
  box_ = box;
  if (refreshEnabled_)
    layout(true, size_, &box_);
  else
    stale_ = true;
}

// Rebuilds everything from the stored date, style, fonts and colours: first the geometry, then
// empty graphics in painting order, then their contents, and the colours last. With screen false
// the area is the page's, and origin_ and box_ describe the page until the window is laid out
// again.
void DateCanvas::layout(bool screen, const ISize& area, const ISize* box) {
  drawList_.clear();
  // The parts are plain pointers to graphics that drawList_ owns, so both are emptied together;
  // otherwise the refresh routines would reach graphics that are gone.
  parts_ = Parts();
  screen_ = screen;
  area_ = area;
  stale_ = false;
  // The grid's origin depends on the heights of the title's and the weekday names' fonts, and the
  // size of the squares in turn on that origin, so the two are computed in this order.
  origin_ = cal::gridOrigin(attributes_, offsetX_, long(layoutFont(1).maxCharHeight()),
                            long(layoutFont(2).maxCharHeight()), screen);
  box_ = box ? *box : cal::boxSizeFor(area, origin_, screen);
  if (!screen) {
    origin_ = _ConvertToPrinter(nullptr, origin_, 0);
    box_ = _ConvertToPrinter(nullptr, IRectangle(IPoint(), box_), 0).size();
  }

  // Every graphic in the order it is painted; the routines below fill them.
  const auto box4 = [&] { return &drawList_.add(std::make_unique<IGRectangle>(IRectangle())); };
  // The boxes come first because they can be filled: anything added later is painted over them. A
  // graphic appended after the layout, such as today's mark, ends up on top.
  parts_.border = box4();
  parts_.days = box4();
  parts_.titleBox = box4();
  parts_.weekdaysBox = box4();
  for (IGRectangle* r : {parts_.border, parts_.days, parts_.titleBox, parts_.weekdaysBox}) r->setId(0x80000);
  // The next-month, previous-month, next-year and previous-year arrows.
  for (size_t k = 0; k < 4; ++k) {
    IGPolygon& arrow = drawList_.add(std::make_unique<IGPolygon>(std::vector<IPoint>()));
    arrow.setId(k < 2 ? 0x10065 : 0x10066);
    parts_.arrows.push_back(&arrow);
  }
  parts_.selection = &addPolyline(drawList_, {}, IGraphicBundle(), 0x10000);
  title_ = &drawList_.add(std::make_unique<IGString>(IString(), IPoint(), layoutFont(1)));
  title_->setId(0x40000);
  parts_.weekdays = &drawList_.add(std::make_unique<IGList>());
  parts_.boxes = &drawList_.add(std::make_unique<IGList>());
  parts_.light = &drawList_.add(std::make_unique<IGList>());
  parts_.dark = &drawList_.add(std::make_unique<IGList>());
  parts_.numbers = &drawList_.add(std::make_unique<IGList>());
  parts_.active = &drawList_.add(std::make_unique<IGList>());
  // The selected date's text is kept in selectedText_ outside the list, which is how it outlives a
  // new layout.
  parts_.selectedText = &drawList_.add(std::make_unique<IGString>(selectedText_, IPoint(), layoutFont(3)));
  parts_.selectedText->setId(0x40000);
  parts_.grid = &drawList_.add(std::make_unique<IGList>());
  parts_.grid->setId(0x8064);

  // The window repaints all of itself after a whole layout.
  quiet_ = true;
  // The selection recorded from the previous layout no longer matches these graphics. Setting it
  // to the current square first lets refreshSelectedOutline, reached through refreshMonthAndYear,
  // find no old square to release.
  outlinedIndex_ = selectedIndex();
  initializeBorderRect();
  initializeGrid();
  refreshMonthAndYear(1);
  refreshTitles();
  refreshDateSquares(1);
  // The clock is read once per layout and the answer kept, so a change of day in the middle cannot
  // split the mark's position from its index.
  todayRead_ = today_();
  const long t = todayIndex();
  // The square is stored in the id plus one, so square 0 gives 0x10001. Without the one it would
  // share 0x10000 with the selection outline in the same list, and removing the mark by its id
  // could not tell them apart.
  if (t >= 0) parts_.today = &addPolyline(drawList_, todayPoints(t), IGraphicBundle(), 0x10000 + unsigned(t) + 1);
  quiet_ = false;
  // This comes last because it colours graphics that must exist by now, and because pressing the
  // selected square needs the bevel lines with their square numbers.
  initializeColours();
}

// Answers whether the rectangle moved. The frame lies on the area's outermost pixels; without the
// border style it is kept but placed just past the lower right corner, outside the area, so the
// part need not be null.
bool DateCanvas::initializeBorderRect() {
  if (!parts_.border) return false;
  const IRectangle before = parts_.border->enclosingRect();
  const long w = area_.width(), h = area_.height();
  parts_.border->setEnclosingRect((attributes_ & cal::kBorder) ? IRectangle(0, 0, w - 1, h - 1)
                                                               : IRectangle(w, h, w + 1, h + 1));
  return parts_.border->enclosingRect() != before;
}

void DateCanvas::initializeGrid() {
  if (!parts_.grid) return;
  // The old lines go first, since the loops below only add and a second call would otherwise draw
  // the grid twice.
  removeGrid();
  const long ox = origin_.x(), oy = origin_.y(), w = box_.width(), h = box_.height();
  // Only the inner lines are made here: six between seven columns and five between six rows. With
  // ox 10 and columns 20 wide, the vertical lines stand at 30 to 130; the outer edges at 10 and
  // 150 belong to the frame of the days' rectangle.
  if (!(attributes_ & cal::kNoVerticalLines))
    for (long i = 1; i <= 6; ++i)
      parts_.grid->add(std::make_unique<IGLine>(IPoint(ox + i * w, oy), IPoint(ox + i * w, oy + 6 * h)))
          .setId(0x20000);
  if (!(attributes_ & cal::kNoHorizontalLines))
    for (long i = 1; i <= 5; ++i)
      parts_.grid->add(std::make_unique<IGLine>(IPoint(ox, oy + i * h), IPoint(ox + 7 * w, oy + i * h)))
          .setId(0x20000);
  parts_.days->setEnclosingRect(IRectangle(ox, oy, ox + 7 * w, oy + 6 * h));
  initializeBorderRect();
}

void deleteList(IGList& list) { list.clear(); }

void DateCanvas::removeGrid() {
  if (parts_.grid) deleteList(*parts_.grid);
}

// Refreshes the active dates, then composes the title, reserves the combo boxes' places and sets
// the arrows. Nonzero rebuild makes the active dates' graphics anew. Before the first layout there
// is no title and nothing happens.
void DateCanvas::refreshMonthAndYear(int rebuild) {
  if (!title_) return;
  refreshActiveDateSquares(rebuild);
  IGraphicContext measure;
  // The old title and arrows are measured before anything changes, so that the repaint below also
  // covers where a longer title used to stand.
  IRectangle before = title_->boundingRect(measure);
  for (const IRectangle& r : arrowBoxes_) before = unionOf(before, r);

  // The month and year in the title's template, centred over the grid,
  // with the arrows beside it.
  const IFont titleFont = layoutFont(1);
  const long f1 = long(titleFont.maxCharHeight());
  const long ox = origin_.x(), gw = 7 * box_.width(), ymargin = cal::margin(screen_);
  const QDate first(year_, month_, 1);
  const std::string templ = monthYearFormat_.str();
  std::string format = templ;
  replaceAll(format, "MMONTH", stringFromFilter(first, monthFilter(attributes_)).str());
  replaceAll(format, "YYEAR", stringFromFilter(first, yearFilter(attributes_)).str());
  title_->setText(IString(format.c_str()));
  title_->setFont(titleFont);
  long cw = 0;
  monthComboRect_ = yearComboRect_ = IRectangle();
  if ((attributes_ & cal::kComboBoxes) && monthComboWidth_ + yearComboWidth_ > 0) {
    // Combo boxes end at the grid's right edge with two pixels between them. With widths 80 and
    // 50, cw is 132; if the grid ends at 300, the month's box runs from 168 to 248 and the year's
    // from 250 to 300.
    cw = monthComboWidth_ + 2 + yearComboWidth_;
    const long x = ox + gw - cw, bottom = ymargin + cal::titleHeight(attributes_, f1);
    // The combo boxes stand in the template's order of month and year.
    if (positionOf(templ, "MMONTH") < positionOf(templ, "YYEAR")) {
      monthComboRect_ = IRectangle(x, ymargin, x + monthComboWidth_, bottom);
      yearComboRect_ = IRectangle(x + monthComboWidth_ + 2, ymargin, x + cw, bottom);
    } else {
      yearComboRect_ = IRectangle(x, ymargin, x + yearComboWidth_, bottom);
      monthComboRect_ = IRectangle(x + yearComboWidth_ + 2, ymargin, x + cw, bottom);
    }
  }
  // The title is centred in what the combo boxes leave free: for a grid 400 wide, cw 132 and text
  // 100 wide, it starts 84 to the right of ox.
  title_->moveTo(IPoint(ox + (gw - cw - title_->textSize().width()) / 2, ymargin));
  IRectangle titleBox = title_->boundingRect(measure);
  // Drawn in the order next month, previous month, next year, previous
  // year; the boxes are kept as previous month, next month, previous
  // year, next year. Without month arrows the polygons have no points.
  arrowBoxes_.clear();
  for (IGPolygon* arrow : parts_.arrows) arrow->setPoints({});
  if (attributes_ & cal::kMonthArrows) {
    // Room for the name is reckoned as 14 or 8 average characters, not measured, so the arrows
    // keep their places as months of different name lengths pass by. With ox 0, gw 280, no combo
    // boxes and c 6, bx is 98: the month arrows stand at 89 and 192, the year arrows at 77 and
    // 204.
    const long n = monthFilter(attributes_) == IString("MMMM") ? 14 : 8, c = long(titleFont.avgCharWidth());
    const long bx = ox + (gw - cw - n * c) / 2, cy = ymargin + f1 / 2;
    const struct {
      long x;
      bool right, doubled;
    } places[] = {{bx + 10 + n * c, true, false}, {bx - 9, false, false},
                  {bx + 22 + n * c, true, true},  {bx - 21, false, true}};
    IRectangle boxes[4];
    for (size_t k = 0; k < 4; ++k) {
      std::vector<IPoint> points;
      boxes[k] = cal::makeArrow(points, IPoint(places[k].x, cy), places[k].right, 10, places[k].doubled);
      parts_.arrows[k]->setPoints(std::move(points));
      titleBox = unionOf(titleBox, boxes[k]);
    }
    // click decides by position in this array which way to turn, so a new order here needs the
    // same change there.
    arrowBoxes_ = {boxes[1], boxes[0], boxes[3], boxes[2]};
  }
  parts_.titleBox->setEnclosingRect(
      IRectangle(titleBox.minX(), titleBox.minY() - 2, titleBox.maxX(), titleBox.maxY() - 2));

  if (invalidateEnabled_) {
    // The old and the new title line, widened toward the window's width.
    const IRectangle u = unionOf(before, titleBox);
    // A title line narrower than the area is widened on both sides by half the difference: 100 in
    // an area of 200 gives 51 each way, enough to span the window when the line is centred.
    const long widen = u.width() < area_.width() ? (area_.width() - u.width() + 3) / 2 : 1;
    requestRepaint(IRectangle(u.minX() - widen, u.minY() - 1, u.maxX() + widen, u.maxY() + 1));
  }
}

// Makes the seven names anew on each call, so a change of style, font or first weekday needs no
// special handling.
void DateCanvas::refreshTitles() {
  if (!parts_.weekdays) return;
  removeTitles();
  // Weekday names, centred on their columns just above the grid.
  const IFont weekdayFont = layoutFont(2);
  IGraphicContext measure;
  IRectangle weekdaysBox;
  const std::vector<IString> names = weekdayNames();
  for (int k = 0; k < 7; ++k) {
    // Names are cut as decoded characters; cutting the UTF-8 bytes could split an accented letter.
    const QString name = QString::fromUtf8(names[size_t(k)].c_str());
    QString cut = name;
    // Two letters win over one when both style bits are set, and a shorter name is padded with a
    // space to keep two characters.
    if (attributes_ & 0x80)
      cut = name.left(2).leftJustified(2, ' ');
    else if (attributes_ & 0x800)
      cut = name.left(1);
    IGString& s = parts_.weekdays->add(std::make_unique<IGString>(fromQString(cut), IPoint(), weekdayFont));
    // Row -1 is the row above the first week, which gives each name the horizontal extent of its
    // column and the grid's top edge as its lower limit.
    const IRectangle sq = cal::squareRect(origin_, box_, -1, k);
    const ISize t = s.textSize();
    s.moveTo(IPoint((sq.minX() + sq.maxX()) / 2 - t.width() / 2, sq.maxY() - t.height() - 2));
    s.setId(0x40000);
    weekdaysBox = unionOf(weekdaysBox, s.boundingRect(measure));
  }
  parts_.weekdaysBox->setEnclosingRect(weekdaysBox);
  if (invalidateEnabled_) requestRepaint(weekdaysBox);
}

void DateCanvas::removeTitles() {
  if (parts_.weekdays) deleteList(*parts_.weekdays);
}

// Keeps four lists in step: entry k of the boxes, the light lines, the dark lines and the numbers
// belongs to day k + 1. Without rebuild the existing entries are only placed again, which is right
// only while the month stays the same.
void DateCanvas::refreshDateSquares(int rebuild) {
  if (!parts_.numbers) return;
  if (rebuild) removeDateSquares();
  if (rebuild || parts_.numbers->size() == 0) {
    // One day-number box, two bevel lines and a day number for each day.
    const IFont numberFont = layoutFont(4);
    for (int d = 1; d <= cal::daysInMonth(year_, month_); ++d) {
      // The lines are added even when the style shows no boxes or bevels; they then stay without
      // points, so one index serves all four lists.
      addListLine(*parts_.boxes, {}, 0x4000);
      addListLine(*parts_.light, {}, 0x2000);
      addListLine(*parts_.dark, {}, 0x1000);
      parts_.numbers->add(std::make_unique<IGString>(IString(std::to_string(d).c_str()), IPoint(), numberFont))
          .setId(0x40000);
    }
  }
  adjustDateSquares();
}

void DateCanvas::adjustDateSquares() {
  const IFont numberFont = layoutFont(4);
  const long f4 = long(numberFont.maxCharHeight());
  // The widest number is taken as "99", so that the number boxes are equally large whatever day
  // they hold.
  const ISize numberText(long(numberFont.textWidth("99")), f4);
  const long first0 = cal::minIndex(year_, month_, cal::weekStart(attributes_));
  const bool bevels = (attributes_ & cal::kBevels) != 0;
  const bool boxes = (attributes_ & cal::kDayNumberBoxes) != 0;
  for (size_t k = 0; k < parts_.numbers->size(); ++k) {
    // With the first day in square 3, the entry for day 11 has k 10 and lands in square 13, which
    // is row 1, column 6.
    const long i = first0 + long(k);
    const IRectangle sq = cal::squareRect(origin_, box_, i / 7, i % 7);
    const IRectangle br = cal::dateRect(sq, attributes_, numberText);
    const long x0 = sq.minX(), y0 = sq.minY(), x1 = sq.maxX(), y1 = sq.maxY();
    const long bx0 = br.minX(), by0 = br.minY(), bx1 = br.maxX(), by1 = br.maxY();
    const long extra = boxes ? 2 : 0;
    IGString& n = parts_.numbers->as<IGString>(k);
    n.setFont(numberFont);
    // Centring uses the width of "28" for one-digit days too, so their digit begins where the
    // first digit of a two-digit day begins.
    n.moveTo(IPoint(bx0 + (bx1 - bx0 - long(numberFont.textWidth("28"))) / 2 + extra,
                    by0 + (by1 - by0 - f4) / 2 + extra));
    // The box runs along the two sides of the number's box that face the
    // middle of the square.
    std::vector<IPoint> side;
    if (boxes) switch (attributes_ & cal::kCornerMask) {
        case 0: side = {{bx0, by1}, {bx1, by1}, {bx1, by0}}; break;
        case cal::kCornerTopRight: side = {{bx1, by1}, {bx0, by1}, {bx0, by0}}; break;
        case cal::kCornerBottomLeft: side = {{bx0, by0}, {bx1, by0}, {bx1, by1}}; break;
        case cal::kCornerBottomRight: side = {{bx1, by0}, {bx0, by0}, {bx0, by1}}; break;
        default: break;
      }
    parts_.boxes->as<IGPolyline>(k).setPoints(std::move(side));
    IGPolyline& light = parts_.light->as<IGPolyline>(k);
    IGPolyline& dark = parts_.dark->as<IGPolyline>(k);
    if (bevels) {
      std::vector<IPoint> bottomRight = {{x1, y0}, {x1, y1}, {x0, y1}};
      std::vector<IPoint> topLeft = {{x1, y0}, {x0, y0}, {x0, y1}};
      // The style bit decides which pair of edges is dark: dark at the bottom and right makes the
      // square look raised, the opposite makes it look sunken.
      const bool darkBottomRight = (attributes_ & cal::kBevelsDarkBottomRight) != 0;
      // The square's number goes into the id because change3DOutline finds the lines to swap by
      // id, not by position in the list.
      light.setPoints(darkBottomRight ? topLeft : bottomRight).setId(0x2000 + unsigned(i));
      dark.setPoints(darkBottomRight ? bottomRight : topLeft).setId(0x1000 + unsigned(i));
    } else {
      light.setPoints({}).setId(0x2000);
      dark.setPoints({}).setId(0x1000);
    }
  }
  // Every square, and those outside the month whose old days go.
  if (invalidateEnabled_)
    for (long i = 0; i < 42; ++i) requestRepaint(squareRectOf(i));
}

void DateCanvas::removeDateSquares() {
  for (IGList* list : {parts_.boxes, parts_.light, parts_.dark, parts_.numbers})
    if (list) deleteList(*list);
}

void DateCanvas::refreshSquare(long square) {
  // Numbers outside 0 to 41 are ignored, so -1 may be passed. The area is wider than the square
  // because the selection's outer frame and thick bevels reach past its edges.
  if (invalidateEnabled_ && square >= 0 && square < 42) requestRepaint(expandedBy(squareRectOf(square), 5));
}

IRectangle DateCanvas::squareRectOf(long square) const {
  return cal::squareRect(origin_, box_, square / 7, square % 7);
}

// Measures "99" just as adjustDateSquares does; if the two differed, today's mark would not fit
// the day number's box.
IRectangle DateCanvas::dateRectOf(long square) const {
  const IFont numberFont = layoutFont(4);
  return cal::dateRect(squareRectOf(square), attributes_,
                       ISize(long(numberFont.textWidth("99")), long(numberFont.maxCharHeight())));
}

// Two frames round the square, one outside and one inside its edges;
// none with 3-D bevels, where the square looks pressed instead.
std::vector<IPoint> DateCanvas::selectionPoints(long square) const {
  if (attributes_ & cal::kBevels) return {};
  const IRectangle r = squareRectOf(square);
  const long x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
  // One polyline draws both frames: five points close the outer one and five more the inner. For a
  // square from 20 to 40 in both directions, the outer frame runs from 19 to 40 and the inner from
  // 21 to 39.
  return {{x0 - 1, y0 - 1}, {x0 - 1, y1},     {x1, y1},         {x1, y0 - 1},     {x0 - 1, y0 - 1},
          {x0 + 1, y0 + 1}, {x0 + 1, y1 - 1}, {x1 - 1, y1 - 1}, {x1 - 1, y0 + 1}, {x0 + 1, y0 + 1}};
}

// The text stands on one line at the square's lower left, four pixels from the edges: with the
// bottom at 60 and a font 12 high, it begins at 44.
IPoint DateCanvas::selectedTextPosition(long square) const {
  const IRectangle r = squareRectOf(square);
  return IPoint(r.minX() + 4, r.maxY() - long(layoutFont(3).maxCharHeight()) - 4);
}

// An open frame (left side, bottom, right side) inside the day number's box.
std::vector<IPoint> DateCanvas::todayPoints(long square) const {
  const IRectangle br = dateRectOf(square);
  return {{br.minX(), br.minY() + 1}, {br.minX(), br.maxY() - 1}, {br.maxX() - 1, br.maxY() - 1},
          {br.maxX() - 1, br.minY() + 1}};
}

// Only quiet_ or a missing repaint_ holds a request back here. The invalidation switch is not
// looked at, so a caller that is to obey it must test it first.
void DateCanvas::requestRepaint(const IRectangle& area) const {
  if (repaint_ && !quiet_) repaint_(area);
}

// Pressed, the light lines turn dark and the dark ones light, through a bundle of their own that
// overrides the list's. A square outside the month matches no id and nothing changes; for square 5
// the ids are 0x2005 and 0x1005.
void DateCanvas::change3DOutline(long square, int pressed) {
  if (!parts_.light || !(attributes_ & cal::kBevels)) return;
  using B = IGraphicBundle;
  for (IGList* list : {parts_.light, parts_.dark}) {
    const bool isLight = list == parts_.light;
    const unsigned long id = (isLight ? 0x2000ul : 0x1000ul) + static_cast<unsigned long>(square);
    for (size_t k = 0; k < list->size(); ++k) {
      IGraphic& g = list->at(k);
      if (g.id() != id) continue;
      // Not pressed, the line takes its list's colour again.
      if (pressed)
        g.setBundle(calendarBundle(isLight ? kCalendarBevelDark : kCalendarBevelLight, kCalendarForeground,
                                   B::frame, 2));
      else
        g.removeBundle();
    }
  }
}

void DateCanvas::setselectedDay(int day) {
  day_ = std::clamp(day, 1, cal::daysInMonth(year_, month_));
  if (refreshEnabled_ && parts_.selection) refreshSelectedOutline();
}

// Only the squares of the old and the new selection change: the outline
// and the selected text move, the bevels of 3-D squares swap.
void DateCanvas::refreshSelectedOutline() {
  const long selected = selectedIndex(), previous = outlinedIndex_;
  // The old square is released before the new one is pressed. If they are the same, it is just
  // pressed again, which restores the look after the lines have been rebuilt.
  if (previous != selected) change3DOutline(previous, 0);
  change3DOutline(selected, 1);
  parts_.selection->setPoints(selectionPoints(selected));
  parts_.selectedText->setFont(layoutFont(3));
  parts_.selectedText->moveTo(selectedTextPosition(selected));
  outlinedIndex_ = selected;
  requestRepaint(expandedBy(squareRectOf(selected), 3));
  if (previous != selected) requestRepaint(expandedBy(squareRectOf(previous), 3));
}

// The given date replaces the clock, so from here on the mark no longer follows the local date.
void DateCanvas::setToday(int year, int month, int day) {
  today_ = [fixed = QDate(year, month, day)] { return fixed; };
  if (refreshEnabled_ && parts_.days) refreshToday();
}

// The mark moves to today's square, or leaves the month; the squares it
// left and reached are repainted.
void DateCanvas::refreshToday() {
  todayRead_ = today_();
  const long t = todayIndex();
  // The id is the mark's only record of where it stands: 0x1000D holds 13, which means square 12.
  // -1 stands for no mark, the same value todayIndex gives for another month, so two such answers
  // compare equal and end the work.
  const long shownAt = parts_.today ? long(parts_.today->id() & 0xFFFF) - 1 : -1;
  if (t == shownAt) return;
  // The selected square stays pressed when the mark leaves it.
  if (shownAt >= 0) requestRepaint(expandedBy(squareRectOf(shownAt), 3));
  if (t < 0) {
    // The list owned the mark, so the pointer is cleared with it; a null pointer is how the rest
    // of the code knows that today is not shown.
    drawList_.removeId(parts_.today->id());
    parts_.today = nullptr;
    return;
  }
  if (!parts_.today) {
    // A mark made here is appended and so painted over everything else, as after a whole layout.
    // It has no real id or points until the lines below set them.
    parts_.today = &addPolyline(drawList_, {}, calendarBundle(colour(12), colour(12), IGraphicBundle::frame, 2), 0);
  }
  if (t == outlinedIndex_) change3DOutline(t, 1);
  parts_.today->setId(0x10000 + static_cast<unsigned long>(t) + 1);
  parts_.today->setPoints(todayPoints(t));
  requestRepaint(expandedBy(dateRectOf(t), 1));
}

// A rectangle (three sides, open on the left) and a text in the square of
// an active date of the shown month; the style's text and rectangle bits
// say whether they show.
void DateCanvas::adjustActiveDateSquare(const DateInfo& info, IGPolyline& rect, IGString& text) const {
  const IFont font = layoutFont(3);
  const long fh = long(font.maxCharHeight());
  const long i = cal::minIndex(year_, month_, cal::weekStart(attributes_)) + info.date.day() - 1;
  // The text takes the end of the square away from the day number: at the top when the number is
  // in a lower corner, otherwise at the bottom.
  const bool numberBelow = (attributes_ & cal::kCornerMask) == cal::kCornerBottomLeft ||
                           (attributes_ & cal::kCornerMask) == cal::kCornerBottomRight;
  const IRectangle sq = cal::squareRect(origin_, box_, i / 7, i % 7);
  const long x0 = sq.minX(), y0 = sq.minY(), x1 = sq.maxX(), y1 = sq.maxY();
  std::vector<IPoint> sides;
  if ((attributes_ & 0x20000ul) && info.showRect)
    sides = {{x0 + 1, y1 - 1}, {x1 - 2, y1 - 1}, {x1 - 2, y0 + 1}, {x0 + 1, y0 + 1}};
  IGraphicBundle pen;
  // A colour set for the date itself wins; otherwise area 13 serves the rectangle and area 14 the
  // text.
  pen.setPenColor(info.rectColourSet ? info.rectColour : colour(13)).setDrawOperation(IGraphicBundle::frame);
  rect.setPoints(std::move(sides)).setId(0x10000 + unsigned(i));
  rect.setBundle(pen);
  const IPoint at(x0 + 2, numberBelow ? y0 : y1 - fh);
  text.setText((attributes_ & 0x10000ul) ? info.text : IString());
  text.setFont(font);
  text.moveTo(at);
  text.setId(0x40000 + unsigned(i));
  // The clip box is one line high and ends at the square's right edge, so a long text is cut off
  // instead of running into the next day.
  text.setClipBox(IRectangle(at, ISize(sq.width() - 2, fh)));
  IGraphicBundle ink;
  ink.setPenColor(info.textColourSet ? info.textColour : colour(14));
  text.setBundle(ink);
}

// Updates a date's graphics in place. The answer is false when the date lies outside the shown
// month or has no graphics yet, so a newly added date needs them made first.
bool DateCanvas::adjustActiveDateSquare(const DateInfo& info) {
  if (!parts_.active || info.date.year() != year_ || info.date.month() != month_) return false;
  const unsigned long square =
      static_cast<unsigned long>(cal::minIndex(year_, month_, cal::weekStart(attributes_)) + info.date.day() - 1);
  // The list holds pairs, the rectangle at an even place and its text right after it; only the
  // rectangle's id is compared, and the text is taken from the next place.
  for (size_t k = 0; k + 1 < parts_.active->size(); k += 2) {
    IGraphic& rect = parts_.active->at(k);
    if (rect.id() != 0x10000 + square) continue;
    adjustActiveDateSquare(info, dynamic_cast<IGPolyline&>(rect), parts_.active->as<IGString>(k + 1));
    return true;
  }
  return false;
}

void DateCanvas::addActiveDateSquare(const DateInfo& info) {
  // The rectangle must be added before the text, since other routines rely on that order within a
  // pair. Id and points follow when adjustActiveDateSquare places both.
  IGPolyline& rect = addListLine(*parts_.active, {}, 0x10000);
  IGString& text = parts_.active->add(std::make_unique<IGString>(IString(), IPoint(), layoutFont(3)));
  adjustActiveDateSquare(info, rect, text);
  // The square is read back from the id just set: 0x4000C gives square 12.
  refreshSquare(long(text.id() & 0xFFF));
}

void DateCanvas::removeActiveDateSquares() {
  if (parts_.active) deleteList(*parts_.active);
}

void DateCanvas::refreshActiveDateSquares(int rebuild) {
  if (!parts_.active) return;
  // The squares the dates stood in before.
  std::vector<long> noted;
  // The squares are noted before the list can be emptied, because their numbers exist only in the
  // graphics' ids. They are repainted at the end, so a date that has gone leaves no trace.
  for (size_t k = 0; k < parts_.active->size(); ++k) noted.push_back(long(parts_.active->at(k).id() & 0xFFF));
  std::vector<const DateInfo*> shown;
  // The map is ordered by date, so the shown month is one unbroken stretch that begins at the
  // first entry not before the 1st and ends at the first entry of another month.
  if (activeDates_)
    for (auto it = activeDates_->lower_bound(QDate(year_, month_, 1));
         it != activeDates_->end() && it->first.year() == year_ && it->first.month() == month_; ++it)
      shown.push_back(&it->second);
  // Without a rebuild the pairs there are placed again, as long as they
  // are the shown month's dates.
  if (rebuild || parts_.active->size() != 2 * shown.size()) {
    removeActiveDateSquares();
    for (const DateInfo* info : shown) addActiveDateSquare(*info);
  } else {
    for (size_t k = 0; k < shown.size(); ++k)
      adjustActiveDateSquare(*shown[k], parts_.active->as<IGPolyline>(2 * k), parts_.active->as<IGString>(2 * k + 1));
  }
  for (long square : noted) refreshSquare(square);
  // During a whole layout this call gives the selection outline its points and the selected text
  // its place; no other step there does it.
  if (parts_.selection) refreshSelectedOutline();
}

void DateCanvas::setSelectedDateText(const IString& text, const IColor& colour) {
  selectedText_ = text;
  selectedTextColour_ = colour;
  if (parts_.selectedText) {
    parts_.selectedText->setText(text);
    // Only initializeColours puts the colour into the text's bundle, so storing it would not be
    // enough for the text already on display.
    initializeColours();
  }
}

// ---- colour and font areas --------------------------------------------------

namespace {

// Area n uses bit n of the word. Areas from 32 up answer false, which keeps the shift within the
// word.
bool areaBit(unsigned long defaults, unsigned long area) { return area < 32 && ((defaults >> area) & 1); }

void setAreaBit(unsigned long& defaults, unsigned long area, int on) {
  if (area >= 32) return;
  defaults = on ? defaults | (1ul << area) : defaults & ~(1ul << area);
}

// The areas that are the window's background while default.
bool backgroundArea(unsigned long area) {
  switch (area) {
    case 1: case 3: case 5: case 6: case 7: case 9: case 11: case 12: return true;
    default: return false;
  }
}


[[noreturn]] void unsupportedArea(const char* what, unsigned long area, const char* operation) {
  IExceptionThrow(IInvalidParameter((std::string(what) + std::to_string(area)).c_str()),
                  IExceptionLocation("datecv", operation, 0));
}

}  // namespace

void DateCanvas::checkColourArea(unsigned long area, const char* operation) {
  if (area < 1 || area > 17) unsupportedArea("Unsupported Colour area:  ", area, operation);
}

void DateCanvas::checkFontArea(unsigned long area, const char* operation) {
  if (area < 1 || area > 5) unsupportedArea("Unsupported font area:  ", area, operation);
}

bool DateCanvas::isColourDefault(unsigned long area) const { return areaBit(colourDefaults_, area); }

void DateCanvas::setColourDefault(unsigned long area, int isDefault) {
  setAreaBit(colourDefaults_, area, isDefault);
}

// A default area answers the window's colour or the common foreground without reading a stored
// one, which is how it follows the window. Otherwise area 1 is background_, and areas 2 to 17 lie
// at indexes 0 to 15. An area outside 1 to 17 throws.
IColor DateCanvas::colour(unsigned long area) const {
  if (area < 32 && isColourDefault(area) && area >= 1 && area <= 17)
    return backgroundArea(area) ? windowColour_ : kCalendarForeground;
  checkColourArea(area, "colour");
  return area == 1 ? background_ : areaColour_[area - 2];
}

void DateCanvas::setcolour(const IColor& c, unsigned long area) {
  const bool known = area >= 1 && area <= 17;
  // The colour in effect is read before the default bit is cleared, because afterwards colour
  // would answer with the stored value instead of the window's.
  const IColor old = known ? colour(area) : IColor(kCalendarForeground);
  setColourDefault(area, 0);
  checkColourArea(area, "setcolour");
  if (area == 1) {
    background_ = c;
  } else if (area == 14) {
    // A new text colour of the active dates is theirs at once.
    if (areaColour_[12] != c) {
      // Index 12 belongs to area 14. The texts of active dates carry their own bundles, made when
      // they are placed, so recolouring the list would not reach them and they are placed again.
      areaColour_[12] = c;
      refreshActiveDateSquares();
    }
  } else {
    areaColour_[area - 2] = c;
  }
  if (colour(area) != old) initializeColours();
}

void DateCanvas::resetColourToDefault(unsigned long area) {
  checkColourArea(area, "resetColourToDefault");
  const IColor old = colour(area);
  setColourDefault(area, 1);
  if (colour(area) != old) initializeColours();
}

// Hands out pens and fills without moving anything, and asks for no repaint. It does nothing
// before the first layout or while refreshing is off; layout calls it at its end.
void DateCanvas::initializeColours() {
  if (!refreshEnabled_ || !parts_.days) return;
  using B = IGraphicBundle;
  const IColor none = kCalendarForeground;
  auto penOf = [&](IGraphic* g, unsigned long area, unsigned long width = 1) {
    // Today's mark may well be null here, as it is whenever today lies outside the shown month.
    if (g) g->setBundle(calendarBundle(colour(area), colour(area), B::frame, width));
  };
  parts_.boxes->setBundle(calendarBundle(colour(17), none, B::frame));
  parts_.light->setBundle(calendarBundle(kCalendarBevelLight, none, B::frame, 2));
  parts_.dark->setBundle(calendarBundle(kCalendarBevelDark, none, B::frame, 2));
  // The selected square looks pressed: its two bevels change colours.
  change3DOutline(selectedIndex(), 1);
  penOf(parts_.numbers, 16);
  parts_.days->setBundle(calendarBundle(colour(15), colour(3), B::fillAndFrame));
  parts_.border->setBundle(calendarBundle(colour(15), colour(15), B::frame));
  penOf(parts_.grid, 2);
  parts_.selection->setBundle(calendarBundle(kCalendarSelection, none, B::frame));
  for (IGPolygon* arrow : parts_.arrows) arrow->setBundle(calendarBundle(colour(5), colour(4), B::fillAndFrame));
  parts_.titleBox->setBundle(calendarBundle(colour(6), colour(7), B::fillAndFrame));
  parts_.weekdaysBox->setBundle(calendarBundle(colour(9), colour(9), B::fillAndFrame));
  penOf(parts_.active, 13);
  penOf(title_, 8);
  penOf(parts_.today, 12, 2);
  penOf(parts_.weekdays, 10);
  parts_.selectedText->setBundle(calendarBundle(selectedTextColour_, selectedTextColour_, B::frame));
}

IFont DateCanvas::areasFont(unsigned long area) const {
  if (isAreasFontDefault(area)) return windowFont_;
  checkFontArea(area, "areasFont");
  // Only areas 1 to 4 have a stored font; area 5 answers the window's font whether it is default
  // or not.
  return area == 5 ? windowFont_ : areaFont_[area - 1];
}

bool DateCanvas::isAreasFontDefault(unsigned long area) const { return areaBit(fontDefaults_, area); }

// Answers 1 only if the flag really changed. No layout follows, so a caller that needs new sizes
// has to ask for one.
int DateCanvas::setAreasFontDefault(unsigned long area, int isDefault) {
  const bool was = isAreasFontDefault(area);
  setAreaBit(fontDefaults_, area, isDefault);
  return was != isAreasFontDefault(area) ? 1 : 0;
}

int DateCanvas::setAreasFont(const IFont& font, unsigned long area) {
  // Comparing with the font in effect means that an area given the window's own font answers 0 and
  // is not laid out again, yet it stops following the window from then on.
  const IFont old = areasFont(area);
  setAreasFontDefault(area, 0);
  checkFontArea(area, "setAreasFont");
  if (area <= 4) areaFont_[area - 1] = font;
  if (font.isSameAs(old)) return 0;
  refreshAll(true, size_);
  return 1;
}

int DateCanvas::resetAreasFontToDefault(unsigned long area) {
  if (isAreasFontDefault(area)) return 0;
  checkFontArea(area, "resetAreasFontToDefault");
  if (areasFont(area).isSameAs(windowFont_)) return 0;
  setAreasFont(windowFont_, area);
  // setAreasFont clears the default flag, so the flag can only be set after it; in the other order
  // the area would not follow the window's later fonts.
  setAreasFontDefault(area, 1);
  return 1;
}

DateCanvas::WindowChange DateCanvas::noteWindow(const IFont& font, const IColor& background) {
  // The new font and colour are stored at once, so default areas answer with them from the next
  // query on. The result only tells whether such areas exist, so a font that no default area
  // follows is stored but not reported.
  WindowChange change;
  if (!font.isSameAs(windowFont_)) {
    windowFont_ = font;
    for (unsigned long area = 1; area <= 5; ++area) change.font = change.font || isAreasFontDefault(area);
  }
  if (background != windowColour_) {
    windowColour_ = background;
    for (unsigned long area = 0; area <= 4; ++area) change.colour = change.colour || isColourDefault(area);
  }
  return change;
}

bool DateCanvas::dateCanvasEvent(unsigned long eventId) {
  if (eventId == fontChangedEvent) {
    // Default areas follow the window's font already: the month is laid
    // out again for its sizes.
    refreshAll(true, size_);
    return true;
  }
  if (eventId == colourChangedEvent) {
    // No layout is needed for a colour: default areas already answer the window's new one, and
    // only the bundles made from the old have to be replaced.
    initializeColours();
    return true;
  }
  return false;
}

// Any of the squares can be the answer, also one before the first or after the last day; the
// caller has to check it against the month. A point outside the grid gives -1.
long DateCanvas::squareFromPos(const IPoint& p) const {
  for (long row = 0; row < cal::kRows; ++row)
    for (long col = 0; col < cal::kColumns; ++col)
      if (cal::squareRect(origin_, box_, row, col).contains(p)) return row * cal::kColumns + col;
  return -1;
}

IRectangle DateCanvas::titleBox() const {
  IGraphicContext gc;
  return title_->boundingRect(gc);
}

// Tries the days, then the title, then the arrows, and answers true only if the date changed. With
// the first day in square 3, a click on square 12 selects day 10; a click on the selected day
// changes nothing.
bool DateCanvas::click(const IPoint& p) {
  const long square = squareFromPos(p);
  const long first = cal::minIndex(year_, month_, cal::weekStart(attributes_));
  if (square >= first && square <= cal::maxIndex(year_, month_, cal::weekStart(attributes_))) {
    if (square == selectedIndex()) return false;
    setDate(year_, month_, int(square - first + 1));
    return true;
  }
  // The title's text is tested before the arrows, so where a long title reaches over an arrow the
  // click has no effect.
  if (titleBox().contains(p)) return false;
  for (size_t k = 0; k < arrowBoxes_.size(); ++k) {
    if (!arrowBoxes_[k].contains(p)) continue;
    switch (k) {
      case 0: lastMonth(); break;
      case 1: nextMonth(); break;
      case 2: lastYear(); break;
      default: nextYear(); break;
    }
    return true;
  }
  return false;
}

// December leads to January of the next year. The day is passed on as it is, and setDate shortens
// it where needed: 31 March becomes 30 April.
void DateCanvas::nextMonth() {
  if (month_ < 12)
    setDate(year_, month_ + 1, day_);
  else
    setDate(year_ + 1, 1, day_);
}

void DateCanvas::lastMonth() {
  if (month_ > 1)
    setDate(year_, month_ - 1, day_);
  else
    setDate(year_ - 1, 12, day_);
}

void DateCanvas::draw(IGraphicContext& gc) const {
  if (!gc.painter()) return;
  const IColor back = colour(1);
  // The background is not among the graphics, so the whole window is filled with area 1 before the
  // list is drawn.
  gc.painter()->fillRect(0, 0, int(size_.width()), int(size_.height()),
                         QColor(back.redMix(), back.greenMix(), back.blueMix()));
  drawList_.drawOn(gc);
}

bool DateCanvas::print(const IString& pdfFile) {
  IPrintDeviceContext dc;
  // If the document cannot be started the function leaves before any layout for the page, so the
  // window's graphics are untouched.
  if (!dc.startDoc(pdfFile, titleText())) return false;
  initializeForPrint(dc.graphicContext(), 0, 0);
  printPage(dc.graphicContext(), 0, 0);
  const bool done = dc.endDoc();
  // The window's layout is restored whether or not the document ended well; the result was saved
  // beforehand to be returned after this.
  printFinished(0, 0);
  return done;
}

int DateCanvas::initializeForPrint(IGraphicContext& gc, int, unsigned long) {
  const QPaintDevice* device = gc.painter() ? gc.painter()->device() : nullptr;
  const ISize page = device ? ISize(device->width(), device->height()) : size_;
  // The month fills the page's width at the window's proportions.
  const long height = size_.width() > 0 ? page.width() * size_.height() / size_.width() : 0;
  layout(false, ISize(page.width(), std::min(height, page.height())));
  return 0;
}

int DateCanvas::printPage(IGraphicContext& gc, int, unsigned long) {
  // Unlike draw, this fills no background, so the paper shows wherever no graphic is painted.
  drawList_.drawOn(gc);
  return 0;
}

int DateCanvas::printFinished(int, unsigned long) {
  // Until this has run, squares and arrow boxes are in page coordinates and clicks would be
  // matched against those, so it must follow initializeForPrint once the page is drawn.
  layout(true, size_);
  return 0;
}

}  // namespace controlkit
