// The multi-file search dialog, its part list and the dialog that asks for
// one part.
#include "workbench/errorlist/searchdialog.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/listwindow.h"
#include "workbench/listdialogs/openhelper.h"

using namespace errorlist;

namespace {

constexpr unsigned long kSearchDialogId = listid::menuBar::kViewMenu, kNamePairDialogId = 1072;
constexpr unsigned long kHelpNameNotAllowed = 47020;
// The part rows' picture in the list's resource library.
constexpr unsigned long kPartIcon = 4805;
// These bounds serve the spin buttons' range, the check of restored values in showColumnSettings
// and the clamping in contentsAreValid, so a change here reaches all three.
constexpr long kFirstColumn = 1, kLastColumn = 2500;
constexpr unsigned long kLabelGap = 6;
// Counts the entries behind the search text, so a stored history holds at most 100 strings: the
// text itself and 99 more.
constexpr std::size_t kHistoryEntries = 99;

// Control identifiers of the search dialog.
namespace id {
// The dialog finds its controls by these numbers through windowWithId, so two controls that are
// looked up must not share one. Many are taken from the menu bar's constants, and renumbering a
// menu entry renumbers the control with it.
constexpr unsigned long kServer = listid::menuBar::kExpand, kSearchText = listid::menuBar::kExpandAll,
                        kLocalGroup = listid::menuBar::kClose, kMemberGroup = listid::menuBar::kEditMenu,
                        kPartGroup = 1010, kColumnGroup = listid::menuBar::kCopy,
                        kDirectory = listid::menuBar::kWarnings, kFiles = listid::menuBar::kSevereErrors,
                        kEventsFile = 1059, kSubdirectories = listid::menuBar::kCommandShell, kLibrary = 1028,
                        kFile = 1026, kMembers = listid::menuBar::kIncludeMenu,
                        kProject = listid::menuBar::kRefreshWhenChanged, kGroup = 1038,
                        kPartList = listid::menuBar::kProductInformation, kAddPart = listid::menuBar::kKeysHelp,
                        kRemovePart = listid::menuBar::kSearchHelp, kScan = 1077,
                        kWholeRecord = listid::menuBar::kFlyOverHelp, kRange = listid::menuBar::kButtonsMenu,
                        kStart = listid::menuBar::kButtonsPicturesAndText, kEnd = listid::menuBar::kButtonsTextOnly,
                        kFromColumn = listid::menuBar::kAutoDeleteEventsFiles, kFrom = listid::menuBar::kSubmitInBatch,
                        kFromTo = 1054, kEndOfRecord = 1055,
                        kMatchCase = listid::menuBar::kShowOnUpdate, kDefaults = listid::menuBar::kHelpMenu,
                        kBrowseLocal = listid::menuBar::kHelpContents, kBrowseHost = 1065;
}  // namespace id

// Strips a copy, so the caller's text keeps its blanks. Text of nothing but blanks counts as
// missing.
bool blank(const IString& text) { return IString(text).strip().empty(); }

}  // namespace

// ---------------------------------------------------------------------------
// The part list

NamePairContainer::NamePairContainer(unsigned long id, IWindow* parent, IWindow* owner)
    : IWindow([](QWidget* container) { return new QTreeWidget(container); }, id, parent, owner) {
  auto* tree = static_cast<QTreeWidget*>(ownWidget());
  tree->setColumnCount(2);
  tree->setHeaderLabels({QString::fromStdString(listText(listtext::kPart).str()),
                         QString::fromStdString(listText(listtext::kType).str())});
  tree->setRootIsDecorated(false);
  tree->header()->setStretchLastSection(true);
  // Room for about four rows below the header: with a font height of 16 and a header of 20 the
  // minimum is 4 * 16 + 20 = 84.
  tree->setMinimumHeight(4 * tree->fontMetrics().height() + tree->header()->sizeHint().height());
  // A change of the cursored row may enable the remove button.
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, [this] {
    // The owner is known here just as an IWindow, hence the cast; an owner of another kind is
    // passed over.
    if (auto* dialog = dynamic_cast<ErrorListDialog*>(this->owner())) dialog->validate();
  });
}

// items_ and the tree's top-level rows run in parallel: entry n of one belongs to row n of the
// other, and remove() and cursored() depend on that. Constructing the row with the tree as its
// parent appends it and hands it to the tree.
void NamePairContainer::add(const IString& first, const IString& second) {
  items_.push_back({first, second});
  auto* tree = static_cast<QTreeWidget*>(ownWidget());
  auto* row = new QTreeWidgetItem(tree, {QString::fromStdString(first.str()), QString::fromStdString(second.str())});
  row->setIcon(0, listPicture(kPartIcon));
}

// An index past the end is ignored. The entry goes before the row because deleting the row can
// move the cursor, and that signal runs the dialog's validate(), which reads items().
void NamePairContainer::remove(std::size_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<long>(index));
  // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
  delete static_cast<QTreeWidget*>(ownWidget())->topLevelItem(static_cast<int>(index));
}

