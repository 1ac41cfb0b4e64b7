// Copy, cut and paste of design parts between two designs through the
// system clipboard, and clipboard data that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formclient/clipboard/ddsclipboard.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/formshell/settings.h"
#include "platform/classlib/gui/iclipboard.h"

namespace {


class Clipboard : public DesignTest {
 protected:
  void SetUp() override {
    IClipboard(IWindowHandle()).empty();
    Settings::setUndoDepth(10);
  }

  // Copy (or cut) of the named nodes, as a page's command does it.
  int copyNodes(std::initializer_list<anynode*> nodes, int cut) {
    std::vector<AnyNode*> selection;
    for (anynode* n : nodes) selection.push_back(CreateNode(n));
    const int published = board.copy(selection, cut);
    for (AnyNode* n : selection) delete n;
    return published;
  }
  static anynode* node(void* p) { return static_cast<anynode*>(p); }
  static bool shown(unsigned message) {
    return CommonView::frameMessage().str().find(CommonView::MessageIdTextFromId(message).str()) != std::string::npos;
  }
  static bool dropped(void* n) { return static_cast<anynode*>(n)->nodeFlags & ND_DROPPED; }
  std::vector<unsigned char> systemData() { return IClipboard(IWindowHandle()).data(DDSClipBoard::kFormatName); }
  void putSystemData(const std::vector<unsigned char>& data) {
    IClipboard clip{IWindowHandle()};
    clip.empty();
    clip.setData(DDSClipBoard::kFormatName, data.data(), data.size());
  }

  DDSClipBoard board{nullptr};
};

TEST_F(Clipboard, SubfileRecordsTravelToAnotherDesignWithTheirFieldsAndKeywords) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  ASSERT_EQ(copyNodes({node(record("LINSFL"))}, 0), 1);
  // The subfile record brought its control record.
  EXPECT_EQ(board.copiedObjectType(), ClipBoardNode::kRecords);
  EXPECT_EQ(board.copiedFileType(), 0);
  EXPECT_NE(board.text().str().find("LINSFL"), std::string::npos);
  EXPECT_NE(board.text().str().find("LINCTL"), std::string::npos);

  // Another design, as another designer holds it.
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  const std::string before = recordNames();
  EXPECT_EQ(board.isPasteValid(NT_FILE, nullptr), 1);
  ASSERT_NE(board.paste(node(file), nullptr), nullptr) << CommonView::frameMessage().str() << " data " << systemData().size();
  EXPECT_EQ(recordNames(), before + " LINSFL LINCTL");
  const std::string text = source();
  EXPECT_NE(text.find("LQTY           7Y 0O  6 24EDTCDE(1)"), std::string::npos) << text;
  EXPECT_NE(text.find("SFLCTL(LINSFL)"), std::string::npos) << text;
  EXPECT_NE(text.find("SFLSIZ(0050)"), std::string::npos) << text;
  EXPECT_NE(text.find("62                                  SFLEND(*MORE)"), std::string::npos) << text;
}

TEST_F(Clipboard, FieldsPastedTwiceGetUniqueNamesAndKeepTheirKeywords) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  ASSERT_EQ(copyNodes({node(field("ORDSFL", "OORDNO")), node(field("ORDSFL", "OSTAT"))}, 0), 1);
  EXPECT_EQ(board.copiedObjectType(), ClipBoardNode::kFields);
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  ASSERT_NE(board.paste(node(record("LINCTL")), nullptr), nullptr) << CommonView::frameMessage().str();
  ASSERT_NE(board.paste(node(record("LINCTL")), nullptr), nullptr);
  const std::string text = linesWith(source(), "ORD");
  // The first paste keeps the names free in the design, the second is renamed.
  ND_Record* ctl = record("LINCTL");
  int named = 0;
  for (ND_Field* f = ctl->recFields; f; f = f->next)
    if (std::strncmp(f->fieldName, "OORDNO", 6) == 0 || std::strncmp(f->fieldName, "OSTAT", 5) == 0) ++named;
  EXPECT_EQ(named, 4);
  EXPECT_NE(QryFldPtr(ctl, "OORDNO"), nullptr);
  for (ND_Field* f = ctl->recFields; f; f = f->next) {
    if (std::strncmp(f->fieldName, "OORDNO", 6) != 0) continue;
    EXPECT_NE(QryKwdForEdit(f, TK_EDTCDE, 1, nullptr), nullptr) << f->fieldName;
    for (ND_Field* g = f->next; g; g = g->next) EXPECT_STRNE(f->fieldName, g->fieldName);
  }
}

