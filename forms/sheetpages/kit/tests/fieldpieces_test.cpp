// Kit pieces of the field pages over realistic files: the lines of a
// column heading keep their places, the record a browse chose is written
// into REF, the MAPVAL grid takes the field's format, and the edit codes
// are listed with how each edits a value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/editcodes.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"
#include "forms/sheetpages/paramguis/enabling.h"
#include "forms/sheetpages/paramguis/headingline.h"
#include "forms/sheetpages/paramguis/mapvallist.h"
#include "platform/classlib/gui/iframe.h"

namespace {

class FieldPiecesTest : public DesignTest {
 protected:
  void TearDown() override {
    component.reset();
    keywordNode.reset();
    DesignTest::TearDown();
  }
  // Types a heading line into the line's own component and commits it.
  void typeLine(ND_Keyword* colhdg, unsigned char line, const char* text) {
    keywordNode = std::make_unique<KeywordNode>(colhdg);
    auto* heading = new kwHeadingLineComponent(keywordNode.get(), line);
    component.reset(heading);
    auto* entry = new kwTextControl(&canvas, 1, line);
    auto* gui = new kwSimpleParameterGui(heading, entry, nullptr, nullptr, new kwQuoteConverter(1));
    heading->setGui(gui);
    heading->place();
    entry->entry()->setText(IString(text));
    heading->commitGui(0, gui);
  }
  std::string colhdg(const char* recordName, const char* fieldName) {
    return KeywordNode(keyword(field(recordName, fieldName), static_cast<tokens>(TK_PF_COLHDG))).asText().str();
  }
  void reverify(uint8_t kind) {
    const std::string written = source();
    component.reset();
    keywordNode.reset();
    loadText(written, kind);
  }

  IFrameWindow frame{IString("kit"), 0x15b0};
  IMultiCellCanvas canvas{0x15b1, &frame, &frame};
  std::unique_ptr<KeywordNode> keywordNode;
  std::unique_ptr<pngComponent> component;
};

TEST_F(FieldPiecesTest, HeadingLinesKeepTheirPlaces) {
  const char* const text =
      "     A          R CUSREC\n"
      "     A            CUSNO          7P 0       COLHDG('Customer' 'Number')\n"
      "     A            CUSAD1        35          COLHDG('Address')\n"
      "     A            CUSCTY        25          COLHDG('City')\n"
      "     A            CUSST          2          COLHDG('State' 'Code' 'US')\n"
      "     A          K CUSNO\n";
  struct Case {
    const char* fieldName;
    unsigned char line;
    const char* typed;
    const char* after;
  };
  const Case cases[] = {
      // An emptied second line goes.
      {"CUSNO", 2, "", "COLHDG('Customer')"},
      // A third line behind a blank second one takes the blank one's place.
      {"CUSAD1", 3, "Line 1", "COLHDG('Address' 'Line 1')"},
      // A third line behind two real ones is a third parameter.
      {"CUSCTY", 2, "Name", "COLHDG('City' 'Name')"},
      {"CUSCTY", 3, "Upper", "COLHDG('City' 'Name' 'Upper')"},
      // An emptied middle line goes; the last one moves up.
      {"CUSST", 2, "", "COLHDG('State' 'US')"},
      // The only line stays, emptied.
      {"CUSNO", 1, "", "COLHDG('')"},
  };
  loadText(text, kPhysical);
  // An empty second line, as a page leaves one while the user edits.
  KeywordNode(keyword(field("CUSREC", "CUSAD1"), static_cast<tokens>(TK_PF_COLHDG)))
      .createParameter(kwHeadingLineComponent::kTextKind, "''", 0);
  ASSERT_EQ(colhdg("CUSREC", "CUSAD1"), "COLHDG('Address' '')");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fieldName) + " line " + std::to_string(c.line));
    // Each step works on the design the steps before left.
    typeLine(keyword(field("CUSREC", c.fieldName), static_cast<tokens>(TK_PF_COLHDG)), c.line, c.typed);
    EXPECT_EQ(colhdg("CUSREC", c.fieldName), c.after);
  }
  // The first three fields as the source has them now, verified again.
  typeLine(keyword(field("CUSREC", "CUSNO"), static_cast<tokens>(TK_PF_COLHDG)), 1, "Customer");
  const std::string written = source();
  EXPECT_NE(linesWith(written, "CUSST").find("COLHDG('State' 'US')"), std::string::npos) << written;
  reverify(kPhysical);
  EXPECT_EQ(colhdg("CUSREC", "CUSAD1"), "COLHDG('Address' 'Line 1')");
}

