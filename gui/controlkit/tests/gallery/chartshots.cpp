// The chart's shots: bar, line, combined and pie charts of demonstration
// data, a highlighted bar and slice, and a chart edited in place.
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <string>

#include "gui/controlkit/chart/graph.h"
#include "gui/controlkit/tests/gallery/gallery.h"

namespace gallery {

namespace {

namespace gs = controlkit::GraphStyle;

QImage drawn(const controlkit::Graph& g) {
  QImage image(int(g.size().width()), int(g.size().height()), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  IGraphicContext gc(p);
  g.draw(gc);
  return image;
}

// A chart of the designer's demonstration data, the same on every run.
std::unique_ptr<controlkit::Graph> demoChart(unsigned long styles, const char* title) {
  std::srand(7);
  auto g = std::make_unique<controlkit::Graph>(styles, title, "Items", "Values", ISize(480, 360));
  g->genDemoData();
  return g;
}

QImage chart(unsigned long styles, const char* title) { return drawn(*demoChart(styles, title)); }

QImage highlighted(unsigned long styles, const char* title, bool points) {
  std::unique_ptr<controlkit::Graph> g = demoChart(styles, title);
  g->setdatumGroup(2);
  g->setdatumItem(2);
  if (points)
    g->highLightPoints(true);
  else
    g->highLight(true);
  return drawn(*g);
}

// One bar of each of the nineteen fill styles, with the point legend.
QImage fillStyles() {
  controlkit::Graph g(gs::titleTop | gs::border | gs::bar | gs::legendPerPoint, "Fill styles 1 to 19", "Style",
                      "Value", ISize(640, 400));
  g.startNewGraph();
  g.setdatumGroup(1);
  for (long s = 1; s <= 19; ++s) {
    g.setdatumItem(s);
    g.setdatumFillColour(s % 2 ? IColor(20, 40, 140) : IColor(150, 30, 30));
    g.setdatumText(IString(std::to_string(s).c_str()));
    g.setdatumFillStyle(s);
    g.setdatumValue(40 + 3 * s);
  }
  g.constructGraph();
  return drawn(g);
}

// A bar chart whose areas were given their own colours and fonts one by
// one through the per-area setters.
QImage areas() {
  std::unique_ptr<controlkit::Graph> g =
      demoChart(gs::titleTop | gs::border | gs::bar | gs::legendPerGroup, "Areas of their own");
  const IFont serif("Serif", 18), small("Sans Serif", 9);
  for (unsigned long area : {1ul, 3ul, 10ul}) g->setAreasFontDefault(area, 0);
  g->settitleFont(serif);
  g->setaxisLabelFont(small);
  g->setlegendFont(small);
  for (unsigned long area : {1ul, 3ul, 4ul, 5ul, 7ul, 8ul, 10ul}) g->setColourDefault(area, 0);
  g->settitleColour(IColor(140, 20, 20));
  g->setaxisLabelColour(IColor(20, 90, 20));
  g->setaxisColour(IColor(30, 30, 200));
  g->setlabelColour(IColor(120, 60, 0));
  g->setgraphBackgroundColour(IColor(250, 246, 225));
  g->setlegendBackgroundColour(IColor(220, 235, 250));
  g->setcolour(IColor(90, 0, 120), 8);
  return drawn(*g);
}

// A shown chart edited in place: group 2's first point gets a new colour,
// which its group's line takes too, and group 1 a longer label, shown in
// the group legend at once and under its bars where the old one stood
// until the next layout.
QImage editedInPlace() {
  std::unique_ptr<controlkit::Graph> g =
      demoChart(gs::titleTop | gs::border | gs::line | gs::bar | gs::legendPerGroup, "Edited in place");
  g->setdatumGroup(2);
  g->setdatumItem(1);
  g->setdatumFillColour(IColor(230, 120, 0));
  g->setgroupLabel("First group, renamed", 1);
  return drawn(*g);
}

}  // namespace

std::vector<Shot> chartShots() {
  const unsigned long framed = gs::titleTop | gs::border;
  return {
      {"chart-bar", [=] { return chart(framed | gs::bar | gs::legendPerGroup, "Bar chart"); }},
      {"chart-line", [=] { return chart(framed | gs::line | gs::legendPerGroup, "Line chart"); }},
      {"chart-linebar",
       [=] { return chart(framed | gs::line | gs::bar | gs::legendPerGroup, "Lines and bars"); }},
      {"chart-pie", [=] { return chart(framed | gs::pie | gs::legendPerPoint, "Pie chart"); }},
      {"chart-bar-highlighted",
       [=] { return highlighted(framed | gs::bar, "Item 2 highlighted", true); }},
      {"chart-pie-highlighted",
       [=] { return highlighted(gs::titleBottom | gs::pie, "Slice 2:2 highlighted", false); }},
      {"chart-fillstyles", fillStyles},
      {"chart-areas", areas},
      {"chart-edited", editedInPlace},
  };
}

}  // namespace gallery
