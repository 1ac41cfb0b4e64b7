// Window records: the WINDOW keyword of each display size resolved, windows
// moved and sized per display size with their references following, and
// windows created, removed and renamed, on designs loaded from DDS source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {


// A window defined on both display sizes by one keyword, referred to by
// another record, and a record without a window.
const char* const kTwoSizes =
    "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
    "     A          R MAINW                     WINDOW(3 10 5 30)\n"
    "     A                                  1  2'Main'\n"
    "     A          R HELPW                     WINDOW(MAINW)\n"
    "     A                                  1  2'Help'\n"
    "     A          R PLAIN\n"
    "     A                                  2  3'Plain text'\n"
    "     A            AMOUNT         7Y 2O  4 20\n";

using Windows = DesignTest;

TEST_F(Windows, KeywordsResolveIntoTheWindowOfEachSize) {
  struct Case {
    const char* source;
    const char* record;
    int definition;
    int line, pos, lines, positions;
    uint8_t flags;  // besides the definition bit
    const char* refName;
    const char* lineField;
  };
  const Case cases[] = {
      {"dspf/NOTEWIN.dds", "NOTEW", 1, 10, 5, 6, 70, WDW_LINE_IS_NUMBER | WDW_POS_IS_NUMBER | WDW_NO_MSG_LINE, "", ""},
      {"dspf/NOTEWIN.dds", "SIZEW", 1, 0, 0, 3, 20, WDW_DEFAULT_POS, "", ""},
      {"dspf/ADJWIN.dds", "ADJMCT", 0, 5, 15, 11, 50, 0, "ADJW", ""},
      {"dspf/PRMPTW.dds", "PRMWIN", 1, 0, 0, 6, 30, 0, "", "WROW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.record);
    loadCorpus(c.source, kDisplay);
    _wdw_info_ w{};
    ND_Keyword* k = QryWdwForDSZ(file, record(c.record), record(c.record), 0, &w);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k, keyword(record(c.record), TK_WINDOW));
    EXPECT_EQ(w.wdwKeyword, k);
    EXPECT_EQ((w.wdwFlags & WDW_IS_DEFINITION) != 0, c.definition != 0);
    EXPECT_EQ(w.wdwFlags & ~(WDW_IS_DEFINITION | WDW_OWN_SIZE), c.flags);
    EXPECT_TRUE(w.wdwFlags & WDW_OWN_SIZE);  // unconditioned, on the primary size
    EXPECT_EQ(w.startLine, c.line);
    EXPECT_EQ(w.startPos, c.pos);
    EXPECT_EQ(w.wdwLines, c.lines);
    EXPECT_EQ(w.wdwPositions, c.positions);
    EXPECT_STREQ(w.refName, c.refName);
    EXPECT_STREQ(w.lineField, c.lineField);
  }
  // *NORSTCSR has a flag byte of its own; a chain without WINDOW leaves the
  // information cleared.
  loadCorpus("dspf/NOTEWIN.dds", kDisplay);
  _wdw_info_ w{};
  QryWdwForDSZ(file, record("NOTEW"), record("NOTEW"), 0, &w);
  EXPECT_EQ(w.wdwFlags2, WDW_NO_RESTORE_CURSOR);
  w.startLine = 9;
  EXPECT_EQ(QryWdwForDSZ(file, nullptr, record("NOTEW")->recFields->fieldKeywords, 0, &w), nullptr);
  EXPECT_EQ(w.startLine, 0);
}

TEST_F(Windows, AReferenceToNoWindowStandsForTheLoneWindow) {
  loadCorpus("dspf/ADJWIN.dds", kDisplay);
  RecordNode(record("ADJW")).deleteWindow();
  _wdw_info_ w{};
  QryWdwForDSZ(file, record("ADJMCT"), record("ADJMCT"), 0, &w);
  EXPECT_EQ(w.startLine, 1);
  EXPECT_EQ(w.startPos, 1);
  EXPECT_EQ(w.wdwLines, 10);
  EXPECT_EQ(w.wdwPositions, 50);
  EXPECT_EQ(linesWith(source(), "WINDOW"), "     A                                      WINDOW(ADJW)\n");
}

