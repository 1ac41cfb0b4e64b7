// Design-time windows of the parts that draw their own content: the canvas
// picture, the month calendar and the graph, drawn by the part control library's date canvas
// and chart and laid out anew whenever the window's size changes.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class QWidget;
namespace controlkit {
class DateCanvas;
class Graph;
}  // namespace controlkit

// A canvas whose background is its picture, drawn at every paint as the
// run-time canvas draws it: stretched over the whole canvas, or tiled.
QWidget* makeCanvasWindow(QWidget* parent);
// The picture file and the tiling of a canvas of makeCanvasWindow; an empty
// name (or one that cannot be read) leaves the canvas's own background.
// False for another window.
bool showCanvasPicture(QWidget* window, const IString& fileName, bool tiled);

// A month calendar of the style word, showing today's month; with `demo`
// it shows demonstration dates.
QWidget* makeCalendarWindow(unsigned long calendarStyles, bool demo, QWidget* parent);
// Three to five dates of the shown month with texts and random colours on a
// live calendar of these, or none (`on` false); false for another window.
bool showCalendarDemoDates(QWidget* window, bool on);
// A chart of the style word with its title and axis titles; with `demo`
// it shows demonstration data.
QWidget* makeGraphWindow(unsigned long graphStyles, const IString& title, const IString& xAxisLabel,
                         const IString& yAxisLabel, bool demo, QWidget* parent);

// The drawing a live window of these holds; null for another window.
PLAT_TEST_EXPORT controlkit::DateCanvas* heldDateCanvas(QWidget* window);
PLAT_TEST_EXPORT controlkit::Graph* heldGraph(QWidget* window);
