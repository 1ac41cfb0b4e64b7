// Places windows of the class library on a control's grid.
#include "platform/classlib/gui/windowimpl.h"
#include "standins/promptkit/kitwidgets.h"

void UIparm::addToGrid(IWindow* window, int row, int column, int rowSpan, int columnSpan) {
  if (QWidget* widget = window->impl().widget.data())
    w_->grid->addWidget(widget, row, column, rowSpan, columnSpan);
  fitToContents();
}
