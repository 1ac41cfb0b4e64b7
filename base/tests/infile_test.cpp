/*
 * Writes small text files and reads them back through InFile to pin down its line filters, its
 * line count and its end-of-file behaviour. Filters are set after opening and before the first
 * read. The count follows line feeds in the file, not the lines handed out.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tests/testdirs.h"

namespace {

class InFileTest : public ::testing::Test {
protected:
  std::string write(const std::string& content) {
    std::string path = (dir.path() / "input.txt").string();
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before the path is returned. A second call replaces the file.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // Every line lineRead hands out until the stream ends.
  static std::vector<std::string> readAll(InFile& in) {
    std::vector<std::string> lines;
    for (;;) {
      IString& line = in.lineRead();
      // The state is tested after the read, so a last line without a line feed would be dropped
      // here: it arrives together with eof. Texts given to this helper therefore end in a line
      // feed.
      if (in.fail() || in.eof()) break;
      lines.push_back(line.str());
    }
    return lines;
  }
  testsupport::TempDir dir{"toolbase"};
};

TEST_F(InFileTest, DropsBlankLinesAndCountsEveryPhysicalLine) {
  InFile in(write("first\n   \nthird\n"));
  EXPECT_EQ(in.lineRead().str(), "first");
  EXPECT_EQ(in.lineRead().str(), "third");
  // The skipped blank line counts too, so the second line returned is number 3.
  EXPECT_EQ(in.getLineNumber(), 3);
  in.lineRead();
  EXPECT_TRUE(in.eof());
}

TEST_F(InFileTest, FiltersByFlags) {
  // Four lines, the last ending in a carriage return and line feed. No case expects the carriage
  // return, not even those that keep blanks.
  const std::string text = "  // note\nab // not a comment\n   \n  keep  \r\n";
  struct Case {
    const char* name;
    bool noStrip, doubleSlash, noSkipBlank;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"defaults", false, false, false, {"// note", "ab // not a comment", "keep"}},
      {"comments dropped", false, true, false, {"ab // not a comment", "keep"}},
      {"blanks kept at the ends", true, false, false, {"  // note", "ab // not a comment", "  keep  "}},
      {"nothing filtered", true, false, true, {"  // note", "ab // not a comment", "   ", "  keep  "}},
      {"blank line kept, stripped", false, false, true, {"// note", "ab // not a comment", "", "keep"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InFile in(write(text));
    if (c.noStrip) in.setNoStripBlanks();
    if (c.doubleSlash) in.setSkipDoubleSlashLines();
    if (c.noSkipBlank) in.setNoSkipBlankLines();
    EXPECT_EQ(readAll(in), c.lines);
    // Filtering never alters the count: two lines or four may come back, and it is still 4.
    EXPECT_EQ(in.getLineNumber(), 4);
  }
}

TEST_F(InFileTest, LastLineWithoutLineFeedEndsTheReading) {
  InFile in(write("one\ntwo"));
  EXPECT_EQ(in.lineRead().str(), "one");
  EXPECT_EQ(in.lineRead().str(), "two");
  EXPECT_TRUE(in.eof());
  // Only "one" is closed by a line feed, so the count stays at 1 although two lines were read.
  EXPECT_EQ(in.getLineNumber(), 1);
}

TEST_F(InFileTest, OpenResetsAndMissingFileFails) {
  InFile in;
  EXPECT_FALSE(in.open((dir.path() / "missing.txt").string()));
  const std::string path = write("a\nb\n");
  EXPECT_TRUE(in.open(path));
  EXPECT_EQ(in.getFileName().str(), path);
  in.lineRead();
  // Without a name the current file is opened again: the count returns to 0 and reading restarts
  // at "a".
  EXPECT_TRUE(in.open());
  EXPECT_EQ(in.getLineNumber(), 0);
  EXPECT_EQ(in.lineRead().str(), "a");
}

}  // namespace
