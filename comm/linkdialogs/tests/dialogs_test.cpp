/*
 * Runs the message dialog, the server list dialog and the debug prompt as real windows and checks
 * their layout, their results and what they store. A test sets up the server table and the
 * settings first, since the dialogs read them, then installs a modal answer: a callback that
 * receives the open window, inspects it and clicks a button so that the modal call returns.
 * Message boxes go to a second callback, which the fixture sets for each test. Pictures are
 * written under LINKTEST_ROOT, which the test main sets before it starts the process that runs the
 * tests.
 */
#include "comm/linkdialogs/debugprompt.h"
#include "comm/linkdialogs/errormessage.h"
#include "comm/linkdialogs/serverlistdialog.h"
#include "comm/linkdialogs/tests/linktest.h"
#include "comm/linkdialogs/linkids.h"

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/install.h"
#include "platform/win/resourcelibrary.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace linktest;

namespace {

// Gives configureServer and the server list dialogs one and the same path, so an entry written by
// a test is in the file that the dialog is given.
std::string settingsPath() {
  char dir[1000];
  UtilGetIniDir(dir, sizeof dir);
  return std::string(dir) + "\\ZOLCMERROW.INI";
}

// Writes the entry straight into the SERVERS section, without a dialog. It has to run before the
// ServerListDialog is built for the line to be in the list from the start.
void configureServer(const char* name) {
  unsigned char entry[32] = {};
  // At most 8 characters of the name are copied, to bytes 13 to 20; strncpy fills the rest with
  // zeros, and byte 21 stays zero from the initializer. A longer name would be cut here but not in
  // the key.
  std::strncpy(reinterpret_cast<char*>(entry + 13), name, 8);
  // The 10 characters fill bytes 22 to 31, the exact end of the 32-byte entry, so there is no room
  // for a terminator. The string below is therefore built with an explicit length, which also
  // carries it past the zero bytes in front.
  std::memcpy(entry + 22, "CONFIGURED", 10);
  MerrowProfile(settingsPath().c_str())
      .addOrReplaceElementWithKey(name, IString(reinterpret_cast<const char*>(entry), 32), "SERVERS");
}

// Copies the texts in list order, so comparing the result with a vector checks number, order and
// column padding at once.
std::vector<std::string> lines(IBaseListControl& list) {
  std::vector<std::string> result;
  for (unsigned long i = 0; i < list.count(); ++i) result.push_back(list.itemText(i));
  return result;
}

// Finds a control by id and checks its type. A missing id and a control of another type both end
// in the same exception, because the cast gives null in either case; callers can use the reference
// without a test of their own.
template <class T>
T& control(IWindow& frame, unsigned long id) {
  T* c = dynamic_cast<T*>(frame.windowWithId(id));
  if (!c) throw std::runtime_error("control " + std::to_string(id) + " missing");
  return *c;
}

// Gives each test an empty server table and answers every message box with Yes while noting its
// title. Settings written to a profile are not cleared here, so tests that store choices keep
// apart by using different message ids and tool names.
class Dialogs : public ::testing::Test {
protected:
  void SetUp() override {
    clearTable();
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      boxes.push_back(request.title);
      return IMessageBox::yes;
    });
  }
  void TearDown() override {
    // Both callbacks are dropped here because they hold references: the message box one to this
    // fixture, the modal ones often to locals of a test body that has already returned.
    setMessageBoxAnswer({});
    setModalAnswer({});
    clearTable();
  }
  // Titles of the message boxes in the order they came up. A test that installs its own message
  // box callback leaves this empty.
  std::vector<std::string> boxes;
};

}  // namespace

