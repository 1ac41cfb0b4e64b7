/*
 * Builds the framed row and column spins for a field's position and keeps them in step with the
 * field node. The constructor chooses the layout by DDS type: two display-size rows for a display
 * file, one pair of spins with absolute and relative buttons for a printer file. Values then go
 * two ways: refresh() copies the node's position into the spins, and edit() writes a changed spin
 * back through setPosition(). The refreshing flag makes edit() ignore events that come from
 * refresh() itself. Slots without a spin stay null, so the loops over both sizes test for that.
 */
#include "forms/sheetpages/nodepages/fieldposition.h"

#include <algorithm>
#include <string>

#include "forms/formmodel/fieldposition.h"
#include "forms/formmodel/filenode.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/pagetexts.h"

namespace {
constexpr unsigned long kFrameText = 10306, kSizeHeading = 10307, kRowHeading = 10308, kColumnHeading = 10309,
                        kAbsoluteText = 10357, kRelativeText = 10358;
// These tables are indexed by width, 0 for narrow and 1 for wide, while rows, columns and
// sizeLabels are indexed by rank, 0 for the primary size and 1 for the secondary.
constexpr const char* kSizeNames[2] = {"24X80", "27X132"};
constexpr unsigned short kRowsOf[2] = {24, 27}, kColumnsOf[2] = {80, 132};
}  // namespace

FieldPositionGroup::FieldPositionGroup(IWindow* parent, FieldNode* field)
    : IMultiCellCanvas(kwWidget::nextWindowId(), parent, parent),
      frame(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kFrameText)),
      firstHeading(kwWidget::nextWindowId(), this, this, IRectangle(),
                   DDSModel::isDSPF() ? pageText(kSizeHeading) : IString()),
      rowHeading(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kRowHeading)),
      columnHeading(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kColumnHeading)),
      field(field) {
  // The size names and headings keep a gap to the spins beside them.
  firstHeading.setMinimumSize(ISize(firstHeading.minimumSize().width() + 10, firstHeading.minimumSize().height()));
  addToCell(&firstHeading, 3, 4);
  addToCell(&rowHeading, 4, 4);
  addToCell(&columnHeading, 5, 4);
  uint32_t lastRow = 4, lastColumn = 7;
  if (DDSModel::isDSPF()) {
    // Must be set before addSizeRow(), which reads it to pick the size name. With a wide primary
    // size row 5 gets the limits 27 and 132 and row 6 gets 24 and 80; otherwise it is the reverse.
    primaryIsWide = field->primaryDisplaySize() == 1 ? 1 : 0;
    addSizeRow(0, 5, kRowsOf[primaryIsWide], kColumnsOf[primaryIsWide]);
    addSizeRow(1, 6, kRowsOf[1 - primaryIsWide], kColumnsOf[1 - primaryIsWide]);
    lastRow = 6;
  } else if (DDSModel::ddsType() == DDS_PRTF) {
    FileNode file(AnyNode::currentFile());
    // A page length or width of 0 falls back to 255 lines or 378 positions; with both fallbacks
    // the spins take 3 digits.
    const auto length = static_cast<long>(file.printerPageLength() ? file.printerPageLength() : 255);
    const auto width = static_cast<long>(file.printerPageWidth() ? file.printerPageWidth() : 378);
    rows[0] = new kwSpinControl(this, 1, length, 4, 5);
    columns[0] = new kwSpinControl(this, 1, width, 5, 5);
    // Both spins take as many digits as the longer of the two limits.
    const int digits = static_cast<int>(std::to_string(std::max(length, width)).size());
    rows[0]->setMaxCharacters(digits);
    columns[0]->setMaxCharacters(digits);
    rows[0]->spin()->spinTo(4);
    columns[0]->spin()->spinTo(4);
    absolute = std::make_unique<IRadioButton>(870, this, this, IRectangle(), pageText(kAbsoluteText));
    relative = std::make_unique<IRadioButton>(871, this, this, IRectangle(), pageText(kRelativeText));
    addToCell(absolute.get(), 7, 4);
    addToCell(relative.get(), 7, 5);
    absolute->select();
    setColumnWidth(6, 7);
    lastRow = 5;
    lastColumn = 9;
  }
  setColumnWidth(lastColumn - 1, 7);
  setRowHeight(lastRow + 1, 7);
  setColumnWidth(2, 7);
  setRowHeight(3, 7);
  setColumnWidth(lastColumn, 7);
  addToCell(&frame, 1, 1, lastColumn, lastRow + 1);
  // The starting values were set above, before the edit handler is attached here, so they do not
  // reach edit() and are not written to the field.
  for (int s = 0; s < 2; ++s) {
    if (sizeLabels[s]) sizeLabels[s]->placeInCanvas();
    for (kwSpinControl* spin : {rows[s], columns[s]})
      if (spin) {
        spin->placeInCanvas();
        IEditHandler::handleEventsFor(spin->control());
      }
  }
  if (DDSModel::isDSPF()) setMinimumSize(minimumSize());
}

