// Message boxes answered without a person, and the help window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/testsupport/testsupport.h"

namespace {

class MessageBoxes : public ::testing::Test {
protected:
  void TearDown() override { setMessageBoxAnswer(nullptr); }
  IMessageBoxRequest asked;
  // Answers with `answer` and keeps what the box asked.
  void answerWith(IMessageBox::Response answer) {
    setMessageBoxAnswer([this, answer](const IMessageBoxRequest& r) {
      asked = r;
      return answer;
    });
  }
};

TEST_F(MessageBoxes, AnsweredBoxReturnsTheChosenResponseCode) {
  struct Case {
    IMessageBox::Style style;
    IMessageBox::Response answer;
    int code;  // the number the tool set stores
    std::vector<IMessageBox::Response> buttons;
  };
  using M = IMessageBox;
  const Case cases[] = {
      {M::okButton, M::ok, 1, {M::ok}},
      {M::okCancelButton, M::cancel, 2, {M::ok, M::cancel}},
      {M::enterButton, M::enter, 0, {M::enter}},
      {M::enterCancelButton, M::cancel, 2, {M::enter, M::cancel}},
      {M::abortRetryIgnoreButton, M::abort, 3, {M::abort, M::retry, M::ignore}},
      {M::abortRetryIgnoreButton, M::ignore, 5, {M::abort, M::retry, M::ignore}},
      {M::retryCancelButton, M::retry, 4, {M::retry, M::cancel}},
      {M::yesNoButton, M::yes, 6, {M::yes, M::no}},
      {M::yesNoCancelButton, M::no, 7, {M::yes, M::no, M::cancel}},
      {M::okButton, M::yes, 8, {M::ok}},  // not one of its buttons: no answer
  };
  IFrameWindow owner(IString("owner"), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    answerWith(c.answer);
    IMessageBox box(&owner);
    box.setTitle(IString("EXC0101E"));
    const IMessageBox::Response r = box.show(IString("Unable to load."), c.style | M::errorIcon);
    EXPECT_EQ(int(r), c.code);
    EXPECT_EQ(asked.buttons, c.buttons);
    EXPECT_EQ(std::string(asked.title), "EXC0101E");
    EXPECT_EQ(asked.icon, M::errorIcon);
  }
}

TEST_F(MessageBoxes, DefaultButtonAndHelpButtonAreShown) {
  answerWith(IMessageBox::no);
  IMessageBox plain(nullptr);
  plain.show(IString("Question?"), IMessageBox::yesNoButton | IMessageBox::defButton2 |
                                       IMessageBox::queryIcon, 49032);
  EXPECT_EQ(asked.defaultButton, IMessageBox::no);
  EXPECT_FALSE(asked.hasHelpButton) << "no help window: no Help button";

  const testsupport::TempDir temp("classgui_help");
  const auto& dir = temp.path();
  const auto lib = dir / "test.hlp";
  std::ofstream(lib) << ".panel 49032 Answers\n<p>Choose <b>No</b> to keep the file.</p>\n"
                        ".panel 7\n<p>seven</p>\n";
  IFrameWindow owner(IString("owner"), 1);
  IHTMLHelpWindow help(&owner);
  help.addLibraries(lib.string().c_str());
  IStaticText child(5, &owner);
  IMessageBox box(&child);  // the help window of the owner's frame is found
  box.show(IString("Question?"), IMessageBox::yesNoButton, 49032);
  EXPECT_TRUE(asked.hasHelpButton);
  EXPECT_EQ(asked.helpId, 49032u);
  EXPECT_EQ(asked.defaultButton, IMessageBox::yes);

  // A help window made only to add libraries stays with its frame after the
  // object is released, as the message dialog of the utilities expects.
  IFrameWindow owner2(IString("owner2"), 2);
  {
    IHTMLHelpWindow temporary(&owner2);
    temporary.addLibraries(lib.string().c_str());
  }
  asked = {};
  IMessageBox(&owner2).show(IString("Again?"), IMessageBox::okButton, 7);
  EXPECT_TRUE(asked.hasHelpButton);
  EXPECT_TRUE(IHTMLHelpWindow(owner2.handle()).hasPanel(49032));

  help.show(49032);
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.shownPanel(), 49032u);
  EXPECT_NE(std::string(help.panelText(49032)).find("<b>No</b>"), std::string::npos);
  EXPECT_THROW(help.show(12345), IInvalidParameter);
  EXPECT_THROW(help.addLibraries((dir / "missing.hlp").string().c_str()), IAccessError);
  EXPECT_TRUE(saveWindowAsPng(help.window(), IString((dir / "help.png").string())));
}

}  // namespace
