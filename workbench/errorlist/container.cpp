// The list container: a tree of source files with their messages, shown in
// a tree control, and the container's share of the list's commands.
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QShortcut>
#include <QPixmap>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <cassert>

#include "platform/classlib/iresourcelibrary.h"
#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/listwindow.h"

using namespace errorlist;

namespace errorlist {

// Needs a running QApplication for the style and the pixmap. Ids without a picture of their own do
// not fail but get the blank one.
QIcon listPicture(unsigned long id) {
  QStyle* style = QApplication::style();
  switch (id) {
    case icon::kClass0: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case icon::kClass2: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case icon::kHit: return style->standardIcon(QStyle::SP_FileIcon);
    case icon::kChanged: return style->standardIcon(QStyle::SP_BrowserReload);
    case icon::kDeleted: return style->standardIcon(QStyle::SP_TrashIcon);
    default: {
      // An empty picture of the same size keeps the texts of all rows in line.
      const int side = style->pixelMetric(QStyle::PM_SmallIconSize);
      QPixmap blank(side, side);
      blank.fill(Qt::transparent);
      return QIcon(blank);
    }
  }
}

const IResourceLibrary& listLibrary() {
  static IResourceLibrary library(kListLibrary);
  return library;
}

// A text that cannot be loaded becomes an empty string, so a caller building a menu or a row goes
// on without it instead of having to catch the exception.
IString listText(unsigned long id) {
  try {
    return listLibrary().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

IString commonText(unsigned long id) {
  static IResourceLibrary library(kCommonLibrary);
  try {
    IString t = library.loadString(id);
    // Messages start with their severity letter and a blank.
    if (t.length() > 2 && t[1] != ' ' && t[2] == ' ' && IString("IQWEST").includes(t[1])) t = t.subString(3);
    return t;
  } catch (const IException&) {
    return IString();
  }
}

// Replaces %1 to %4 in one pass over the text. A marker with an empty insert is removed if its
// number is at most removeEmptyUpTo and stays visible otherwise: with the inserts "A" and three
// empty ones and the limit 2, "%1%2%3" becomes "A%3".
IString replaceMarkers(IString text, const IString (&inserts)[4], int removeEmptyUpTo) {
  std::string out;
  const std::string& s = text;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '4') {
      const int n = s[i + 1] - '1';
      if (!inserts[n].empty() || n < removeEmptyUpTo) {
        // The insert goes straight to the output and is not scanned again, so a "%2" inside an
        // inserted file name stays as it is.
        out += inserts[n].str();
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return IString(out);
}

std::string upper(std::string text) {
  // The inner cast is needed because toupper is undefined for negative values other than EOF, and
  // char may be signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool equalsNoCase(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

std::string wordOf(const std::string& text, unsigned n) { return IString(text).word(n).str(); }

// Accepts a letter, $, # or @ followed by letters, digits, $, #, @ or underscores, up to limit
// characters. With generic set, one trailing asterisk is allowed and not counted: for the limit 10
// a name of ten characters plus "*" passes, while "*" alone does not.
bool isHostName(const std::string& name, std::size_t limit, bool generic) {
  std::string body = name;
  if (generic && body.size() > 1 && body.back() == '*') body.pop_back();
  if (body.empty() || body.size() > limit) return false;
  auto nameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '#' || c == '@' || c == '_'; };
  const char first = body.front();
  if (!(std::isalpha(static_cast<unsigned char>(first)) || first == '$' || first == '#' || first == '@')) return false;
  return std::all_of(body.begin(), body.end(), [&](char c) {
    // Bytes from 0x80 up are refused first, so the answer for accented letters does not depend on
    // the locale. The first character goes through this check too.
    return static_cast<unsigned char>(c) < 0x80 && nameChar(c);
  });
}

// Only the name is folded to upper case, so the allowed values have to be given in upper case:
// "*libl" matches "*LIBL".
bool isSpecialValue(const std::string& name, std::initializer_list<const char*> allowed) {
  for (const char* a : allowed)
    if (upper(name) == a) return true;
  return false;
}

bool isSearchName(const std::string& name, std::size_t limit, std::initializer_list<const char*> specials) {
  return isHostName(name, limit, true) || isSpecialValue(name, specials);
}

bool isSearchLibrary(const std::string& name) {
  return isSearchName(name, 10, {"*LIBL", "*CURLIB", "*USRLIBL", "*ALL", "*ALLUSR"});
}

}  // namespace errorlist

// ---------------------------------------------------------------------------
// Items

listObject::~listObject() = default;

// The id is kept even when the item has no row yet. The constructors rely on this: addFileObject
// and insertAt read it back when they make the row.
void listObject::setIcon(unsigned long id) {
  icon_ = id;
  if (auto* row = static_cast<QTreeWidgetItem*>(viewItem_)) row->setIcon(0, listPicture(id));
}

// Takes the place from words 6 to 9 of the record (start line, start column, end line, end column)
// and the message id from word 10. Words count from 1.
listStringObject::listStringObject(const IString& text, const IString& record, int severityClass)
    : listObject(text) {
  startLine_ = record.word(6).asInt();
  startColumn_ = static_cast<short>(record.word(7).asInt());
  endLine_ = record.word(8).asInt();
  endColumn_ = static_cast<short>(record.word(9).asInt());
  messageId_ = record.word(10);
  // Line numbers above two thousand million are not taken as lines; start and end both become 0,
  // while the columns stay.
  if (startLine_ > 2000000000L) {
    startLine_ = 0;
    endLine_ = 0;
  }
  // The prefix is tested before the severity class, so a search hit gets its own picture whatever
  // its class. A class other than 0 and 2 sets no picture here.
  if (messageId_.str().rfind("FNDSTR", 0) == 0)
    setIcon(icon::kHit);
  else if (severityClass == 0)
    setIcon(icon::kClass0);
  else if (severityClass == 2)
    setIcon(icon::kClass2);
}

// Makes a row that only says there are no messages; it has no record, so no place or message id is
// read.
listStringObject::listStringObject() : listObject(listText(text::kNoMessages)) {}

listStringObject::~listStringObject() = default;

void listStringObject::open(listContainer& container) { openInEditor(container); }

listFileObject::listFileObject(const IString& text, short fileId, short parentLine, int byNumber, long documentNumber)
    : listObject(text), openByNumber(byNumber), fileId_(fileId), parentLine_(parentLine),
      documentNumber_(documentNumber) {}

// A file owns its messages. Whoever deletes a single message must first take it out of messages_,
// or it would be deleted a second time here.
listFileObject::~listFileObject() {
  for (listStringObject* m : messages_) delete m;
}

void listFileObject::open(listContainer& container) { openInEditor(container, 1); }

void listFileObject::selectionChanged(listContainer& container, bool selected) {
  if (selected) container.setInfoAreaText(IString());
  container.itemSelected(this, selected ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The container

struct listContainer::Impl {
  // The pointer becomes null by itself when Qt destroys the control first, which is why some
  // methods test it before use.
  QPointer<QTreeWidget> tree;
  // Set while a row is being deleted, so that the cursor change this causes is not passed on to
  // the items.
  bool filling = false;
};

listContainer::listContainer(unsigned long id, IWindow* parent, IWindow* owner, ListWindow* listWindow,
                             SourceEditViewX* view, ListWindowType type, const IRectangle& rect)
    : IWindow([](QWidget* container) { return new QTreeWidget(container); }, id, parent, owner, rect),
      d_(std::make_unique<Impl>()), owner_(owner), listWindow_(listWindow), sourceEditView_(view),
      listType_(type) {
  isErrorList_ = type != searchResults ? 1 : 0;
  auto* tree = static_cast<QTreeWidget*>(ownWidget());
  d_->tree = tree;
  tree->setColumnCount(1);
  tree->setHeaderHidden(true);
  tree->setUniformRowHeights(true);
  tree->setContextMenuPolicy(Qt::CustomContextMenu);
  tree->setFont(QFont("Arial", 8));
  // Integer division comes first: a font height of 14 gives 14 / 4 = 3 and then 9. Small fonts are
  // held at 8 pixels.
  tree->setIndentation(std::max(8, tree->fontMetrics().height() / 4 * 3));
  // Each row carries the address of its item as a number in the user role, and this turns it back.
  // The address is not checked, so a row must be gone before its item is deleted.
  auto objectOf = [](QTreeWidgetItem* row) {
    return row ? reinterpret_cast<listObject*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
  };
  QObject::connect(tree, &QTreeWidget::itemActivated, tree, [this, objectOf](QTreeWidgetItem* row) {
    if (listObject* o = objectOf(row)) o->open(*this);
  });
  QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                   [this, objectOf](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                     if (d_->filling) return;
                     // The old item hears of the change before the new one. Either row can be
                     // null, for example on the first selection or when the list becomes empty.
                     if (listObject* o = objectOf(before)) o->selectionChanged(*this, false);
                     if (listObject* o = objectOf(now)) o->selectionChanged(*this, true);
                   });
  QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem*) { fileExpanded(1); });
  QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem*) { fileExpanded(0); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), tree);
  help->setContext(Qt::WidgetShortcut);
  QObject::connect(help, &QShortcut::activated, tree, [this] { helpRequested(cursoredObject()); });
  // The list's accelerators: Delete removes the cursored item, Ctrl+S sends
  // the frame's search (search results) or severe-error toggle (error list).
  const struct {
    QKeySequence key;
    unsigned long command;
  } accelerators[] = {{QKeySequence(Qt::Key_Delete), 1145}, {QKeySequence(Qt::CTRL | Qt::Key_S), 1140}};
  for (const auto& a : accelerators) {
    auto* shortcut = new QShortcut(a.key, tree);
    // The key works only while the tree itself has the focus, so it does not take Delete or Ctrl+S
    // away from other windows of the frame.
    shortcut->setContext(Qt::WidgetShortcut);
    const unsigned long command = a.command;
    QObject::connect(shortcut, &QShortcut::activated, tree, [this, command] { runFrameCommand(command); });
  }
  QObject::connect(tree, &QTreeWidget::customContextMenuRequested, tree, [this, tree, objectOf](const QPoint& at) {
    QTreeWidgetItem* row = tree->itemAt(at);
    // A click beside the rows gives a null row and so the menu of the whole list.
    showPopupMenu(objectOf(row));
  });
}

