// The organizer's dialogs offscreen: the dialog base's OK routing and veto,
// its messages, and the actions confirmation list; pictures of the dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QFrame>

#include "base/toolbase.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"
#include "workbench/itemhelpers/tests/recordinghost.h"
#include "workbench/listdialogs/listdialogs.h"
#include "workbench/listdialogs/plmids.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own directories and drives the dialogs without a user: answers installed
// through setModalAnswer and setMessageBoxAnswer play the user's part. The destructor removes
// both, because they outlive a test that stops at a failed ASSERT and often capture that test's
// locals by reference.
class DialogsTest : public ::testing::Test {
protected:
  DialogsTest() : tmp_("MERROWTMPDIR", dirs_.path().string()) {}
  ~DialogsTest() override {
    setModalAnswer(nullptr);
    setMessageBoxAnswer(nullptr);
  }
  // Saves a picture of the window; kept in WORKBENCH_PNG_DIR when it is set.
  // Every pictured dialog carries its frame icon.
  void picture(IFrameWindow& dialog, const char* name) {
    EXPECT_TRUE(dialog.hasIcon()) << name;
    dialog.show();
    const fs::path png = dirs_.path() / name;
    // An ASSERT in a helper leaves only the helper; the calling test goes on after a failed save.
    ASSERT_TRUE(saveWindowAsPng(dialog, png.string().c_str()));
    testsupport::expectWindowPicture(png, int(dialog.size().width()), int(dialog.size().height()));
    // The copy overwrites an earlier picture of the same name, so repeated runs into one directory
    // do not fail on existing files.
    if (const char* keep = std::getenv("WORKBENCH_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  }

  // dirs_ must stay declared before tmp_: members are built in declaration order, and the
  // constructor points MERROWTMPDIR at the path of dirs_.
  testsupport::UserDirs dirs_{"listdialogs"};
  testsupport::ScopedEnv tmp_;
};

// A project window that fills the removal list when asked.
class ProjectWindow : public ListWindow {
public:
  // The window registers its own handler, so a command that the dialog sends to its owner arrives
  // in Filler. The destructor takes the handler off again before filler_ itself goes away.
  ProjectWindow() : ListWindow(100) { filler_.handleEventsFor(this); }
  ~ProjectWindow() override { filler_.stopHandlingEventsFor(this); }
  // Must be set before the dialog can ask for its items, since Filler uses it without a check.
  WBXactionsDialog* dialog = nullptr;
  int asked = 0;

private:
  struct Filler : ICommandHandler {
    explicit Filler(ProjectWindow& w) : window(w) {}
    bool command(ICommandEvent& event) override {
      // Other commands are answered false, meaning not handled here, and asked counts only the
      // requests to fill the list.
      if (event.commandId() != kCmdFillSelection) return false;
      ++window.asked;
      selectedContainer* list = window.dialog->getSelectedContainer();
      list->addObject(new selectedObject(list, "INV01", nullptr, "RPGLE", "<SYS1>MYLIB/QRPGLESRC"));
      list->addObject(new selectedObject(list, "calc.rpgle", nullptr, "RPGLE", "/home/me/src"));
      return true;
    }
    ProjectWindow& window;
  } filler_{*this};
};

// Returns a new list that the caller owns; the tests put it in a unique_ptr. The item for i = 1
// names INV01, and the differing numbers keep the string keys distinct.
LinkedListOfPtrsToStringKeys* commands(int n) {
  auto* list = new LinkedListOfPtrsToStringKeys;
  for (int i = 0; i < n; ++i)
    list->add(new doActionItem("CRTBNDRPG PGM(MYLIB/INV0" + IString(i) +
                               ") SRCFILE(MYLIB/QRPGLESRC) SRCMBR(INV0" + IString(i) + ")"));
  return list;
}

// The dialog given a command list edits that list itself: a changed line changes the item's key,
// and a removed line takes its item out of the list. What is left in the list after OK is what
// should run.
TEST_F(DialogsTest, ActionRunListsEditableCommands) {
  std::unique_ptr<LinkedListOfPtrsToStringKeys> list(commands(3));
  ProjectWindow owner;
  WBXactionsDialog dialog(&owner, nullptr, runItemAction, "CRTBNDRPG PGM(&OL/&N) SRCFILE(&L/&F) SRCMBR(&N)",
                          "Create a program from the member", list.get());
  dialog.addListItems();
  EXPECT_EQ(owner.asked, 0);  // filled from the commands already
  selectedContainer* box = dialog.getSelectedContainer();
  EXPECT_TRUE(box->isTextView());
  EXPECT_TRUE(box->columnHeadings().empty());
  // The list shows its title and has its help panel.
  EXPECT_EQ(box->title(), "Commands to run");
  ASSERT_NE(IHTMLHelpWindow::helpWindow(&dialog), nullptr);
  EXPECT_EQ(IHTMLHelpWindow::helpWindow(&dialog)->helpPanelFor(*box), 20900u);
  EXPECT_TRUE(IHTMLHelpWindow::helpWindow(&dialog)->hasPanel(20900));
  EXPECT_EQ(dialog.text(), "Run Action");
  EXPECT_EQ(dialog.windowWithId(3310)->text(), "CRTBNDRPG PGM(&OL/&N) SRCFILE(&L/&F) SRCMBR(&N)");
  // Three commands give factor 3; the height test below covers the other steps.
  EXPECT_EQ(dialog.listHeightFactor(), 3);
  ASSERT_EQ(box->objects().size(), 3u);
  picture(dialog, "actions-run.png");

  // An edited line is the command that runs; a removed line does not run.
  box->editObjectText(box->objects()[1], "CRTBNDRPG PGM(MYLIB/INV01) DBGVIEW(*SOURCE)");
  // Looking the item up by the new text proves that the key in the list changed too, and that the
  // line still points at the same item, not at a copy.
  EXPECT_EQ(list->find("CRTBNDRPG PGM(MYLIB/INV01) DBGVIEW(*SOURCE)"),
            box->objects()[1]->getActionItem());
  EXPECT_TRUE(box->popupRequested(box->objects()[0]));
  EXPECT_TRUE(box->menuCommand(kCmdRemoveLine));
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(box->objects().size(), 2u);
  EXPECT_FALSE(box->popupRequested(nullptr));  // empty space: no menu
  // After the popup on empty space no line is picked: the command is still handled and answers
  // true, but the count stays 2.
  EXPECT_TRUE(box->menuCommand(kCmdRemoveLine));
  EXPECT_EQ(list->count(), 2);

  // The answer is called with the dialog's frame once showModally runs; clicking OK inside it ends
  // the modal loop, so the call below returns.
  setModalAnswer([](IFrameWindow& frame) {
    dynamic_cast<IPushButton*>(frame.windowWithId(kCmdOK))->click();
  });
  dialog.showModally();
  EXPECT_TRUE(dialog.pressedOK());
}

// Without a command list the dialog gets its lines from the owner, through the kCmdFillSelection
// command that Filler answers. The list stays empty until addListItems, and a second call must not
// ask again, or both items would appear twice.
TEST_F(DialogsTest, RemovalAsksTheOwnerOnceForItsItems) {
  ProjectWindow owner;
  WBXactionsDialog dialog(&owner, nullptr, removeItems, "", "", nullptr);
  // Filler reaches the list through this pointer, so it is set before addListItems.
  owner.dialog = &dialog;
  EXPECT_EQ(dialog.listHeightFactor(), 5);
  EXPECT_TRUE(dialog.getSelectedContainer()->objects().empty());
  dialog.addListItems();
  dialog.addListItems();
  EXPECT_EQ(owner.asked, 1);
  selectedContainer* box = dialog.getSelectedContainer();
  EXPECT_EQ(box->columnHeadings(), (std::vector<IString>{"Name", "Location", "Type"}));
  EXPECT_EQ(box->title(), "Items to remove");
  ASSERT_NE(IHTMLHelpWindow::helpWindow(&dialog), nullptr);
  EXPECT_EQ(IHTMLHelpWindow::helpWindow(&dialog)->helpPanelFor(*box), 20850u);
  EXPECT_TRUE(IHTMLHelpWindow::helpWindow(&dialog)->hasPanel(20850));
  // A removal has no field 3310 above its list, so the list has to start within three text lines
  // of the top.
  EXPECT_LT(box->rect().minY(), 3 * long(IFont().maxCharHeight()));  // no empty band above it
  EXPECT_EQ(dialog.windowWithId(3310), nullptr);
  EXPECT_EQ(dialog.text(), "Remove Items from Project");
  ASSERT_EQ(box->objects().size(), 2u);
  picture(dialog, "actions-remove.png");
  EXPECT_TRUE(box->popupRequested(box->objects()[0]));
  // The caller passed a null command list here, so removing a line has to work on the box alone: 2
  // objects become 1.
  EXPECT_TRUE(box->menuCommand(kCmdRemoveLine));  // no command list to touch
  EXPECT_EQ(box->objects().size(), 1u);

  // Cancel is the counterpart of the OK above: the dialog closes with kCmdCancel as its result and
  // pressedOK stays false.
  setModalAnswer([](IFrameWindow& frame) {
    dynamic_cast<IPushButton*>(frame.windowWithId(kCmdCancel))->click();
  });
  dialog.showModally();
  EXPECT_FALSE(dialog.pressedOK());
  EXPECT_EQ(dialog.dialogResult(), kCmdCancel);
}

// The pairs sit on both sides of each step: 0 and 1 commands give factor 2, 2 and 9 give 3, 10 and
// 50 give 6. A removal, which has no command list, gets 5 in the test above.
TEST_F(DialogsTest, ListHeightFollowsTheNumberOfCommands) {
  const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 3}, {9, 3}, {10, 6}, {50, 6}};
  ProjectWindow owner;
  for (auto [n, factor] : cases) {
    SCOPED_TRACE(n);
    // The list is declared outside the inner block so that it outlives the dialog; the count after
    // the block would show it if closing the dialog had emptied the list.
    std::unique_ptr<LinkedListOfPtrsToStringKeys> list(commands(n));
    {
      WBXactionsDialog dialog(&owner, nullptr, runProjectAction, "X", "", list.get());
      EXPECT_EQ(dialog.listHeightFactor(), factor);
      dialog.addListItems();
      EXPECT_EQ(dialog.getSelectedContainer()->objects().size(), size_t(n));
    }
    EXPECT_EQ(list->count(), n);  // the dialog leaves the caller's list alone
  }
  // An empty list is not the same as no list: with n = 0 the dialog shows nothing and still does
  // not ask the owner.
  EXPECT_EQ(owner.asked, 0);
  // An action type with no title of its own must give an empty title and not fail.
  WBXactionsDialog other(&owner, nullptr, BaseActionType(6), "X", "comment", nullptr);
  EXPECT_EQ(other.text(), "");
}

// A dialog whose OK composes a filter and counts how it was called.
class FilterDialog : public PLMDialogBase {
public:
  // handler decides the OK route: with one, the base calls handleOK(false) and asks the handler
  // before closing; with nullptr it calls handleOK(true) and leaves the closing to the dialog.
  FilterDialog(ListWindow* owner, ProjDialogHandler* handler)
      : PLMDialogBase(plmid::runActionDialog::kPage, owner, nullptr, "mylib", 0, handler) {
    focusControl_ = serverField();
    finishLayout(false, true);
    client()->addToCell(buttonRow(), 2, 2);
  }
  // Closes only when told to dismiss. Closing in both cases would take the dialog away before the
  // handler could refuse.
  bool handleOK(bool dismiss) override {
    ++oks;
    lastDismiss = dismiss;
    filter() = "<>MYLIB";
    if (dismiss) closeWith(kCmdOK);
    return true;
  }
  // Only notes the id; returning false leaves the command open to further handling.
  bool handleCommand(ICommandEvent& event) override {
    lastCommand = event.commandId();
    return false;
  }
  bool handleList() override {
    ++lists;
    return true;
  }
  int oks = 0, lists = 0;
  bool lastDismiss = true;
  unsigned long lastCommand = 0;
};

// Refuses the first OK and accepts from the second on: asked becomes 1, and 1 > 1 is false; then 2
// > 1 is true.
class Veto : public ProjDialogHandler {
public:
  bool processOK(PLMDialogBase*) override { return ++asked > 1; }
  int asked = 0;
};

// The dialog composes its filter in handleOK before the handler is asked, so the handler can judge
// finished values. A refusal keeps the dialog usable, and the next OK goes through handleOK again
// instead of reusing the earlier result.
TEST_F(DialogsTest, OrganizerHandlerSeesOkFirstAndMayRefuse) {
  ProjectWindow owner;
  Veto veto;
  FilterDialog dialog(&owner, &veto);
  IPushButton* ok = dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdOK));
  ASSERT_NE(ok, nullptr);
  ok->click();
  EXPECT_EQ(dialog.oks, 1);
  EXPECT_FALSE(dialog.lastDismiss);
  EXPECT_EQ(dialog.filter(), "<>MYLIB");
  EXPECT_EQ(dialog.dialogResult(), kCmdOK);  // refused, but the result stays
  ok->click();  // the whole check runs again and is accepted
  // Two clicks, two runs of handleOK and two questions to the handler; pressedOK then holds
  // although handleOK never closed the dialog itself.
  EXPECT_EQ(dialog.oks, 2);
  EXPECT_EQ(veto.asked, 2);
  EXPECT_TRUE(dialog.pressedOK());

  FilterDialog plain(&owner, nullptr);
  dynamic_cast<IPushButton*>(plain.windowWithId(kCmdList))->click();
  EXPECT_EQ(plain.lists, 1);
  // Sends a command id that belongs to no button pressed here, to show that commands other than OK
  // and List end up in handleCommand.
  plain.client()->sendEvent(IMessageId::command, IEventParameter1(3002));
  EXPECT_EQ(plain.lastCommand, 3002u);
  dynamic_cast<IPushButton*>(plain.windowWithId(kCmdOK))->click();
  EXPECT_TRUE(plain.lastDismiss);
  EXPECT_TRUE(plain.pressedOK());
}

