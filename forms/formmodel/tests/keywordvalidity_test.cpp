// Which keywords a field may carry: a usage change strips the keywords the
// new usage does not allow and brings them back when it allows them again,
// and no keyword of a valid design from the corpus is ever stripped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/tests/designfixture.h"

namespace fs = std::filesystem;

namespace {

using KeywordValidity = DesignTest;

bool stripped(const ND_Keyword* k) { return k && (k->nodeFlags & ND_DROPPED) && (k->kwdFlags2 & KF2_STRIPPED); }

TEST_F(KeywordValidity, AUsageChangeStripsAndRestoresInputKeywords) {
  loadText("     A                                      DSPSIZ(24 80 *DS3)\n"
           "     A          R ENTRY\n"
           "     A            CUSTNM        30A  B  4  2CHECK(ME)\n"
           "     A                                      COLOR(BLU)\n"
           "     A            AMOUNT         9Y 2B  5  2EDTCDE(J)\n"
           "",
           SRC_DSPF);
  ND_Field* name = field("ENTRY", "CUSTNM");
  ND_Keyword* check = keyword(name, TK_CHECK);
  ND_Keyword* color = keyword(name, TK_COLOR);
  ASSERT_NE(check, nullptr);
  ASSERT_NE(color, nullptr);

  FieldNode(name).setUsage('O');
  EXPECT_TRUE(stripped(check)) << "an output field takes no field-exit check";
  EXPECT_FALSE(stripped(color));
  std::string saved = linesWith(source(), "CUSTNM") + linesWith(source(), "CHECK(ME)");
  EXPECT_EQ(saved.find("CHECK(ME)"), std::string::npos) << saved;

  FieldNode(name).setUsage('B');
  EXPECT_FALSE(stripped(check));
  EXPECT_NE(source().find("CHECK(ME)"), std::string::npos);

  // A hidden field shows nothing: its colour goes too, and comes back.
  FieldNode(name).setUsage('H');
  EXPECT_TRUE(stripped(check));
  EXPECT_TRUE(stripped(color));
  FieldNode(name).setUsage(' ');
  EXPECT_FALSE(stripped(check));
  EXPECT_FALSE(stripped(color));

  // The numeric field keeps its edit code as an output field.
  ND_Field* amount = field("ENTRY", "AMOUNT");
  FieldNode(amount).setUsage('O');
  EXPECT_FALSE(stripped(keyword(amount, TK_EDTCDE)));
}

// Every keyword of every field of the valid corpus designs fits its field.
TEST_F(KeywordValidity, NoKeywordOfAValidCorpusDesignIsStripped) {
  const struct {
    const char* folder;
    uint8_t kind;
  } kinds[] = {{"dspf", SRC_DSPF}, {"prtf", SRC_PRTF}, {"pf", SRC_PF}, {"lf", SRC_LF}};
  std::vector<std::string> wrong;
  int fields = 0;
  for (const auto& k : kinds) {
    for (const auto& entry : fs::directory_iterator(fs::path(DDS_CORPUS) / k.folder)) {
      if (entry.path().extension() != ".dds") continue;
      loadPath(entry.path().string(), k.kind);
      for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) {
        for (ND_Field* f = static_cast<ND_Record*>(r)->recFields; f; f = f->next) {
          ++fields;
          FieldNode node(f);
          node.stripInvalidKeywords(1, 0);
          for (ND_Keyword* kw = f->fieldKeywords; kw; kw = kw->next)
            if (stripped(kw))
              wrong.push_back(entry.path().filename().string() + " " + static_cast<ND_Record*>(r)->recName + "." +
                              f->fieldName + " " + keywordName(static_cast<tokens>(kw->token)));
        }
      }
    }
  }
  EXPECT_GT(fields, 900);
  std::string list;
  for (const std::string& w : wrong) list += w + "\n";
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " stripped:\n" << list;
}

}  // namespace