// The browser's owner hands the change to the record-name component.
struct BrowsedRecord : kwDatabaseNameComponent {
  using kwDatabaseNameComponent::kwDatabaseNameComponent;
};

TEST_F(FieldPiecesTest, TheBrowsedRecordIsWrittenAsTheReferencesRecordName) {
  loadCorpus("pf/ORDDTL.dds", kPhysical);
  keywordNode = std::make_unique<KeywordNode>(keyword(file, static_cast<tokens>(TK_PF_REF)));
  auto* record = new BrowsedRecord(keywordNode.get(), static_cast<par_type>(PAR_REF_RECORD_NAME));
  component.reset(record);
  auto* button = new kwPushButton("Browse...", &canvas, 3, 1);
  auto* browser = new dbBrowser(record, 4, button);
  record->setGui(browser);
  record->place();
  std::string answer;
  dbBrowser::setHostServices({[] { return 1u; }, [&](int, IWindow*) { return IString(answer); }});
  browser->setEnabled(1);
  auto press = [&](const char* chosen) {
    answer = chosen;
    static_cast<IPushButton*>(button->control())->click();
    return linesWith(source(), "REF(");
  };
  EXPECT_NE(press("<S2>SALESLIB/ITEMREF/ITEMR/ITMNO").find("REF(FLDREF ITEMR)"), std::string::npos);
  EXPECT_NE(press("<S2>SALESLIB/ITEMREF/ITEMHDR").find("REF(FLDREF ITEMHDR)"), std::string::npos);
  // Cancelled: nothing changes; no record chosen: the record name goes.
  EXPECT_NE(press("").find("REF(FLDREF ITEMHDR)"), std::string::npos);
  EXPECT_NE(press("<S2>QGPL/FLDREF").find("REF(FLDREF)"), std::string::npos);
  EXPECT_NE(press("<S2>SALESLIB/ITEMREF/ITEMR").find("REF(FLDREF ITEMR)"), std::string::npos);
  dbBrowser::setHostServices({});
}

TEST_F(FieldPiecesTest, TheMapvalGridOffersTheFieldsFormat) {
  loadCorpus("dspf/SHIPSCH.dds", kDisplay);
  FieldNode node(field("SHIPDTL", "PRMDAT"));
  kwMAPVAL_DisplayList grid(&canvas, 2, 2);
  grid.placeInCanvas();
  grid.load(&node);
  kwTextControl format(&canvas, 2, 4);
  struct Case {
    const char* shown;
    const char* kept;
  };
  for (const Case& c : {Case{"YYYY-MM-DD", "yyyy-mm-dd"}, Case{"HH:MM Am", "hh:mm AM"}, Case{"*ISO", "*iso"}}) {
    SCOPED_TRACE(c.shown);
    format.entry()->setText(IString(c.shown));
    grid.takeFormat(&format);
    EXPECT_STREQ(grid.format().c_str(), c.kept);
    EXPECT_STREQ(grid.cell(57, 1)->flyOverText.c_str(), c.kept);
  }
  grid.setCurrentCell(grid.cell(0, 0));
  grid.startEdit();
  IComboBox* box = grid.inPlaceEditor()->combo();
  ASSERT_GE(box->count(), 3u);
  EXPECT_STREQ(box->itemText(0).c_str(), "*BLANK");
  EXPECT_STREQ(box->itemText(1).c_str(), "*CUR");
  EXPECT_STREQ(box->itemText(2).c_str(), "*iso");
}

