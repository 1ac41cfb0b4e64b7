// Verify from the editor: the DDS compiler reads the document through the
// parser's exports, the outcome reaches the message line, the error list and
// the listing view; the verify lock and the stop request.
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <thread>

#include "base/toolbase.h"
#include "dds/ddsparser/ddsparser.h"
#include "dds/ddsparser/parserstate.h"
#include "dds/ddsparser/tests/parserfixture.h"
#include "dds/ddsparser/verifylock.h"

using namespace ddsparser;
using editor::Line;
using editor::View;
using Lines = std::vector<std::string>;

namespace {

const Lines kValidScreen = {
    "     A* Sign-on screen",
    "     A                                      DSPSIZ(24 80 *DS3)",
    "     A                                      CA03(03 'Exit')",
    "     A          R SIGNON",
    "     A                                  2 30'Sign On'",
    "     A            USERID        10A  B  8 38",
    "     A            PASSWD        10A  I  9 38DSPATR(ND)",
    "     A                                 23  2'F3=Exit'",
};

const Lines kFaultyScreen = {
    "     A          R REC1",
    "     A            1CUST          6S 0B  3  2",
};

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void storeSettings(const std::filesystem::path& listingDir, int listing, int width = 80) {
  VerifySettings s;
  defaultVerifySettings(&s);
  s.listing = listing;
  s.lineWidth = width;
  std::strcpy(s.directory, (listingDir.string() + "/").c_str());
  saveVerifySettings(&s);
}

}  // namespace

TEST_F(ParserTest, VerifyShowsTheOutcomeAndTheErrorList) {
  View* v = open(kValidScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_EQ(run(v, "V"), 1) << v->messageLine;
  const std::string name = (tmp() / "SCREEN.DSPF").string();
  EXPECT_EQ(v->messageLine, name + " verified: no messages.");
  const auto events = tmp() / "SCREEN.EVT";
  EXPECT_EQ(sent("LIST"), (Lines{"LIST SHOWERR \"" + events.string() + "\""}));
  const std::string text = slurp(events);
  EXPECT_NE(text.find("FILEID"), std::string::npos) << text;
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  // No listing was asked for, so none is shown.
  EXPECT_TRUE(sent("MERROW").empty());
  EXPECT_EQ(sent("READONLY"), (Lines{"READONLY OFF"}));
  EXPECT_TRUE(boxes.empty());
}

// A file opened as it lies keeps its UTF-8 byte-order mark and national
// characters in the document: the verify counts columns as a run on the
// file does, so the first line and the constant stay valid.
TEST_F(ParserTest, VerifyCountsColumnsOfTheFileAsItWasRead) {
  Lines lines = kValidScreen;
  lines[0] = "\xEF\xBB\xBF" + lines[0];
  lines[4] = "     A                                  2 30'Se\xC3\xB1or'";
  View* v = open(lines);
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_EQ(run(v, "V"), 1) << v->messageLine;
  EXPECT_EQ(v->messageLine, (tmp() / "SCREEN.DSPF").string() + " verified: no messages.");
}

TEST_F(ParserTest, VerifyOfAFaultyFileReportsItsMessagesAndShowsTheListing) {
  const auto listings = tmp() / "listings";
  std::filesystem::create_directories(listings);
  storeSettings(listings, 1);
  View* v = open(kFaultyScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  EXPECT_EQ(run(v, "V"), 1);
  const std::string name = (tmp() / "SCREEN.DSPF").string();
  EXPECT_EQ(v->messageLine, name + " verified: there are messages to look at.");
  const std::string text = slurp(tmp() / "SCREEN.EVT");
  EXPECT_NE(text.find("DDS7424"), std::string::npos) << text;
  const std::string listing = (listings / "SCREEN.LST").string();
  EXPECT_TRUE(std::filesystem::exists(listing));
  EXPECT_EQ(sent("GODOC"), (Lines{"GODOC NOACT FIND \"" + listing + "\""}));
  EXPECT_EQ(sent("MERROW"), (Lines{"MERROW L \"" + listing + "\" /V"}));

  // "X" keeps the document's options: with the listing switched off in the
  // profile meanwhile, the listing still comes.
  storeSettings(listings, 0);
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "X"), 1);
  EXPECT_EQ(sent("MERROW").size(), 1u);
  EXPECT_TRUE(sent("QQUIT").empty());  // no view of the listing was open

  // With the listing open in a view of its own, that view is closed before
  // the new listing is shown.
  ed().execute(v, nullptr, "EDIT \"" + listing + "\" /V");
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "X"), 1);
  EXPECT_EQ(sent("QQUIT"), (Lines{"QQUIT"}));
  EXPECT_EQ(sent("MERROW"), (Lines{"MERROW L \"" + listing + "\" /V"}));
}

