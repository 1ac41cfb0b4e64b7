// Keyword nodes on loaded designs: parameters, replacement with its
// announcements, text forms, start lines and the owner's notifications.
#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/constants.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {


const char* const kKeywordScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      REF(*LIBL/CUSTMAST)\n"
    "     A          R PANEL\n"
    "     A                                  1 30'Customer'\n"
    "     A                                      COLOR(BLU)\n"
    "     A            CUSTNO         7S 0B  3  2\n"
    "     A                                      DSPATR(HI UL RI)\n"
    "     A            HIDDEN         5A  H\n";

using Keywords = DesignTest;

TEST_F(Keywords, ParametersByPlaceTokenAndKind) {
  loadText(kKeywordScreen, kDisplay);
  KeywordNode dspsiz(keyword(file, TK_DSPSIZ));  // DSPSIZ(24 80 *DS3)
  ASSERT_EQ(dspsiz.findParameter(static_cast<unsigned short>(0)), dspsiz.findParameter(static_cast<unsigned short>(1)));
  EXPECT_EQ(dspsiz.numericParameter(2), 80);
  EXPECT_STREQ(dspsiz.findParameter(static_cast<unsigned short>(3))->parmValue.text, "*DS3");
  EXPECT_EQ(dspsiz.findParameter(static_cast<unsigned short>(5)), nullptr);
  EXPECT_EQ(dspsiz.numericParameter(5), 0);
  KeywordNode color(keyword(record("PANEL")->recFields, TK_COLOR));
  EXPECT_EQ(color.findParameter(TK_VAL_BLU), color.findParameter(static_cast<unsigned short>(1)));
  EXPECT_EQ(color.findParameter(TK_VAL_RED), nullptr);
  EXPECT_EQ(color.findParameterOfKind(PAR_SPECIAL_VALUE), color.findParameter(static_cast<unsigned short>(1)));
}

// MOUBTN's mouse events share their codes with the command keys: each
// value shows by its own name, as the source wrote it.
TEST_F(Keywords, MouseButtonValuesShowTheirOwnNames) {
  loadText("     A          R MAP\n"
           "     A                                      MOUBTN(*ULD CA13)\n"
           "     A                                      MOUBTN(*SMP CF01)\n"
           "     A                                      MOUBTN(*URR E03)\n"
           "     A                                      CA13 CF01\n"
           "     A                                  1  2'Map'\n",
           kDisplay);
  std::vector<std::string> shown;
  for (auto* k = static_cast<ND_Keyword*>(QryFirst(record("MAP"), NT_KEYWORD)); k; k = k->next)
    if (k->token == TK_MOUBTN) shown.push_back(KeywordNode(k).asText().str());
  EXPECT_EQ(shown, (std::vector<std::string>{"MOUBTN(*ULD CA13)", "MOUBTN(*SMP CF01)", "MOUBTN(*URR E03)"}));
}

TEST_F(Keywords, ReplacingAnnouncesOnlyRealChanges) {
  loadText(kKeywordScreen, kDisplay);
  ND_Field* custno = field("PANEL", "CUSTNO");
  ChangeLog onKeyword, onField;
  KeywordNode dspatr(keyword(custno, TK_DSPATR), &onKeyword);
  AnyNode fieldWatcher(reinterpret_cast<anynode*>(custno), &onField);
  record("PANEL")->recChanged = 0;
  ND_Parm* hi = dspatr.findParameter(TK_VAL_HI);
  EXPECT_EQ(dspatr.replaceParameter(hi, TK_VAL_HI, 1), 0);
  EXPECT_TRUE(onKeyword.changes.empty());
  EXPECT_EQ(record("PANEL")->recChanged, 0);
  EXPECT_EQ(dspatr.replaceParameter(hi, TK_VAL_BL, 1), 1);
  EXPECT_EQ(record("PANEL")->recChanged, 1);
  EXPECT_EQ(onField.ids(), std::vector<unsigned>{1072});  // the owner hears of DSPATR
  // Without a parameter: a token or key token is created, a number is not.
  EXPECT_EQ(dspatr.replaceParameter(nullptr, TK_VAL_PC, 0), 1);
  EXPECT_EQ(dspatr.findParameter(TK_VAL_PC)->parmType, PAR_SPECIAL_VALUE);
  EXPECT_EQ(dspatr.replaceParameterKeyToken(nullptr, TK_VAL_ND, 0), 1);
  EXPECT_EQ(dspatr.findParameter(TK_VAL_ND)->parmType, PAR_TOKEN);
  EXPECT_EQ(dspatr.replaceParameter(nullptr, 5L, 0), 0);
}