// The dialog is laid out for its message and its buttons: the text area is
// 100 average characters wide and (length / 100 + 2) lines high, only the
// buttons asked for are made, and they stand side by side below the check
// box, the first in OK's or Yes's place.
TEST_F(Dialogs, MessageDialogIsLaidOutForItsTextAndItsButtons) {
  using namespace messageDialog;
  // One dialog to build: the length of its text, the two switches given to the constructor, and
  // the buttons expected from left to right.
  struct Case {
    std::size_t length;
    int yesNo, withHelp;
    std::vector<unsigned long> buttons;
  };
  // The four rows cover each combination of the two switches. By the division in the height check
  // the texts need 2, 2, 4 and 14 lines: 250 / 100 + 2 is 4, and 1200 / 100 + 2 is 14.
  const Case cases[] = {
      {40, 0, 1, {kOkButton, kHelpButton}},
      {60, 0, 0, {kOkButton}},
      {250, 1, 1, {kYesButton, kNoButton, kHelpButton}},
      {1200, 1, 0, {kYesButton, kNoButton}},
  };
  for (const Case& c : cases) {
    // Gives each case its own picture, for example message-250-11.png for the third one, and names
    // the case in any failure.
    const std::string name = "message-" + std::to_string(c.length) + "-" + std::to_string(c.yesNo) +
                             std::to_string(c.withHelp) + ".png";
    SCOPED_TRACE(name);
    std::string text;
    while (text.size() < c.length) text += "word ";
    // The loop adds five characters at a time and can overshoot; cutting back gives the exact
    // length that the height formula is checked with.
    text.resize(c.length);
    errorMessage message(nullptr, "ZOL9003I", text.c_str(), c.yesNo, c.withHelp);
    // The layout checks sit inside the callback, so without this flag the test would pass if the
    // dialog never opened.
    bool shown = false;
    setModalAnswer([&](IFrameWindow& frame) {
      shown = true;
      const IFont font = UtilGetGUIDialogFont(&frame);
      const IRectangle area = control<IStaticText>(frame, kText).rect();
      EXPECT_EQ(long(area.height()), long((c.length / 100 + 2) * font.maxCharHeight()));
      EXPECT_EQ(long(area.width()), long(100 * font.avgCharWidth()));
      // Goes through all four ids, not just the expected ones, so a button that should not be
      // there fails as well as one that is missing.
      for (unsigned long id : {kOkButton, kYesButton, kNoButton, kHelpButton})
        EXPECT_EQ(frame.windowWithId(id) != nullptr,
                  std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end())
            << id;
      const IRectangle box = control<ICheckBox>(frame, kDoNotShowAgain).rect();
      EXPECT_GE(long(box.minY()), long(area.maxY()));
      // Right edge of the previous button; 0 means there is none yet, which leaves the first
      // button out of the gap check. After the loop it holds the right edge of the last button,
      // which must still lie within the frame.
      long right = 0;
      for (unsigned long id : c.buttons) {
        const IRectangle button = control<IPushButton>(frame, id).rect();
        EXPECT_GE(long(button.minY()), long(box.maxY())) << id;
        if (right) {
          EXPECT_LE(long(button.minX()) - right, 10) << "a gap before " << id;
        }
        right = long(button.maxX());
      }
      EXPECT_LE(right, long(frame.size().width()));
      EXPECT_TRUE(saveWindowAsPng(frame, (std::filesystem::path(std::getenv("LINKTEST_ROOT")) / name).c_str()));
      // Clicking the first expected button, OK or Yes, ends the modal loop; the checks and the
      // picture have to come before it.
      control<IPushButton>(frame, c.buttons.front()).click();
    });
    message.showModally();
    EXPECT_TRUE(shown);
  }
}

