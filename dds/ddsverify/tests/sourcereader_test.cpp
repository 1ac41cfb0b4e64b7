#include <cstring>
#include <string>

#include "runfixture.h"

namespace {

class SourceReaderTest : public DdsRunObjects {
protected:
  void openReader(const std::string& source, uint8_t runMode = 1) {
    write("src.dds", source);
    info_.runMode = runMode;
    ddsSource = new ddsSourceInfo(info_, file_, nullptr, 0);
  }
};

TEST_F(SourceReaderTest, LinesArePaddedToEightyAndCutAtOneHundredTwo) {
  openReader("short\r\n" + std::string(120, 'x') + "\n" + std::string(90, 'y'));
  src_rec_info* r = ddsSource->readSourceLine(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->text), "short" + std::string(75, ' '));
  EXPECT_STREQ(r->lineNumber, "1");
  r = ddsSource->readSourceLine(0);
  EXPECT_EQ(std::string(r->text), std::string(102, 'x'));
  // The last line without a line end is delivered.
  r = ddsSource->readSourceLine(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->text), std::string(90, 'y'));
  EXPECT_EQ(ddsSource->readSourceLine(0), nullptr);
  EXPECT_TRUE(ddsSource->isAtEnd());
  EXPECT_TRUE(ddsSource->isEndOfData());
  EXPECT_EQ(ddsSource->readSourceLine(0), nullptr);
  EXPECT_EQ(ddsSource->getNumElements(), 3u);
}