FieldPositionGroup::~FieldPositionGroup() {
  // The handler is detached before its spin is deleted; for slots that were not filled the deletes
  // act on null and do nothing.
  for (int s = 0; s < 2; ++s) {
    for (kwSpinControl* spin : {rows[s], columns[s]})
      if (spin) IEditHandler::stopHandlingEventsFor(spin->control());
    delete rows[s];
    delete columns[s];
    delete sizeLabels[s];
  }
}

void FieldPositionGroup::addSizeRow(int size, uint32_t row, unsigned short rowCount, unsigned short columnCount) {
  const int wide = size == 0 ? primaryIsWide : 1 - primaryIsWide;
  sizeLabels[size] = new kwStaticText(kSizeNames[wide], this, 3, row);
  rows[size] = new kwSpinControl(this, 1, rowCount, 4, row);
  // A continued field cannot start in the first column.
  columns[size] = new kwSpinControl(this, field->isContinuedField() ? 2 : 1, columnCount, 5, row);
  rows[size]->spin()->spinTo(2);
  columns[size]->spin()->spinTo(2);
}

void FieldPositionGroup::refresh(MNotifier::ChangeId) {
  refreshing = 1;
  const FieldPosition& where = field->position();
  const int sizes = DDSModel::isDSPF() ? 2 : 1;
  for (int s = 0; s < sizes; ++s) {
    if (!rows[s]) continue;
    // The spins begin at 1 or 2, so a row or column of 0 is passed over and its spin keeps the
    // value it had.
    if (where.row(static_cast<unsigned>(s))) rows[s]->spin()->spinTo(static_cast<long>(where.row(static_cast<unsigned>(s))));
    if (where.column(static_cast<unsigned>(s)))
      columns[s]->spin()->spinTo(static_cast<long>(where.column(static_cast<unsigned>(s))));
  }
  // The second size exists only when the file defines it.
  if (sizes == 2) {
    const bool second = field->secondaryDisplaySizeDefined() != 0;
    rows[1]->control()->enable(second);
    columns[1]->control()->enable(second);
  }
  refreshing = 0;
}

bool FieldPositionGroup::edit(IControlEvent& event) {
  if (refreshing) return false;
  // The changes go into a copy of the whole position, so the other display size keeps its values
  // when the copy is written back. Row and column of one size are set together, whichever of the
  // two spins sent the event.
  FieldPosition where = field->position();
  bool changed = false;
  for (int s = 0; s < 2; ++s) {
    if (!rows[s] || (event.controlWindow() != rows[s]->control() && event.controlWindow() != columns[s]->control()))
      continue;
    // A value typed beyond the display size is named and not written.
    if (!kwShowSpinRange(*rows[s]->spin(), 1) || !kwShowSpinRange(*columns[s]->spin(), 1)) return false;
    FieldPositionInDisplaySize& at = where.inDisplaySize(static_cast<unsigned short>(s));
    at.set(static_cast<unsigned short>(rows[s]->spin()->value()), static_cast<unsigned short>(columns[s]->spin()->value()));
    changed = true;
  }
  if (changed) field->setPosition(where, 1);
  return false;
}
