// Paste of keywords, help specifications and key fields from the clipboard,
// and the clipboard's image for another designer process.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/formmodel/tests/filekinds.h"
#include "forms/formmodel/clipboardnode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "platform/classlib/gui/dialogs/messageboxanswer.h"
#include "platform/classlib/gui/headless/iheadless.h"
#include "platform/win/process.h"

namespace {


const char* const kPasteScreen =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      CA03(03 'Exit')\n"
    "     A                                      INDARA\n"
    "     A          R CUSTREC\n"
    "     A            CUSTNO         7S 0B  3  2\n"
    "     A  40                                  DSPATR(RI)\n"
    "     A            CUSTNAME      30A  B  4  2\n"
    "     A                                      DSPATR(UL)\n";

// Words of an image, where the test spoils it.
constexpr uint32_t kHeaderSize = 1092, kFirstEntryAt = 1088;
uint32_t word(const std::vector<unsigned char>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void putWord(std::vector<unsigned char>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

class Paste : public DesignTest {
 protected:
  void SetUp() override {
    loadText(kPasteScreen, kDisplay);
    // Each refusal is a box of its own; the answerer keeps their texts.
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      boxes.push_back(r.text.str());
      return IMessageBox::ok;
    });
  }
  void TearDown() override {
    setMessageBoxAnswer(nullptr);
    DesignTest::TearDown();
  }

  // A clipboard of this process filled from the open design.
  ND_ClipBoard* clipboardOf(std::initializer_list<void*> nodes) {
    auto* cb = static_cast<ND_ClipBoard*>(ND_Add(file, nullptr, NT_CLIPBOARD));
    ClipBoardNode node(cb, file);
    for (void* n : nodes) node.addNode(static_cast<anynode*>(n), file);
    return cb;
  }
  int keywordCount(void* owner, tokens token) {
    int n = 0;
    for (ND_Keyword* k = QryKwdForEdit(owner, token, 1, nullptr); k;
         k = k->next ? QryKwdForEdit(k->next, token, 1, nullptr) : nullptr)
      ++n;
    return n;
  }
  // The refusal's box was shown (a box with the message's text, the
  // keyword's or key's name as given).
  bool shown(unsigned message, std::initializer_list<const char*> inserts) {
    const std::string text = designerMessageText(message, inserts).str();
    for (const std::string& b : boxes)
      if (b == text) return true;
    return false;
  }
  std::vector<std::string> boxes;
  // The message is in the frame's information line.
  static bool inLine(unsigned message) {
    return CommonView::frameMessage().str().find(CommonView::MessageIdTextFromId(message).str()) != std::string::npos;
  }
  ND_Keyword* dspatr(const char* fieldName) { return keyword(field("CUSTREC", fieldName), TK_DSPATR); }
};

TEST_F(Paste, KeywordsGoWhereTheyAreValid) {
  ChangeLog log;
  AnyNode watcher(reinterpret_cast<anynode*>(field("CUSTREC", "CUSTNAME")), &log);
  ND_ClipBoard* cb = clipboardOf({dspatr("CUSTNO")});
  // Onto a field: at the end of its keyword chain, announced on the field.
  anynode* pasted = AnyNode(reinterpret_cast<anynode*>(field("CUSTREC", "CUSTNAME"))).paste(cb, nullptr, 0, 0, nullptr);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(static_cast<ND_Keyword*>(CH_End(field("CUSTREC", "CUSTNAME")->fieldKeywords)),
            reinterpret_cast<ND_Keyword*>(pasted));
  EXPECT_EQ(reinterpret_cast<ND_Keyword*>(pasted)->kwdOwner, field("CUSTREC", "CUSTNAME"));
  EXPECT_EQ(reinterpret_cast<ND_Keyword*>(pasted)->condKind, COND_INDICATORS);
  EXPECT_EQ(log.ids(), std::vector<unsigned>{1070});
  // Onto a keyword: to that keyword's owner, at the end.
  AnyNode(reinterpret_cast<anynode*>(dspatr("CUSTNAME"))).paste(cb, nullptr, 0, 0, nullptr);
  EXPECT_EQ(keywordCount(field("CUSTREC", "CUSTNAME"), TK_DSPATR), 3);
  // Onto a record: a field keyword is refused with its message.
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(record("CUSTREC"))).paste(cb, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_TRUE(shown(24529, {"DSPATR"}));
  EXPECT_EQ(keywordCount(record("CUSTREC"), TK_DSPATR), 0);
}

TEST_F(Paste, EveryRefusedKeywordIsShownInABoxOfItsOwn) {
  ND_ClipBoard* cb = clipboardOf({dspatr("CUSTNO"), dspatr("CUSTNAME")});
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(record("CUSTREC"))).paste(cb, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(boxes, (std::vector<std::string>(2, designerMessageText(24529, {"DSPATR"}).str())));
  // The information line is not where a refusal goes.
  EXPECT_FALSE(inLine(24529));
}

TEST_F(Paste, ResultIsTheLastEntrysEvenWhenEarlierOnesWerePasted) {
  ND_ClipBoard* cb = clipboardOf({keyword(file, TK_CA03), dspatr("CUSTNO")});
  ClipBoardNode node(cb);
  EXPECT_EQ(node.objectType(), ClipBoardNode::kKeywords);
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(record("CUSTREC"))).paste(cb, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(keywordCount(record("CUSTREC"), TK_CA03), 1);  // CA03 is a record keyword too
}

TEST_F(Paste, KeywordOfAnotherFileKindIsRefused) {
  loadCorpus("prtf/APCHECK.dds", kPrinter);
  // A display-file keyword copied from a screen.
  auto* copied = static_cast<ND_Keyword*>(ND_Add(file, nullptr, NT_KEYWORD));
  copied->token = TK_DSPATR;
  auto* printerCb = clipboardOf({copied});
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(field("CHKSTUB", "CVEND"))).paste(printerCb, nullptr, 0, 0, nullptr),
            nullptr);
  EXPECT_TRUE(shown(24527, {"DSPATR", DDSModel::ddsTypeName(DDS_PRTF)}));
}

