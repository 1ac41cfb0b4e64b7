// The subfile driven as a user and a program drive it: 3 columns and 50
// records written, updated, read back as changed, sorted, edited cell by
// cell, and every opening of the cell editor routed to the component.
#include "gui/controlkit/subfile/subfile.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/tests/subfiledoubles.h"
#include "platform/classlib/iexception.h"

namespace {

using controlkit::ASubfile;
using controlkit::SubfileKey;

using subfiledoubles::Part;
using subfiledoubles::RecordingComponent;

struct CountingSubfile : ASubfile {
  using ASubfile::ASubfile;
  std::vector<std::pair<unsigned long, unsigned long>> cells;  // (record, column)
  int changes = 0;
  int refusedPastes = 0;
  std::vector<std::string> errorMessages;  // what the owner was given to show
  void recordsChanged() override { ++changes; }
  void showErrorMessage(const IString& text) override { errorMessages.push_back(text.str()); }
  void pasteRefused() override { ++refusedPastes; }
  void cellChanged(unsigned long column, unsigned long record) override { cells.emplace_back(record, column); }
};

// Number (5 digits, read only), name (10 characters), amount (4 digits, 0-5000).
class SubfileTest : public ::testing::Test {
protected:
  Part part;
  RecordingComponent component;
  controlkit::EventRouter router{"WIN1", "SFL1", &part, &component};
  CountingSubfile sf{nullptr, &router};

