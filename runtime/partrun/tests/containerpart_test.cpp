// The container control through the library's entries: its columns and
// view from the record, items added by definition texts with their cells,
// the current item and column, ids, removal and deletion, sorting, the tree
// and the events the control tells.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/testsupport/testsupport.h"
#include "runtime/partrun/composite/containerpart.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/containertypes.h"
#include "runtime/partrun/tests/partattributes.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::number;
using testing::setNumber;
using testing::setText;
using testing::textOf;

// Columns of the kinds 1, 3, 4 and 3 (the letters T, S, I, S), the details
// view (kind 3 with its flag), SELECT and EXPANDED linked.
std::string containerRecord(const char* view) {
  return std::string("BOX Win1 7 0 393216 10 250 380 200 0 0 0 0 0 1 1 0 0 %&Parts&% 1 0 1 0 1 %&&% 0 0 9 0 0 0 0 0 "
                     "0 5 ") +
         view +
         " 4 %&1 Name 120 0 0&% %&3 First_one 80 0 0&% %&4 Icon 40 0 0&% %&3 Second 80 0 0&% 2 SELECT 0 PICKED -1 "
         "EXPANDED 0 OPENED -1";
}

class ContainerPart : public ::testing::Test {
protected:
  void SetUp() override {
    frame = made_.make("KAPESFrameWindow", testing::kFrameRecord, nullptr);
    box = dynamic_cast<ContainerControlDControl*>(made_.make("KAPESContainerControl", containerRecord("3 1"), frame));
    ASSERT_TRUE(box);
    for (const char* name : {"box.bmp", "b.bmp"}) {
      QImage picture(16, 16, QImage::Format_RGB32);
      picture.fill(0x3060A0);
      ASSERT_TRUE(picture.save(QString::fromStdString((dir.path() / name).string()), "BMP"));
    }
    component.events.clear();
  }
  std::string file(const char* name) { return (dir.path() / name).string(); }
  std::string definition(const std::string& words) {
    std::string out = words;
    for (const char* name : {"box.bmp", "b.bmp"})
      for (std::size_t at = out.find(std::string(" ") + name); at != std::string::npos;
           at = out.find(std::string(" ") + name, at + 2))
        out.replace(at + 1, std::string(name).size(), file(name));
    return out;
  }
  std::int32_t add(const std::string& words) { return setText(*box, "ADDITEM", definition(words)); }
  std::int32_t ask(const char* name, std::int32_t& value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return box->queryAttributeValue(name, &type, &value);
  }
  std::string cellAt(std::int32_t column) {
    EXPECT_EQ(setNumber(*box, "COLNUMBER", column), 0);
    return textOf(*box, "CELL");
  }
  QTreeWidget* rows() { return static_cast<QTreeWidget*>(box->control().impl().widget.data()); }
  // The first button pressed, released or double-clicked at a point of the rows.
  void mouse(QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(rows()->viewport()->mapToGlobal(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows()->viewport(), &e);
  }
  std::vector<std::string> eventsOfBox() {
    std::vector<std::string> out;
    for (const std::string& e : component.events)
      if (e.rfind("EVENT BOX ", 0) == 0) out.push_back(e.substr(10));
    return out;
  }

  testsupport::TempDir dir{"containerpart"};
  ComponentDouble component;
  testing::MadeParts made_{component};
  controlkit::DControl* frame = nullptr;
  ContainerControlDControl* box = nullptr;
};

// The record's style words reach the container as they reach every other
// control: whether the Tab key stops at it.
TEST_F(ContainerPart, TheStyleWordsSetTheTabStop) {
  const struct {
    const char* style;
    bool tabStop;
  } cases[] = {{"131072", true}, {"0", false}};
  int id = 70;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    std::string record = containerRecord("3 1");
    record.replace(record.find(" 0 0 0 0 "), 9, std::string(" 0 0 ") + c.style + " 0 ");
    record.replace(record.find(" 7 "), 3, " " + std::to_string(id++) + " ");
    controlkit::DControl* box = made_.make("KAPESContainerControl", record, frame);
    ASSERT_TRUE(box);
    auto* control = dynamic_cast<IControl*>(box->window());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->isTabStop(), c.tabStop);
  }
}