void NamePairContainer::removeAll() {
  items_.clear();
  static_cast<QTreeWidget*>(ownWidget())->clear();
}

// Gives the row's index, which is also the index into items(), or -1 when no row is current.
int NamePairContainer::cursored() const {
  auto* tree = static_cast<QTreeWidget*>(ownWidget());
  return tree->currentItem() ? tree->indexOfTopLevelItem(tree->currentItem()) : -1;
}

// A negative index clears the cursor. So does one past the last row, since topLevelItem then
// yields null.
void NamePairContainer::setCursor(int index) {
  auto* tree = static_cast<QTreeWidget*>(ownWidget());
  tree->setCurrentItem(index >= 0 ? tree->topLevelItem(index) : nullptr);
}

// Compares both halves without regard to case, so "abc *PGM" matches "ABC *pgm"; a pair that
// shares just its name or just its type is no match.
int containsPair(const NamePairContainer& list, const IString& first, const IString& second) {
  for (const auto& item : list.items())
    if (equalsNoCase(item.firstName.str(), first.str()) && equalsNoCase(item.secondName.str(), second.str()))
      return 1;
  return 0;
}

// ---------------------------------------------------------------------------
// One part: name and type

NamePairDialog::NamePairDialog(ErrorListDialog* owner)
    : ErrorListDialog(kNamePairDialogId, owner, nullptr, listtext::kAddPart) {
  grid()->addToCell(make<IStaticText>(1073, grid(), this, IRectangle(), listText(listtext::kPart)), 2, 2);
  firstField_ = make<IEntryField>(1074, grid(), this);
  firstField_->setLimit(10);
  grid()->addToCell(firstField_, 3, 2, 3, 1);
  grid()->addToCell(make<IStaticText>(1075, grid(), this, IRectangle(), listText(listtext::kType)), 2, 3);
  secondField_ = make<IEntryField>(1076, grid(), this);
  secondField_->setLimit(10);
  grid()->addToCell(secondField_, 3, 3, 3, 1);
  grid()->setColumnWidth(3, 120, true);
  // The button numbers double as results: ok() dismisses with 1, and addPair takes the names over
  // for that result alone.
  addButton(1, listtext::kAddButtonText);
  addButton(2, listtext::kCancel);
  addButton(kHelpButtonId, listtext::kHelp);
  finishLayout(2);
}

// The texts are copied out of the fields before the dialog is dismissed, so that addPair can fetch
// them once showModally has returned. They are kept as typed; upper-casing is left to addPair.
bool NamePairDialog::ok() {
  first_ = firstField_->text();
  second_ = secondField_->text();
  dismiss(1);
  return true;
}

// ---------------------------------------------------------------------------
// The search dialog

