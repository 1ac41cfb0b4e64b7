// Help specifications and help areas: read from and written into the
// HLPARA keywords of designs loaded from DDS source, created, moved and
// checked.
#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/settings.h"
#include "platform/classlib/iexception.h"

namespace {


// Panel-group help over an area of a screen with two display sizes, one
// HLPARA for both.
const char* const kScreenHelp =
    "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
    "     A                                      HLPTITLE('Screen help')\n"
    "     A                                      HELP\n"
    "     A                                      HLPPNLGRP(SCRHLP APPHLP)\n"
    "     A          R SCREEN\n"
    "     A          H                           HLPPNLGRP(AREA APPHLP)\n"
    "     A                                      HLPARA(3 1 20 80)\n"
    "     A                                  1  2'Screen'\n"
    "     A            AMOUNT         7Y 2B  3 10\n"
    "     A          R LIST                      SFL\n"
    "     A            LINE          20A  O  7  2\n"
    "     A          R LISTCTL                   SFLCTL(LIST)\n"
    "     A                                      SFLSIZ(10)\n"
    "     A                                      SFLPAG(9)\n"
    "     A                                      SFLDSP\n";

ND_Help* firstHelp(ND_Record* r) { return static_cast<ND_Help*>(QryFirst(r, NT_HELP)); }

using HelpAreas = DesignTest;

TEST_F(HelpAreas, ReadAsTheSourceWroteThem) {
  struct Case {
    const char* source;
    const char* record;
    int nth;  // which specification of the record
    bool oneArea;
    hlpara_typ kind[2];
    RECTRC rect[2];
    const char* field;
  };
  const Case cases[] = {
      {"dspf/WHSMAP.dds", "MAPSCR", 0, false, {HLPARA_RECT, HLPARA_RECT}, {{1, 1, 22, 80}, {1, 1, 25, 132}}, ""},
      {"dspf/CONTRACT.dds", "CTRCTL", 0, true, {HLPARA_RECT, HLPARA_RECT}, {{3, 1, 21, 80}, {3, 1, 21, 80}}, ""},
      {"dspf/EMPINQ.dds", "EMPSCR", 0, true, {HLPARA_FLD, HLPARA_FLD}, {{1, 1, 1, 1}, {1, 1, 1, 1}}, "EMPNO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    loadCorpus(c.source, kDisplay);
    ND_Record* r = record(c.record);
    ASSERT_NE(r, nullptr) << recordNames();
    ND_Help* h = firstHelp(r);
    for (int i = 0; i < c.nth; ++i) h = static_cast<ND_Help*>(QryNxt(h));
    ASSERT_NE(h, nullptr);
    HelpArea area;
    QryHlpAraKwds(h, &area);
    EXPECT_EQ((area.areaFlags & HelpArea::kOneArea) != 0, c.oneArea);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(area.areaKind[i], c.kind[i]);
      EXPECT_EQ(area.areaRect[i].top, c.rect[i].top);
      EXPECT_EQ(area.areaRect[i].bottom, c.rect[i].bottom);
      EXPECT_EQ(area.areaRect[i].right, c.rect[i].right);
      EXPECT_STREQ(area.areaField[i], c.field);
    }
  }
}

TEST_F(HelpAreas, DeletingOneSizesKeywordLeavesTheOtherForBoth) {
  loadCorpus("dspf/WHSMAP.dds", kDisplay);
  ND_Help* h = firstHelp(record("MAPSCR"));
  ND_Keyword* first = h->helpAreaKwd[0];
  EXPECT_EQ(DltHSpecKwd(file, h, h->helpAreaKwd[1]), 1);
  EXPECT_EQ(h->helpAreaKwd[1], first);
  EXPECT_EQ(first->condKind, COND_NONE);
  EXPECT_EQ(linesWith(source(), "HLPARA"), "     A                                      HLPARA(1 1 22 80)\n");
}

// A record's start line moves its help areas down the display with its
// fields: an area from the record's first line is on the display, one
// that the start line pushes past the last line is not.
TEST_F(HelpAreas, AStartLineMovesTheAreasDownTheDisplay) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A                                      HELP\n"
           "     A          R BOTTOM                    SLNO(5)\n"
           "     A          H                           HLPPNLGRP(AREA APPHLP)\n"
           "     A                                      HLPARA(1 1 2 80)\n"
           "     A                                  1  2'Bottom'\n",
           kDisplay);
  ND_Help* h = firstHelp(record("BOTTOM"));
  ASSERT_NE(h, nullptr);
  ND_Parm* bottom = h->helpAreaKwd[0] && h->helpAreaKwd[0]->firstParm ? h->helpAreaKwd[0]->firstParm->next : nullptr;
  bottom = bottom ? bottom->next : nullptr;
  ASSERT_NE(bottom, nullptr);
  struct Case {
    int16_t last;
    int accepted;
  };
  for (const Case& c : {Case{2, 1}, Case{20, 1}, Case{21, 0}}) {
    SCOPED_TRACE(c.last);
    bottom->parmValue.num16 = c.last;
    EXPECT_EQ(HelpNode(h).verifyPaste(file), c.accepted);
  }
}

