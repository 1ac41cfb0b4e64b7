/*
 * Follows an error from its ExcInfo object, which carries a number, text inserts and a location,
 * to the places where it can be reported. Depending on the style passed to handle(), the error is
 * thrown or written as a message, and MsgInfo builds the text and header. The tests read the
 * result from the trace, from recorded message boxes or from the error log. The last tests cover
 * DynamicLinkLibrary, which reports its own failures in the same way.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/tests/testdirs.h"
#include "base/utilitytexts.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/win/install.h"

namespace {

class ExcInfoTest : public ToolbaseTest {};

// A style of 0 makes handle() throw. The name and number are read through the IException base,
// which shows that the full ExcInfo arrives.
TEST_F(ExcInfoTest, StyleZeroThrowsACopyAndLeavesTheOriginalUsable) {
  ExcInfo original(1, "M1", "QRPGSRC", "JOE", "", "here.cpp", 12);
  try {
    original.handle(MsgInfo::resourceLibrary, "TBTESTRC", "ZOL", 0, 0);
    FAIL() << "nothing thrown";
  } catch (const IException& e) {
    EXPECT_STREQ(e.name(), "ExcInfo");
    EXPECT_EQ(e.errorId(), 1u);
  }
  // The same object is used once more after the throw and still has its inserts: M1, QRPGSRC and
  // JOE all appear in the message.
  EXPECT_EQ(original.handle(MsgInfo::resourceLibrary, "TBTESTRC", "ZOL", 0, 0x28), 1);
  EXPECT_NE(trace().find("ZOL0001W  Member M1 of file QRPGSRC is locked by JOE."),
            std::string::npos)
      << trace();
}

// An error marked as already reported is accepted with the result 1, but leaves no trace.
TEST_F(ExcInfoTest, AlreadyReportedShowsNothing) {
  ExcInfo done(ExcInfo::alreadyReported, "x");
  EXPECT_EQ(done.handle(MsgInfo::resourceLibrary, "ZOLUTLRC", "EXC", 0, 0x10), 1);
  EXPECT_EQ(trace(), "");
}

// An empty insert leaves a gap and does not pull the next ones forward. With "A", "", "3" and "",
// the 3 still lands in the third place, and two blanks remain where the second insert was.
TEST_F(ExcInfoTest, InsertsKeepTheirPlaces) {
  struct Case {
    const char* i2;
    const char* i3;
    const char* i4;
    const char* text;
  };
  const Case cases[] = {
      {"", "", "", "Library A holds  members,  of them in use;  is yours."},
      {"", "3", "", "Library A holds  members, 3 of them in use;  is yours."},
      {"9", "", "me", "Library A holds 9 members,  of them in use; me is yours."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExcInfo e(4, "A", c.i2, c.i3, c.i4);
    MsgInfo msg(e, MsgInfo::resourceLibrary, "TBTESTRC", "ZOL", 0, 0);
    EXPECT_EQ(msg.text().str(), c.text);
  }
}

// The location given to the constructor is the one in the header; one added later does not replace
// it. The header drops the folder and pads the line number, so 77 becomes 00077.
TEST_F(ExcInfoTest, MessageTakesTheFirstLocation) {
  ExcInfo e(1, "a", "b", "c", "", "/src/tool/member.cpp", 77);
  e.addLocation(IExceptionLocation("other.cpp", "f", 5));
  MsgInfo msg(e, MsgInfo::resourceLibrary, "TBTESTRC", "ZOL", 0, 0xE0);
  EXPECT_EQ(msg.header().str(), "member.cpp    00077  ZOL0001W  ");
}

TEST_F(ExcInfoTest, ErrorLogLineFormat) {
  EXPECT_EQ(LogMessage("ddsverify", "DDS", "readSource failed"), 0);
  EXPECT_EQ(LogMessage("rpgcheck", "RPG", "second line"), 0);
  const std::string log = readFile(tmpDir() / "ZOLERROR.LOG");
  // regex_match() has to cover the whole log, so this also proves that the second call adds to the
  // first line and that nothing else is written. The tool name fills 14 columns: 9 letters and 5
  // blanks, or 8 and 6.
  EXPECT_TRUE(std::regex_match(
      log, std::regex(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d    ddsverify     DDS0000I  readSource failed
\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d    rpgcheck      RPG0000I  second line
)")))
      << log;
}

// The folder named here is not created. The failure comes back as a nonzero result and a trace
// entry, not as an exception.
TEST_F(ExcInfoTest, ErrorLogThatCannotBeWrittenIsReported) {
  set("MERROWTMPDIR", (dir.path() / "gone").string());
  EXPECT_NE(LogMessage("tool", "EXC", "lost"), 0);
  EXPECT_NE(trace().find("gone/ZOLERROR.LOG could not be opened for writing"), std::string::npos)
      << trace();
}

TEST_F(ExcInfoTest, DdsMessagesWithoutTheirLibraryGiveEmptyText) {
  // An installation with the utilities' messages only.
  const std::filesystem::path home = dir.path() / "install";
  std::filesystem::create_directories(home / "res");
  // The file is copied before OSTRIN_HOME is changed, while installDir() still leads to the
  // installation that has it.
  std::filesystem::copy_file(plat::installDir(plat::InstallDir::Res) / "ZOLUTLRC.res",
                             home / "res" / "ZOLUTLRC.res");
  set("OSTRIN_HOME", home.string());
  EXPECT_EQ(getDDSMsgText3(1234, "A").str(), "");
  EXPECT_NE(trace().find("ddsmessages"), std::string::npos);
}

// One failure, two outcomes: with style 0 the constructor throws, while with a reporting style the
// object is created and isOK() gives 0. Callers using such a style must therefore ask isOK()
// before they use the library.
TEST_F(ExcInfoTest, DynamicLibraryFailures) {
  try {
    DynamicLinkLibrary missing("NOSUCHLIBRARY", 0);
    FAIL() << "nothing thrown";
  } catch (const ExcInfo& e) {
    EXPECT_EQ(e.errorId(), 102u);
    // The first insert names the library, which lets a handler tell what was missing.
    EXPECT_EQ(e.insert(1).str(), "NOSUCHLIBRARY");
  }

  DynamicLinkLibrary quiet("NOSUCHLIBRARY", MsgInfo::styleTrace | MsgInfo::headerId);
  EXPECT_EQ(quiet.isOK(), 0);
  EXPECT_NE(trace().find("EXC0102E"), std::string::npos) << trace();

  std::vector<IMessageBoxRequest> boxes;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    boxes.push_back(r);
    return IMessageBox::ok;
  });
  DynamicLinkLibrary entries(TB_ENTRIES_LIBRARY, 0x200029);
  EXPECT_EQ(entries.isOK(), 1);
  void (*entry)() = nullptr;
  EXPECT_EQ(entries.LoadProc("tbAnswer", entry, 0), 1);
  ASSERT_NE(entry, nullptr);
  // LoadProc() hands out a function pointer of a general type; it must be cast back to the entry's
  // real type before the call.
  EXPECT_EQ(reinterpret_cast<int (*)()>(entry)(), 42);
  EXPECT_EQ(entries.LoadProc("noSuchEntry", entry, 0x200029), 0);
  // A failed lookup clears the pointer, so the entry found before cannot be called by mistake.
  EXPECT_EQ(entry, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title.str(), "EXC0103E  ");
  // The same module adopted by its handle.
  DynamicLinkLibrary adopted(entries.library()->handle(), 0);
  EXPECT_EQ(adopted.LoadProc("tbAnswer", entry, 0), 1);
  // An empty handle is refused in the constructor, like a library that cannot be found.
  EXPECT_THROW(DynamicLinkLibrary(IModuleHandle(), 0), ExcInfo);
  EXPECT_NE(boxes[0].text.str().find("noSuchEntry"), std::string::npos);
  EXPECT_NE(boxes[0].text.str().find("tbentries"), std::string::npos);
  // The recording function refers to the local list and must not outlive it.
  setMessageBoxAnswer(nullptr);
}

TEST_F(ExcInfoTest, LibraryStringsComeFromItsResources) {
  DynamicLinkLibrary messages("ZOLUTLRC", 0);
  EXPECT_EQ(messages.isOK(), 1);
  // loadString() returns the text as stored, with the place for the insert still marked by %1.
  EXPECT_NE(messages.loadString(utiltext::kLibraryNotLoaded).str().find("%1"), std::string::npos);
  // An unknown number raises an exception and does not give an empty string, so callers with a
  // substitute text have to catch it.
  EXPECT_THROW(messages.loadString(99999), IAccessError);
}

}  // namespace
