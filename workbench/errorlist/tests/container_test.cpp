// The list container on its own, as the designer's source page drives it
// without a list frame: its items read from events-file records, the file
// table, the order of the messages under a file, and the edits of the tree,
// each checked against the rows the tree control shows.
#include <QMenu>
#include <QTreeWidget>

#include "platform/classlib/gui/iframe.h"
#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace {

using listtest::ListTest;

// The container with the tree control it shows.
class ShownContainer : public listContainer {
public:
  ShownContainer(IWindow* page, ListWindowType kind) : listContainer(2001, page, page, nullptr, nullptr, kind) {}
  QTreeWidget* tree() const { return qobject_cast<QTreeWidget*>(ownWidget()); }
  // The rows of the control: files and, indented, their messages.
  std::vector<std::string> shownRows() const {
    std::vector<std::string> out;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
      QTreeWidgetItem* file = tree()->topLevelItem(i);
      out.push_back(file->text(0).toStdString());
      for (int j = 0; j < file->childCount(); ++j) out.push_back("  " + file->child(j)->text(0).toStdString());
    }
    return out;
  }
  // The same from the container's own tables.
  std::vector<std::string> tableRows() const {
    std::vector<std::string> out;
    for (listFileObject* f : files()) {
      out.push_back(f->text().str());
      for (listStringObject* m : f->messages()) out.push_back("  " + m->text().str());
    }
    return out;
  }
};

// An events-file message record: words 6 to 10 are start line, start
// column, end line, end column and message id.
IString record(long startLine, int startColumn, long endLine, int endColumn, const char* id) {
  return IString(("ERROR 0 1 0 000 " + std::to_string(startLine) + " " + std::to_string(startColumn) + " " +
                  std::to_string(endLine) + " " + std::to_string(endColumn) + " " + id + " S 30 005 text")
                     .c_str());
}

listStringObject* message(const char* text, long line, int column) {
  return new listStringObject(text, record(line, column, line, column + 3, "RNF7030"), 1);
}

TEST_F(ListTest, AMessageTakesItsPlaceFromItsRecordAndItsPictureFromItsIdAndClass) {
  struct Case {
    long startLine;
    long endLine;
    const char* id;
    int severityClass;
    long wantStart, wantEnd;
    unsigned long picture;
  };
  const Case cases[] = {
      {12, 14, "RNF7030", 0, 12, 14, errorlist::icon::kClass0},
      {12, 14, "RNF7030", 2, 12, 14, errorlist::icon::kClass2},
      {12, 14, "RNF7030", 1, 12, 14, 0},
      // A found line's picture whatever its class.
      {3, 3, "FNDSTR0001", 2, 3, 3, errorlist::icon::kHit},
      // A start line above 2,000,000,000 stands for none: both lines 0.
      {2000000001, 40, "RNF7030", 1, 0, 0, 0},
      {2000000000, 40, "RNF7030", 1, 2000000000, 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " line " + std::to_string(c.startLine) + " class " +
                 std::to_string(c.severityClass));
    listStringObject m("row", record(c.startLine, 7, c.endLine, 9, c.id), c.severityClass);
    EXPECT_EQ(m.startLine(), c.wantStart);
    EXPECT_EQ(m.endLine(), c.wantEnd);
    EXPECT_EQ(m.startColumn(), 7);
    EXPECT_EQ(m.endColumn(), 9);
    EXPECT_EQ(m.messageId().str(), c.id);
    EXPECT_EQ(m.markId().str(), "");
    EXPECT_EQ(m.icon(), c.picture);
  }
  // The row of a file whose messages the filter took.
  listStringObject placeholder;
  EXPECT_EQ(placeholder.text().str(), "No messages of the chosen severities.");
  EXPECT_EQ(placeholder.startLine() + placeholder.endLine() + placeholder.startColumn() + placeholder.endColumn(), 0);
  EXPECT_EQ(placeholder.messageId().str(), "");
}

TEST_F(ListTest, AListWithoutAFrameKeepsItsSettingsAndShowsNothingOfAFrame) {
  IFrameWindow page("source page");
  ShownContainer list(&page, sourcePageErrors);
  EXPECT_EQ(list.listWindow(), nullptr);
  EXPECT_EQ(list.isErrorList(), 1);
  EXPECT_EQ(list.getMessageInsertionSetting(), insertSelected);
  EXPECT_EQ(list.getSeverityFilter().str(), "IWEST");
  EXPECT_EQ(list.getAutoRefresh(), 1);
  EXPECT_EQ(list.isPopulated() + list.isEventsFileLoaded() + list.ignoringMarks(), 0);
  EXPECT_FALSE(list.isPopulatedwithValidMessages());
  // Every frame operation is skipped; the message box is none and answers 0.
  list.setInfoAreaText("nowhere");
  list.setInfoAreaText(errorlist::text::kBeyondEnd, "12");
  list.setInfoAreaCommonText(errorlist::msg::kNotFound, "x");
  list.itemSelected(nullptr, 1);
  list.fileExpanded(1);
  list.setFocusToFrame();
  list.showHelp(17000);
  EXPECT_EQ(list.displayCommonErrorMessage(errorlist::msg::kLineBeyondEnd, 47018, "", ""), 0);
  EXPECT_TRUE(boxes.empty());
  // A file opened from a list without a frame sends nothing to an editor.
  auto* file = new listFileObject("/src/a.rpgle", 1, 0, 0, 0);
  list.addFileObject(file);
  EXPECT_EQ(file->openInEditor(list, 1), 0);

  ShownContainer search(&page, searchResults);
  EXPECT_EQ(search.isErrorList(), 0);
}

