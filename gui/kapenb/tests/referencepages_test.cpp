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
    const char *shownParent, *shownPart;  // the fields after apply
  };
  const Case cases[] = {
      {" WIN2 ", " SUM ", 0, "SUM", "WIN2", "SUM"},
      {"", "", 0, "", "", ""},                                    // empty names pass
      {"", "9BAD", nbtext::kNameMust110, "TOTAL", "", "9BAD"},  // the part's message, the parent being empty
      {"9BAD", "1BAD", nbtext::kNameMust110, "TOTAL", "9BAD", "1BAD"},
      {" 9BAD", " SUM ", nbtext::kNameMust110, "TOTAL", "9BAD", "SUM"},  // a refused parent: the part stripped too
      {"WIN1", "TOO LONG NAME", nbtext::kNameMust110, "TOTAL", "WIN1", "TOO LONG N"},  // the field holds 10 characters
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
    // Both names show their stripped texts, also after the first was refused.
    EXPECT_EQ(text(page, nbid::componentReference::kParentField), c.shownParent);
    EXPECT_EQ(text(page, nbid::componentReference::kPartField), c.shownPart);
    if (!c.message) {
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

// Each page writes in its own order (the component's name and instance
// first, the parent last), and a failure the part model leaves while the
// page reads or writes is shown once (18063) and cleared: the page opens,
// its apply still answers 1 and the writes stand.
TEST_F(ReferencePages, WritesGoInTheirOrderAndPartModelFailuresAreShown) {
  {
    auto notebook = open(part_.get());
    kapenb::PageDialog* ref = turnTo(*notebook, nbid::componentReference::kPage);
    ASSERT_NE(ref, nullptr);
    type(ref, nbid::componentReference::kComponentField, "STOCK");
    const TracedPartModel trace;
    ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
    EXPECT_EQ(trace.methods("_get_s_"), (std::vector<std::string>{"_get_s_CompName", "_get_s_CompInstan",
                                                                  "_get_s_RefPart", "_get_s_RefAttr",
                                                                  "_get_s_RefParent"}));
  }
  {
    freshPart();
    auto notebook = open(part_.get());
    kapenb::PageDialog* note = turnTo(*notebook, nbid::componentNotification::kPage);
    ASSERT_NE(note, nullptr);
    const TracedPartModel trace;
    ASSERT_TRUE(notebook->command(kapenb::kCommandOk));
    EXPECT_EQ(trace.methods("_get_s_"),
              (std::vector<std::string>{"_get_s_NotScrWin", "_get_s_NotScrPart", "_get_s_NotScrEvt"}));
  }
  struct Case {
    const char* when;
    const char* failAt;  // the accessor after which the part model fails
  };
  for (const Case& c : {Case{"open", "_get_s_RefPart"}, Case{"apply", "_get_s_RefAttr"}}) {
    SCOPED_TRACE(c.when);
    freshPart();
    messages_.clear();
    std::unique_ptr<kapenb::CommonNotebook> notebook;
    kapenb::PageDialog* ref = nullptr;
    {
      const TracedPartModel failing(c.when == std::string("open") ? c.failAt : "");
      notebook = open(part_.get());
      ref = turnTo(*notebook, nbid::componentReference::kPage);
    }
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(text(ref, nbid::componentReference::kPartField), "TOTAL") << "the page shows what it read";
    type(ref, nbid::componentReference::kComponentField, "STOCK");
    type(ref, nbid::componentReference::kParentField, "WIN2");
    {
      const TracedPartModel failing(c.when == std::string("apply") ? c.failAt : "");
      EXPECT_TRUE(notebook->command(kapenb::kCommandOk)) << "the page is not held";
    }
    EXPECT_EQ(messages_, std::vector<unsigned long>{kapenb::kMessageStoreFailed});
    EXPECT_EQ(std::string(reference_->_get_s_CompInstan(env())), "STOCK");
    EXPECT_EQ(std::string(reference_->_get_s_RefParent(env())), "WIN2") << "the writes after the failure stand";
  }
  // Undo leaves no failure in the environment for the next call.
  freshPart();
  auto notebook = open(part_.get());
  ASSERT_NE(turnTo(*notebook, nbid::componentReference::kPage), nullptr);
  ormel::ormelSetException(env(), ormel::USER_EXCEPTION, "nylException", nullptr);
  messages_.clear();
  notebook->command(kapenb::kCommandUndoAll);
  EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);
  EXPECT_TRUE(messages_.empty()) << "a failure from before is not the undo's";
}

}  // namespace