TEST_F(Paste, KeywordWithAConditionItMayNotHaveIsRefusedByTheModel) {
  const KWDTBL* entry = keywordTableEntry(TK_INDARA);
  ASSERT_NE(entry, nullptr);
  ASSERT_FALSE(entry->condFlags & KWDC_INDICATORS);
  ND_Keyword* indara = keyword(file, TK_INDARA);
  ND_ClipBoard* cb = clipboardOf({indara});
  // A condition the keyword never has in valid source.
  indara->condKind = COND_INDICATORS;
  indara->condition.ind = dspatr("CUSTNO")->condition.ind;
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(file)).paste(cb, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_TRUE(shown(24533, {"INDARA"}));
  EXPECT_EQ(keywordCount(file, TK_INDARA), 1);
}

// A screen with help: its record SCREEN's first help specification, with
// its area; the tests go on with the record's lines.
const char* const kHelpScreenStart =
    "     A                                      DSPSIZ(24 80 *DS3)\n"
    "     A                                      HLPTITLE('Help')\n"
    "     A                                      HELP\n"
    "     A          R SCREEN\n"
    "     A          H                           HLPPNLGRP(AREA APPHLP)\n"
    "     A                                      HLPARA(3 1 20 80)\n";

// A help specification goes only where a record may have help, and only
// with an area that fits the file's display sizes; a refused one leaves
// nothing behind in the receiver.
TEST_F(Paste, HelpSpecificationsOnlyWhereHelpMayGoAndFits) {
  loadText(std::string(kHelpScreenStart) +
               "     A          H                           HLPPNLGRP(LOW APPHLP)\n"
               "     A                                      HLPARA(3 1 20 80)\n"
               "     A                                  1  2'Screen'\n"
               "     A          R OTHER\n"
               "     A                                  2  2'Other'\n"
               "     A          R MSGSFL                    SFL\n"
               "     A                                      SFLMSGRCD(24)\n"
               "     A            MSGKEY                    SFLMSGKEY\n"
               "     A            PGMQ                      SFLPGMQ\n"
               "     A          R MSGCTL                    SFLCTL(MSGSFL)\n"
               "     A                                      SFLSIZ(2)\n"
               "     A                                      SFLPAG(1)\n"
               "     A                                      SFLDSP\n"
               "     A                                      SFLDSPCTL\n"
               "     A                                      SFLINZ\n"
               "     A            PGMQ                      SFLPGMQ\n",
           kDisplay);
  ND_Help* fits = record("SCREEN")->recHelps;
  ASSERT_NE(fits, nullptr);
  ND_Help* beyond = fits->next;
  ASSERT_NE(beyond, nullptr);
  auto helpCount = [](ND_Record* r) {
    int n = 0;
    for (ND_Help* h = r->recHelps; h; h = h->next) n += (h->nodeFlags & ND_DROPPED) ? 0 : 1;
    return n;
  };
  // A message-subfile record has no help.
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(record("MSGSFL"))).paste(clipboardOf({fits}), nullptr, 0, 0, nullptr),
            nullptr);
  EXPECT_EQ(helpCount(record("MSGSFL")), 0);
  // An area below the last row of the display does not fit.
  HelpArea area;
  QryHlpAraKwds(beyond, &area);
  area.areaRect[0].bottom = area.areaRect[1].bottom = 30;
  area.setKeywords(beyond, 0);
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(record("OTHER"))).paste(clipboardOf({beyond}), nullptr, 0, 0, nullptr),
            nullptr);
  EXPECT_EQ(helpCount(record("OTHER")), 0);
  EXPECT_TRUE(inLine(24065));
  EXPECT_NE(AnyNode(reinterpret_cast<anynode*>(record("OTHER"))).paste(clipboardOf({fits}), nullptr, 0, 0, nullptr),
            nullptr);
  EXPECT_EQ(helpCount(record("OTHER")), 1);
}

