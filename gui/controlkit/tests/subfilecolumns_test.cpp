// The subfile's column definitions: numbers shown through edit codes and
// edit words and read back from what the user typed over them, comparison
// and range checks of numbers and texts, a column's first values, the host
// field form of addColumn, records dropped when the layout changes, sample
// records, and through a grid the alignments, widths and fonts.
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/controlkit/subfile/acontainer.h"
#include "gui/controlkit/fields/fieldattrs.h"
#include "gui/controlkit/fields/regional.h"
#include "gui/controlkit/subfile/subfile.h"
#include "platform/classlib/gui/iframe.h"

namespace {

using controlkit::AContainerColumn;
using controlkit::AContainerControl;
using controlkit::ASubfile;
using controlkit::FieldAttrs;
using controlkit::SubfileColumnSpec;
using controlkit::SubfileKey;

class SubfileColumns : public testing::Test {
protected:
  void SetUp() override { controlkit::setRegionalSymbols({".", ",", "$", "/", "enu"}); }
  void TearDown() override { controlkit::resetRegionalSymbols(); }

  // Types `text` into cell (record, column) and presses Enter; answers
  // whether the value was taken.
  static bool typed(ASubfile& sf, unsigned long record, unsigned long column, const std::string& text) {
    sf.setIndex(record);
    sf.setFieldNumber(column);
    sf.openEdit();
    if (!sf.isEditing()) return false;
    sf.setEditorText(IString(text));
    sf.virtualKeyPress(SubfileKey::Enter);
    // A refused value stays in the re-opened editor.
    const bool taken = sf.isValueAccepted() != 0;
    if (sf.isEditing()) sf.virtualKeyPress(SubfileKey::Escape);
    return taken;
  }
  static SubfileColumnSpec text(const char* name, unsigned short length) {
    SubfileColumnSpec spec;
    spec.name = name;
    spec.length = length;
    return spec;
  }
  static SubfileColumnSpec numeric(const char* name, unsigned short length, unsigned short decimals) {
    SubfileColumnSpec spec;
    spec.name = name;
    spec.numeric = 1;
    spec.length = length;
    spec.decimals = decimals;
    return spec;
  }
};

TEST_F(SubfileColumns, NumbersShowThroughTheirEditCodeOrWordAndAreReadBackFromWhatWasTyped) {
  ASubfile sf(nullptr, nullptr);
  SubfileColumnSpec code = numeric("AMT", 7, 2);
  code.editType = FieldAttrs::EDITCODE;
  code.editCode = '1';
  SubfileColumnSpec word = numeric("BAL", 6, 2);
  word.editType = FieldAttrs::EDITWORD;
  word.editWord = "   0.  &CR";
  word.currencyPlaceholder = "$";
  sf.addColumn(code);
  sf.addColumn(word);
  sf.addColumn(numeric("QTY", 5, 2));  // no editing: plain
  sf.addRecord("012345000125000150");
  sf.addRecord("000000000125p0005u");  // negative balance and quantity
  const struct {
    unsigned long record, column;
    const char* shown;
  } shown[] = {{1, 1, " 1,234.50"}, {1, 2, "  12.50"}, {1, 3, "1.50"},
               {2, 1, "      .00"}, {2, 2, "  12.50 CR"}, {2, 3, "-0.55"}};
  for (const auto& c : shown)
    EXPECT_EQ(sf.fieldTextByRowColumn(c.record, c.column).str(), c.shown) << c.record << "," << c.column;
  EXPECT_EQ(sf.displayLength(1), 9u);
  EXPECT_EQ(sf.displayLength(2), 10u);
  EXPECT_EQ(sf.displayLength(3), 7u) << "room for -999.99";

  // Thousands marks, a credit sign or a trailing minus typed over the
  // display are read as the number they show.
  EXPECT_TRUE(typed(sf, 1, 1, "2,000.75"));
  EXPECT_TRUE(typed(sf, 1, 2, "3.25CR"));
  sf.setIndex(1);
  EXPECT_EQ(sf.readRecord().str(), "020007500032u00150");
  EXPECT_EQ(sf.fieldTextByRowColumn(1, 1).str(), " 2,000.75");
  EXPECT_EQ(sf.fieldTextByRowColumn(1, 2).str(), "   3.25 CR");
  EXPECT_FALSE(typed(sf, 1, 1, "123,456,789"));  // more digits than the column

  // Sorting by a number uses its value, not its display.
  ASSERT_EQ(sf.sort(1, 0), 1);
  sf.setIndex(1);
  EXPECT_EQ(sf.fieldTextByRowColumn(1, 1).str(), " 2,000.75");
}

// A character column takes any text, whatever checks its definition carries.
TEST_F(SubfileColumns, ComparisonAndRangeChecksHoldForNumbersOnly) {
  ASubfile sf(nullptr, nullptr);
  SubfileColumnSpec more = numeric("MORE", 4, 0);
  more.comparison = 1;
  more.comparisonType = FieldAttrs::GT;
  more.comparisonValue = "100";
  SubfileColumnSpec yes = text("YES", 3);
  yes.comparison = 1;
  yes.comparisonType = FieldAttrs::EQ;
  yes.comparisonValue = "YES";
  SubfileColumnSpec letter = text("LETTER", 1);
  letter.minimum = "A";
  letter.maximum = "M";
  sf.addColumn(more);
  sf.addColumn(yes);
  sf.addColumn(letter);
  sf.addRecord("0200YESB");
  const struct {
    unsigned long column;
    const char* text;
    bool taken;
  } cases[] = {{1, "150", true}, {1, "100", false}, {1, "-5", false}, {2, "NO", true},
               {2, "YES", true}, {3, "Z", true},    {3, "M", true},   {3, "A", true}};
  for (const auto& c : cases) EXPECT_EQ(typed(sf, 1, c.column, c.text), c.taken) << c.column << " " << c.text;
  // The eight comparison types on one number against 10.
  const struct {
    unsigned short type;
    bool below, equal, above;
  } types[] = {{FieldAttrs::EQ, false, true, false}, {FieldAttrs::NE, true, false, true},
               {FieldAttrs::LT, true, false, false}, {FieldAttrs::NL, false, true, true},
               {FieldAttrs::GT, false, false, true}, {FieldAttrs::NG, true, true, false},
               {FieldAttrs::LE, true, true, false},  {FieldAttrs::GE, false, true, true}};
  for (const auto& t : types) {
    SubfileColumnSpec spec = numeric("N", 3, 0);
    spec.comparison = 1;
    spec.comparisonType = t.type;
    spec.comparisonValue = "10";
    sf.changeColumn(1, spec);
    SCOPED_TRACE(t.type);
    // A value the cell already shows is taken unchecked: start from 50.
    sf.setIndex(1);
    sf.updateRecord("050YESB");
    EXPECT_EQ(typed(sf, 1, 1, "9"), t.below);
    EXPECT_EQ(typed(sf, 1, 1, "10"), t.equal);
    EXPECT_EQ(typed(sf, 1, 1, "11"), t.above);
  }
}

TEST_F(SubfileColumns, FirstValuesGetTheirDecimalPointAndTheHostFieldFormMapsEveryArgument) {
  ASubfile sf(nullptr, nullptr);
  const std::vector<IString> given = {"12345", "5", "-250"};
  sf.addColumn("PRICE", "Price", 0, 0, 0, 0, 0, 5, 2, 0, ' ', 0, "", "", '.', ',', "", 3, 0, "", "", "", 0, "", -1,
               &given);
  // The same values appended with their decimal points read the same.
  SubfileColumnSpec appended = numeric("PRICE2", 5, 2);
  appended.valueList = 1;
  sf.addColumn(appended);
  sf.setFieldNumber(2);
  for (const char* v : {"123.45", "0.05", "-2.50"}) EXPECT_EQ(sf.appendFldValue(v), 0);
  ASSERT_EQ(sf.columnValues(1).size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sf.columnValues(1)[i], sf.columnValues(2)[i]) << i;
  // A text too long for its column is left out.
  const std::vector<IString> states = {"Open", "Closed"};
  sf.addColumn("STATE", "State", 0, 0, 0, 0, 1, 4, 0, 0, ' ', 0, "", "", '.', ',', "", 3, 0, "", "", "", 0, "", -1,
               &states);
  EXPECT_EQ(sf.columnValues(3), std::vector<IString>{"Open"});

  // One-byte fields take the low byte; the validity type picks the check.
  sf.addColumn("A", "h", 1, 1, 0x102, 0x101, 0x100, 3, 0, 0x101, 'J', 0x101, "w", "$", ',', '.', "kr", 0x102, 0x104,
               "7", "1", "9", 1, "Too big", 55, nullptr);
  const SubfileColumnSpec& a = *sf.columnSpec(1);
  EXPECT_EQ(std::vector<int>({a.hidden, a.readOnly, a.headingAlign, a.dataAlign, a.numeric, a.editType, a.editModifier}),
            std::vector<int>({1, 1, 2, 1, 1, 1, 1}));
  EXPECT_EQ(a.editCode, 'J');
  EXPECT_EQ(std::vector<std::string>({a.minimum.str(), a.maximum.str(), a.errorMessage.str(), a.currencySymbol.str()}),
            std::vector<std::string>({"1", "9", "Too big", "kr"}));
  EXPECT_EQ(a.comparison, 0);
  EXPECT_EQ(a.valueList, 0);
  EXPECT_EQ(a.width, 55);
  sf.changeColumn(1, "A", "h", 0, 0, 0, 0, 1, 3, 0, 0, ' ', 0, "", "", '.', ',', "", 1, 6, "M", "", "");
  EXPECT_EQ(sf.columnSpec(1)->comparison, 1);
  EXPECT_EQ(sf.columnSpec(1)->comparisonType, FieldAttrs::LE);
  EXPECT_EQ(sf.columnSpec(1)->minimum.str(), "");
}

TEST_F(SubfileColumns, AddingAColumnDropsTheRecordsAndSampleRecordsComeBack) {
  ASubfile sf(nullptr, nullptr);
  sf.addColumn(numeric("N", 3, 0));
  const SubfileColumnSpec name = text("NAME", 4);
  sf.addColumn(name);
  sf.addRecord("001abcd");
  sf.addRecord("002efgh");
  SubfileColumnSpec second = numeric("MID", 2, 0);
  sf.addColumn(second, 2);
  EXPECT_EQ(sf.recordCount(), 0u);
  EXPECT_EQ(std::vector<std::string>({sf.columnSpec(1)->name.str(), sf.columnSpec(2)->name.str(),
                                      sf.columnSpec(3)->name.str()}),
            std::vector<std::string>({"N", "MID", "NAME"}));
  EXPECT_EQ(sf.columnSpec(3)->length, 4);

  sf.showSampleData(1);
  ASSERT_EQ(sf.recordCount(), 3u);
  sf.setIndex(2);
  EXPECT_EQ(sf.readRecord().str(), "99999    ");
  sf.showSampleData(1);  // already shown: nothing more
  EXPECT_EQ(sf.recordCount(), 3u);
  // A new layout gets new sample records.
  sf.addColumn(numeric("END", 1, 0));
  ASSERT_EQ(sf.recordCount(), 3u);
  sf.setIndex(3);
  EXPECT_EQ(sf.readRecord().str(), "99999    9");
  sf.deleteColumn(1);
  sf.setIndex(1);
  EXPECT_EQ(sf.readRecord().str(), "99    9");
  sf.showSampleData(0);
  EXPECT_EQ(sf.recordCount(), 0u);

  // Past 100 columns nothing is added, but the records still go.
  sf.addRecord("99abcd9");
  while (sf.columnCount() < ASubfile::kMaxColumns) sf.addColumn(name);
  sf.addRecord("x");
  sf.addColumn(name);
  EXPECT_EQ(sf.columnCount(), 100u);
  EXPECT_EQ(sf.recordCount(), 0u);
}

TEST_F(SubfileColumns, TheDefaultFontFollowsTheUsersLanguage) {
  const struct {
    const char *language, *face;
    unsigned long points;
  } cases[] = {{"enu", "Courier", 12},
               {"deu", "Courier", 12},
               {"jpn", "\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D", 10},
               {"kor", "\xEB\xB0\x94\xED\x83\x95\xEC\xB2\xB4", 10},
               {"cht", "\xE7\xB4\xB0\xE6\x98\x8E\xE9\xAB\x94", 10},
               {"chs", "\xE9\xBB\x91\xE4\xBD\x93", 10}};
  for (const auto& c : cases) {
    controlkit::setRegionalSymbols({".", ",", "$", "/", c.language});
    const IFont f = ASubfile::getDefaultFont();
    EXPECT_EQ(f.name().str(), c.face) << c.language;
    EXPECT_EQ(f.pointSize(), c.points) << c.language;
  }
  controlkit::setRegionalSymbols({".", ",", "$", "/", "enu"});
  EXPECT_TRUE(ASubfile::getDefaultFont().isFixed());
}

// Through a grid: the definition's alignments and widths, and the fonts.
class SubfileColumnsInAGrid : public SubfileColumns {
protected:
  ASubfile sf{nullptr, nullptr};
  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<AContainerControl> grid;
  void SetUp() override {
    SubfileColumns::SetUp();
    SubfileColumnSpec amount = numeric("AMT", 5, 0);  // right by default
    SubfileColumnSpec name = text("NAME", 8);
    name.heading = "Name";
    name.headingAlign = 2;
    name.dataAlign = 1;
    name.width = 5;  // at least 10 pixels
    SubfileColumnSpec code = text("CODE", 2);
    code.headingAlign = 9;  // not an alignment: left
    code.dataAlign = 2;
    code.width = 150;
    for (const SubfileColumnSpec& s : {amount, name, code}) sf.addColumn(s);
    frame = std::make_unique<IFrameWindow>(IString("grid"), 1);
    grid = std::make_unique<AContainerControl>(7, frame.get(), frame.get(), &sf, IRectangle(0, 0, 400, 200),
                                               AContainerControl::singleSelection,
                                               AContainerControl::detailsViewTitles, 0);
  }
  void TearDown() override {
    grid.reset();
    frame.reset();
    SubfileColumns::TearDown();
  }
};

TEST_F(SubfileColumnsInAGrid, AlignmentsAndWidthsComeFromTheDefinition) {
  const struct {
    unsigned long column;
    int heading, data;
  } aligned[] = {{0, AContainerColumn::left, AContainerColumn::right},
                 {1, AContainerColumn::centred, AContainerColumn::right},
                 {2, AContainerColumn::left, AContainerColumn::centred}};
  for (const auto& a : aligned) {
    EXPECT_EQ(grid->columnAt(a.column)->getHeadingTextAlignment(), a.heading) << a.column;
    EXPECT_EQ(grid->columnAt(a.column)->getCellTextAlignment(), a.data) << a.column;
  }
  EXPECT_EQ(sf.getColumnWidth(2), 10u);
  EXPECT_EQ(sf.getColumnWidth(3), 150u);
  EXPECT_EQ(sf.getColumnWidth(0), 150u);  // the last column
  EXPECT_EQ(sf.getColumnWidth(4), 0u);
  EXPECT_EQ(sf.getColumnDataWidth(0), 2u);
  EXPECT_EQ(sf.getColumnDataWidth(2), 8u);
  const unsigned long natural = sf.getColumnWidth(1);
  EXPECT_GE(natural, 5 * grid->charWidth());

  sf.setColumnWidth(3, 7);
  EXPECT_EQ(sf.getColumnWidth(3), 10u);
  EXPECT_EQ(sf.columnSpec(3)->width, 10);
  sf.setFieldNumber(1);
  sf.setColumnWidth(80L);
  EXPECT_EQ(grid->columnAt(0)->getDisplayWidthInPixel(), 80u);
  // As wide as its data again, that width kept in the definition.
  sf.setColumnWidth(1, -1);
  EXPECT_EQ(sf.getColumnWidth(1), natural);
  EXPECT_EQ(sf.columnSpec(1)->width, long(natural));
  sf.setColumnWidth(0, 99);  // column 0: nothing
  EXPECT_EQ(sf.getColumnWidth(3), 10u);
  EXPECT_EQ(grid->getRecordSize(), natural + 10 + grid->columnAt(1)->getDisplayWidthInPixel());
}

TEST_F(SubfileColumnsInAGrid, AColumnInsertedInTheMiddleShiftsTheGridsDefinitions) {
  SubfileColumnSpec mid = text("MID", 3);
  mid.heading = "Middle";
  sf.addColumn(mid, 2);
  ASSERT_EQ(grid->columnCount(), 4u);
  EXPECT_EQ(grid->columnAt(1)->getHeadingText().str(), "Middle");
  EXPECT_EQ(grid->columnAt(2)->getHeadingText().str(), "Name");
  EXPECT_EQ(grid->columnAt(2)->getCellTextAlignment(), AContainerColumn::right);
  EXPECT_EQ(grid->columnAt(3)->getDisplayWidthInPixel(), 150u);
}

// The grid shows the subfile's own columns: a numeric one holds its
// converter, edit word and check, a character one none; the columns after
// an inserted one take their new numbers, and a new definition makes the
// three anew or drops them.
TEST_F(SubfileColumnsInAGrid, TheGridShowsTheSubfilesColumnsWithTheirConvertersAndNumbers) {
  SubfileColumnSpec coded = numeric("PAY", 7, 2);
  coded.editType = FieldAttrs::EDITCODE;
  coded.editCode = '1';
  sf.addColumn(coded, 2);
  ASSERT_EQ(grid->columnCount(), 4u);
  const struct {
    unsigned long n;
    bool zoned, edit;
  } columns[] = {{1, true, false}, {2, true, true}, {3, false, false}, {4, false, false}};
  for (const auto& c : columns) {
    SCOPED_TRACE(c.n);
    controlkit::ASubfileColumn* column = sf.gridColumn(c.n);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(grid->columnAt(c.n - 1), column);
    EXPECT_EQ(column->columnNumber(), c.n);
    EXPECT_EQ(column->number(), c.n - 1);
    EXPECT_EQ(column->zonedDecimal() != nullptr, c.zoned);
    EXPECT_EQ(column->validityCheck() != nullptr, c.zoned);
    EXPECT_EQ(column->editWord() != nullptr, c.edit);
  }
  EXPECT_EQ(sf.gridColumn(2)->zonedDecimal()->decimals(), 2);
  EXPECT_EQ(grid->columnAt(1)->getHeadingText().str(), sf.columnSpec(2)->heading.str());

  sf.changeColumn(2, text("PAY", 7));
  EXPECT_EQ(sf.gridColumn(2)->zonedDecimal(), nullptr);
  EXPECT_EQ(sf.gridColumn(2)->editWord(), nullptr);
  sf.deleteColumn(1);
  EXPECT_EQ(sf.gridColumn(1)->columnNumber(), 1u);
  EXPECT_EQ(grid->columnAt(0), sf.gridColumn(1));
  EXPECT_EQ(grid->columnCount(), 3u);
}

TEST_F(SubfileColumnsInAGrid, FontsSetOnTheSubfileGoToTheGridsHeadingAndDataFonts) {
  IFont big("Courier", 20);
  sf.setSfFont(big, 1);
  EXPECT_EQ(grid->isDefaultFont(1), 0);
  EXPECT_EQ(grid->isDefaultFont(2), 1);
  EXPECT_EQ(grid->headingFont().pointSize(), 20);
  // setFont only reaches fonts still at their default: here the data font.
  IFont small("Courier", 7);
  sf.setFont(small);
  EXPECT_EQ(grid->dataFont().pointSize(), 7);
  EXPECT_EQ(grid->headingFont().pointSize(), 20);
  EXPECT_EQ(grid->isDefaultFont(2), 1);
  sf.resetFont(1);
  EXPECT_EQ(grid->isDefaultFont(1), 1);
  EXPECT_NE(grid->headingFont().pointSize(), 20);

  grid->setFontArea(2);
  sf.setName("  Monospace  ");
  EXPECT_EQ(grid->dataFont().family().toStdString(), "Monospace");
  EXPECT_EQ(sf.name().str(), "Monospace");
  EXPECT_EQ(grid->isDefaultFont(2), 0);
  EXPECT_EQ(grid->getCurFont().pointSize(), 7u);
  // Without a grid there are no fonts to set.
  ASubfile alone(nullptr, nullptr);
  alone.setSfFont(big, 0);
  EXPECT_EQ(alone.name().str(), "");
}

}  // namespace