TEST_F(Windows, ReferencesAndRectangles) {
  loadText(kTwoSizes, kDisplay);
  ND_Record* main = record("MAINW");
  ND_Record* help = record("HELPW");
  unsigned short sizes = 0;
  EXPECT_EQ(QryNxtRef(file, main, ND_ALL_DSZ, nullptr, &sizes), help);
  EXPECT_EQ(sizes, ND_ALL_DSZ);
  EXPECT_EQ(QryNxtRef(file, main, 1, nullptr, &sizes), help);
  EXPECT_EQ(sizes, 1);
  EXPECT_EQ(QryNxtRef(file, main, ND_ALL_DSZ, help, &sizes), nullptr);
  EXPECT_EQ(sizes, 98);
  EXPECT_EQ(QryRecRefRec(file, main, help, 0), 1);
  EXPECT_EQ(QryRecRefRec(file, help, main, ND_ALL_DSZ), 0);
  EXPECT_EQ(QryIsWdwDef(file, main, ND_ALL_DSZ), 1);
  EXPECT_EQ(QryIsWdwRef(file, main, ND_ALL_DSZ), 0);
  EXPECT_EQ(QryIsWdwRef(file, help, 1), 1);
  EXPECT_EQ(QryIsWdwDef(file, record("PLAIN"), ND_ALL_DSZ), 0);

  RECTRC rect{};
  QryWdwRectRC(main, 0, &rect);
  EXPECT_EQ(rect.top, 3);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 9);
  EXPECT_EQ(rect.right, 43);

  EXPECT_EQ(RecordNode(help).allWindowDefinitionRecords(ND_ALL_DSZ).str(), "MAINW ");
  EXPECT_EQ(RecordNode(main).allWindowDefinitionRecords(ND_ALL_DSZ).str(), "");
  loadCorpus("dspf/PRMPTW.dds", kDisplay);
  EXPECT_EQ(RecordNode(record("PRMWIN")).allWindowPositionFields().str(), "WROW WCOL ");
}

TEST_F(Windows, MovingOneSizeSplitsASharedKeywordAndReferencesFollow) {
  loadText(kTwoSizes, kDisplay);
  ND_Record* main = record("MAINW");
  ND_Record* help = record("HELPW");
  RecordNode node(main);
  EXPECT_EQ(node.windowInfo().sameWindow, 1);

  // The same height changes nothing.
  SetRecChanged(main, 0);
  node.setWindowHeight(5, 1);
  EXPECT_EQ(main->recChanged, 0);

  node.setWindowHeight(8, 1);
  EXPECT_EQ(node.windowHeight(1), 8u);
  EXPECT_EQ(node.windowHeight(0), 5u);
  EXPECT_EQ(help->recWindow[1].wdwLines, 8);
  EXPECT_EQ(help->recWindow[0].wdwLines, 5);
  EXPECT_EQ(main->recChanged, 1);
  const RecordWindowInfo info = node.windowInfo();
  EXPECT_EQ(info.sameWindow, 0);
  EXPECT_EQ(linesWith(source(), "WINDOW(3"),
            "     A  *DS4                                WINDOW(3 10 8 30)\n"
            "     A  *DS3                                WINDOW(3 10 5 30)\n");

  // Moving both sizes moves both keywords and the reference.
  node.updateWindowDefinitionForDSZ(ND_ALL_DSZ, 2, 3, 0, 0);
  EXPECT_EQ(linesWith(source(), "WINDOW(5"),
            "     A  *DS4                                WINDOW(5 13 8 30)\n"
            "     A  *DS3                                WINDOW(5 13 5 30)\n");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(help->recWindow[i].startLine, 5);
    EXPECT_EQ(help->recWindow[i].startPos, 13);
  }
  EXPECT_EQ(node.maxWindowHeight(1), 25u);
  EXPECT_EQ(node.maxWindowWidth(0), 76u);
}