// Goes through the choice in steps: a message closed without the check box stays unsuppressed, a
// question closed with it is not shown again, and stored values that do not count as a choice
// leave the message alone.
TEST_F(Dialogs, MessageDialogRemembersTheDoNotShowChoice) {
  {
    errorMessage message(nullptr, "ZOL9001I", "A message.", 0, 0);
    EXPECT_EQ(message.text(), IString("ZOL9001I"));
    EXPECT_EQ(control<IStaticText>(message, messageDialog::kText).text(), IString("A message."));
    EXPECT_EQ(message.windowWithId(messageDialog::kYesButton), nullptr) << "OK only, without Yes and No";
    setModalAnswer([](IFrameWindow& frame) { control<IPushButton>(frame, messageDialog::kOkButton).click(); });
    EXPECT_EQ(message.showModally(), 0u);
  }
  // A new object with the same id reports 0, not suppressed, because the check box was left alone
  // when OK was clicked above.
  EXPECT_EQ(errorMessage(nullptr, "ZOL9001I", "again", 0, 0).checkShowMessage(), 0);

  {
    errorMessage question(nullptr, "ZOL9002I", "Go on?", 1, 1);
    setModalAnswer([](IFrameWindow& frame) {
      // The check box has to be selected first, since the click on Yes closes the dialog and with
      // it the chance to set the choice.
      control<ICheckBox>(frame, messageDialog::kDoNotShowAgain).select();
      control<IPushButton>(frame, messageDialog::kYesButton).click();
    });
    question.showModally();
    EXPECT_EQ(question.isYesPressed(), 1);
    EXPECT_EQ(question.isNoPressed(), 0);
  }
  // A second object with the same id: the choice is found through the message id, not through the
  // object that was shown.
  errorMessage suppressed(nullptr, "ZOL9002I", "Go on?", 1, 1);
  setModalAnswer([](IFrameWindow&) { FAIL() << "a suppressed message was shown"; });
  EXPECT_EQ(suppressed.showModally(), 0u);
  // A suppressed question reports no button at all. A caller that tests only for Yes therefore
  // takes the same path as after No.
  EXPECT_EQ(suppressed.isYesPressed() + suppressed.isNoPressed() + suppressed.isHelpPressed(), 0);

  MerrowProfile profile("Application settings");
  // Having a stored value is not enough to suppress a message: with "0" and then with "yes" under
  // its id, the message still reports 0. Each pass replaces the value of the one before.
  for (const char* value : {"0", "yes"}) {
    SCOPED_TRACE(value);
    profile.addOrReplaceElementWithKey("ZOL9003I", IString(value), "DIRU\\MESSAGES");
    EXPECT_EQ(errorMessage(nullptr, "ZOL9003I", "x", 0, 0).checkShowMessage(), 0);
  }
  profile.addOrReplaceElementWithKey("", IString("1"), "DIRU\\MESSAGES");
  EXPECT_EQ(errorMessage(nullptr, "", "x", 0, 0).checkShowMessage(), 0);
}

// The question the request layers ask by name (no server is active: open
// the connection console?) offers Yes and No with Help, not OK.
TEST_F(Dialogs, QuestionAskedByNameOffersYesNoAndHelp) {
  // Collects the ids in the order of the loop below, so the expected vector must list Yes, No and
  // Help in that order too.
  std::vector<unsigned long> shown;
  setModalAnswer([&shown](IFrameWindow& frame) {
    for (unsigned long id : {messageDialog::kOkButton, messageDialog::kYesButton,
                             messageDialog::kNoButton, messageDialog::kHelpButton})
      if (frame.windowWithId(id)) shown.push_back(id);
    control<IPushButton>(frame, messageDialog::kYesButton).click();
  });
  EXPECT_EQ(errorMessageAsk("ZOL2178I", "No host server is active."), 1);
  EXPECT_EQ(shown, (std::vector<unsigned long>{messageDialog::kYesButton, messageDialog::kNoButton,
                                                messageDialog::kHelpButton}));
}

