#include "gui/controlkit/calendar/datecanvas.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <algorithm>
#include <string>

#include "gui/controlkit/calendar/calendargeometry.h"
#include "platform/classlib/gui/iprintdc.h"

namespace cal = calendargeometry;

namespace controlkit {

namespace {

const IColor kCalendarBackground(255, 255, 255);
const IColor kCalendarDays(248, 248, 240);
const IColor kCalendarText(0, 0, 0);
const IColor kCalendarGrid(160, 160, 160);
const IColor kCalendarBevelLight(255, 255, 255);
const IColor kCalendarBevelDark(128, 128, 128);
const IColor kCalendarSelection(0, 0, 160);
const IColor kCalendarToday(200, 0, 0);
const IColor kCalendarHeader(224, 224, 232);

IGraphicBundle calendarPen(const IColor& c, unsigned long width = 1) {
  IGraphicBundle b;
  b.setPenColor(c).setFillColor(c).setPenWidth(width).setDrawOperation(IGraphicBundle::frame);
  return b;
}

IGraphicBundle calendarFill(const IColor& c) {
  IGraphicBundle b;
  b.setPenColor(c).setFillColor(c);
  return b;
}

IString fromQString(const QString& s) { return IString(s.toStdString().c_str()); }

IGPolyline& addPolyline(IGList& list, std::vector<IPoint> points, const IGraphicBundle& b,
                     unsigned long id) {
  IGPolyline& l = list.add(std::make_unique<IGPolyline>(std::move(points)));
  l.setBundle(b);
  l.setId(id);
  return l;
}


// Every occurrence of `token` replaced.
void replaceAll(std::string& s, const std::string& token, const std::string& by) {
  for (std::size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + by.size()))
    s.replace(at, token.size(), by);
}

// Position of a token counted from 1, 0 when it does not occur.
std::size_t positionOf(const std::string& s, const std::string& token) {
  const std::size_t at = s.find(token);
  return at == std::string::npos ? 0 : at + 1;
}

}  // namespace

IString monthFilter(unsigned long attributes) {
  switch (attributes & 0x7ul) {
    case 0: return "MMMM";
    case 1: return "MMM";
    case 2: return "M";
    case 4: return "MM";
    default: return "";
  }
}

IString yearFilter(unsigned long attributes) {
  switch (attributes & 0x60ul) {
    case 0: return "yyyy";
    case 0x40: return "yy";
    case 0x20: return "y";
    default: return "";
  }
}

IString dayFilter(unsigned long attributes) { return (attributes & 0x10ul) ? "ddd" : "dddd"; }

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
      i = j + 1;
      continue;
    }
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

DateCanvas::DateCanvas(unsigned long attributes, int year, int month, int day, const ISize& size,
                       int todayYear, int todayMonth, int todayDay)
    : attributes_(attributes), year_(year), month_(month), day_(day), todayYear_(todayYear),
      todayMonth_(todayMonth), todayDay_(todayDay), size_(size) {
  refreshAll(true, size_);
}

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
  day = day.addDays(start);
  std::vector<IString> names;
  for (int k = 0; k < 7; ++k, day = day.addDays(1)) {
    std::string name = stringFromFilter(day, dayFilter(attributes_)).str();
    if (name.empty()) name = "-" + std::to_string((start + k) % 7) + "-";
    names.emplace_back(name.c_str());
  }
  return names;
}

int DateCanvas::whatDayToStartWeek() const {
  const unsigned long day = (attributes_ & 0x700000ul) / 0x100000ul;
  return day >= 1 && day <= 6 ? static_cast<int>(day) : 0;
}

void DateCanvas::sizeTo(const ISize& size) {
  size_ = size;
  refreshAll(true, size_);
}

void DateCanvas::setComboWidths(long month, long year) {
  monthComboWidth_ = std::max(0L, month);
  yearComboWidth_ = std::max(0L, year);
  refreshAll(true, size_);
}

void DateCanvas::setDate(int year, int month, int day) {
  year_ = year;
  month_ = month;
  day_ = std::clamp(day, 1, cal::daysInMonth(year, month));
  refreshAll(true, size_);
}

long DateCanvas::selectedIndex() const {
  return cal::minIndex(year_, month_, cal::weekStart(attributes_)) + day_ - 1;
}

