// The multi-file search dialog: its server choice and groups, the search
// history, the part list with the dialog for one part, the button rules,
// the checks before a search, Browse names, and what OK writes into the
// search-result window.
#include "platform/classlib/gui/iheadless.h"
#include "workbench/errorlist/listids.h"
#include "workbench/listdialogs/openhelper.h"
#include "workbench/errorlist/searchdialog.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace fs = std::filesystem;

namespace {

using listtest::ListTest;

struct TwoHosts : ListWindow::HostLink {
  bool changeManagement = true;
  std::vector<std::string> hostNames() override { return {"SYS1", "SYS2"}; }
  bool changeManagementActive() override { return changeManagement; }
};

std::vector<std::string> entries(const IBaseListControl& list) {
  std::vector<std::string> out;
  for (unsigned long i = 0; i < list.count(); ++i) out.push_back(list.itemText(i).str());
  return out;
}

class SearchDialogTest : public ListTest {
protected:
  void SetUp() override {
    ListTest::SetUp();
    setListHostLink(&hosts);
    ASSERT_EQ(QuilletEntry("SHOWFIND"), 0);  // the dialog it opens is closed by the fixture
    window = listWindowSlot(searchResults);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    ListTest::TearDown();
    setListHostLink(nullptr);
  }
  std::string picture(const char* name) { return (fs::path(TEST_OUTPUT_DIR) / name).string(); }
  TwoHosts hosts;
  ListWindow* window = nullptr;
};

}  // namespace

TEST_F(SearchDialogTest, TheServerChoiceSwitchesTheGroupsAndTheButtonsFollowTheFields) {
  std::string history("a\0\0b", 4);
  MultiFileSearchDialog d(window, IString(history));
  EXPECT_EQ(entries(*d.server()), (std::vector<std::string>{"<LOCAL>", "<SYS1>", "<SYS1/PLX>", "<SYS2>", "<SYS2/PLX>"}));
  EXPECT_EQ(entries(*d.searchText()), std::vector<std::string>{"a"});  // nothing behind an empty entry
  EXPECT_EQ(d.searchText()->text().str(), "a");

  d.setLocalSettings("/home/u/src/", "*.rpgle", "MERROWFIND.EVT", 0);
  EXPECT_EQ(d.shownGroup(), d.windowWithId(listid::menuBar::kClose));
  EXPECT_TRUE(d.windowWithId(1)->isEnabled());
  d.setSearchText(IString());
  EXPECT_FALSE(d.windowWithId(1)->isEnabled());
  d.setSearchText("needle");
  d.field(listid::menuBar::kSevereErrors)->setText("  ");
  d.validate();
  EXPECT_FALSE(d.windowWithId(1)->isEnabled());
  d.field(listid::menuBar::kSevereErrors)->setText("*.rpgle");
  d.show();
  EXPECT_TRUE(saveWindowAsPng(d, IString(picture("searchdialog-local.png"))));

  // A host: the member group, its fields switched on.
  d.selectServer("SYS1");
  EXPECT_EQ(d.shownGroup(), d.windowWithId(listid::menuBar::kEditMenu));
  EXPECT_FALSE(d.field(listid::menuBar::kWarnings)->isEnabled());
  EXPECT_TRUE(d.field(1028)->isEnabled());
  d.setMemberSettings("*LIBL", IString(), "*ALL");
  EXPECT_FALSE(d.windowWithId(1)->isEnabled());  // no source file
  d.field(1026)->setText("QRPGSRC");
  d.validate();
  EXPECT_TRUE(d.windowWithId(1)->isEnabled());

  // Change management: the part group, OK only with a part in the list.
  d.selectServer("SYS1/PLX");
  EXPECT_EQ(d.shownGroup(), d.windowWithId(1010));
  d.setPartSettings("PRJ1", "DEV", IString(), 1);
  EXPECT_FALSE(d.windowWithId(1)->isEnabled());
  d.setPartSettings("PRJ1", "DEV", "A T1 B", 1);
  d.setPartSettings("PRJ1", "DEV", "a t1", 1);  // already there, without regard to case
  ASSERT_EQ(d.parts()->items().size(), 1u);
  EXPECT_EQ(d.parts()->items()[0].firstName.str(), "A");
  EXPECT_TRUE(d.windowWithId(1)->isEnabled());
  EXPECT_FALSE(d.button(listid::menuBar::kSearchHelp)->isEnabled());  // no part chosen
  d.parts()->setCursor(0);
  EXPECT_TRUE(d.button(listid::menuBar::kSearchHelp)->isEnabled());
  QApplication::processEvents();
  EXPECT_TRUE(saveWindowAsPng(d, IString(picture("searchdialog-parts.png"))));

  // Without change management there are no project servers.
  hosts.changeManagement = false;
  EXPECT_EQ(d.fillServerChoice(1, 0), 2);
  EXPECT_EQ(entries(*d.server()), (std::vector<std::string>{"<LOCAL>", "<SYS1>", "<SYS2>"}));
}