// Groups of parameters read as the source writes them: each group's own
// value and the values it holds in parentheses together.
TEST_F(Keywords, GroupsReadAsTheSourceWritesThem) {
  loadText(
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R SETBAR                    MNUBAR\n"
      "     A            SBCHC          2Y 0B  1  2\n"
      "     A                                      MNUBARCHC(1 PULOPT '>Options')\n"
      "     A                                      MNUBARSEP((*COLOR BLU) (*CHAR '-'))\n"
      "     A          R PULOPT                    PULLDOWN\n"
      "     A                                      WDWBORDER((*COLOR TRQ) (*DSPATR RI))\n"
      "     A            POCHC          2Y 0B  1  1SNGCHCFLD((*NUMCOL 2))\n"
      "     A                                      CHOICE(1 '>Defaults')\n"
      "     A            DT              L  B  3  2DATFMT(*ISO)\n"
      "     A                                      MAPVAL(('0001-01-01' *CUR))\n",
      kDisplay);
  const struct {
    anynode* owner;
    tokens token;
    const char* text;
  } cases[] = {
      {reinterpret_cast<anynode*>(field("SETBAR", "SBCHC")), TK_MNUBARSEP, "(*COLOR BLU) (*CHAR '-')"},
      {reinterpret_cast<anynode*>(record("PULOPT")), TK_WDWBORDER, "(*COLOR TRQ) (*DSPATR RI)"},
      {reinterpret_cast<anynode*>(field("PULOPT", "POCHC")), TK_SNGCHCFLD, "(*NUMCOL 2)"},
      {reinterpret_cast<anynode*>(field("PULOPT", "DT")), TK_MAPVAL, "('0001-01-01' *CUR)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ND_Keyword* k = keyword(c.owner, c.token);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(KeywordNode(k).parmsAsString().str(), c.text);
  }
}

TEST_F(Keywords, TextForms) {
  loadText(kKeywordScreen, kDisplay);
  ND_Field* title = record("PANEL")->recFields;
  KeywordNode color(keyword(title, TK_COLOR));
  EXPECT_EQ(color.asText().str(), "COLOR(BLU)");
  EXPECT_EQ(KeywordNode(keyword(file, TK_DSPSIZ)).parmsAsString().str(), "24 80 *DS3");
  KeywordNode dspatr(keyword(field("PANEL", "CUSTNO"), TK_DSPATR));
  dspatr.stripParameters();
  EXPECT_EQ(dspatr.asText().str(), "DSPATR()");
  KeywordNode ref(keyword(file, TK_REF));
  IString library("unset");
  EXPECT_EQ(ref.parameterAsString(ref.findParameter(static_cast<unsigned short>(1)), &library).str(), "CUSTMAST");
  EXPECT_EQ(library.str(), "");  // the name was written with its library
}

// The rows of a record with a start line are kept as the source writes
// them, from the record's first line: a start line set, taken away, or
// its keyword deleted and brought back leaves them where they are.
TEST_F(Keywords, AStartLineKeepsTheRecordsRows) {
  loadText(kKeywordScreen, kDisplay);
  ND_Record* panel = record("PANEL");
  AnyNodeWithKeywords owner(reinterpret_cast<anynode*>(panel));
  ND_Keyword* slno = owner.createKeyword(TK_SLNO, 0, nullptr, 0);
  ND_Field* custno = field("PANEL", "CUSTNO");
  ND_Field* hidden = field("PANEL", "HIDDEN");
  const int16_t before = custno->row[0], hiddenBefore = hidden->row[0];
  KeywordNode(slno).applySLNO(5);
  EXPECT_EQ(custno->row[0], before);
  EXPECT_EQ(hidden->row[0], hiddenBefore);
  EXPECT_EQ(panel->slno, 5);
  EXPECT_EQ(QrySLNOOffset(panel), 4);
  KeywordNode(slno).createParameter(static_cast<par_type>(12), short{5}, 0);
  AnyNode(reinterpret_cast<anynode*>(slno)).logicallyDelete(reinterpret_cast<anynode*>(panel), 1);
  EXPECT_EQ(panel->slno, 0);
  EXPECT_EQ(custno->row[0], before);
  AnyNode(reinterpret_cast<anynode*>(slno)).logicallyUndelete(reinterpret_cast<anynode*>(panel));
  EXPECT_EQ(panel->slno, 5);
  EXPECT_EQ(custno->row[0], before);
  KeywordNode(slno).applySLNO(0);
  EXPECT_EQ(custno->row[0], before);
  EXPECT_EQ(QrySLNOOffset(panel), 0);
}

TEST_F(Keywords, OwnersHearOfTheKeywordsThatMatterToThem) {
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  ND_Field* name = field("CUSTREC", "CUSNAM");
  AnyNodeWithKeywords key(reinterpret_cast<anynode*>(record("CUSTREC")->recKeyFields));
  ND_Keyword* descend = key.createKeyword(TK_PF_DESCEND, 0, nullptr, 0);
  struct Case {
    ND_Keyword* keyword;
    anynode* owner;
    std::vector<unsigned> heard;
  };
  const Case cases[] = {
      {keyword(name, TK_PF_ALIAS), reinterpret_cast<anynode*>(name), {1049}},
      {descend, reinterpret_cast<anynode*>(record("CUSTREC")->recKeyFields), {1081}},
      {keyword(field("CUSTREC", "CUSNO"), TK_PF_TEXT), reinterpret_cast<anynode*>(field("CUSTREC", "CUSNO")), {}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.keyword, nullptr);
    ChangeLog log;
    AnyNode watcher(c.owner, &log);
    KeywordNode(c.keyword).notifyParent();
    EXPECT_EQ(log.ids(), c.heard) << keywordName(static_cast<tokens>(c.keyword->token));
  }
}

TEST_F(Keywords, ConditioningFollowsTheKeywordTable) {
  loadText(kKeywordScreen, kDisplay);
  KeywordNode dspsiz(keyword(file, TK_DSPSIZ));
  int byIndicators = -1, bySize = -1;
  dspsiz.isConditionable(&byIndicators, &bySize);
  EXPECT_EQ(byIndicators, 0);
  ND_IndSet set{};
  EXPECT_EQ(dspsiz.isConditionedOn(&set), 1);
  KeywordNode dspatr(keyword(field("PANEL", "CUSTNO"), TK_DSPATR));
  EXPECT_EQ(dspatr.isConditionable(&byIndicators, &bySize), 1);
  EXPECT_EQ(byIndicators, 1);
  EXPECT_EQ(dspatr.displaySizeCondition(), KeywordNode::kAllSizes);
  EXPECT_NE(dynamic_cast<ConditionIndicatorNode*>(dspatr.indicators()), nullptr);
}

}  // namespace

