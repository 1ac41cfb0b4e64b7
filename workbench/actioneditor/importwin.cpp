// The import window, its pages and items, the merge of the taken items, and
// the import road of the actions window.
#include "workbench/actioneditor/importwin.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/actioneditor/actionswin.h"
#include "workbench/actioneditor/transfer.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned long kTextOfferedFrom = 1502, kTextImportTitle = 1504, kTextTarget = 1505,
                        kTextContainerTitle = 1506, kTextTake = 1508, kTextLeave = 1509, kTextPlaceholder = 1513,
                        kTextNothing = 1514, kTextImported = 1515, kTextImporting = 1516, kTextTypesTab = 1517,
                        kTextImportFailed = 1510, kTextSelectTitle = 1518, kTextNameHeading = 1174,
                        kTextCommentHeading = 1177, kTextTakeHeading = 1520, kTextButtonOk = 1211,
                        kTextButtonCancel = 1212, kTextButtonHelp = 1213;
constexpr const char* kColumnsSection = "Merrow Project";
// Marks a source on the workstation. The page constructor looks for it anywhere in the
// description, fill() only at the start of the folder.
constexpr const char* kLocalMark = "<LOCAL>";

// The columns: their headings, default widths and the tag that names each
// in the profile key "DW_" + tag.
struct ColumnSpec {
  unsigned long data, heading, width;
  char tag;
};
// The order matters: a row's position here is also the column number passed to setColumnWidth().
// The widths are read under the keys DW_N, DW_C and DW_T.
constexpr ColumnSpec kColumns[] = {{IContainerColumn::iconTextData, kTextNameHeading, 180, 'N'},
                                   {ImportItem::kCommentData, kTextCommentHeading, 310, 'C'},
                                   {ImportItem::kTakeData, kTextTakeHeading, 50, 'T'}};

// The set's files by page kind: 0 the types file, 1..7 the actions files of
// the levels.
const char* kindFile(int kind) {
  // The position is the page kind, so entries must not be reordered. Kind 2 gives the older file
  // name here; targetPath() replaces it for the user's own file. A kind outside 0 to 7 gives an
  // empty name.
  static const char* const files[] = {kTypesFile,          kProjectActionsFile,    kLocalActionsFileOldName,
                                      kMemberActionsFile,  kObjectActionsFile,     kPlxProjectActionsFile,
                                      kPlxGroupActionsFile, kPlxPartActionsFile};
  return kind >= 0 && kind <= 7 ? files[kind] : "";
}

// The name is left out because the caller has already matched the two by name. The shipped and
// changed marks are left out too, so a difference in those alone does not offer an action.
bool sameAction(ActionsListItem& a, ActionsListItem& b) {
  return a.getComment() == b.getComment() && a.getCommand() == b.getCommand() && a.getTypes() == b.getTypes() &&
         a.getPrompt() == b.getPrompt() && a.getRefresh() == b.getRefresh() && a.getRemote() == b.getRemote() &&
         a.getAllTypes() == b.getAllTypes() && a.getCollect() == b.getCollect();
}

// The error_code form does not throw on a file system error; such an error reads as "not there".
bool exists(const IString& path) {
  std::error_code ec;
  return fs::exists(path.str(), ec);
}

}  // namespace

// ---------------------------------------------------------------------------
// Items

ImportItem::ImportItem(ImportContainer* owner, const ActionsListItem& action, int take)
    : IContainerObject(const_cast<ActionsListItem&>(action).getName()), owner_(owner), action_(action) {
  comment_ = action_.getComment();
  setTake(take);
}

// The item works on its own copy of the list, so renaming it leaves the collection it was read
// from alone. The kind is the list's group within the types file, not the page kind.
ImportItem::ImportItem(ImportContainer* owner, const TypesListItem& list, int kind, int take)
    : IContainerObject(const_cast<TypesListItem&>(list).getName()),
      owner_(owner),
      typeListItem_(true),
      typeList_(list),
      kind_(kind) {
  const IString types = typeList_.getTypes();
  // Kinds 0 to 5 put their group's text in front of the types: kind 2 shows text 1266 in
  // parentheses, then the types. Any other kind shows the types alone.
  comment_ = kind >= 0 && kind <= 5 ? "(" + editorText(1264 + kind) + ")" + types : types;
  setTake(take);
}