long DateCanvas::todayIndex() const {
  if (todayYear_ != year_ || todayMonth_ != month_) return -1;
  return cal::minIndex(year_, month_, cal::weekStart(attributes_)) + todayDay_ - 1;
}

void DateCanvas::refreshAll(bool screen, const ISize& area) {
  if (refreshEnabled_) layout(screen, area);
}

void DateCanvas::layout(bool screen, const ISize& area) {
  drawList_.clear();
  const IFont font;  // every font area follows the window's font
  const long fh = long(font.maxCharHeight());
  origin_ = cal::gridOrigin(attributes_, 10, fh, fh, screen);
  box_ = cal::boxSizeFor(area, origin_, screen);
  const long ox = origin_.x(), oy = origin_.y(), w = box_.width(), h = box_.height();
  const long ymargin = cal::margin(screen);
  const int start = cal::weekStart(attributes_);

  IGRectangle& border = drawList_.add(std::make_unique<IGRectangle>(
      (attributes_ & cal::kBorder) ? IRectangle(0, 0, area.width() - 1, area.height() - 1)
                                   : IRectangle(area.width(), area.height(), area.width() + 1,
                                                area.height() + 1)));
  border.setBundle(calendarPen(kCalendarText));
  drawList_.add(std::make_unique<IGRectangle>(IRectangle(ox, oy, ox + 7 * w, oy + 6 * h)))
      .setBundle(calendarFill(kCalendarDays));

  // Title: the month and year in the title's template, centred over the
  // grid, with the arrows beside it.
  const QDate first(year_, month_, 1);
  const std::string templ = monthYearFormat_.str();
  std::string format = templ;
  replaceAll(format, "MMONTH", stringFromFilter(first, monthFilter(attributes_)).str());
  replaceAll(format, "YYEAR", stringFromFilter(first, yearFilter(attributes_)).str());
  auto title = std::make_unique<IGString>(IString(format.c_str()), IPoint(), font);
  const long gw = 7 * w;
  long cw = 0;
  monthComboRect_ = yearComboRect_ = IRectangle();
  if ((attributes_ & cal::kComboBoxes) && monthComboWidth_ + yearComboWidth_ > 0) {
    cw = monthComboWidth_ + 2 + yearComboWidth_;
    const long x = ox + gw - cw, bottom = ymargin + cal::titleHeight(attributes_, fh);
    // The combo boxes stand in the template's order of month and year.
    if (positionOf(templ, "MMONTH") < positionOf(templ, "YYEAR")) {
      monthComboRect_ = IRectangle(x, ymargin, x + monthComboWidth_, bottom);
      yearComboRect_ = IRectangle(x + monthComboWidth_ + 2, ymargin, x + cw, bottom);
    } else {
      yearComboRect_ = IRectangle(x, ymargin, x + yearComboWidth_, bottom);
      monthComboRect_ = IRectangle(x + yearComboWidth_ + 2, ymargin, x + cw, bottom);
    }
  }
  title->moveTo(IPoint(ox + (gw - cw - title->textSize().width()) / 2, ymargin));
  title->setBundle(calendarPen(kCalendarText));
  IGraphicContext measure;
  IRectangle titleBox = title->boundingRect(measure);
  std::vector<std::pair<std::vector<IPoint>, IRectangle>> arrows;
  arrowBoxes_.clear();
  if (attributes_ & cal::kMonthArrows) {
    const long n = monthFilter(attributes_) == IString("MMMM") ? 14 : 8, c = long(font.avgCharWidth());
    const long bx = ox + (gw - cw - n * c) / 2, cy = ymargin + fh / 2;
    const struct {
      long x;
      bool right, doubled;
    } places[] = {{bx + 10 + n * c, true, false}, {bx + 22 + n * c, true, true},
                  {bx - 9, false, false},         {bx - 21, false, true}};
    for (const auto& a : places) {
      std::vector<IPoint> points;
      const IRectangle box = cal::makeArrow(points, IPoint(a.x, cy), a.right, 10, a.doubled);
      titleBox = unionOf(titleBox, box);
      arrows.emplace_back(std::move(points), box);
    }
    arrowBoxes_ = {arrows[2].second, arrows[0].second, arrows[3].second, arrows[1].second};
  }
  drawList_.add(std::make_unique<IGRectangle>(
                    IRectangle(titleBox.minX(), titleBox.minY() - 2, titleBox.maxX(),
                               titleBox.maxY() - 2)))
      .setBundle(calendarFill(kCalendarBackground));

  // Weekday names, centred on their columns just above the grid.
  auto weekdays = std::make_unique<IGList>();
  IRectangle weekdaysBox;
  const std::vector<IString> names = weekdayNames();
  for (int k = 0; k < 7; ++k) {
    const QString name = QString::fromUtf8(names[size_t(k)].c_str());
    QString cut = name;
    if (attributes_ & 0x80)
      cut = name.left(2).leftJustified(2, ' ');
    else if (attributes_ & 0x800)
      cut = name.left(1);
    IGString& s = weekdays->add(std::make_unique<IGString>(fromQString(cut), IPoint(), font));
    const IRectangle sq = cal::squareRect(origin_, box_, -1, k);
    const ISize t = s.textSize();
    s.moveTo(IPoint((sq.minX() + sq.maxX()) / 2 - t.width() / 2, sq.maxY() - t.height() - 2));
    s.setId(0x40000);
    weekdaysBox = unionOf(weekdaysBox, s.boundingRect(measure));
  }
  weekdays->setBundle(calendarPen(kCalendarText));
  drawList_.add(std::make_unique<IGRectangle>(weekdaysBox)).setBundle(calendarFill(kCalendarHeader));
  for (auto& a : arrows) {
    std::vector<IPoint> closed = a.first;
    closed.push_back(closed.front());
    addPolyline(drawList_, std::move(closed), calendarPen(kCalendarText), 0x10065);
  }

  const long selected = selectedIndex();
  const bool bevels = (attributes_ & cal::kBevels) != 0;
  const IRectangle selSquare = cal::squareRect(origin_, box_, selected / 7, selected % 7);
  if (!bevels) {
    const long x0 = selSquare.minX(), y0 = selSquare.minY(), x1 = selSquare.maxX(),
               y1 = selSquare.maxY();
    addPolyline(drawList_,
             {{x0 - 1, y0 - 1}, {x0 - 1, y1}, {x1, y1}, {x1, y0 - 1}, {x0 - 1, y0 - 1},
              {x0 + 1, y0 + 1}, {x0 + 1, y1 - 1}, {x1 - 1, y1 - 1}, {x1 - 1, y0 + 1},
              {x0 + 1, y0 + 1}},
             calendarPen(kCalendarSelection), 0x10000);
  }
  drawList_.add(std::move(title));
  title_ = &drawList_.as<IGString>(drawList_.size() - 1);
  drawList_.add(std::move(weekdays));

  // Day squares: bevels, boxes and numbers.
  const long first0 = cal::minIndex(year_, month_, start);
  const int days = cal::daysInMonth(year_, month_);
  const ISize numberText(long(font.textWidth("99")), fh);
  auto boxes = std::make_unique<IGList>();
  auto light = std::make_unique<IGList>();
  auto dark = std::make_unique<IGList>();
  auto numbers = std::make_unique<IGList>();
  for (int d = 1; d <= days; ++d) {
    const long i = first0 + d - 1;
    const IRectangle sq = cal::squareRect(origin_, box_, i / 7, i % 7);
    const IRectangle br = cal::dateRect(sq, attributes_, numberText);
    const long x0 = sq.minX(), y0 = sq.minY(), x1 = sq.maxX(), y1 = sq.maxY();
    const long bx0 = br.minX(), by0 = br.minY(), bx1 = br.maxX(), by1 = br.maxY();
    const long extra = (attributes_ & cal::kDayNumberBoxes) ? 2 : 0;
    IGString& n = numbers->add(std::make_unique<IGString>(
        IString(std::to_string(d).c_str()), IPoint(), font));
    n.moveTo(IPoint(bx0 + (bx1 - bx0 - long(font.textWidth("28"))) / 2 + extra,
                    by0 + (by1 - by0 - fh) / 2 + extra));
    n.setId(0x40000);
    if (attributes_ & cal::kDayNumberBoxes) {
      std::vector<IPoint> side;
      switch (attributes_ & cal::kCornerMask) {
        case 0: side = {{bx0, by1}, {bx1, by1}, {bx1, by0}}; break;
        case cal::kCornerTopRight: side = {{bx1, by1}, {bx0, by1}, {bx0, by0}}; break;
        case cal::kCornerBottomLeft: side = {{bx0, by0}, {bx1, by0}, {bx1, by1}}; break;
        case cal::kCornerBottomRight: side = {{bx1, by0}, {bx0, by0}, {bx0, by1}}; break;
        default: break;
      }
      addPolyline(*boxes, std::move(side), calendarPen(kCalendarGrid), 0x4000);
    }
    if (bevels) {
      std::vector<IPoint> bottomRight = {{x1, y0}, {x1, y1}, {x0, y1}};
      std::vector<IPoint> topLeft = {{x1, y0}, {x0, y0}, {x0, y1}};
      const bool darkBottomRight = (attributes_ & cal::kBevelsDarkBottomRight) != 0;
      // The selected square looks pressed: its two bevels change colours.
      const bool pressed = i == selected;
      addPolyline(*light, darkBottomRight ? topLeft : bottomRight,
               calendarPen(pressed ? kCalendarBevelDark : kCalendarBevelLight, 2), 0x2000 + unsigned(i));
      addPolyline(*dark, darkBottomRight ? bottomRight : topLeft,
               calendarPen(pressed ? kCalendarBevelLight : kCalendarBevelDark, 2), 0x1000 + unsigned(i));
    }
  }
  numbers->setBundle(calendarPen(kCalendarText));
  drawList_.add(std::move(boxes));
  drawList_.add(std::move(light));
  drawList_.add(std::move(dark));
  drawList_.add(std::move(numbers));

  auto grid = std::make_unique<IGList>();
  grid->setId(0x8064);
  if (!(attributes_ & cal::kNoVerticalLines))
    for (long i = 1; i <= 6; ++i)
      grid->add(std::make_unique<IGLine>(IPoint(ox + i * w, oy), IPoint(ox + i * w, oy + 6 * h)))
          .setId(0x20000);
  if (!(attributes_ & cal::kNoHorizontalLines))
    for (long i = 1; i <= 5; ++i)
      grid->add(std::make_unique<IGLine>(IPoint(ox, oy + i * h), IPoint(ox + 7 * w, oy + i * h)))
          .setId(0x20000);
  grid->setBundle(calendarPen(kCalendarGrid));
  drawList_.add(std::move(grid));

  const long t = todayIndex();
  if (t >= 0) {
    const IRectangle br =
        cal::dateRect(cal::squareRect(origin_, box_, t / 7, t % 7), attributes_, numberText);
    addPolyline(drawList_,
             {{br.minX(), br.minY() + 1}, {br.minX(), br.maxY() - 1},
              {br.maxX() - 1, br.maxY() - 1}, {br.maxX() - 1, br.minY() + 1}},
             calendarPen(kCalendarToday, 2), 0x10000 + unsigned(t) + 1);
  }
}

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

bool DateCanvas::click(const IPoint& p) {
  const long square = squareFromPos(p);
  const long first = cal::minIndex(year_, month_, cal::weekStart(attributes_));
  if (square >= first && square <= cal::maxIndex(year_, month_, cal::weekStart(attributes_))) {
    if (square == selectedIndex()) return false;
    setDate(year_, month_, int(square - first + 1));
    return true;
  }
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
  gc.painter()->fillRect(0, 0, int(size_.width()), int(size_.height()),
                         QColor(kCalendarBackground.redMix(), kCalendarBackground.greenMix(), kCalendarBackground.blueMix()));
  drawList_.drawOn(gc);
}

bool DateCanvas::print(const IString& pdfFile) {
  IPrintDeviceContext dc;
  if (!dc.startDoc(pdfFile, titleText())) return false;
  const ISize page = dc.pageSize();
  // The month fills the page's width at the window's proportions.
  const long height = size_.width() > 0 ? page.width() * size_.height() / size_.width() : 0;
  layout(false, ISize(page.width(), std::min(height, page.height())));
  drawList_.drawOn(dc.graphicContext());
  const bool done = dc.endDoc();
  layout(true, size_);
  return done;
}

}  // namespace controlkit