// BOTH is configured and registered but gets one line, as ACTIVE. DMN1, registered with 1 as
// second argument, gets no line. Names are padded to 12 columns: "BOTH" is followed by 8 blanks,
// "CONF1" by 7.
TEST_F(Dialogs, ServerListShowsLocalActiveAndConfiguredServers) {
  configureServer("CONF1");
  configureServer("BOTH");
  ASSERT_EQ(registerServer("BOTH", 0), 0);
  ASSERT_EQ(registerServer("CHAN1", 0), 0);
  ASSERT_EQ(registerServer("DMN1", 1), 0);
  ServerListDialog dialog(settingsPath(), nullptr);
  EXPECT_EQ(lines(dialog.list()), (std::vector<std::string>{"LOCAL       LOCAL", "BOTH        ACTIVE",
                                                              "CHAN1       ACTIVE", "CONF1       CONFIGURED"}));
  dialog.list().select(1);
  dialog.show();
  const std::filesystem::path png = std::filesystem::path(std::getenv("LINKTEST_ROOT")) / "servers.png";
  EXPECT_TRUE(saveWindowAsPng(dialog, png.c_str()));
  testsupport::expectWindowPicture(png, int(dialog.size().width()), int(dialog.size().height()));
  // LINKTEST_ROOT is removed after the run, so a picture to be kept is copied to the folder named
  // by this variable; without the variable nothing is copied.
  if (const char* keep = std::getenv("LINKDIALOGS_PNG_DIR"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / "servermanagement.png",
                               std::filesystem::copy_options::overwrite_existing);

  // A server that registers later shows up through the change notice.
  ASSERT_EQ(registerServer("LATE", 0), 0);
  // The notice is handled by the event loop, so the new line cannot be expected right after
  // registering. The wait ends as soon as the four lines have become five, or at its time limit.
  EXPECT_TRUE(IApplication::current().waitUntil([&] { return dialog.list().count() == 5; }, 5000));

  // Selecting LOCAL clears and disables the options.
  dialog.list().select(0);
  EXPECT_FALSE(control<ICheckBox>(dialog, linkid::serverList::kKeepRunning).isSelected());
  EXPECT_FALSE(control<IPushButton>(dialog, linkid::serverList::kRemoveButton).isEnabled());
  EXPECT_FALSE(control<IPushButton>(dialog, linkid::serverList::kStopButton).isEnabled());
  // A configured line enables Remove; an active one Stop.
  dialog.list().select(dialog.list().locateText("CONF1       CONFIGURED"));
  EXPECT_TRUE(control<IPushButton>(dialog, linkid::serverList::kRemoveButton).isEnabled());
  EXPECT_FALSE(control<IPushButton>(dialog, linkid::serverList::kStopButton).isEnabled());
  // In the list checked at the start, index 2 is CHAN1, which is registered but has no SERVERS
  // entry: Stop applies to it and Remove does not.
  dialog.list().select(2);
  EXPECT_FALSE(control<IPushButton>(dialog, linkid::serverList::kRemoveButton).isEnabled());
  EXPECT_TRUE(control<IPushButton>(dialog, linkid::serverList::kStopButton).isEnabled());
}

TEST_F(Dialogs, ServerListHelpShowsThePanelOfTheFocusControl) {
  ServerListDialog dialog(settingsPath(), nullptr);
  // Building the dialog with its help library present raises no message box; the test without the
  // library expects exactly one.
  EXPECT_TRUE(boxes.empty());
  IPushButton& help = control<IPushButton>(dialog, linkid::serverList::kHelpButton);
  ASSERT_TRUE(help.isEnabled());
  dialog.show();
  struct Case {
    unsigned long focus;
    unsigned long panel;
  };
  // The combination box's own entry field holds the focus for it; the Help
  // button takes none, so it leaves the focus where it was.
  const Case cases[] = {{linkid::serverList::kServerCombo, 4002},
                        {linkid::serverList::kCancelButton, 4009},
                        {linkid::serverList::kHelpButton, 4009}};
  // The order of the cases matters: the Help case sets no focus itself and expects 4009 because
  // the case before it left the focus on Cancel.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    if (c.focus != linkid::serverList::kHelpButton) control<IWindow>(dialog, c.focus).setFocus();
    help.click();
    EXPECT_EQ(dialog.helpWindow().shownPanel(), c.panel);
    EXPECT_TRUE(dialog.helpWindow().isVisible());
  }
  EXPECT_EQ(dialog.helpWindow().helpPanelFor(dialog), 4001u);
  EXPECT_NE(std::string(dialog.helpWindow().panelText(4001)).find("Host Servers"), std::string::npos);
  dialog.helpWindow().hide();
}