listContainer::~listContainer() {
  // The items left in the tree are the container's and go with it; the rows
  // of the control go with the control.
  for (listFileObject* f : files_) {
    f->viewItem_ = nullptr;
    for (listStringObject* m : f->messages_) m->viewItem_ = nullptr;
    // The file's destructor deletes its messages, so they are not deleted in the loop above.
    delete f;
  }
}

void listContainer::setChangedMessageInsertion(MessageInsertionOption option) {
  if (option == messageInsertion_) return;
  // Each file is told that the option changed, even if it has no changed messages. Choosing the
  // current option again returns earlier and leaves those marks alone.
  for (listFileObject* f : files_) f->insertionChanged = 1;
  messageInsertion_ = option;
}

short listContainer::indexOfFileId(short id) const {
  const int last = static_cast<int>(files_.size()) - 1;
  if (last < 0) return -1;
  // The last file is tried first, then the others from the front. Should an id occur twice, the
  // last file wins over an earlier one.
  if (files_[static_cast<std::size_t>(last)]->fileId_ == id) return static_cast<short>(last);
  for (int i = 0; i < last; ++i)
    if (files_[static_cast<std::size_t>(i)]->fileId_ == id) return static_cast<short>(i);
  return -1;
}

bool listContainer::hasChildren(listObject* object) const {
  auto* file = dynamic_cast<listFileObject*>(object);
  return file && !file->messages_.empty();
}

