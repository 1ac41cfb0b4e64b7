// The live list box part offscreen: items added and inserted piece by
// piece, their data texts, searching, selecting and the refusals of item
// numbers past the last item.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "runtime/partrun/controls/listbox.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

using testing::ComponentDouble;
using testing::PartDouble;

// The tests drive the part by attribute names through the static helpers, where code 0 means
// success. The part is a local of each test, so it is destroyed before the frame and the doubles
// it was given, which the fixture owns.
class ListBox : public ::testing::Test {
protected:
  void SetUp() override { frame = std::make_unique<IWindow>(1, nullptr); }
  // With hasData 1 a ';' parts an item's data from its text; with split 1 a '|' parts several
  // items in one value. The caller owns the part: object holds a plain pointer, which the next
  // call replaces.
  std::unique_ptr<ListBoxDControl> make(std::uint32_t selection, std::int32_t hasData, std::int32_t split) {
    auto part = std::make_unique<ListBoxDControl>(descriptorOf(controlkit::ClassEnum::ListBox), &object, "Win1",
                                                  "Items", 30, frame.get(), frame.get(), IRectangle(0, 0, 150, 120),
                                                  selection, &component, hasData, ';', split, '|');
    object.dcontrol = part.get();
    part->enableActions(1);
    return part;
  }
  static std::int32_t setNumber(ListBoxDControl& part, const char* name, std::int32_t value) {
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    return part.setAttributeValue(name, &type, &value);
  }
  static std::int32_t setText(ListBoxDControl& part, const char* name, const char* value) {
    IString text(value);
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    return part.setAttributeValue(name, &type, &text);
  }
  // The start value -99 comes back when the part writes nothing, so an unanswered read cannot pass
  // for a real 0.
  static std::int32_t number(ListBoxDControl& part, const char* name) {
    std::int32_t value = -99;
    VUV_ATTR_TYPE type = controlkit::VUV_ULONG;
    EXPECT_EQ(part.queryAttributeValue(name, &type, &value), 0) << name;
    return value;
  }
  // Unlike number(), this does not fail on a refusal; a caller who cares passes code. "untouched"
  // comes back when the part writes nothing, so an expected "" proves that an empty text was
  // written.
  static std::string text(ListBoxDControl& part, const char* name, std::int32_t* code = nullptr) {
    IString value("untouched");
    VUV_ATTR_TYPE type = controlkit::VUV_STRING;
    std::int32_t rc = part.queryAttributeValue(name, &type, &value);
    if (code) *code = rc;
    return value.str();
  }
  // Reads the list window itself, which counts from 0, while the part's attributes count from 1.
  static std::vector<std::string> items(ListBoxDControl& part) {
    std::vector<std::string> all;
    for (unsigned long i = 0; i < part.list().count(); ++i) all.push_back(part.list().itemText(i).str());
    return all;
  }

  ComponentDouble component;
  PartDouble object;
  std::unique_ptr<IWindow> frame;
};

TEST_F(ListBox, AddsAndInsertsPiecesWithTheirData) {
  auto list = make(0, 1, 1);
  // Empty pieces add nothing and blanks around a text are dropped, so this value gives two items:
  // Oslo with K1 and Bergen with K2.
  ASSERT_EQ(setText(*list, "ADDITEMEND", "|K1;Oslo||K2; Bergen |"), 0);
  // Without a ';' the whole piece is data, which leaves the third item's text empty.
  ASSERT_EQ(setText(*list, "ADDITEMEND", "nodata"), 0);
  EXPECT_EQ(items(*list), (std::vector<std::string>{"Oslo", "Bergen", ""}));
  setNumber(*list, "INDEX", 2);
  EXPECT_EQ(text(*list, "ITEMDATA"), "K2");
  setNumber(*list, "INDEX", 3);
  EXPECT_EQ(text(*list, "ITEMDATA"), "nodata");

  // Inserted before the current item, the pieces keep their order.
  ASSERT_EQ(setNumber(*list, "SEQUENCE", 3), 0);
  // The pieces go in before Bergen at position 2. INDEX stays 2 and now means Bodo, while Bergen
  // has moved to 4 and taken its K2 along.
  setNumber(*list, "INDEX", 2);
  ASSERT_EQ(setText(*list, "INSERTITEM", "K3;Bodo|K4;Molde"), 0);
  EXPECT_EQ(items(*list), (std::vector<std::string>{"Oslo", "Bodo", "Molde", "Bergen", ""}));
  EXPECT_EQ(number(*list, "INDEX"), 2);
  EXPECT_EQ(text(*list, "ITEMDATA"), "K3");
  setNumber(*list, "INDEX", 4);
  EXPECT_EQ(text(*list, "ITEMDATA"), "K2");
  // In order of their texts.
  ASSERT_EQ(setNumber(*list, "REMOVEITEM", 0), 0);
  // Sequence 1 places each piece by its text and keeps its data with it: b came second, but is
  // found at 1 with apple.
  setNumber(*list, "SEQUENCE", 1);
  setText(*list, "INSERTITEM", "a;pear|b;apple|c;fig");
  EXPECT_EQ(items(*list), (std::vector<std::string>{"apple", "fig", "pear"}));
  setNumber(*list, "INDEX", 1);
  EXPECT_EQ(text(*list, "ITEMDATA"), "b");
}