TEST(HelpBody, AnAreaMustLieOnItsDisplay) {
  struct Case {
    RECTRC rect;
    int oneArea;
    unsigned short size, defaultSize;
    int result;
  };
  const Case cases[] = {
      {{1, 1, 24, 80}, 1, 0, 0, 0},      // the whole 24 by 80 display
      {{3, 1, 25, 80}, 1, 0, 0, 4},      // below the last row
      {{3, 1, 20, 81}, 0, 0, 0, 4},      // right of the last column
      {{0, 1, 20, 80}, 0, 0, 0, 4},      // above the first row
      {{6, 1, 4, 80}, 0, 0, 0, 4},       // upside down
      {{3, 1, 26, 120}, 1, 0, 1, 5},     // one area of the wide default: beyond the narrow size
      {{3, 1, 26, 120}, 0, 0, 1, 4},     // an area of the narrow size alone
      {{3, 1, 26, 120}, 1, 1, 1, 0},     // on the wide size itself
      {{3, 1, 28, 120}, 1, 0, 1, 4},     // beyond the wide size too
  };
  for (const Case& c : cases) {
    RECTRC r = c.rect;
    EXPECT_EQ(VfyHlpBdyPos(&r, c.oneArea, c.size, c.defaultSize, nullptr), c.result)
        << r.top << " " << r.left << " " << r.bottom << " " << r.right << " size " << c.size;
  }
}

TEST_F(HelpAreas, PositionChecks) {
  struct Case {
    RECTRC rect;
    short startLine;
    bool window;
    int slno, windowError, windowWarning;
  };
  const Case cases[] = {
      {{4, 1, 6, 20}, 0, false, 0, 0, 0},  // no start line, no window
      {{4, 1, 6, 20}, 5, false, 1, 0, 0},  // above the start line
      {{5, 1, 6, 20}, 5, false, 0, 0, 0},  // on the start line
      {{0, 1, 6, 20}, 0, false, 0, 0, 0},  // row 0 is no error without a window
      {{0, 1, 6, 20}, 0, true, 0, 2, 0},
      {{2, 2, 6, 31}, 0, true, 0, 0, 3},   // wider than the window
      {{2, 2, 11, 30}, 0, true, 0, 0, 3},  // lower than the window
      {{2, 2, 10, 30}, 0, true, 0, 0, 0},
  };
  _wdw_info_ window{};
  window.wdwLines = 10;
  window.wdwPositions = 30;
  for (const Case& c : cases) {
    RECTRC r = c.rect;
    EXPECT_EQ(VfyHlpSLNOPos(&r, c.startLine), c.slno);
    EXPECT_EQ(VfyHlpWdwErrPos(&r, c.window ? &window : nullptr), c.windowError);
    EXPECT_EQ(VfyHlpWdwWrnPos(&r, c.window ? &window : nullptr), c.windowWarning);
  }
  window.startLine = 5;
  window.startPos = 10;
  // Line 1, position 1 of WINDOW(5 10 ...) is the display's row 6, column
  // 12 (the border in column 10, its attribute in 11), and back.
  RECTRC in{1, 1, 3, 20}, out{};
  EXPECT_EQ(MapWdwRectRC(&window, &in, &out, 1), 1);
  EXPECT_EQ(out.top, 6);
  EXPECT_EQ(out.left, 12);
  EXPECT_EQ(out.bottom, 8);
  EXPECT_EQ(out.right, 31);
  RECTRC back{};
  EXPECT_EQ(MapWdwRectRC(&window, &out, &back, 0), 1);
  EXPECT_EQ(back.left, 1);
  EXPECT_EQ(back.right, 20);
  EXPECT_EQ(MapWdwRectRC(&window, &in, &out, 0), 0);
  EXPECT_EQ(HelpNode::maxWidth(1), 132);
  EXPECT_EQ(HelpNode::maxHeight(0), 24);
}