// Sources far longer than one read of the file: every line arrives whole and
// in order wherever it falls, also while a second source is read in turn.
TEST_F(SourceReaderTest, LargeSourcesReadLineByLineEvenWhenTwoAreOpen) {
  auto lineText = [](int n, char fill) {
    const int length = (n * 37) % 125;  // 0 to 124: blank, padded and cut lines
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(fill + (n + i) % 20);
    return text;
  };
  auto sourceText = [&](int lines, char fill) {
    std::string text;
    for (int n = 1; n <= lines; ++n) text += lineText(n, fill) + (n % 3 == 0 ? "\r\n" : "\n");
    return text + lineText(lines + 1, fill);  // the last line has no line end
  };
  auto expected = [&](int n, char fill) {
    std::string text = lineText(n, fill).substr(0, 102);
    if (text.size() < 80) text.resize(80, ' ');
    return text;
  };
  constexpr int kLines = 3000;  // about 200 KB
  openReader(sourceText(kLines, 'A'));
  write("other.dds", sourceText(kLines, 'a'));
  ddsFileInfo otherInfo = info_;
  otherInfo.sourceName = path("other.dds");
  ddsSourceInfo other(otherInfo, file_, nullptr, 0);
  for (int n = 1; n <= kLines + 1; ++n) {
    SCOPED_TRACE(n);
    src_rec_info* r = ddsSource->readSourceLine(0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(std::string(r->text), expected(n, 'A'));
    if (n % 2 == 0) {
      r = other.readSourceLine(0);
      ASSERT_NE(r, nullptr);
      ASSERT_EQ(std::string(r->text), expected(n / 2, 'a'));
    }
  }
  EXPECT_EQ(ddsSource->readSourceLine(0), nullptr);
  EXPECT_TRUE(ddsSource->isEndOfData());
  EXPECT_EQ(ddsSource->getNumElements(), static_cast<unsigned long>(kLines + 1));
}


// A source read after a longer one reads in the room the first one filled:
// it gets its own lines and ends where its file ends, with nothing of the
// earlier file's bytes.
TEST_F(SourceReaderTest, ASourceAfterALongerOneSeesOnlyItsOwnLines) {
  std::string longText;
  for (int n = 0; n < 2000; ++n) longText += std::string(60, static_cast<char>('A' + n % 26)) + "\n";
  openReader(longText);
  int longLines = 0;
  while (ddsSource->readSourceLine(0)) ++longLines;
  EXPECT_EQ(longLines, 2000);
  delete ddsSource;
  ddsSource = nullptr;

  openReader("one\ntwo");
  src_rec_info* r = ddsSource->readSourceLine(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->text), "one" + std::string(77, ' '));
  r = ddsSource->readSourceLine(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->text), "two" + std::string(77, ' '));
  EXPECT_EQ(ddsSource->readSourceLine(0), nullptr);
  EXPECT_TRUE(ddsSource->isEndOfData());
}
// Whether a source carries prefixes is told by all its non-empty lines,
// whatever its first lines show.
TEST_F(SourceReaderTest, PrefixIsStrippedOnlyWhenEveryNonEmptyLineHasIt) {
  const std::string prefix = "000100240101";
  const std::string statement = ddsLine(6, "A          R REC");
  const struct {
    const char* what;
    std::string source;
    int prefixed;
  } cases[] = {
      {"every line", prefix + statement + "\r\n\n" + prefix + "\n", 1},
      {"empty lines before an unprefixed one", "\n\r\n" + statement + "\n" + prefix + "\n", 0},
      {"a later line without it", prefix + statement + "\n" + statement + "\n", 0},
      {"a first line of eleven digits", "00010024010\n", 0},
      {"a last line without a line end", prefix + "\n" + prefix + statement, 1},
      {"only empty lines", "\n\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openReader(c.source);
    EXPECT_EQ(ddsSource->stripsPrefix(), c.prefixed);
    delete ddsSource;
    ddsSource = nullptr;
  }
}

TEST_F(SourceReaderTest, StatementLinesSkipBlankAndCommentLinesWhichStillCount) {
  // A line of the form type alone (columns 7 to 80 blank), with or without
  // a sequence number, is a comment as an empty line is.
  openReader(ddsLine(6, "A") + "\n\n" + ddsLine(7, "* comment") + "\n" + "00100A\n" +
             ddsLine(6, "A          R REC") + "\n");
  src_rec_info* r = ddsSource->getSourceLine(nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->lineNumber, "5");
  EXPECT_EQ(ddsSource->currentLineNumber(), 5u);
  EXPECT_EQ(ddsSource->getSourceLine(nullptr), nullptr);
  EXPECT_EQ(ddsSource->getNumElements(), 5u);
  EXPECT_EQ(file_->fileComments, nullptr);  // comments make no records outside the workspace
}

TEST_F(SourceReaderTest, PeekThenRequeueDeliversTheSameLineOnce) {
  openReader(sourceOfLines(3));
  ddsSource->readSourceLine(0);
  src_rec_info* peek = ddsSource->readSourceLine(1);
  ASSERT_EQ(peek, &globalPeekRec);
  EXPECT_EQ(std::string(peek->text).substr(18, 5), "LINE2");
  EXPECT_STREQ(globalSourceRec.lineNumber, "1");  // the current line is unchanged
  EXPECT_EQ(ddsSource->currentLineNumber(), 1u);
  ddsSource->requeueSourceLine();
  src_rec_info* r = ddsSource->readSourceLine(0);
  ASSERT_EQ(r, &globalSourceRec);
  EXPECT_STREQ(r->lineNumber, "2");
  EXPECT_EQ(std::string(r->text).substr(18, 5), "LINE2");
  EXPECT_EQ(ddsSource->getNumElements(), 2u);
  EXPECT_STREQ(ddsSource->readSourceLine(0)->lineNumber, "3");
}

// The peek in place looks twice at the same line while it stays given back,
// leaves the current line alone, and the lines after it come in order.
TEST_F(SourceReaderTest, PeekInPlaceGivesTheNextLineBackUntilItIsRead) {
  openReader(sourceOfLines(2));
  ddsSource->readSourceLine(0);
  std::string_view next;
  for (int look = 0; look < 2; ++look) {
    ASSERT_TRUE(ddsSource->peekNextLine(next));
    EXPECT_EQ(next.substr(18, 5), "LINE2");
    EXPECT_STREQ(globalSourceRec.lineNumber, "1");
  }
  src_rec_info* r = ddsSource->readSourceLine(0);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->lineNumber, "2");
  EXPECT_EQ(std::string(r->text).substr(0, next.size()), std::string(next));
  EXPECT_EQ(ddsSource->getNumElements(), 2u);
  EXPECT_FALSE(ddsSource->peekNextLine(next));
  EXPECT_EQ(ddsSource->readSourceLine(0), nullptr);
}