// Stands in the list when a file has nothing to offer. It is never taken, and code that walks the
// items has to skip it, since it holds neither an action nor a type list.
ImportItem::ImportItem(ImportContainer* owner)
    : IContainerObject(editorText(kTextPlaceholder)), owner_(owner), placeholder_(true) {
  setTake(0);
}

IString ImportItem::columnText(unsigned long dataIndex) const {
  switch (dataIndex) {
    case kCommentData: return comment_;
    case kTakeData: return takeText_;
    default: return iconText();
  }
}

// Flag and column text change together here. The row is not redrawn: a caller whose item is
// already shown must call refresh().
void ImportItem::setTake(int take) {
  take_ = take;
  takeText_ = editorText(take ? kTextTake : kTextLeave);
}

// Keeps the shown name and the name in the held copy equal. Clash icons are the caller's business,
// see nameEdited().
void ImportItem::rename(const IString& name) {
  setIconText(name);
  if (typeListItem_)
    typeList_.setName(name);
  else
    action_.setName(name);
}

// ---------------------------------------------------------------------------
// The container

ImportContainer::ImportContainer(unsigned long id, ImportPage* page)
    : IContainerControl(id, page, page), page_(page) {
  showDetailsView();
  IContainerHandler::handleEventsFor(this);
  // The class library tells a change of the selection only; the page's
  // buttons follow the cursor as well (a click on the one highlighted item
  // changes no selection).
  if (QTreeWidget* t = tree())
    cursorMoved_ = QObject::connect(t, &QTreeWidget::currentItemChanged, t,
                                    [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                                      // cursorReaction() looks up the page's buttons, which are
                                      // created after this container. That works because rows are
                                      // first added in fill(), when the page is complete.
                                      page_->cursorReaction(current != nullptr);
                                    });
}

ImportContainer::~ImportContainer() {
  // Must come first: removing the rows below moves the cursor, and the page it would report to is
  // itself being destroyed.
  QObject::disconnect(cursorMoved_);
  IContainerHandler::stopHandlingEventsFor(this);
  // The container owns its items. The list is copied before removeAllObjects(), since items()
  // reads the container and would find nothing to delete afterwards.
  const std::vector<ImportItem*> all = items();
  removeAllObjects();
  for (ImportItem* item : all) delete item;
}

// The class library's container sets no column widths and edits no names
// in place; the tree widget it shows gives both.
QTreeWidget* ImportContainer::tree() const { return qobject_cast<QTreeWidget*>(ownWidget()); }

// Returns a snapshot of the top-level objects, so callers may change the container while walking
// it. editName() relies on the order being that of the rows.
std::vector<ImportItem*> ImportContainer::items() const {
  std::vector<ImportItem*> result;
  for (IContainerObject* object : childrenOf(nullptr)) result.push_back(static_cast<ImportItem*>(object));
  return result;
}

std::vector<ImportItem*> ImportContainer::selectedItems() const {
  std::vector<ImportItem*> result;
  for (ImportItem* item : items())
    if (isSelected(item)) result.push_back(item);
  return result;
}

// The column is its position counted from 0, not its data index.
void ImportContainer::setColumnWidth(unsigned long column, unsigned long width) {
  if (QTreeWidget* t = tree()) t->setColumnWidth(static_cast<int>(column), static_cast<int>(width));
}

// Opens the in-place editor on the item's name and returns at once; the result arrives later
// through closeEditor. The tree row is found by position: the third item in items() is top-level
// row 2. An item that is not in the container is ignored.
void ImportContainer::editName(ImportItem* item) {
  QTreeWidget* t = tree();
  const std::vector<ImportItem*> all = items();
  const auto at = std::find(all.begin(), all.end(), item);
  if (!t || at == all.end()) return;
  QTreeWidgetItem* row = t->topLevelItem(static_cast<int>(at - all.begin()));
  if (!row) return;
  // Qt opens no editor on a row without this flag. It is taken away again when the edit ends, so
  // names change only through editName().
  row->setFlags(row->flags() | Qt::ItemIsEditable);
  // One connection per edit: the end of it (Enter or the focus leaving)
  // takes the text, Escape leaves the name as it was.
  auto connection = std::make_shared<QMetaObject::Connection>();
  *connection = QObject::connect(
      t->itemDelegate(), &QAbstractItemDelegate::closeEditor, t,
      [this, item, row, connection](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
        // The delegate serves the whole tree and its signal does not name the row. Were this
        // connection left in place, the end of the next edit would also rename this item.
        // Disconnecting also ends the cycle in which the lambda holds its own connection.
        QObject::disconnect(*connection);
        row->setFlags(row->flags() & ~Qt::ItemIsEditable);
        auto* field = qobject_cast<QLineEdit*>(editor);
        // RevertModelCache is what Qt sends for Escape. The item may have left the container while
        // the editor was open, hence the containsObject() test.
        if (hint != QAbstractItemDelegate::RevertModelCache && field && containsObject(item))
          nameEdited(item, IString(field->text().toStdString()));
        else
          refresh(item);
      });
  t->editItem(row, 0);
}