// The box answers yes each time, so the differing return values come from errorMessage itself:
// true only for message 1168 with style 0x80000, false for the 0x10000 message and for the text
// given as a string.
TEST_F(DialogsTest, MessagesAnswerYesOnlyForQuestions) {
  ProjectWindow owner;
  FilterDialog dialog(&owner, nullptr);
  IMessageBoxRequest seen;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    seen = request;
    return IMessageBox::yes;
  });
  EXPECT_FALSE(dialog.errorMessage(dialog.serverField(), plmtext::kActionGivesNoCommandRun, 0x10000));
  // IString::indexOf counts from 1 and gives 0 for not found, so "not 0" means that the text
  // contains the phrase.
  EXPECT_NE(seen.text.indexOf("A value is required"), 0u);
  EXPECT_TRUE(dialog.errorMessage(nullptr, 1168, 0x80000, "a.rpg", "b.rpg"));
  EXPECT_NE(seen.text.indexOf("a.rpg could not be renamed to b.rpg"), 0u);
  // Only X is given, so %1 is replaced while %2, which has no value, stays in the text as it is.
  EXPECT_FALSE(dialog.errorMessage(nullptr, IString("Filter %1 of %2"), 0x80000, "X"));
  EXPECT_EQ(seen.text, "Filter X of %2");
}

}  // namespace

