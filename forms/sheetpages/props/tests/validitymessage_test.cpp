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
  std::string message(const char* name) {
    for (void* k = QryFirst(field("ITEMREC", name), NT_KEYWORD); k; k = QryNxt(k))
      if (static_cast<ND_Keyword*>(k)->token == TK_PF_CHKMSGID) return KeywordNode(static_cast<ND_Keyword*>(k)).asText().str();
    return std::string();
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

}  // namespace