  void SetUp() override {
    router.enableActions(1);
    subfiledoubles::addCustomers(sf);
  }
  void edit(unsigned long record, unsigned long column) {
    sf.setIndex(record);
    sf.setFieldNumber(column);
    sf.openEdit();
  }
};

TEST_F(SubfileTest, RecordsComeBackAsWrittenAndChangedOnesOnce) {
  EXPECT_EQ(sf.recordCount(), 50u);
  EXPECT_EQ(sf.getIndex(), 50u);
  EXPECT_EQ(sf.lastChange().kind, 0);
  EXPECT_EQ(sf.changes, 50);
  sf.setIndex(7);
  EXPECT_EQ(sf.readRecord().str(), "00007name7     0059");
  EXPECT_EQ(sf.fieldTextByRowColumn(7, 3).str(), "59");  // shown without leading zeros
  EXPECT_EQ(sf.fieldTextByRowColumn(7, 4).str(), "");
  EXPECT_EQ(sf.fieldTextByRowColumn(51, 1).str(), "");
  sf.updateRecord("00007seven");  // a short text is filled with blanks
  EXPECT_EQ(sf.lastChange().kind, 1);
  EXPECT_EQ(sf.readRecord().str(), "00007seven         ");

  // The user changes records 12 and 30; readChange hands each back once.
  edit(30, 2);
  sf.setEditorText("thirty");
  sf.virtualKeyPress(SubfileKey::Enter);
  edit(12, 3);
  sf.setEditorText("4321");
  sf.virtualKeyPress(SubfileKey::Enter);
  EXPECT_EQ(sf.lastChange().kind, 4);
  EXPECT_EQ(sf.lastChange().record, 12u);
  EXPECT_EQ(sf.lastChange().column, 3u);
  EXPECT_EQ(sf.readChange().str(), "00012name12    4321");
  EXPECT_EQ(sf.getIndex(), 12u);
  EXPECT_EQ(sf.readChange().str(), "00030thirty    0010");
  EXPECT_EQ(sf.readChange().str(), "");
  EXPECT_EQ(sf.getIndex(), 0u);

  sf.setIndex(0);
  sf.updateRecord("99999");
  EXPECT_EQ(sf.lastChange().kind, 4);  // nothing addressed, nothing changed
  sf.setIndex(3);
  sf.deleteRecord();
  EXPECT_EQ(sf.recordCount(), 49u);
  EXPECT_EQ(sf.fieldTextByRowColumn(3, 1).str(), "4");
  sf.deleteAllRecord();
  EXPECT_EQ(sf.recordCount(), 0u);
  EXPECT_EQ(sf.lastChange().kind, 3);
}

TEST_F(SubfileTest, SelectedRecordsByMode) {
  EXPECT_EQ(sf.selectRecord(51, 1), 0);
  sf.setSelectionMode(ASubfile::extended);
  sf.selectRecord(3, 1);
  sf.selectRecord(1, 1);
  EXPECT_EQ(sf.readSelected().str(), "00001name1     0037");
  EXPECT_EQ(sf.readSelected().str(), "00003name3     0011");
  EXPECT_EQ(sf.readSelected().str(), "");
  EXPECT_EQ(sf.getIndex(), 0u);

  sf.setSelectionMode(ASubfile::single);
  sf.selectRecord(4, 1);
  sf.selectRecord(2, 1);  // takes the selection from record 4
  for (int call = 0; call < 2; ++call) EXPECT_EQ(sf.readSelected().str(), "00002name2     0074") << call;
  EXPECT_EQ(sf.isRecordSelected(), 1);
  sf.selectRecord(0, 0);
  EXPECT_EQ(sf.readSelected().str(), "");
}

TEST_F(SubfileTest, SortsByNumberAndByText) {
  EXPECT_EQ(sf.sort(0, 1), 0);
  EXPECT_EQ(sf.sort(4, 1), 0);
  ASSERT_EQ(sf.sort(3, 0), 1);
  for (unsigned long r = 2; r <= 50; ++r)
    EXPECT_GE(sf.fieldTextByRowColumn(r - 1, 3).asDouble(), sf.fieldTextByRowColumn(r, 3).asDouble()) << r;
  EXPECT_EQ(sf.fieldTextByRowColumn(1, 3).str(), "99");  // 27 * 37 = 999
  ASSERT_EQ(sf.sort(2, 1), 1);
  sf.setByteOrderSort(1);
  ASSERT_EQ(sf.sort(2, 1), 1);
  EXPECT_EQ(sf.fieldTextByRowColumn(1, 2).str(), "name1     ");
  EXPECT_EQ(sf.fieldTextByRowColumn(2, 2).str(), "name10    ");  // bytes: "10" before "2"
  sf.setIndex(1);
  EXPECT_EQ(sf.readRecord().str(), "00001name1     0037");  // the whole record moved
}

TEST_F(SubfileTest, HeadingLines) {
  sf.setFieldNumber(1);
  const std::pair<unsigned long, const char*> reads[] = {{1, "Cust"}, {2, "number"}, {3, ""}};
  for (const auto& [line, text] : reads) {
    sf.setHeadingIndex(line);
    EXPECT_EQ(sf.getHeadingText().str(), text) << line;
  }
  sf.setFieldNumber(2);
  sf.setHeadingIndex(3);
  sf.setHeadingText("  third  ");
  sf.setHeadingIndex(2);
  EXPECT_EQ(sf.getHeadingText().str(), "");
  sf.setHeadingIndex(3);
  EXPECT_EQ(sf.getHeadingText().str(), "third");
  sf.setHeadingIndex(2);
  sf.setHeadingText("two\nthree\nfour");  // lines past the third are dropped
  sf.setHeadingIndex(1);
  EXPECT_EQ(sf.getHeadingText().str(), "Name");
  sf.setHeadingIndex(3);
  EXPECT_EQ(sf.getHeadingText().str(), "three");

  sf.setHeadingIndex(4);
  sf.setHeadingText("ignored");
  EXPECT_THROW(sf.getHeadingText(), IInvalidParameter);
  EXPECT_EQ(sf.setFieldNumber(4), 0);
  EXPECT_EQ(sf.getFieldNumber(), 2u);
}

// Each colour operation's range check and message, then what a set colour reads back as.
TEST_F(SubfileTest, Colours) {
  const IColor red(200, 0, 0);
  const auto message = [&](unsigned long record, unsigned long column, const std::function<void()>& call) {
    sf.setIndex(record);
    if (column) sf.setFieldNumber(column);
    try {
      call();
    } catch (const IException& e) {
      return std::string(e.text());
    }
    return std::string("none");
  };
  EXPECT_EQ(message(0, 1, [&] { sf.setCellColor(1, red); }), "Invalid INDEX or COLNUMBER");
  EXPECT_EQ(message(51, 1, [&] { sf.setRowColor(1, red); }), "Invalid INDEX");
  EXPECT_EQ(message(51, 1, [&] { sf.getRowColor(1); }), "Invalid INDEX ");
  EXPECT_EQ(message(2, 0, [&] { ASubfile(nullptr, nullptr).getColumnColor(0); }), "Invalid COLNUMBER ");

  sf.setIndex(4);
  sf.setFieldNumber(2);
  EXPECT_EQ(sf.getCellColor(0).asRGBLong(), 0xFFFFFFu);  // none of its own: the window's
  sf.setColumnColor(0, IColor(0, 128, 255));
  EXPECT_EQ(sf.getColumnColor(0).asRGBLong(), 0x0080FFu);
  sf.setCellColor(1, red);
  EXPECT_EQ(sf.getCellColor(1).asRGBLong(), 0xC80000u);
  EXPECT_EQ(sf.getCellColor(0).asRGBLong(), 0x0080FFu);  // from the column
  sf.setRowColor(0, IColor(1, 2, 3));
  EXPECT_EQ(sf.getRowColor(0).asRGBLong(), 0x010203u);
  edit(4, 2);  // the editor takes the last cell's colours
  EXPECT_EQ(sf.getCellColorNew(1).asRGBLong(), 0xC80000u);
}

TEST(SubfileValues, ListsTakeOnlyWhatFitsTheColumn) {
  ASubfile sf(nullptr, nullptr);
  sf.addColumn({"PLAIN", "", 0, 0, 0, 3, 0, "", ""});
  sf.addColumn({"CODE", "", 0, 0, 0, 3, 0, "", "", 1});
  sf.addColumn({"RATE", "", 0, 0, 1, 5, 2, "", "", 1});
  sf.setFieldNumber(1);  // no list: nothing is taken, nothing is refused
  EXPECT_EQ(sf.appendFldValue("A"), 0);
  EXPECT_EQ(sf.getNumOfItems(), 0u);

  sf.setFieldNumber(2);
  const std::pair<const char*, int> codes[] = {{"abc", 0}, {"abcd", 1}, {"x", 0}};
  for (const auto& [value, refused] : codes) EXPECT_EQ(sf.appendFldValue(value), refused) << value;
  EXPECT_EQ(sf.getNumOfItems(), 2u);
  sf.removeFldValueAt(0);
  sf.removeFldValueAt(3);
  sf.removeFldValueAt(1);
  ASSERT_EQ(sf.getNumOfItems(), 1u);
  EXPECT_EQ(sf.fldValueAt(1).str(), "x");
  sf.removeAllFldValues();
  EXPECT_EQ(sf.getNumOfItems(), 0u);

  sf.setFieldNumber(3);  // 5 digits, 2 of them decimals
  const std::pair<const char*, int> rates[] = {{"-12.5", 0}, {"1234", 1}, {"1.234", 1}, {"12a", 1}, {"999.99", 0}};
  for (const auto& [value, refused] : rates) EXPECT_EQ(sf.appendFldValue(value), refused) << value;
  ASSERT_EQ(sf.getNumOfItems(), 2u);
  const std::string point(1, controlkit::userDecimalSymbol());
  EXPECT_EQ(sf.fldValueAt(1).str(), "012" + point + "50-");  // the plain display form
  EXPECT_EQ(sf.fldValueAt(2).str(), "999" + point + "99");

  // A column whose decimal mark is a comma takes its values written so.
  controlkit::SubfileColumnSpec comma{"EURO", "", 0, 0, 1, 5, 2, "", "", 1};
  comma.decimalMark = ',';
  sf.addColumn(comma);
  sf.setFieldNumber(4);
  const std::pair<const char*, int> euros[] = {{"12,5", 0}, {"1,234", 1}, {"12.5", 1}, {"999,99", 0}};
  for (const auto& [value, refused] : euros) EXPECT_EQ(sf.appendFldValue(value), refused) << value;
  ASSERT_EQ(sf.getNumOfItems(), 2u);
  EXPECT_EQ(sf.fldValueAt(1).str(), "012" + point + "50");
}

TEST_F(SubfileTest, EditPermissions) {
  EXPECT_EQ(sf.setAllowEdit(7), 0);
  sf.setIndex(0);
  EXPECT_THROW(sf.setAllowEdit(4), IInvalidParameter);
  sf.setFieldNumber(2);
  EXPECT_EQ(sf.setAllowEdit(3), 1);  // column 2 closed, also for later records
  sf.addRecord("00051late");
  for (unsigned long r : {1ul, 51ul}) {
    edit(r, 2);
    EXPECT_FALSE(sf.isEditing()) << r;
  }
  EXPECT_TRUE(component.seen.empty());
  sf.setAllowEdit(13);
  edit(51, 2);
  EXPECT_TRUE(sf.isEditing());
}

// Each move routes one OPENEDIT naming the cell where the editor opens; the
// walk skips the read-only column and wraps at either end.
TEST_F(SubfileTest, TabBackTabUpDownMoveAndRouteOpenEdit) {
  edit(50, 3);
  ASSERT_TRUE(sf.isEditing());
  const struct {
    SubfileKey key;
    unsigned long record, column;
  } moves[] = {
      {SubfileKey::Tab, 1, 2},      // past the last cell: the first editable one
      {SubfileKey::Tab, 1, 3},      //
      {SubfileKey::Tab, 2, 2},      // column 1 is read only
      {SubfileKey::BackTab, 1, 3},  //
      {SubfileKey::BackTab, 1, 2},  //
      {SubfileKey::BackTab, 50, 3}, // before the first: the last
      {SubfileKey::Down, 1, 3},     //
      {SubfileKey::Up, 50, 3},      //
      {SubfileKey::Up, 49, 3},      //
  };
  for (const auto& m : moves) {
    EXPECT_TRUE(sf.virtualKeyPress(m.key));
    EXPECT_EQ(sf.editedRecord(), m.record);
    EXPECT_EQ(sf.editedColumn(), m.column);
  }
  ASSERT_EQ(component.seen.size(), 1u + std::size(moves));
  EXPECT_EQ(component.seen[0].name, "OPENEDIT");
  EXPECT_EQ(component.seen[0].record, 50u);
  EXPECT_EQ(component.seen[0].column, 3u);
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    EXPECT_EQ(component.seen[i + 1].name, "OPENEDIT");
    EXPECT_EQ(component.seen[i + 1].record, moves[i].record) << i;
    EXPECT_EQ(component.seen[i + 1].column, moves[i].column) << i;
  }
  EXPECT_TRUE(sf.cells.empty());  // nothing typed, nothing changed
}