namespace {

// A project window that runs the properties dialog's commands on a
// recorded host: it answers each command with the next queued code.
class MonitorWindow : public ListWindow {
public:
  // As in ProjectWindow, the window handles the commands sent to it as owner; dialog has to be set
  // before an OK that sends something.
  MonitorWindow() : ListWindow(200) { runner_.handleEventsFor(this); }
  ~MonitorWindow() override { runner_.stopHandlingEventsFor(this); }
  PropertiesDialog* dialog = nullptr;
  std::vector<std::string> commands;
  std::vector<int> answers;

private:
  // Reads the command, server and expected message from the dialog and gives the result back
  // through setCommandFailed. That has to happen before it returns, since the dialog goes on
  // according to this code.
  struct Runner : ICommandHandler {
    explicit Runner(MonitorWindow& w) : window(w) {}
    bool command(ICommandEvent& event) override {
      if (event.commandId() != PropertiesDialog::kCmdRunHostCommand) return false;
      PropertiesDialog* d = window.dialog;
      window.commands.push_back("<" + d->serverName().str() + "> " + d->hostCommand().str() +
                                " [" + d->expectedMessage().str() + "]");
      // The command is already stored, so n is its number from 1 and answers[n - 1] is its code.
      // With answers = {576} the first command gets 576; for the second, 2 <= 1 is false and it
      // gets 0.
      const size_t n = window.commands.size();
      d->setCommandFailed(n <= window.answers.size() ? window.answers[n - 1] : 0);
      return true;
    }
    MonitorWindow& window;
  } runner_{*this};
};

// Date, time, size, length, then type, attribute and text of a member.
std::string memberInfo(const char* type, const char* text) {
  std::string r;
  const uint16_t year = 2024;
  // Appended as raw bytes, so the year is in the byte order of the machine that runs the test.
  r.append(reinterpret_cast<const char*>(&year), 2);
  // The explicit length is needed because the literal contains zero bytes; without it the string
  // would end at the first of them.
  r += std::string("\x05\x11\x0A\x14\x1E\x00", 6);
  r += std::string("\x00\x10\x00\x00", 4);
  r += std::string(4, '\0');
  // The two zeros in a row leave the attribute empty: one ends the type, the other ends an
  // attribute of no length.
  r += std::string(type) + '\0' + '\0' + text + '\0';
  return r;
}

// Follows one OK through the whole chain: the dialog builds a command, the owner window runs it,
// and the code it sets decides whether the next command goes out and whether the dialog closes.
// The first OK fails at the rename, the second succeeds with the text alone.
TEST_F(DialogsTest, PropertiesOkSendsTheChangeToTheProjectWindow) {
  RecordingHost host;
  host.fileInfo = memberInfo("RPGLE", "Invoice entry");
  MonitorWindow owner;
  PropertiesDialog dialog(&owner, nullptr, nullptr, kindMember, "INV01", "MYLIB/QRPGLESRC",
                          "MYLIB/QRPGLESRC(INV01)", "SYS1", "");
  owner.dialog = &dialog;
  EXPECT_EQ(dialog.windowWithId(3615)->text(), "RPGLE");
  EXPECT_EQ(dialog.windowWithId(3619)->text(), "Invoice entry");
  EXPECT_EQ(dynamic_cast<IComboBox*>(dialog.windowWithId(3615))->itemText(0), "*BLANK");
  EXPECT_EQ(dialog.windowWithId(3617), nullptr);  // no attribute box for a member
  picture(dialog, "properties-member.png");

  // A rename the host refuses: the change is not sent, the dialog stays.
  dialog.windowWithId(3611)->setText("inv02");
  dialog.windowWithId(3619)->setText("it's new");
  // Only the first command fails; later ones find no answer in the vector and get 0.
  owner.answers = {576};
  dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdOK))->click();
  EXPECT_EQ(owner.commands, (std::vector<std::string>{
                                "<SYS1> RNMM FILE(MYLIB/QRPGLESRC) MBR(INV01) NEWMBR(INV02) [CPC3202]"}));
  EXPECT_EQ(dialog.infoText(), "Rename failed. See monitor window messages");
  EXPECT_FALSE(dialog.nameWasChanged());
  // The typed inv02 stays in the field in upper case, so the user can correct it; the item itself
  // still counts as INV01.
  EXPECT_EQ(dialog.windowWithId(3611)->text(), "INV02");

  // Back to the old name: only the text goes, quoted for the host.
  dialog.windowWithId(3611)->setText("INV01");
  dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdOK))->click();
  ASSERT_EQ(owner.commands.size(), 2u);
  EXPECT_EQ(owner.commands[1],
            "<SYS1> CHGPFM FILE(MYLIB/QRPGLESRC) MBR(INV01) TEXT('it''s new') [CPC3201]");
  EXPECT_TRUE(dialog.pressedOK());
  EXPECT_TRUE(dialog.infoWasChanged());
}

