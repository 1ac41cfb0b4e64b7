// The executable part definitions reader: header keys, part lines, line
// ends and the format errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "runtime/apprun/definitions.h"
#include "runtime/apprun/partfactory.h"
#include "runtime/partrun/partlibrary.h"
#include "runtime/apprun/vuvrt.h"

using apprun::Definitions;
using apprun::DefinitionsReader;

namespace {

// The two answer codes of one reading, kept beside the definitions it filled. A parts value of -1
// means that the header was refused and readParts was not called, so tests can tell that from a
// refusal of the parts.
struct Loaded {
  std::int32_t header;
  std::int32_t parts;
  Definitions definitions;
};

// Writes the content to a file and runs both reading steps on it, the parts after an accepted
// header. The binary mode keeps "\r\n" and missing line ends exactly as a test wrote them. The
// output stream is a temporary, closed at the end of its statement, so the whole text is on disk
// before the reader opens the file.
Loaded load(const std::string& content) {
  testsupport::TempDir dir("duv");
  const auto file = dir.path() / "ORDER.DUV";
  std::ofstream(file, std::ios::binary) << content;
  Loaded result{};
  DefinitionsReader reader(result.definitions);
  result.header = reader.readHeader(file.string());
  result.parts = result.header == 0 ? reader.readParts() : -1;
  return result;
}

// Both arguments must bring their own line feeds, since none is added between the pieces. The
// comment line in front means that every text built here also needs the reader to skip a comment
// before the signature line.
std::string withHeader(const std::string& headerLines, const std::string& parts = "") {
  return "/ comment\nObjectDefinitionExecutable\n" + headerLines + "PartDefinitions\n" + parts;
}

}  // namespace

