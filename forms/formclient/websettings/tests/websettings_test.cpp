// Web settings of a field: deleting all of them, and rebuilding them from
// the editor's table of the field's usage, each with its announcement.
#include <gtest/gtest.h>

#include "forms/formclient/websettings/websettings.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/tests/designfixture.h"

namespace {

class WebSettings : public DesignTest {
 protected:
  void SetUp() override { loadCorpus("dspf/CUSTINQ.dds", 0); }
  ND_Field* inputField() {
    for (ND_Record* r = file->firstRecord; r; r = r->next)
      for (ND_Field* f = r->recFields; f; f = f->next)
        if (f->fieldUse == 'I' || f->fieldUse == 'B') return f;
    return nullptr;
  }
  // The (type, value) pairs of the field's settings in chain order.
  static std::vector<std::pair<unsigned, std::string>> settings(ND_Field* f) {
    std::vector<std::pair<unsigned, std::string>> out;
    for (ND_WebSetting* s = f->webSettings; s; s = s->next)
      out.emplace_back(s->wsType, s->wsValue ? s->wsValue : "");
    return out;
  }
};

TEST_F(WebSettings, DeletingAllAnnouncesEachWithTheChangeIdOfItsType) {
  ND_Field* f = inputField();
  ASSERT_NE(f, nullptr);
  FieldNode field(f);
  buildLastWSNode(&field, 1, "Customer");
  buildLastWSNode(&field, 4, "big");
  buildLastWSNode(&field, 20, "x");
  ASSERT_EQ(settings(f).size(), 3u);
  ChangeLog log;
  FieldNode watched(f, &log);
  deleteAllWebSettings(&watched);
  EXPECT_EQ(log.ids(), (std::vector<unsigned>{1086, 1090, 1105}));
  EXPECT_TRUE(settings(f).empty());
  deleteAllWebSettings(nullptr);  // nothing to do
  EXPECT_EQ(getChangeID(nullptr), 1105u);
}

TEST_F(WebSettings, RebuildUpdatesInPlaceDeletesWhatTheTableLacksAndAppendsTheRest) {
  ND_Field* f = inputField();
  ASSERT_NE(f, nullptr);
  FieldNode field(f);
  buildLastWSNode(&field, 2, "old");
  buildLastWSNode(&field, 3, "style");
  buildLastWSNode(&field, 20, "kept");  // a type the tables have no place for
  WebSettingsTables tables;
  tables.input[2] = "label abc";
  tables.input[5] = "image";  // one word: an empty value
  tables.both = tables.input;
  ChangeLog log;
  FieldNode watched(f, &log);
  rebuildWebSettings(&watched, f->fieldUse, tables);
  EXPECT_EQ(settings(f), (std::vector<std::pair<unsigned, std::string>>{{2, "abc"}, {20, "kept"}, {5, ""}}));
  // The update is announced (to the parent and with the setting), the
  // deletion once; the appended setting is not.
  std::vector<unsigned> ids = log.ids();
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1087u), ids.end());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1089u), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1093u), 0);
}

}  // namespace

// A list of choices in one text: the pairs before each "|" by index, the
// rest after the last one at the index the result names.
TEST(ValueListText, PairsSplitAtTheFirstEqualsSignAndNeverPastTheArrays) {
  const struct {
    const char* text;
    int result;
    std::vector<std::pair<std::string, std::string>> pairs;  // entries 0..result that were written
  } cases[] = {
      {"", 0, {}},
      {"x=", 0, {{"x", ""}}},
      {"a=1|b=2", 1, {{"a", "1"}, {"b", "2"}}},
      {"a=1|", 1, {{"a", "1"}}},
      {"a=1|b=", 1, {{"a", "1"}, {"b", ""}}},
      {"k=a=b", 0, {{"k", "a=b"}}},
      {" n = v |z", 1, {{" n ", " v "}, {"z", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<IString> names(1000, IString("unset")), values(1000, IString("unset"));
    EXPECT_EQ(getValueText(IString(c.text), names.data(), values.data()), c.result);
    for (size_t i = 0; i < c.pairs.size(); ++i) {
      EXPECT_EQ(names[i].str(), c.pairs[i].first);
      EXPECT_EQ(values[i].str(), c.pairs[i].second);
    }
    if (c.pairs.size() <= static_cast<size_t>(c.result)) {
      EXPECT_EQ(names[c.pairs.size()].str(), "unset");
    }
  }
  // Three entries hold three pairs; the fourth and fifth are not stored.
  IString names[3], values[3];
  EXPECT_EQ(getValueText(IString("a=1|b=2|c=3|d=4|e=5"), names, values, 3), 2);
  EXPECT_EQ(names[2].str(), "c");
}

// Stored key texts reach every key of their number, CA and CF alike; what
// is not a key from 1 to 24 changes nothing.
TEST(CommandKeyPairs, StoredTextsReachEveryKeyOfTheirNumber) {
  const struct {
    const char* value;
    std::vector<std::string> texts;  // of the keys 3 (CA), 3 (CF), 12
    std::vector<std::string> marks;
  } cases[] = {
      {"3=Exit|3=Quit", {"Quit", "Quit", "Cancel"}, {"3", "3", ""}},
      {"03=Exit", {"Exit", "Exit", "Cancel"}, {"3", "3", ""}},
      {"F3=Exit|25=X|0=X|12", {"exit", "exit", "Cancel"}, {"", "", ""}},
      {"3=|12=A=B|", {"", "", "A=B"}, {"3", "3", "12"}},
      {"", {"exit", "exit", "Cancel"}, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    IString numbers[] = {IString("3"), IString("3"), IString("12"), IString("5")};
    IString texts[] = {IString("exit"), IString("exit"), IString("Cancel"), IString("untouched")};
    IString marks[4];
    applyCommandKeyPairs(IString(c.value), numbers, texts, 3, marks);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(texts[i].str(), c.texts[i]) << i;
      EXPECT_EQ(marks[i].str(), c.marks[i]) << i;
    }
    EXPECT_EQ(texts[3].str(), "untouched");  // past the count
  }
  IString none[1] = {IString("3")}, text[1] = {IString("x")};
  applyCommandKeyPairs(IString("3=Exit"), none, text, 0, nullptr);
  EXPECT_EQ(text[0].str(), "x");
  EXPECT_EQ(commandKeyItemText(IString("F3=A=B")).str(), "A=B");
  EXPECT_EQ(commandKeyItemText(IString("F3=")).str(), "");
  EXPECT_EQ(commandKeyItemText(IString("F3")).str(), "");
}
