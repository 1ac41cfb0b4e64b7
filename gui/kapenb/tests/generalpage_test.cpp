// The general page in a document: the part's ID, the designer's run-time
// bits (visible, enabled) written with each click, and a new name that
// breaks event links asked about first, the links of the part (and of the
// parts inside a frame window) removed on yes.
#include <memory>
#include <string>

#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/testsupport/testsupport.h"

namespace {

using namespace pagetest;

class GeneralPage : public PageTest {
protected:
  void SetUp() override {
    PageTest::SetUp();
    manager_ = std::make_unique<ODFManager>(0);
    manager_->createObject_E(dir_.path().string().c_str(), "NAMES.ODF", 0);
    GUIDOManager* parts = manager_->getGUIDOMgrObject();
    frame_ = parts->makePWindow_E("KAPESFrameWindow");
    frame_->_set_s_Name(env(), "WIN1");
    parts->makeIWindow_E(frame_, nullptr, nullptr, false, true, true, -1, false);
    button_ = parts->makePWindow_E("KAPESPushButton");
    button_->_set_s_Name(env(), "PUSH1");
    parts->makeIWindow_E(button_, frame_, nullptr, false, true, true, -1, false);
    NylMessageBox::setQuiet(true);
  }
  void TearDown() override {
    NylMessageBox::setQuietAnswer(0);
    NylMessageBox::setQuiet(false);
    notebook_.reset();
    manager_.reset();
    PageTest::TearDown();
  }
  std::string events(PWindow* part) const { return stringOf(part->_get_s_EventName(env())); }
  static std::string stringOf(const char* s) { return s ? s : ""; }

public:
  testsupport::TempDir dir_{"kapenbgeneral"};
  std::unique_ptr<ODFManager> manager_;
  PWindow* frame_ = nullptr;
  PWindow* button_ = nullptr;
  std::unique_ptr<kapenb::CommonNotebook> notebook_;
};

TEST_F(GeneralPage, ANameThatBreaksEventLinksIsAskedAboutFirst) {
  struct Case {
    const char* what;
    PWindow* GeneralPage::*renamed;
    int answer;
    const char* name;    // the renamed part's name afterwards
    bool linksRemain;    // the button's links afterwards
  };
  const Case cases[] = {
      {"the button, no", &GeneralPage::button_, NylMessageBox::kNoOfNoIsSeven, "PUSH1", true},
      {"the button, yes", &GeneralPage::button_, NylMessageBox::kYes, "NEWNAME", false},
      {"its frame window, yes", &GeneralPage::frame_, NylMessageBox::kYes, "NEWNAME", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_->getGUIDOMgrObject()->addLink_E(button_, "Press", "PRESSED");
    ASSERT_FALSE(events(button_).empty());
    PWindow* renamed = this->*c.renamed;
    const std::string before = stringOf(renamed->_get_s_Name(env()));
    NylMessageBox::setQuietAnswer(c.answer);
    notebook_ = open(renamed);
    type(notebook_->page(0), 17211, "newname");
    testing::internal::CaptureStderr();
    EXPECT_EQ(notebook_->turnToPage(1), c.answer != NylMessageBox::kNoOfNoIsSeven);
    const std::string asked = testing::internal::GetCapturedStderr();
    EXPECT_NE(asked.find(std::string(notebook_->text(16213))), std::string::npos) << asked;
    EXPECT_EQ(stringOf(renamed->_get_s_Name(env())), c.name);
    EXPECT_EQ(!events(button_).empty(), c.linksRemain);
    if (c.answer == NylMessageBox::kNoOfNoIsSeven) {
      EXPECT_EQ(text(notebook_->page(0), 17211), before) << "the part's name is shown again";
    }
    notebook_.reset();
    renamed->_set_s_Name(env(), before.c_str());
    if (!events(button_).empty()) manager_->getGUIDOMgrObject()->removeAllLinks_E(button_);
  }
}

TEST_F(GeneralPage, ANameWithoutLinksIsNotAsked) {
  notebook_ = open(button_);
  type(notebook_->page(0), 17211, "OTHER");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(notebook_->turnToPage(1));
  EXPECT_EQ(testing::internal::GetCapturedStderr().find(std::string(notebook_->text(16213))), std::string::npos);
  EXPECT_EQ(stringOf(button_->_get_s_Name(env())), "OTHER");
}

TEST_F(GeneralPage, TheIdAndTheRunTimeBitsAreShownAndEachClickIsWritten) {
  button_->_set_ul_TolqaStyles(env(), 0x4000002);  // visible, not enabled
  notebook_ = open(button_);
  kapenb::PageDialog* page = notebook_->page(0);
  EXPECT_EQ(text(page, 17108), std::to_string(button_->_get_ul_ID(env())));
  auto* visible = controlOf<ICheckBox>(page, 17105);
  auto* enabled = controlOf<ICheckBox>(page, 17106);
  ASSERT_TRUE(visible && enabled);
  EXPECT_TRUE(visible->isSelected());
  EXPECT_FALSE(enabled->isSelected());
  enabled->click();
  EXPECT_EQ(button_->_get_ul_TolqaStyles(env()), 0x4000003u);
  visible->click();
  EXPECT_EQ(button_->_get_ul_TolqaStyles(env()), 0x4000001u);
  ASSERT_TRUE(notebook_->command(kapenb::kCommandPageUndo));
  EXPECT_EQ(button_->_get_ul_TolqaStyles(env()), 0x4000002u);
  EXPECT_TRUE(visible->isSelected());
}

TEST_F(GeneralPage, WhichPartsShowTheRunTimeBits) {
  struct Case {
    const char* partClass;
    bool visible, enabled, clickable;
  };
  const Case cases[] = {
      {"KAPESPushButton", true, true, true},
      {"KAPESMenuItem", true, true, false},  // always visible
      {"KAPESDDEClient", true, false, true},
      {"KAPESFrameWindow", false, false, false},
      {"KAPESMenuBar", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partClass);
    PartPtr part = makePart(c.partClass);
    ASSERT_NE(part, nullptr);
    part->_set_ul_TolqaStyles(env(), 0);
    notebook_ = open(part.get());
    kapenb::PageDialog* page = notebook_->page(0);
    EXPECT_EQ(page->control(17105)->isEnabled(), c.visible && c.clickable);
    EXPECT_EQ(page->control(17106)->isEnabled(), c.enabled);
    if (std::string(c.partClass) == "KAPESMenuItem") {
      EXPECT_TRUE(controlOf<ICheckBox>(page, 17105)->isSelected()) << "shown checked";
      EXPECT_EQ(part->_get_ul_TolqaStyles(env()), 0u) << "and not written";
    }
    notebook_.reset();
  }
}

TEST_F(GeneralPage, TheRowsATypeDoesNotUseAreClosedUp) {
  notebook_ = open(button_);
  kapenb::PageDialog* page = notebook_->page(0);
  // A push button has no second and third text lines: its tooltip takes the
  // second line's place and the run-time bits follow on.
  EXPECT_FALSE(page->control(17446)->isEnabled());
  EXPECT_EQ(page->control(17818)->position().y(), page->control(17446)->position().y());
  EXPECT_EQ(page->control(17817)->position().y(), page->control(17445)->position().y());
  EXPECT_EQ(page->control(17104)->position().y(), page->control(17447)->position().y());
  EXPECT_LT(page->control(17097)->position().y(), page->control(17818)->position().y());
}

}  // namespace