// Asks whether the user's own file already has the name. The probe carries nothing but the name,
// and a type list is looked up only within its own kind. The answer is meaningful once fill() has
// read the target collections.
bool ImportContainer::targetHolds(const ImportItem& item, const IString& name) {
  if (item.isTypeList())
    return types_.isInCollection(TypesListItem(name, IString(), 0), static_cast<TypesList>(item.kind())) != nullptr;
  return actions_.isInCollection(ActionsListItem(name)) != nullptr;
}

// Brings the typed name into its stored form, renames the item and sets the icons again. " abc "
// becomes "ABC" for an action and "<ABC>" for a type list. Text that is blank after stripping
// keeps the old name.
void ImportContainer::nameEdited(ImportItem* item, const IString& text) {
  IString name = IString::upperCase(IString::strip(text));
  if (name.empty()) {
    refresh(item);
    return;
  }
  if (item->isTypeList()) {
    // IString counts from 1, so name[1] is the first character. The empty name was turned away
    // above, so both index accesses have a character to read.
    if (name[1] != '<') name = "<" + name;
    if (name[name.length()] != '>') name += ">";
  }
  // Must be read before rename(), which overwrites it; the old name is needed below to clear an
  // item that clashed with this one.
  const IString oldName = item->iconText();
  item->rename(name);
  bool clash = false;
  if (targetHolds(*item, name)) {
    item->setIcon(importid::kClashIcon);
    clash = true;
  }
  // Names compete only among actions or within one kind of type list: the same list name under two
  // kinds is no clash.
  auto sameKind = [item](const ImportItem* other) {
    return !other->isPlaceholder() && other->isTypeList() == item->isTypeList() &&
           (!item->isTypeList() || other->kind() == item->kind());
  };
  // Tells whether the walk is past the renamed item, because of two equal names the lower row gets
  // the mark. With rows A, B, C, renaming A to C marks the third row, and renaming C to A marks
  // the third row as well.
  bool passed = false;
  for (ImportItem* other : items()) {
    if (other == item) {
      passed = true;
      continue;
    }
    if (!sameKind(other) || other->iconText() != name) continue;
    if (!passed) {
      item->setIcon(importid::kClashIcon);
      clash = true;
    } else if (!clash) {
      other->setIcon(importid::kClashIcon);
    }
  }
  // An item that carried the old name no longer clashes with this one;
  // when the user's file does not hold that name either, it is clear.
  if (!targetHolds(*item, oldName))
    for (ImportItem* other : items())
      if (other != item && sameKind(other) && other->iconText() == oldName) {
        other->setIcon(importid::kRenamedIcon);
        // One is enough: if several items carry the old name, the first becomes clear and the
        // others still clash with it.
        break;
      }
  if (!clash) item->setIcon(importid::kRenamedIcon);
  // Other items' icons may have changed too, so redrawing the renamed row alone would leave stale
  // marks.
  for (ImportItem* each : items()) refresh(each);
}

bool ImportContainer::selectedChanged(IContainerEvent& event) {
  page_->cursorReaction(event.object() != nullptr);
  return false;
}

// Switches the item between taken and left. The placeholder swallows the event unchanged.
bool ImportContainer::enter(IContainerEvent& event) {
  auto* item = static_cast<ImportItem*>(event.object());
  if (!item || item->isPlaceholder()) return true;
  item->setTake(item->take() ? 0 : 1);
  refresh(item);
  // The selection is the same but its take state is not, and the Take and Leave buttons depend on
  // that state.
  page_->cursorReaction(true);
  return true;
}