TEST_F(ContainerPart, TheRecordGivesTheColumnsViewAndTitle) {
  EXPECT_EQ(box->columnTypes(), "TSIS");
  EXPECT_EQ(number(*box, "VIEW"), 3);
  EXPECT_TRUE(box->control().isDetailsView());
  EXPECT_EQ(box->control().columnAt(1)->headingText(), IString("First one"));
  EXPECT_EQ(box->control().columnWidth(0), 120u);
  EXPECT_EQ(textOf(*box, "LABEL"), "resolved Parts");
  // View 3 without its flag selects none: the control keeps its tree.
  auto* other = dynamic_cast<ContainerControlDControl*>(
      made_.make("KAPESContainerControl", containerRecord("3 0"), frame));
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->control().isTreeView());
}

TEST_F(ContainerPart, AnItemsWordsFillItsTextIconAndColumns) {
  ASSERT_EQ(add("7 Big_box box.bmp 0 first b.bmp second extra words"), 0);
  ASSERT_EQ(setNumber(*box, "ITEMID", 7), 0);
  EXPECT_EQ(cellAt(4), "second");
  EXPECT_EQ(cellAt(3), file("b.bmp"));
  EXPECT_EQ(cellAt(2), "first");
  EXPECT_EQ(cellAt(1), "Big box");
  EXPECT_EQ(textOf(*box, "ITEMICON"), file("box.bmp"));
  EXPECT_EQ(box->control().columnAt(1)->dataIndex(), 0u);
  EXPECT_EQ(box->findItem(7)->columnText(box->control().columnAt(3)->dataIndex()), IString("second"));
  // In the details view a text cell opens for editing; an icon cell has none.
  ASSERT_EQ(setNumber(*box, "COLNUMBER", 3), 0);
  EXPECT_EQ(setNumber(*box, "EDITITEM", 7), 6);
  EXPECT_EQ(box->control().editField(), nullptr);
  ASSERT_EQ(setNumber(*box, "COLNUMBER", 4), 0);
  EXPECT_EQ(setNumber(*box, "EDITITEM", 7), 0);
  EXPECT_NE(box->control().editField(), nullptr);
  box->control().endEdit();
  // A cell keeps the delimiters a definition turns into blanks.
  ASSERT_EQ(setNumber(*box, "COLNUMBER", 2), 0);
  ASSERT_EQ(setText(*box, "SETCELL", "one_two"), 0);
  EXPECT_EQ(textOf(*box, "CELL"), "one_two");
  // An icon cell takes only a file that gives an icon.
  ASSERT_EQ(setNumber(*box, "COLNUMBER", 3), 0);
  EXPECT_EQ(setText(*box, "SETCELL", file("missing.bmp")), 39);
  EXPECT_EQ(textOf(*box, "CELL"), file("b.bmp"));
}

TEST_F(ContainerPart, DefinitionsThatFailAreRefusedOrKeptAsTheyShould) {
  EXPECT_EQ(add("0 Nothing"), 39);
  EXPECT_EQ(add("Nine Nothing"), 39);
  EXPECT_EQ(number(*box, "COUNT"), 0);
  EXPECT_EQ(add("5"), 0);
  ASSERT_EQ(setNumber(*box, "ITEMID", 5), 0);
  EXPECT_EQ(textOf(*box, "ITEMTEXT"), "");
  EXPECT_EQ(number(*box, "PARENTID"), 0);
  // An icon column whose file gives no icon: refused, yet the item stays.
  EXPECT_EQ(add("6 Six box.bmp 0 a missing.bmp b"), 39);
  EXPECT_EQ(number(*box, "COUNT"), 2);
  // An unknown parent leaves the item at the top, keeping the id.
  EXPECT_EQ(add("8 Eight none 99"), 0);
  ASSERT_EQ(setNumber(*box, "ITEMID", 8), 0);
  EXPECT_EQ(number(*box, "PARENTID"), 99);
  EXPECT_EQ(textOf(*box, "ITEMICON"), "");
  EXPECT_EQ(box->control().parentOf(box->findItem(8)), nullptr);
}