MultiFileSearchDialog::MultiFileSearchDialog(ListWindow* owner, const IString& searchHistory)
    : ErrorListDialog(kSearchDialogId, owner, nullptr, listtext::kSearchFiles) {
  auto label = [&](IMultiCellCanvas* in, unsigned long controlId, unsigned long textId, unsigned long column,
                   unsigned long row) {
    in->addToCell(make<IStaticText>(controlId, in, this, IRectangle(), listText(textId)), column, row);
  };
  auto entry = [&](IMultiCellCanvas* in, unsigned long controlId, unsigned long limit, unsigned long column,
                   unsigned long row) {
    auto* f = make<IEntryField>(controlId, in, this);
    f->setLimit(limit);
    in->addToCell(f, column, row);
    return f;
  };
  // Builds a framework shared by the server row and the three groups: labels in column 1, a gap in
  // column 2, the stretching field in column 3, and room for buttons in column 4.
  auto groupCanvas = [&](unsigned long controlId, unsigned long titleId) {
    auto* g = make<IMultiCellCanvas>(controlId, grid(), this);
    // The title gets an identifier derived from its group, for example 1010 + 100000 = 101010 for
    // the part group, which keeps it apart from the group's own. A titleId of 0 leaves the title
    // out, as for the server and search row.
    if (titleId) g->addToCell(make<IStaticText>(controlId + 100000, g, this, IRectangle(), listText(titleId)), 1, 1, 5);
    // A label keeps a gap to its field: the empty column 2.
    g->setColumnWidth(2, kLabelGap);
    g->setColumnWidth(3, 260, true);
    return g;
  };

  IMultiCellCanvas* top = groupCanvas(listid::menuBar::kRefresh, 0);
  label(top, listid::menuBar::kCollapse, listtext::kServer, 1, 1);
  // A server may be chosen or typed: "<" host ">" or a host name alone.
  server_ = make<IComboBox>(id::kServer, top, this);
  server_->setLimit(10);
  top->addToCell(server_, 3, 1);
  label(top, listid::menuBar::kCollapseAll, listtext::kSearchFor, 1, 2);
  search_ = make<IComboBox>(id::kSearchText, top, this);
  search_->setLimit(250);
  top->addToCell(search_, 3, 2);
  grid()->addToCell(top, 2, 2, 4, 1);

  IMultiCellCanvas* local = groupCanvas(id::kLocalGroup, listtext::kFilesWorkstation);
  label(local, listid::menuBar::kInformation, listtext::kDirectory, 1, 2);
  entry(local, id::kDirectory, 259, 3, 2);
  local->addToCell(make<IPushButton>(id::kBrowseLocal, local, this, IRectangle(), listText(listtext::kBrowse)), 4, 2);
  label(local, listid::menuBar::kErrors, listtext::kFiles, 1, 3);
  entry(local, id::kFiles, 259, 3, 3);
  label(local, 1058, listtext::kEventsFileLabel, 1, 4);
  entry(local, id::kEventsFile, 259, 3, 4);
  local->addToCell(
      make<ICheckBox>(id::kSubdirectories, local, this, IRectangle(), listText(listtext::kIncludeSubdirectories)), 3,
      5);

  IMultiCellCanvas* member = groupCanvas(id::kMemberGroup, listtext::kMembersHost);
  label(member, 1027, listtext::kLibrary, 1, 2);
  entry(member, id::kLibrary, 10, 3, 2);
  member->addToCell(make<IPushButton>(id::kBrowseHost, member, this, IRectangle(), listText(listtext::kBrowse)), 4, 2);
  label(member, 1025, listtext::kSourceFile, 1, 3);
  entry(member, id::kFile, 10, 3, 3);
  label(member, listid::menuBar::kOptionsMenu, listtext::kMembers, 1, 4);
  entry(member, id::kMembers, 250, 3, 4);

  IMultiCellCanvas* part = groupCanvas(id::kPartGroup, listtext::kPartsProject);
  label(part, listid::menuBar::kTerminalErrors, listtext::kProject, 1, 2);
  entry(part, id::kProject, 32, 3, 2);
  // The same identifier as the member group's browse button. Nothing here looks either of them up
  // by it, and browse() ignores the identifier it is given.
  part->addToCell(make<IPushButton>(id::kBrowseHost, part, this, IRectangle(), listText(listtext::kBrowse)), 4, 2);
  label(part, 1037, listtext::kGroup, 1, 3);
  entry(part, id::kGroup, 32, 3, 3);
  label(part, 1039, listtext::kParts, 1, 4);
  parts_ = make<NamePairContainer>(id::kPartList, part, this);
  // The list covers rows 5 to 7 of column 3, which leaves rows 5 and 6 beside it for the two
  // buttons and puts the check box in row 8.
  part->addToCell(parts_, 3, 5, 1, 3);
  part->addToCell(make<IPushButton>(id::kAddPart, part, this, IRectangle(), listText(listtext::kAdd)), 4, 5);
  part->addToCell(make<IPushButton>(id::kRemovePart, part, this, IRectangle(), listText(listtext::kRemove)), 4, 6);
  part->addToCell(make<ICheckBox>(id::kScan, part, this, IRectangle(), listText(listtext::kScanPartsSources)), 3, 8);

  IMultiCellCanvas* columns = make<IMultiCellCanvas>(id::kColumnGroup, grid(), this);
  columns->addToCell(
      make<IStaticText>(id::kColumnGroup + 100000, columns, this, IRectangle(), listText(listtext::kColumnsAndCase)), 1,
      1, 7);
  columns->addToCell(
      make<IRadioButton>(id::kWholeRecord, columns, this, IRectangle(), listText(listtext::kWholeRecord)), 1, 2);
  columns->addToCell(make<IRadioButton>(id::kRange, columns, this, IRectangle(), listText(listtext::kColumns)), 1, 3);
  columns->addToCell(make<IRadioButton>(id::kFromColumn, columns, this, IRectangle(), listText(listtext::kFromColumn)),
                     1, 4);
  // Start and end share row 3 and the single first column stands in row 4. The end goes to column
  // 6, behind the "to" in column 4; the other two go to column 2.
  for (auto [spinId, row] : {std::pair{id::kStart, 3ul}, {id::kEnd, 3ul}, {id::kFrom, 4ul}}) {
    auto* s = make<ISpinButton>(spinId, columns, this);
    s->setRange(kFirstColumn, kLastColumn);
    columns->addToCell(s, spinId == id::kEnd ? 6 : 2, row);
  }
  // "to" between the two columns of a range, and "to" "end of record"
  // behind the first column of the rest, the two "to" one above the other;
  // gaps on both sides of them.
  columns->addToCell(
      make<IStaticText>(listid::menuBar::kButtonsPicturesOnly, columns, this, IRectangle(), listText(listtext::kTo)), 4,
      3);
  columns->addToCell(make<IStaticText>(id::kFromTo, columns, this, IRectangle(), listText(listtext::kTo)), 4, 4);
  columns->addToCell(make<IStaticText>(id::kEndOfRecord, columns, this, IRectangle(), listText(listtext::kEndRecord)),
                     6, 4, 2);
  columns->addToCell(make<ICheckBox>(id::kMatchCase, columns, this, IRectangle(), listText(listtext::kMatchCase)), 1,
                     5);
  for (unsigned long gap : {3ul, 5ul}) columns->setColumnWidth(gap, kLabelGap);
  columns->setColumnWidth(7, 10, true);

  addButton(1, listtext::kSearchButtonText);
  addButton(id::kDefaults, listtext::kDefaults);
  addButton(2, listtext::kCancel);
  addButton(kHelpButtonId, listtext::kHelp);
  // Offers plain and project servers and selects "<LOCAL>", so a server is chosen before the first
  // call of serverChosen.
  fillServerChoice(1, 0);

  // The search history: NUL-separated, most recent first; an empty string
  // ends it.
  const std::string history = searchHistory.str();
  // The first entry becomes the text and is also put in the list. "foo\0bar" thus gives the text
  // "foo" and the list "foo", "bar"; ok() compares the text with list entry 0 to keep an unchanged
  // text from being stored twice.
  if (!history.empty()) {
    const std::size_t first = history.find('\0');
    search_->setText(IString(history.substr(0, first)));
    // Cuts one entry per turn. The loop ends at an empty entry, or after the entry that has no NUL
    // behind it, so a history with or without a final NUL reads the same.
    for (std::size_t start = 0;;) {
      const std::size_t at = history.find('\0', start);
      const std::string entry = history.substr(start, at == std::string::npos ? std::string::npos : at - start);
      if (entry.empty()) break;
      search_->addAsLast(IString(entry));
      if (at == std::string::npos) break;
      start = at + 1;
    }
  }

  // The three groups share one cell, only one of them shown; the dialog is
  // as large as the largest.
  grid()->addToCell(columns, 2, 4, 4, 1);
  finishLayout(3);
  // Each group is hidden as soon as it is added, so that measured() can show them one at a time
  // and the size it gets covers a single group.
  for (IWindow* g : {static_cast<IWindow*>(local), static_cast<IWindow*>(member), static_cast<IWindow*>(part)}) {
    grid()->addToCell(g, 2, 3, 4, 1);
    g->show(false);
  }
  // Shows the group just long enough to ask the grid for its minimum size, and leaves it hidden.
  auto measured = [&](IWindow* g) {
    g->show(true);
    const ISize size = grid()->minimumSize();
    g->show(false);
    return size;
  };
  const ISize memberSize = measured(member), partSize = measured(part), minimum = measured(local);
  local->show(true);
  // From here on validate() compares the server with the visible group; while shown_ is null it
  // leaves the groups alone.
  shown_ = local;
  // The excess of the larger groups over the local one, never below zero. With widths of 400
  // local, 380 member and 450 part, the differences are -20 and 50, so wider is 50 and the dialog
  // becomes 400 + 50 + 100 = 550 wide.
  const long wider = std::max({0L, static_cast<long>(memberSize.width() - minimum.width()),
                               static_cast<long>(partSize.width() - minimum.width())});
  const long higher = std::max({0L, static_cast<long>(memberSize.height() - minimum.height()),
                                static_cast<long>(partSize.height() - minimum.height())});
  sizeTo(ISize(minimum.width() + wider + 100, minimum.height() + higher + 100));
  columnOptionChosen(id::kWholeRecord);
  // Brings the enabled state of the fields and the buttons in line with the preselected server; it
  // needs the groups, the part list and shown_ in place.
  serverChosen();
  search_->setFocus();
}