bool ImportContainer::popUpMenuRequest(IContainerEvent&) {
  popUp_.reset();
  std::vector<ImportItem*> selected = selectedItems();
  // With nothing selected, or just the placeholder, no menu appears, yet the request counts as
  // handled.
  if (selected.empty() || (selected.size() == 1 && selected[0]->isPlaceholder())) return true;
  // Each command is offered if it would change something: with two of three selected items taken,
  // both Take and Leave are enabled; with all three taken, only Leave is.
  const bool allTaken = std::all_of(selected.begin(), selected.end(), [](ImportItem* i) { return i->take(); });
  const bool noneTaken = std::none_of(selected.begin(), selected.end(), [](ImportItem* i) { return i->take(); });
  // The menu's commands go to the page, as its buttons' do.
  popUp_ = std::make_unique<IPopUpMenu>(page_);
  for (unsigned long id : {importid::kMenuTake, importid::kMenuLeave, importid::kMenuRename})
    popUp_->addText(id, editorText(id));
  popUp_->enableItem(importid::kMenuTake, !allTaken);
  popUp_->enableItem(importid::kMenuLeave, !noneTaken);
  popUp_->enableItem(importid::kMenuRename, selected.size() == 1);
  popUp_->show(popUpPosition(), this);
  return true;
}

// ---------------------------------------------------------------------------
// Pages

ImportPage::ImportPage(ImportWindow* window, unsigned long id, INotebook* notebook, int kind)
    : IMultiCellCanvas(id, notebook, notebook), window_(window), kind_(kind) {
  heading_ = std::make_unique<IStaticText>(importid::kHeading, this, this);
  heading_->setText(editorText(kTextOfferedFrom));
  source_ = std::make_unique<IStaticText>(importid::kSourceLabel, this, this);
  const IString description = window->sourceName();
  const std::string file = fileName();
  if (description.includes(kLocalMark)) {
    // IString counts from 1, so the character at length() is the last one. It decides whether a
    // slash is still needed between folder and file name.
    const char last = description.length() ? description[description.length()] : '\0';
    source_->setText(description + (last == '/' ? "" : "/") + IString(file.c_str()));
  } else
    source_->setText(description + "(" + IString(actioneditor::baseName(file).c_str()) + ")");

  container_ = std::make_unique<ImportContainer>(importid::kContainer, this);
  container_->setTitle(editorText(kTextContainerTitle));
  for (const ColumnSpec& c : kColumns) {
    auto column = std::make_unique<IContainerColumn>(c.data);
    column->setHeadingText(editorText(c.heading));
    container_->addColumn(column.get());
    columns_.push_back(std::move(column));
  }
  // The widths the user left in the profile; the default where none is kept.
  std::unique_ptr<MerrowProfile> profile;
  // Without a readable profile the pointer stays null and the default widths apply; the page opens
  // either way.
  try {
    profile = std::make_unique<MerrowProfile>("Application settings", "ZOLCMERROW.INI", 0);
  } catch (const IException&) {
  }
  for (std::size_t i = 0; i < std::size(kColumns); ++i) {
    unsigned long width = kColumns[i].width;
    // The try stands inside the loop so that one unreadable key costs only its own column the kept
    // width. A kept value of zero or less is ignored too.
    try {
      if (profile) {
        const long kept = profile->integerWithKey(IString((std::string("DW_") + kColumns[i].tag).c_str()), kColumnsSection);
        if (kept > 0) width = static_cast<unsigned long>(kept);
      }
    } catch (const IException&) {
    }
    container_->setColumnWidth(i, width);
  }

  buttonGrid_ = std::make_unique<IMultiCellCanvas>(importid::kButtons, this, this);
  struct Cell {
    unsigned long id, column;
  };
  for (const Cell& c : {Cell{importid::kTake, 1}, Cell{importid::kLeave, 3}, Cell{importid::kRename, 5}}) {
    auto button = std::make_unique<IPushButton>(c.id, buttonGrid_.get(), this, IRectangle(), editorText(c.id));
    // The buttons start disabled; cursorReaction() enables them once there is an item to act on.
    button->disable();
    buttonGrid_->addToCell(button.get(), c.column, 1);
    buttons_.push_back(std::move(button));
  }
  addToCell(heading_.get(), 2, 2);
  addToCell(source_.get(), 4, 2);
  addToCell(container_.get(), 2, 4, 3, 1);
  addToCell(buttonGrid_.get(), 1, 6, 5, 1);
  setColumnWidth(4, 300, true);
  setRowHeight(4, 200, true);
  ICommandHandler::handleEventsFor(this);
}

