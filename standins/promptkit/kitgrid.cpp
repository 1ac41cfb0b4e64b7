// Places windows of the class library on a control's grid and a page's.
#include "platform/classlib/gui/windowimpl.h"
#include "standins/promptkit/kitwidgets.h"

void UIparm::addToGrid(IWindow* window, int row, int column, int rowSpan, int columnSpan) {
  if (QWidget* widget = window->impl().widget.data())
    w_->grid->addWidget(widget, row, column, rowSpan, columnSpan);
  fitToContents();
}

void UIparm::sizeWindow(IWindow* window, const ISize& size) {
  if (QWidget* widget = window->impl().widget.data()) {
    widget->setMinimumSize(int(size.width()), int(size.height()));
    promptkit::keepWidth(w_->grid, widget);
  }
  fitToContents();
}

// The box spans the three columns from its title's row (the row above the
// first control) to the last control's row, behind the controls it frames.
// The title's row is as high as the title's text; a box without a title
// keeps a narrow gap above its first control.
void MrwPageNotebook::frameGroup(IGroupBox* box, int first, int last) {
  const auto top = unsigned(2 * first + 2);
  addToCell(box, 1, top, 3, unsigned(2 * (last - first) + 2));
  QWidget* widget = box->impl().widget.data();
  widget->lower();
  setRowHeight(top, box->text().empty() ? 6 : unsigned(widget->fontMetrics().height() + 4));
}
