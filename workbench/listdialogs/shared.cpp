/*
 * Gives the dialogs their common ground: texts and icons from one resource library, file path
 * handling, and the windows of a notebook frame. beginNotebookFrame() makes the info area, the
 * notebook and the button row; pages can then get entry fields from addEntry(), and
 * placeNotebook() makes the notebook the client and sizes the frame. New windows go into the
 * caller's Owned list, a parent before its children, and dropWindows() empties that list from the
 * back. Positions in an IString count from 1, so 0 means not found.
 */
#include "base/toolbase.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/iexception.h"
#include "workbench/listdialogs/internal.h"
#include "workbench/listdialogs/listdialogs.h"

namespace listdialogs {

const IResourceLibrary& dialogLibrary() {
  static IResourceLibrary library(kDialogLibrary);
  return library;
}

// A failed load is reported in a message box and goes no further, so the caller carries on without
// the icon.
void setFrameIcon(IFrameWindow* frame, unsigned long iconId) {
  try {
    frame->setIcon(IResourceId(iconId, dialogLibrary()));
  } catch (const IException& e) {
    IMessageBox(nullptr).show(e.text(), IMessageBox::okButton | IMessageBox::errorIcon);
  }
}

bool browseLocalFile(IWindow* owner, const IString& initial, IString& directory, IString& name) {
  IFileDialog::Settings settings;
  if (!initial.empty()) settings.setFileName(initial);
  IFileDialog dialog(nullptr, owner, settings);
  if (!dialog.pressedOK()) return false;
  const IString chosen = dialog.fileName();
  const unsigned at = lastSeparator(chosen);
  if (!at) return false;
  directory = chosen.subString(1, at == 1 ? 1 : at - 1);
  name = chosen.subString(at + 1);
  return true;
}

// A text that cannot be loaded comes back empty, without a message.
IString dialogString(unsigned long id) {
  try {
    return dialogLibrary().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

// Letters come before digits here (CBLSRC before CBL36INC), unlike in ASCII, so a binary search by
// strcmp() would go wrong. The bound must match the entries: a shorter list leaves null pointers
// at its end.
const char* const kPartTypes[46] = {
    "*", "BLDOPT", "BNDDIR", "CBLINC", "CBLLESRC", "CBLSRC", "CBL36INC", "CBL36SRC", "CINC",
    "CLDSRC", "CLLESRC", "CLPSRC", "CLSRC", "CMDSRC", "CSRC", "DDSSRC", "DSPF36SRC", "DTAARA",
    "FILE", "JOBD", "JOBQ", "MNU36SRC", "MSGF", "MSGF36SRC", "MSGQ", "OCL36SRC", "OUTQ", "PARTL",
    "PNLINC", "PNLSRC", "PRDDFN", "PRDLOD", "REXXSRC", "RPGINC", "RPGLEINC", "RPGLESRC", "RPGSRC",
    "RPG36INC", "RPG36SRC", "RPT36SRC", "SCHIDX", "SCHPTH", "SRT36SRC", "SYSTEML", "TXTSRC",
    "TXT36SRC"};
const char* const kObjectAttributes[60] = {
    "*", "*BLANK", "BAS", "BAS36", "BAS38", "BSCF38", "C", "CBL", "CBLLE", "CBL36", "CBL38", "CLE",
    "CLLE", "CLP", "CLP38", "CMD", "CMD38", "CMNF38", "CSPAE", "DDMF", "DFU", "DFUEXEC",
    "DFUNOTEXC", "DKTF", "DSPF", "DSPF36", "DSPF38", "FTN", "ICFF", "LF", "LF38", "MXDF38", "PAS",
    "PF-DTA", "PF-SRC", "PF38", "PLI", "PLI38", "PRTF", "PRTF38", "QRY38", "RMC", "RPG", "RPGLE",
    "RPG36", "RPG38", "RPT", "RPT36", "RPT38", "SAVF", "SPADCT", "SQLC", "SQLCBL", "SQLCBLLE",
    "SQLFTN", "SQLPLI", "SQLRPG", "SQLRPGLE", "TAPF", "TBL"};
unsigned lastSeparator(const IString& path) {
  return std::max(path.lastIndexOf('\\'), path.lastIndexOf('/'));
}

// A forward slash is given only for a directory that starts with one and holds no backslash; an
// empty or relative directory gets a backslash.
const char* separatorFor(const IString& directory) {
  return !directory.empty() && directory[1] == '/' && !directory.includes('\\') ? "/" : "\\";
}

bool endsWithSeparator(const IString& directory) {
  if (directory.empty()) return false;
  const char last = directory[directory.length()];
  return last == '\\' || last == '/';
}

const IColor& pageColour() {
  static const IColor colour(0xEF, 0xEF, 0xEF);
  return colour;
}

const IColor& fieldColour() {
  static const IColor colour(0xFF, 0xFF, 0xFF);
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
    // At least 90 wide, else the text width plus 24: a text of 80 gives 104, one of 60 gives 90.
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
  // Replaces the 8 that the loop gave the column after the third button; the buttons stand in
  // columns 2, 4 and 6.
  row->setColumnWidth(7, 10);
  row->setRowHeight(3, 6);
  row->setBackgroundColor(pageColour());
  if (font) row->setFont(*font);
  frame->addExtension(row, IFrameWindow::belowClient);
  return row;
}

NotebookFrame beginNotebookFrame(IFrameWindow* frame, unsigned long notebookId, IFont* font,
                                 Owned& owned, std::unique_ptr<myInfoArea>& info) {
  NotebookFrame parts;
  info = std::make_unique<myInfoArea>(frame, kDialogLibrary, 0);
  parts.notebook = new INotebook(notebookId, frame, frame);
  owned.emplace_back(parts.notebook);
  parts.buttonRow = addButtonRow(frame, kFrameButtonRowId, font, owned, &parts.ok);
  return parts;
}

void placeNotebook(IFrameWindow* frame, INotebook* notebook, IFont* font, myInfoArea& info,
                   const IPoint& origin, const ISize& size) {
  frame->setClient(notebook);
  if (font) {
    notebook->setFont(*font);
    info.setFont(*font);
  }
  info.setBackgroundColor(pageColour());
  frame->moveSizeToClient(IRectangle(origin, size));
}

// Popping from the back destroys children before their parents; clear() on a vector promises no
// such order.
void dropWindows(std::unique_ptr<myInfoArea>& info, Owned& owned) {
  info.reset();
  while (!owned.empty()) owned.pop_back();
}

IEntryField* addEntry(IMultiCellCanvas* page, unsigned long id, unsigned long limit,
                      bool readOnly, long width, Owned& owned) {
  auto* e = new IEntryField(id, page, page);
  owned.emplace_back(e);
  // A limit of 0 leaves the control's own limit in force.
  if (limit) e->setLimit(limit);
  if (readOnly) {
    e->setReadOnly();
    e->setBackgroundColor(pageColour());
  }
  e->setMinimumSize(ISize(width, e->minimumSize().height()));
  return e;
}

}  // namespace listdialogs