IWindow* MultiFileSearchDialog::group(unsigned long groupId) const { return windowWithId(groupId); }
// Searches the whole dialog, so fields of hidden groups are found too. The result is null for an
// unknown identifier or a control of another kind, and the callers use it unchecked: an identifier
// passed here must belong to an entry field made in the constructor. The same holds for the four
// lookups below.
IEntryField* MultiFileSearchDialog::field(unsigned long fieldId) const {
  return dynamic_cast<IEntryField*>(windowWithId(fieldId));
}
ISpinButton* MultiFileSearchDialog::spin(unsigned long spinId) const {
  return dynamic_cast<ISpinButton*>(windowWithId(spinId));
}
IRadioButton* MultiFileSearchDialog::radio(unsigned long radioId) const {
  return dynamic_cast<IRadioButton*>(windowWithId(radioId));
}
ICheckBox* MultiFileSearchDialog::check(unsigned long checkId) const {
  return dynamic_cast<ICheckBox*>(windowWithId(checkId));
}
IPushButton* MultiFileSearchDialog::button(unsigned long buttonId) const {
  return dynamic_cast<IPushButton*>(windowWithId(buttonId));
}

int MultiFileSearchDialog::setSearchText(const IString& text) {
  search_->setText(text);
  validate();
  return 0;
}

int MultiFileSearchDialog::setLocalSettings(const IString& directory, const IString& files, const IString& eventsFile,
                                            int subdirectories) {
  field(id::kDirectory)->setText(directory);
  // Remembered for setDefaults, which puts this directory back after the user has changed the
  // field.
  keptDirectory_ = directory;
  field(id::kFiles)->setText(files);
  field(id::kEventsFile)->setText(eventsFile);
  check(id::kSubdirectories)->select(subdirectories != 0);
  validate();
  return 0;
}

