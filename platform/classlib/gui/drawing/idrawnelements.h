// The elements a control draws itself (no widget of their own): a design
// area's fields, a grid's cells, a chart's bars. A control that has such
// elements lists them here, so that the UI script player can report them in
// its dump and click them by the text they show.
#pragma once
#include <functional>
#include <vector>

#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class IWindow;
class QWidget;

struct IDrawnElement {
  IString kind;              // what the element is: "field", "constant", "line" ...
  IString text;              // the text it shows
  IRectangle rect;           // where it is drawn, in the control's coordinates
  long row = 0, column = 0;  // its cell as the control counts them (from 1); 0 without cells
};

class PLAT_EXPORT IDrawnElements {
public:
  using Lister = std::function<std::vector<IDrawnElement>()>;
  // Gives the control the function that lists its elements; an empty
  // function takes it away. A control sets it when it is made and takes it
  // away before it ends (the function may reach into the control).
  static void set(IWindow& control, Lister lister);
  static void set(QWidget* control, Lister lister);
  // The elements the control's widget draws now; none without a lister.
  static std::vector<IDrawnElement> of(const QWidget* control);
};