ImportPage::~ImportPage() { ICommandHandler::stopHandlingEventsFor(this); }

const char* ImportPage::fileName() const { return kindFile(kind_); }

// The folder must end with its separator, as none is put in between. The result is both the path
// fill() reads the user's entries from and the one shown in the information line.
IString ImportPage::targetPath() const {
  // The user's local-file actions live under their current name; the
  // library reads the older one while only that exists.
  return window_->settingsDirectory() + (kind_ == 2 ? kLocalActionsFile : fileName());
}

IPushButton& ImportPage::button(unsigned long id) {
  for (auto& b : buttons_)
    if (b->id() == id) return *b;
  throw IInvalidParameter("no such button");
}

// Reads the offered file and the user's own, and lists what is new or different. Returns 1 when
// the page is filled, now or earlier. It returns 0 when a file could not be read; the page then
// has no items, and selecting it again retries.
int ImportPage::fill() {
  if (filled_) return 1;
  // A workstation folder comes marked as such; the mark is no part of its path.
  IString directory = window_->sourceDirectory();
  // subString() counts from 1 and the mark has 7 characters, so the path starts at 8: "<LOCAL>/x/"
  // gives "/x/".
  if (directory.str().rfind(kLocalMark, 0) == 0) directory = directory.subString(static_cast<unsigned>(std::strlen(kLocalMark)) + 1);
  IString source = directory + fileName();
  // Only the part after the last separator is searched, so a dot in a folder name does not count:
  // "/a.b/ACT" still becomes "/a.b/ACT.WAC".
  if (!source.subString(source.lastIndexOfAnyOf("\\/") + 1).includes('.')) source += ".WAC";
  const IString target = targetPath();
  std::vector<ImportItem*> offered;
  if (kind_ != 0) {
    ActionsCollection incoming(source);
    if (readCurrentActions(incoming) != 0) return 0;
    ActionsCollection& mine = container_->targetActions();
    // Named before reading, and also when the file does not exist yet: mergeSelectedItems() later
    // writes out this same collection.
    mine.setName(target);
    // A file of the user's that is there but cannot be read is never merged
    // into (its actions would be lost).
    if (const int rc = readCurrentActions(mine); rc != 0 && (rc != kActionFileCannotOpen || exists(target))) return 0;
    for (ActionsListItem* a = incoming.first(); a; a = incoming.next()) {
      ActionsListItem* have = mine.isInCollection(*a);
      // An action the user already has in identical form is not offered. One with the same name
      // but other values is offered with the clash icon.
      if (have && sameAction(*have, *a)) continue;
      auto* item = new ImportItem(container_.get(), *a, 1);
      if (have) {
        // The shipped mark comes from the user's own action, not from the imported one, so taking
        // the item does not alter it.
        item->action().setVantrelShipped(have->getVantrelShipped());
        item->action().setChanged(1);
        item->setIcon(importid::kClashIcon);
      }
      offered.push_back(item);
    }
  } else {
    TypesCollection incoming(source);
    if (readCurrentTypes(incoming) != 0) return 0;
    TypesCollection& mine = container_->targetTypes();
    mine.setName(target);
    if (const int rc = readCurrentTypes(mine); rc != 0 && (rc != kActionFileCannotOpen || exists(target))) return 0;
    // The types file holds one list per kind, and all of them share this page. The item remembers
    // its kind so that the merge puts it back into the right one.
    for (int kind = LocalTypes; kind <= PlxPrtTypes; ++kind) {
      const auto list = static_cast<TypesList>(kind);
      for (TypesListItem* t = incoming.first(list); t; t = incoming.next(list)) {
        TypesListItem* have = mine.isInCollection(*t, list);
        // For type lists of equal name, the types alone decide whether there is a difference.
        if (have && have->getTypes() == t->getTypes()) continue;
        auto* item = new ImportItem(container_.get(), *t, kind, 1);
        if (have) item->setIcon(importid::kClashIcon);
        offered.push_back(item);
      }
    }
  }
  for (ImportItem* item : offered) {
    container_->addObject(item);
    // What is offered starts out taken and selected, so pressing OK straight away imports the
    // whole page.
    container_->setSelected(item);
  }
  if (offered.empty()) container_->addObject(new ImportItem(container_.get()));
  // Set only here, so that the earlier returns leave the page unfilled and pageSelected() calls
  // fill() again.
  filled_ = 1;
  return 1;
}