// A text dropped on the list becomes its last item, with an empty data entry.
TEST_F(ListBox, ADroppedTextBecomesTheLastItem) {
  auto list = make(0, 1, 0);
  ASSERT_EQ(setText(*list, "ADDITEMEND", "K1;First"), 0);
  ASSERT_EQ(setNumber(*list, "DROPENABLE", 1), 0);
  const IString dropped("Dropped");
  list->window()->sendEvent(ITextDragDrop::textDropped, 0, IEventData(const_cast<IString*>(&dropped)));
  EXPECT_EQ(items(*list), (std::vector<std::string>{"First", "Dropped"}));
  ASSERT_EQ(setNumber(*list, "INDEX", 2), 0);
  // A piece without ';' given to ADDITEMEND would have become data; a dropped text becomes the
  // item's text instead.
  EXPECT_EQ(text(*list, "ITEMDATA"), "");
}

TEST_F(ListBox, SearchesSelectsAndRefusesItemsThatAreNotThere) {
  auto list = make(ListBoxDControl::kMultipleSelection, 0, 0);
  for (const char* item : {"Alpha", "beta", "Gamma", "Delta", "beta two", "6", "7", "8", "9", "10"})
    setText(*list, "ADDITEMEND", item);
  setNumber(*list, "SEARCHTYPE", 1);
  ASSERT_EQ(setText(*list, "SEARCH", " beta "), 0);
  EXPECT_EQ(number(*list, "INDEX"), 2);
  setNumber(*list, "INDEX", 3);
  // The search goes on from position 3, so it passes over "beta" at 2 and finds "beta two" at 5.
  // Type 1 thus does not need the whole text to match.
  setText(*list, "SEARCH", "beta");
  EXPECT_EQ(number(*list, "INDEX"), 5);
  setNumber(*list, "CASE", 0);
  setNumber(*list, "SEARCHTYPE", 3);
  // Gamma at 3 is found although the position was 5, so items before the current one are reached
  // too. With CASE 1 the same text matches nothing, which sets INDEX to 0.
  setText(*list, "SEARCH", "GAMMA");
  EXPECT_EQ(number(*list, "INDEX"), 3);
  setNumber(*list, "CASE", 1);
  setText(*list, "SEARCH", "GAMMA");
  EXPECT_EQ(number(*list, "INDEX"), 0);
  // At no item: the item operations refuse instead of asking the list.
  std::int32_t code = 0;
  EXPECT_EQ(text(*list, "GETITEM", &code), "");
  EXPECT_EQ(code, 6);
  EXPECT_EQ(setText(*list, "SETITEM", "x"), 6);

  std::int32_t linkIndex = 5;
  VUV_ATTR_TYPE longType = controlkit::VUV_LONG;
  // Link queries return 1 when they answer, where attribute reads return 0. With nothing selected
  // the index is -1.
  ASSERT_EQ(list->queryLinkAttributeValue("INDEX", &longType, &linkIndex), 1);
  EXPECT_EQ(linkIndex, -1);
  ASSERT_EQ(setNumber(*list, "SELECTITEM", 3), 0);
  ASSERT_EQ(setNumber(*list, "SELECTITEM", 10), 0);
  // Each selected item takes six digits, counted from 1. Linked parts get the first selected item
  // counted from 0, so item 3 is their 2.
  EXPECT_EQ(text(*list, "SELLIST"), "000003000010");
  EXPECT_EQ(number(*list, "NBROFSEL"), 2);
  ASSERT_EQ(list->queryLinkAttributeValue("INDEX", &longType, &linkIndex), 1);
  EXPECT_EQ(linkIndex, 2);
  ASSERT_EQ(setNumber(*list, "DESELECT", 3), 0);
  std::int32_t linked = 0;
  ASSERT_EQ(list->queryLinkAttributeValue("VALUE", &longType, &linked), 1);
  // Only the tenth item is still selected; the value is its text "10" as a number, not its place
  // counted from 0, which is 9.
  EXPECT_EQ(linked, 10);

  struct Case {
    const char* name;
    std::int32_t value, code;
  };
  // With ten items, 11 is the first number past the end: the item operations answer 6, SETTOP 39.
  // INDEX 0 is refused when set, though a failed search leaves it there. The count read afterwards
  // shows that REMOVEITEM 11 took nothing away.
  const Case cases[] = {{"SELECTITEM", 11, 6}, {"DESELECT", 11, 6}, {"REMOVEITEM", 11, 6}, {"SETTOP", 11, 39},
                        {"SETTOP", 0, 39},     {"DRAGENABLE", 0, 39}, {"SEQUENCE", 5, 39}, {"SEARCHTYPE", 0, 39},
                        {"INDEX", 0, 39},      {"SETTOP", 10, 0},     {"REFRESH", 2, 0}};
  for (const Case& c : cases) EXPECT_EQ(setNumber(*list, c.name, c.value), c.code) << c.name << " " << c.value;
  EXPECT_EQ(number(*list, "COUNT"), 10);
  // SETTOP scrolls the item to the top of a list too short for all.
  auto* box = static_cast<IListBox*>(list->window());
  // Only three of the ten rows may fit, or there would be nothing to scroll and item 6 could not
  // reach the top.
  box->sizeTo(ISize(box->size().width(), 3 * box->itemHeight()));
  box->show();
  QApplication::processEvents();
  ASSERT_EQ(setNumber(*list, "SETTOP", 6), 0);
  EXPECT_EQ(box->topIndex(), 5u);
  QApplication::processEvents();
  // Asked again after the pending events, because a late layout must not undo the scrolling.
  EXPECT_EQ(box->topIndex(), 5u);
  ASSERT_EQ(setNumber(*list, "SETTOP", 1), 0);
  QApplication::processEvents();
  EXPECT_EQ(box->topIndex(), 0u);
}