TEST_F(Windows, OneWindowForBothSizesAgainAndApart) {
  loadText(kTwoSizes, kDisplay);
  RecordNode node(record("MAINW"));
  node.setWindowWidth(40, 0);
  RecordWindowInfo info = node.windowInfo();
  ASSERT_EQ(info.sameWindow, 0);
  info.sameWindow = 1;
  node.setWindowSameDSZ(&info);
  EXPECT_EQ(linesWith(source(), "WINDOW(3"), "     A          R MAINW                     WINDOW(3 10 5 40)\n");
  info = node.windowInfo();
  ASSERT_EQ(info.sameWindow, 1);
  info.sameWindow = 0;
  node.setWindowSameDSZ(&info);
  EXPECT_EQ(linesWith(source(), "WINDOW(3"),
            "     A  *DS3                                WINDOW(3 10 5 40)\n"
            "     A  *DS4                                WINDOW(3 10 5 40)\n");
}

TEST_F(Windows, CreatedAroundTheFieldsAndRemoved) {
  loadText(kTwoSizes, kDisplay);
  ChangeLog log;
  RecordNode watcher(record("PLAIN"), &log);
  RecordNode node(record("PLAIN"));
  node.createWindow();
  EXPECT_EQ(node.isWindow(), 1);
  // The border stands one line above and two columns left of the fields.
  EXPECT_EQ(linesWith(source(), "WINDOW(1"), "     A          R PLAIN                     WINDOW(1 2 4 24)\n");
  EXPECT_EQ(QryIsWdwDef(file, record("PLAIN"), 1), 1);
  node.deleteWindow();
  EXPECT_EQ(node.isWindow(), 0);
  EXPECT_EQ(linesWith(source(), "WINDOW(1"), "");
  const std::vector<unsigned> ids = log.ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1044u), ids.end());
  EXPECT_EQ(ids.back(), 1045u);
}

std::vector<unsigned long> layoutMessages;
int keepLayoutMessage(unsigned long id, unsigned long, unsigned, const char* const*) {
  layoutMessages.push_back(id);
  return 0;
}