TEST_F(SubfileTest, RejectedNumberKeepsTheCellAndEscapeRestoresIt) {
  edit(5, 3);
  EXPECT_EQ(sf.editorText().str(), "85");
  for (const char* bad : {"6000", "12a", "12345"}) {
    sf.setEditorText(bad);
    EXPECT_TRUE(sf.virtualKeyPress(SubfileKey::Tab));
    EXPECT_EQ(sf.isValueAccepted(), 0) << bad;
    EXPECT_EQ(sf.editedRecord(), 5u) << bad;
    EXPECT_EQ(sf.editedColumn(), 3u) << bad;
    EXPECT_EQ(sf.editorText().str(), bad);  // re-opened with what was typed
  }
  // Each refusal gives the owner the column's message: none here, so the
  // owner shows its default one.
  EXPECT_EQ(sf.errorMessages, std::vector<std::string>(3, ""));
  EXPECT_TRUE(sf.virtualKeyPress(SubfileKey::Escape));
  EXPECT_FALSE(sf.isEditing());
  EXPECT_EQ(sf.fieldTextByRowColumn(5, 3).str(), "85");
  sf.setIndex(5);
  EXPECT_EQ(sf.isChanged(), 0);
  EXPECT_TRUE(sf.cells.empty());
  EXPECT_EQ(sf.readChange().str(), "");

  // The same text again is no change; a new valid one is stored zoned.
  edit(5, 3);
  sf.setEditorText(" 85 ");
  sf.virtualKeyPress(SubfileKey::Enter);
  EXPECT_TRUE(sf.cells.empty());
  edit(5, 3);
  sf.setEditorText("250");
  sf.virtualKeyPress(SubfileKey::Enter);
  EXPECT_FALSE(sf.isEditing());
  ASSERT_EQ(sf.cells.size(), 1u);
  EXPECT_EQ(sf.cells[0], std::make_pair(5ul, 3ul));
  EXPECT_EQ(sf.fieldTextByRowColumn(5, 3).str(), "250");
  EXPECT_EQ(sf.readChange().str(), "00005name5     0250");
  EXPECT_FALSE(sf.virtualKeyPress(SubfileKey::Tab));  // no editor open
  EXPECT_EQ(sf.errorMessages.size(), 3u);  // accepted values show nothing
}

