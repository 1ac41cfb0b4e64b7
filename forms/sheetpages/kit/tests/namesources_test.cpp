// Name pick lists over a realistic display file, and the character filter
// and text helpers.
#include <gtest/gtest.h>

#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/tests/designfixture.h"
#include "forms/sheetpages/kit/namesources.h"

namespace {

std::string joined(const std::vector<IString>& names) {
  std::string out;
  for (const IString& n : names) out += (out.empty() ? "" : " ") + std::string(n.c_str());
  return out;
}

using NameSources = DesignTest;

TEST_F(NameSources, RecordsAreListedWithoutTheOneBeingEdited) {
  loadCorpus("dspf/ORDSCRL.dds", 0);
  kwRecordNameSource source;
  const std::string all = joined(source.fillNames());
  ASSERT_NE(all.find(' '), std::string::npos) << all;
  const std::string first = all.substr(0, all.find(' '));
  source.setExcluded(reinterpret_cast<anynode*>(record(first.c_str())));
  EXPECT_EQ(joined(source.fillNames()), all.substr(first.size() + 1));
  EXPECT_EQ(source.findNode(first.c_str(), 0), reinterpret_cast<anynode*>(record(first.c_str())));
}

TEST_F(NameSources, FieldsThatFitTheParameterAndFieldsMadeForTypedNames) {
  loadCorpus("dspf/ORDHDR.dds", 0);
  auto* header = reinterpret_cast<anynode*>(record("HEADER"));
  kwRecordFieldList fourCharacters(header, FT_CHARACTER, "B", 'A', 4);
  EXPECT_EQ(joined(fourCharacters.fillNames()), "SHPVIA");
  kwRecordFieldList anyInput(reinterpret_cast<anynode*>(field("HEADER", "CUSTNO")));
  EXPECT_EQ(joined(anyInput.fillNames()), "CUSTNO ORDTYP WHSE PRIOR DISCNT CUSTPO SHPVIA REQBY SHPNAM CMNT1 CMNT2");
  anyInput.createNamed("NOTMADE");  // a source for any type makes no field
  EXPECT_EQ(field("HEADER", "NOTMADE"), nullptr);

  kwRecordFieldList anyLength(header, FT_CHARACTER, "B", 'A', -1);
  anyLength.createNamed("NEWFLD");
  ND_Field* made = field("HEADER", "NEWFLD");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(FieldNode(made).length(), 10u);
  EXPECT_EQ(FieldNode(made).fieldUsage(), 'B');
  anyLength.removeNode("CUSTPO");  // the user's own field stays
  EXPECT_NE(field("HEADER", "CUSTPO"), nullptr);
  anyLength.removeNode("NEWFLD");
  EXPECT_EQ(field("HEADER", "NEWFLD"), nullptr);

  kwRecordFieldList noRecord(static_cast<anynode*>(nullptr), FT_CHARACTER, "B", 'A', 4);
  EXPECT_TRUE(noRecord.fillNames().empty());
  EXPECT_EQ(noRecord.findNode("SHPVIA", 0), nullptr);
}

// A typed name followed: the field made for the placeholder takes it, goes
// when a fitting field has the name, stays when the name is the
// placeholder's (blanks aside); a name no field has gets a new field.
TEST_F(NameSources, ATypedNameIsFollowedByTheFieldMadeForThePlaceholder) {
  loadCorpus("dspf/ORDHDR.dds", 0);
  auto* header = reinterpret_cast<anynode*>(record("HEADER"));
  struct Case {
    const char* name;
    const char* typed;
    const char* placeholderAfter;  // the placeholder field's name after, "" when gone
    const char* madeFor;           // a field the typed name has after, or nullptr
  } cases[] = {
      {"a new name renames the placeholder field", "NEWNAM", "NEWNAM", "NEWNAM"},
      {"the placeholder's own name with blanks", "$NEW$FLD$  ", "$NEW$FLD$", nullptr},
      {"a fitting field's name removes the placeholder", "SHPNAM", "", "SHPNAM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kwRecordFieldList fields(header, FT_CHARACTER, "B", 'A', -1);
    fields.createNamed("$NEW$FLD$");
    ASSERT_NE(field("HEADER", "$NEW$FLD$"), nullptr);
    fields.followName("$NEW$FLD$", c.typed, fields.defaultLength());
    if (*c.placeholderAfter) {
      EXPECT_NE(field("HEADER", c.placeholderAfter), nullptr);
    }
    if (std::string(c.placeholderAfter) != "$NEW$FLD$") {
      EXPECT_EQ(field("HEADER", "$NEW$FLD$"), nullptr);
    }
    if (c.madeFor) {
      EXPECT_NE(field("HEADER", c.madeFor), nullptr);
    }
    fields.removeNode(IString::strip(c.typed));
    fields.removeNode("$NEW$FLD$");
  }
  // No placeholder field: a name the record lacks gets a field of the length
  // given, and the user's own field of another type is left as it is.
  kwRecordFieldList sevenLong(header, FT_CHARACTER, "B", 'A', 7);
  sevenLong.followName("$NEW$FLD$", "BRAND", 7);
  ASSERT_NE(field("HEADER", "BRAND"), nullptr);
  EXPECT_EQ(FieldNode(field("HEADER", "BRAND")).length(), 7u);
  const unsigned before = FieldNode(field("HEADER", "CUSTNO")).length();
  sevenLong.followName("", "CUSTNO", 7);
  ASSERT_NE(field("HEADER", "CUSTNO"), nullptr);
  EXPECT_EQ(FieldNode(field("HEADER", "CUSTNO")).length(), before);
  // With a placeholder, the name of the user's field that does not fit
  // takes the placeholder away: never two fields of one name, and the
  // user's field as it was.
  ND_Field* users = field("HEADER", "CUSTNO");
  sevenLong.createNamed("$NEW$FLD$");
  ASSERT_NE(field("HEADER", "$NEW$FLD$"), nullptr);
  sevenLong.followName("$NEW$FLD$", "CUSTNO", 7);
  EXPECT_EQ(field("HEADER", "$NEW$FLD$"), nullptr);
  EXPECT_EQ(field("HEADER", "CUSTNO"), users);
  EXPECT_EQ(FieldNode(users).length(), before);
  int named = 0;
  for (void* f = QryFirst(record("HEADER"), NT_FIELD); f; f = QryNxt(f))
    named += IString::strip(IString(static_cast<ND_Field*>(f)->fieldName)) == IString("CUSTNO") ? 1 : 0;
  EXPECT_EQ(named, 1);
}

TEST(TextHelpers, FilterAndStripping) {
  const kwCharacterFilter abc("ABC");
  struct Row { char c; int refused; } rows[] = {{'A', 0}, {'C', 0}, {'b', 1}, {'D', 1}, {' ', 1}};
  for (const Row& r : rows) EXPECT_EQ(abc.refuses(r.c), r.refused) << r.c;
  EXPECT_STREQ(strippedCopy("  two words  ", ' ').c_str(), "two words");
  IString holder("'quoted'");
  IString out;
  unquotedCopy(holder, out);
  EXPECT_STREQ(out.c_str(), "quoted");
  EXPECT_STREQ(holder.c_str(), "quoted");
}

}  // namespace