TEST_F(Dialogs, ServerListWithoutItsHelpLibraryDisablesHelpAndSaysWhy) {
  // An install tree like the real one, only without its help folder.
  const std::filesystem::path home = std::filesystem::path(std::getenv("LINKTEST_ROOT")) / "nohelp";
  std::filesystem::create_directories(home);
  // Links everything but the help folder into the new home, so the other resources are still found
  // there. The install folder is read before OSTRIN_HOME is changed below.
  for (const auto& entry : std::filesystem::directory_iterator(plat::installDir()))
    if (entry.path().filename() != "help")
      std::filesystem::create_directory_symlink(entry.path(), home / entry.path().filename());
  std::vector<IMessageBoxRequest> asked;
  // Replaces the fixture's callback because this test needs the text and the icon of the request,
  // not just its title.
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    asked.push_back(r);
    return IMessageBox::ok;
  });
  {
    // Holds only for this block: the old value returns at its end, after the dialog, declared
    // later, has been destroyed.
    const testsupport::ScopedEnv noHelp("OSTRIN_HOME", home.string());
    ServerListDialog dialog(settingsPath(), nullptr);
    EXPECT_FALSE(control<IPushButton>(dialog, linkid::serverList::kHelpButton).isEnabled());
    EXPECT_EQ(lines(dialog.list()).front(), "LOCAL       LOCAL");  // construction went on
  }
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(std::string(asked[0].text).find("ZOLHLP40.hlp"), std::string::npos) << asked[0].text;
  EXPECT_EQ(asked[0].icon, IMessageBox::errorIcon);
}

// A refused name returns 0, raises a message box and, as checked for REMOTE, writes no entry. An
// accepted one returns 1, is stored in upper case and becomes the selected line. The second title
// expected below ends in a blank, which is part of the comparison.
TEST_F(Dialogs, SavingRefusesBadNamesAndAddsNewOnes) {
  ServerListDialog dialog(settingsPath(), nullptr);
  EXPECT_EQ(dialog.saveServer("REMOTE", true, false), 0);
  EXPECT_EQ(dialog.saveServer("A.B", true, false), 0);
  EXPECT_EQ(boxes, (std::vector<std::string>{"MERROW ZOL2023W", "MERROW ZOL2128W "}));
  unsigned char entry[32];
  EXPECT_EQ(readServerListEntry(nullptr, "REMOTE", entry), 0);

  EXPECT_EQ(dialog.saveServer("new1", true, true), 1);
  EXPECT_EQ(readServerListEntry(nullptr, "NEW1", entry), 1);
  EXPECT_EQ(entry[12], 1);
  EXPECT_EQ(entry[8], 1);
  const unsigned long line = dialog.list().selection();
  ASSERT_NE(line, IBaseListControl::notFound);
  EXPECT_EQ(dialog.list().itemText(line), IString("NEW1        CONFIGURED"));
  EXPECT_TRUE(control<IPushButton>(dialog, linkid::serverList::kRemoveButton).isEnabled());

  // Cancel closes without saving.
  setModalAnswer([](IFrameWindow& frame) { control<IPushButton>(frame, linkid::serverList::kCancelButton).click(); });
  EXPECT_EQ(dialog.showModally(), 0u);
}

// The list holds LOCAL and then GONE, so index 1 is the server to stop. Both its line and its
// table entry must be gone right after the click.
TEST_F(Dialogs, StopRemovesTheLineOfAServerThatHasGone) {
  ASSERT_EQ(registerServer("GONE", 0), 0);
  ServerListDialog dialog(settingsPath(), nullptr);
  dialog.list().select(1);
  control<IPushButton>(dialog, linkid::serverList::kStopButton).click();
  EXPECT_EQ(lines(dialog.list()), std::vector<std::string>{"LOCAL       LOCAL"});
  EXPECT_EQ(SMSDLGactive("GONE"), nullptr);
  // The entry field names nothing now: OK closes and writes no server,
  // neither the stopped one nor the line left in the list.
  EXPECT_EQ(std::string(dialog.list().text()), "");
  setModalAnswer([](IFrameWindow& frame) { control<IPushButton>(frame, linkid::serverList::kOkButton).click(); });
  dialog.showModally();
  unsigned char entry[32];
  for (const char* name : {"GONE", "LOCAL"}) EXPECT_EQ(readServerListEntry(nullptr, name, entry), 0) << name;
}