// One dialog serves a run of members: each load replaces what the last
// one showed, the change date included.
TEST_F(DialogsTest, PropertiesOfTheNextItemReplaceTheLastOnes) {
  RecordingHost host;
  host.fileInfo = memberInfo("RPGLE", "Invoice entry");
  MonitorWindow owner;
  PropertiesDialog dialog(&owner, nullptr, nullptr, kindMember, "INV01", "MYLIB/QRPGLESRC",
                          "MYLIB/QRPGLESRC(INV01)", "SYS1", "");
  ASSERT_FALSE(dialog.windowWithId(3621)->text().empty());
  std::string undated = memberInfo("CLLE", "Start up");
  // The first 8 bytes are the 2 of the year and the 6 appended after it; zeros there stand for an
  // item without a change date.
  std::fill(undated.begin(), undated.begin() + 8, '\0');  // no change date
  host.fileInfo = undated;
  // The same dialog object is loaded again, without a new constructor call. Field 3621 held a date
  // after the first load, so an empty text below proves that it was cleared and not just left
  // alone.
  EXPECT_EQ(dialog.initialize("STRUP", "MYLIB/QCLSRC", "MYLIB/QCLSRC(STRUP)", "SYS1", ""), 0);
  EXPECT_EQ(dialog.windowWithId(3611)->text(), "STRUP");
  EXPECT_EQ(dialog.windowWithId(3615)->text(), "CLLE");
  EXPECT_EQ(dialog.windowWithId(3619)->text(), "Start up");
  EXPECT_EQ(dialog.windowWithId(3621)->text(), "");
}