// A help area copied from a help specification is no keyword of a record
// or a field.
TEST_F(Paste, HelpAreaKeywordIsRefusedOnRecordsAndFields) {
  loadText(std::string(kHelpScreenStart) + "     A            NAME          10A  B  3  2\n", kDisplay);
  ND_Help* first = record("SCREEN")->recHelps;
  ASSERT_NE(first, nullptr);
  ND_Keyword* area = QryKwdForEdit(first, TK_HLPARA, 1, nullptr);
  ASSERT_NE(area, nullptr);
  ND_ClipBoard* cb = clipboardOf({area});
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(record("SCREEN"))).paste(cb, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_EQ(keywordCount(record("SCREEN"), TK_HLPARA), 0);
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(field("SCREEN", "NAME"))).paste(cb, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_TRUE(shown(msgid::kKeywordNotForRecord, {"HLPARA"}));
  EXPECT_TRUE(shown(msgid::kKeywordNotForField, {"HLPARA"}));
}


TEST_F(Paste, KeyFieldsOnlyIntoPhysicalFilesAndOnlyForTheirFields) {
  ND_ClipBoard* cb = clipboardOf({});
  auto* stray = static_cast<ND_Key*>(ND_Add(file, nullptr, NT_KEY));
  std::strcpy(stray->keyName, "CUSTNO");
  ClipBoardNode(cb).addNode(reinterpret_cast<anynode*>(stray), file);
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(record("CUSTREC"))).paste(cb, nullptr, 0, 0, nullptr), nullptr);
  EXPECT_TRUE(shown(24521, {DDSModel::ddsTypeName(DDS_DSPF)}));

  loadCorpus("pf/CUSTMAST.dds", kPhysical);
  struct Case {
    const char* name;
    unsigned message;  // 0: pasted
  };
  const Case cases[] = {{"NOSUCH", 24520}, {"CUSNO", 24519}, {"CUSNAM", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* key = static_cast<ND_Key*>(ND_Add(file, nullptr, NT_KEY));
    std::strcpy(key->keyName, c.name);
    ND_ClipBoard* keys = clipboardOf({key});
    anynode* pasted = AnyNode(reinterpret_cast<anynode*>(record("CUSTREC"))).paste(keys, nullptr, 0, 0, nullptr);
    EXPECT_EQ(pasted == nullptr, c.message != 0);
    if (c.message) {
      EXPECT_TRUE(shown(c.message, {c.name}));
    } else {
      EXPECT_EQ(reinterpret_cast<ND_Key*>(pasted)->keyRecord, record("CUSTREC"));
    }
  }
}

