#include "platform/classlib/iexception.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"

namespace listdialogs {

const IResourceLibrary& dialogLibrary() {
  static IResourceLibrary library(kDialogLibrary);
  return library;
}

IString dialogString(unsigned long id) {
  try {
    return dialogLibrary().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

const IColor& pageColour() {
  static const IColor colour(0xEF, 0xEF, 0xEF);
  return colour;
}

IMultiCellCanvas* addButtonRow(IFrameWindow* frame, unsigned long id, IFont* font, Owned& owned,
                               IPushButton** ok) {
  auto* row = new IMultiCellCanvas(id, frame, frame);
  owned.emplace_back(row);
  const std::pair<unsigned long, unsigned long> buttons[] = {
      {kCmdOK, kStringOK}, {kCmdCancel, kStringCancel}, {kCmdHelp, kStringHelp}};
  unsigned long column = 2;
  for (auto [buttonId, textId] : buttons) {
    auto* b = new IPushButton(buttonId, row, row, IRectangle(), dialogString(textId));
    owned.emplace_back(b);
    b->setMinimumSize(ISize(std::max<long>(90, long(IFont().textWidth(b->text())) + 24),
                            b->minimumSize().height()));
    if (buttonId == kCmdHelp) b->setHelpButton(true);
    if (buttonId == kCmdOK) {
      if (ok) *ok = b;
      frame->setDefaultButton(b);
    }
    row->addToCell(b, column, 2);
    row->setColumnWidth(column + 1, 8);
    column += 2;
  }
  row->setColumnWidth(1, 10, true);
  row->setColumnWidth(7, 10);
  row->setRowHeight(3, 6);
  if (font) row->setFont(*font);
  frame->addExtension(row, IFrameWindow::belowClient);
  return row;
}

IEntryField* addEntry(IMultiCellCanvas* page, unsigned long id, unsigned long limit,
                      bool readOnly, long width, Owned& owned) {
  auto* e = new IEntryField(id, page, page);
  owned.emplace_back(e);
  if (limit) e->setLimit(limit);
  if (readOnly) {
    e->setReadOnly();
    e->setBackgroundColor(pageColour());
  }
  e->setMinimumSize(ISize(width, e->minimumSize().height()));
  return e;
}

}  // namespace listdialogs