TEST_F(FieldPiecesTest, TheEditCodesAreListedInTheirOrderWithWhatEachDoes) {
  EditCodeContainer codes(&frame, &frame);
  EXPECT_EQ(codes.id(), EditCodeContainer::kWindowId);
  std::string order;
  for (IContainerObject* row : codes.childrenOf(nullptr)) order += row->iconText().str();
  EXPECT_EQ(order, "ABCDJKLMNOPQWXYZ123456789");
  struct Case {
    const char *code, *commas, *sign, *zero;
  };
  const Case cases[] = {{"A", "Y", "CR", "Y"},        {"D", " ", "CR", " "}, {"J", "Y", "- at end", "Y"},
                        {"Q", " ", "- at start", " "}, {"W", " ", " ", " "}, {"1", "Y", " ", "Y"},
                        {"3", " ", " ", "Y"},          {"9", " ", " ", " "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EditCodeObject* row = codes.rowOf(IString(c.code));
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->columnText(EditCodeObject::kCommas).c_str(), c.commas);
    EXPECT_STREQ(row->columnText(EditCodeObject::kNegativeSign).c_str(), c.sign);
    EXPECT_STREQ(row->columnText(EditCodeObject::kZeroBalance).c_str(), c.zero);
  }
  EXPECT_EQ(codes.childrenOf(nullptr).at(5), codes.rowOf(IString("K")));
  EXPECT_EQ(codes.rowOf(IString("E")), nullptr);
  EXPECT_EQ(codes.numberOfColumns(), 4u);
}

}  // namespace

namespace {

// The enabling rules of the field pages: VARLEN without an allocated length
// and floats keep a GUI off, and so do date, time and timestamp fields for
// the other rule; a disabled GUI takes no value and is shown again when it
// is enabled.
TEST_F(FieldPiecesTest, TheVarlenAndDateTimeRulesFollowTheField) {
  loadText(
      "     A          R ITEMREC                   TEXT('Items')\n"
      "     A            ITNAME        30A\n"
      "     A            ITNOTE       200A         VARLEN\n"
      "     A            ITMEMO       500A         VARLEN(100)\n"
      "     A                                      TEXT('Memo')\n"
      "     A            ITWGHT         8F 3\n"
      "     A            ITQTY          7P 0\n"
      "     A            ITDATE          L\n"
      "     A            ITTIME          T\n"
      "     A            ITSTMP          Z\n",
      kPhysical);
  const struct {
    const char* field;
    int varlen, dateTime;
  } cases[] = {{"ITNAME", 1, 1}, {"ITNOTE", 0, 1}, {"ITMEMO", 1, 1}, {"ITWGHT", 0, 1},
               {"ITQTY", 1, 1},  {"ITDATE", 1, 0}, {"ITTIME", 1, 0}, {"ITSTMP", 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    FieldNode node(field("ITEMREC", c.field));
    EXPECT_EQ(varlenAllows(node), c.varlen);
    EXPECT_EQ(dateTimeAllows(node), c.dateTime);
  }
  // The rule on a GUI: its widget goes off and on, and shows the keyword's
  // value again when enabled.
  FieldNode memo(field("ITEMREC", "ITMEMO"));
  keywordNode = std::make_unique<KeywordNode>(keyword(field("ITEMREC", "ITMEMO"), static_cast<tokens>(TK_PF_TEXT)));
  auto* text = new kwStringComponent(keywordNode.get(), kwPosition{1});
  component.reset(text);
  auto* entry = new kwTextControl(&canvas, 1, 1);
  auto* gui = new kwTextParameterGui(text, entry, nullptr, nullptr, new kwQuoteConverter(1));
  text->setGui(gui);
  text->place();
  entry->entry()->setText(IString("typed"));
  enableUnlessDateTime(memo, *gui);
  EXPECT_EQ(gui->isEnabled(), 1);
  EXPECT_EQ(entry->entry()->text().str(), "Memo");
  FieldNode note(field("ITEMREC", "ITNOTE"));
  enableUnlessVarlen(note, *gui);
  EXPECT_EQ(gui->isEnabled(), 0);
  EXPECT_FALSE(entry->control()->isEnabled());
  enableUnlessVarlen(memo, *gui);
  EXPECT_TRUE(entry->control()->isEnabled());
  reverify(kPhysical);
}

}  // namespace