TEST_F(Dialogs, DebugPromptListsQualifyingServersAndRemembersTheChoice) {
  ServerXcb interactive = block(0, "", "SERIAL1");
  setXcbWord(interactive, xcb::kInteractive, 1);
  ASSERT_EQ(SMSDLGregister("SRV1", "TEST", interactive.bytes), 0);
  ServerXcb batch = block(0, "", "SERIAL1");
  ASSERT_EQ(SMSDLGregister("SRV2", "TEST", batch.bytes), 0);

  {
    DebugServerPrompt prompt(nullptr, "SRV1", 1, 0, 1, 0, "DIRU\\T\\101");
    ASSERT_TRUE(prompt.hasControls());
    EXPECT_EQ(lines(*prompt.list()), std::vector<std::string>{"SRV1 *"});
  }
  // Room for a name of eight characters and its terminator.
  char result[9] = {};
  // OK on the only line, the host server itself: with the check that is reported.
  // The prompt stands 10 pixels right of and below the desktop's corner, and
  // a refill gives it the focus back.
  setModalAnswer([](IFrameWindow& frame) {
    if (frame.id() == linkid::debugPrompt::kPage) {
      QWidget* window = frame.impl().widget;
      // A window's place is that of its area inside the decoration.
      EXPECT_EQ(window->geometry().topLeft(), QPoint(10, 10));
      EXPECT_EQ(frame.position().x(), 10);
      EXPECT_EQ(frame.position().y(), 10);
      // Qt gives keyboard focus only within the active window, so the prompt is activated and the
      // events are processed before the focus is checked. Without this the check after the refill
      // would prove nothing.
      QApplication::setActiveWindow(window);
      auto& servers = control<IListBox>(frame, linkid::debugPrompt::kServerList);
      servers.setFocus();
      QCoreApplication::processEvents();
      ASSERT_TRUE(servers.hasFocus());
      dynamic_cast<DebugServerPrompt&>(frame).fillDebugServerList();
      QCoreApplication::processEvents();
      EXPECT_TRUE(frame.hasFocus());
      control<ICheckBox>(frame, linkid::debugPrompt::kRemember).select();
      // Selected after the refill, so that OK acts on a line of the list as it now stands.
      control<IListBox>(frame, linkid::debugPrompt::kServerList).select(0);
      control<IPushButton>(frame, linkid::debugPrompt::kOkButton).click();
    } else {
      // The callback gets every modal window of the call; any other than the prompt is closed with
      // 0 so that the call can return.
      frame.dismiss(0);
    }
  });
  // The return value and the name are separate results: 724 comes back although the chosen server
  // is filled in.
  EXPECT_EQ(SMSDPromptDebugServer("SRV2", result, 0, 1, 1, 1, 1, "T"), 724);
  EXPECT_STREQ(result, "SRV2");
  // The choice was remembered: the automatic prompt now answers without a window.
  setModalAnswer([](IFrameWindow& frame) { FAIL() << "window " << frame.id() << " shown"; });
  // Wipes the SRV2 left by the first call; otherwise the comparison below would pass even if the
  // remembered name were never written.
  std::memset(result, 0, sizeof result);
  // SRV1 is passed in but SRV2 comes back: for the same tool name the remembered choice wins over
  // the server given.
  EXPECT_EQ(SMSDPromptDebugServer("SRV1", result, 0, 1, 1, 0, 1, "T"), 0);
  EXPECT_STREQ(result, "SRV2");

  setModalAnswer([](IFrameWindow& frame) { control<IPushButton>(frame, linkid::debugPrompt::kCancelButton).click(); });
  EXPECT_EQ(SMSDPromptDebugServer("SRV1", result, 1, 1, 0, 0, 0, "U"), 5);
  clearTable();
  // With an empty table there is no server to offer: the call returns 722 and reports it in a
  // message box, while Cancel in the prompt above gave 5.
  EXPECT_EQ(SMSDPromptDebugServer("SRV1", result, 1, 0, 0, 1, 0, "T"), 722);
  EXPECT_EQ(boxes.back(), "ZOL2167E");
}

