/*
 * Runs the shell's text, file-name and directory helpers over small tables of inputs and expected
 * results. The text rows build a fresh object for each case, because a call such as
 * addShiftOutInChar edits its object in place. The directory checks work on real temporary
 * directories and look at the disk as well as at the returned number.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "forms/formshell/strings.h"
#include "platform/testsupport/testsupport.h"

namespace {

TEST(RString, TakesResourceTextsAndDropsTheSeverityLetter) {
  EXPECT_EQ(RString(4208).str(), "Cannot undo");
  struct Case {
    const char* text;
    const char* sub3;
  } cases[] = {{"W Watch out", "  Watch out"}, {"E Broken", "  Broken"}, {"I Note", "  Note"},
               {"X Other", "X Other"},         {"E", "E"},               {"E ", "E "},
               {"Ex", "Ex"}};
  for (const Case& c : cases) {
    RString text{IString(c.text)};
    EXPECT_EQ(text.subString(3).str(), c.sub3) << c.text;
    RString same{IString(c.text)};
    EXPECT_EQ(same.subString(2).str(), c.text);
  }
}

// An empty and a null library both leave out the slash. The whole name keeps its blanks while the
// parts are trimmed, and the first slash divides, so "A/B/C" has the file "B/C".
TEST(TarsinFileName, SplitsLibraryAndFile) {
  struct Case {
    TarsinFileName name;
    const char* whole;
    const char* library;
    const char* file;
  } cases[] = {{TarsinFileName("SCREENS", ""), "SCREENS", "", "SCREENS"},
               {TarsinFileName("SCREENS", nullptr), "SCREENS", "", "SCREENS"},
               {TarsinFileName("SCREENS", "QGPL"), "QGPL/SCREENS", "QGPL", "SCREENS"},
               {TarsinFileName(" QGPL / SCREENS "), " QGPL / SCREENS ", "QGPL", "SCREENS"},
               {TarsinFileName("A/B/C"), "A/B/C", "A", "B/C"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.name.str(), c.whole);
    EXPECT_EQ(c.name.library().str(), c.library) << c.whole;
    EXPECT_EQ(c.name.fileName().str(), c.file) << c.whole;
  }
}

// Markers count towards the limit. With limit 6, "A", two markers and one character take 5 bytes
// and a second character would make 7, so the text ends there and the "B" is dropped too.
TEST(DString, ShiftMarkersAroundDoubleByteRunsWithinTheLimit) {
  const std::string so(1, DString::shiftOut), si(1, DString::shiftIn);
  const std::string k1 = "\x82\xA0", k2 = "\x82\xA2";  // two double-byte characters
  struct Case {
    std::string text;
    unsigned long limit;
    std::string expected;
  } cases[] = {
      {"PLAIN" + si + so, 80, "PLAIN" + si + so},  // no double-byte: untouched
      {"A" + k1 + k2 + "B", 80, "A" + so + k1 + k2 + si + "B"},
      {"A" + k1, 80, "A" + so + k1 + si},
      {"A" + k1 + k2 + "B", 6, "A" + so + k1 + si},  // cut: the run closed within 6
      {"A" + k1 + k2 + "B", 4, "A"},                 // no room for a character and its markers
      {k1 + "B", 5, so + k1 + si + "B"},
  };
  for (const Case& c : cases) {
    DString text{IString(c.text)};
    text.addShiftOutInChar(c.limit);
    EXPECT_EQ(text.str(), c.expected) << c.text << " limit " << c.limit;
    EXPECT_LE(text.str().size(), std::max<std::size_t>(c.limit, c.text.size()));
  }
  DString marked{IString("A" + so + k1 + si + "B")};
  EXPECT_EQ(marked.removeShiftOutInChar().str(), "A" + k1 + "B");
  // These markers enclose a single-byte "B", so they stay.
  DString single{IString("A" + so + "B" + si)};
  EXPECT_EQ(single.removeShiftOutInChar().str(), "A" + so + "B" + si);
}

TEST(Directories, CreatesEveryMissingLevelAndKnowsUntitledFiles) {
  testsupport::TempDir dir("formshell-dirs");
  const std::string target = dir.path().string() + "/b/c/";
  EXPECT_NE(createNewDirectory(target), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "b" / "c"));
  // A file in the way: refused, what was made before stays.
  testsupport::TempDir other("formshell-dirs");
  { std::ofstream(other.path() / "file") << "x"; }
  EXPECT_EQ(createNewDirectory(other.path().string() + "/file/sub"), 0);

  // The name needs a directory in front and must be exactly UNTITLED before its extension.
  EXPECT_EQ(isUntitledFile("C:\\work\\UNTITLED.DDS"), 1);
  EXPECT_EQ(isUntitledFile("UNTITLED.DDS"), 0);
  EXPECT_EQ(isUntitledFile("C:\\work\\UNTITLEDX.DDS"), 0);
}

}  // namespace
