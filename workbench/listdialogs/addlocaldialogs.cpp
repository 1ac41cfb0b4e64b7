// The Add dialogs for local files and for quick filters typed as one text.
#include "base/toolbase.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

using namespace listdialogs;

namespace {

constexpr unsigned long kFieldRow = 3015;
// Used with 1 added in change mode, so the next text id must hold the title for changing.
constexpr unsigned long kLocalTemplate = plmid::addLocalFilesDialog::kPage,
                        kLocalTitle = plmtext::kAddLocalFilesProject;
constexpr unsigned long kPatternLabel = plmtext::kFileName, kPatternText = plmtext::kFiles, kPattern = 3194;
constexpr unsigned long kQuickTemplate = plmid::addQuickFilterDialog::kPage, kQuickTitle = plmtext::kAddQuickFilter;
constexpr unsigned long kQuickLabel = 3201, kQuickLabelText = plmtext::kFilter, kQuickText = 3202;

// Lays the dialog's client out: server field (when placed), the row of
// fields and the button row, with margins of 10 pixels.
void layOut(PLMDialogBase& dialog, IMultiCellCanvas* client, IWindow* server, IWindow* row,
            IWindow* buttons) {
  if (server) client->addToCell(server, 2, 2);
  client->addToCell(row, 2, 4, 2, 1);
  client->addToCell(buttons, 2, 6, 2, 1);
  client->setColumnWidth(1, 10);
  client->setColumnWidth(4, 10);
  client->setRowHeight(1, 10);
  client->setRowHeight(3, 8);
  client->setRowHeight(5, 10);
  client->setRowHeight(7, 10);
  dialog.moveSizeToClient(IRectangle(IPoint(300, 100), client->minimumSize()));
}

}  // namespace

// Shows directory and pattern as two fields. The server field is not placed in this dialog, so the
// constructor cuts the "<LOCAL>" prefix off the initial text itself instead of calling
// takeServerPrefix.
AddLocalDialog::AddLocalDialog(ListWindow* owner, IFont* font, const IString filter,
                               const int changeMode, ProjDialogHandler* handler)
    : PLMDialogBase(kLocalTemplate, owner, font, filter, kLocalTitle + (changeMode ? 1 : 0),
                    handler) {
  setFrameIcon(this, kIconAddLocal);
  auto* row = new PLMRowCanvas(kFieldRow, this, client_);
  own(row);
  auto* dirLabel =
      new IStaticText(kDirectoryLabel, row, row, IRectangle(), dialogString(kDirectoryLabel));
  own(dirLabel);
  directory_ = new IEntryField(kDirectory, row, row);
  own(directory_);
  directory_->setLimit(260);
  directory_->setMinimumSize(ISize(240, directory_->minimumSize().height()));
  auto* patternLabel =
      new IStaticText(kPatternLabel, row, row, IRectangle(), dialogString(kPatternText));
  own(patternLabel);
  pattern_ = new IComboBox(kPattern, row, row);
  own(pattern_);
  pattern_->setLimit(256);
  pattern_->setMinimumSize(ISize(120, pattern_->minimumSize().height()));
  pattern_->addAsLast("*");
  // This default remains when the initial text has no separator, since all of that text then goes
  // into the directory field.
  pattern_->setText("*");
  row->append(dirLabel).append(directory_).append(patternLabel).append(pattern_);
  setFocusControl(directory_);

  IString text = initialText_;
  if (!text.empty()) {
    // "<LOCAL>C:\src\*.c" has its ">" at 7, which leaves "C:\src\*.c". The last separator there is
    // at 7, so the directory becomes "C:\src" and the pattern "*.c". A "<" with no ">" leaves
    // nothing to fill in.
    if (text[1] == '<') {
      const unsigned close = text.indexOf('>');
      text = close ? text.subString(close + 1) : IString();
    }
    if (const unsigned p = lastSeparator(text)) {
      directory_->setText(text.subString(1, p - 1));
      pattern_->setText(text.subString(p + 1));
    } else {
      directory_->setText(text);
    }
  }
  finishLayout(true, false);
  layOut(*this, client_, nullptr, row, buttonRow_);
}

AddLocalDialog::~AddLocalDialog() = default;

// Joins the fields to the form the constructor takes apart: "C:\src" and "*.c" give
// "<LOCAL>C:\src\*.c". Neither field is changed to upper case.
bool AddLocalDialog::handleOK(bool dismiss) {
  filterText_ = stripped(directory_->text());
  if (filterText_.empty()) return missingEntryMessage(directory_);
  // Done before the prefix goes on, so that separatorFor sees the bare directory as typed. A
  // directory that already ends with a separator gets no second one.
  if (!endsWithSeparator(filterText_)) filterText_ += separatorFor(filterText_);
  filterText_ = "<LOCAL>" + filterText_;
  const IString pattern = stripped(pattern_->text());
  if (pattern.empty()) return missingEntryMessage(pattern_);
  filterText_ += pattern;
  if (dismiss) closeWith(kCmdOK);
  return true;
}

// filterText_ serves here to hand the typed directory to the browser; handleOK assigns it anew, so
// nothing of this carries over into the result. The fields change only if browseLocalFile returns
// true.
bool AddLocalDialog::handleBrowse() {
  filterText_ = stripped(directory_->text());
  IString directory, name;
  if (browseLocalFile(this, filterText_, directory, name)) {
    directory_->setText(directory);
    pattern_->setText(name);
  }
  return true;
}

// ---------------------------------------------------------------------------

AddQuickDialog::AddQuickDialog(ListWindow* owner, IFont* font, const IString filter,
                               const int changeMode, ProjDialogHandler* handler)
    : PLMDialogBase(kQuickTemplate, owner, font, filter, kQuickTitle + (changeMode ? 1 : 0),
                    handler) {
  setFrameIcon(this, kIconAddQuick);
  serverField_->addAsLast("<LOCAL>");
  fillServerField(true, false);
  serverField_->show();
  auto* row = new PLMRowCanvas(kFieldRow, this, client_);
  own(row);
  auto* label = new IStaticText(kQuickLabel, row, row, IRectangle(), dialogString(kQuickLabelText));
  own(label);
  text_ = new IEntryField(kQuickText, row, row);
  own(text_);
  text_->setLimit(260);
  text_->setMinimumSize(ISize(300, text_->minimumSize().height()));
  row->append(label).append(text_);
  setFocusControl(text_);
  takeServerPrefix();
  // Read after takeServerPrefix, as the server belongs in its own field and handleOK puts it in
  // front again. No test for empty text is needed: the entry field then simply starts out empty.
  text_->setText(initialText_);
  finishLayout(false, false);
  layOut(*this, client_, serverField_, row, buttonRow_);
}

AddQuickDialog::~AddQuickDialog() = default;

// Puts server and text together with nothing between them: "<LOCAL>" and "C:\src\*.c" give
// "<LOCAL>C:\src\*.c". The text is stripped but otherwise goes in as typed, with no change of case
// and no check of its syntax. Just an empty text is refused.
bool AddQuickDialog::handleOK(bool dismiss) {
  filterText_ = stripped(serverField_->text());
  const IString text = stripped(text_->text());
  if (text.empty()) return missingEntryMessage(text_);
  filterText_ += text;
  if (dismiss) closeWith(kCmdOK);
  return true;
}
