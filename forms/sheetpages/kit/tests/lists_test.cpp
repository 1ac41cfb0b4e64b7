// The record-name list of ERASE, latching option buttons, containers and
// the MAPVAL grid: what each shows of a parameter, and the MAPVAL pairs of
// a realistic display file edited cell by cell, written back into the
// keyword and the regenerated source.
#include <gtest/gtest.h>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/validation.h"
#include "forms/sheetpages/paramguis/mapvallist.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

// A chain of parameter records as a keyword holds them.
struct ParmChain {
  explicit ParmChain(std::vector<std::string> values) : texts(std::move(values)), parms(texts.size()) {
    for (size_t i = 0; i < parms.size(); ++i) {
      parms[i].parmValue.text = texts[i].data();
      parms[i].parmTextLength = static_cast<uint16_t>(texts[i].size());
      parms[i].next = i + 1 < parms.size() ? &parms[i + 1] : nullptr;
    }
  }
  ND_Parm* first() { return parms.data(); }
  std::vector<std::string> texts;
  std::vector<ND_Parm> parms;
};

TEST(Lists, TheEraseListShowsTheRecordsTheParametersNameInTheirOrder) {
  IFrameWindow frame(IString("kit"), 0x1580);
  IMultiCellCanvas canvas(0x1581, &frame, &frame);
  auto texts = [](kwERASE_ListBox& l) {
    std::vector<std::string> out;
    for (unsigned long i = 0; i < l.count(); ++i) out.push_back(l.list()->itemText(i).str());
    return out;
  };
  kwERASE_ListBox list(&canvas, 1, 1);
  list.addTexts({"HEADER"});
  ParmChain names({"MSGSFL  ", "DETAIL", "NOSUCH"});
  list.showParameter(names.first(), nullptr);
  EXPECT_EQ(texts(list), (std::vector<std::string>{"MSGSFL", "DETAIL", "NOSUCH"}));
  EXPECT_EQ(list.selectionValue(), 0);
  // A second chain replaces the list; no parameter leaves it.
  ParmChain other({"HEADER"});
  list.showParameter(other.first(), nullptr);
  EXPECT_EQ(texts(list), std::vector<std::string>{"HEADER"});
  list.showParameter(nullptr, nullptr);
  EXPECT_EQ(list.count(), 1u);
  list.removeTexts({"HEADER", "GONE"});
  EXPECT_EQ(list.count(), 0u);
  // The list of records not named ignores parameters.
  kwERASE_AvailableListBox available(&canvas, 2, 1);
  available.addTexts({"DETAIL"});
  available.showParameter(other.first(), nullptr);
  EXPECT_EQ(texts(available), std::vector<std::string>{"DETAIL"});
  EXPECT_TRUE(available.isA(kwERASE_ListBox::kwERASE_ListBoxkwERASE_ListBox));
}

// Counts the presses a button handler reports.
struct PressCounter : kwSimpleParameterGui {
  PressCounter() : kwSimpleParameterGui(nullptr, nullptr, nullptr, nullptr, nullptr) {}
  std::vector<std::pair<kwWidget*, int>> presses;  // the button, whether the program did it
  void buttonPressed(kwWidget* b) override { presses.emplace_back(b, b->settingValue); }
};

TEST(Lists, LatchingButtonsShowTheirValueAndReportEveryChange) {
  IFrameWindow frame(IString("kit"), 0x1582);
  IMultiCellCanvas canvas(0x1583, &frame, &frame);
  kwToolbarButton bits("Underline", 4, &canvas, 1, 1);
  kwToolbarChoiceButton choice("Centre", 4, &canvas, 2, 1);
  struct Row { int number, bits, choice; } rows[] = {{6, 1, 0}, {2, 0, 0}, {4, 1, 1}, {12, 1, 0}, {0, 0, 0}};
  for (const Row& r : rows) {
    ND_Parm p{};
    p.parmValue.num16 = static_cast<int16_t>(r.number);
    bits.showParameter(&p, nullptr);
    choice.showParameter(&p, nullptr);
    EXPECT_EQ(bits.isLatched(), r.bits) << r.number;
    EXPECT_EQ(choice.isLatched(), r.choice) << r.number;
  }
  EXPECT_STREQ(bits.valueAsText().c_str(), "Button");
  EXPECT_STREQ(choice.valueAsText().c_str(), "Button");
  EXPECT_TRUE(choice.isA(kwToolbarButton::kwToolbarButtonkwToolbarButton));

  PressCounter gui;
  kwButtonCommandHandler handler(&gui, &bits);
  handler.start(nullptr);
  bits.button()->click();  // the user
  EXPECT_EQ(bits.isLatched(), 1);
  ND_Parm none{};
  bits.showParameter(&none, nullptr);  // the program lets it up
  EXPECT_EQ(bits.isLatched(), 0);
  bits.showParameter(&none, nullptr);  // already up: nothing happens
  ASSERT_EQ(gui.presses.size(), 2u);
  EXPECT_EQ(gui.presses[0], std::make_pair(static_cast<kwWidget*>(&bits), 0));
  EXPECT_EQ(gui.presses[1], std::make_pair(static_cast<kwWidget*>(&bits), 1));
  handler.stop(nullptr);
}

