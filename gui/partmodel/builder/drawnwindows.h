// Design-time windows of the parts that draw their own content: the month
// calendar and the graph, drawn by the part control library's date canvas
// and chart and laid out anew whenever the window's size changes.
#pragma once

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class QWidget;
namespace controlkit {
class DateCanvas;
class Graph;
}  // namespace controlkit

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