TEST_F(ParserTest, TheCompilerReadsTheTextLinesThroughTheExports) {
  View* v = open({"     A          R ONE", "     A          R TWO"});
  ASSERT_NE(v->doc->plugin, nullptr);
  // A message under the first line is a show line the compiler never sees.
  Line* first = v->doc->textLine(1);
  EditAddMessage(&v->ctx, 2, first, 1, first, 2, "DDS", 1, 'E', "above the second line");
  void* slot = nullptr;
  EXPECT_EQ(getQuilletSourceLine(&v->ctx, &slot, 1), nullptr);
  Lines read;
  while (const char* line = getQuilletSourceLine(&v->ctx, &slot, 0)) read.push_back(line);
  EXPECT_EQ(read, (Lines{"     A          R ONE", "     A          R TWO"}));
  EXPECT_EQ(getQuilletSourceLine(&v->ctx, &slot, 0), nullptr);

  View* empty = open({}, "DSPF400", (tmp() / "EMPTY.DSPF").string());
  slot = &slot;
  getQuilletSourceLine(&empty->ctx, &slot, 1);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(getQuilletSourceLine(&empty->ctx, &slot, 0), nullptr);

  EXPECT_EQ(checkUserInterrupt(&v->ctx), 0);
  ed().requestStop();
  EXPECT_EQ(checkUserInterrupt(&v->ctx), 1);
  ed().execute(v, nullptr, "MSG done");  // the stop ends with the next command
  EXPECT_EQ(checkUserInterrupt(&v->ctx), 0);
}