int MultiFileSearchDialog::setMemberSettings(const IString& library, const IString& file, const IString& member) {
  field(id::kLibrary)->setText(library);
  field(id::kFile)->setText(file);
  field(id::kMembers)->setText(member);
  validate();
  return 0;
}

// The parts come as one string of alternating names and types. They are added to what the list
// already holds, and pairs already present are skipped.
int MultiFileSearchDialog::setPartSettings(const IString& project, const IString& group, const IString& parts,
                                           int scan) {
  field(id::kProject)->setText(project);
  field(id::kGroup)->setText(group);
  check(id::kScan)->select(scan != 0);
  // Rounds down to whole pairs, so a last name without a type is dropped: five words give 5 / 2 *
  // 2 = 4, and the loop, counting words from 1, takes words 1 and 2, then 3 and 4.
  const unsigned words = parts.numWords() / 2 * 2;
  for (unsigned i = 1; i < words; i += 2) {
    const IString name = parts.word(i), type = parts.word(i + 1);
    if (containsPair(*parts_, name, type)) continue;
    // The flag makes validate() disable the add button, because this pair already covers whatever
    // could be added.
    if (equalsNoCase(name.str(), "*ALL") && equalsNoCase(type.str(), "*ALL")) allPartsChosen = 1;
    parts_->add(name, type);
  }
  validate();
  return 0;
}

// Option 1 is the whole record, 2 a range, and any other value means from a column on. ok() hands
// the choice back to the list window in the same coding.
int MultiFileSearchDialog::showColumnSettings(short option, int start, int end, int from, int matchCase) {
  columnOptionChosen(option == 1 ? id::kWholeRecord : option == 2 ? id::kRange : id::kFromColumn);
  // A value outside 1 to 2500, such as 0, is skipped and the spin button keeps what it shows.
  for (auto [spinId, value] : {std::pair{id::kStart, start}, {id::kEnd, end}, {id::kFrom, from}})
    if (value >= kFirstColumn && value <= kLastColumn) spin(spinId)->spinTo(value);
  check(id::kMatchCase)->select(matchCase != 0);
  return 0;
}

// Takes the name without brackets, the form ok() stores: "HOST" is looked up as "<HOST>" and
// "HOST/PLX" as "<HOST/PLX>". A name not in the list leaves the current choice as it is.
int MultiFileSearchDialog::selectServer(const IString& name) {
  const unsigned long at = server_->locateText(IString("<" + name.str() + ">"));
  if (at != IBaseListControl::notFound) {
    server_->select(at);
    serverChosen();
  }
  validate();
  return 0;
}

// Rebuilds the list with "<LOCAL>" at index 0, where takeBrowsedName expects it. Returns the
// number of hosts, not of entries: with A and B, both kinds wanted and change management active,
// the list is <LOCAL>, <A>, <A/PLX>, <B>, <B/PLX> and the result is 2.
int MultiFileSearchDialog::fillServerChoice(int withProjectServers, int withoutPlainServers) {
  server_->removeAll();
  server_->addAsLast(IString("<LOCAL>"));
  server_->select(0);
  ListWindow::HostLink& link = ListWindow::hostLink();
  const std::vector<std::string> hosts = link.hostNames();
  const bool changeManagement = link.changeManagementActive();
  for (const std::string& host : hosts) {
    if (!withoutPlainServers) server_->addAsLast(IString("<" + host + ">"));
    if (withProjectServers && changeManagement) server_->addAsLast(IString("<" + host + "/PLX>"));
  }
  return static_cast<int>(hosts.size());
}

// Returns true for the server and the three column choices, whose handlers return 1. Other
// controls merely have the buttons brought up to date.
bool MultiFileSearchDialog::itemSelected(unsigned long controlId) {
  if (controlId == id::kServer) return serverChosen() != 0;
  if (controlId == id::kWholeRecord || controlId == id::kRange || controlId == id::kFromColumn)
    return columnOptionChosen(controlId) != 0;
  validate();
  return false;
}

// Sorts the server into one of three kinds: "<LOCAL>", a name containing "/PLX" for parts, and
// anything else for members. Fields of the other two kinds are disabled as well as hidden.
int MultiFileSearchDialog::serverChosen() {
  const std::string server = serverText();
  const bool local = server == "<LOCAL>", partKind = !local && server.find("/PLX") != std::string::npos;
  for (unsigned long f : {id::kDirectory, id::kFiles, id::kEventsFile}) field(f)->enable(local);
  check(id::kSubdirectories)->enable(local);
  for (unsigned long f : {id::kFile, id::kLibrary, id::kMembers}) field(f)->enable(!local && !partKind);
  for (unsigned long f : {id::kProject, id::kGroup}) field(f)->enable(partKind);
  check(id::kScan)->enable(partKind);
  IWindow* wanted = groupFor(server);
  if (wanted != shown_) {
    if (shown_) shown_->show(false);
    wanted->show(true);
    // Must be set before validate() runs. validate() calls back here when shown_ does not fit the
    // server, so a stale value would make the two call each other without end.
    shown_ = wanted;
  }
  validate();
  return 1;
}