namespace {

// The 8-bit parameters: command keys and mouse events of MOUBTN, the
// relational operator of COMP; and the parameter forms by kind.
TEST_F(Keywords, CommandKeyMouseEventAndOperatorParameters) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A                                      MOUBTN(*ULD CF12)\n"
           "     A          R ORDER\n"
           "     A            QTY            5Y 0B  4  2COMP(GT 0)\n",
           kDisplay);
  ChangeLog log;
  KeywordNode moubtn(keyword(file, TK_MOUBTN), &log);
  ND_Parm* key = moubtn.findParameterOfKind(PAR_COMMAND_KEY);
  ND_Parm* event = moubtn.findParameterOfKind(PAR_MOUSE_EVENT);
  ASSERT_NE(key, nullptr);
  ASSERT_NE(event, nullptr);
  const auto cf12 = static_cast<command_keys>(key->parmValue.code);
  const auto uld = static_cast<mouse_events>(event->parmValue.code);
  EXPECT_EQ(moubtn.replaceParameter(key, cf12, 1), 0);
  EXPECT_EQ(moubtn.replaceParameter(event, uld, 1), 0);
  EXPECT_TRUE(log.changes.empty()) << "no change, no announcement";

  // Another code is written and announced; the source shows the new name.
  const auto other = static_cast<command_keys>(cf12 - 1);
  EXPECT_EQ(moubtn.replaceParameter(key, other, 1), 1);
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1072});
  const std::string changed = linesWith(source(), "MOUBTN");
  EXPECT_NE(changed.find("MOUBTN(*ULD CF11)"), std::string::npos) << changed;
  EXPECT_EQ(moubtn.replaceParameter(static_cast<ND_Parm*>(nullptr), other, 1), 0);

  // A created command key reads back as the one given.
  ND_Parm* added = moubtn.createParameter(cf12, 0);
  EXPECT_EQ(added->parmType, PAR_COMMAND_KEY);
  EXPECT_EQ(added->parmValue.code, static_cast<uint8_t>(cf12));
  moubtn.deleteParameter(added, 0);
  EXPECT_EQ(linesWith(source(), "MOUBTN"), changed);

  KeywordNode comp(keyword(field("ORDER", "QTY"), TK_COMP));
  ND_Parm* op = comp.findParameterOfKind(PAR_RELATIONAL);
  ASSERT_NE(op, nullptr);
  const auto gt = static_cast<rel_ops>(op->parmValue.code);
  EXPECT_EQ(comp.replaceParameterRelOper(op, gt, 0), 0);
  EXPECT_EQ(comp.replaceParameterRelOper(op, static_cast<rel_ops>(gt + 1), 0), 1);
  EXPECT_NE(linesWith(source(), "COMP(").find("COMP(NG 0)"), std::string::npos) << linesWith(source(), "COMP(");
  // The keyword's text in the pages' lists names the operator as the source does.
  EXPECT_EQ(comp.asText().str(), "COMP(NG 0)");

  // Deleting by kind: the first parameter of that kind goes.
  comp.deleteParameterOfKind(PAR_RELATIONAL, 0);
  EXPECT_EQ(comp.findParameterOfKind(PAR_RELATIONAL), nullptr);
  EXPECT_NE(comp.findParameter(static_cast<unsigned short>(1)), nullptr);
}