listStringObject* listContainer::lastChildOfFile(listFileObject* file) const {
  return file && !file->messages_.empty() ? file->messages_.back() : nullptr;
}

int listContainer::stringObjectCompare(const listStringObject* a, const listStringObject* b) {
  if (a->startLine_ != b->startLine_) return a->startLine_ < b->startLine_ ? -1 : 1;
  if (a->startColumn_ != b->startColumn_) return a->startColumn_ < b->startColumn_ ? -1 : 1;
  return 0;
}

namespace {

QTreeWidgetItem* makeRow(listObject* object) {
  auto* row = new QTreeWidgetItem(QStringList(QString::fromLocal8Bit(object->text().c_str())));
  row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  return row;
}

}  // namespace

// Takes over the file. Add the file before its messages: insertAt hangs a message row under the
// file's row only if that row exists, and no rows are made here for messages already in the file.
// The first file added becomes the primary one.
void listContainer::addFileObject(listFileObject* file) {
  file->container_ = this;
  files_.push_back(file);
  if (!primaryFile_) primaryFile_ = file;
  QTreeWidgetItem* row = makeRow(file);
  file->viewItem_ = row;
  row->setIcon(0, listPicture(file->icon()));
  d_->tree->addTopLevelItem(row);
}

namespace {

void insertAt(listFileObject* file, std::vector<listStringObject*>& messages, std::size_t at, listStringObject* m,
              void*& fileRow, void*& messageRow) {
  // The same index is used for the vector and for the child rows, so both must always hold the
  // messages in the same order. An index equal to the size appends.
  messages.insert(messages.begin() + static_cast<std::ptrdiff_t>(at), m);
  QTreeWidgetItem* row = makeRow(m);
  row->setIcon(0, listPicture(m->icon()));
  messageRow = row;
  if (auto* parent = static_cast<QTreeWidgetItem*>(fileRow)) parent->insertChild(static_cast<int>(at), row);
  (void)file;
}

}  // namespace

