// Events files read into the error list through the editor's command: the
// order of the messages under their files, the files of two sections, the
// most files a list holds, the severity filter and damaged files.
#include "workbench/errorlist/listids.h"
#include "workbench/errorlist/tests/listfixture.h"

namespace {

using listtest::ListTest;

std::string error(int file, int cls, long line, int column, const char* id, char severity, const std::string& text) {
  return "ERROR 1 " + std::to_string(file) + " " + std::to_string(cls) + " 0 " + std::to_string(line) + " " +
         std::to_string(column) + " " + std::to_string(line) + " " + std::to_string(column + 3) + " " + id + " " +
         severity + " 20 1 " + text + "\r\n";
}

std::string fileId(int id, const std::string& name) {
  return "FILEID 1 " + std::to_string(id) + " 0 " + std::to_string(name.size()) + " " + name + " 20261218 0\r\n";
}

const std::string kHeader = "TIMESTAMP 0 20261218070000\r\n";

}  // namespace

TEST_F(ListTest, MessagesStandUnderTheirFilesByGroupLineAndColumnInTheOrderTheyCame) {
  const std::string events =
      kHeader + "PROCESSOR 1 0 1\r\n" + fileId(1, "/src/pay roll.dds") +
      error(1, 1, 20, 5, "DDS1001", 'E', "first at 20") + error(1, 1, 5, 7, "DDS1002", 'E', "at 5") +
      error(1, 1, 20, 5, "DDS1003", 'W', "second at 20, same column") + error(1, 0, 30, 1, "DDS1004", 'E', "class 0") +
      error(1, 2, 2, 1, "DDS1005", 'S', "class 2") + error(1, 1, 0, 0, "DDS1006", 'E', "no line") +
      error(999, 1, 8, 1, "DDS1007", 'E', "file 999 is file 1") +
      "ERROR 1 1 1 0 2000000001 1 2000000001 4 DDS1008 T 20 1 beyond any line\r\n" + "FILEEND 1 50\r\n";
  const std::string file = write("PAY.EVT", events);
  ASSERT_EQ(QuilletEntry(("SHOWERR \"" + file + "\" LOCAL").c_str()), 0);
  ASSERT_NE(errors(), nullptr);
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "/src/pay roll.dds",
                        "  DDS1004E class 0",
                        "  DDS1002E at 5",
                        "  DDS1007E file 999 is file 1",
                        "  DDS1001E first at 20",
                        "  DDS1003W second at 20, same column",
                        "  DDS1006E no line",
                        "  DDS1008T beyond any line",
                        "  DDS1005S class 2",
                    }));
  EXPECT_EQ(errors()->container()->getValidMessages(), 8);
  EXPECT_TRUE(errors()->isVisible());
  EXPECT_EQ(errors()->container()->eventFile().str(), "<LOCAL>" + file);
}

TEST_F(ListTest, EachSectionNamesItsOwnFilesAndAListHoldsAHundredFiles) {
  std::string events = kHeader + "PROCESSOR 1 0 1\r\n" + fileId(1, "A.dds") + error(1, 1, 3, 1, "DDS0001", 'E', "in A") +
                       "PROCESSOR 1 0 1\r\n" + fileId(1, "B.dds") + error(1, 1, 4, 1, "DDS0002", 'E', "in B");
  ASSERT_EQ(QuilletEntry(("SHOWERR " + write("TWO.EVT", events)).c_str()), 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"A.dds", "  DDS0001E in A", "B.dds", "  DDS0002E in B"}));

  // 101 files in one section: the last file and its message are dropped,
  // the list says it is incomplete, the first hundred stay.
  events = kHeader + "PROCESSOR 1 0 1\r\n";
  for (int i = 1; i <= 101; ++i) events += fileId(i, "F" + std::to_string(i) + ".dds");
  for (int i = 1; i <= 101; ++i) events += error(i, 1, 1, 1, "DDS0003", 'E', "in F" + std::to_string(i));
  ASSERT_EQ(QuilletEntry(("SHOWERR " + write("MANY.EVT", events)).c_str()), 0);
  const auto& files = errors()->container()->files();
  ASSERT_EQ(files.size(), 100u);
  EXPECT_EQ(files.back()->text().str(), "F100.dds");
  EXPECT_NE(errors()->infoArea()->inactiveText().str().find("MANY.EVT"), std::string::npos)
      << errors()->infoArea()->inactiveText().str();
}