TEST_F(ParserTest, AStoppedVerifyIsReportedAsStopped) {
  View* v = open(kValidScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  ed().requestStop();
  EXPECT_EQ(run(v, "V"), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("was stopped"), std::string::npos) << boxes[0];
}

TEST_F(ParserTest, ASecondVerifyWaitsForTheFirstAndCanGiveUp) {
  View* v = open(kValidScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  // Another verify holds the lock (on its own thread, as another editor
  // thread would).
  std::promise<void> locked, release;
  std::thread other([&] {
    verifyLock().lock();
    locked.set_value();
    release.get_future().wait();
    verifyLock().unlock();
  });
  locked.get_future().wait();
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    editor::Editor::instance().requestStop();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run(v, "V"), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  stopper.join();
  EXPECT_EQ(v->messageLine, "Another verify is running; this one waits for it (press Escape to give up).");
  EXPECT_TRUE(sent("LIST").empty());
  release.set_value();
  other.join();
  // Once the lock is free the next verify runs.
  EXPECT_EQ(run(v, "V"), 1);
}

TEST_F(ParserTest, DesignerVerifiesNeedAnOpenDesign) {
  View* v = open(kValidScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  for (const char* command : {"D", "G"}) {
    EXPECT_EQ(run(v, command), 0);
    EXPECT_EQ(v->messageLine, "No display-file design is open to verify.");
  }
}

TEST_F(ParserTest, VerifySettingsOfAnotherLengthAreIgnored) {
  VerifySettings s;
  for (std::size_t size : {sizeof s - 1, sizeof s + 1}) {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
    profile.addOrReplaceElementWithKey("Verify Settings", IString(std::string(size, '\1')), "DDS Verifier");
    EXPECT_EQ(loadVerifySettings(&s), 0) << size;
  }
  defaultVerifySettings(&s);
  s.lineWidth = 100;
  saveVerifySettings(&s);
  VerifySettings back{};
  ASSERT_EQ(loadVerifySettings(&back), 1);
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
  // The stored value: numbers little-endian at their fixed offsets.
  MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
  const IString stored = profile.elementWithKey("Verify Settings", "DDS Verifier");
  ASSERT_EQ(stored.length(), 564u);
  const std::string bytes(stored.data(), stored.length());
  EXPECT_EQ(bytes.substr(8, 4), std::string("\x64\0\0\0", 4));     // line width 100
  EXPECT_EQ(bytes.substr(548, 4), std::string("\x42\0\x84\0", 4));  // page length 66, width 132
  EXPECT_EQ(bytes[552], '1');
  EXPECT_EQ(bytes.substr(276, 7), std::string("&N.LST\0", 7));
  EXPECT_EQ(s.pageLength, 66);
  EXPECT_EQ(s.pageWidth, 132);
  EXPECT_EQ(s.deviceType, '1');
  EXPECT_STREQ(s.namePattern, "&N.LST");
  EXPECT_EQ(std::string(s.directory), tmp().string() + "/");
}

TEST_F(ParserTest, ThePrinterFieldsOfTheRequestFollowTheSourceType) {
  struct Case {
    const char* docType;
    std::uint16_t pageLength, pageWidth;
    char deviceType;
    std::uint32_t inches;
  };
  const Case cases[] = {{"PRTF400", 66, 132, '1', 1}, {"DSPF400", 0, 0, '\0', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.docType);
    View* v = open({"     A          R LINE1"}, c.docType, (tmp() / "REQ.DDS").string());
    ASSERT_NE(v->doc->plugin, nullptr);
    run(v, "V");
    const VerifyRequest& r = *static_cast<DocumentState*>(v->doc->pluginSlot)->verifyRequest;
    EXPECT_EQ(r.printerProps.pageLength, c.pageLength);
    EXPECT_EQ(r.printerProps.pageWidth, c.pageWidth);
    EXPECT_EQ(r.printerProps.deviceType, c.deviceType);
    EXPECT_EQ(r.printerProps.unitFlag, c.inches);
    EXPECT_EQ(r.sourceName.str(), (tmp() / "REQ.DDS").string());
    EXPECT_EQ(r.eventsName.str(), (tmp() / "REQ.EVT").string());
    EXPECT_EQ(r.pageWidth, 80);  // the listing width of the options
    ed().closeAll();
  }
}

TEST_F(ParserTest, TheListingTakesTheLineWidthOfTheOptions) {
  const auto listings = tmp() / "listings";
  std::filesystem::create_directories(listings);
  for (int width : {132, 40}) {
    SCOPED_TRACE(width);
    storeSettings(listings, 1, width);
    View* v = open(kFaultyScreen);
    ASSERT_NE(v->doc->plugin, nullptr);
    run(v, "V");
    std::ifstream listing(listings / "SCREEN.LST");
    std::string line, message;
    while (std::getline(listing, line))
      if (line.find("DDS7424") != std::string::npos) message = line;
    ASSERT_FALSE(message.empty());
    if (width == 40) {
      EXPECT_LE(message.size(), 40u) << message;
    } else {
      EXPECT_GT(message.size(), 40u) << message;
    }
    ed().closeAll();
  }
}

// A record format named as the source member is reported whether the
// document is a file of the workstation or a member on a host.
TEST_F(ParserTest, ARecordNamedAsItsMemberIsReportedForFilesAndHostMembers) {
  for (const std::string& name : {(tmp() / "SIGNON.DSPF").string(), std::string("<DEVHOST>MYLIB/QDDSSRC(SIGNON)")}) {
    SCOPED_TRACE(name);
    View* v = open(kValidScreen, "DSPF400", name);
    ASSERT_NE(v->doc->plugin, nullptr);
    run(v, "V");
    const std::string events = slurp(tmp() / "SIGNON.EVT");
    EXPECT_NE(events.find("DDS5235"), std::string::npos) << events;
    std::filesystem::remove(tmp() / "SIGNON.EVT");
  }
}
