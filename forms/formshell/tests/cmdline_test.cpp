// The designer's command line and its file-spec parsers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "forms/formshell/cmdline.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/tests/shelltestsupport.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace {

// Each row gives a spec, the expected return code and the parts it splits into. Library and host
// member come back in upper case, while the host file and a workstation path keep theirs. A
// library of ten letters is cut to eight and still returns 0, unlike the overlong file name in the
// next test.
TEST(FileSpec, SplitsHostMembersAndWorkstationFiles) {
  struct Row {
    const char* spec;
    unsigned short rc;
    const char* library;
    const char* file;
    const char* member;
    SpecSystem_ system;
    const char* specAfter;
  } rows[] = {
      {"<qgpl/qddssrc>scr1", 0, "QGPL", "qddssrc", "SCR1", hostMember, "<qgpl/qddssrc>scr1"},
      {"<LOCAL>/home/u/a.dds", 0, "", "", "/home/u/a.dds", workstationFile, "/home/u/a.dds"},
      {"/home/u/a.dds", 0, "", "", "/home/u/a.dds", workstationFile, "/home/u/a.dds"},
      {"<local/QDDSSRC>c:\\x.dds", specHostFileOnLocal, "", "QDDSSRC", "c:\\x.dds", workstationFile,
       "C/QDDSSRC>c:\\x.dds"},
      {"<MYLIB>SCREEN", 0, "MYLIB", "", "SCREEN", libraryOnly, "<MYLIB>SCREEN"},
      {"<ABCDEFGHIJ/F>M", 0, "ABCDEFGH", "F", "M", hostMember, "<ABCDEFGHIJ/F>M"},
  };
  for (const Row& r : rows) {
    // The parser may rewrite the spec, so each row works on its own copy. Zeroed fields make a
    // part that was never written compare as "".
    char spec[specSize] = {}, library[librarySize] = {}, file[hostFileSize] = {}, member[memberSize] = {};
    std::strcpy(spec, r.spec);
    SpecSystem_ system = noSystem;
    EXPECT_EQ(ParseFileSpec(spec, library, file, member, &system), r.rc) << r.spec;
    EXPECT_STREQ(library, r.library) << r.spec;
    EXPECT_STREQ(file, r.file) << r.spec;
    EXPECT_STREQ(member, r.member) << r.spec;
    EXPECT_EQ(system, r.system) << r.spec;
    // The rewritten spec is compared only after success, so specAfter plays no part in the row
    // that expects specHostFileOnLocal.
    if (r.rc == 0) {
      EXPECT_STREQ(spec, r.specAfter) << r.spec;
    }
  }
}

// Two parts are too long in turn: a host file name of 11 characters and a workstation path of 300.
// Both must give specPartTooLong.
TEST(FileSpec, PartsTooLongAreRefusedNotOverrun) {
  const std::string longFile = "<QGPL/" + std::string(11, 'F') + ">M";
  const std::string longMember = std::string(300, 'p');
  for (const std::string& text : {longFile, longMember}) {
    char spec[400] = {};
    std::strcpy(spec, text.c_str());
    // Guard bytes after each field show any write past it.
    struct {
      char library[librarySize];
      char guard1[4];
      char file[hostFileSize];
      char guard2[4];
      char member[memberSize];
      char guard3[4];
    } out;
    // Filling everything with '#' serves two checks: the guards must still hold it afterwards, and
    // the member can only read as "" if the parser ended it itself, even while refusing the spec.
    std::memset(&out, '#', sizeof out);
    SpecSystem_ system = noSystem;
    EXPECT_EQ(ParseFileSpec(spec, out.library, out.file, out.member, &system), specPartTooLong);
    EXPECT_EQ(std::string(out.guard1, 4) + std::string(out.guard2, 4) + std::string(out.guard3, 4),
              std::string(12, '#'));
    EXPECT_STREQ(out.member, "");
  }
}

// The library is put into upper case in the caller's own buffer as well as in the spec. With all
// parts empty the spec becomes "<LOCAL>" and not an empty string.
TEST(FileSpec, ComposesFromParts) {
  char spec[specSize] = {}, library[librarySize] = "qgpl", file[hostFileSize] = "QDDSSRC",
       member[memberSize] = "SCREEN1";
  UtilParseFilespec(spec, library, file, member);
  EXPECT_STREQ(spec, "<QGPL/QDDSSRC>SCREEN1");
  EXPECT_STREQ(library, "QGPL");
  char empty[specSize] = {}, none[librarySize] = {}, noFile[hostFileSize] = {}, noMember[memberSize] = {};
  UtilParseFilespec(empty, none, noFile, noMember);
  EXPECT_STREQ(empty, "<LOCAL>");
}

