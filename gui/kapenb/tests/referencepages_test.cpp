// The component reference pages: names checked by the part-name rule after
// their blanks are stripped (parent before part), the other fields stored
// as typed, the instance following the component name, and Undo.
#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"

namespace {

using namespace pagetest;

class ReferencePages : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    freshPart();
  }
  // A component reference part with a reference in it.
  void freshPart() {
    part_ = makePart("KAPESVComponentReference");
    reference_ = dynamic_cast<KAPESVComponentReference*>(part_.get());
    ASSERT_NE(reference_, nullptr);
    reference_->_set_s_CompName(env(), "ORDERS");
    reference_->_set_s_CompInstan(env(), "OLDINST");
    reference_->_set_s_RefPart(env(), "TOTAL");
    reference_->_set_s_RefParent(env(), "WIN1");
    reference_->_set_s_RefAttr(env(), "text");
  }
  PartPtr part_;
  KAPESVComponentReference* reference_ = nullptr;
};

TEST_F(ReferencePages, ReferenceNamesAreCheckedParentFirstAndStoredStripped) {
  struct Case {
    const char* parent;
    const char* refPart;
    unsigned long message;  // 0: accepted
    const char* storedPart;
  };
  const Case cases[] = {
      {" WIN2 ", " SUM ", 0, "SUM"},
      {"", "", 0, ""},                              // empty names pass
      {"", "9BAD", nbtext::kNameMust110, "TOTAL"},  // the part's message, the parent being empty
      {"9BAD", "1BAD", nbtext::kNameMust110, "TOTAL"},
      {"WIN1", "TOO LONG NAME", nbtext::kNameMust110, "TOTAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + "/" + c.refPart);
    freshPart();
    auto notebook = open(part_.get());
    kapenb::PageDialog* page = turnTo(*notebook, nbid::componentReference::kPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(text(page, nbid::componentReference::kPartField), "TOTAL");
    type(page, nbid::componentReference::kParentField, c.parent);
    type(page, nbid::componentReference::kPartField, c.refPart);
    type(page, nbid::componentReference::kAttributeField, " value ");
    messages_.clear();
    EXPECT_EQ(notebook->command(kapenb::kCommandOk), c.message == 0);
    EXPECT_EQ(messages_, c.message ? std::vector<unsigned long>{c.message} : std::vector<unsigned long>{});
    EXPECT_EQ(std::string(reference_->_get_s_RefPart(env())), c.storedPart);
    if (!c.message) {
      EXPECT_EQ(text(page, nbid::componentReference::kPartField), c.storedPart) << "the field shows the stripped name";
      EXPECT_EQ(std::string(reference_->_get_s_RefAttr(env())), " value ") << "not a name: stored as typed";
      EXPECT_EQ(std::string(reference_->_get_s_CompInstan(env())), "ORDERS") << "the instance follows the name";
    } else {
      EXPECT_EQ(std::string(reference_->_get_s_RefAttr(env())), "text") << "nothing is written";
    }
  }
}

TEST_F(ReferencePages, NotificationPageAndUndoOfBothPages) {
  reference_->_set_s_NotScrWin(env(), "MAIN");
  reference_->_set_s_NotScrEvt(env(), "CHANGED");
  auto notebook = open(part_.get());
  kapenb::PageDialog* notify = turnTo(*notebook, nbid::componentNotification::kPage);
  ASSERT_NE(notify, nullptr);
  EXPECT_EQ(text(notify, nbid::componentNotification::kWindowField), "MAIN");
  EXPECT_EQ(notify->control(nbid::componentReference::kComponentField), nullptr)
      << "the reference page's fields are not on it";
  type(notify, nbid::componentNotification::kWindowField, "#BAD!");
  EXPECT_FALSE(notebook->turnToPage(0));
  EXPECT_EQ(messages_, std::vector<unsigned long>{nbtext::kNameMust110});
  type(notify, nbid::componentNotification::kWindowField, "OTHER");
  type(notify, nbid::componentNotification::kEventField, "CLICKED");
  ASSERT_TRUE(notebook->turnToPage(0));
  EXPECT_EQ(std::string(reference_->_get_s_NotScrWin(env())), "OTHER");
  EXPECT_EQ(std::string(reference_->_get_s_NotScrEvt(env())), "CLICKED");
  kapenb::PageDialog* ref = turnTo(*notebook, nbid::componentReference::kPage);
  type(ref, nbid::componentReference::kComponentField, "STOCK");
  ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
  EXPECT_EQ(std::string(reference_->_get_s_CompInstan(env())), "STOCK");
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(std::string(reference_->_get_s_NotScrWin(env())), "MAIN");
  EXPECT_EQ(std::string(reference_->_get_s_CompName(env())), "ORDERS");
  EXPECT_EQ(std::string(reference_->_get_s_CompInstan(env())), "ORDERS") << "Undo writes the name as instance";
  EXPECT_EQ(text(ref, nbid::componentReference::kComponentField), "ORDERS");
}

}  // namespace
