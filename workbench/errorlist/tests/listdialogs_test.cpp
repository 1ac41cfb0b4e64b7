// The list frame's own dialogs, answered as a user would and pictured once:
// find a text in the list, open an events file (with the names opened
// before), and delete events files.
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace {

using listtest::ListTest;

const std::string kEvents =
    "TIMESTAMP 0 20261218070000\r\nPROCESSOR 1 0 1\r\nFILEID 1 1 0 7 PAY.dds 20261218 0\r\n"
    "ERROR 1 1 1 0 3 1 3 4 DDS1001 E 20 1 The field name is not valid.\r\n"
    "ERROR 1 1 1 0 9 1 9 4 DDS1002 W 20 1 SFLSIZ is less than SFLPAG.\r\n";

class ListDialogs : public ListTest {
protected:
  void picture(IFrameWindow& f, const char* name) {
    EXPECT_TRUE(saveWindowAsPng(f, IString((std::filesystem::path(TEST_OUTPUT_DIR) / name).string().c_str())));
  }
  template <class T>
  static T& control(IFrameWindow& f, unsigned long id) {
    T* c = dynamic_cast<T*>(f.windowWithId(id));
    if (!c) throw std::runtime_error("no control " + std::to_string(id));
    return *c;
  }
  static void press(IFrameWindow& f, unsigned long id) { control<IPushButton>(f, id).click(); }
};

TEST_F(ListDialogs, FindMovesTheCursorToTheNextMessageWithTheText) {
  ASSERT_EQ(QuilletEntry(("SHOWERR " + write("PAY.EVT", kEvents)).c_str()), 0);
  ASSERT_NE(errors(), nullptr);
  bool okEnabledWhenEmpty = true;
  setModalAnswer([&](IFrameWindow& f) {
    control<IEntryField>(f, 1018).setText(IString());
    okEnabledWhenEmpty = control<IPushButton>(f, 1).isEnabled();
    control<IEntryField>(f, 1018).setText("sflsiz");
    picture(f, "list-find.png");
    press(f, 1);
  });
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kFind));
  EXPECT_FALSE(okEnabledWhenEmpty);
  listObject* at = errors()->container()->cursoredObject();
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->text().str(), "DDS1002W SFLSIZ is less than SFLPAG.");
  EXPECT_EQ(errors()->lastFindString.str(), "sflsiz");
}

TEST_F(ListDialogs, OpenListsTheChosenEventsFileAndRemembersItsName) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  const std::string file = write("PAY.EVT", kEvents);
  setModalAnswer([&](IFrameWindow& f) {
    control<IComboBox>(f, listid::menuBar::kOpenEventsFile).setText(IString(file.c_str()));
    picture(f, "list-open.png");
    press(f, 1);
  });
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kOpenEventsFile));
  EXPECT_EQ(rows(), (std::vector<std::string>{"PAY.dds", "  DDS1001E The field name is not valid.",
                                              "  DDS1002W SFLSIZ is less than SFLPAG."}));
  // The next time the name is offered first.
  std::string offered;
  setModalAnswer([&](IFrameWindow& f) {
    offered = control<IComboBox>(f, listid::menuBar::kOpenEventsFile).text().str();
    press(f, 2);
  });
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kOpenEventsFile));
  EXPECT_EQ(offered, file);
}

// The dialog base sends each command to its operation, and a close from the
// title bar to cancel.
class ProbeDialog : public ErrorListDialog {
public:
  ProbeDialog(ListWindow* owner, int* position) : ErrorListDialog(1016, owner, position, 0) {}
  bool ok() override { return note("ok"); }
  bool cancel(int flag) override {
    note("cancel " + std::to_string(flag));
    return ErrorListDialog::cancel(flag);
  }
  bool otherCommand(unsigned long id) override {
    note("other " + std::to_string(id));
    return id == listid::menuBar::kGeneralHelp;
  }
  bool command1005() override { return note("1005"); }
  bool command1006() override { return note("1006"); }
  bool browse(unsigned long id) override { return note("browse " + std::to_string(id)); }
  bool command1060() override { return note("1060"); }
  std::string calls;

private:
  bool note(const std::string& call) {
    calls += (calls.empty() ? "" : ", ") + call;
    return true;
  }
};

TEST_F(ListDialogs, TheDialogBaseSendsEachCommandToItsOperation) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  struct Case {
    unsigned long id;
    const char* calls;
    bool handled;
  };
  using namespace listid::menuBar;
  const Case cases[] = {
      {1, "ok", true},
      {2, "cancel 1", true},
      {kClearList, "1005", true},
      {kDeleteEventsFiles, "1006", true},
      {kHelpMenu, "1060, other 1060", true},
      {kHelpContents, "browse 1061", true},
      {1065, "browse 1065", true},
      {1066, "browse 1066", true},
      {kGeneralHelp, "other 1062", true},
      {kSearchHelp, "other 1064", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ProbeDialog d(errors(), nullptr);
    IEvent command(&d, IMessageId::command, IEventParameter1(c.id), IEventParameter2(0));
    const bool handled = d.dispatch(command);
    EXPECT_EQ(d.calls, c.calls);
    EXPECT_EQ(handled, c.handled);
  }
  ProbeDialog d(errors(), nullptr);
  d.show();
  d.sendEvent(IMessageId::close, IEventParameter1(0), IEventParameter2(0));
  EXPECT_EQ(d.calls, "cancel 0");
  EXPECT_FALSE(d.isVisible());
}