// The prompt opens with a line selected and OK offered for it: the first
// line of an automatic prompt, and the remembered server of an asking one
// even when the fill had already selected that line.
TEST_F(Dialogs, DebugPromptOffersOkForTheLineItOpensWith) {
  ServerXcb interactive = block(0);
  setXcbWord(interactive, xcb::kInteractive, 1);
  ASSERT_EQ(SMSDLGregister("SRV1", "TEST", interactive.bytes), 0);
  ASSERT_EQ(SMSDLGregister("SRV2", "TEST", interactive.bytes), 0);
  struct Case {
    const char* what;
    int automatic;
    const char* tool;
  };
  // The last two cases share tool B and must stay in this order: the third finds the SRV1 that the
  // second one left remembered. Tool A keeps the first case apart from them.
  const Case cases[] = {
      {"automatic, nothing remembered", 1, "A"},
      {"asking, first run remembers SRV1", 0, "B"},
      {"asking, SRV1 remembered on the first line", 0, "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool shown = false;
    setModalAnswer([&](IFrameWindow& frame) {
      shown = true;
      auto& servers = control<IListBox>(frame, linkid::debugPrompt::kServerList);
      auto& ok = control<IPushButton>(frame, linkid::debugPrompt::kOkButton);
      if (servers.isEnabled()) {
        EXPECT_EQ(servers.selection(), 0u);
        EXPECT_TRUE(ok.isEnabled());
      } else {
        // Asked for the first time: the list waits behind the check box.
        control<ICheckBox>(frame, linkid::debugPrompt::kRemember).select(false);
        servers.select(0);
      }
      // A dead OK would leave the prompt open: Cancel ends it then.
      if (ok.isEnabled())
        ok.click();
      else
        control<IPushButton>(frame, linkid::debugPrompt::kCancelButton).click();
    });
    char result[9] = {};
    // SRV2 is passed in while SRV1 is expected back, so the result must come from the selected
    // line and not from the argument.
    EXPECT_EQ(SMSDPromptDebugServer("SRV2", result, 1, 0, 0, 0, c.automatic, c.tool), 0);
    EXPECT_TRUE(shown);
    EXPECT_STREQ(result, "SRV1");
  }
}

// Yes and No are the project organizer's words: its library is read, the
// fallbacks only stand in where it has none.
TEST_F(Dialogs, QuestionTakesYesAndNoFromTheOrganizersLibrary) {
  const testsupport::TempDir home("organizer-home");
  std::filesystem::create_directories(home.path() / "res");
  for (const std::filesystem::path& library :
       {*plat::findResourceLibrary("linkmessages"), std::filesystem::path(ORGANIZER_RES) / "ZOLPLMR.res"})
    std::filesystem::copy_file(library, home.path() / "res" / library.filename());
  // Set after the libraries have been located and copied, and before the question is built. As it
  // is declared after the temporary folder, the old value is restored before that folder is
  // removed.
  const testsupport::ScopedEnv installed("OSTRIN_HOME", home.path().string());
  errorMessage question(nullptr, "ZOL9005I", "Go on?", 1, 0);
  std::vector<std::string> captions;
  setModalAnswer([&](IFrameWindow& frame) {
    // The captions are read while the dialog is open, in the order Yes, No; the click that follows
    // closes it.
    for (unsigned long id : {messageDialog::kYesButton, messageDialog::kNoButton})
      captions.push_back(std::string(control<IPushButton>(frame, id).text()));
    control<IPushButton>(frame, messageDialog::kYesButton).click();
  });
  question.showModally();
  EXPECT_EQ(question.isYesPressed(), 1);
  EXPECT_EQ(captions, (std::vector<std::string>{"Ja", "Nein"}));
}