TEST_F(HelpAreas, HelpKindsOfAFileDoNotMix) {
  loadCorpus("dspf/CONTRACT.dds", kDisplay);
  EXPECT_EQ(HlpTypeConflict(file, HLP_HLPPNLGRP, nullptr), 0);
  EXPECT_EQ(HlpTypeConflict(file, HLP_HLPRCD, nullptr), 1);
  // A record-help specification pasted into the file is kept, marked.
  HelpNode pasted(record("DETAIL"));
  ND_Help* h = pasted;
  EXPECT_EQ(pasted.verifyPaste(file), 1);
  EXPECT_TRUE(h->nodeFlags & ND_KEPT);
  EXPECT_EQ(HlpTypeConflict(file, HLP_HLPPNLGRP, nullptr), 1);
  EXPECT_EQ(HlpTypeConflict(file, HLP_HLPPNLGRP, h), 0);
}

TEST_F(HelpAreas, CreatedWhereRecordsMayHaveHelp) {
  loadText(kScreenHelp, kDisplay);
  ChangeLog log;
  HelpNode whole(record("SCREEN"), &log);
  EXPECT_EQ(whole.helpType(), HLP_HLPRCD);
  EXPECT_EQ(std::string(whole.name().c_str()), "RECORD1");
  HelpNode amount(field("SCREEN", "AMOUNT"), record("SCREEN"));
  RECTRC rect{5, 2, 6, 40};
  HelpNode box(rect, record("SCREEN"));
  const std::string written = source();
  EXPECT_NE(written.find("HLPRCD(RECORD1)\n     A                                      HLPARA(*RCD)\n"), std::string::npos)
      << written;
  EXPECT_NE(written.find("HLPARA(*FLD AMOUNT)"), std::string::npos);
  EXPECT_NE(written.find("HLPARA(5 2 6 40)"), std::string::npos);

  try {
    HelpNode(record("LIST"));
    ADD_FAILURE() << "help in a subfile record";
  } catch (const IException& e) {
    EXPECT_EQ(e.errorId(), 24107u);
  }
  loadCorpus("prtf/INVOICE.dds", kPrinter);
  try {
    HelpNode(record("INVHDR"));
    ADD_FAILURE() << "help in a printer file";
  } catch (const IException& e) {
    EXPECT_EQ(e.errorId(), 24106u);
  }
}

// An area made for both display sizes, then moved, is written with its
// parameters whichever display size is the file's default one.
TEST_F(HelpAreas, OneAreaIsWrittenForTheDefaultDisplaySize) {
  const char* const sizes[] = {
      "DSPSIZ(24 80 *DS3 27 132 *DS4)",
      "DSPSIZ(27 132 *DS4 24 80 *DS3)",
      "DSPSIZ(27 132 *DS4)",
      "DSPSIZ(24 80 *DS3)",
  };
  for (const char* size : sizes) {
    SCOPED_TRACE(size);
    loadText(std::string("     A                                      ") + size +
                 "\n"
                 "     A          R SCREEN\n"
                 "     A                                  1  2'Screen'\n",
             kDisplay);
    HelpNode whole(record("SCREEN"));
    HelpNode box(RECTRC{5, 2, 6, 40}, record("SCREEN"));
    EXPECT_EQ(linesWith(source(), "HLPARA"),
              "     A                                      HLPARA(*RCD)\n"
              "     A                                      HLPARA(5 2 6 40)\n");
    box.setHelp(0, 1, 2, 3, 0);
    EXPECT_EQ(linesWith(source(), "HLPARA"),
              "     A                                      HLPARA(*RCD)\n"
              "     A                                      HLPARA(6 4 7 45)\n");
  }
}