void listContainer::addStringObjectAsFirstChildOfFile(listStringObject* message, listFileObject* file) {
  message->file_ = file;
  message->container_ = this;
  insertAt(file, file->messages_, 0, message, file->viewItem_, message->viewItem_);
}

void listContainer::addStringObjectAsLastChildOfFile(listStringObject* message, listFileObject* file) {
  message->file_ = file;
  message->container_ = this;
  insertAt(file, file->messages_, file->messages_.size(), message, file->viewItem_, message->viewItem_);
}

// The previous message must already belong to this file; the assert checks that in debug builds
// only.
void listContainer::addStringObjectAfter(listStringObject* newItem, listStringObject* previous, listFileObject* file) {
  auto it = std::find(file->messages_.begin(), file->messages_.end(), previous);
  assert(it != file->messages_.end());
  newItem->file_ = file;
  newItem->container_ = this;
  insertAt(file, file->messages_, static_cast<std::size_t>(it - file->messages_.begin()) + 1, newItem,
           file->viewItem_, newItem->viewItem_);
}

void listContainer::addStringObjectBefore(listStringObject* newItem, listStringObject* next, listFileObject* file) {
  auto it = std::find(file->messages_.begin(), file->messages_.end(), next);
  assert(it != file->messages_.end());
  newItem->file_ = file;
  newItem->container_ = this;
  insertAt(file, file->messages_, static_cast<std::size_t>(it - file->messages_.begin()), newItem, file->viewItem_,
           newItem->viewItem_);
}

// Removes the row but leaves the item alive, so call it before the item is deleted. Deleting a
// file's row also deletes the rows of its messages, whose viewItem_ must be cleared beforehand, as
// removeFileObject does.
void listContainer::detachView(listObject* object) {
  if (auto* row = static_cast<QTreeWidgetItem*>(object->viewItem_)) {
    object->viewItem_ = nullptr;
    d_->filling = true;
    delete row;
    d_->filling = false;
  }
}

void listContainer::removeStringObject(listStringObject* message, listFileObject* file, int dropEmptyFile) {
  file->changed = 1;
  // The mark is cleared first, while the message is still complete and in its file. After that it
  // leaves the vector, then the tree, and is deleted last.
  file->clearMessageMark(message, *this);
  auto it = std::find(file->messages_.begin(), file->messages_.end(), message);
  if (it != file->messages_.end()) file->messages_.erase(it);
  detachView(message);
  delete message;
  // With dropEmptyFile set, the file goes with its last message, so callers must not use the file
  // pointer afterwards. If it was the primary file, the first remaining one takes its place, or
  // null when the list is empty.
  if (dropEmptyFile && file->messages_.empty()) {
    files_.erase(std::find(files_.begin(), files_.end(), file));
    if (primaryFile_ == file) primaryFile_ = files_.empty() ? nullptr : files_.front();
    detachView(file);
    delete file;
  }
}

void listContainer::removeFileObject(listFileObject* file) {
  // The editor is reset before anything is taken apart, because this call still needs the file and
  // its messages.
  file->resetInEditor(*this, 1, 1);
  files_.erase(std::find(files_.begin(), files_.end(), file));
  if (primaryFile_ == file) primaryFile_ = files_.empty() ? nullptr : files_.front();
  for (listStringObject* m : file->messages_) m->viewItem_ = nullptr;
  detachView(file);
  delete file;
}