// An identifier other than the first two counts as the from-column choice, so exactly one radio
// button ends up selected. Spin buttons that do not belong to it are disabled but keep their
// values, and ok() still passes those on.
int MultiFileSearchDialog::columnOptionChosen(unsigned long chosen) {
  if (chosen != id::kWholeRecord && chosen != id::kRange) chosen = id::kFromColumn;
  for (unsigned long r : {id::kWholeRecord, id::kRange, id::kFromColumn}) radio(r)->select(r == chosen);
  spin(id::kStart)->enable(chosen == id::kRange);
  spin(id::kEnd)->enable(chosen == id::kRange);
  spin(id::kFrom)->enable(chosen == id::kFromColumn);
  return 1;
}

// Must sort servers the same way as serverChosen does; otherwise the visible group and the enabled
// fields would belong to different kinds.
IWindow* MultiFileSearchDialog::groupFor(const std::string& server) const {
  if (server == "<LOCAL>") return group(id::kLocalGroup);
  return group(server.find("/PLX") != std::string::npos ? id::kPartGroup : id::kMemberGroup);
}

// Enables or disables the buttons to match the contents. The result is false on both paths and
// says nothing about whether the input is complete.
bool MultiFileSearchDialog::validate() {
  const std::string server = serverText();
  // A typed server shows the group of its kind, as a chosen one does
  // (serverChosen validates again).
  if (shown_ && groupFor(server) != shown_) {
    serverChosen();
    return false;
  }
  // Tested for empty and not for blank, unlike the fields below, so a search for a single space is
  // possible.
  bool complete = !search_->text().empty();
  if (server == "<LOCAL>")
    complete = complete && !blank(field(id::kDirectory)->text()) && !blank(field(id::kFiles)->text()) &&
               !blank(field(id::kEventsFile)->text());
  else if (server.find("/PLX>") != std::string::npos)
    complete = complete && !blank(field(id::kProject)->text()) && !blank(field(id::kGroup)->text()) &&
               !parts_->items().empty();
  else
    complete = complete && !blank(field(id::kLibrary)->text()) && !blank(field(id::kFile)->text()) &&
               !blank(field(id::kMembers)->text());
  // The search button may not exist yet when this runs, hence the test.
  if (okButton) okButton->enable(complete);
  // cursored() is -1 when no row is current, so the first row, index 0, can be removed too.
  button(id::kRemovePart)->enable(parts_->cursored() >= 0);
  button(id::kAddPart)->enable(!allPartsChosen);
  return false;
}

bool MultiFileSearchDialog::otherCommand(unsigned long commandId) {
  switch (commandId) {
    case id::kAddPart: return addPair() != 0;
    case id::kRemovePart: return removePair() != 0;
    default: return false;
  }
}

// namePairDialog points to the open dialog while it runs modally. A second request in that time
// brings the open one forward instead of starting another.
int MultiFileSearchDialog::addPair() {
  if (namePairDialog) {
    namePairDialog->setFocus();
    return 1;
  }
  NamePairDialog dialog(this);
  namePairDialog = &dialog;
  if (dialog.showModally() == 1) {
    IString first = dialog.firstName(), second = dialog.secondName();
    // Tested before the names are upper-cased, which works because the comparison ignores case. A
    // pair already listed is reported and the list stays unchanged.
    if (containsPair(*parts_, first, second)) {
      listOwner()->messageBox(msg::kPairTwice, 0, first + " " + second, IString(), this);
      button(id::kAddPart)->setFocus();
    } else {
      // The name is stored in upper case, but the type only when the name is "*ALL": "foo" with
      // "c" becomes "FOO" "c", while "*all" with "*all" becomes "*ALL" "*ALL" and sets the flag
      // that blocks further additions.
      first = IString(upper(first.str()));
      if (first.str() == "*ALL") {
        second = IString(upper(second.str()));
        if (second.str() == "*ALL") allPartsChosen = 1;
      }
      parts_->add(first, second);
    }
  }
  // The dialog is a local object, so the pointer has to be cleared before this function returns
  // and destroys it.
  namePairDialog = nullptr;
  validate();
  return 1;
}

int MultiFileSearchDialog::removePair() {
  const int at = parts_->cursored();
  if (at >= 0) {
    // item refers into the list itself, so the test for the all-parts pair has to come before the
    // removal. Clearing the flag lets validate() enable the add button again.
    const auto& item = parts_->items()[static_cast<std::size_t>(at)];
    if (equalsNoCase(item.firstName.str(), "*ALL") && equalsNoCase(item.secondName.str(), "*ALL")) allPartsChosen = 0;
    parts_->remove(static_cast<std::size_t>(at));
  }
  validate();
  return 1;
}