// Adds the taken items to the user's collection and writes it to its file. Returns how many were
// merged, 0 when nothing was taken, or -1 when writing failed.
int ImportPage::mergeSelectedItems() {
  int count = 0;
  bool typeLists = false;
  for (ImportItem* item : container_->items()) {
    if (item->isPlaceholder() || !item->take()) continue;
    if (item->isTypeList()) {
      typeLists = true;
      TypesListItem copy(item->typeList());
      // The name shown in the list is the one that goes into the file, so a rename made in this
      // window takes effect here.
      copy.setName(item->iconText());
      container_->targetTypes().addType(copy, 1, static_cast<TypesList>(item->kind()));
    } else {
      ActionsListItem copy(item->action());
      copy.setName(item->iconText());
      container_->targetActions().addAction(copy, 1);
    }
    ++count;
  }
  // With nothing taken the user's file is not rewritten. This covers pages that were never filled
  // as well, as they have no items.
  if (count == 0) return 0;
  // A page holds either type lists or actions, never both, so one flag is enough to choose the
  // collection.
  const int written = typeLists ? container_->targetTypes().writeOut() : container_->targetActions().writeOut();
  return written == kActionFileOk ? count : -1;
}

bool ImportPage::command(ICommandEvent& event) { return pageCommand(event.commandId()); }

bool ImportPage::pageCommand(unsigned long id) {
  switch (id) {
    case importid::kTake: case importid::kMenuTake: setTakeOfSelected(1); return true;
    case importid::kLeave: case importid::kMenuLeave: setTakeOfSelected(0); return true;
    case importid::kRename: case importid::kMenuRename: rename(); return true;
    default: return false;
  }
}

// Works on the whole selection, not just on the item under the cursor, and redraws the rows it
// changes. The buttons are then set anew, as the take state they follow has changed.
void ImportPage::setTakeOfSelected(int take) {
  for (ImportItem* item : container_->selectedItems()) {
    if (item->isPlaceholder()) continue;
    item->setTake(take);
    container_->refresh(item);
  }
  cursorReaction(true);
}

void ImportPage::rename() {
  container_->setFocus();
  // Only one name can be edited at a time, so the first real item of the selection is used.
  for (ImportItem* item : container_->selectedItems())
    if (!item->isPlaceholder()) {
      container_->editName(item);
      return;
    }
}

// Sets the three buttons from the cursor and the selection. It is called for cursor moves,
// selection changes and changes of the take state, so it reads the container afresh instead of
// relying on the event.
void ImportPage::cursorReaction(bool gained) {
  IPushButton& take = button(importid::kTake);
  IPushButton& leave = button(importid::kLeave);
  IPushButton& rename = button(importid::kRename);
  if (!gained) {
    take.disable();
    leave.disable();
    rename.disable();
    return;
  }
  auto* cursored = static_cast<ImportItem*>(container_->cursoredObject());
  // On the placeholder the buttons stay as they are.
  if (cursored && cursored->isPlaceholder()) return;
  std::vector<ImportItem*> selected = container_->selectedItems();
  selected.erase(std::remove_if(selected.begin(), selected.end(), [](ImportItem* i) { return i->isPlaceholder(); }),
                 selected.end());
  take.enable();
  leave.enable();
  // all_of is true for an empty range, so the empty test keeps Take enabled when nothing is
  // selected. With one of two selected items taken, both buttons stay enabled.
  if (!selected.empty() && std::all_of(selected.begin(), selected.end(), [](ImportItem* i) { return i->take(); }))
    take.disable();
  if (std::none_of(selected.begin(), selected.end(), [](ImportItem* i) { return i->take(); })) leave.disable();
  rename.enable(selected.size() == 1);
}

// ---------------------------------------------------------------------------
// The window