// A record pasted into a display file of other display sizes takes that
// file's sizes: a size the file has and the record's file had not gets the
// record's values of the other, a size it lacks goes with the fields' own
// locations on it.
TEST_F(Paste, ARecordTakesTheDisplaySizesOfTheFileItIsPastedInto) {
  const char* const both =
      "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
      "     A          R OTHER\n"
      "     A                                  1  2'Other'\n";
  const char* const narrow =
      "     A                                      DSPSIZ(24 80 *DS3)\n"
      "     A          R OTHER\n"
      "     A                                  1  2'Other'\n";
  auto imageOf = [this](const std::string& source) {
    loadText(source, kDisplay);
    return ClipBoardNode(clipboardOf({record("CUSTREC")})).image();
  };
  auto pasteInto = [this](const std::vector<unsigned char>& image, const char* target) {
    loadText(target, kDisplay);
    ND_ClipBoard* local = ClipBoardNode::fromImage(image.data(), image.size(), file);
    EXPECT_NE(local, nullptr);
    EXPECT_NE(AnyNode(reinterpret_cast<anynode*>(file)).paste(local, nullptr, 0, 0, nullptr), nullptr);
    return record("CUSTREC");
  };

  // From a 24 x 80 file into one of both sizes: the wide size as the narrow.
  ND_Record* widened = pasteInto(imageOf(kPasteScreen), both);
  ASSERT_NE(widened, nullptr);
  ND_Field* custno = field("CUSTREC", "CUSTNO");
  ASSERT_NE(custno, nullptr);
  EXPECT_EQ(custno->row[1], 3);
  EXPECT_EQ(custno->col[1], 2);
  EXPECT_EQ(custno->posMarks[1].colMark, custno->posMarks[0].colMark);

  // From a file of both sizes into a 24 x 80 one: what stood for the wide
  // size alone goes.
  ND_Record* narrowed = pasteInto(imageOf(
                                      "     A                                      DSPSIZ(24 80 *DS3 27 132 *DS4)\n"
                                      "     A          R CUSTREC\n"
                                      "     A            CUSTNO         7S 0B  3  2\n"
                                      "     A  *DS4                            3 60\n"
                                      "     A            CUSTNAME      30A  B  4  2\n"
                                      "     A                                      DSPATR(UL)\n"),
                                  narrow);
  ASSERT_NE(narrowed, nullptr);
  custno = field("CUSTREC", "CUSTNO");
  ASSERT_NE(custno, nullptr);
  EXPECT_EQ(custno->altLocation, nullptr);
  EXPECT_EQ(custno->row[0], 3);
  EXPECT_EQ(custno->col[0], 2);
  EXPECT_NE(keyword(field("CUSTREC", "CUSTNAME"), TK_DSPATR), nullptr);
}

TEST_F(Paste, ObjectTypeAndDisplaySizes) {
  ClipBoardNode cb(clipboardOf({}));
  struct Step {
    anynode* node;
    uint8_t type;
  };
  auto* help = static_cast<anynode*>(ND_Add(file, nullptr, NT_HELP));
  const Step steps[] = {{reinterpret_cast<anynode*>(field("CUSTREC", "CUSTNO")), ClipBoardNode::kFields},
                        {help, ClipBoardNode::kFieldsAndHelpSpecs},
                        {reinterpret_cast<anynode*>(record("CUSTREC")), ClipBoardNode::kRecords},
                        {help, ClipBoardNode::kHelpSpecs},
                        {reinterpret_cast<anynode*>(field("CUSTREC", "CUSTNO")), ClipBoardNode::kFieldsAndHelpSpecs}};
  for (const Step& s : steps) {
    cb.setObjectType(s.node);
    EXPECT_EQ(cb.objectType(), s.type);
  }
  ND_ClipBoard* record = cb;
  record->cbDisplaySizes[0].rows = 27;
  record->cbDisplaySizes[1].rows = 24;
  EXPECT_EQ(cb.supports24X80(), 1);
  EXPECT_EQ(cb.supports27X132(), 1);
  EXPECT_EQ(cb.sourcePID(), plat::currentProcessId());
}

