// What the standard dialogs of the class library share: their OK and
// Cancel push buttons, in one row of the dialog's canvas.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/frames/iframe.h"

namespace stddialog {

// OK (id 1, the default button) and Cancel (id 2), 90 pixels wide, in the
// row and columns given, with the margins below and right of them; the
// canvas becomes the frame's client.
inline void addOkCancel(IFrameWindow& frame, IMultiCellCanvas& canvas, std::vector<std::unique_ptr<IWindow>>& owned,
                        unsigned long row, unsigned long okColumn, unsigned long cancelColumn) {
  auto* ok = new IPushButton(1, &canvas, &canvas, IRectangle(), "OK");
  auto* cancel = new IPushButton(2, &canvas, &canvas, IRectangle(), "Cancel");
  owned.emplace_back(ok);
  owned.emplace_back(cancel);
  ok->setMinimumSize(ISize(90, ok->minimumSize().height()));
  cancel->setMinimumSize(ISize(90, cancel->minimumSize().height()));
  canvas.setRowHeight(row - 1, 10);
  canvas.addToCell(ok, okColumn, row);
  canvas.addToCell(cancel, cancelColumn, row);
  canvas.setColumnWidth(cancelColumn + 1, 10);
  canvas.setRowHeight(row + 1, 10);
  frame.setClient(&canvas);
  frame.setDefaultButton(ok);
}

}  // namespace stddialog