// A text replaced by its place lands in that parameter, also when an
// earlier one is of the same kind; the same text or a place past the end
// changes nothing.
TEST_F(Keywords, ATextReplacedByPlaceLandsInThatParameter) {
  loadText("     A          R PANEL\n"
           "     A            CODE           1A  B  3  2\n"
           "     A                                      VALUES('A' 'B')\n",
           kDisplay);
  ChangeLog log;
  KeywordNode values(keyword(field("PANEL", "CODE"), TK_VALUES), &log);
  ASSERT_EQ(values.findParameter(static_cast<unsigned short>(1))->parmType,
            values.findParameter(static_cast<unsigned short>(2))->parmType);
  struct Case {
    const char* text;
    int index;
    int result;
    const char* shown;
  } cases[] = {
      {"'C'", 2, 1, "VALUES('A' 'C')"},
      {"'D'", 1, 1, "VALUES('D' 'C')"},
      {"'C'", 2, 0, "VALUES('D' 'C')"},  // the same text: no change
      {"'E'", 3, 0, "VALUES('D' 'C')"},  // past the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(values.replaceParameterAt(c.text, c.index, 1), c.result) << c.text << " at " << c.index;
    EXPECT_EQ(values.asText().str(), c.shown) << c.text << " at " << c.index;
  }
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1072, 1072}));  // only the real changes are announced
  EXPECT_NE(source().find("VALUES('D' 'C')"), std::string::npos) << source();
}