struct NotEmpty : kwValidation {
  unsigned long validate(const IString& text) override { return IString::strip(text).length() ? 0 : 24017; }
};

TEST(Lists, AContainerChecksOnlyTheEditUnderWayAndShowsAListAsRows) {
  IFrameWindow frame(IString("kit"), 0x1584);
  IMultiCellCanvas canvas(0x1585, &frame, &frame);
  NotEmpty check;
  // A container checks the text being edited in it, and marks the edit.
  kwContainerControl values(&canvas, 1, 1);
  IContainerColumn column(1);
  values.container()->addColumn(&column);
  values.container()->showDetailsView();
  kwContainerRecord value(0, {IString("'A'"), IString("'Active'")});
  values.container()->addObject(&value);
  EXPECT_EQ(values.checkValue(&check), 0);  // nothing edited: whatever the check says
  values.container()->editObject(&value, 1);
  ASSERT_NE(values.container()->editField(), nullptr);
  values.container()->editField()->setText("  ");
  EXPECT_EQ(values.checkValue(&check), 24017);
  EXPECT_EQ(values.disabledMark(), 0);  // the edit field shows the mark
  EXPECT_EQ(values.checkValue(nullptr), 0);
  values.container()->editField()->setText("Inactive");
  EXPECT_EQ(values.checkValue(&check), 0);
  values.container()->removeObject(&value);
  values.container()->removeColumn(&column);

  // The list container shows pairs as rows and checks as any widget does.
  kwRecordContainer rows(&canvas, 1, 1);
  ParmChain three({"'A'", "'Active'", "'I'", "'Inactive'", "'X'", "'Cancelled'"});
  rows.showParameter(three.first(), nullptr);
  ASSERT_EQ(rows.records().size(), 3u);
  EXPECT_STREQ(rows.records()[2]->columnText(1).c_str(), "'Cancelled'");
  EXPECT_STREQ(rows.records()[0]->iconText().c_str(), "      ");
  rows.container()->editObject(rows.records()[1], 1);
  ASSERT_NE(rows.container()->editField(), nullptr);
  rows.container()->editField()->setText("  ");
  EXPECT_EQ(rows.checkValue(&check), 0);
  // A shorter list keeps the rows it has (with their new values) and drops the rest.
  kwContainerRecord* firstRow = rows.records()[0];
  ParmChain one({"'P'", "'Pending'"});
  rows.showParameter(one.first(), nullptr);
  ASSERT_EQ(rows.records().size(), 1u);
  EXPECT_EQ(rows.records()[0], firstRow);
  EXPECT_STREQ(firstRow->columnText(0).c_str(), "'P'");
  EXPECT_EQ(rows.container()->editField(), nullptr);  // removing rows ended the edit
}

TEST(Lists, APageOfListsButtonsAndRowsFitsItsCanvas) {
  IFrameWindow frame(IString("Erase and options"), 0x1588);
  IMultiCellCanvas canvas(0x1589, &frame, &frame);
  frame.setClient(&canvas);
  kwStaticText label("Records erased:", &canvas, 2, 2, 3);
  kwERASE_ListBox list(&canvas, 2, 4, 3);
  list.addTexts({"HEADER", "DETAIL", "FOOTER", "MSGSFL", "WINDOW1"});
  ParmChain erased({"DETAIL", "FOOTER"});
  list.showParameter(erased.first(), nullptr);
  kwToolbarButton bold("Bold", 1, &canvas, 2, 6);
  kwToolbarButton underline("Underline", 2, &canvas, 4, 6);
  ND_Parm both{};
  both.parmValue.num16 = 2;
  bold.showParameter(&both, nullptr);
  underline.showParameter(&both, nullptr);
  kwRecordContainer rows(&canvas, 6, 2, 1, 5);
  ParmChain values({"A", "Active", "I", "Inactive"});
  rows.showParameter(values.first(), nullptr);
  kwWidget* all[] = {&label, &list, &bold, &underline, &rows};
  for (kwWidget* w : all) w->placeInCanvas();
  canvas.setColumnWidth(1, 7);
  canvas.setColumnWidth(3, 7);
  canvas.setColumnWidth(5, 14);
  canvas.setColumnWidth(7, 7, true);
  canvas.setRowHeight(1, 7);
  canvas.setRowHeight(3, 7);
  canvas.setRowHeight(5, 7);
  canvas.setRowHeight(7, 7, true);
  frame.sizeTo(ISize(520, 300));
  frame.show();
  for (kwWidget* w : all) {
    const IRectangle r = w->control()->rect();
    EXPECT_LE(r.maxX(), canvas.size().width()) << w->control()->text().c_str();
    EXPECT_LE(r.maxY(), canvas.size().height()) << w->control()->text().c_str();
    EXPECT_GE(r.width(), w->control()->minimumSize().width()) << w->control()->text().c_str();
  }
  EXPECT_TRUE(saveWindowAsPng(frame, "kitlists.png"));
}

