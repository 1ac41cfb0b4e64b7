// The calendar's shots: a month with plain squares and one with 3-D bevels
// and a selected day.
#include <QImage>
#include <QPainter>

#include "gui/controlkit/calendar/datecanvas.h"
#include "gui/controlkit/tests/gallery/gallery.h"

namespace gallery {

namespace {

QImage month(unsigned long attributes, int day) {
  // A fixed "today" so that the picture is the same on every run.
  const controlkit::DateCanvas c(attributes, 2026, 12, day, ISize(360, 280), 2026, 12, 29);
  QImage image(360, 280, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  IGraphicContext gc(p);
  c.draw(gc);
  return image;
}

}  // namespace

std::vector<Shot> calendarShots() {
  return {
      {"calendar-month", [] { return month(0x2000 | 0x4000 | 0x10 | 0x100000, 1); }},
      {"calendar-selected", [] { return month(0x2004010 | 0x1000 | 0x400, 17); }},
  };
}

}  // namespace gallery