// What takes no typing shows the page colour of the pages, what takes typing
// a colour of its own: the type box of the kinds whose type is not changed
// here and the disabled attribute box of an object (in a text colour of its
// own) on the page colour, a library's list-only attribute box not; the
// button row on the page colour; a field made read-only by a failed load
// turns to the page colour.
TEST_F(DialogsTest, PropertiesShowWhatTakesNoTypingOnThePageColour) {
  RecordingHost host;
  host.fileInfo = memberInfo("RPGLE", "Invoice entry");
  // Answers each message at once, so a load that reports something does not hold up the test.
  setMessageBoxAnswer([](const IMessageBoxRequest&) { return IMessageBox::ok; });
  struct Case {
    FilterType kind;
    const char* hostSpec;
    bool nameOnPage, typeOnPage, attributeOnPage;
  } cases[] = {
      {kindMember, "MYLIB/QRPGLESRC(INV01)", false, false, false},
      {kindLibrary, "MYLIB", false, true, false},
      {kindObject, "MYLIB/PGM1 OBJTYPE(*PGM)", false, true, true},
      {kindPlxGroup, "PAYROLL/DEV", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    MonitorWindow owner;
    PropertiesDialog dialog(&owner, nullptr, nullptr, c.kind, "ITEM", "MYLIB", c.hostSpec, "SYS1", "");
    // The colour is taken from the dialog's own page instead of a fixed value, so the comparisons
    // hold whatever colour the pages have.
    const IColor page = dialog.windowWithId(plmtext::kGeneral)->backgroundColor();
    EXPECT_EQ(dialog.windowWithId(3613)->backgroundColor(), page);  // the location: read-only
    EXPECT_EQ(dialog.windowWithId(3611)->backgroundColor() == page, c.nameOnPage);
    EXPECT_EQ(dialog.windowWithId(3615)->backgroundColor() == page, c.typeOnPage);
    // Not each kind has this box, a member for one; the row's attributeOnPage is checked only
    // where the box exists.
    if (IWindow* attribute = dialog.windowWithId(3617)) {
      EXPECT_EQ(attribute->backgroundColor() == page, c.attributeOnPage);
      if (c.attributeOnPage) {
        EXPECT_EQ(attribute->foregroundColor(), IColor(IColor::black));
      }
    }
    EXPECT_EQ(dialog.windowWithId(2003)->backgroundColor(), page);
  }
  // The member's text takes typing until a load fails.
  MonitorWindow owner;
  PropertiesDialog dialog(&owner, nullptr, nullptr, kindMember, "INV01", "MYLIB/QRPGLESRC",
                          "MYLIB/QRPGLESRC(INV01)", "SYS1", "");
  const IColor page = dialog.windowWithId(plmtext::kGeneral)->backgroundColor();
  EXPECT_NE(dialog.windowWithId(3619)->backgroundColor(), page);
  // Set only after the constructor has loaded INV01, so the first load succeeds and the field
  // takes typing; the second load then fails and has to turn the same field read-only.
  host.fileInfoRc = kHostRcInactive;
  dialog.initialize("INV02", "MYLIB/QRPGLESRC", "MYLIB/QRPGLESRC(INV02)", "SYS1", "");
  EXPECT_EQ(dialog.windowWithId(3619)->backgroundColor(), page);
  EXPECT_EQ(dialog.windowWithId(3615)->backgroundColor(), page);
  setMessageBoxAnswer(nullptr);
}

// The failure code is set before the dialog is built, so the load in the constructor already
// fails. It must report once, name the server SYS9, and leave a dialog that can be read but not
// accepted.
TEST_F(DialogsTest, PropertiesOfAnUnreachableServerAreReadOnly) {
  RecordingHost host;
  host.fileInfoRc = kHostRcInactive;
  int messages = 0;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    ++messages;
    EXPECT_NE(request.text.indexOf("SYS9"), 0u);
    return IMessageBox::ok;
  });
  MonitorWindow owner;
  PropertiesDialog dialog(&owner, nullptr, nullptr, kindObject, "PGM1", "MYLIB",
                          "MYLIB/PGM1 OBJTYPE(*PGM)", "SYS9", "");
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(dialog.infoText(), "The server is not active.");
  EXPECT_FALSE(dialog.windowWithId(kCmdOK)->isEnabled());
  EXPECT_TRUE(dynamic_cast<IEntryField*>(dialog.windowWithId(3611))->isReadOnly());
}