ImportWindow::ImportWindow(const IString& sourceName, ActionsWindow* owner, const IString& sourceDirectory)
    : IFrameWindow(importid::kFrame, nullptr, owner, IRectangle(), dialogStyle | sizingBorder, IString()),
      settingsDir_(owner->settingsDir()),
      tempDir_(sourceDirectory.empty() ? IString(editorTempDirectory().c_str()) + "/" : sourceDirectory),
      sourceName_(sourceName) {
  ICommandHandler::handleEventsFor(this);
  try {
    // Loaded once and kept for later windows. If loading throws, the static does not count as
    // initialised and is tried again next time; this window then gets help without a table.
    static IResourceLibrary library("ZOLPLMR");
    help_ = std::make_unique<IMerrowHelpWindow>(IResourceId(aeid::kImportHelpTable, library), this);
  } catch (const IException&) {
    help_ = std::make_unique<IMerrowHelpWindow>(this);
  }
  notebook_ = std::make_unique<INotebook>(importid::kNotebook, this, this);
  info_ = std::make_unique<myInfoArea>(this, "ZOLPLMR", 0);
  band_ = std::make_unique<IMultiCellCanvas>(importid::kBand, this, this);
  try {
    static IResourceLibrary library("ZOLPLMR");
    setIcon(IResourceId(1, library));
  } catch (const IException&) {
  }
  const IFont font = editorDialogFont(this);
  try {
    help_->addLibraries(aeid::kHelpLibrary);
    help_->setTitle(editorText(aeid::kTextHelpTitle));
  } catch (const IException&) {
    // The window works without help.
  }
  title_ = std::make_unique<ITitle>(this, editorText(kTextImportTitle));
  struct Button {
    unsigned long id, text, column;
  };
  for (const Button& b : {Button{importid::kOk, kTextButtonOk, 2}, Button{importid::kCancel, kTextButtonCancel, 4},
                          Button{importid::kHelp, kTextButtonHelp, 6}}) {
    auto button = std::make_unique<IPushButton>(b.id, band_.get(), this, IRectangle(), editorText(b.text));
    if (b.id == importid::kHelp) button->setHelpButton();
    band_->addToCell(button.get(), b.column, 2);
    buttons_.push_back(std::move(button));
  }
  band_->setColumnWidth(1, 10, true);
  band_->setFont(font);
  addExtension(band_.get(), belowClient);
  setDefaultButton(&button(importid::kOk));

  // The seven action levels come first and the types page last. This order is also the notebook's
  // tab order, and selected() uses the tab index directly in pages_.
  for (int kind : {1, 2, 3, 4, 5, 6, 7, 0})
    pages_.push_back(std::make_unique<ImportPage>(
        this, kind == 0 ? importid::kTypesPage : importid::kFirstActionsPage + kind - 1, notebook_.get(), kind));
  current_ = pages_.front().get();
  // Only the first page is read now; the others are read when first selected, which keeps opening
  // the window short.
  current_->fill();
  showStatus(kTextTarget, current_->targetPath());
  for (auto& page : pages_)
    notebook_->addLastPage(
        INotebook::PageSettings{editorText(page->kind() == 0 ? kTextTypesTab : aeid::kTextFirstTab + page->kind() - 1),
                                IString()},
        page.get());
  setClient(notebook_.get());
  notebook_->setFont(font);
  showEveryTab(*notebook_);
  info_->setFont(font);
  addExtension(info_.get(), belowClient);
  moveSizeTo(IRectangle(100, 100, 700, 500));
  // Attached last, so that adding the pages above does not already run selected() and read further
  // files.
  ISelectHandler::handleEventsFor(notebook_.get());
}

ImportWindow::~ImportWindow() {
  ISelectHandler::stopHandlingEventsFor(notebook_.get());
  ICommandHandler::stopHandlingEventsFor(this);
  // The pages are children of the notebook, so they are destroyed here while it still exists.
  pages_.clear();
}

IPushButton& ImportWindow::button(unsigned long id) {
  for (auto& b : buttons_)
    if (b->id() == id) return *b;
  throw IInvalidParameter("no such button");
}

void ImportWindow::showStatus(unsigned long text, const IString& i1) {
  const IString inserts[4] = {i1, IString(), IString(), IString()};
  info_->setInactiveText(editorText(text, inserts));
}

bool ImportWindow::command(ICommandEvent& event) { return windowCommand(event.commandId()); }