TEST_F(ListTest, FilesAreFoundByTheirIdAndMessagesStandInLineAndColumnOrder) {
  IFrameWindow page("source page");
  ShownContainer list(&page, compileErrors);
  EXPECT_EQ(list.indexOfFileId(1), -1);
  for (short id : {5, 9, 7}) list.addFileObject(new listFileObject(("file" + std::to_string(id)).c_str(), id, 0, 0, 0));
  EXPECT_EQ(list.indexOfFileId(7), 2);
  EXPECT_EQ(list.indexOfFileId(5), 0);
  EXPECT_EQ(list.indexOfFileId(9), 1);
  EXPECT_EQ(list.indexOfFileId(4), -1);

  struct Order {
    long lineA;
    int columnA;
    long lineB;
    int columnB;
    int want;
  };
  for (const Order& o : {Order{3, 9, 4, 1, -1}, Order{4, 1, 3, 9, 1}, Order{4, 2, 4, 6, -1}, Order{4, 6, 4, 2, 1},
                         Order{4, 6, 4, 6, 0}}) {
    listStringObject a("a", record(o.lineA, o.columnA, o.lineA, o.columnA, "X"), 1);
    listStringObject b("b", record(o.lineB, o.columnB, o.lineB, o.columnB, "X"), 1);
    EXPECT_EQ(listContainer::stringObjectCompare(&a, &b), o.want)
        << o.lineA << "/" << o.columnA << " against " << o.lineB << "/" << o.columnB;
  }

  // Adding before a message: the control's rows follow the file's table.
  listFileObject* file = list.files()[0];
  listStringObject* third = message("line 30", 30, 1);
  list.addStringObjectAsFirstChildOfFile(third, file);
  listStringObject* first = message("line 10", 10, 1);
  list.addStringObjectAsFirstChildOfFile(first, file);
  list.addStringObjectBefore(message("line 20", 20, 1), third, file);
  list.addStringObjectAsLastChildOfFile(message("line 40", 40, 1), file);
  EXPECT_EQ(list.lastChildOfFile(file)->text().str(), "line 40");
  EXPECT_EQ(list.lastChildOfFile(list.files()[1]), nullptr);
  EXPECT_TRUE(list.hasChildren(file));
  EXPECT_FALSE(list.hasChildren(list.files()[1]));
  EXPECT_FALSE(list.hasChildren(first));
  const std::vector<std::string> want = {"file5", "  line 10", "  line 20", "  line 30", "  line 40", "file9", "file7"};
  EXPECT_EQ(list.tableRows(), want);
  EXPECT_EQ(list.shownRows(), want);
}