// ---- Between designer processes ------------------------------------------

TEST_F(Paste, ClipboardOfAnotherProcessIsNeverWalked) {
  ND_ClipBoard* cb = clipboardOf({dspatr("CUSTNO")});
  cb->cbSourcePID += 1;
  cb->cbFirst->nlKeyword = reinterpret_cast<ND_Keyword*>(0x10);  // that process's address
  EXPECT_EQ(AnyNode(reinterpret_cast<anynode*>(field("CUSTREC", "CUSTNAME"))).paste(cb, nullptr, 0, 0, nullptr),
            nullptr);
  EXPECT_TRUE(inLine(24534));
}

TEST_F(Paste, ImageCarriesKeywordsWithConditionsAndTexts) {
  ND_ClipBoard* cb = clipboardOf({dspatr("CUSTNO"), keyword(file, TK_CA03)});
  const std::vector<unsigned char> image = ClipBoardNode(cb).image();
  ASSERT_FALSE(image.empty());
  // Read in another design, as the other process does.
  loadText(kPasteScreen, kDisplay);
  ND_ClipBoard* local = ClipBoardNode::fromImage(image.data(), image.size(), file);
  ASSERT_NE(local, nullptr);
  ND_Keyword* k = local->cbFirst->nlKeyword;
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->token, TK_DSPATR);
  EXPECT_EQ(k->condKind, COND_INDICATORS);
  EXPECT_EQ(std::string(k->condition.ind->indEntries + 1, 2), "40");
  EXPECT_EQ(k->firstParm->parmValue.token, TK_VAL_RI);
  ND_Keyword* ca03 = local->cbFirst->next->nlKeyword;
  ASSERT_NE(ca03->firstParm->next, nullptr);
  EXPECT_STREQ(ca03->firstParm->next->parmValue.text, "'Exit'");
  anynode* pasted = AnyNode(reinterpret_cast<anynode*>(record("CUSTREC"))).paste(local, nullptr, 0, 0, nullptr);
  EXPECT_NE(pasted, nullptr);  // CA03 onto the record; DSPATR refused before it
}

TEST_F(Paste, MalformedImagesAreRefusedWhole) {
  ND_ClipBoard* cb = clipboardOf({dspatr("CUSTNO"), keyword(file, TK_CA03)});
  const std::vector<unsigned char> good = ClipBoardNode(cb).image();
  // The layout this test spoils: the header's last word names the first
  // entry, which follows the header; an entry is (next, kind, node).
  ASSERT_EQ(word(good, kFirstEntryAt), kHeaderSize);
  struct Case {
    const char* what;
    void (*spoil)(std::vector<unsigned char>&);
  };
  const Case cases[] = {
      {"truncated", [](std::vector<unsigned char>& b) { b.resize(b.size() - 5); }},
      {"bad magic", [](std::vector<unsigned char>& b) { b[0] = 'X'; }},
      {"empty", [](std::vector<unsigned char>& b) { b.clear(); }},
      {"first entry inside the header", [](std::vector<unsigned char>& b) { putWord(b, kFirstEntryAt, 8); }},
      {"entry names itself as its keyword",
       [](std::vector<unsigned char>& b) { putWord(b, kHeaderSize + 8, kHeaderSize); }},
      {"text past the end",
       [](std::vector<unsigned char>& b) {
         for (size_t i = 1100; i + 4 <= b.size(); ++i)
           if (std::memcmp(b.data() + i, "Exit", 4) == 0) {
             b.resize(i + 2);
             uint32_t size = static_cast<uint32_t>(b.size());
             std::memcpy(b.data() + 12, &size, 4);  // the header's size agrees
             return;
           }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<unsigned char> bad = good;
    c.spoil(bad);
    CommonView::displayFrameMessage(IString("-"));
    EXPECT_EQ(ClipBoardNode::fromImage(bad.data(), bad.size(), file), nullptr);
    EXPECT_TRUE(inLine(24534));
  }
}

}  // namespace