TEST_F(Clipboard, PastedFieldsKeepTheirReferencesAndRenamedOnesStillReferToTheirFields) {
  loadCorpus("dspf/CUSTREF.dds", kDisplay);
  ASSERT_EQ(copyNodes({node(field("CUSTDSP", "CMCUST")), node(field("CUSTDSP", "SLSREP"))}, 0), 1);
  ASSERT_NE(board.paste(node(record("CUSTDSP")), nullptr), nullptr) << CommonView::frameMessage().str();
  // Pasted beside themselves, both copies are renamed: the one that referred
  // by its own name now names the field it referred to, the other keeps the
  // name it gave. The originals are as they were.
  const std::string text = source();
  struct Case { const char* line; } cases[] = {
      {"CMCUST1   R        O  4 18REFFLD(CMCUST)"},
      {"SLSREP1   R        B  8 18REFFLD(CMSREP)"},
      {"CMCUST    R        O  4 18\n"},
      {"SLSREP    R        B  8 18REFFLD(CMSREP)"},
  };
  for (const Case& c : cases) EXPECT_NE(text.find(c.line), std::string::npos) << c.line << "\n" << text;
}

TEST_F(Clipboard, DisplayFieldsPastedIntoAPrinterFileTakeThePrinterForms) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  // OOPT: input and output with VALUES; OTOTAL: numeric only, edit code J;
  // OSTAT: output with an indicator-conditioned COLOR.
  ASSERT_EQ(copyNodes({node(field("ORDSFL", "OOPT")), node(field("ORDSFL", "OTOTAL")), node(field("ORDSFL", "OSTAT"))}, 0), 1);
  loadCorpus("prtf/INVOICE.dds", kPrinter);
  EXPECT_EQ(board.isPasteValid(NT_RECORD, node(record("INVADR"))), 1);
  ASSERT_NE(board.paste(node(record("INVADR")), nullptr), nullptr);
  ND_Field* opt = field("INVADR", "OOPT");
  ND_Field* total = field("INVADR", "OTOTAL");
  ND_Field* stat = field("INVADR", "OSTAT");
  ASSERT_TRUE(opt && total && stat);
  EXPECT_EQ(opt->fieldUse, 'O');        // a printer has no input
  EXPECT_EQ(total->fieldShiftChar, 'S');  // numeric-only becomes zoned
  EXPECT_EQ(opt->fieldShiftChar, 'A');
  EXPECT_EQ(opt->fieldKeywords, nullptr);  // VALUES is no printer keyword
  // COLOR is a printer keyword too: it stays, under the printer's token.
  ASSERT_NE(stat->fieldKeywords, nullptr);
  EXPECT_STREQ(keywordName(static_cast<tokens>(stat->fieldKeywords->token)), "COLOR");
  EXPECT_TRUE(isKeywordValidForDDSType(static_cast<tokens>(stat->fieldKeywords->token), DDS_PRTF));
  ND_Keyword* edtcde = total->fieldKeywords;
  ASSERT_NE(edtcde, nullptr);
  EXPECT_STREQ(keywordName(static_cast<tokens>(edtcde->token)), "EDTCDE");
  EXPECT_TRUE(isKeywordValidForDDSType(static_cast<tokens>(edtcde->token), DDS_PRTF));
  const std::string text = source();
  EXPECT_NE(text.find("OTOTAL        11S 2"), std::string::npos) << text;
}

// A display field of blank data type is zoned there; a physical file
// reads a blank numeric type as packed, so the pasted field writes its S.
TEST_F(Clipboard, ADefaultDataTypeConvertedByThePasteIsWrittenOut) {
  loadText("     A          R PANEL\n"
           "     A            QTY            5  0B  3  2\n"
           "     A            NAM           10   B  4  2\n",
           kDisplay);
  ASSERT_EQ(copyNodes({node(field("PANEL", "QTY")), node(field("PANEL", "NAM"))}, 0), 1);
  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  ASSERT_NE(board.paste(node(record("CUSTREC")), nullptr), nullptr) << CommonView::frameMessage().str();
  const std::string text = source();
  EXPECT_NE(text.find("QTY            5S 0"), std::string::npos) << text;
  EXPECT_NE(text.find("NAM           10A"), std::string::npos) << text;
}