// Text typed in the windows comes as UTF-8: the records hold it in the
// workstation's code page, one byte a character, and a character that page
// has no form for is refused with a message, the value left as it was.
TEST_F(Keywords, TypedTextIsHeldInTheWorkstationPageOrRefused) {
  loadText(kKeywordScreen, kDisplay);
  constexpr unsigned kRefused = 24542;
  auto refused = [] {
    const bool shown =
        CommonView::frameMessage().str().find(CommonView::MessageIdTextFromId(kRefused).str()) != std::string::npos;
    CommonView::displayFrameMessage(IString("-"));
    return shown;
  };
  const char* const degree = "Nr. \xC2\xB0";            // held: "Nr. \xB0"
  const char* const kanji = "\xE9\xA1\xA7\xE5\xAE\xA2";  // no form in the page

  KeywordNode dspsiz(keyword(file, TK_DSPSIZ));
  ND_Parm* name = dspsiz.findParameter(static_cast<unsigned short>(3));
  EXPECT_EQ(dspsiz.replaceParameter(name, degree, 0), 1);
  EXPECT_EQ(std::string(name->parmValue.text, name->parmTextLength), "Nr. \xB0");
  EXPECT_FALSE(refused());
  EXPECT_EQ(dspsiz.replaceParameter(name, kanji, 0), 0);
  EXPECT_TRUE(refused());
  EXPECT_EQ(std::string(name->parmValue.text, name->parmTextLength), "Nr. \xB0");
  EXPECT_EQ(dspsiz.createParameter(static_cast<par_type>(PAR_VALUE_LITERAL), kanji, 0), nullptr);
  EXPECT_TRUE(refused());

  // A constant counts its characters and is saved as typed.
  TextConstantNode constant(static_cast<ND_Field*>(QryFirst(record("PANEL"), NT_FIELD)));
  constant.setDFTKeyword(degree, 0);
  EXPECT_EQ(static_cast<ND_Field*>(constant)->length, 5);
  EXPECT_NE(source().find(" 1 30'Nr. \xC2\xB0'"), std::string::npos) << source();
  constant.setDFTKeyword(kanji, 0);
  EXPECT_TRUE(refused());
  EXPECT_NE(source().find(" 1 30'Nr. \xC2\xB0'"), std::string::npos) << source();
  FieldPosition where;
  where.inDisplaySize(0).set(2, 30);
  TextConstantNode added(record("PANEL"), where, kanji);
  EXPECT_TRUE(refused());
  EXPECT_EQ(source().find("\xE9\xA1"), std::string::npos) << source();
}

// The windows show the records' code page as UTF-8, and what they show is
// taken back as it was held.
TEST(TextForWindows, ShowsTheRecordsCodePageAndTakesItBack) {
  struct Case {
    const char* what;
    std::string held;
    bool blanks;
    std::string shown;
  };
  const Case cases[] = {
      {"plain text", "Total", false, "Total"},
      {"a Latin-1 character", "Vat N\xB0", false, "Vat N\xC2\xB0"},
      {"a character only 1252 has", "\x80 5", false, "\xE2\x82\xAC 5"},
      {"typed text not yet held", "N\xC2\xB0", false, "N\xC2\xB0"},
      {"a double-byte run", "A\x1E\x88\x9F\x1F", false, "A\xE4\xBA\x9C"},
      {"a double-byte run, markers as blanks", "A\x1E\x88\x9F\x1F" "b", true, "A \xE4\xBA\x9C b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(textForWindows(c.held, c.blanks), c.shown);
    // A double-byte run shown by its characters goes back between its markers.
    if (c.held.find('\x1E') != std::string::npos && !c.blanks) {
      EXPECT_EQ(doubleByteRunsForRecords(c.shown), c.held);
    }
    if (c.held.find('\x1E') != std::string::npos || c.held == "N\xC2\xB0") continue;
    std::string back;
    ASSERT_TRUE(typedTextForRecords(c.shown.c_str(), back));
    EXPECT_EQ(back, c.held);
  }
}

}  // namespace
