// The import dialog's host lists, names and messages, without a host: the
// display-file selections, the children text, the record-format entries,
// the name checks, the part file names and the message of each code.
#include "gui/kapedesign/import/importdialog.h"

#include "gui/kapedesign/mainids.h"
#include "platform/testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace kapedesign;

// A selection is the file name or pattern padded to ten columns, then the library: PAY* takes six
// blanks before LIB. A slash with nothing after it selects *ALL, as no slash does.
TEST(ImportHostLists, SelectionsAndChildren) {
  EXPECT_EQ(displayFileSelection("LIB"), "*ALL      LIB");
  EXPECT_EQ(displayFileSelection("LIB/"), "*ALL      LIB");
  EXPECT_EQ(displayFileSelection("LIB/PAY*"), "PAY*      LIB");
  // The children come as ten-column names, and each is written out with one blank after it. Blank
  // or empty input gives an empty text, without the 0/0 in front.
  EXPECT_EQ(childrenText("APPLIB    QGPL      "), "0/0 APPLIB QGPL ");
  EXPECT_EQ(childrenText("          "), "");
  EXPECT_EQ(childrenText(""), "");
}

TEST(ImportHostLists, RecordFormatEntries) {
  // The list holds eleven characters for each format, ten of name and one of kind, so these 22
  // give A of kind S and B of kind C. Each format also takes its follower's name and kind; the
  // last has none and gets an empty name and a single blank as kind. Text shorter than one entry
  // gives no formats.
  const std::vector<RecordFormat> two = recordFormatsOf("A         SB         C");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].name, "A");
  EXPECT_EQ(two[0].nextName, "B");
  EXPECT_EQ(two[0].nextKindCode, "C");
  EXPECT_EQ(two[0].kindName, "SFL");
  EXPECT_EQ(two[1].nextName, "");
  EXPECT_EQ(two[1].nextKindCode, " ");
  EXPECT_EQ(two[1].supported, "?");
  EXPECT_EQ(recordEntry(two[0]), "A         SB         C");
  EXPECT_TRUE(recordFormatsOf("SHORT").empty());
  EXPECT_TRUE(recordFormatsOf("").empty());
  // The code is matched whole: RS begins with a known letter and is still UNKNOWN.
  struct Kind {
    const char* code;
    const char* name;
    bool importable;
  } kinds[] = {{"R", "RECORD", true}, {"S", "SFL", true}, {"W", "WINDOW", true}, {"B", "MNUBAR", true},
               {"C", "SFLCTL", false}, {"P", "PULLDWN", false}, {"Z", "UNKNOWN", false}, {"RS", "UNKNOWN", false}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(recordKindName(k.code), k.name) << k.code;
    EXPECT_EQ(isImportableKind(k.code), k.importable) << k.code;
  }
}

TEST(ImportHostLists, NameChecks) {
  struct Case {
    int kind;
    const char* name;
    // The results expected of validateHostName and validateHostEntry, 0 where the name passes.
    // They differ for special values: **LIBL under kind 2 and **ALL under kind 3 pass only as
    // entries. Kinds 0 and 5, on either side of 1 to 4, give 229 whatever the name.
    int name_, entry;
  } cases[] = {
      {1, "DEVHOST", 0, 0},     {1, "dev-host.example", 0, 0}, {1, "BAD NAME", 226, 226},
      {2, "APPLIB", 0, 0},      {2, "\"my lib\"", 226, 226},  {2, "\"MYLIB\"", 0, 0},
      {2, "**LIBL", 226, 0},    {3, "**ALL", 226, 0},         {3, "**LIBL", 226, 226},
      {4, "TOOLONGNAME1", 226, 226}, {0, "X", 229, 229},      {5, "X", 229, 229},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(validateHostName(c.kind, c.name), c.name_) << c.kind << " " << c.name;
    EXPECT_EQ(validateHostEntry(c.kind, c.name), c.entry) << c.kind << " " << c.name;
  }
  // The value is trimmed and put in capitals in the caller's string, so a variable is needed here.
  std::string name = " *libl\t";
  EXPECT_TRUE(specialLibraryValue(name));
  EXPECT_EQ(name, "*LIBL");
  name = "APPLIB";
  EXPECT_FALSE(specialLibraryValue(name));
}

TEST(ImportHostLists, PartFilesAreNumberedUntilFree) {
  EXPECT_EQ(partFileStem("ORDER ENTRY"), "ORDERENT");
  EXPECT_EQ(partFileStem("OrderEntry1"), "OrderEnt");
  EXPECT_EQ(partFileStem("AB"), "AB000000");
  testsupport::TempDir dir{"partfiles"};
  // The stream below makes no folders: without CTRL the taken files would silently not be written,
  // and AB000000 would still be free.
  fs::create_directories(dir.path() / "CTRL");
  const std::string d = dir.path().string();
  EXPECT_EQ(fs::path(makePartFilePath(d, "AB")).filename(), "AB000000.ODF");
  for (const char* taken : {"AB000000", "AB000001", "AB000002", "AB000003", "AB000004", "AB000005", "AB000006",
                            "AB000007", "AB000008", "AB000009"})
    std::ofstream(dir.path() / "CTRL" / (std::string(taken) + ".ODF")) << "x";
  // With 0 to 9 taken the number grows to two digits inside the zero padding, so the stem stays at
  // eight characters.
  EXPECT_EQ(fs::path(makePartFilePath(d, "AB")).filename(), "AB000010.ODF");
}

TEST(ImportHostLists, MessagesOfCodes) {
  struct Case {
    // The low 16 bits hold the error and the bits above them what it concerns: error 10 with 3, 5
    // or 11 above it names the library, the file or the record format. A failure prints the joined
    // number, so 10 with 3 shows as 196618.
    unsigned long code, id;
    int severity;
    HostErrorMessage::Insert insert;
  } cases[] = {
      {0, 0, 1, HostErrorMessage::none},
      {1, 0, 1, HostErrorMessage::none},
      {32, 0, 1, HostErrorMessage::none},
      {228 | 3ul << 16, kapetext::kNothingWasFound, 2, HostErrorMessage::none},
      {10 | 3ul << 16, kapetext::kLibraryWasNotFound, 1, HostErrorMessage::library},
      {10 | 5ul << 16, kapetext::kDisplayFileWasNotFound, 1, HostErrorMessage::file},
      {10 | 11ul << 16, kapetext::kRecordFormatWasNotFound, 1, HostErrorMessage::record},
      {29 | 11ul << 16, kapetext::kRecordFormatCannotImported, 1, HostErrorMessage::record},
      {13, 4714, 1, HostErrorMessage::fileAndLibrary},
      {24160, kapetext::kHostAnswered, 1, HostErrorMessage::code},
      {30 | 11ul << 16, kapetext::kImportFailed, 1, HostErrorMessage::none},
      {65535 | 11ul << 16, kapetext::kImportFailed, 1, HostErrorMessage::none},
  };
  for (const Case& c : cases) {
    const HostErrorMessage m = hostErrorMessage(c.code);
    EXPECT_EQ(m.id, c.id) << c.code;
    // Severity and insert matter only when there is a message; codes 0, 1 and 32 are checked for
    // the zero id alone.
    if (c.id) {
      EXPECT_EQ(m.severity, c.severity) << c.code;
      EXPECT_EQ(m.insert, c.insert) << c.code;
    }
  }
}