// Fields of a printer record placed relative to the one before carry
// their spacing into another relative record and leave it behind in a
// record printed at fixed lines.
TEST_F(Clipboard, FieldsCopiedFromARelativePrinterRecordKeepTheirSpacingOnlyInARelativeOne) {
  // INVOICE's records are placed by SKIPB and SPACEB; FIXED prints at lines.
  const std::string fixed =
      "     A          R FIXED\n"
      "     A            FNAME         20A     3  2\n"
      "     A            FCITY         20A     4  2\n";
  const struct {
    bool intoFixed;
    bool spacingKept;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.intoFixed ? "into FIXED" : "into INVTOT");
    loadCorpus("prtf/INVOICE.dds", kPrinter);
    ASSERT_TRUE(RecordNode(record("INVADR")).isRelativePRTF());
    ND_Field* copied = field("INVADR", "BILNAM");
    ASSERT_NE(QryKwdForEdit(copied, TK_PRTF_SPACEB, 1, nullptr), nullptr) << "the field has its own spacing";
    ASSERT_EQ(copyNodes({node(copied)}, 0), 1);
    if (c.intoFixed) {
      loadText(fixed, kPrinter);
      ASSERT_FALSE(RecordNode(record("FIXED")).isRelativePRTF());
    }
    const char* target = c.intoFixed ? "FIXED" : "INVTOT";
    ASSERT_NE(board.paste(node(record(target)), nullptr), nullptr) << CommonView::frameMessage().str();
    ND_Field* pasted = nullptr;
    for (ND_Field* f = record(target)->recFields; f; f = f->next)
      if (std::strncmp(f->fieldName, "BILNAM", 6) == 0) pasted = f;
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(QryKwdForEdit(pasted, TK_PRTF_SPACEB, 1, nullptr) != nullptr, c.spacingKept);
    const std::string text = linesWith(source(), "BILNAM");
    EXPECT_EQ(text.find("SPACEB") != std::string::npos, c.spacingKept) << text;
  }
}