// Resets the fields of all three groups, whichever is visible, along with the column settings. The
// chosen server and the search text are left alone.
int MultiFileSearchDialog::setDefaults() {
  field(id::kDirectory)->setText(keptDirectory_);
  field(id::kFiles)->setText("*");
  field(id::kEventsFile)->setText("MERROWFIND.EVT");
  field(id::kLibrary)->setText("*LIBL");
  field(id::kFile)->setText(IString());
  field(id::kMembers)->setText("*ALL");
  field(id::kProject)->setText(IString());
  field(id::kGroup)->setText(IString());
  parts_->removeAll();
  parts_->add("*ALL", "*ALL");
  // Set by hand, since the list's add() knows nothing of the flag; without it the add button would
  // stay enabled beside the all-parts pair.
  allPartsChosen = 1;
  for (unsigned long c : {id::kSubdirectories, id::kScan, id::kMatchCase}) check(c)->select(false);
  spin(id::kStart)->spinTo(1);
  spin(id::kEnd)->spinTo(80);
  spin(id::kFrom)->spinTo(1);
  validate();
  columnOptionChosen(id::kWholeRecord);
  return 1;
}

// Stops at the first problem, reports it, puts the focus on the control concerned and returns
// false. Whether the fields are filled in is validate()'s concern.
bool MultiFileSearchDialog::contentsAreValid() {
  const std::string server = serverText();
  auto refuse = [&](unsigned long fieldId) {
    listOwner()->messageBox(msg::kNameNotAllowed, kHelpNameNotAllowed, field(fieldId)->text(), IString(), this);
    field(fieldId)->setFocus();
    return false;
  };
  // An asterisk stands only where the search command takes it: one at the
  // end of a generic name, or the first of a special value.
  auto misplacedAsterisk = [&](unsigned long fieldId, auto isName) {
    const std::string text = upper(IString(field(fieldId)->text()).strip().str());
    return text.find('*') != std::string::npos && !isName(text);
  };
  // The local fields are exempt, as an asterisk is an ordinary file pattern there; setDefaults
  // itself fills in "*". On a host the members field is not tested either.
  if (server != "<LOCAL>") {
    if (server.find("/PLX") != std::string::npos) {
      for (unsigned long f : {id::kProject, id::kGroup})
        if (misplacedAsterisk(f, [](const std::string& n) { return isSearchName(n, 32, {}); })) return refuse(f);
    } else {
      if (misplacedAsterisk(id::kLibrary, isSearchLibrary)) return refuse(id::kLibrary);
      if (misplacedAsterisk(id::kFile, [](const std::string& n) { return isSearchName(n, 10, {"*ALL"}); }))
        return refuse(id::kFile);
    }
  }
  // Pulls a value to the nearest bound: 0 becomes 1 and 3000 becomes 2500.
  auto clamp = [](ISpinButton* s) { s->spinTo(std::clamp(s->value(), kFirstColumn, kLastColumn)); };
  if (radio(id::kRange)->isSelected()) {
    clamp(spin(id::kStart));
    clamp(spin(id::kEnd));
    // Compared after clamping, so 3000 to 2600 turns into 2500 to 2500 and passes. Equal values
    // are allowed and mean a single column.
    if (spin(id::kStart)->value() > spin(id::kEnd)->value()) {
      listOwner()->messageBox(msg::kColumnsReversed, 0, IString(), IString(), this);
      spin(id::kStart)->setFocus();
      return false;
    }
  } else if (radio(id::kFromColumn)->isSelected()) {
    clamp(spin(id::kFrom));
  }
  return true;
}

// Hands the settings to the list window and closes the dialog. When the contents are refused it
// still returns true, the command being dealt with, but without dismiss() the dialog stays open
// for correction.
bool MultiFileSearchDialog::ok() {
  if (!contentsAreValid()) return true;
  // The history: the text, then the list (its first entry only when it
  // differs from the text), at most 99 entries behind the text.
  std::string history = search_->text().str();
  const unsigned long count = search_->count();
  std::size_t appended = 0;
  // With the list "bar", "baz", the text "foo" gives "foo\0bar\0baz" and the text "bar" gives
  // "bar\0baz". Entry 0 counts towards the 99 when it is appended.
  if (count && search_->itemText(0).str() != history) {
    history += std::string(1, '\0') + search_->itemText(0).str();
    ++appended;
  }
  for (unsigned long k = 1; k < count && appended < kHistoryEntries; ++k, ++appended)
    history += std::string(1, '\0') + search_->itemText(k).str();

  ListWindow& w = *listOwner();
  const std::string server = serverText();
  // A chosen server stands in angle brackets; a typed one may be the host
  // name alone.
  const bool bracketed = server.size() >= 2 && server.front() == '<' && server.back() == '>';
  // "<HOST/PLX>" is stored as "HOST/PLX", which selectServer can wrap in brackets again.
  w.search.serverName = IString(bracketed ? server.substr(1, server.size() - 2) : server);
  w.search.searchString = search_->text();
  w.search.searchHistory = IString(history);
  w.setColumnOptions(radio(id::kWholeRecord)->isSelected() ? 1 : radio(id::kRange)->isSelected() ? 2 : 3,
                     static_cast<int>(spin(id::kStart)->value()), static_cast<int>(spin(id::kEnd)->value()),
                     static_cast<int>(spin(id::kFrom)->value()), check(id::kMatchCase)->isSelected() ? 1 : 0);
  // Only the settings of the chosen kind of server are stored; those of the other two kinds stay
  // as the list window had them.
  if (server == "<LOCAL>") {
    w.setLocalSearch(field(id::kDirectory)->text(), field(id::kFiles)->text(), field(id::kEventsFile)->text(),
                     check(id::kSubdirectories)->isSelected() ? 1 : 0);
  } else if (server.find("/PLX") != std::string::npos) {
    std::string list;
    // Writes "name type name type ", the sequence of words that setPartSettings reads back in
    // pairs.
    for (const auto& item : parts_->items()) list += item.firstName.str() + " " + item.secondName.str() + " ";
    w.setPartSearch(field(id::kProject)->text(), field(id::kGroup)->text(), IString(list),
                    check(id::kScan)->isSelected() ? 1 : 0);
  } else {
    w.setMemberSearch(field(id::kLibrary)->text(), field(id::kFile)->text(), field(id::kMembers)->text());
  }
  dismiss(1);
  w.setFocus();
  return true;
}