// The MAPVAL grid over the promised-date field of a shipment schedule.
class MapvalTest : public DesignTest {
 protected:
  void SetUp() override {
    loadCorpus("dspf/SHIPSCH.dds", kDisplay);
    pngGui::setMessageSink([this](unsigned code, const std::vector<IString>&) { shownCode = code; });
    open("PRMDAT");
  }
  void TearDown() override {
    pngGui::setMessageSink(nullptr);
    grid.reset();
    node.reset();
    DesignTest::TearDown();
  }
  void open(const char* name) {
    grid.reset();
    node = std::make_unique<FieldNode>(field("SHIPDTL", name), &log);
    grid = std::make_unique<kwMAPVAL_DisplayList>(&canvas, 2, 2);
    grid->setValidation(&check);
    grid->placeInCanvas();
    grid->load(node.get());
  }
  std::vector<std::string> row(int r) {
    return {grid->cell(r, 0)->text().c_str(), grid->cell(r, 1)->text().c_str()};
  }
  void type(const char* text) {
    ASSERT_TRUE(grid->isEditing());
    grid->inPlaceEditor()->combo()->setText(text);
  }
  // The MAPVAL keywords of the regenerated source, continuation lines joined.
  std::string mapvalLine() { return linesWith(joinedContinuations(source()), "MAPVAL"); }

  IFrameWindow frame{IString("Mapped values"), 0x1586};
  IMultiCellCanvas canvas{0x1587, &frame, &frame};
  ChangeLog log;
  NotEmpty check;
  std::unique_ptr<FieldNode> node;
  std::unique_ptr<kwMAPVAL_DisplayList> grid;
  unsigned shownCode = 99;
};

TEST_F(MapvalTest, APairAddedAndEditedIsWrittenAndTheSourceVerifies) {
  EXPECT_EQ(grid->rowsShown(), 1);
  EXPECT_EQ(row(0), (std::vector<std::string>{"0001-01-01", "*BLANK"}));
  ASSERT_EQ(grid->currentCell(), grid->cell(0, 0));
  grid->addPair();
  EXPECT_EQ(row(1), (std::vector<std::string>{"*CUR", "*CUR"}));
  EXPECT_EQ(grid->currentCell(), grid->cell(1, 0));
  EXPECT_EQ(grid->inPlaceEditor()->combo()->limit(), 10u);  // a cell takes 28, its edit ten
  type("9999-12-31");
  grid->endEdit();
  EXPECT_FALSE(grid->isEditing());
  EXPECT_EQ(row(1)[0], "9999-12-31");
  EXPECT_EQ(shownCode, 0u);
  EXPECT_NE(mapvalLine().find("MAPVAL(('0001-01-01' *BLANK) ('9999-12-31' *CUR))"), std::string::npos)
      << mapvalLine();
  // A text turned into *BLANK, typed in any case, is written as the token.
  grid->setCurrentCell(grid->cell(0, 0));
  grid->startEdit();
  type("*blank");
  grid->endEdit();
  EXPECT_EQ(row(0)[0], "*BLANK");
  EXPECT_NE(mapvalLine().find("MAPVAL((*BLANK *BLANK) ('9999-12-31' *CUR))"), std::string::npos) << mapvalLine();
  const std::string written = source();
  grid.reset();
  node.reset();
  loadText(written, kDisplay);  // the verifier takes the regenerated source
}