// A choice field's accelerators stay in a pull-down menu and go in another
// window; its selected-choice look stays only in a pull-down that shows no
// selection indicator; its choices stay.
TEST_F(Clipboard, AChoiceFieldKeepsItsAcceleratorsOnlyInAPullDown) {
  const struct {
    const char* file;
    const char* target;
    bool kept;
    bool selectedKept;
    unsigned short row;  // below the record's own fields
  } cases[] = {{"dspf/MENUBAR.dds", "PULEDIT", true, true, 5},
               {"dspf/MENUBAR.dds", "PULFILE", true, false, 6},
               {"dspf/MENUBAR.dds", "MAINPNL", false, false, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    loadCorpus("dspf/MENUBAR.dds", kDisplay);
    // One column in, where a field may also stand on a full screen.
    ND_Field* copied = field("PULEDIT", "PECHC");
    copied->col[0] = copied->col[1] = 2;
    ASSERT_EQ(copyNodes({node(copied)}, 0), 1);
    loadCorpus(c.file, kDisplay);
    ASSERT_EQ(board.copyFromSystemClipBoard(), 1);
    AnyNode target(node(record(c.target)));
    ASSERT_NE(target.paste(board.clipboard(), nullptr, c.row, 2, nullptr), nullptr) << CommonView::frameMessage().str();
    ND_Field* pasted = nullptr;
    for (ND_Field* f = record(c.target)->recFields; f; f = f->next)
      if (std::strncmp(f->fieldName, "PECHC", 5) == 0 && f->row[0] == c.row) pasted = f;
    ASSERT_NE(pasted, nullptr);
    // The source has the original's three accelerators and the copy's.
    const std::string text = source();
    int written = 0;
    for (std::size_t at = text.find("CHCACCEL"); at != std::string::npos; at = text.find("CHCACCEL", at + 1)) ++written;
    EXPECT_EQ(written, c.kept ? 6 : 3) << text;
    int accelerators = 0, selected = 0, choices = 0;
    for (ND_Keyword* k = pasted->fieldKeywords; k; k = k->next) {
      const std::string name = keywordName(static_cast<tokens>(k->token));
      accelerators += name == "CHCACCEL";
      selected += name == "CHCSLT";
      choices += name == "CHOICE";
    }
    EXPECT_EQ(accelerators, c.kept ? 3 : 0);
    EXPECT_EQ(selected, c.selectedKept ? 1 : 0);
    EXPECT_EQ(choices, 3);
    // The design written back reads without errors.
    loadText(text, kDisplay);
  }
}

TEST_F(Clipboard, FieldsPastedAtAPositionMoveAsABlockAndWrapPastTheLastColumn) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  // OORDNO at 7, 7 and OSTAT at 7, 48: OSTAT lies 41 columns to the right.
  ASSERT_EQ(copyNodes({node(field("ORDSFL", "OORDNO")), node(field("ORDSFL", "OSTAT"))}, 0), 1);
  struct Case {
    unsigned short row, col;
    short ordnoRow, ordnoCol, statRow, statCol;
  } cases[] = {
      {10, 5, 10, 5, 10, 46},
      {12, 60, 12, 60, 13, 21},  // 60 + 41 = 101 runs past column 80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    loadCorpus("dspf/CUSTINQ.dds", kDisplay);
    ASSERT_EQ(board.copyFromSystemClipBoard(), 1);
    AnyNode target(node(record("CUSTFTR")));
    ASSERT_NE(target.paste(board.clipboard(), nullptr, c.row, c.col, nullptr), nullptr) << CommonView::frameMessage().str();
    ND_Field* ordno = field("CUSTFTR", "OORDNO");
    ND_Field* stat = field("CUSTFTR", "OSTAT");
    ASSERT_TRUE(ordno && stat);
    EXPECT_EQ(ordno->row[0], c.ordnoRow);
    EXPECT_EQ(ordno->col[0], c.ordnoCol);
    EXPECT_EQ(stat->row[0], c.statRow);
    EXPECT_EQ(stat->col[0], c.statCol);
  }
}

TEST_F(Clipboard, CutDeletesOnlyOncePublishedAndOneUndoRestoresEverything) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  ND_Field* a = field("ORDSFL", "OORDDT");
  ND_Field* b = field("ORDSFL", "OTOTAL");
  ND_Record* rec = record("ORDCTL");
  ASSERT_EQ(copyNodes({node(a), node(b)}, 1), 1);
  EXPECT_EQ(CommonView::undoStack.steps(), 1u);
  EXPECT_TRUE(dropped(a));
  EXPECT_TRUE(dropped(b));
  ASSERT_EQ(copyNodes({node(rec)}, 1), 1);
  EXPECT_EQ(CommonView::undoStack.steps(), 2u);
  EXPECT_TRUE(dropped(rec));
  CommonView::undoStack.undo();  // the record's cut
  EXPECT_FALSE(dropped(rec));
  EXPECT_TRUE(dropped(a));
  CommonView::undoStack.undo();  // both fields in one step
  EXPECT_FALSE(dropped(a));
  EXPECT_FALSE(dropped(b));
}

TEST_F(Clipboard, AGroupTravelsWithItsRecordsAndItsCutLeavesTheRecords) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  GroupNode group(static_cast<ND_Group*>(nullptr));
  group.addRecord(record("LINSFL"), 0);  // the subfile pair together
  auto* g = static_cast<ND_Group*>(group);
  ASSERT_EQ(board.copy({&group}, 1), 1);
  EXPECT_EQ(board.copiedObjectType(), ClipBoardNode::kGroups);
  EXPECT_TRUE(dropped(g));
  EXPECT_FALSE(dropped(record("LINSFL")));
  EXPECT_FALSE(dropped(record("LINCTL")));

  // The same design in another designer: a new group of its records of those names.
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  ASSERT_EQ(file->firstGroup, nullptr);
  EXPECT_EQ(board.isPasteValid(NT_FILE, nullptr), 1);
  ASSERT_NE(board.paste(node(file), nullptr), nullptr);
  ASSERT_NE(file->firstGroup, nullptr);
  GroupNode pasted(file->firstGroup);
  EXPECT_EQ(pasted.record(0ul), record("LINSFL"));
  EXPECT_EQ(pasted.record(1ul), record("LINCTL"));
  EXPECT_EQ(pasted.record(2ul), nullptr);
}

