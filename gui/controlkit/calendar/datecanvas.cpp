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


}  // namespace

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

  // Title: the month and year in the "MMONTH YYEAR" format, centred over
  // the grid, with the arrows beside it.
  const QLocale locale;
  const QDate first(year_, month_, 1);
  std::string format = "MMONTH YYEAR";
  format.replace(format.find("MMONTH"), 6, locale.toString(first, "MMMM").toStdString());
  format.replace(format.find("YYEAR"), 5, locale.toString(first, "yyyy").toStdString());
  auto title = std::make_unique<IGString>(IString(format.c_str()), IPoint(), font);
  const long gw = 7 * w;
  long cw = 0;
  monthComboRect_ = yearComboRect_ = IRectangle();
  if ((attributes_ & cal::kComboBoxes) && monthComboWidth_ + yearComboWidth_ > 0) {
    cw = monthComboWidth_ + 2 + yearComboWidth_;
    const long x = ox + gw - cw, bottom = ymargin + cal::titleHeight(attributes_, fh);
    monthComboRect_ = IRectangle(x, ymargin, x + monthComboWidth_, bottom);
    yearComboRect_ = IRectangle(x + monthComboWidth_ + 2, ymargin, x + cw, bottom);
  }
  title->moveTo(IPoint(ox + (gw - cw - title->textSize().width()) / 2, ymargin));
  title->setBundle(calendarPen(kCalendarText));
  IGraphicContext measure;
  IRectangle titleBox = title->boundingRect(measure);
  std::vector<std::pair<std::vector<IPoint>, IRectangle>> arrows;
  arrowBoxes_.clear();
  if (attributes_ & cal::kMonthArrows) {
    const long n = 14, c = long(font.avgCharWidth());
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
  for (int k = 0; k < 7; ++k) {
    const int weekday = (start + k) % 7;  // 0 Sunday
    const QString name = locale.dayName(weekday == 0 ? 7 : weekday,
                                        (attributes_ & 0x10) ? QLocale::ShortFormat
                                                             : QLocale::LongFormat);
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
  refreshAll(false, ISize(page.width(), std::min(height, page.height())));
  drawList_.drawOn(dc.graphicContext());
  const bool done = dc.endDoc();
  refreshAll(true, size_);
  return done;
}

}  // namespace controlkit