// The help keyword of a specification is the one of its kind the source
// gave; one deleted (kept for undo) is no longer its help keyword.
TEST_F(HelpAreas, TheHelpKeywordIsTheOneOfItsKind) {
  struct Case {
    const char* source;
    const char* record;
    tokens token;
  };
  const Case cases[] = {
      {"dspf/INVADJ.dds", "ADJSCR", TK_HLPRCD},
      {"dspf/SETUPMB.dds", "SETMAIN", TK_HLPDOC},
      {"dspf/WHSMAP.dds", "MAPSCR", TK_HLPPNLGRP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    loadCorpus(c.source, kDisplay);
    ND_Help* h = firstHelp(record(c.record));
    ASSERT_NE(h, nullptr);
    ND_Keyword* keyword = QryHlpTxtKwdPtr(h);
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(keyword->token, c.token);
    HelpNode(h).deleteKeywords(c.token);
    EXPECT_EQ(QryHlpTxtKwdPtr(h), nullptr);
    HelpNode(h).undeleteKeywords(c.token);
    EXPECT_EQ(QryHlpTxtKwdPtr(h), keyword);
  }
}

}  // namespace

// Help made or pasted in a file brings the file-level keywords its kind
// needs, once: the Help key, and for panel-group help a help title.
TEST_F(HelpAreas, TheFileGetsTheKeywordsTheHelpNeeds) {
  const char* const plain =
      "     A                                      INDARA\n"
      "     A          R SCREEN\n"
      "     A                                  1  2'Screen'\n"
      "     A          R ASKED                     RETKEY\n"
      "     A                                  1  2'Asked'\n";
  const char* const panels =
      "     A          R SCREEN\n"
      "     A                                      HELP\n"
      "     A          H                           HLPPNLGRP(AREA APPHLP)\n"
      "     A                                      HLPARA(*RCD)\n"
      "     A                                  1  2'Screen'\n";
  struct Case {
    const char* source;
    const char* record;
    bool paste;  // the record's help is pasted, else made
    int helpKeys, titles;
  };
  const Case cases[] = {
      {plain, "SCREEN", false, 1, 0},
      {plain, "ASKED", false, 0, 0},  // the record returns on the Help key
      {panels, "SCREEN", true, 1, 1},  // the record's own HELP serves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    loadText(c.source, kDisplay);
    for (int twice = 0; twice < 2; ++twice) {
      if (c.paste)
        EXPECT_EQ(HelpNode(firstHelp(record(c.record))).verifyPaste(file), 1);
      else
        HelpNode made(record(c.record));
    }
    const std::string written = source();
    auto count = [&](const std::string& what) {
      int n = 0;
      for (size_t at = written.find(what); at != std::string::npos; at = written.find(what, at + 1)) ++n;
      return n;
    };
    EXPECT_EQ(count(" HELP\n"), c.helpKeys) << written;
    EXPECT_EQ(count("HLPTITLE('SRC')"), c.titles) << written;
  }
}

// The control record of a message subfile has the kind of every control
// record; it may have no help all the same.
TEST_F(HelpAreas, NoHelpInAMessageSubfileControlRecord) {
  loadText(
      "     A          R MSGSFL                    SFL\n"
      "     A                                      SFLMSGRCD(24)\n"
      "     A            MSGKEY                    SFLMSGKEY\n"
      "     A            PGMQ                      SFLPGMQ\n"
      "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"
      "     A                                      SFLSIZ(10)\n"
      "     A                                      SFLPAG(1)\n"
      "     A                                      SFLDSP\n"
      "     A                                      SFLINZ\n"
      "     A            PGMQ                      SFLPGMQ\n",
      kDisplay);
  ASSERT_EQ(record("MSGCTL")->recType, REC_SFLCTL);
  for (const char* name : {"MSGSFL", "MSGCTL"}) {
    SCOPED_TRACE(name);
    try {
      HelpNode(record(name));
      ADD_FAILURE() << "help in a message subfile";
    } catch (const IException& e) {
      EXPECT_EQ(e.errorId(), 24108u);
    }
  }
}