TEST_F(ListTest, TheSeverityFilterHidesMessagesAndKeepsTheirFileWithAPlaceholder) {
  const std::string events = kHeader + "PROCESSOR 1 0 1\r\n" + fileId(1, "A.dds") + fileId(2, "B.dds") +
                             fileId(3, "C.dds") + error(1, 1, 3, 1, "DDS0001", 'I', "only information") +
                             error(2, 1, 4, 1, "DDS0002", 'W', "a warning") +
                             error(2, 1, 5, 1, "DDS0003", 'I', "information beside it");
  const std::string file = write("F.EVT", events);
  ASSERT_EQ(QuilletEntry(("SHOWERR " + file).c_str()), 0);
  // The error list starts with "WEST": information is not shown; a file
  // without any message (C) is not listed.
  EXPECT_EQ(rows(), (std::vector<std::string>{"A.dds", "  No messages of the chosen severities.", "B.dds",
                                              "  DDS0002W a warning"}));
  // Information switched on (the list reads the file again), then warnings off.
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kInformation));
  EXPECT_EQ(errors()->container()->getSeverityFilter().str(), "WESTI");
  EXPECT_EQ(rows(), (std::vector<std::string>{"A.dds", "  DDS0001I only information", "B.dds",
                                              "  DDS0002W a warning", "  DDS0003I information beside it"}));
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kWarnings));
  EXPECT_EQ(rows(), (std::vector<std::string>{"A.dds", "  DDS0001I only information", "B.dds",
                                              "  DDS0003I information beside it"}));
}

TEST_F(ListTest, AFileWithoutItsHeaderOrMissingListsNothing) {
  struct Case {
    const char* name;
    const char* text;
    int read;
  };
  const Case cases[] = {
      {"EMPTY.EVT", "", -1},
      {"SHORT.EVT", "TIMESTAMP 0\r\nFILEID 1 1 0 5 A.dds 0\r\n", 0},
      {"NOHEAD.EVT", "PROCESSOR 1 0 1\r\nFILEID 1 1 0 5 A.dds 0\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = write(c.name, c.text);
    boxes.clear();
    ASSERT_EQ(QuilletEntry(("SHOWERR " + file).c_str()), 0);
    EXPECT_EQ(errors()->container()->populate(IString(file), 0), c.read);
    EXPECT_TRUE(rows().empty());
    // A damaged file is reported (answered, never waiting for a person).
    if (c.read == 0) {
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_NE(boxes[0].find(c.name), std::string::npos) << boxes[0];
    }
  }
  EXPECT_EQ(errors()->container()->populate(IString((dirs.path() / "NONE.EVT").string()), 0), -1);
}

TEST_F(ListTest, VerbsMatchWithoutCaseAndCloseEndsBothWindows) {
  const std::string file = write("A.EVT", kHeader + fileId(1, "A.dds") + error(1, 1, 1, 1, "DDS0001", 'E', "x"));
  EXPECT_EQ(QuilletEntry("CHANGEDLINE MARK1"), 0);  // no list yet: nothing happens
  EXPECT_EQ(errors(), nullptr);
  EXPECT_EQ(QuilletEntry("SHOWE x"), 0);
  EXPECT_EQ(errors(), nullptr);
  ASSERT_EQ(QuilletEntry(("showerr " + file).c_str()), 0);
  ASSERT_NE(errors(), nullptr);
  EXPECT_EQ(rows().size(), 2u);
  EXPECT_EQ(QuilletEntry("CLEARERR"), 0);
  EXPECT_TRUE(rows().empty());
  EXPECT_EQ(QuilletEntry("CLOSE"), 0);
  EXPECT_EQ(errors(), nullptr);
}

TEST_F(ListTest, AHelpRequestOverAMessageShowsItsOwnHelpOnlyInTheErrorList) {
  // Messages of these prefixes have no help library: the user is told so.
  const std::string file = write("H.EVT", kHeader + "PROCESSOR 1 0 1\r\n" + fileId(1, "A.sql") +
                                              error(1, 1, 3, 1, "SQL0104", 'E', "token not expected"));
  ASSERT_EQ(QuilletEntry(("SHOWERR " + file).c_str()), 0);
  listContainer* list = errors()->container();
  ASSERT_EQ(list->files().size(), 1u);
  listStringObject* message = list->files().front()->messages().front();
  boxes.clear();
  list->helpRequested(message);
  ASSERT_EQ(boxes.size(), 1u);
  // Over a file or the empty area: the list's panel, never a message box.
  boxes.clear();
  list->helpRequested(list->files().front());
  list->helpRequested(nullptr);
  EXPECT_TRUE(boxes.empty());
}

// Product information: the base library's window over the list, naming the
// release.
TEST_F(ListTest, ProductInformationNamesTheRelease) {
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  boxes.clear();
  ASSERT_TRUE(errors()->runCommand(listid::menuBar::kProductInformation));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("V3R1M0"), std::string::npos) << boxes[0];
}