namespace {

TEST_F(SubfileColumns, AGridBuiltDirectlySelectsAsItsStyleSays) {
  const struct {
    unsigned long style;
    ASubfile::SELECTION selection;
  } cases[] = {{AContainerControl::readOnly, ASubfile::single},
               {AContainerControl::singleSelection, ASubfile::single},
               {AContainerControl::multipleSelection, ASubfile::multiple},
               {AContainerControl::extendedSelection, ASubfile::extended},
               {AContainerControl::multipleSelection | AContainerControl::extendedSelection, ASubfile::extended}};
  IFrameWindow frame(IString("grid"), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    ASubfile sf(nullptr, nullptr);
    sf.addColumn(text("A", 4));
    AContainerControl grid(7, &frame, &frame, &sf, IRectangle(0, 0, 300, 150), c.style,
                           AContainerControl::detailsViewTitles, 0);
    EXPECT_EQ(sf.selectionMode(), c.selection);
  }
}

TEST_F(SubfileColumns, TheGridTakesTheSubfilesGridValuesAndItsAttributesChangeLater) {
  ASubfile sf(nullptr, nullptr);
  for (const char* name : {"A", "B", "C"}) sf.addColumn(text(name, 4));
  IFrameWindow frame(IString("grid"), 1);
  frame.show();
  // Buttons 0x3F, multiple selection, not taking input, no headings, no
  // column dragging.
  std::unique_ptr<AContainerControl> grid =
      sf.makeGrid(7, &frame, &frame, IRectangle(0, 0, 300, 150), 0x3F, ASubfile::multiple, 1, 0, 0, 0, 0);
  EXPECT_EQ(sf.view(), grid.get());
  EXPECT_EQ(grid->getSubfileToolbar()->buttons(), 0x3Fu);
  EXPECT_EQ(grid->isColumnDragging(), 0);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_FALSE(grid->isEnabled());
  EXPECT_EQ(grid->isHeadingsShown(), 0);
  EXPECT_TRUE(sf.isMultSelect());

  struct Step {
    ASubfile::SELECTION selection;
    int visible, gridFlag, headings, separators;
  };
  const Step steps[] = {{ASubfile::extended, 0, 1, 1, 0}, {ASubfile::single, 1, 1, 1, 1}, {ASubfile::multiple, 1, 0, 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.selection);
    sf.setSubfileAttributes(s.selection, s.visible, s.gridFlag, s.headings, s.separators);
    EXPECT_EQ(sf.selectionMode(), s.selection);
    EXPECT_EQ(grid->isVisible(), s.visible != 0);
    EXPECT_EQ(grid->isEnabled(), s.gridFlag != 0);
    EXPECT_EQ(grid->isHeadingsShown(), s.headings);
    EXPECT_EQ(sf.isHeadings(), s.headings);
    EXPECT_EQ(sf.isHeadingSeparators(), s.separators);
    // With headings shown the columns' separators follow the setting;
    // without, they stay as they were.
    if (s.headings) {
      for (unsigned long c = 0; c < 3; ++c) EXPECT_EQ(grid->columnAt(c)->hasSeparators(), s.separators) << c;
    }
  }

  // Operations passed on to the grid and its navigation strip.
  sf.setBold(1);
  sf.setPointSize(14);
  EXPECT_EQ(sf.isBold(), grid->isBold());
  EXPECT_EQ(sf.isBold(), 1);
  EXPECT_EQ(sf.pointSize(), 14u);
  sf.showItemHSeparator(1);
  EXPECT_EQ(sf.isItemHSeparatorVisible(), 1);
  sf.changeButtons(0x03);
  EXPECT_EQ(grid->getSubfileToolbar()->buttons(), 0x03u);
  EXPECT_EQ(sf.getNavButton(1), grid->getSubfileToolbar()->getNavButton(1));
  sf.setHeadingColor(1, IColor(200, 0, 0));
  EXPECT_EQ(sf.getHeadingColor(1), IColor(200, 0, 0));
  sf.scrollColumn(2);
  EXPECT_EQ(grid->scrolledColumn(), 1);
  sf.resetScrolledColumn();
  EXPECT_EQ(grid->scrolledColumn(), -1);
  EXPECT_EQ(sf.isRepaint(), 1);
  grid.reset();
  // Without a grid nothing is passed on.
  EXPECT_EQ(sf.isBold(), 0);
  EXPECT_EQ(sf.getNavButton(1), nullptr);
  EXPECT_EQ(sf.isRepaint(), 0);
}

}  // namespace