TEST(DefinitionsReader, HeaderLinesAnswerTheirCodes) {
  struct Case {
    const char* line;
    std::int32_t rc;
  };
  // The numbers after a key must agree with the rest of the line: "ActionLinkParts 2 10 11"
  // announces two ids and has two, while a third id gives 35. The length 18446744073709551619 is
  // 2^64 + 3; a 64-bit reading that wrapped around would get 3, just the length of "abc", and
  // accept the line.
  const Case cases[] = {
      {"NoMessageID", 0},
      {"NoMessageID and more words", 0},
      {"VersionNumber 250 0 3", 0},
      {"VersionNumber 250 0 3 9", 0},
      {"VersionNumber 250", 35},
      {"VersionNumber 1 2 3 4 5", 35},
      {"ActionLinkParts 0", 0},
      {"ActionLinkParts 2 10 11", 0},
      {"ActionLinkParts 2 10 11 12", 35},
      {"MessageBox 1 7 0 1 3 1", 35},  // seven words
      {"MessageBox 1 7 0 1 3 1 2", 0},
      {"MessageBox 1 7 0 1 3 1 2 9", 0},
      {"MessageBox 2 7 0 1 3 1 2", 35},
      {"MessageBox 3 7 0 1 3 1 2 9", 35},
      {"MessageReference 1 5 3 %&abc&%", 0},
      {"MessageReference 1 5 4 %&abc&%", 35},
      {"MessageReference 1 5 3 %&a&%c&%", 35},  // the text holds the closing delimiter
      {"MessageReference 2 5 3 %&abc&%", 35},
      {"MessageReference 1 5 3 abc", 35},
      {"MessageReference 1 5 3 %&abc", 35},                    // no end mark
      {"MessageReference 1 5 3 %&ab", 35},                     // cut
      {"MessageReference 1 5 3 &% %&abc&%", 35},               // an end mark before the text
      {"MessageReference 1 5 99 %&abc&%", 35},                 // a length beyond the line
      {"MessageReference 1 5 18446744073709551619 %&abc&%", 35},
      {"MessageReference 1 5 0 %&&%", 0},
      {"MessageReference 1 5 4 %&%abc&%", 0},                  // a text that begins with "%"
      {"MessageFile", 35},
      {"Unknown 1 2", 35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A fresh object for each row keeps the records of earlier lines out of this one.
    Definitions d;
    EXPECT_EQ(DefinitionsReader::parseHeaderLine(c.line, d), c.rc);
  }
}

TEST(DefinitionsReader, MessageReferencesReadTheirItemsText) {
  struct Case {
    const char* line;
    const char* text;
  };
  // The length counts the characters as they stand in the file, before the escapes are resolved:
  // "a&#%&nb&r" is 9 characters long and becomes a text of 6. Words after the closing delimiter
  // are ignored.
  const Case cases[] = {
      {"MessageReference 1 5 3 %&abc&%", "abc"},
      {"MessageReference 1 5 5 %&a b c&%", "a b c"},
      {"MessageReference 1 5 9 %&a&#%&nb&r&%", "a&%\nb\r"},  // the designer's escapes
      {"MessageReference 1 5 3 %&a&b&% and more", "a&b"},
      {"MessageReference 1 5 4 %&%abc&%", "%abc"},
      {"MessageReference 1 5 0 %&&%", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Definitions d;
    ASSERT_EQ(DefinitionsReader::parseHeaderLine(c.line, d), 0);
    // This must stop the test on a failure, because the next line reads element 0.
    ASSERT_EQ(d.messageReferences.size(), 1u);
    EXPECT_EQ(d.messageReferences[0].text, c.text);
  }
}

// Format 1 has no message id of its own and gets one from the box number, padded to four digits: 7
// gives "MSG0007". Format 2 ends with its id. With eight words, one value fewer than the nine-word
// line, moveable and applicationModal both come out as 1 and the last word is still the modality,
// here 2.
TEST(DefinitionsReader, MessageBoxFormatsFillTheirRecords) {
  Definitions d;
  ASSERT_EQ(DefinitionsReader::parseHeaderLine("MessageBox 1 7 0 1 3 1 2", d), 0);  // 8 words
  ASSERT_EQ(DefinitionsReader::parseHeaderLine("MessageBox 1 12 4 2 1 0 1 3", d), 0);
  ASSERT_EQ(DefinitionsReader::parseHeaderLine("MessageBox 2 8 5 3 2 1 3 ASKAGAIN", d), 0);
  ASSERT_EQ(d.messageBoxes.size(), 3u);
  const auto& eight = d.messageBoxes[0];
  EXPECT_EQ(eight.boxId, 7u);
  EXPECT_EQ(eight.icon, 1u);
  EXPECT_EQ(eight.buttons, 3u);
  EXPECT_EQ(eight.moveable, 1u);
  EXPECT_EQ(eight.applicationModal, 1u);
  EXPECT_EQ(eight.modality, 2u);
  EXPECT_EQ(eight.messageId, "MSG0007");
  const auto& nine = d.messageBoxes[1];
  EXPECT_EQ(nine.moveable, 0u);
  EXPECT_EQ(nine.applicationModal, 1u);
  EXPECT_EQ(nine.modality, 3u);
  EXPECT_EQ(nine.messageId, "MSG0012");
  const auto& second = d.messageBoxes[2];
  EXPECT_EQ(second.helpPanel, 5u);
  EXPECT_EQ(second.moveable, 1u);
  EXPECT_EQ(second.modality, 3u);
  EXPECT_EQ(second.messageId, "ASKAGAIN");
}

// The message file's name is the rest of the line, blanks included. Of "VersionNumber 250 0 3" the
// first number becomes the level and the third the language version. The action link parts are
// kept as text without their count, so "1 4" leaves "4".
TEST(DefinitionsReader, ReferencesFilesAndSwitchesAreKept) {
  const auto r = load(withHeader("MessageReference 1 5 5 %&a b c&%\nMessageFile my messages.txm\n"
                                 "VersionNumber 250 0 3\nActionLinkParts 1 4\nNoMessageID\n"));
  ASSERT_EQ(r.header, 0);
  ASSERT_EQ(r.definitions.messageReferences.size(), 1u);
  EXPECT_EQ(r.definitions.messageReferences[0].id, 5u);
  EXPECT_EQ(r.definitions.messageReferences[0].text, "a b c");
  EXPECT_EQ(r.definitions.messageFile, "my messages.txm");
  EXPECT_EQ(r.definitions.level, 250u);
  EXPECT_EQ(r.definitions.languageVersion, 3u);
  EXPECT_EQ(r.definitions.actionLinkParts, "4");
  EXPECT_FALSE(r.definitions.showMessageId);
}

TEST(DefinitionsReader, FilesAnswerTheirCodes) {
  // A part takes two lines. The first holds the class, a word, the part's id, its parent's id (0
  // for none), the number of children and their ids; the second is the record. This frame has id 1
  // and announces one child, id 2, which the button supplies.
  const std::string frame = "KAPESFrameWindow x 1 0 1 2\nMAIN MAIN 1\n";
  const std::string button = "KAPESPushButton x 2 1 0\nOK MAIN 2\n";
  struct Case {
    const char* what;
    std::string content;
    std::int32_t header;
    std::int32_t parts;
  };
  // An announced child that does not follow is no error, as the carriage return row shows with the
  // frame alone. The reverse is one: a part whose parent announced no children gives 35. The last
  // record needs its line feed too. Rows with a refused header expect -1 for the parts.
  const Case cases[] = {
      {"two parts", withHeader("", frame + button), 0, 0},
      {"carriage returns", "ObjectDefinitionExecutable\r\nPartDefinitions\r\n" + frame, 0, 0},
      {"first line with a trailing blank", "ObjectDefinitionExecutable \nPartDefinitions\n", 35, -1},
      {"no first line", "PartDefinitions\n", 35, -1},
      {"no part definitions line", "ObjectDefinitionExecutable\nNoMessageID\n", 35, -1},
      {"no line feed at all", "ObjectDefinitionExecutable", 35, -1},
      {"last line without line feed", withHeader("", frame + "KAPESPushButton x 2 1 0\nOK MAIN 2"), 0, 35},
      {"blank line after the last part", withHeader("", frame + "\n"), 0, 35},
      {"parent that names no part", withHeader("", frame + "KAPESPushButton x 2 9 0\nOK MAIN 2\n"), 0, 35},
      {"parent without children", withHeader("", "KAPESFrameWindow x 1 0 0\nMAIN MAIN\n" + button), 0, 35},
      {"header line too long", withHeader(std::string(10240, 'A') + "\n"), 35, -1},
      {"part line 2 too long", withHeader("", "KAPESFrameWindow x 1 0 0\n" + std::string(5120, 'B') + "\n"), 0,
       35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = load(c.content);
    EXPECT_EQ(r.header, c.header);
    EXPECT_EQ(r.parts, c.parts);
  }
}

// A part's parent is an index into the list, not the id from the file. LABEL names parent id 5,
// which stands at index 2. OK names id 1 and must get index 0, although SECOND with its own child
// was read in between. The comment line between the frame's two lines must not be taken for its
// record.
TEST(DefinitionsReader, PartsFindTheirParentsAndNames) {
  const auto r = load(withHeader("", "KAPESFrameWindow x 1 0 2 2 3\n/ between\nMAIN MAIN 1\n"
                                     "KAPESEntryField x 2 1 0\nNAME MAIN 2\n"
                                     "KAPESFrameWindow x 5 0 1 6\nSECOND SECOND\n"
                                     "KAPESStaticText x 6 5 0\nLABEL SECOND\n"
                                     "KAPESPushButton x 3 1 0\nOK MAIN\n"));
  ASSERT_EQ(r.parts, 0);
  const auto& parts = r.definitions.parts;
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].parent, -1);
  EXPECT_EQ(parts[1].parent, 0);
  EXPECT_EQ(parts[3].parent, 2);
  EXPECT_EQ(parts[4].parent, 0);  // not the most recent part with children
  EXPECT_EQ(parts[1].className, "KAPESEntryField");
  EXPECT_EQ(parts[1].name, "NAME");
  EXPECT_EQ(parts[1].windowName, "MAIN");
  EXPECT_EQ(parts[1].record, "NAME MAIN 2");
}

// A file that cannot be found has a code of its own, 24, apart from the 35 of a malformed one.
TEST(DefinitionsReader, MissingFileIsNotFound) {
  Definitions d;
  DefinitionsReader reader(d);
  EXPECT_EQ(reader.readHeader("/nonexistent/ORDER.DUV"), 24);
}

// Every definitions file the tests run applications from reads whole, and
// the part library restores every part's persistent part from its record.
TEST(DefinitionsReader, EveryFixtureReadsAndItsRecordsRestore) {
  namespace fs = std::filesystem;
  apprun::PartFactory factory({fs::path(FIXTURES), testsupport::buildPath("stage/lib")});
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(FIXTURES)) {
    if (entry.path().extension() != ".DUV") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    Definitions d;
    DefinitionsReader reader(d);
    // A failure here ends the whole test, so the fixtures after this one are not looked at; the
    // trace names the file.
    ASSERT_EQ(reader.readHeader(entry.path().string()), 0);
    ASSERT_EQ(reader.readParts(), 0);
    EXPECT_FALSE(d.parts.empty());
    for (const auto& part : d.parts) {
      partrun::PControl* made = nullptr;
      ASSERT_EQ(factory.createPersistent(part.className, &made), 0) << part.className;
      // The factory hands out a plain pointer, which the test owns from here on, so the part is
      // freed even when a later check fails.
      std::unique_ptr<partrun::PControl> persistent(made);
      EXPECT_NO_THROW(persistent->restore(part.record.c_str())) << part.className << ": " << part.record;
      // The id restored from the record must be the one the reader kept for the part, which ties
      // the two lines of a part together.
      EXPECT_EQ(persistent->partId(), part.id) << part.record;
    }
  }
  // Without a lower bound the test would pass on a directory with no definitions files, as the
  // loop would check nothing.
  EXPECT_GE(files, 10u);
}