TEST_F(ListTest, RemovingMessagesAndFilesKeepsTheTreeAndTheFileTableTogether) {
  IFrameWindow page("source page");
  ShownContainer list(&page, compileErrors);
  auto* a = new listFileObject("a", 1, 0, 0, 0);
  auto* b = new listFileObject("b", 2, 0, 0, 0);
  auto* c = new listFileObject("c", 3, 0, 0, 0);
  for (listFileObject* f : {a, b, c}) list.addFileObject(f);
  listStringObject* a1 = message("a1", 1, 1);
  listStringObject* a2 = message("a2", 2, 1);
  list.addStringObjectAsLastChildOfFile(a1, a);
  list.addStringObjectAsLastChildOfFile(a2, a);
  listStringObject* c1 = message("c1", 1, 1);
  list.addStringObjectAsLastChildOfFile(c1, c);
  for (listFileObject* f : list.files()) f->changed = 0;

  // A message goes; its file stays while it has messages or is to be kept.
  list.removeStringObject(a1, a, 1);
  EXPECT_EQ(a->changed, 1);
  list.removeStringObject(c1, c, 0);
  EXPECT_EQ(list.tableRows(), (std::vector<std::string>{"a", "  a2", "b", "c"}));
  EXPECT_EQ(list.shownRows(), list.tableRows());
  // The last message of a file with dropEmptyFile takes the file along.
  list.removeStringObject(a2, a, 1);
  EXPECT_EQ(list.indexOfFileId(1), -1);
  EXPECT_EQ(list.tableRows(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(list.shownRows(), list.tableRows());

  // Files without messages go; the count of the files kept is the answer.
  auto* d = new listFileObject("d", 4, 0, 0, 0);
  list.addFileObject(d);
  list.addStringObjectAsLastChildOfFile(message("d1", 1, 1), d);
  EXPECT_EQ(list.removeCleanFiles(), 1);
  EXPECT_EQ(list.tableRows(), (std::vector<std::string>{"d", "  d1"}));
  EXPECT_EQ(list.shownRows(), list.tableRows());
  EXPECT_EQ(list.indexOfFileId(4), 0);
  EXPECT_EQ(list.indexOfFileId(2), -1);

  // Expanding every file expands only files with messages.
  auto* e = new listFileObject("e", 5, 0, 0, 0);
  list.addFileObject(e);
  EXPECT_EQ(list.expandAllFiles(1), 2);
  EXPECT_TRUE(list.isExpanded(d));
  EXPECT_FALSE(list.isExpanded(e));
  EXPECT_EQ(list.expandAllFiles(0), 2);
  EXPECT_FALSE(list.isExpanded(d));

  list.removeFileObject(d);
  EXPECT_EQ(list.tableRows(), (std::vector<std::string>{"e"}));
  EXPECT_EQ(list.shownRows(), list.tableRows());
}

TEST_F(ListTest, ChangingTheInsertionOptionMarksEveryFileOnlyWhenItDiffers) {
  IFrameWindow page("source page");
  ShownContainer list(&page, compileErrors);
  for (short id : {1, 2}) list.addFileObject(new listFileObject("f", id, 0, 0, 0));
  for (listFileObject* f : list.files()) f->insertionChanged = 0;
  list.setChangedMessageInsertion(insertSelected);
  for (listFileObject* f : list.files()) EXPECT_EQ(f->insertionChanged, 0);
  list.setChangedMessageInsertion(insertAll);
  EXPECT_EQ(list.getMessageInsertionSetting(), insertAll);
  for (listFileObject* f : list.files()) EXPECT_EQ(f->insertionChanged, 1);
}

}  // namespace

// The pop-up menus of each kind of list: over a message, over a file
// (collapse or expand as the file stands), and over the empty area once an
// events file is read; the divider (0 below) after a message menu's second
// entry and after the empty-area menu's separator in seventh place.
TEST_F(ListTest, PopUpMenusHoldTheirKindsEntries) {
  const std::string events =
      write("M.EVT", "TIMESTAMP 0 20261218070000\r\nPROCESSOR 1 0 1\r\nFILEID 1 1 0 5 A.dds 20261218 0\r\n"
                     "ERROR 1 1 1 0 3 1 3 4 DDS0001 E 20 1 in A\r\n");
  const auto entries = [](listContainer& list, listObject* object) {
    QMenu menu;
    std::vector<unsigned long> ids;
    if (!list.fillPopupMenu(menu, object)) return ids;
    for (QAction* a : menu.actions()) {
      const unsigned long id = a->data().toULongLong();
      ids.push_back(id == listContainer::menuDivider ? 0 : a->isSeparator() ? 1 : id);
    }
    return ids;
  };
  using namespace listtext;
  using ids = std::vector<unsigned long>;
  const ids errorsArea = {kSearchPopUpRefresh, kClearList, kSearchPopUpFind, kFindNext, kCollapseAll, kExpandAll, 1,
                          0, kInformation, kWarnings, kErrors, kSevereErrors, kTerminalErrors, kRefreshWhenChanged, 1,
                          kMarkOnly, kInsertSelectedMessage, kInsertAllMessages};
  ids pageArea = errorsArea;
  std::erase_if(pageArea, [](unsigned long id) { return id == kSearchPopUpFind || id == kFindNext; });
  const ids errorsMessage = {kPopUpOpen, kMessageHelp, 0, kInsertIntoSource, kPopUpRemove, kPopUpCopy};
  const struct {
    ListWindowType kind;
    ids message, area;
  } cases[] = {
      {compileErrors, errorsMessage, errorsArea},
      {sourcePageErrors, errorsMessage, pageArea},
      {searchResults, {kPopUpOpen, kPopUpRemove, kPopUpCopy},
       {kSearchPopUpRefresh, kClearList, kSearchPopUpFind, kFindNext, kCollapseAll, kExpandAll}},
  };
  IFrameWindow page("source page");
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ShownContainer list(&page, c.kind);
    EXPECT_EQ(entries(list, nullptr), ids{});  // nothing read yet: no menu
    ASSERT_EQ(list.populate(IString(events.c_str()), 0), 1);
    ASSERT_EQ(list.files().size(), 1u);
    listFileObject* file = list.files().front();
    ASSERT_FALSE(file->messages().empty());
    EXPECT_EQ(entries(list, file->messages().front()), c.message);
    list.setExpanded(file, false);
    EXPECT_EQ(entries(list, file), (ids{kSearchPopUpOpen, kSearchPopUpCopy, kSearchPopUpExpand, kSearchPopUpRemove}));
    list.setExpanded(file, true);
    EXPECT_EQ(entries(list, file), (ids{kSearchPopUpOpen, kSearchPopUpCopy, kSearchPopUpCollapse, kSearchPopUpRemove}));
    EXPECT_EQ(entries(list, nullptr), c.area);
  }
}
