/*
 * Checks message files from the inside out: filling inserts into a text, finding a file and a
 * number in it, and the errors for a bad request or bad content. The fixture writes three small
 * files into the tree's res folder before each test, and getMessage looks them up by name without
 * regard to case. Format errors can also be had without a file, by giving parseMessageFile the
 * text and a name to quote.
 */
#include "platform/win/messagefile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/win/scriptlexer.h"
#include "platform/win/tests/testtree.h"

namespace {

TEST(MessageInserts, PlaceholdersTakeTheirInsertOnce) {
  struct Case {
    const char* text;
    std::vector<std::string> inserts;
    const char* result;
  };
  // A placeholder is a percent sign and one digit from 1 to 9, so "%10" is insert 1 followed by a
  // plain 0. "%0", a lone "%" and a number without an insert stay as they are, whereas an empty
  // insert removes its placeholder.
  const Case cases[] = {
      {"Member %1 of file %2.", {"ORDERS", "QRPGSRC"}, "Member ORDERS of file QRPGSRC."},
      {"%2%1", {"a", "b"}, "ba"},
      {"x %1 y %2 z", {"A", ""}, "x A y  z"},
      {"only %1 and %3", {"one"}, "only one and %3"},  // no insert given: kept
      {"%9 of nine", {"1", "2", "3", "4", "5", "6", "7", "8", "nine"}, "nine of nine"},
      {"no re-scan: %1", {"%2"}, "no re-scan: %2"},
      {"100% and %0 and %", {"x"}, "100% and %0 and %"},
      {"%10", {"one"}, "one0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(plat::substituteInserts(c.text, c.inserts), c.result);
  }
}

class MessageFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The second message has a hexadecimal number, 0x3EA = 1002, and a text in two quoted pieces
    // over two lines, which are joined without anything in between.
    std::ofstream(tree_.res() / "ZolRilV1.MSG") << "# verifier messages\n"
                                                   "1001 \"E Member %1 not found in file %2.\"\n"
                                                   "0x3EA \"W Line %1 is longer than \"\n"
                                                   "      \"%2 characters.\"\n";
    std::ofstream(tree_.res() / "kapert.msg") << "1 \"I Ready.\"\n";
    std::ofstream(tree_.res() / "broken.msg") << "1 \"fine\"\n\n2 missing-quotes\n";
  }
  InstalledTestTree tree_;
};

TEST_F(MessageFileTest, MessagesByNumberWithInserts) {
  EXPECT_EQ(plat::getMessage("ZOLRILV1.MSG", 1001, {"ORDERS", "QRPGSRC"}),
            "E Member ORDERS not found in file QRPGSRC.");
  EXPECT_EQ(plat::getMessage("zolrilv1.msg", 1002, {"12", "80"}), "W Line 12 is longer than 80 characters.");
  EXPECT_EQ(plat::getMessage("KAPERT", 1), "I Ready.");  // ".msg" may be left out
  EXPECT_EQ(plat::getMessage((tree_.res() / "kapert.msg").string(), 1), "I Ready.");
}

TEST_F(MessageFileTest, MissingFileMissingIdAndBadFileAreTold) {
  struct Case {
    const char* file;
    std::uint32_t id;
    plat::MessageError::Reason reason;
    // A std::string rather than a const char*, because one expected text contains the tree's path,
    // known only at run time.
    std::string error;
  };
  const Case cases[] = {
      {"nosuch.msg", 1, plat::MessageError::FileNotFound, "message file \"nosuch.msg\" not found"},
      {"ZOLRILV1.MSG", 1003, plat::MessageError::MessageNotFound,
       "message 1003 not found in message file \"ZOLRILV1.MSG\""},
      {"broken.msg", 1, plat::MessageError::BadFile,
       (tree_.res() / "broken.msg").string() + ":3: expected the text of the message, found \"missing\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      plat::getMessage(c.file, c.id);
      ADD_FAILURE() << "no error";
    } catch (const plat::MessageError& e) {
      EXPECT_EQ(e.reason(), c.reason);
      EXPECT_EQ(e.what(), c.error);
    }
  }
}

TEST(MessageFileFormat, DuplicateNumberIsAnError) {
  try {
    plat::parseMessageFile("5 \"a\"\n5 \"b\"\n", "m.msg");
    ADD_FAILURE() << "no error";
  } catch (const plat::ScriptError& e) {
    // The error carries the line of the second definition, and its text also points back to the
    // first.
    EXPECT_STREQ(e.what(), "m.msg:2: message 5 is defined twice (first at line 1)");
    EXPECT_EQ(e.line(), 2);
  }
}

}  // namespace