// Length 10 and 2 decimals are shown together as 10.2, and edit code Z as EDTCDE(Z). OK sends
// nothing, since a field's properties are only shown.
TEST_F(DialogsTest, FieldPropertiesShowTheDescription) {
  RecordingHost host;
  namespace f = fieldresult;
  FieldResult reply;
  reply.number(f::kLength, 10).number(f::kDecimals, 2).put(f::kDataType, "P").put(f::kText, "Amount due");
  reply.put(f::kEditCode, "Z");
  reply.bytes[f::kDataCode] = 3;
  host.fieldReply = reply.bytes;
  // One keyword record: a header of 6 bytes with the data length at offset 0 and the keyword
  // number at offset 4, then the data. The length 2 covers the character 5 and its closing zero.
  // The list shows the record as COMP(GT 5).
  std::string compare(6, '\0');
  const uint16_t dataLength = 2, keyword = 14;
  std::memcpy(&compare[0], &dataLength, 2);
  std::memcpy(&compare[4], &keyword, 2);
  host.replies = {compare + std::string("5\0", 2)};
  MonitorWindow owner;
  PropertiesDialog dialog(&owner, nullptr, nullptr, kindField, "AMOUNT", "MYLIB/INV/INVREC",
                          "MYLIB/INV/INVREC/AMOUNT", "SYS1", "");
  EXPECT_EQ(dialog.windowWithId(3663)->text(), "10.2");
  EXPECT_EQ(dialog.windowWithId(3615)->text(), "Packed decimal");
  EXPECT_EQ(dialog.windowWithId(3669)->text(), "EDTCDE(Z)");
  auto* keywords = dynamic_cast<IListBox*>(dialog.windowWithId(3671));
  ASSERT_NE(keywords, nullptr);
  ASSERT_EQ(keywords->count(), 1u);
  EXPECT_EQ(keywords->itemText(0), "COMP(GT 5)");
  dynamic_cast<IPushButton*>(dialog.windowWithId(kCmdOK))->click();
  EXPECT_TRUE(owner.commands.empty());
  EXPECT_FALSE(dialog.infoWasChanged());
}

}  // namespace

