// The message a failed validity check shows, edited on the validity page of
// an item master's price field: nothing is written until the identifier and
// the file are named, the library and the field of message data are added
// and taken away, a name that does not fit is refused with the keyword kept,
// an emptied identifier removes CHKMSGID; the source verifies again.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/props/tests/propsfixture.h"

namespace {

class ValidityMessageTest : public DesignerWindowTest {
 protected:
  ValidityCheckingPage* openChecks(const char* name) {
    showWindow(reinterpret_cast<anynode*>(field("ITEMREC", name)), 0);
    pump();
    return page<ValidityCheckingPage>(pageid::validityChecking);
  }
  std::string keywordText(const char* name, tokens token) {
    for (void* k = QryFirst(field("ITEMREC", name), NT_KEYWORD); k; k = QryNxt(k))
      if (static_cast<ND_Keyword*>(k)->token == token) return KeywordNode(static_cast<ND_Keyword*>(k)).asText().str();
    return std::string();
  }
  std::string message(const char* name) { return keywordText(name, TK_PF_CHKMSGID); }
  // The text a message shows with the value it names.
  std::string messageText(unsigned long code, const char* value) {
    const IString shown = window().infoText();
    window().showMessage(code, IString(value));
    const std::string text = window().infoText().str();
    window().setInfoText(shown, 0);
    return text;
  }
  static void type(IEntryField& entry, const char* text) {
    entry.setText(IString(text));
    leave(entry);
    pump();
  }
};

TEST_F(ValidityMessageTest, TheMessageOfAFailedCheckIsNamedOnThePage) {
  open("pf/ITEMMAST.dds", kPhysical);
  ValidityCheckingPage* checks = openChecks("ITMPRC");  // COMP(GE 0)
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(checks->helpId(), 28253u);
  EXPECT_EQ(checks->compValue().limit(), 255u);
  EXPECT_TRUE(checks->messageId().isEnabled());
  EXPECT_EQ(checks->messageId().text().str(), "");

  type(checks->messageId(), "itm0101");
  EXPECT_EQ(message("ITMPRC"), "");  // the file is still to come
  type(checks->messageFile(), "itmmsgf");
  EXPECT_EQ(message("ITMPRC"), "CHKMSGID(ITM0101 ITMMSGF)");
  type(checks->messageLibrary(), "applib");
  EXPECT_EQ(message("ITMPRC"), "CHKMSGID(ITM0101 APPLIB/ITMMSGF)");
  checks->messageDataBox().click();
  pump();
  EXPECT_TRUE(checks->messageDataField().isEnabled());
  checks->messageDataField().setText(IString("ITMDSC"));
  leave(checks->messageDataField());
  pump();
  EXPECT_EQ(message("ITMPRC"), "CHKMSGID(ITM0101 APPLIB/ITMMSGF ITMDSC)");
  pump();
  picture(window(), "props-validity-message.png");

  // Refused: the keyword stays and the line names the value until it is
  // typed right.
  const struct {
    IEntryField* entry;
    const char* refused;
    const char* right;
  } refusals[] = {{&checks->messageId(), "ITM01", "ITM0101"},
                  {&checks->messageFile(), "ITM-MSGF", "ITMMSGF"},
                  {&checks->messageLibrary(), "1APPLIB", "APPLIB"}};
  for (const auto& r : refusals) {
    type(*r.entry, r.refused);
    EXPECT_NE(window().infoText().str().find(r.refused), std::string::npos) << window().infoText().str();
    EXPECT_EQ(message("ITMPRC"), "CHKMSGID(ITM0101 APPLIB/ITMMSGF ITMDSC)");
    type(*r.entry, r.right);
    EXPECT_EQ(window().infoText().str(), "");
  }
  checks->messageDataBox().click();
  pump();
  EXPECT_EQ(message("ITMPRC"), "CHKMSGID(ITM0101 APPLIB/ITMMSGF)");
  // By its box: cleared, the keyword goes and the names stay shown;
  // checked again, the same message is back.
  EXPECT_TRUE(checks->messageSwitch().isSelected());
  checks->messageSwitch().click();
  pump();
  EXPECT_EQ(message("ITMPRC"), "");
  EXPECT_EQ(checks->messageId().text().str() + " " + checks->messageFile().text().str(), "ITM0101 ITMMSGF");
  checks->messageSwitch().click();
  pump();
  EXPECT_EQ(message("ITMPRC"), "CHKMSGID(ITM0101 APPLIB/ITMMSGF)");

  const std::string written = source();
  closeWindow();
  client.reset();
  loadText(written, kPhysical);  // verifies again
  EXPECT_EQ(message("ITMPRC"), "CHKMSGID(ITM0101 APPLIB/ITMMSGF)");

  openFrame();
  checks = openChecks("ITMPRC");
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(checks->messageLibrary().text().str(), "APPLIB");
  EXPECT_EQ(checks->messageFile().text().str(), "ITMMSGF");
  type(checks->messageId(), "");
  EXPECT_EQ(message("ITMPRC"), "");
}

// RANGE's two ends on the validity page, each through its own GUI of one
// pair: an end is checked against the field's kind, length and decimals,
// a refused end is named in the message, comes back as stored and leaves
// the keyword as it was; a new range is made once both ends are given and
// pass, and goes once both are cleared; the source verifies again.
TEST_F(ValidityMessageTest, RangeEndsAreCheckedAgainstTheFieldAndWrittenOneByOne) {
  open("pf/ITEMMAST.dds", kPhysical);
  ValidityCheckingPage* checks = openChecks("ITMLEAD");  // 3S 0, RANGE(0 365)
  ASSERT_NE(checks, nullptr);
  EXPECT_EQ(checks->rangeLow().text().str(), "0");
  EXPECT_EQ(checks->rangeHigh().text().str(), "365");
  EXPECT_FALSE(checks->compValue().isEnabled());
  picture(window(), "props-validity-range.png");
  const struct {
    bool high;
    const char* typed;
    unsigned long code;
    const char* range;
  } numbers[] = {
      {true, "1000", vkmsg::kTooManyDigits, "RANGE(0 365)"},
      {true, "36.5", vkmsg::kTooManyDecimals, "RANGE(0 365)"},
      {false, "1x", vkmsg::kNotADecimalNumber, "RANGE(0 365)"},
      {true, "999", 0, "RANGE(0 999)"},
      {false, "1", 0, "RANGE(1 999)"},
      {false, "", 0, "RANGE(1 999)"},  // one end cleared: nothing yet
  };
  for (const auto& r : numbers) {
    IEntryField& end = r.high ? checks->rangeHigh() : checks->rangeLow();
    const std::string before = end.text().str();
    type(end, r.typed);
    EXPECT_EQ(keywordText("ITMLEAD", TK_PF_RANGE), r.range) << r.typed;
    if (r.code) {
      EXPECT_EQ(window().infoText().str(), messageText(r.code, r.typed)) << r.typed;
      EXPECT_EQ(end.text().str(), before) << r.typed;
    } else {
      EXPECT_EQ(window().infoText().str(), "") << r.typed;
    }
  }
  type(checks->rangeHigh(), "");
  EXPECT_EQ(keywordText("ITMLEAD", TK_PF_RANGE), "");
  EXPECT_TRUE(checks->compValue().isEnabled());

  // A character field: the ends quoted; too long an end makes no range and
  // stays as typed for the user to mend.
  checks = openChecks("ITMUOM");  // 2A
  ASSERT_NE(checks, nullptr);
  type(checks->rangeLow(), "A");
  EXPECT_EQ(keywordText("ITMUOM", TK_PF_RANGE), "");
  type(checks->rangeHigh(), "ZZZ");
  EXPECT_EQ(keywordText("ITMUOM", TK_PF_RANGE), "");
  EXPECT_EQ(window().infoText().str(), messageText(vkmsg::kTooLong, "ZZZ"));
  EXPECT_EQ(checks->rangeHigh().text().str(), "ZZZ");
  type(checks->rangeHigh(), "ZZ");
  EXPECT_EQ(keywordText("ITMUOM", TK_PF_RANGE), "RANGE('A' 'ZZ')");
  EXPECT_EQ(checks->rangeLow().text().str(), "A");
  EXPECT_FALSE(checks->valuesList().isEnabled());

  const std::string written = source();
  EXPECT_NE(written.find("RANGE('A' 'ZZ')"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kPhysical);  // verifies again
  EXPECT_EQ(keywordText("ITMUOM", TK_PF_RANGE), "RANGE('A' 'ZZ')");
}

}  // namespace