int listContainer::removeCleanFiles() {
  setRefresh(false);
  // Going from the back keeps the indexes still to be visited unchanged when a file is erased.
  for (std::size_t i = files_.size(); i-- > 0;) {
    listFileObject* f = files_[i];
    if (!f->messages_.empty()) continue;
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(i));
    if (primaryFile_ == f) primaryFile_ = nullptr;
    detachView(f);
    delete f;
  }
  // The new primary file is chosen after the loop, since a file picked during it might be empty
  // too. With A and C empty and B holding messages, B becomes primary and 1 is returned.
  if (!primaryFile_ && !files_.empty()) primaryFile_ = files_.front();
  setRefresh(true);
  return static_cast<int>(files_.size());
}

// Touches only files that have messages and are not yet in the wanted state. The result is the
// number of files in the list, not of those changed.
int listContainer::expandAllFiles(int expand) {
  for (listFileObject* f : files_)
    if (!f->messages_.empty() && isExpanded(f) != (expand != 0)) setExpanded(f, expand != 0);
  return static_cast<int>(files_.size());
}

bool listContainer::isExpanded(listFileObject* file) const {
  auto* row = static_cast<QTreeWidgetItem*>(file->viewItem_);
  return row && row->isExpanded();
}

void listContainer::setExpanded(listFileObject* file, bool expanded) {
  if (auto* row = static_cast<QTreeWidgetItem*>(file->viewItem_)) row->setExpanded(expanded);
}