// A dialog opens where its record says and the default cancel writes back
// where it stood; shown again after a hide its information line is empty.
TEST_F(ListDialogs, ADialogKeepsItsPositionRecordAndStartsAgainWithAnEmptyInformationLine) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  int position[2] = {40, 50};
  ProbeDialog d(errors(), position);
  EXPECT_EQ(d.position(), IPoint(40, 50));
  d.moveTo(IPoint(70, 90));
  d.cancel(1);
  EXPECT_EQ(position[0], 70);
  EXPECT_EQ(position[1], 90);

  d.infoArea()->setInactiveText("Reading");
  d.show();
  EXPECT_EQ(d.infoArea()->inactiveText().str(), "Reading");  // the first show keeps it
  d.hide();
  d.infoArea()->setInactiveText("Reading");
  d.show();
  EXPECT_EQ(d.infoArea()->inactiveText().str(), "");
}

// A text shown in a dialog keeps each marker whose insert is empty; the
// frame's information line drops an empty first insert.
TEST_F(ListDialogs, ADialogsTextKeepsTheMarkersOfEmptyInserts) {
  ASSERT_EQ(QuilletEntry("SHOWFIND"), 0);
  ListWindow* list = listWindowSlot(searchResults);
  ASSERT_NE(list, nullptr);
  ProbeDialog d(list, nullptr);
  ListWindow::showListTextKeepMarker(d, listtext::kHitsFilesSearched, "", "needle", "", "7");
  EXPECT_EQ(d.infoArea()->inactiveText().str(), "%1 hits of needle in %3 of 7 files searched.");
  ListWindow::showListTextKeepMarker(d, listtext::kHitsFilesSearched, "3", "needle", "2", "7");
  EXPECT_EQ(d.infoArea()->inactiveText().str(), "3 hits of needle in 2 of 7 files searched.");
  list->showListText(listtext::kHitsFilesSearched, "", "needle", "", "7");
  EXPECT_EQ(list->infoArea()->inactiveText().str(), " hits of needle in %3 of 7 files searched.");
}

// Deleting: a name that cannot be deleted stays with text 1243; delete all
// leaves only the undeletable one with text 1297; the dialog closed by its
// title bar gives the owner the names left.
TEST_F(ListDialogs, DeleteKeepsTheNamesItCouldNotDeleteAndTheTitleBarCloseHandsTheRestBack) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  const std::string one = write("ONE.EVT", kEvents), two = write("TWO.EVT", kEvents);
  // A folder that holds a file is no events file that can be deleted.
  const std::string stuck = (dirs.path() / "STUCK.EVT").string();
  std::filesystem::create_directories(std::filesystem::path(stuck) / "inside");
  errors()->openedEventsFiles = IString(one + std::string(1, '\0') + stuck + std::string(1, '\0') + two);
  std::vector<std::string> info, left;
  setModalAnswer([&](IFrameWindow& f) {
    auto& names = control<IComboBox>(f, listid::menuBar::kOpenEventsFile);
    auto* d = dynamic_cast<ErrorListDialog*>(&f);
    names.setText(IString(stuck.c_str()));
    press(f, 1);
    info.push_back(d->infoArea()->inactiveText().str());
    left.push_back(names.text().str());
    press(f, listid::menuBar::kDeleteEventsFiles);
    info.push_back(d->infoArea()->inactiveText().str());
    for (unsigned long i = 0; i < names.count(); ++i) left.push_back(names.itemText(i).str());
    f.close();
  });
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kDeleteEventsFiles));
  EXPECT_EQ(info, (std::vector<std::string>{"The events file could not be deleted.",
                                            "Some events files could not be deleted."}));
  EXPECT_EQ(left, (std::vector<std::string>{stuck, stuck}));
  EXPECT_FALSE(std::filesystem::exists(one));
  EXPECT_FALSE(std::filesystem::exists(two));
  EXPECT_EQ(errors()->openedNames(), std::vector<std::string>{stuck});
}

TEST_F(ListDialogs, DeleteRemovesTheChosenEventsFile) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  const std::string file = write("OLD.EVT", kEvents);
  setModalAnswer([&](IFrameWindow& f) {
    control<IComboBox>(f, listid::menuBar::kOpenEventsFile).setText(IString(file.c_str()));
    picture(f, "list-delete.png");
    press(f, 1);  // Delete: the dialog stays for more
    f.close();
  });
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kDeleteEventsFiles));
  EXPECT_FALSE(std::filesystem::exists(file)) << (boxes.empty() ? "" : boxes[0]);
}

}  // namespace

// Delete all is offered only while the history holds names; both events-file
// dialogs have the browse button.
TEST_F(ListDialogs, DeleteAllIsOfferedOnlyWithNamesAndBothDialogsBrowse) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  std::vector<bool> deleteAll;
  bool browse = true;
  setModalAnswer([&](IFrameWindow& f) {
    deleteAll.push_back(control<IPushButton>(f, listid::menuBar::kDeleteEventsFiles).isEnabled());
    browse = browse && f.windowWithId(listid::menuBar::kHelpContents) != nullptr;
    f.close();
  });
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kDeleteEventsFiles));
  ASSERT_EQ(errors()->openEventsFile(IString(write("ONE.EVT", kEvents).c_str())), 1);
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kDeleteEventsFiles));
  EXPECT_EQ(deleteAll, (std::vector<bool>{false, true}));
  setModalAnswer([&](IFrameWindow& f) {
    browse = browse && f.windowWithId(listid::menuBar::kHelpContents) != nullptr;
    press(f, 2);
  });
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kOpenEventsFile));
  EXPECT_TRUE(browse);
}