TEST_F(SearchDialogTest, PartsAreAddedThroughTheirDialogOnceEach) {
  MultiFileSearchDialog d(window, IString());
  d.selectServer("SYS1/PLX");
  std::vector<std::pair<const char*, const char*>> typed = {
      {"abc", "rpgle"}, {"*all", "rpgle"}, {"ABC", "RPGLE"}, {"*ALL", "*all"}};
  std::size_t next = 0;
  bool pictured = false;
  std::vector<IWindow*> owners;
  setModalAnswer([&](IFrameWindow& f) {
    auto* pair = dynamic_cast<NamePairDialog*>(&f);
    if (pair) owners.push_back(pair->owner());
    if (!pair || next >= typed.size()) {
      f.close();
      return;
    }
    dynamic_cast<IEntryField*>(pair->windowWithId(1074))->setText(typed[next].first);
    dynamic_cast<IEntryField*>(pair->windowWithId(1076))->setText(typed[next].second);
    ++next;
    if (!pictured) pictured = saveWindowAsPng(f, IString(picture("namepairdialog.png")));
    dynamic_cast<IPushButton*>(pair->windowWithId(1))->click();
  });
  for (int i = 0; i < 4; ++i) d.addPair();
  std::vector<std::string> rows;
  for (const auto& item : d.parts()->items()) rows.push_back(item.firstName.str() + " " + item.secondName.str());
  // A name is upper-cased, a type only behind "*ALL"; a pair already there
  // (without regard to case) is refused with a message.
  EXPECT_EQ(rows, (std::vector<std::string>{"ABC rpgle", "*ALL RPGLE", "*ALL *ALL"}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("ABC RPGLE"), std::string::npos) << boxes[0];
  EXPECT_TRUE(pictured);
  // The part dialog stands over the search dialog, which owns it.
  ASSERT_EQ(owners.size(), 4u);
  for (IWindow* owner : owners) EXPECT_EQ(owner, &d);
  // Each part row shows the part picture of the list's resource library.
  d.show();
  EXPECT_TRUE(saveWindowAsPng(d, IString(picture("searchdialog-parts.png"))));
  // The part list's help is panel 17060 of the result frame's help window.
  ASSERT_NE(window->helpWindow(), nullptr);
  EXPECT_EQ(window->helpWindow()->helpPanelFor(*d.parts()), 17060ul);
  EXPECT_EQ(d.allPartsChosen, 1);
  EXPECT_FALSE(d.button(listid::menuBar::kKeysHelp)->isEnabled());
  d.parts()->setCursor(2);
  d.removePair();
  EXPECT_EQ(d.allPartsChosen, 0);
  EXPECT_TRUE(d.button(listid::menuBar::kKeysHelp)->isEnabled());
  d.parts()->setCursor(-1);
  d.removePair();  // nothing chosen: nothing removed
  EXPECT_EQ(d.parts()->items().size(), 2u);
  // Cancelled: nothing added.
  d.addPair();
  EXPECT_EQ(d.parts()->items().size(), 2u);

  // The defaults: the kept directory, one "*ALL *ALL" part, whole records.
  d.setLocalSettings("/home/u/src/", "*.c", "X.EVT", 1);
  d.showColumnSettings(2, 5, 9, 1, 1);
  d.setDefaults();
  EXPECT_EQ(d.field(listid::menuBar::kWarnings)->text().str(), "/home/u/src/");
  EXPECT_EQ(d.field(listid::menuBar::kSevereErrors)->text().str(), "*");
  EXPECT_EQ(d.field(1059)->text().str(), "MERROWFIND.EVT");
  EXPECT_EQ(d.field(1028)->text().str(), "*LIBL");
  ASSERT_EQ(d.parts()->items().size(), 1u);
  EXPECT_EQ(d.allPartsChosen, 1);
  EXPECT_TRUE(d.radio(listid::menuBar::kFlyOverHelp)->isSelected());
  for (unsigned long spin : {1049ul, 1051ul, 1053ul}) EXPECT_FALSE(d.spin(spin)->isEnabled()) << spin;
  EXPECT_FALSE(d.check(listid::menuBar::kShowOnUpdate)->isSelected());
}

TEST_F(SearchDialogTest, OkChecksTheNamesAndColumnsThenWritesTheSettings) {
  struct Case {
    const char* server;
    const char* library;
    const char* file;
    const char* refused;  // the text of the refused field; empty: accepted
  };
  const Case cases[] = {
      {"SYS1", "*curlib", "QRPGSRC", ""},
      {"SYS1", "*LIBL", "QRPGSRC", ""},
      {"SYS1", "MY*LIB", "QRPGSRC", "MY*LIB"},
      {"SYS1", "my*", "Q*", ""},
      {"SYS1", "*ALLUSR", "*all", ""},
      {"SYS1", "*USRLIBL", "Q**", "Q**"},
      {"SYS1", "*NONE", "QRPGSRC", "*NONE"},
      {"SYS1/PLX", "PRJ*", "DEV*", ""},
      {"SYS1/PLX", "PRJ", "*DEV", "*DEV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server + std::string(" ") + c.library + " " + c.file);
    MultiFileSearchDialog d(window, IString());
    d.setSearchText("x");
    d.selectServer(c.server);
    const bool parts = std::string(c.server).find("/PLX") != std::string::npos;
    d.field(parts ? listid::menuBar::kRefreshWhenChanged : 1028)->setText(c.library);
    d.field(parts ? 1038 : 1026)->setText(c.file);
    boxes.clear();
    EXPECT_EQ(d.contentsAreValid(), std::string(c.refused).empty());
    if (*c.refused) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.refused), std::string::npos) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }

  // A column range is clamped, then refused when its start lies behind its end.
  MultiFileSearchDialog d(window, IString(std::string("a\0b\0c", 5)));
  d.setLocalSettings("/src/", "*.c", "HITS.EVT", 1);
  d.showColumnSettings(2, 3000, 5, 1, 0);
  EXPECT_EQ(d.spin(listid::menuBar::kButtonsPicturesAndText)->value(), 1);  // out of range: the field kept its value
  d.spin(listid::menuBar::kButtonsPicturesAndText)->spinTo(2500);
  d.spin(listid::menuBar::kButtonsTextOnly)->spinTo(5);
  boxes.clear();
  ASSERT_TRUE(d.ok());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(window->search.searchString.str(), "");  // nothing written

  // OK writes the settings of the chosen kind and the history (the text,
  // then the list: its first entry only when it differs from the text).
  d.showColumnSettings(3, 1, 80, 7, 1);
  d.setSearchText("b");
  ASSERT_TRUE(d.ok());
  const SearchSettings& s = window->search;
  EXPECT_EQ(s.serverName.str(), "LOCAL");
  EXPECT_EQ(s.searchString.str(), "b");
  EXPECT_EQ(s.searchHistory.str(), std::string("b\0a\0b\0c", 7));
  EXPECT_EQ(s.columnOption, 3);
  EXPECT_EQ(s.fromColumn, 7);
  EXPECT_EQ(s.matchCase, 1);
  EXPECT_EQ(s.localDirectory.str(), "/src/");
  EXPECT_EQ(s.localFiles.str(), "*.c");
  EXPECT_EQ(s.localEventsFile.str(), "HITS.EVT");
  EXPECT_EQ(s.includeSubdirectories, 1);
}