// Deleting a host events file first removes the temporary source copies its
// records mark (last word "1"): a copy named with a host of its own on that
// host, any other on the events file's host ("/PLX" for a four-part name);
// a workstation file a record names, and an unmarked copy, stay.
TEST_F(ListTest, DeletingAHostEventsFileRemovesTheTemporaryCopiesItNames) {
  struct DeletingHost : ListWindow::HostLink {
    std::string events;
    std::vector<std::string> deleted;
    int hostIsReachable(const IString&) override { return 1; }
    int getFile(const IString&, const IString&, const IString& localFile) override {
      std::ofstream(localFile.str(), std::ios::binary) << events;
      return 0;
    }
    int deleteFile(const IString& host, const IString& file) override {
      deleted.push_back(host.str() + " " + file.str());
      return 0;
    }
    IString defaultHost() override { return "SYS1"; }
  } host;
  const std::string local = write("COPY.RPGLE", "source");
  const auto marked = [](int id, const std::string& name, const char* mark) {
    return "FILEID 1 " + std::to_string(id) + " 0 " + std::to_string(name.size()) + " " + name + " 20261218 " + mark +
           "\r\n";
  };
  host.events = kHeader + "PROCESSOR 1 0 1\r\n" + marked(1, "QTEMP/QRPGSRC(PGM1)", "1") +
                marked(2, "PRJ/GRP/RPGLE/PGM2", "1") + marked(3, "<SYS2>QTEMP/QRPGSRC(PGM3)", "1") +
                marked(4, "<sys1/IFS>/tmp/pgm4.rpgle", "1") + marked(5, "<LOCAL>" + local, "1") +
                marked(6, "MYLIB/QRPGSRC(KEEP)", "0");
  setListHostLink(&host);
  ASSERT_EQ(QuilletEntry("SHOWERR"), 0);
  EXPECT_EQ(errors()->deleteEventsFile("<sys1>MYLIB/EVFEVENT(PGM1)", 0), 0);
  const std::vector<std::string> want = {
      "SYS1 QTEMP/QRPGSRC(PGM1)", "SYS1/PLX PRJ/GRP/RPGLE/PGM2", "SYS2 QTEMP/QRPGSRC(PGM3)",
      "SYS1/IFS /TMP/PGM4.RPGLE", "SYS1 MYLIB/EVFEVENT(PGM1)"};
  EXPECT_EQ(host.deleted, want);
  EXPECT_TRUE(std::filesystem::exists(local));
  EXPECT_FALSE(std::filesystem::exists(temp / "TEMP.EVT"));
  setListHostLink(nullptr);
}

namespace {

using listtest::ListTest;

// The Options menu: the error list divides its first two entries from each
// other and from the rest; the search result's menu has no such lines and
// keeps Submit in batch, which the error list drops.
TEST_F(ListTest, TheErrorListsOptionsMenuHasItsDividers) {
  const auto entries = [](ListWindow& w) {
    std::vector<unsigned long> ids;
    constexpr unsigned long kOptions = listid::menuBar::kOptionsMenu;
    for (unsigned long i = 0; i < w.menuBar()->numberOfItems(kOptions); ++i)
      ids.push_back(w.menuBar()->itemIdAt(i, kOptions));
    return ids;
  };
  ListWindow errorList(nullptr, nullptr, compileErrors);
  ListWindow search(nullptr, nullptr, searchResults);
  // A divider keeps its id only on the last one placed.
  using namespace listid::menuBar;
  const unsigned long divider = listContainer::menuDivider;
  EXPECT_EQ(entries(errorList), (std::vector<unsigned long>{kToolBar, 0, kFlyOverHelp, divider, kButtonsMenu,
                                                            kAutoDeleteEventsFiles, kShowOnUpdate, 0, kCommandShell}));
  EXPECT_TRUE(errorList.menuBar()->isItemSeparator(divider));
  EXPECT_FALSE(search.menuBar()->containsItem(divider));
  EXPECT_EQ(entries(search), (std::vector<unsigned long>{kToolBar, kFlyOverHelp, kButtonsMenu, kAutoDeleteEventsFiles,
                                                         kSubmitInBatch, 0, kCommandShell}));
}

}  // namespace