TEST_F(Clipboard, ACopyThatCannotBeMadeIsReportedAndCutsNothing) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  CommonView::displayFrameMessage(IString("-"));
  // A file cannot be copied: the first selected node decides.
  EXPECT_EQ(copyNodes({node(file), node(record("ORDSFL"))}, 1), 0);
  EXPECT_TRUE(shown(msgid::kNothingCopied));
  EXPECT_FALSE(dropped(record("ORDSFL")));
  EXPECT_EQ(board.isEmpty(), 1);
}

TEST_F(Clipboard, DamagedForeignOrTruncatedDataIsRefusedWithAMessage) {
  loadCorpus("dspf/ORDINQ.dds", kDisplay);
  ASSERT_EQ(copyNodes({node(record("ORDSFL"))}, 0), 1);
  const std::vector<unsigned char> good = systemData();
  ASSERT_GT(good.size(), 1200u);
  // Where the node image lies: the first entry (behind the 1092-byte
  // header) names it; it starts with its length, then its header of five
  // words, the root numbers and the first item (kind, flags, size, bytes).
  uint32_t blob = 0;
  std::memcpy(&blob, good.data() + 1092 + 8, 4);
  ASSERT_LT(blob, good.size());
  const size_t nodes = blob + 4, roots = nodes + 20;
  uint32_t rootCount = 0;
  std::memcpy(&rootCount, good.data() + nodes + 16, 4);
  const size_t firstItem = roots + 4 * rootCount, firstRecord = firstItem + 8;
  struct Case {
    const char* what;
    std::function<void(std::vector<unsigned char>&)> spoil;
  };
  auto put32 = [](std::vector<unsigned char>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
  auto put64 = [](std::vector<unsigned char>& b, size_t at, uint64_t v) { std::memcpy(b.data() + at, &v, 8); };
  const Case cases[] = {
      {"truncated", [](std::vector<unsigned char>& b) { b.resize(b.size() - 8); }},
      {"another program's data", [](std::vector<unsigned char>& b) { b.assign({'h', 'e', 'l', 'l', 'o'}); }},
      {"an older version", [&](std::vector<unsigned char>& b) { put32(b, 8, 1); }},
      {"node image cut short inside",
       [&](std::vector<unsigned char>& b) { put32(b, blob, static_cast<uint32_t>(b.size() - blob)); }},
      {"root number past the items", [&](std::vector<unsigned char>& b) { put32(b, roots, 100000); }},
      {"record of an unknown kind", [&](std::vector<unsigned char>& b) { b[firstItem] = 99; }},
      {"record owning itself",
       [&](std::vector<unsigned char>& b) { put64(b, firstRecord + offsetof(ND_Record, recFields), 1); }},
      {"field chain pointing outside the image",
       [&](std::vector<unsigned char>& b) { put64(b, firstRecord + offsetof(ND_Record, recFields), 0x7fff0000); }},
      {"keyword chain naming an address",
       [&](std::vector<unsigned char>& b) { put64(b, firstRecord + offsetof(ND_Record, recKeywords), uint64_t{0x55550000} << 16); }},
  };
  loadCorpus("dspf/CUSTINQ.dds", kDisplay);
  const std::string before = source();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bad = good;
    c.spoil(bad);
    putSystemData(bad);
    CommonView::displayFrameMessage(IString("-"));
    EXPECT_EQ(board.paste(node(file), nullptr), nullptr);
    EXPECT_TRUE(shown(msgid::kForeignClipboard));
    EXPECT_EQ(board.isPasteValid(NT_FILE, nullptr), c.what == std::string("another program's data") ||
                                                           c.what == std::string("truncated") ||
                                                           c.what == std::string("an older version")
                                                       ? 0
                                                       : 1);
  }
  EXPECT_EQ(source(), before);
  // The good data still pastes.
  putSystemData(good);
  EXPECT_NE(board.paste(node(file), nullptr), nullptr);
}

}  // namespace