// Answers each message box with OK and keeps its text in boxes. The answer function captures this
// fixture, so TearDown() has to remove it before the fixture is destroyed.
struct CmdLineFixture : ::testing::Test {
  testsupport::UserDirs dirs{"cmdline"};
  std::vector<std::string> boxes;
  void SetUp() override {
    setMessageBoxAnswer([this](const IMessageBoxRequest& r) {
      boxes.push_back(r.text.str());
      return IMessageBox::ok;
    });
  }
  void TearDown() override { setMessageBoxAnswer({}); }
};

// An unknown type such as XYZ yields DDS_NONE without a message, and /TYPE wins over /ST in the
// row that has both. One command line can report several problems: /BOGUS with two files gives
// 24301 and 24302.
TEST_F(CmdLineFixture, KindsOfNewFilesAndMessages) {
  struct Row {
    const char* arguments;
    DDS_TYPES type;
    std::vector<unsigned long> messages;
  } rows[] = {
      {"", DDS_NONE, {}},
      {"/T prtf", DDS_PRTF, {}},
      {"-NEW", DDS_DSPF, {}},
      {"/SRCTYPE PF", DDS_PF, {}},
      {"/TYPE PRTF /ST PF", DDS_PRTF, {}},
      {"/T XYZ", DDS_NONE, {}},
      {"/N <QGPL/QDDSSRC>SCR1", DDS_NONE, {24306}},
      {"/N <MYLIB>SCR1", DDS_DSPF, {}},
      {"/BOGUS a.dds b.dds", DDS_NONE, {24301, 24302}},
      {"/GROUP G1", DDS_NONE, {24304}},
      {"/home/u/a.dds /T PF", DDS_PF, {}},
  };
  for (const Row& r : rows) {
    LumoCmdLine line{IString(r.arguments)};
    line.preProcess();
    EXPECT_EQ(line.fileType(), r.type) << r.arguments;
    EXPECT_EQ(line.messagesShown(), r.messages) << r.arguments;
  }
  // The rows expect four message ids in all, 24306, 24301, 24302 and 24304, and each has shown one
  // box. The check stands before the overlong path below, which reports a message of its own.
  EXPECT_EQ(boxes.size(), 4u);
  LumoCmdLine path{IString("/home/u/screens/a.dds")};
  path.preProcess();
  EXPECT_EQ(path.fileSpec().str(), "/home/u/screens/a.dds");
  EXPECT_EQ(path.targetSystem(), workstationFile);
  // A path too long for its field opens nothing and says so.
  LumoCmdLine tooLong{IString(std::string(300, 'a').c_str())};
  tooLong.preProcess();
  EXPECT_EQ(tooLong.fileSpec().str(), "");
  EXPECT_EQ(tooLong.messagesShown(), std::vector<unsigned long>{24307});
}

// Without /FX, /XD still sets the export directory, but /XR is not taken over and no conversion is
// specified. With /FX the records are stored, and "81x" is read as port 81.
TEST_F(CmdLineFixture, ConversionOptionsNeedFX) {
  shelltest::installWebConversion();
  {
    LumoCmdLine line{IString("/XR REC1 /XD C:\\exports")};
    line.preProcess();
    EXPECT_EQ(Settings::conversionSpecified(), 0);
    EXPECT_EQ(Settings::getExportDirectory().str(), "C:\\exports");
    EXPECT_NE(Settings::getRecordsToConvert().str(), "REC1");
  }
  LumoCmdLine line{IString("/FX list.txt /XR REC1 /XP 81x /NR /XL \" QGPL \"")};
  line.preProcess();
  EXPECT_EQ(Settings::conversionSpecified(), 1);
  EXPECT_EQ(Settings::getConversionString().str(), "list.txt");
  EXPECT_EQ(Settings::getRecordsToConvert().str(), "REC1");
  EXPECT_EQ(Settings::getxPortNumber(), 81u);
  EXPECT_EQ(Settings::runConversion(), 0);
  // These settings are static and outlive the test, so the conversion is switched off again for
  // whatever runs next.
  Settings::setConversionSpecified(0);
}

}  // namespace