namespace {

// The common starting record. Its directory does not exist, so tests that take the values over
// replace LOCALDIR first; the server is in lower case to show that the dialog upper-cases it.
ProjectOptions sampleOptions() {
  ProjectOptions o;
  o.USECACHE = 1;
  o.SHOW = 2;
  o.BATCHCOMP = 1;
  o.LOCALDIR = "/nonexistent";
  o.BATCHJOB = "QGPL/QBATCH";
  o.SERVER = "<sys1>";
  o.BUILDSCOPE = 1;
  o.SEARCHPATH = "*DFT";
  return o;
}

// The dialog works on the caller's record through a pointer, yet a refused OK must leave the
// record as it was. The first attempt fails for the missing library and the second passes, so both
// sides are seen on one dialog.
TEST_F(DialogsTest, OptionsAreWrittenOnlyByAnAcceptedOk) {
  RecordingHost host;
  // The record's <sys1> is shown as <SYS1>, which is one of these names; a server the host list
  // lacks falls back to <>, as a later test shows.
  host.aliases = {"SYS1", "SYS2"};
  ProjectOptions options = sampleOptions();
  options.LOCALDIR = (dirs_.path() / "work" / "a" / "b").string() + "/";
  MonitorWindow owner;
  OptionsDialog dialog(&owner, nullptr, &options, nullptr, nullptr);
  EXPECT_EQ(dialog.windowWithId(3528)->text(), "<SYS1>");
  EXPECT_EQ(dialog.windowWithId(3523)->text(), "QBATCH");
  EXPECT_EQ(dialog.windowWithId(3525)->text(), "QGPL");
  EXPECT_TRUE(dynamic_cast<IRadioButton*>(dialog.windowWithId(plmtext::kCumulativeActions))->isSelected());
  dialog.notebook()->turnToPage(1);
  picture(dialog, "options-batch.png");

  // A missing library (the name is not *USRPRF) keeps the dialog open.
  int questions = 0, messages = 0;
  // Tells the question about the missing directory from plain messages by its text, and answers
  // yes so that the directory gets created.
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    if (request.text.indexOf("Create it?")) {
      ++questions;
      return IMessageBox::yes;
    }
    ++messages;
    return IMessageBox::ok;
  });
  dialog.windowWithId(3525)->setText("  ");
  // A full copy, so the fields can be compared after the refused attempt.
  const ProjectOptions before = options;
  EXPECT_FALSE(dialog.takeValues(false));
  EXPECT_EQ(messages, 1);
  EXPECT_EQ(options.BATCHJOB, before.BATCHJOB);
  EXPECT_EQ(options.USECACHE, before.USECACHE);

  dialog.windowWithId(3525)->setText("mylib");
  dialog.windowWithId(3523)->setText("nightly");
  dynamic_cast<IRadioButton*>(dialog.windowWithId(plmtext::kDirect))->select();
  dynamic_cast<ICheckBox*>(dialog.windowWithId(plmtext::kKeepCacheHostLists))->select(false);
  EXPECT_TRUE(dialog.takeValues(false));
  EXPECT_EQ(questions, 1);  // asked and created at the first OK
  EXPECT_TRUE(fs::is_directory(dirs_.path() / "work" / "a" / "b"));
  // The trailing slash set at the start is gone from the stored directory.
  EXPECT_EQ(options.LOCALDIR, (dirs_.path() / "work" / "a" / "b").string());
  EXPECT_EQ(options.BATCHJOB, "MYLIB/NIGHTLY");
  EXPECT_EQ(options.SERVER, "<SYS1>");
  // Choosing kDirect turned the record's 1 into 3, while SHOW, which nobody touched, keeps its 2.
  EXPECT_EQ(options.BUILDSCOPE, 3);
  EXPECT_EQ(options.USECACHE, 0);
  EXPECT_EQ(options.SHOW, 2);
}