TEST_F(SearchDialogTest, ABrowsedNameFillsTheFieldsAndChoosesItsServer) {
  struct Case {
    const char* name;
    const char* server;
    unsigned long field;
    const char* value;
  };
  const Case cases[] = {
      {"<sys1>MYLIB/QRPGSRC(PGM1)", "<SYS1>", 1026, "QRPGSRC"},
      {"<SYS2/plx>PRJ1/DEV/PGM1", "<SYS2/PLX>", 1038, "DEV"},
      {"/home/u/src/pay.rpgle", "<LOCAL>", listid::menuBar::kWarnings, "/home/u/src/"},
      {"<LOCAL>/home/u/other/x.c", "<LOCAL>", listid::menuBar::kWarnings, "/home/u/other/"},
      {"<>LIB2/QDDSSRC(A)", "<SYS1>", 1028, "LIB2"},
  };
  MultiFileSearchDialog d(window, IString());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.takeBrowsedName(c.name);
    EXPECT_EQ(d.server()->text().str(), c.server);
    EXPECT_EQ(d.field(c.field)->text().str(), c.value);
  }
  boxes.clear();
  d.takeBrowsedName("<SYS9>LIB/FILE(M)");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("<SYS9>"), std::string::npos) << boxes[0];
}

// Browse opens the file-open dialog; the name chosen there fills the fields.
TEST_F(SearchDialogTest, BrowseOpensTheFileOpenDialogAndTakesItsName) {
  MultiFileSearchDialog d(window, IString());
  d.selectServer("SYS1");
  std::string title;
  setModalAnswer([&](IFrameWindow& f) {
    auto* name = dynamic_cast<IEntryField*>(f.windowWithId(IFileTarsinDialog::kNameField));
    if (!name) {
      f.close();
      return;
    }
    title = f.text().str();
    name->setText("<SYS1>MYLIB/QRPGSRC(X)");
    dynamic_cast<IPushButton*>(f.windowWithId(IFileTarsinDialog::kOK))->click();
  });
  auto* browse = dynamic_cast<IPushButton*>(d.windowWithId(1065));
  ASSERT_NE(browse, nullptr);
  browse->click();
  EXPECT_EQ(title, "Open");
  EXPECT_EQ(d.field(1028)->text().str(), "MYLIB");
  EXPECT_EQ(d.field(1026)->text().str(), "QRPGSRC");
}