TEST_F(ContainerPart, IdsCountFromOneAndAWholeDeletionStartsThemAgain) {
  std::int32_t id = 0;
  for (std::int32_t expected : {1, 2, 3}) {
    ASSERT_EQ(ask("NEWITEMID", id), 0);
    EXPECT_EQ(id, expected);
  }
  ASSERT_EQ(add("10 Ten"), 0);
  ASSERT_EQ(ask("NEWITEMID", id), 0);
  EXPECT_EQ(id, 4);
  ASSERT_EQ(setNumber(*box, "REMOVEITEM", 0), 0);
  EXPECT_EQ(number(*box, "COUNT"), 0);
  EXPECT_EQ(box->findItem(10), nullptr);
  ASSERT_EQ(ask("NEWITEMID", id), 0);
  EXPECT_EQ(id, 5);
  ASSERT_EQ(add("3 Three"), 0);
  ASSERT_EQ(setNumber(*box, "DELETEITEM", 0), 0);
  ASSERT_EQ(ask("NEWITEMID", id), 0);
  EXPECT_EQ(id, 1);
  EXPECT_EQ(number(*box, "ITEMID"), 0);
}

TEST_F(ContainerPart, TheCurrentItemAndColumnAreCheckedWhereTheyAreUsed) {
  ASSERT_EQ(add("1 One"), 0);
  ASSERT_EQ(setNumber(*box, "ITEMID", 42), 0);
  std::int32_t value = 0;
  for (const char* name : {"SELECTED", "COLLAPSED", "INUSE"}) EXPECT_EQ(ask(name, value), 6) << name;
  IString text;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  EXPECT_EQ(box->queryAttributeValue("ITEMTEXT", &type, &text), 6);
  EXPECT_EQ(box->queryAttributeValue("CELL", &type, &text), 6);
  EXPECT_EQ(setText(*box, "SETTEXT", "x"), 6);
  EXPECT_EQ(textOf(*box, "ANCESTORS"), "");
  struct ByIdCase {
    const char* name;
    std::int32_t id, code;
  };
  const ByIdCase byId[] = {{"SELECTITEM", 42, 6}, {"EDITITEM", 42, 6}, {"REMOVEITEM", 42, 6},
                           {"DELETEITEM", 42, 6}, {"SCROLLTO", 42, 39}, {"SELECTITEM", 0, 6},
                           {"EDITITEM", 0, 39}};
  for (const ByIdCase& c : byId) EXPECT_EQ(setNumber(*box, c.name, c.id), c.code) << c.name << " " << c.id;
  EXPECT_EQ(number(*box, "COUNT"), 1);
  // The current column stays when a column out of range is asked for.
  ASSERT_EQ(setNumber(*box, "COLNUMBER", 2), 0);
  EXPECT_EQ(setNumber(*box, "COLNUMBER", 0), 39);
  EXPECT_EQ(setNumber(*box, "COLNUMBER", 5), 39);
  // A view outside 1 to 4 is refused; any arrangement is taken, one the
  // part does not know does nothing.
  const std::int32_t view = number(*box, "VIEW");
  for (const std::int32_t v : {0, 5}) {
    EXPECT_EQ(setNumber(*box, "VIEW", v), 39) << v;
    EXPECT_EQ(number(*box, "VIEW"), view) << v;
  }
  for (const std::int32_t arrange : {1, 2, 3, 4}) EXPECT_EQ(setNumber(*box, "ARRANGE", arrange), 0) << arrange;
  ASSERT_EQ(setNumber(*box, "ITEMID", 1), 0);
  EXPECT_EQ(textOf(*box, "CELL"), "");
  ASSERT_EQ(setText(*box, "SETCELL", "value"), 0);
  EXPECT_EQ(box->findItem(1)->columnTexts[0], IString("value"));
  // The delimiter takes a text's first character; an empty text keeps it.
  ASSERT_EQ(setText(*box, "ITEMDELIM", "ab"), 0);
  ASSERT_EQ(setText(*box, "ITEMDELIM", ""), 0);
  EXPECT_EQ(textOf(*box, "ITEMDELIM"), "a");
}