// Extended and multiple selection answer apart; both let SELECTITEM 0 choose
// every item, and DESELECT leaves the list in its own mode.
TEST_F(ListBox, ExtendedAndMultipleSelectionAnswerApart) {
  struct Case {
    std::uint32_t selection;
    std::int32_t extended, multiple, allSelected;
  };
  // The last column is the number selected after SELECTITEM 0 on three items. A single selection
  // list accepts that command with code 0 but selects nothing.
  const Case cases[] = {{0, 0, 0, 0},
                        {ListBoxDControl::kMultipleSelection, 0, 1, 3},
                        {ListBoxDControl::kExtendedSelection, 1, 0, 3},
                        {ListBoxDControl::kMultipleSelection | ListBoxDControl::kExtendedSelection, 1, 1, 3}};
  for (const Case& c : cases) {
    auto list = make(c.selection, 0, 0);
    setText(*list, "ADDITEMEND", "a");
    setText(*list, "ADDITEMEND", "b");
    setText(*list, "ADDITEMEND", "c");
    EXPECT_EQ(number(*list, "EXTSELECT"), c.extended) << c.selection;
    EXPECT_EQ(number(*list, "MULTSELECT"), c.multiple) << c.selection;
    ASSERT_EQ(setNumber(*list, "SELECTITEM", 0), 0);
    EXPECT_EQ(number(*list, "NBROFSEL"), c.allSelected) << c.selection;
    ASSERT_EQ(setNumber(*list, "DESELECT", 0), 0);
    EXPECT_EQ(number(*list, "NBROFSEL"), 0) << c.selection;
    EXPECT_EQ(number(*list, "EXTSELECT"), c.extended) << c.selection;
    auto* box = static_cast<IListBox*>(list->window());
    auto* view = qobject_cast<QAbstractItemView*>(box->impl().widget.data());
    ASSERT_NE(view, nullptr);
    // With both flags set both attributes answer 1, but the view can have only one mode: extended
    // is tested first and wins.
    const auto mode = c.extended ? QAbstractItemView::ExtendedSelection
                      : c.multiple ? QAbstractItemView::MultiSelection
                                   : QAbstractItemView::SingleSelection;
    EXPECT_EQ(view->selectionMode(), mode) << c.selection;
  }
}

}  // namespace
}  // namespace partrun