// Browse and List both open a second dialog on top of the options. The test plays the user in each
// and then checks which fields took the answer.
TEST_F(DialogsTest, OptionsBrowseAndJobDescriptionList) {
  RecordingHost host;
  ProjectOptions options = sampleOptions();
  const fs::path work = dirs_.path() / "work";
  fs::create_directories(work / "src");
  std::ofstream(work / "src" / "PAY.rpgle") << "x\n";
  options.LOCALDIR = work.string();
  MonitorWindow owner;
  OptionsDialog dialog(&owner, nullptr, &options, nullptr, nullptr);
  auto press = [&](unsigned long id) { dynamic_cast<IPushButton*>(dialog.windowWithId(id))->click(); };

  // Browse: the directory of the file chosen.
  setModalAnswer([&](IFrameWindow& frame) {
    auto& files = dynamic_cast<IFileDialog&>(frame);
    EXPECT_EQ(files.directory(), work.string());
    // The user picks a file, but the option is a directory: work/src/PAY.rpgle must come back as
    // work/src.
    files.windowWithId(IFileDialog::kNameField)->setText((work / "src" / "PAY.rpgle").string());
    dynamic_cast<IPushButton*>(files.windowWithId(IFileDialog::kOK))->click();
  });
  press(kCmdBrowse);
  EXPECT_EQ(dialog.windowWithId(3520)->text(), (work / "src").string());

  // List: job descriptions from the library and the start of the name.
  struct Case {
    const char* library;
    const char* name;
    const char* answer;  // null: cancelled
    const char* start;   // the list's start name
    const char* libraryAfter;
    const char* nameAfter;
    const char* info;
  };
  const Case cases[] = {
      {"QGPL", "QBATCH", "<SYS1>MYLIB/NIGHTLY", "QGPL/QBATCH*", "MYLIB", "NIGHTLY",
       "<SYS1>MYLIB/NIGHTLY"},
      {"", "*USRPRF", "/NIGHTLY", "QGPL/*", "", "NIGHTLY", "/NIGHTLY"},
      {"*ALL", "Q*", nullptr, "", "*ALL", "Q*", "The request was cancelled."},
      {"*LIBL", "", "JUSTANAME", "*LIBL/*", "*LIBL", "", "JUSTANAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "cancelled");
    dialog.windowWithId(3525)->setText(c.library);
    dialog.windowWithId(3523)->setText(c.name);
    // Filled by reference while the list dialog is open, since its settings have to be read before
    // it closes. Each round installs a new answer, so none writes to the variable of an earlier
    // round.
    IFileTarsinDialog::Settings listed;
    setModalAnswer([&](IFrameWindow& frame) {
      auto& list = dynamic_cast<IFileTarsinDialog&>(frame);
      listed = list.settings();
      if (c.answer) list.windowWithId(IFileTarsinDialog::kNameField)->setText(c.answer);
      dynamic_cast<IPushButton*>(list.windowWithId(c.answer ? IFileTarsinDialog::kOK
                                                            : IFileTarsinDialog::kCancel))
          ->click();
    });
    press(kCmdList);
    EXPECT_EQ(listed.start, c.start);
    EXPECT_EQ(listed.objectType, "*JOBD");
    EXPECT_TRUE(listed.listOptions && listed.hostOptions && listed.titleOptions);
    EXPECT_EQ(listed.title, "Choose from the Host");
    EXPECT_EQ(dialog.windowWithId(3525)->text(), c.libraryAfter);
    EXPECT_EQ(dialog.windowWithId(3523)->text(), c.nameAfter);
    EXPECT_EQ(dialog.infoText(), c.info);
  }
  setModalAnswer(nullptr);
}

// Values that match no choice in the dialog survive an OK: SHOW 0 and BUILDSCOPE 7 are written
// back unchanged. The server is the exception: <GONE> is not known to the host, so the field shows
// <> and that is what gets stored.
TEST_F(DialogsTest, OptionsKeepOddRecordValues) {
  RecordingHost host;
  ProjectOptions options = sampleOptions();
  // An existing directory keeps the question about creating it out of this test.
  options.LOCALDIR = dirs_.path().string();
  options.SHOW = 0;
  options.BUILDSCOPE = 7;
  options.BATCHJOB = "*USRPRF";
  options.SERVER = "<GONE>";
  MonitorWindow owner;
  OptionsDialog dialog(&owner, nullptr, &options, nullptr, nullptr);
  EXPECT_EQ(dialog.windowWithId(3528)->text(), "<>");
  EXPECT_EQ(dialog.windowWithId(3525)->text(), "");
  EXPECT_TRUE(dialog.takeValues(false));
  EXPECT_EQ(options.SHOW, 0);
  EXPECT_EQ(options.BUILDSCOPE, 7);
  EXPECT_EQ(options.BATCHJOB, "*USRPRF");
  EXPECT_EQ(options.SERVER, "<>");
}

// The lines of a shown frame that part an extension from its client, with
// the gap from each to the button row below it.
std::vector<int> linesAboveButtonRow(IFrameWindow& frame) {
  // Showing comes first: isVisible is false for children of a hidden frame, and positions count
  // only once the layout has run.
  frame.show();
  QWidget* row = frame.windowWithId(2003)->impl().widget;
  // Both points are mapped to the frame, as the widgets may have different parents. A line ending
  // at y = 300 above a row starting at 304 gives 4; a line below the top of the row gives a
  // negative gap.
  std::vector<int> gaps;
  for (QFrame* line : frame.impl().widget->findChildren<QFrame*>())
    if (line->frameShape() == QFrame::HLine && line->isVisible())
      gaps.push_back(row->mapTo(frame.impl().widget, QPoint()).y() -
                     line->mapTo(frame.impl().widget, QPoint(0, line->height())).y());
  return gaps;
}

// The properties part their button row from the notebook by a line; the
// options have none.
TEST_F(DialogsTest, APropertiesLineStandsRightAboveTheButtonRow) {
  RecordingHost host;
  MonitorWindow owner;
  PropertiesDialog properties(&owner, nullptr, nullptr, kindLibrary, "MYLIB", "", "MYLIB", "SYS1", "");
  const std::vector<int> gaps = linesAboveButtonRow(properties);
  // An ASSERT, because gaps[0] is read next. The range 0 to 8 means that the line lies above the
  // row and close to it.
  ASSERT_EQ(gaps.size(), 1u);
  EXPECT_GE(gaps[0], 0);
  EXPECT_LE(gaps[0], 8);
  ProjectOptions options = sampleOptions();
  OptionsDialog optionsDialog(&owner, nullptr, &options, nullptr, nullptr);
  EXPECT_TRUE(linesAboveButtonRow(optionsDialog).empty());
}

}  // namespace