TEST_F(ContainerPart, ItemsSortByTheirTextsValuesOrIconFiles) {
  // Icon files sort by their names: ".../b.bmp" before ".../box.bmp".
  ASSERT_EQ(add("1 pear box.bmp 0 b b.bmp z"), 0);
  ASSERT_EQ(add("2 apple b.bmp 0 c box.bmp y"), 0);
  ASSERT_EQ(add("3 fig box.bmp 0 a b.bmp x"), 0);
  auto order = [&] {
    std::string ids;
    for (IContainerObject* o : box->control().childrenOf(nullptr)) ids += std::to_string(static_cast<ContainerItem*>(o)->id);
    return ids;
  };
  struct Case {
    const char* attribute;
    std::int32_t column;
    const char* order;
  };
  const Case cases[] = {{"SORTUP", 1, "231"}, {"SORTDOWN", 1, "132"}, {"SORTUP", 2, "312"},
                        {"SORTUP", 4, "321"}, {"SORTUP", 3, "312"},   {"SORTUP", 5, "312"},
                        {"SORTDOWN", 0, "312"}};
  for (const Case& c : cases) {
    ASSERT_EQ(setNumber(*box, c.attribute, c.column), 0);
    EXPECT_EQ(order(), c.order) << c.attribute << " " << c.column;
  }
  // A branch open before the sort stays open, and the program hears of no
  // opening.
  ASSERT_EQ(setNumber(*box, "VIEW", 2), 0);
  ASSERT_EQ(add("4 kiwi none 1"), 0);
  ASSERT_TRUE(box->control().isExpanded(box->findItem(1)));
  component.events.clear();
  ASSERT_EQ(setNumber(*box, "SORTUP", 1), 0);
  EXPECT_TRUE(box->control().isExpanded(box->findItem(1)));
  EXPECT_TRUE(eventsOfBox().empty());
}

TEST_F(ContainerPart, TheTreeTellsItsBranchesAndTheProgramHearsSelectAndPopUp) {
  ASSERT_EQ(setNumber(*box, "VIEW", 2), 0);
  ASSERT_EQ(add("1 Root"), 0);
  ASSERT_EQ(add("2 Child none 1"), 0);
  ASSERT_EQ(add("3 Grandchild none 2"), 0);
  ASSERT_EQ(setNumber(*box, "ITEMID", 3), 0);
  EXPECT_EQ(textOf(*box, "ANCESTORS"), "2 1");
  ASSERT_EQ(setNumber(*box, "ITEMID", 0), 0);
  EXPECT_EQ(textOf(*box, "CHILDREN"), "1 ");
  EXPECT_EQ(number(*box, "CHILDCOUNT"), 1);
  // Collapsing and expanding as the user does makes the branch current.
  box->control().collapse(box->findItem(2));
  ASSERT_EQ(setNumber(*box, "ITEMID", 1), 0);
  box->control().expand(box->findItem(2));
  EXPECT_EQ(number(*box, "ITEMID"), 2);
  EXPECT_EQ(number(*box, "COLLAPSED"), 0);
  ASSERT_EQ(setNumber(*box, "EXPANDED", 0), 0);
  EXPECT_EQ(number(*box, "COLLAPSED"), 1);
  component.events.clear();
  ASSERT_EQ(setNumber(*box, "SELECTITEM", 3), 0);
  box->control().requestPopUp(box->findItem(1));
  EXPECT_TRUE(box->control().isSelected(box->findItem(1)));
  EXPECT_EQ(eventsOfBox(), (std::vector<std::string>{"SELECT", "SELECT", "POPUP"}));
  // The item's id is its unsigned INDEX.
  EXPECT_NE(std::find(component.unsignedValues.begin(), component.unsignedValues.end(), "POPUP INDEX=1"),
            component.unsignedValues.end());
  ASSERT_EQ(setNumber(*box, "SELECTITEM", 1), 0);
  EXPECT_EQ(eventsOfBox().size(), 3u);
  // Deleting an item frees what lies below it too.
  ASSERT_EQ(setNumber(*box, "DELETEITEM", 2), 0);
  EXPECT_EQ(box->findItem(3), nullptr);
  EXPECT_EQ(number(*box, "COUNT"), 1);
  // Outside the tree view EXPANDED does nothing; a selection cleared
  // everywhere only in the details view.
  ASSERT_EQ(setNumber(*box, "VIEW", 3), 0);
  EXPECT_EQ(setNumber(*box, "DESELECT", 0), 0);
  ASSERT_EQ(setNumber(*box, "VIEW", 1), 0);
  EXPECT_EQ(setNumber(*box, "DESELECT", 0), 6);
  EXPECT_EQ(number(*box, "VIEW"), 1);
}

}  // namespace
}  // namespace partrun

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QTreeWidget>

#include "platform/classlib/gui/windowimpl.h"

