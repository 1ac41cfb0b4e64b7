// The calendar's shots: a month with plain squares, one with 3-D bevels
// and a selected day, and one with every colour area and the font areas
// set.
#include <QImage>
#include <QPainter>
#include <map>

#include "gui/controlkit/calendar/datecanvas.h"
#include "gui/controlkit/tests/gallery/gallery.h"

namespace gallery {

namespace {

QImage drawn(const controlkit::DateCanvas& c) {
  QImage image(360, 280, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  IGraphicContext gc(p);
  c.draw(gc);
  return image;
}

QImage month(unsigned long attributes, int day) {
  // A fixed "today" so that the picture is the same on every run.
  return drawn(controlkit::DateCanvas(attributes, 2026, 12, day, ISize(360, 280), 2026, 12, 29));
}

QImage colouredAreas() {
  std::map<QDate, controlkit::DateInfo> dates;
  dates.emplace(QDate(2026, 12, 8), controlkit::DateInfo(QDate(2026, 12, 8), "Audit", IColor(0, 0, 0), 0));
  dates.emplace(QDate(2026, 12, 24), controlkit::DateInfo(QDate(2026, 12, 24), "Eve", IColor(0, 0, 0), 0));
  dates[QDate(2026, 12, 24)].showRect = 1;
  // Border, arrows, day-number boxes top right, texts and rectangles.
  controlkit::DateCanvas c(0x2000 | 0x4000 | 0x1000 | 0x100 | 0x30000, 2026, 12, 17, ISize(360, 280), 2026, 12,
                           29);
  c.setActiveDates(&dates);
  c.setRefreshEnabled(0);
  const std::pair<unsigned long, IColor> areas[] = {
      {1, IColor(255, 250, 235)}, {2, IColor(190, 170, 140)}, {3, IColor(255, 244, 214)},
      {4, IColor(230, 120, 40)},  {5, IColor(120, 50, 0)},    {6, IColor(120, 50, 0)},
      {7, IColor(255, 220, 170)}, {8, IColor(90, 30, 0)},     {9, IColor(200, 225, 245)},
      {10, IColor(20, 60, 120)},  {12, IColor(220, 0, 0)},    {13, IColor(0, 140, 60)},
      {14, IColor(0, 90, 170)},   {15, IColor(120, 50, 0)},   {16, IColor(60, 60, 60)},
      {17, IColor(190, 170, 140)}};
  for (const auto& [area, colour] : areas) c.setcolour(colour, area);
  IFont title("Serif", 14);
  title.setBold();
  c.setAreasFont(title, 1);
  c.setAreasFont(IFont("Sans", 8), 3);
  c.setRefreshEnabled(1);
  c.refreshActiveDateSquares();
  return drawn(c);
}

}  // namespace

std::vector<Shot> calendarShots() {
  return {
      {"calendar-month", [] { return month(0x2000 | 0x4000 | 0x10 | 0x100000, 1); }},
      {"calendar-selected", [] { return month(0x2004010 | 0x1000 | 0x400, 17); }},
      {"calendar-areas", colouredAreas},
  };
}

}  // namespace gallery