TEST(SubfileErrorMessage, ARefusedValueShowsItsOwnColumnsMessage) {
  struct Owner : ASubfile {
    using ASubfile::ASubfile;
    std::vector<std::string> shown;
    void showErrorMessage(const IString& text) override { shown.push_back(text.str()); }
  } sf(nullptr, nullptr);
  controlkit::SubfileColumnSpec qty{"QTY", "Qty", 0, 0, 1, 3, 0, "1", "99"};
  qty.errorMessage = "Quantity 1 to 99";
  controlkit::SubfileColumnSpec price{"PRICE", "Price", 0, 0, 1, 5, 2, "", ""};
  price.errorMessage = "Price too large";
  sf.addColumn(qty);
  sf.addColumn(price);
  sf.addRecord("00101000");
  for (const auto& [column, bad] : {std::pair(1ul, "0"), std::pair(2ul, "12345.6"), std::pair(1ul, "100")}) {
    sf.setIndex(1);
    sf.setFieldNumber(column);
    sf.openEdit();
    sf.setEditorText(bad);
    sf.virtualKeyPress(SubfileKey::Enter);
    sf.virtualKeyPress(SubfileKey::Escape);
  }
  EXPECT_EQ(sf.shown, (std::vector<std::string>{"Quantity 1 to 99", "Price too large", "Quantity 1 to 99"}));
}