namespace partrun {
namespace {

// INUSE is the control's own in-use emphasis of the current item.
TEST_F(ContainerPart, InUseIsTheControlsEmphasisOfTheCurrentItem) {
  ASSERT_EQ(add("1 One"), 0);
  ASSERT_EQ(setNumber(*box, "ITEMID", 1), 0);
  for (std::int32_t inUse : {1, 0}) {
    ASSERT_EQ(setNumber(*box, "INUSE", inUse), 0);
    EXPECT_EQ(box->control().isInUse(box->findItem(1)), inUse != 0);
    EXPECT_EQ(number(*box, "INUSE"), inUse);
  }
  box->control().setInUse(box->findItem(1));
  EXPECT_EQ(number(*box, "INUSE"), 1);
}

// Views 1 and 4 show the items as icons, 2 as a tree, 3 with columns; VIEW
// answers the view asked for.
TEST_F(ContainerPart, EachViewShowsItsPresentation) {
  struct Case {
    std::int32_t view;
    bool icons, tree, details;
  };
  for (const Case& c : {Case{1, true, false, false}, Case{2, false, true, false}, Case{3, false, false, true},
                        Case{4, true, false, false}}) {
    ASSERT_EQ(setNumber(*box, "VIEW", c.view), 0);
    EXPECT_EQ(box->control().isIconView(), c.icons) << c.view;
    EXPECT_EQ(box->control().isTreeView(), c.tree) << c.view;
    EXPECT_EQ(box->control().isDetailsView(), c.details) << c.view;
    EXPECT_EQ(number(*box, "VIEW"), c.view);
  }
}

// The second creation switch lets several items be selected in the tree
// too; off, the details view still selects a range.
TEST_F(ContainerPart, TheSecondSwitchLetsTheTreeSelectSeveralItems) {
  auto* tree = static_cast<QTreeWidget*>(box->control().impl().widget.data());
  struct Case {
    std::int32_t multiple;
    std::int32_t view;
    QAbstractItemView::SelectionMode mode;
  };
  for (const Case& c : {Case{1, 2, QAbstractItemView::ExtendedSelection}, Case{0, 2, QAbstractItemView::SingleSelection},
                        Case{0, 3, QAbstractItemView::ExtendedSelection}, Case{1, 3, QAbstractItemView::ExtendedSelection}}) {
    ASSERT_EQ(setNumber(*box, "MULTSELECT", c.multiple), 0);
    ASSERT_EQ(setNumber(*box, "VIEW", c.view), 0);
    EXPECT_EQ(tree->selectionMode(), c.mode) << c.multiple << " " << c.view;
  }
}

// The user's presses on the rows, a double click's enter after its release,
// the Enter key's at once, and a heading chosen.
TEST_F(ContainerPart, PressesEntersAndHeadingsAsTheUserGivesThem) {
  box->attachOptionalHandlers();
  ASSERT_EQ(setNumber(*box, "VIEW", 3), 0);
  ASSERT_EQ(add("1 One"), 0);
  ASSERT_EQ(add("2 Two"), 0);
  auto* tree = static_cast<QTreeWidget*>(box->control().impl().widget.data());
  tree->resize(300, 200);
  QApplication::processEvents();
  const QPoint one = tree->visualItemRect(tree->topLevelItem(0)).center();
  const QPoint two = tree->visualItemRect(tree->topLevelItem(1)).center();
  box->control().setSelected(box->findItem(1)).setSelected(box->findItem(2));
  component.events.clear();
  // A press on a selected item is the part's: the selection stays whole.
  mouse(QEvent::MouseButtonPress, one);
  mouse(QEvent::MouseButtonRelease, one);
  EXPECT_TRUE(box->control().isSelected(box->findItem(1)));
  EXPECT_TRUE(box->control().isSelected(box->findItem(2)));
  box->control().deselectAll().setSelected(box->findItem(1));
  component.events.clear();
  // On another item the control selects it; a double click's ENTER comes
  // once its button is up.
  component.events.clear();
  mouse(QEvent::MouseButtonPress, two);
  mouse(QEvent::MouseButtonRelease, two);
  EXPECT_TRUE(box->control().isSelected(box->findItem(2)));
  mouse(QEvent::MouseButtonDblClick, two);
  const std::vector<std::string> beforeRelease = eventsOfBox();
  EXPECT_EQ(std::count(beforeRelease.begin(), beforeRelease.end(), "ENTER"), 0);
  mouse(QEvent::MouseButtonRelease, two);
  const std::vector<std::string> after = eventsOfBox();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), "ENTER");
  // The Enter key's enter goes at once.
  component.events.clear();
  tree->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(tree, &enter);
  const std::vector<std::string> keyed = eventsOfBox();
  EXPECT_NE(std::find(keyed.begin(), keyed.end(), "ENTER"), keyed.end());
  // A heading of the details view: the column event, its column from 1 an
  // unsigned number that a signed question gets too.
  component.events.clear();
  std::vector<std::string> column;
  component.whileRouted = [&](controlkit::DEvent& event) {
    std::uint32_t unsignedColumn = 0;
    std::int32_t signedColumn = 0;
    auto* routed = dynamic_cast<controlkit::VEvent*>(&event);
    const std::int32_t asUnsigned = event.queryAttributeValue("COLNUMBER", controlkit::VUV_ULONG, &unsignedColumn);
    const std::int32_t asSigned = event.queryAttributeValue("COLNUMBER", controlkit::VUV_LONG, &signedColumn);
    column = {std::to_string(routed ? routed->event().eventId() : 0),
              std::to_string(event.queryAttributeType("COLNUMBER")),
              std::to_string(asUnsigned) + "=" + std::to_string(unsignedColumn),
              std::to_string(asSigned) + "=" + std::to_string(signedColumn)};
  };
  emit tree->header()->sectionClicked(1);
  component.whileRouted = nullptr;
  EXPECT_EQ(eventsOfBox(), (std::vector<std::string>{"COLSELECT"}));
  EXPECT_EQ(column, (std::vector<std::string>{"2050", "2", "1=2", "1=2"}));
}

