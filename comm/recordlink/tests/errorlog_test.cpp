#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/tests/itemtest.h"
#include "platform/classlib/iexception.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

using namespace rltest;

namespace {

class ErrorLog : public LogFixture {};

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST_F(ErrorLog, ALogThatWritesOnceLeavesBeginEntryAndEnd) {
  {
    DdmErrorLog log;  // as the process's log lives from first use to exit
    log.log("the one entry");
  }
  const auto written = lines(logText());
  ASSERT_EQ(written.size(), 3u);
  EXPECT_NE(written[0].find("** Error logging begins **"), std::string::npos);
  EXPECT_NE(written[1].find("the one entry"), std::string::npos);
  EXPECT_NE(written[2].find("*** Error logging ends ***"), std::string::npos);
  // Program name, then the time in asctime form (weekday, month, day, time, year).
  EXPECT_EQ(written[1].rfind(DdmGlobal::errorLog().programName() + " ", 0), 0u);
  {
    DdmErrorLog silent;  // a log that never writes leaves nothing
  }
  EXPECT_EQ(lines(logText()).size(), 3u);
  EXPECT_EQ(std::count(written[1].begin(), written[1].end(), ':'), 2);
}

// A process may end after its configuration folder has gone (a test's
// folder, a removed profile): the closing line then goes nowhere, and an
// entry file that is gone is not made again for it alone.
TEST_F(ErrorLog, TheClosingLineMakesNoFolderAndNoFile) {
  namespace fs = std::filesystem;
  const fs::path config = dirs_.configDir();
  {
    DdmErrorLog log;
    log.log("an entry");
    fs::remove_all(config);
  }
  EXPECT_FALSE(fs::exists(config));
  {
    DdmErrorLog log;
    log.log("an entry");
    fs::remove(log.fileName());
  }
  EXPECT_FALSE(fs::exists(DdmGlobal::errorLog().fileName()));
}

TEST_F(ErrorLog, ANewLogIsReadableByItsUserOnly) {
  const mode_t old = ::umask(0);  // even where new files would be open to all
  {
    DdmErrorLog log;
    log.log("an entry naming a server");
  }
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(DdmGlobal::errorLog().fileName().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ErrorLog, ExceptionsAreLoggedPerLocation) {
  IAccessError e("broken");
  e.addLocation(IExceptionLocation("a.cpp", "first()", 10));
  e.addLocation(IExceptionLocation("b.cpp", "second()", 20));
  DdmGlobal::errorLog().logException(e);
  const std::string text = logText();
  EXPECT_NE(text.find("IAccessError thrown in a.cpp, function first(), line 10"), std::string::npos);
  EXPECT_NE(text.find("IAccessError rethrown in b.cpp, function second(), line 20"), std::string::npos);
  DdmGlobal::errorLog().logUnknownException("HVNR_Get(_UFCB_T*)");
  EXPECT_NE(logText().find("HVNR_Get(_UFCB_T*)"), std::string::npos);
}

TEST_F(ErrorLog, MessagesComeFromTheMessageFile) {
  DdmGlobal::errorLog().logMessage(AMessageText(kMsgNotImplemented, kRecordMessageFile, {"DsItem::compose()"}));
  EXPECT_NE(logText().find("Internal error: DsItem::compose() is not implemented"), std::string::npos);
  // A number the file does not hold still gives a line naming it.
  EXPECT_NE(AMessageText(99999, kRecordMessageFile, {"x"}).str().find("99999"), std::string::npos);
}

TEST_F(ErrorLog, HandlerDefaultsToGoOn) {
  EXPECT_EQ(DdmGlobal::errorLog().callMessageHandler("CPF0001"), 1);
}

TEST_F(ErrorLog, AnUnwritableLogLosesTheEntryQuietly) {
  const std::filesystem::path file = DdmGlobal::errorLog().fileName();
  std::filesystem::create_directories(file);  // a folder where the file should be
  DdmGlobal::errorLog().log("lost");
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