// With a flag of zero the dialog is not dismissed here, and just the focus goes back to the list
// window.
bool MultiFileSearchDialog::cancel(int flag) {
  if (flag) dismiss(2);
  listOwner()->setFocus();
  return true;
}

bool MultiFileSearchDialog::command1060() {
  setDefaults();
  return true;
}

// One file dialog serves the workstation and the hosts. The control's identifier is not needed,
// because takeBrowsedName sees from the chosen name which group it belongs to.
bool MultiFileSearchDialog::browse(unsigned long) {
  IFileTarsinDialog::Settings settings;
  settings.setOpenDialog(IString(), 0).startName(IString());
  IFileTarsinDialog dialog(this, &settings, IFileTarsinDialog::DialogStyle{}, nullptr);
  dialog.showModally();
  if (dialog.pressedOK()) takeBrowsedName(dialog.selection(0));
  return true;
}

// Splits a browsed name into the fields and then selects its server. "<HOST>LIB/FILE(MEM)" gives
// library LIB and file FILE, and "<HOST/PLX>PROJ/GRP/X" gives project PROJ and group GRP; the
// member or part behind them is not taken over.
void MultiFileSearchDialog::takeBrowsedName(const IString& name) {
  const std::string text = name.str();
  const std::size_t close = text.find('>');
  const bool hasServer = !text.empty() && text[0] == '<' && close != std::string::npos;
  // Upper case lets "<local>" count as the workstation and makes the text comparable with the
  // entries of the server list.
  const std::string serverPart = hasServer ? upper(text.substr(0, close + 1)) : std::string();
  if (hasServer && serverPart != "<LOCAL>") {
    const std::string rest = text.substr(close + 1);
    const std::size_t slash = rest.find('/');
    const std::string first = rest.substr(0, slash);
    // Without a slash the second half is empty, and the file or group field is cleared instead of
    // keeping a value from an earlier choice.
    const std::string after = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    if (serverPart.find("/PLX") != std::string::npos) {
      field(id::kProject)->setText(IString(first));
      field(id::kGroup)->setText(IString(after.substr(0, after.find('/'))));
    } else {
      field(id::kLibrary)->setText(IString(first));
      field(id::kFile)->setText(IString(after.substr(0, after.find('('))));
    }
    unsigned long at = server_->locateText(IString(serverPart));
    if (at == IBaseListControl::notFound) {
      // A server missing from the list may have become known since it was filled, so the list is
      // rebuilt and searched once more. A result of 0 means there is no host at all.
      if (fillServerChoice(1, 0) <= 0) {
        listOwner()->messageBox(msg::kNoDefaultHost, 0, IString(), IString(), this);
        return;
      }
      // A name with empty brackets stands for the first host. After the rebuild index 1 holds that
      // host's plain entry and, with change management active, index 2 its project entry.
      if (serverPart == "<>") at = 1;
      else if (serverPart == "</PLX>") at = 2;
      else at = server_->locateText(IString(serverPart));
      // The fixed indexes 1 and 2 were not looked up, so they are checked against the length of
      // the list as well.
      if (at == IBaseListControl::notFound || at >= server_->count()) {
        listOwner()->messageBox(msg::kHostUnreachable, 0, IString(serverPart), IString(), this);
        return;
      }
    }
    server_->select(at);
    // Shows the group whose fields were just filled and updates the buttons.
    serverChosen();
    return;
  }
  // A workstation name: its directory, up to and including the last
  // separator.
  const std::string path = close == std::string::npos ? text : text.substr(close + 1);
  const std::size_t last = path.find_last_of("/\\");
  // "C:\src\a.c" gives "C:\src\", the last separator being at index 6 and seven characters kept. A
  // name without a separator goes into the field unchanged.
  field(id::kDirectory)->setText(IString(last == std::string::npos ? path : path.substr(0, last + 1)));
  // Index 0 is "<LOCAL>", which fillServerChoice puts first.
  server_->select(0);
  serverChosen();
  field(id::kDirectory)->setFocus();
}
