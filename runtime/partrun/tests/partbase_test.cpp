// The common part of every persistent part: its own restore, its readers
// of delimited texts in a record held whole, and the number fields of the
// record reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/partrun/partlibrary.h"
#include "runtime/partrun/persistent/pcontrolbase.h"
#include "runtime/partrun/tests/runtimedouble.h"

namespace partrun {
namespace {

TEST(PartBase, OwnRestoreReadsFiveWordsAndTakesMissingOnesAsEmpty) {
  PControlBase part("EF1 Win 12 600 65539 and more");
  EXPECT_STREQ(part.partName(), "EF1");
  EXPECT_EQ(part.parentName(), IString("Win"));
  EXPECT_EQ(part.partId(), 12u);
  EXPECT_EQ(part.versionMajor(), 1u);
  EXPECT_EQ(part.versionMinor(), 3u);
  // The base answers no attribute: its fields are answered by each type.
  EXPECT_THROW(part.queryULongAttribute("MINORVERS", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(part.queryLongAttribute("LEFT", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(part.queryStringAttribute("PARTNAME", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(part.queryAttribute("PARTNAME", 0), PControl::ExUnknownAttribute);
  EXPECT_THROW(part.invokeMethod("RUN", nullptr), PControl::ExUnknownMethod);

  // Missing words read as empty, words that are no number as 0.
  part.restore("Only x");
  EXPECT_STREQ(part.partName(), "Only");
  EXPECT_EQ(part.parentName(), IString("x"));
  EXPECT_EQ(part.partId(), 0u);
  EXPECT_EQ(part.versionMajor(), 0u);
  part.restore("");
  EXPECT_STREQ(part.partName(), "");
  EXPECT_EQ(part.namedValueCount(), 0u);
  EXPECT_THROW(part.namedValueEntry(1), PControl::ExUnknownIndex);
  EXPECT_THROW(part.restore(nullptr), PControl::ExBadPersistentData);
}

TEST(PartBase, DelimitedTextReadersTakeTheirTextAndMoveToTheWordAfterIt) {
  enum Reader { joined, exact, word };
  struct Case {
    Reader reader;
    const char* record;
    std::uint32_t start;
    int found;
    const char* text;
    std::uint32_t next;  // the index afterwards (unchanged when not found)
  };
  const Case cases[] = {
      {joined, "%&a b&% z", 1, 1, "a b", 3},
      {joined, "x %& a b&% z", 2, 1, " a b", 5},  // a lone opening leaves one blank
      {joined, "%&&% z", 1, 1, "", 2},
      {joined, "%&a  b&%", 1, 1, "a b", 3},  // runs of blanks become one
      {joined, "%&a b c", 1, 0, "?", 1},
      {joined, "a&% b", 1, 0, "?", 1},
      {exact, "%&a  b&% z", 1, 1, "a  b", 3},
      {exact, "%&one&% z", 1, 1, "one", 2},
      {exact, "%&&% z", 1, 1, "", 2},
      {exact, "%&% in between &% z", 1, 1, "% in between ", 5},
      {exact, "%&a b", 1, 0, "?", 1},
      {exact, "z %&a", 1, 0, "?", 1},
      {word, "%&first second&% z", 1, 1, "first", 3},
      {word, "%&&% z", 1, 1, "", 2},
      {word, "%&open", 1, 0, "?", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PControlBase part;
    std::uint32_t index = c.start;
    IString text("?");
    const IString record(c.record);
    const int found = c.reader == joined  ? part.readDelimitedTextJoined(record, index, text)
                      : c.reader == exact ? part.readDelimitedTextExact(record, index, text)
                                          : part.readDelimitedWord(record, index, text);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(text, IString(c.text));
    EXPECT_EQ(index, c.next);
  }
}

// A number field without digits reads as 0 where its blank follows; at the
// record's end it is what is left of a number cut short.
TEST(RecordNumbers, FieldsWithoutDigitsReadAsZeroUnlessTheRecordEndsThere) {
  RecordReader reader("- 12345678901  7 -9999999999 +");
  EXPECT_EQ(reader.signedNumber(), 0);
  EXPECT_EQ(reader.unsignedNumber(), 4294967295u);  // past the range: the largest
  EXPECT_EQ(reader.signedNumber(), 0);  // the empty field between two blanks
  EXPECT_EQ(reader.signedNumber(), 7);
  EXPECT_EQ(reader.signedNumber(), INT32_MIN);
  EXPECT_THROW(reader.signedNumber(), PControl::ExBadPersistentData);
  RecordReader tooLong("123456789012 ");
  EXPECT_THROW(tooLong.signedNumber(), PControl::ExBadPersistentData);
}

// The Java bean, the scroll bars and the status bar read the numbers of
// their header signed, the others unsigned (a value past the range takes
// the limit); the status bar reads its list signed: a negative count adds
// nothing.
TEST(PartBase, HeadersAndListsReadSignedWhereTheTypeSaysSo) {
  struct Case {
    const char* type;
    const char* record;
    std::uint32_t id;
    std::uint32_t major = 6;
  };
  const Case cases[] = {
      {"KAPESJavaBean", "JB1 Win 99999999999 600 393216 1 2 30 40 1 %&beans.jar&% -1 ", 2147483647u},
      {"KAPESVScrollBar", "SB1 Win 99999999999 600 0 1 2 30 40 1 1 0 0 100 10 1 -2 ", 2147483647u, 0},
      {"KAPESStatusBar", "ST1 Win 3000000000 600 4294967295 0 10000 5000 0 0 0 -1 ", 2147483647u, 32767},
      {"KAPESStatusBar", "ST2 Win 7 600 393216 1 0 0 0 0 0 1 CLICK -1 SUBA -1 ", 7u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    PControl* made = nullptr;
    ASSERT_EQ(createPersistentControl(c.type, &made), 0);
    std::unique_ptr<PControl, void (*)(PControl*)> part(made, [](PControl* p) { destroyPersistentControl(p); });
    ASSERT_NO_THROW(part->restore(c.record));
    EXPECT_EQ(part->partId(), c.id);
    EXPECT_EQ(part->queryULongAttribute("MAJORVERS", 0), c.major);
    EXPECT_EQ(part->namedValueCount(), c.id == 7u ? 1u : 0u);
  }
}

// The base's restore and a type's restore take the five fields of the
// common beginning alike, numbers past the 32-bit range and minus signs
// included.
TEST(PartBase, OwnRestoreTakesTheCommonFieldsAsTheTypesDo) {
  const std::string button = testing::kButtonRecord;
  std::size_t after = 0;
  for (int field = 0; field < 5; ++field) after = button.find(' ', after) + 1;
  const std::string rest = button.substr(after);
  struct Case {
    const char* head;
    std::uint32_t id, major, minor;
  };
  const Case cases[] = {
      {"OkBtn Win1 3 600 393216 ", 3u, 6u, 0u},
      {"B W 4294967301 600 4294967295 ", 4294967295u, 65535u, 65535u},
      {"B W -1 600 99999999999 ", 4294967295u, 65535u, 65535u},
      {"B W 0 600 65539 ", 0u, 1u, 3u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    const std::string record = c.head + rest;
    PControl* made = nullptr;
    ASSERT_EQ(createPersistentControl("KAPESPushButton", &made), 0);
    std::unique_ptr<PControl, void (*)(PControl*)> typed(made, [](PControl* p) { destroyPersistentControl(p); });
    ASSERT_NO_THROW(typed->restore(record.c_str()));
    PControlBase base(record.c_str());
    auto* typedBase = dynamic_cast<PControlBase*>(typed.get());
    ASSERT_TRUE(typedBase);
    EXPECT_STREQ(base.partName(), typedBase->partName());
    EXPECT_EQ(base.parentName(), typedBase->parentName());
    for (PControlBase* part : {&base, typedBase}) {
      EXPECT_EQ(part->partId(), c.id);
      EXPECT_EQ(part->versionMajor(), c.major);
      EXPECT_EQ(part->versionMinor(), c.minor);
    }
  }
}

}  // namespace
}  // namespace partrun