// accepted_ is set before dismiss(), because importFrom() reads it as soon as the modal loop ends.
// Nothing is merged here; that happens after the window has closed.
bool ImportWindow::windowCommand(unsigned long id) {
  switch (id) {
    case importid::kOk: accepted_ = 1; dismiss(importid::kOk); return true;
    case importid::kCancel: accepted_ = 0; dismiss(importid::kCancel); return true;
    default: return false;
  }
}

bool ImportWindow::selected(IControlEvent& event) {
  if (event.controlId() != importid::kNotebook) return false;
  const unsigned long index = notebook_->topPage();
  // The bounds test covers a top page index that belongs to no page.
  if (index < pages_.size()) pageSelected(pages_[index].get());
  return false;
}

// Runs on each tab change. A page already filled keeps its items with their names and choices; one
// whose reading failed is tried again. The target path is shown in either case.
void ImportWindow::pageSelected(ImportPage* page) {
  current_ = page;
  showStatus(kTextTarget, page->targetPath());
  if (!page->isFilled() && page->fill()) page->container().setFocus();
}

// Merges page by page, each into its own file, and returns the total. A page the user never opened
// has no items and adds 0. Results of 3, -1 and 2 give -1, although the files behind the 3 and the
// 2 have been written.
int mergeSelectedFiles(ImportWindow& import, ActionsWindow& window) {
  int sum = 0;
  bool failed = false;
  for (std::size_t i = 0; i < import.pageCount(); ++i) {
    ImportPage& page = import.page(i);
    window.showStatus(kTextTarget, IString(page.fileName()), IString(), IString(), IString(), true);
    window.refresh();
    const int merged = page.mergeSelectedItems();
    if (merged < 0)
      failed = true;
    else
      sum += merged;
  }
  // One file that could not be written fails the merge, whatever the
  // others gave.
  return failed ? -1 : sum;
}

// ---------------------------------------------------------------------------
// The import road of the actions window

int ActionsWindow::importActions() {
  actioneditor::startImportLog(fs::path(editorTempDirectory()));
  IFileTarsinDialog::Settings settings;
  settings.listObjects("*FILE", IString()).setHostOptions().setTitleOptions();
  settings.setOpenDialog(editorText(kTextSelectTitle), 0).setPattern("*.*");
  std::string selection;
  if (!chooseSet(settings, selection, nullptr)) {
    showStatus(aeid::kTextCancelled);
    return 0;
  }
  // importFrom() does the rest, so an import can also start from a selection obtained without this
  // dialog.
  return importFrom(selection);
}

int ActionsWindow::importFrom(const std::string& selection) {
  // The pages are read again after the merge: what is unsaved goes to the
  // files first, and when it cannot, nothing is imported.
  if (changed_ && !saveAll()) return 0;
  // The set is copied here first; the import window then reads its files from this same folder, as
  // no other source folder is passed to it.
  const fs::path temp(editorTempDirectory());
  actioneditor::Status status;
  std::string sourceName;
  if (!actioneditor::fetchActionSet(selection, temp, status, sourceName)) {
    showStatus(kTextImportFailed, IString(sourceName.c_str()));
    return 0;
  }
  showStatus(kTextImporting, IString(), IString(), IString(), IString(), true);
  int accepted = 0, count = 0;
  {
    // The block ends the window's life before the temporary copies are removed. The merge has to
    // happen inside it, because the taken items and the target collections belong to the window's
    // pages.
    ImportWindow import(IString(sourceName.c_str()), this);
    import.showModally();
    accepted = import.accepted();
    if (accepted) count = mergeSelectedFiles(import, *this);
  }
  // Comes before the test of accepted, so a cancelled import removes its copies as well.
  actioneditor::removeTemporaryCopies(temp);
  if (!accepted) {
    showStatus(aeid::kTextCancelled);
    return 0;
  }
  // Done even when count is -1, since some of the files may have been written before or after the
  // one that failed.
  for (auto& page : pages_) page->clearLoaded();
  loadTypes();
  current_->load();
  if (count < 0) {
    showStatus(kTextImportFailed, IString(sourceName.c_str()));
    return 0;
  }
  // Accepting without taking anything is no failure: the status says so, and the result is still
  // 1.
  if (count > 0)
    showStatus(kTextImported, IString(count));
  else
    showStatus(kTextNothing);
  return 1;
}