// A number whose digits stay as they were is taken without a check, unless
// it is zero: a range that leaves zero out still refuses it. A text equal to
// the cell's is left alone only while no key went through to the editor.
TEST(SubfileNumbers, TheSameDigitsPassUncheckedUnlessTheyAreZero) {
  struct Owner : ASubfile {
    using ASubfile::ASubfile;
    int refused = 0, changed = 0;
    void showErrorMessage(const IString&) override { ++refused; }
    void cellChanged(unsigned long, unsigned long) override { ++changed; }
  } sf(nullptr, nullptr);
  sf.addColumn({"QTY", "Qty", 0, 0, 1, 3, 0, "10", "20"});
  sf.addRecord("030");  // the program's value, outside the range
  sf.addRecord("000");
  const auto enter = [&](unsigned long record, const char* text, bool keys) {
    sf.setIndex(record);
    sf.setFieldNumber(1);
    sf.openEdit();
    sf.setEditorText(text, keys);
    sf.virtualKeyPress(SubfileKey::Enter);
    if (sf.isEditing()) sf.virtualKeyPress(SubfileKey::Escape);
  };
  enter(1, "030", false);  // other text, the same digits
  EXPECT_EQ(sf.refused, 0);
  enter(2, "00", false);  // zero again in other words: checked and refused
  EXPECT_EQ(sf.refused, 1);
  const std::string own = sf.fieldTextByRowColumn(2, 1).strip().str();
  enter(2, own.c_str(), false);  // the cell's own text, no key: left alone
  EXPECT_EQ(sf.refused, 1);
  enter(2, own.c_str(), true);  // the same text typed again: checked
  EXPECT_EQ(sf.refused, 2);
  enter(1, "15", true);
  EXPECT_EQ(sf.refused, 2);
  EXPECT_EQ(sf.changed, 1);
  EXPECT_EQ(sf.fieldTextByRowColumn(1, 1).strip().str(), "15");
}