listObject* listContainer::cursoredObject() const {
  QTreeWidgetItem* row = d_->tree ? d_->tree->currentItem() : nullptr;
  return row ? reinterpret_cast<listObject*>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Null takes the cursor off the list. Moving it fires the tree's currentItemChanged, so the old
// and the new item get their selectionChanged calls from here too.
void listContainer::setCursor(listObject* object) {
  auto* row = object ? static_cast<QTreeWidgetItem*>(object->viewItem_) : nullptr;
  d_->tree->setCurrentItem(row);
  if (row) d_->tree->scrollToItem(row);
}

// The order is that of the tree from top to bottom, each file followed by its messages, whether or
// not the file is expanded.
std::vector<listObject*> listContainer::allObjects() const {
  std::vector<listObject*> out;
  for (listFileObject* f : files_) {
    out.push_back(f);
    for (listStringObject* m : f->messages_) out.push_back(m);
  }
  return out;
}

// Calls do not nest: one call with true turns painting on again, however often it was turned off.
void listContainer::setRefresh(bool on) {
  if (d_->tree) d_->tree->setUpdatesEnabled(on);
}

// ---------------------------------------------------------------------------
// The frame's share

void listContainer::itemSelected(listObject* object, int acquired) {
  (void)object;
  (void)acquired;
  // The menu state depends only on whether the list has files, not on which item was selected.
  if (listWindow_) listWindow_->updateMenuState(!files_.empty());
}

void listContainer::fileExpanded(int expanded) {
  // The frame's expand state follows the item under the cursor, so nothing is passed on while the
  // cursor is on a message or nowhere.
  if (listWindow_ && cursoredObject() && cursoredObject()->isFile()) listWindow_->setExpandStates(expanded != 0);
}

void listContainer::setFocusToFrame() {
  if (listWindow_) listWindow_->setFocus();
}

void listContainer::helpRequested(listObject* under) {
  auto* message = dynamic_cast<listStringObject*>(under);
  // Help for a single message exists in the error lists only. In the search results, and on files
  // or empty space, the general panel of the list type is shown.
  if (message && listType_ != searchResults) {
    showMessageHelp(message);
    return;
  }
  showHelp(listType_ == searchResults ? kSearchHelpPanel : kErrorsHelpPanel);
}

void listContainer::showHelp(unsigned long id) {
  if (listWindow_) listWindow_->showHelpPanel(id);
}

void listContainer::setInfoAreaText(const IString& text) {
  if (listWindow_ && listWindow_->infoArea()) listWindow_->infoArea()->setInactiveText(text);
}

void listContainer::setInfoAreaText(unsigned long id, IString p1, IString p2, IString p3, IString p4) {
  if (listWindow_) listWindow_->showListText(id, p1, p2, p3, p4);
}

void listContainer::setInfoAreaCommonText(unsigned long id, IString p1, IString p2, IString p3, IString p4) {
  if (listWindow_) listWindow_->showCommonText(id, p1, p2, p3, p4);
}

int listContainer::displayCommonErrorMessage(unsigned long messageId, unsigned long helpId, const IString p1,
                                             const IString p2) {
  // Without a frame no box appears, and the caller gets 0 as the answer.
  if (!listWindow_) return 0;
  return listWindow_->messageBox(messageId, helpId, p1, p2);
}

// ---------------------------------------------------------------------------
// Commands of the container

int listContainer::executeCommand(unsigned long id, const IWindowHandle& owner) {
  (void)owner;
  // Commands work on the item under the cursor, so at most one of message and file is set. The
  // result says whether the id is known: 1 also comes back when there was no fitting item and
  // nothing happened.
  listObject* item = cursoredObject();
  auto* message = dynamic_cast<listStringObject*>(item);
  auto* file = dynamic_cast<listFileObject*>(item);
  switch (id) {
    case listid::menuBar::kClearList:
    case 1072:
    case listtext::kClearList:
      clear();
      return 1;
    case listid::menuBar::kRefresh:
    case 1080:
    case listtext::kSearchPopUpRefresh:
      populate(eventFile(), 0);
      return 1;
    case listid::menuBar::kCopy:
    case 1073:
    case listtext::kPopUpCopy:
    case listtext::kSearchPopUpCopy:
      if (item) QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(item->text().c_str()));
      return 1;
    case listid::menuBar::kCollapse:
    case 1077:
    case listtext::kSearchPopUpCollapse: {
      // Collapsing also works from a message, by way of its file. Expanding needs the cursor on
      // the file itself.
      listFileObject* f = message ? message->file() : file;
      if (f && isExpanded(f) && hasChildren(f)) setExpanded(f, false);
      return 1;
    }
    case listid::menuBar::kExpand:
    case 1078:
    case listtext::kSearchPopUpExpand:
      if (file && !isExpanded(file) && hasChildren(file)) setExpanded(file, true);
      return 1;
    case listid::menuBar::kCollapseAll:
    case listtext::kCollapseAll:
      expandAllFiles(0);
      return 1;
    case listid::menuBar::kExpandAll:
    case listtext::kExpandAll:
      expandAllFiles(1);
      return 1;
    case listid::menuBar::kInformation:
    case listid::menuBar::kWarnings:
    case listid::menuBar::kErrors:
    case listid::menuBar::kSevereErrors:
    case listid::menuBar::kTerminalErrors:
    case listtext::kInformation:
    case listtext::kWarnings:
    case listtext::kErrors:
    case listtext::kSevereErrors:
    case listtext::kTerminalErrors: {
      // The menu bar and the pop-up menu each have five ids in the order I, W, E, S, T, and the
      // distance from the first one picks the letter: two above it gives E. The ids of each block
      // must stay consecutive, and the pop-up block above the menu bar block.
      const char letter =
          "IWEST"[id >= listtext::kInformation ? id - listtext::kInformation : id - listid::menuBar::kInformation];
      // The letter is switched on or off: E turns "IWE" into "IW", and a second time appends it
      // again. The order of the letters therefore depends on the order of the clicks.
      std::string filter = severityFilter_;
      const std::size_t at = filter.find(letter);
      if (at != std::string::npos)
        filter.erase(at, 1);
      else
        filter += letter;
      setSeverityFilter(IString(filter));
      // The list is filled anew at once only when automatic refresh is on.
      if (autoRefresh_) populate(eventFile(), 0);
      return 1;
    }
    case listid::menuBar::kRefreshWhenChanged:
    case listtext::kRefreshWhenChanged:
      autoRefresh_ = !autoRefresh_;
      return 1;
    case listid::menuBar::kMarkOnly:
    case listtext::kMarkOnly:
      setChangedMessageInsertion(insertNone);
      return 1;
    case listid::menuBar::kInsertSelectedMessage:
    case listtext::kInsertSelectedMessage:
      setChangedMessageInsertion(insertSelected);
      return 1;
    case listid::menuBar::kInsertAllMessages:
    case listtext::kInsertAllMessages:
      setChangedMessageInsertion(insertAll);
      return 1;
    case listtext::kMessageHelp:
      if (message) showMessageHelp(message);
      return 1;
    case listtext::kInsertIntoSource:
      if (message) insertMessageIntoSource(message);
      return 1;
    case listtext::kPopUpOpen:
    case listtext::kSearchPopUpOpen:
      if (item) item->open(*this);
      return 1;
    case listtext::kPopUpRemove:
      // The 1 drops the file as well once its last message has been removed.
      if (message && message->file()) removeStringObject(message, message->file(), 1);
      return 1;
    case listtext::kSearchPopUpRemove:
      if (file) removeFileObject(file);
      return 1;
    case listid::menuBar::kFind:
    case listid::menuBar::kFindNext:
    case 1075:
    case 1076:
    case listtext::kSearchPopUpFind:
    case listtext::kFindNext:
    case 1140:
    case 1145:
      // These ids count as known but have no action in the container.
      return 1;
    default:
      return 0;
  }
}