// Fields that must move off the window's border move as one block: they
// keep their places to each other, so none lands on another, and stand
// inside the window where the display showed them; the window given up
// leaves them there on the display. Fields that cannot all fit leave the
// record as it was, with message 24295.
TEST_F(Windows, FieldsMoveIntoANewWindowTogetherOrNotAtAll) {
  struct Case {
    const char* name;
    const char* fields;  // the lines of record REC after its R line
    int made;
    const char* saved;  // REC's lines as saved; null: the source unchanged
    const char* back;   // REC's lines once the window is given up again
  } const cases[] = {
      // One by one, FIRST would go to 2 3, onto SECOND.
      {"off the top and the left",
       "     A                                  1  2'First'\n"
       "     A                                  2  2'Second'\n",
       1,
       "     A          R REC                       WINDOW(1 2 3 6)\n"
       "     A                                  1  1'First'\n"
       "     A                                  2  1'Second'\n",
       "     A          R REC\n"
       "     A                                  2  4'First'\n"
       "     A                                  3  4'Second'\n"},
      // The message line is the last a window may reach: both move up one.
      {"off the bottom",
       "     A                                 22  5'Low'\n"
       "     A                                 23  5'Lower'\n",
       1,
       "     A          R REC                       WINDOW(19 3 4 5)\n"
       "     A                                  2  1'Low'\n"
       "     A                                  3  1'Lower'\n",
       "     A          R REC\n"
       "     A                                 21  5'Low'\n"
       "     A                                 22  5'Lower'\n"},
      {"taller than any window",
       "     A                                  1  2'Top'\n"
       "     A                                 23  2'Bottom'\n",
       0, nullptr, nullptr},
      {"wider than any window",
       "     A                                  3  1'Left'\n"
       "     A                                  4 75'Right'\n",
       0, nullptr, nullptr},
  };
  const FldLayoutMessageBox before = SetFldLayoutMessageBox(keepLayoutMessage);
  auto recordLines = [this] { return source().substr(source().find("     A          R REC")); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadText(std::string("     A                                      DSPSIZ(24 80 *DS3)\n     A          R REC\n") + c.fields,
             kDisplay);
    const std::string unchanged = source();
    layoutMessages.clear();
    EXPECT_EQ(RecordNode(record("REC")).createWindow(), c.made);
    EXPECT_EQ(RecordNode(record("REC")).isWindow(), c.made);
    if (!c.saved) {
      EXPECT_EQ(source(), unchanged);
      EXPECT_EQ(layoutMessages, std::vector<unsigned long>{FLMSG_WDW_FIELDS_OUTSIDE});
      continue;
    }
    EXPECT_EQ(recordLines(), c.saved);
    EXPECT_TRUE(layoutMessages.empty());
    loadText(source(), kDisplay);  // the written source verifies
    RecordNode(record("REC")).deleteWindow();
    EXPECT_EQ(recordLines(), c.back);
    // Made again, the window takes its fields back in.
    EXPECT_EQ(RecordNode(record("REC")).createWindow(), 1);
    EXPECT_EQ(recordLines(), c.saved);
  }
  // The order header's 23 lines cannot stand in a window of 22.
  loadCorpus("dspf/ORDHDR.dds", kDisplay);
  const std::string unchanged = source();
  layoutMessages.clear();
  EXPECT_EQ(RecordNode(record("HEADER")).createWindow(), 0);
  EXPECT_EQ(source(), unchanged);
  EXPECT_EQ(layoutMessages, std::vector<unsigned long>{FLMSG_WDW_FIELDS_OUTSIDE});
  SetFldLayoutMessageBox(before);
}

TEST_F(Windows, RenamedDefinerIsRenamedInItsReferences) {
  loadCorpus("dspf/WINSEL.dds", kDisplay);
  ND_Record* control = record("WHSCTL");
  RecordNode(control).setName(IString("WHSWIN"), 1);
  EXPECT_STREQ(control->recName, "WHSWIN");
  EXPECT_STREQ(record("WHSFTR")->recWindow[0].refName, "WHSWIN");
  EXPECT_EQ(linesWith(source(), "WINDOW(WHS"), "     A          R WHSFTR                    WINDOW(WHSWIN)\n");
}

int answerNo(unsigned, const IString&) { return 7; }
int answerYes(unsigned, const IString&) { return 6; }

TEST_F(Windows, CuttingAReferenceLooseIsAskedFirst) {
  loadCorpus("dspf/WINSEL.dds", kDisplay);
  RecordNode(record("WHSCTL")).deleteWindow();
  const std::string before = source();
  DesignerQuestionHandler old = setDesignerQuestionHandler(answerNo);
  EXPECT_EQ(Chk4WdwChanges(DDSModel::PMInfo(), nullptr, record("WHSFTR"), record("WHSFTR"), 1, 0), 0);
  setDesignerQuestionHandler(answerYes);
  EXPECT_EQ(Chk4WdwChanges(DDSModel::PMInfo(), nullptr, record("WHSFTR"), record("WHSFTR"), 1, 0), 1);
  // Without a question nothing is refused.
  setDesignerQuestionHandler(answerNo);
  EXPECT_EQ(Chk4WdwChanges(DDSModel::PMInfo(), nullptr, record("WHSFTR"), record("WHSFTR"), 0, 0), 1);
  setDesignerQuestionHandler(old);
  EXPECT_EQ(source(), before);
}

}  // namespace