TEST_F(SourceReaderTest, PrefixedSourceDropsTwelveCharacters) {
  const std::string prefix = "000100240101";
  openReader(prefix + ddsLine(6, "A          R REC") + "\n" + "000200240101\n" + prefix + "  " + "\n");
  EXPECT_EQ(ddsSource->stripsPrefix(), 1);
  src_rec_info* r = ddsSource->getSourceLine(nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(std::string(r->text), ddsLine(6, "A          R REC"));
  // The other two lines became blank lines: skipped, but counted.
  EXPECT_EQ(ddsSource->getSourceLine(nullptr), nullptr);
  EXPECT_EQ(ddsSource->getNumElements(), 3u);
}

// The kept lines (what the listing prints) stay whole and numbered after the
// source is read, however many lines it has: each as read, padded or cut.
TEST_F(SourceReaderTest, KeptLinesStayAsReadAcrossALargeSource) {
  auto lineText = [](int n) {
    std::string text = std::to_string(n);
    text.resize(static_cast<std::size_t>(n % 110), static_cast<char>('a' + n % 26));
    return text;
  };
  constexpr int kLines = 12000;  // more than 1 MB kept
  std::string source;
  for (int n = 1; n <= kLines; ++n) source += lineText(n) + "\n";
  openReader(source);
  while (ddsSource->readSourceLine(0)) {
  }
  ddsSourceInfo::LineView line;
  int n = 0;
  for (bool at = ddsSource->lineFromList(ddsSourceInfo::first, line); at;
       at = ddsSource->lineFromList(ddsSourceInfo::next, line)) {
    ++n;
    SCOPED_TRACE(n);
    std::string expected = lineText(n).substr(0, 102);
    if (expected.size() < 80) expected.resize(80, ' ');
    ASSERT_EQ(line.number, static_cast<unsigned>(n));
    ASSERT_EQ(std::string(line.text), expected);
  }
  EXPECT_EQ(n, kLines);
  // The copying form hands out the same line.
  ddsSourceLine copy;
  ASSERT_EQ(ddsSource->getSourceFromList(ddsSourceInfo::last, copy), 1);
  EXPECT_EQ(copy.number.str(), std::to_string(kLines));
  EXPECT_EQ(copy.text.length(), 80u);
}

// Lines whose end, length or bytes decide whether they are kept as plain
// text: each is read and kept as its bytes say wherever the byte that
// decides stands (past the first sixteen, just before or after the newline).
TEST_F(SourceReaderTest, EachLineIsKeptPlainOrConvertedByItsOwnBytes) {
  struct Case {
    std::string line;    // as written, without its newline
    std::string kept;    // its first characters as kept
    std::size_t length;  // of the kept text
    bool plain;
  };
  const std::string x102(102, 'x');
  const Case cases[] = {
      {std::string(20, 'z'), std::string(20, 'z'), 80, true},  // the next line opens with UTF-8
      {"\xC3\xA9" + std::string(30, 'a'), "", 80, false},
      {std::string(70, 'a') + "\xC3\xA9" "b", std::string(70, 'a'), 80, false},
      {std::string(40, 'x') + std::string(1, DDS_SHIFT_OUT) + "y", std::string(40, 'x'), 80, false},
      {x102 + "\r", x102, 102, true},
      {x102 + "x", x102, 102, false},  // cut
      {"ab\rcd", "ab\rcd", 80, true},   // a CR inside the line stays
      {"", "", 80, true},
      {std::string(95, 'q') + "\xE2\x82\xAC", std::string(95, 'q'), 96, false},  // last before the newline
  };
  std::string source = "first\n";
  for (const Case& c : cases) source += c.line + "\n";
  for (int n = 0; n < 3; ++n) source += std::string(60, 'f') + "\n";  // more of the file behind the cases
  openReader(source);
  while (ddsSource->readSourceLine(0)) {
  }
  ddsSourceInfo::LineView line;
  ASSERT_TRUE(ddsSource->lineFromList(ddsSourceInfo::first, line));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(ddsSource->lineFromList(ddsSourceInfo::next, line));
    EXPECT_EQ(line.text.size(), c.length);
    EXPECT_EQ(line.text.substr(0, c.kept.size()), c.kept);
    EXPECT_EQ(line.plain, c.plain);
    if (c.plain) {
      const std::size_t end = c.line.size() - (!c.line.empty() && c.line.back() == '\r' ? 1 : 0);
      EXPECT_EQ(line.text.substr(end).find_first_not_of(' '), std::string_view::npos);  // padded with blanks
    }
  }
}