// A pasted number is stored as the same number typed: over an edit code and
// in a plain cell, with a credit sign, currency and thousands marks.
TEST(SubfilePaste, APastedNumberIsStoredAsTheSameNumberTyped) {
  static int argc = 1;
  static char name[] = "subfile_test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  ASubfile sf(nullptr, nullptr);
  sf.addColumn({"PLAIN", "", 0, 0, 1, 7, 2, "", ""});
  controlkit::SubfileColumnSpec coded{"CODED", "", 0, 0, 1, 7, 2, "", ""};
  coded.editType = FieldAttrs::EDITCODE;
  coded.editCode = 'J';
  sf.addColumn(coded);
  sf.addRecord("00000000000000");
  sf.addRecord("00000000000000");
  const std::string point(1, controlkit::userDecimalSymbol());
  const auto enter = [&](unsigned long record, unsigned long column, const IString& text) {
    sf.setIndex(record);
    sf.setFieldNumber(column);
    sf.openEdit();
    sf.setEditorText(text, true);
    sf.virtualKeyPress(SubfileKey::Enter);
    if (sf.isEditing()) sf.virtualKeyPress(SubfileKey::Escape);
    return sf.recordAt(record)->data[column - 1].str();
  };
  const std::pair<QString, std::string> cases[] = {
      {"12CR", "-12"}, {"$ 1 234" + QString::fromStdString(point) + "5-", "-1234" + point + "5"}, {"7 items", "7"}};
  for (unsigned long column : {1ul, 2ul}) {
    for (const auto& [copied, typed] : cases) {
      SCOPED_TRACE(copied.toStdString() + " into column " + std::to_string(column));
      QGuiApplication::clipboard()->setText(copied);
      sf.setIndex(1);
      sf.setFieldNumber(column);
      sf.openEdit();
      IString pasted;
      ASSERT_TRUE(sf.paste(pasted));
      sf.virtualKeyPress(SubfileKey::Escape);
      EXPECT_EQ(enter(1, column, pasted), enter(2, column, IString(typed)));
      EXPECT_NE(sf.recordAt(1)->data[column - 1].str(), std::string(7, '0'));
    }
  }
}

// A number pasted into a numeric cell goes in without its blanks and
// thousands marks; the clipboard still holds what the user copied.
TEST_F(SubfileTest, PasteChecksNumbersAndLeavesTheClipboardAlone) {
  static int argc = 1;
  static char name[] = "subfile_test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  IString pasted;
  EXPECT_FALSE(sf.paste(pasted));  // no editor open

  const struct {
    unsigned long column;
    const char* copied;
    const char* pasted;  // what goes into the editor
    int refused;
  } cases[] = {
      {3, " 4,321 ", "4321", 0},
      {3, "-12", "-12", 0},
      {3, "12x", "12", 0},      // the number read out of the text
      {3, "12345", "12345", 0},  // the size is checked when the edit ends
      {3, "x", "", 1},
      {2, " any text ", " any text ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copied);
    sf.refusedPastes = 0;
    edit(5, c.column);
    clipboard->setText(c.copied);
    pasted = IString();
    EXPECT_EQ(sf.paste(pasted), c.refused == 0);
    EXPECT_EQ(pasted.str(), c.pasted);
    EXPECT_EQ(sf.refusedPastes, c.refused);
    EXPECT_EQ(clipboard->text().toStdString(), c.copied);
    sf.virtualKeyPress(SubfileKey::Escape);
  }
}

}  // namespace