// Fills the menu for a message, a file or, with a null object, the whole list. False means that no
// menu should be shown.
bool listContainer::fillPopupMenu(QMenu& menu, listObject* object) {
  auto add = [&](unsigned long id) {
    // One number is both the text id and the command id, so what an entry says and what it runs
    // cannot drift apart.
    QAction* a = menu.addAction(QString::fromLocal8Bit(listText(id).c_str()));
    a->setData(QVariant::fromValue(static_cast<qulonglong>(id)));
    return a;
  };
  auto divide = [&] { menu.addSeparator()->setData(QVariant::fromValue(static_cast<qulonglong>(menuDivider))); };
  if (object && !object->isFile()) {
    for (unsigned long id : {1093ul, 1091ul, 1092ul, 1094ul, 1095ul}) {
      if (listType_ == searchResults && (id == listtext::kMessageHelp || id == listtext::kInsertIntoSource)) continue;
      add(id);
      // The divider follows the second entry (the search results have none).
      if (id == listtext::kMessageHelp) divide();
    }
  } else if (object) {
    auto* file = static_cast<listFileObject*>(object);
    for (unsigned long id : {1101ul, 1102ul, 1103ul, 1104ul, 1105ul}) {
      // Only one of the collapse and expand entries is added, depending on the state of the row.
      if (id == listtext::kSearchPopUpCollapse && !isExpanded(file)) continue;
      if (id == listtext::kSearchPopUpExpand && isExpanded(file)) continue;
      add(id);
    }
  } else {
    // Before an events file is loaded there is nothing the list commands could work on.
    if (!eventsFileLoaded_) return false;
    for (unsigned long id : {1111ul, 1112ul, 1113ul, 1114ul, 1115ul, 1116ul}) {
      if (listType_ == sourcePageErrors && (id == listtext::kSearchPopUpFind || id == listtext::kFindNext)) continue;
      add(id);
    }
    if (listType_ != searchResults) {
      // The separator in the seventh place, then the divider after it.
      menu.addSeparator();
      divide();
      for (int i = 0; i < 5; ++i) {
        // The ids 1118 to 1122 run in the same order as the letters, so 1120 is checked when the
        // filter contains E.
        QAction* a = add(1118ul + static_cast<unsigned long>(i));
        a->setCheckable(true);
        a->setChecked(severityFilter_.includes("IWEST"[i]));
      }
      QAction* refresh = add(listtext::kRefreshWhenChanged);
      refresh->setCheckable(true);
      refresh->setChecked(autoRefresh_ != 0);
      menu.addSeparator();
      for (int i = 0; i < 3; ++i) {
        QAction* a = add(1125ul + static_cast<unsigned long>(i));
        a->setCheckable(true);
        // The entry number is compared with the numeric value of the option, so the entries must
        // stand in the order of the enumeration.
        a->setChecked(static_cast<int>(messageInsertion_) == i);
      }
    }
  }
  return true;
}

void listContainer::showPopupMenu(listObject* object) {
  QMenu menu;
  if (!fillPopupMenu(menu, object)) return;
  // The cursor goes to the clicked item before the choice is run, because executeCommand works on
  // the cursored item and not on the one clicked.
  if (object) setCursor(object);
  QAction* chosen = menu.exec(QCursor::pos());
  // Closing the menu without a choice gives null, though the cursor has already moved.
  if (!chosen) return;
  runFrameCommand(static_cast<unsigned long>(chosen->data().toULongLong()));
}

void listContainer::runFrameCommand(unsigned long id) {
  // With a frame the command goes there first, so the frame can handle those commands the
  // container does nothing for. A container without a frame runs it directly.
  if (listWindow_)
    listWindow_->runCommand(id);
  else
    executeCommand(id, handle());
}