TEST_F(MapvalTest, PairsGoBehindTheCurrentRowAndDeletingMovesTheCurrentCell) {
  grid->addPair();
  type("2000-01-01");
  grid->endEdit();
  grid->addPair();
  type("2100-01-01");
  grid->endEdit();
  // Behind the third pair while row 2 is current: row 3.
  grid->setCurrentCell(grid->cell(1, 1));
  grid->addPair();
  EXPECT_EQ(grid->currentCell(), grid->cell(2, 0));
  type("2050-06-30");
  grid->endEdit();
  EXPECT_EQ(row(1)[0], "2000-01-01");
  EXPECT_EQ(row(2)[0], "2050-06-30");
  EXPECT_EQ(row(3)[0], "2100-01-01");
  // The last row deleted: the row above (same column) becomes current.
  grid->setCurrentCell(grid->cell(3, 1));
  grid->deletePair();
  EXPECT_EQ(grid->rowsShown(), 3);
  EXPECT_EQ(grid->currentCell(), grid->cell(2, 1));
  EXPECT_EQ(row(3), (std::vector<std::string>{"", ""}));
  // A row in the middle: the rows below move up, the cell of that row stays current.
  grid->setCurrentCell(grid->cell(1, 0));
  grid->deletePair();
  EXPECT_EQ(row(1)[0], "2050-06-30");
  EXPECT_EQ(grid->currentCell(), grid->cell(1, 0));
  EXPECT_NE(mapvalLine().find("MAPVAL(('0001-01-01' *BLANK) ('2050-06-30' *CUR))"), std::string::npos)
      << mapvalLine();
}

TEST_F(MapvalTest, ARefusedCellTextIsNotWrittenNorAnnounced) {
  ChangeLog keywordLog;
  KeywordNode watched(node->findKeyword(static_cast<tokens>(TK_MAPVAL)), &keywordLog);
  grid->startEdit();
  type("   ");
  grid->commitEdit();
  EXPECT_EQ(shownCode, 24017u);
  EXPECT_EQ(grid->inPlaceEditor()->disabledMark(), 1);
  EXPECT_TRUE(keywordLog.changes.empty());
  EXPECT_NE(mapvalLine().find("MAPVAL(('0001-01-01' *BLANK))"), std::string::npos) << mapvalLine();
}

TEST_F(MapvalTest, AnEmptyKeywordGetsItsFirstPairAndOnlyAHundredRowsShow) {
  FieldNode other(field("SHIPDTL", "ORDDAT"), &log);
  ChangeLog keywordLog;  // the keyword itself hears of its new pair
  KeywordNode watched(other.createKeyword(static_cast<tokens>(TK_MAPVAL), 0, nullptr, 0), &keywordLog);
  grid->load(&other);
  EXPECT_EQ(grid->rowsShown(), 1);
  EXPECT_EQ(row(0), (std::vector<std::string>{"*CUR", "*CUR"}));
  EXPECT_EQ(grid->currentCell(), grid->cell(0, 0));
  EXPECT_EQ(keywordLog.ids(), std::vector<unsigned>{1072});
  {
    KeywordNode keyword(other.findKeyword(static_cast<tokens>(TK_MAPVAL)));
    for (int i = 0; i < 104; ++i) {
      ND_Parm* p = keyword.createParameter(static_cast<tokens>(301), 0, 0);
      keyword.createSubParameter(p, static_cast<tokens>(300), 1);
    }
  }
  grid->load(&other);
  EXPECT_EQ(grid->rowsShown(), 100);
  EXPECT_EQ(row(99), (std::vector<std::string>{"*CUR", "*BLANK"}));
  // Back on a field with one pair: the rows no longer used are emptied.
  grid->load(node.get());
  EXPECT_EQ(grid->rowsShown(), 1);
  EXPECT_EQ(row(1), (std::vector<std::string>{"", ""}));
}

TEST_F(MapvalTest, TheGridAndItsEditorFitTheirCanvas) {
  frame.setClient(&canvas);
  canvas.setColumnWidth(1, 7);
  canvas.setRowHeight(1, 7);
  canvas.setColumnWidth(3, 7, true);
  canvas.setRowHeight(3, 7, true);
  frame.sizeTo(ISize(420, 260));
  frame.show();
  grid->addPair();  // edited in place over its first cell
  type("2099-12-31");
  const IRectangle edited = grid->inPlaceEditor()->control()->rect();
  EXPECT_EQ(edited.minY(), grid->cell(1, 0)->rect().minY());
  EXPECT_GT(edited.width(), 0);
  const IRectangle r = grid->control()->rect();
  EXPECT_LE(r.maxX(), canvas.size().width());
  EXPECT_LE(r.maxY(), canvas.size().height());
  EXPECT_GE(r.width(), grid->control()->minimumSize().width());
  EXPECT_TRUE(saveWindowAsPng(frame, "kitmapval.png"));
}

}  // namespace