TEST_F(SearchDialogTest, TheDialogOfTheSearchVerbStartsTheSearchWithWhatTheUserGave) {
  const fs::path src = dirs.path() / "src";
  fs::create_directories(src);
  std::ofstream(src / "a.txt") << "find me\n";
  int shown = 0;
  setModalAnswer([&](IFrameWindow& f) {
    auto* d = dynamic_cast<MultiFileSearchDialog*>(&f);
    if (!d) {
      if (!dynamic_cast<ProgressIndicator*>(&f)) f.close();
      return;
    }
    ++shown;
    // Primed from the option string.
    EXPECT_EQ(d->searchText()->text().str(), "find");
    d->field(listid::menuBar::kWarnings)->setText(IString(src.string()));
    d->field(listid::menuBar::kSevereErrors)->setText("*.txt");
    d->field(1059)->setText(IString((dirs.path() / "F.EVT").string()));
    d->validate();
    dynamic_cast<IPushButton*>(d->windowWithId(1))->click();
  });
  ASSERT_EQ(QuilletEntry("SHOWFIND find /P"), 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rows(searchResults), (std::vector<std::string>{(src / "a.txt").string(), "  find me"}));
  EXPECT_FALSE(window->hasOpenDialog());
}

// Each label stands apart from the field it names, and the texts around the
// column fields read as words.
TEST_F(SearchDialogTest, LabelsKeepAGapToTheirFields) {
  MultiFileSearchDialog d(window, IString());
  d.setLocalSettings("/home/u/src/", "*.rpgle", "MERROWFIND.EVT", 0);
  d.show();
  // Side by side, left to right: a label and its field, the range's first
  // column, "to" and its last column, the first column, "to" and "end of
  // record".
  const std::pair<unsigned long, unsigned long> neighbours[] = {
      {listid::menuBar::kCollapse, listid::menuBar::kExpand},
      {listid::menuBar::kCollapseAll, listid::menuBar::kExpandAll},
      {listid::menuBar::kInformation, listid::menuBar::kWarnings},
      {listid::menuBar::kErrors, listid::menuBar::kSevereErrors},
      {1058, 1059},
      {listid::menuBar::kButtonsPicturesAndText, listid::menuBar::kButtonsPicturesOnly},
      {listid::menuBar::kButtonsPicturesOnly, listid::menuBar::kButtonsTextOnly},
      {listid::menuBar::kSubmitInBatch, 1054},
      {1054, 1055}};
  for (const auto& [leftId, rightId] : neighbours) {
    SCOPED_TRACE(std::to_string(leftId) + " " + std::to_string(rightId));
    IWindow* left = d.windowWithId(leftId);
    IWindow* right = d.windowWithId(rightId);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_GE(right->rect().minX() - left->rect().maxX(), 4);
  }
  EXPECT_EQ(d.windowWithId(1054)->text().str(), "to");
  EXPECT_EQ(d.windowWithId(1055)->text().str(), "end of record");
  // The two "to" stand one above the other.
  EXPECT_EQ(d.windowWithId(1054)->rect().minX(), d.windowWithId(listid::menuBar::kButtonsPicturesOnly)->rect().minX());
  EXPECT_TRUE(saveWindowAsPng(d, IString(picture("searchdialog-columns.png"))));
}