// An action that takes the button's release (MOUSEUP or CLICK) does not
// keep the double click's ENTER from that release, and the next click's
// release brings none.
TEST_F(ContainerPart, ADoubleClicksEnterComesWithItsReleaseWhenAnActionTakesIt) {
  box->attachOptionalHandlers();
  ASSERT_EQ(add("1 One"), 0);
  rows()->resize(300, 200);
  QApplication::processEvents();
  const QPoint one = rows()->visualItemRect(rows()->topLevelItem(0)).center();
  // The actions take the release and the click, not the double click.
  component.whileRouted = [&](controlkit::DEvent& event) {
    const std::string name = event.queryEventName();
    component.handles = name == "MOUSEUP" || name == "CLICK" ? 1 : 0;
  };
  mouse(QEvent::MouseButtonPress, one);
  mouse(QEvent::MouseButtonRelease, one);
  component.events.clear();
  mouse(QEvent::MouseButtonDblClick, one);
  mouse(QEvent::MouseButtonRelease, one);
  EXPECT_EQ(eventsOfBox(), (std::vector<std::string>{"DBLCLICK", "MOUSEUP", "CLICK", "ENTER"}));
  component.events.clear();
  mouse(QEvent::MouseButtonPress, one);
  mouse(QEvent::MouseButtonRelease, one);
  EXPECT_EQ(eventsOfBox(), (std::vector<std::string>{"MOUSEDOWN", "MOUSEUP", "CLICK"}));
}

// SPACING puts room below every row and answers it; DISPLAYSET sets how far
// each level of the tree stands in.
TEST_F(ContainerPart, SpacingSeparatesTheRowsAndTheDisplaySettingIndentsTheTree) {
  ASSERT_EQ(setNumber(*box, "VIEW", 2), 0);
  ASSERT_EQ(add("1 One"), 0);
  ASSERT_EQ(add("2 Two none 1"), 0);
  rows()->resize(300, 200);
  QApplication::processEvents();
  QTreeWidgetItem* one = rows()->topLevelItem(0);
  QTreeWidgetItem* two = one->child(0);
  const int height = rows()->visualItemRect(one).height();
  const int stepIn = rows()->visualItemRect(two).left() - rows()->visualItemRect(one).left();
  std::int32_t spacing = -1;
  ASSERT_EQ(ask("SPACING", spacing), 0);
  EXPECT_EQ(spacing, 0);
  ASSERT_EQ(setNumber(*box, "SPACING", 12), 0);
  ASSERT_EQ(ask("SPACING", spacing), 0);
  EXPECT_EQ(spacing, 12);
  ASSERT_EQ(setNumber(*box, "DISPLAYSET", 50), 0);
  QApplication::processEvents();
  EXPECT_EQ(rows()->visualItemRect(one).height(), height + 12);
  EXPECT_EQ(rows()->visualItemRect(two).left() - rows()->visualItemRect(one).left(), 50);
  EXPECT_NE(stepIn, 50);
}

