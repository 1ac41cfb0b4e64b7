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