// The length the scanners take of the current line (known when the line is
// kept or looked at ahead) ends at a zero byte in it, as the line's text does.
TEST_F(SourceReaderTest, CurrentLineLengthEndsAtAZeroByte) {
  std::string source = "first\n";
  source += std::string("AB\0CD", 5) + "\n" + std::string(90, 'n') + "\n" + std::string("EF\0", 3) + "\n";
  for (int n = 0; n < 3; ++n) source += std::string(60, 'f') + "\n";
  openReader(source);
  ddsSource->readSourceLine(0);
  std::string_view next;
  ASSERT_TRUE(ddsSource->peekNextLine(next));
  EXPECT_EQ(next, "AB");
  const int expected[] = {2, 90, 2, 80};
  for (const int length : expected) {
    SCOPED_TRACE(length);
    src_rec_info* r = ddsSource->readSourceLine(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SourceTextLength(r->text), length);
  }
}

TEST_F(SourceReaderTest, ListCursorWalksAndStopsAtBothEnds) {
  openReader(sourceOfLines(3));
  while (ddsSource->readSourceLine(0)) {
  }
  ddsSourceLine line;
  EXPECT_EQ(ddsSource->getSourceFromList(ddsSourceInfo::first, line), 1);
  EXPECT_EQ(line.number.str(), "1");
  EXPECT_EQ(ddsSource->getSourceFromList(ddsSourceInfo::next, line), 1);
  EXPECT_EQ(ddsSource->getSourceFromList(ddsSourceInfo::current, line), 1);
  EXPECT_EQ(line.number.str(), "2");
  EXPECT_EQ(ddsSource->getSourceFromList(ddsSourceInfo::last, line), 1);
  EXPECT_EQ(line.number.str(), "3");
  EXPECT_EQ(ddsSource->getSourceFromList(ddsSourceInfo::next, line), 0);
  EXPECT_EQ(ddsSource->isCursorValid(), 0);
  EXPECT_EQ(ddsSource->setCursorPosition(ddsSourceInfo::first), 1);
  EXPECT_EQ(ddsSource->setCursorPosition(ddsSourceInfo::previous), 0);
}

TEST_F(SourceReaderTest, MissingFileLeavesTheReaderInactive) {
  info_.sourceName = path("nope.dds");
  info_.runMode = 1;
  ddsSource = new ddsSourceInfo(info_, file_, nullptr, 0);
  EXPECT_EQ(ddsSource->isActive(), 0);
  EXPECT_EQ(ddsSource->readSourceLine(0), nullptr);
  EXPECT_TRUE(ddsSource->isAtEnd());
}

TEST_F(SourceReaderTest, EditorModeWithoutContextDeliversNothing) {
  openReader(sourceOfLines(2), 2);
  EXPECT_EQ(ddsSource->isActive(), 0);
  EXPECT_EQ(ddsSource->getSourceLine(nullptr), nullptr);
  EXPECT_EQ(ddsSource->checkQuilletInterrupt(), 0);
}

TEST_F(SourceReaderTest, LineQueries) {
  const ddsSourceLine comment("1", ddsLine(7, "*%%TS"));
  EXPECT_TRUE(comment.isComment());
  EXPECT_TRUE(comment.isSpecialComment());
  EXPECT_EQ(comment.getCommentText().length(), 73u);
  EXPECT_FALSE(ddsSourceLine("1", ddsLine(7, "*%%%X")).isSpecialComment());
  EXPECT_TRUE(ddsSourceLine("1", ddsLine(17, "R")).isRecordSpec());
  EXPECT_TRUE(ddsSourceLine("1", " \t ").isBlank());
  EXPECT_TRUE(ddsSourceLine("1", "").isBlank());
  EXPECT_EQ(ddsSourceLine("1", "  *ab").getCommentText().str(), std::string(73, ' '));
}

}  // namespace
