// The general page in a document: the part's ID, the designer's run-time
// bits (visible, enabled) written with each click, and a new name asked
// about when it touches event links and told to the designer.
#include <memory>
#include <string>
#include <vector>

#include "gui/kapenb/pageids.h"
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

// A linked part's new name is asked about: No keeps the part's name (the
// field shows it again and the page keeps the user), Yes renames it and
// tells the designer (its program source and event links follow the new
// name); the links stay. Undo gives the old name back the same way.
TEST_F(GeneralPage, ALinkedPartsNewNameIsAskedAboutAndKeepsTheLinks) {
  std::vector<std::string> told;
  NylGlobal::setPartRenameReceiver([&](PWindow* part, const std::string& oldName) {
    told.push_back(stringOf(part->_get_s_Name(env())) + " from " + oldName);
  });
  manager_->getGUIDOMgrObject()->addLink_E(button_, "Press", "PRESSED");
  notebook_ = open(button_);
  kapenb::PageDialog* page = notebook_->page(0);
  type(page, nbid::general::kNameField, "newname");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(notebook_->turnToPage(1));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("have events linked to action subroutines"), std::string::npos);
  EXPECT_EQ(stringOf(button_->_get_s_Name(env())), "PUSH1");
  EXPECT_EQ(text(page, nbid::general::kNameField), "PUSH1");
  EXPECT_TRUE(told.empty());

  NylMessageBox::setQuietAnswer(NylMessageBox::kYes);
  type(page, nbid::general::kNameField, "newname");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(notebook_->turnToPage(1));
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(stringOf(button_->_get_s_Name(env())), "NEWNAME");
  EXPECT_EQ(events(button_), "Press ");
  testing::internal::CaptureStderr();
  page->undo();
  EXPECT_NE(testing::internal::GetCapturedStderr(), "") << "undo asks too";
  EXPECT_EQ(stringOf(button_->_get_s_Name(env())), "PUSH1");
  EXPECT_EQ(told, (std::vector<std::string>{"NEWNAME from PUSH1", "PUSH1 from NEWNAME"}));
  // The same name again, in lower case, stores and asks nothing.
  type(page, nbid::general::kNameField, "push1");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(notebook_->turnToPage(1));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(told.size(), 2u);
  NylGlobal::setPartRenameReceiver({});
}

// Which renames ask: a part with events linked, and a window when it or a
// part in it has; the answer No leaves every name as it was.
TEST_F(GeneralPage, TheRenameAsksWhenThePartOrAPartInItsWindowIsLinked) {
  struct Case {
    const char* what;
    bool linkButton, renameFrame, asks;
  };
  const Case cases[] = {
      {"an unlinked button", false, false, false},
      {"a linked button", true, false, true},
      {"a window over a linked button", true, true, true},
      {"a window over unlinked parts", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.linkButton) manager_->getGUIDOMgrObject()->addLink_E(button_, "Press", "PRESSED");
    PWindow* renamed = c.renameFrame ? frame_ : button_;
    const std::string before = stringOf(renamed->_get_s_Name(env()));
    notebook_ = open(renamed);
    type(notebook_->page(0), nbid::general::kNameField, "other");
    testing::internal::CaptureStderr();
    EXPECT_EQ(notebook_->turnToPage(1), !c.asks);
    EXPECT_EQ(testing::internal::GetCapturedStderr() != "", c.asks);
    EXPECT_EQ(stringOf(renamed->_get_s_Name(env())), c.asks ? before : "OTHER");
    notebook_.reset();
    renamed->_set_s_Name(env(), before.c_str());
    if (c.linkButton) manager_->getGUIDOMgrObject()->removeAllLinks_E(button_);
  }
}

TEST_F(GeneralPage, TheIdAndTheRunTimeBitsAreShownAndEachClickIsWritten) {
  button_->_set_ul_TolqaStyles(env(), 0x4000002);  // visible, not enabled
  notebook_ = open(button_);
  kapenb::PageDialog* page = notebook_->page(0);
  EXPECT_EQ(text(page, nbid::general::kIDValue), std::to_string(button_->_get_ul_ID(env())));
  auto* visible = controlOf<ICheckBox>(page, nbid::general::kVisible);
  auto* enabled = controlOf<ICheckBox>(page, nbid::general::kEnabled);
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
    EXPECT_EQ(page->control(nbid::general::kVisible)->isEnabled(), c.visible && c.clickable);
    EXPECT_EQ(page->control(nbid::general::kEnabled)->isEnabled(), c.enabled);
    if (std::string(c.partClass) == "KAPESMenuItem") {
      EXPECT_TRUE(controlOf<ICheckBox>(page, nbid::general::kVisible)->isSelected()) << "shown checked";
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
  EXPECT_FALSE(page->control(nbid::general::kLine2Field)->isEnabled());
  EXPECT_EQ(page->control(nbid::general::kTooltipField)->position().y(),
            page->control(nbid::general::kLine2Field)->position().y());
  EXPECT_EQ(page->control(nbid::general::kTooltipLabel)->position().y(),
            page->control(nbid::general::kLine2Label)->position().y());
  EXPECT_EQ(page->control(nbid::general::kRunTimeLabel)->position().y(),
            page->control(nbid::general::kLine3Label)->position().y());
  EXPECT_LT(page->control(nbid::general::kTextField)->position().y(),
            page->control(nbid::general::kTooltipField)->position().y());
}

// Each type's name and text rows say what they hold.
TEST_F(GeneralPage, TheNameAndTextLabelsSayWhatTheTypeHolds) {
  struct Case {
    const char* partClass;
    const char *name, *text;
  };
  const Case cases[] = {
      {"KAPESPushButton", "Name:", "Text:"},
      {"KAPESFrameWindow", "Name:", "Title:"},
      {"KAPESFrameWindowCanvas", "Name:", "Title:"},
      {"KAPESContainerControl", "Name:", "Title:"},
      {"KAPESGraph", "Name:", "Title:"},
      {"KAPESNotebookPage", "Name:", "Tab text:"},
      {"KAPESCalendar", "Name:", "Title format:"},
      {"KAPESSubfileEntryField", "Field name:", "Line 1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.partClass);
    PartPtr part = makePart(c.partClass);
    ASSERT_NE(part, nullptr);
    notebook_ = open(part.get());
    kapenb::PageDialog* page = notebook_->page(0);
    EXPECT_EQ(std::string(page->control(nbid::general::kNameLabel)->text()), c.name);
    EXPECT_EQ(std::string(page->control(nbid::general::kTextLabel)->text()), c.text);
    EXPECT_TRUE(page->control(nbid::general::kTextField)->isEnabled()) << "the text row is in use";
    notebook_.reset();
  }
}

}  // namespace