// The icons an item's words name show: the item's own beside its text in
// the tree, and in the details view the item's icon column ("C") and each
// icon column ("I") its slot's picture; a changed icon shows at once. An
// icon column's heading word that names an icon file heads it with the
// icon, another word is its text; the data style aligns the cells.
TEST_F(ContainerPart, ItemsShowTheirIconsAndHeadingsTheirPictures) {
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(0xC02020);
  ASSERT_TRUE(red.save(QString::fromStdString(file("red.bmp")), "BMP"));
  box->addColumn(2, IString(file("red.bmp").c_str()), 40, 0x11, 0x40);
  box->addColumn(4, IString("Pictures"), 40, 0, 0x20);
  ASSERT_EQ(box->columnTypes(), "TSISCI");
  struct Heading {
    int column;
    const char* text;
    bool icon;
    IContainerColumn::Alignment across;
  };
  for (const Heading& h : std::vector<Heading>{{0, "Name", false, IContainerColumn::left},
                                               {4, "", true, IContainerColumn::right},
                                               {5, "Pictures", false, IContainerColumn::centred}}) {
    const IContainerColumn* column = box->control().columnAt(static_cast<unsigned long>(h.column));
    EXPECT_EQ(column->headingText(), IString(h.text)) << h.column;
    EXPECT_EQ(!column->headingIcon().isNull(), h.icon) << h.column;
    EXPECT_EQ(column->dataAlignment(), h.across) << h.column;
  }

  ASSERT_EQ(add("7 Big_box " + file("red.bmp") + " 0 first b.bmp second " + file("red.bmp")), 0);
  auto* tree = static_cast<QTreeWidget*>(box->control().impl().widget.data());
  auto colourAt = [tree](int column) -> QRgb {
    const QIcon icon = tree->topLevelItem(0)->icon(column);
    return icon.isNull() ? 0 : icon.pixmap(16, 16).toImage().pixel(8, 8) & 0xFFFFFF;
  };
  struct Cell {
    int column;
    QRgb colour;  // 0: no icon
  };
  for (const Cell& c : std::vector<Cell>{{0, 0}, {1, 0}, {2, 0x3060A0}, {3, 0}, {4, 0xC02020}, {5, 0xC02020}})
    EXPECT_EQ(colourAt(c.column), c.colour) << "column " << c.column;
  EXPECT_EQ(tree->topLevelItem(0)->textAlignment(4) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  ASSERT_EQ(setNumber(*box, "ITEMID", 7), 0);
  ASSERT_EQ(setNumber(*box, "COLNUMBER", 5), 0);
  ASSERT_EQ(setText(*box, "SETCELL", file("box.bmp")), 0);
  EXPECT_EQ(colourAt(4), 0x3060A0u);
  ASSERT_EQ(setNumber(*box, "VIEW", 2), 0);
  EXPECT_EQ(colourAt(0), 0x3060A0u);
  ASSERT_EQ(setText(*box, "SETICON", file("red.bmp")), 0);
  EXPECT_EQ(colourAt(0), 0xC02020u);
}

TEST_F(ContainerPart, SortingInTheDetailsViewKeepsTheTreesOpenBranches) {
  ASSERT_EQ(setNumber(*box, "VIEW", 2), 0);
  ASSERT_EQ(add("2 Zed"), 0);
  ASSERT_EQ(add("3 Below none 2"), 0);
  ASSERT_EQ(add("1 Alpha"), 0);
  ASSERT_TRUE(box->control().isExpanded(box->findItem(2)));
  ASSERT_EQ(setNumber(*box, "VIEW", 3), 0);
  ASSERT_EQ(setNumber(*box, "SORTUP", 0), 0);
  ASSERT_EQ(setNumber(*box, "VIEW", 2), 0);
  EXPECT_TRUE(box->control().isExpanded(box->findItem(2)));
}

}  // namespace
}  // namespace partrun
