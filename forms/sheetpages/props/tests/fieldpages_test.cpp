// Behaviour of a field's pages on a status board whose lines take their
// attributes from program fields or values: the buttons of the
// display-attribute page follow what is chosen, and a program field renamed
// takes the keywords that name it along.
#include <gtest/gtest.h>

#include <string>

#include "forms/sheetpages/props/tests/propsfixture.h"

namespace {

// The buttons of a field's display-attribute page follow what is chosen: a
// program field must be named and may not set the attributes twice; values
// the field's keywords hold already add nothing, a selected keyword whose
// attributes are not all chosen can be changed.
class AttributeButtonsTest : public DesignerWindowTest {
 protected:
  DisplayAttributesPage* openAttributes(const char* recordName, const char* name) {
    showWindow(reinterpret_cast<anynode*>(field(recordName, name)), 0);
    pump();
    return page<DisplayAttributesPage>(pageid::displayAttributes);
  }
  static bool enabled(DisplayAttributesPage* page, unsigned long id) { return page->button(id).isEnabled(); }
  static void name(DisplayAttributesPage* page, const char* text) {
    page->attributeField().setText(IString(text));
    page->updateControlStates();
  }
};

TEST_F(AttributeButtonsTest, AProgramFieldIsNamedOnceAndValuesAddOnlyWhatIsNew) {
  open("dspf/STATUSB.dds");  // L1STS DSPATR(&L1ATR), L3STS 81 DSPATR(BL)
  DisplayAttributesPage* page = openAttributes("BOARD", "L1STS");
  ASSERT_NE(page, nullptr);
  page->byField().click();
  pump();
  name(page, "");
  EXPECT_NE(window().infoText().str(), "");  // a name is required
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::changeId));
  name(page, "l1atr");  // sets the attributes already
  EXPECT_EQ(window().infoText().str(), "");
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  name(page, "1ATR");  // no field's name
  EXPECT_NE(window().infoText().str(), "");
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  name(page, "L2STS");  // another field's name, not offered
  EXPECT_NE(window().infoText().str(), "");
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  name(page, "NEWATR");
  EXPECT_EQ(window().infoText().str(), "");
  EXPECT_TRUE(enabled(page, DisplayAttributesPage::addId));

  page = openAttributes("BOARD", "L3STS");
  ASSERT_NE(page, nullptr);
  page->byValue().click();
  pump();
  // The boxes set to what the field's DSPATR holds: nothing to add.
  auto chooseHeld = [page] {
    for (unsigned bit = 1; bit <= 0x8000; bit <<= 1)
      if (auto* box = page->displayGroup().box(static_cast<unsigned short>(bit));
          box && ((page->attributeBits() ^ page->allAttributeBits()) & bit))
        box->click();
    pump();
  };
  chooseHeld();
  ASSERT_NE(page->allAttributeBits(), 0u);
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::addId));
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::changeId));
  // An attribute no keyword holds yet: added, or the selected keyword
  // changed to it.
  page->list().select(0);
  pump();
  chooseHeld();
  EXPECT_FALSE(enabled(page, DisplayAttributesPage::changeId));
  unsigned short other = 1;
  while (other && (!page->displayGroup().box(other) || (other & page->allAttributeBits())))
    other = static_cast<unsigned short>(other << 1);
  ASSERT_NE(other, 0u);
  page->displayGroup().box(other)->click();
  pump();
  EXPECT_TRUE(enabled(page, DisplayAttributesPage::addId));
  EXPECT_TRUE(enabled(page, DisplayAttributesPage::changeId));
}

}  // namespace

namespace {

class FieldRenameTest : public DesignerWindowTest {
 protected:
  void rename(const char* recordName, const char* from, const char* to) {
    showWindow(reinterpret_cast<anynode*>(field(recordName, from)), 0);
    pump();
    auto* named = page<NamedFieldPage>(pageid::namedField);
    ASSERT_NE(named, nullptr);
    named->nameEntry().setText(IString(to));
    leave(named->nameEntry());
    pump();
  }
};

TEST_F(FieldRenameTest, TheAttributeFieldsNewNameReachesItsKeyword) {
  open("dspf/STATUSB.dds");  // L1STS DSPATR(&L1ATR), L2STS DSPATR(&L2ATR)
  rename("BOARD", "L1ATR", "L1COLR");
  std::string written = source();
  EXPECT_NE(linesWith(written, "L1STS").find("DSPATR(&L1COLR)"), std::string::npos) << written;
  EXPECT_NE(linesWith(written, "L2STS").find("DSPATR(&L2ATR)"), std::string::npos) << written;
  // A field of another usage names nothing.
  rename("BOARD", "L2STS", "L2STAT");
  written = source();
  EXPECT_NE(linesWith(written, "L2STAT").find("DSPATR(&L2ATR)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies again
  EXPECT_NE(field("BOARD", "L1COLR"), nullptr);
}

}  // namespace
