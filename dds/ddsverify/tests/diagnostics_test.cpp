/*
 * Feeds messages to the diagnostics collector over small made-up sources and checks what it keeps
 * in memory and what it writes to the listing, the events file and standard error. openRun
 * prepares the source and the outputs; addErrorMessage, which takes the line as text, collects;
 * generateListing or severeError then puts the messages in order and writes them. The tests read
 * src.lst and src.evt back, so they see the order and form of the real output.
 */
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/toolbase.h"
#include "dds/ddsverify/ddsmessages.h"
#include "runfixture.h"

namespace {

class DiagnosticsTest : public DdsRunObjects {
protected:
  // (line, message number) of the ERROR records of the events file.
  std::vector<std::pair<int, int>> errorRecords() const {
    std::vector<std::pair<int, int>> records;
    const std::string text = read("src.evt");
    const std::regex error(R"(ERROR 1 1 \d \d+ (\d+) \d+ \d+ \d+ DDS(\d{4}) )");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), error); it != std::sregex_iterator(); ++it)
      records.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return records;
  }
};

TEST_F(DiagnosticsTest, DiagnosticsAreWrittenByLineThenPositionThenNumber) {
  openRun(sourceOfLines(4));
  ddsDiags->addErrorMessage(88, 0, 0, "3");
  ddsDiags->addErrorMessage(89, 20, 2, "3");
  ddsDiags->addErrorMessage(84, 10, 1, "3");
  ddsDiags->addErrorMessage(85, 0, 0, "3");
  ddsDiags->addErrorMessage(88, 10, 1, "3");
  ddsDiags->addErrorMessage(89, 0, 0, "1");
  ddsDiags->addErrorMessage(90, 5, 5, "0000002.00");
  ddsDiags->generateListing();
  const std::vector<std::pair<int, int>> expected = {
      {1, 89}, {2, 90}, {3, 84}, {3, 88}, {3, 89}, {3, 85}, {3, 88}};
  EXPECT_EQ(errorRecords(), expected);
  EXPECT_EQ(ddsDiags->getMessagesWritten(), 7);
  EXPECT_EQ(ddsDiags->getSeverityCount(1), 1);  // 84 is a warning
  // The argument is the severity divided by ten. Two of 88, two of 89 and one of 90 make the five
  // of severity 20, and 1 + 5 + 1 gives the seven messages written.
  EXPECT_EQ(ddsDiags->getSeverityCount(2), 5);
  EXPECT_EQ(ddsDiags->getSeverityCount(3), 1);  // 85 is severe
  EXPECT_EQ(ddsDiags->getHighestSeverity(), 30);
}

// Two of the five lines are read first, so the current line is 2. Empty text, "0" and text that is
// no number all fall back to it, while " 4" is taken as 4 in spite of its leading blank.
TEST_F(DiagnosticsTest, EmptyOrZeroLineMeansTheCurrentLine) {
  openRun(sourceOfLines(5), false);
  ddsSource->readSourceLine(0);
  ddsSource->readSourceLine(0);
  for (const char* line : {"", "0", "abc", " 4"}) ddsDiags->addErrorMessage(88, 0, 0, line);
  ASSERT_EQ(ddsDiags->diagnostics().size(), 4u);
  EXPECT_EQ(ddsDiags->diagnostics()[0].line, 2u);
  EXPECT_EQ(ddsDiags->diagnostics()[1].line, 2u);
  EXPECT_EQ(ddsDiags->diagnostics()[2].line, 2u);
  EXPECT_EQ(ddsDiags->diagnostics()[3].line, 4u);
}

TEST_F(DiagnosticsTest, CollectionStopsAfterAThousandWithMessage30) {
  openRun(sourceOfLines(3), false);
  ddsSource->readSourceLine(0);
  ddsSource->readSourceLine(0);
  for (int i = 0; i < 1005; ++i) ddsDiags->addErrorMessage(84, 0, 0, "1");
  ddsDiags->addErrorMessage(85, 0, 0, "1");  // still raises the severity
  const auto& collected = ddsDiags->diagnostics();
  ASSERT_EQ(collected.size(), 1001u);
  EXPECT_EQ(collected.back().messageNumber, 30u);
  EXPECT_EQ(collected.back().line, 2u);
  EXPECT_EQ(collected.back().length, 0u);
  EXPECT_EQ(ddsDiags->getMessagesAdded(), 1006);
  EXPECT_EQ(ddsDiags->getHighestSeverity(), 30);
}

// Adding the message raises the severity to 50 and returns normally; the exception comes from
// writeError, and the count for severity 50 still stands after it.
TEST_F(DiagnosticsTest, TerminalMessageRaisesTheSeverityAndEndsTheCompileWhenWritten) {
  openRun(sourceOfLines(2));
  ddsDiags->addErrorMessage(28, 0, 0, "1");
  EXPECT_EQ(ddsDiags->getHighestSeverity(), 50);
  try {
    ddsDiags->writeError(ddsErrorInfo(1, 28, 0, 0));
    ADD_FAILURE() << "no exception";
  } catch (const ExcInfo& e) {
    EXPECT_EQ(e.errorId(), ddsDiagnostics::kTerminalException);
  }
  EXPECT_EQ(ddsDiags->getSeverityCount(5), 1);
}

// The listing shows the fallback under its own number, DDS0008, while the events record keeps
// 9876. Position 3 with length 2 becomes columns 4 to 5, since positions count from 0 and columns
// from 1. The severity of 20 is known only once the message is written.
TEST_F(DiagnosticsTest, MessageMissingFromTheLibraryGetsTheFallbackText) {
  openRun(sourceOfLines(2));
  ddsDiags->addErrorMessage(9876, 3, 2, "2");
  EXPECT_EQ(ddsDiags->getHighestSeverity(), 0);  // unknown: no severity yet
  ddsDiags->generateListing();
  const std::string listing = read("src.lst");
  EXPECT_NE(listing.find("*DDS0008:   20 Text not available for message DDS9876."), std::string::npos);
  EXPECT_NE(read("src.evt").find("ERROR 1 1 1 2 2 4 2 5 DDS9876 E 20 39 Text not available for message DDS9876.\r\n"),
            std::string::npos);
  EXPECT_EQ(ddsDiags->getHighestSeverity(), 20);
}

// The mark is set as the message is added; no listing has to be written for it.
TEST_F(DiagnosticsTest, SourceDroppedMessagesMarkTheFile) {
  openRun(sourceOfLines(1));
  ddsDiags->addErrorMessage(88, 0, 0, "1");
  EXPECT_FALSE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
  ddsDiags->addErrorMessage(7482, 0, 0, "1");
  EXPECT_TRUE(file_->fileFlagsA & FFA_SOURCE_DROPPED);
}

TEST_F(DiagnosticsTest, SevereErrorWritesTheCollectedDiagnosticsFirst) {
  openRun(sourceOfLines(2));
  ddsDiags->addErrorMessage(84, 0, 0, "2");
  ddsDiags->severeError(13);
  const std::vector<std::pair<int, int>> expected = {{2, 84}, {0, 13}};
  EXPECT_EQ(errorRecords(), expected);
  EXPECT_NE(read("src.evt").find("ERROR 1 1 0 0 0 0 0 0 DDS0013 T 50 "), std::string::npos);
}

// A terminal diagnostic in the middle of the listing still ends the compile,
// but only after every line and diagnostic is written; the end of the run
// then adds its own message without writing the source section again.
TEST_F(DiagnosticsTest, TerminalDiagnosticLosesNothingAndTheSectionIsWrittenOnce) {
  openRun(sourceOfLines(4));
  ddsDiags->addErrorMessage(88, 0, 0, "3");
  ddsDiags->addErrorMessage(28, 0, 0, "2");  // terminal (B)
  ddsDiags->addErrorMessage(84, 0, 0, "4");
  EXPECT_THROW(ddsDiags->generateListing(), ExcInfo);
  // The section has already been written, so severeError has to bring this one out: its record
  // stands after {4, 84} and before {0, 13}.
  ddsDiags->addErrorMessage(85, 0, 0, "4");  // collected after the first listing
  ddsDiags->severeError(13);
  const std::vector<std::pair<int, int>> expected = {{2, 28}, {3, 88}, {4, 84}, {4, 85}, {0, 13}};
  EXPECT_EQ(errorRecords(), expected);
  const std::string listing = read("src.lst");
  const std::string title = getDDSMsgText3(22).str();
  EXPECT_NE(listing.find("LINE4"), std::string::npos);
  // The search from the front and the search from the back end at the same place, so the title
  // does not stand there twice.
  EXPECT_EQ(listing.find(title), listing.rfind(title));
}

// Message 84 covers positions 46 to 47, inside the 44 to 48 of message 88, so its marker needs a
// second marker line. Message 85 has no place in the line: it gets a blank marker and comes last.
TEST_F(DiagnosticsTest, ListingShowsMarkersAndMessagesUnderTheirLine) {
  openRun(sourceOfLines(3));
  ddsDiags->addErrorMessage(85, 0, 0, "2");
  ddsDiags->addErrorMessage(84, 46, 2, "2", "NAME");
  ddsDiags->addErrorMessage(88, 44, 5, "2");
  ddsDiags->addErrorMessage(89, 10, 3, "2");
  ddsDiags->generateListing();

  auto header = [](int number, char marker, int severity) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "*DDS%04d: %c %02d ", number, marker, severity);
    return std::string(buffer);
  };
  // A position stands 10 places further right on a marker line: 10 goes to 20, 44 to 54 and 46 to
  // 56.
  std::string markers1 = "*====>" + std::string(84, ' ');
  markers1.replace(20, 3, "aaa");
  markers1.replace(54, 5, "bbbbb");
  std::string markers2 = "*====>" + std::string(84, ' ');
  markers2.replace(56, 2, "cc");
  const std::string body =
      "\n" + getDDSMsgText3(22).str() + "\n\n" +
      "       1  " + ddsLine(19, "LINE1") + "\n" +
      "       2  " + ddsLine(19, "LINE2") + "\n" +
      markers1 + "\n" + markers2 + "\n" +
      header(89, 'a', 20) + getDDSMsgText3(89).str() + "\n" +
      header(88, 'b', 20) + getDDSMsgText3(88).str() + "\n" +
      header(84, 'c', 10) + getDDSMsgText3(84, "NAME").str() + "\n" +
      header(85, ' ', 30) + getDDSMsgText3(85).str() + "\n" +
      "\n" +
      "       3  " + ddsLine(19, "LINE3") + "\n" +
      "\n" + getDDSMsgText3(23).str() + "\n";
  const std::string listing = read("src.lst");
  const std::string headings = getDDSMsgText3(20).str() + "\n" + getDDSMsgText3(21).str() + "\n";
  const std::size_t start = listing.find(headings);
  ASSERT_NE(start, std::string::npos);
  // Compares all the rest of the file, so an extra line after the closing message fails as well.
  EXPECT_EQ(listing.substr(start + headings.size()), body);
  EXPECT_EQ(listing[0], '\f');
}

// The loop adds one message more than there are marker characters, so the last must take the first
// character again; IString counts from 1, so [1] is that first character.
TEST_F(DiagnosticsTest, MarkersRepeatWhenALineHasMoreMessagesThanMarkerCharacters) {
  openRun(sourceOfLines(1));
  const unsigned count = ddsDiags->markerText().length();
  for (unsigned i = 0; i <= count; ++i) ddsDiags->addErrorMessage(88, i, 1, "1");
  ddsDiags->generateListing();
  EXPECT_EQ(ddsDiags->diagnostics().back().marker, ddsDiags->markerText()[1]);
}

TEST_F(DiagnosticsTest, EmptySourceWritesOnlyItsDiagnostics) {
  openRun("");
  ddsDiags->generateListing();
  EXPECT_EQ(read("src.lst"), "");
  EXPECT_EQ(read("src.evt"), "");
  // Both runs write to the same two file names, so the first is closed before the next is opened.
  closeRun();
  // A diagnostic of the empty source (no record format) is written, not lost.
  openRun("");
  ddsDiags->addErrorMessage(88, 0, 0, "1");
  ddsDiags->generateListing();
  EXPECT_EQ(ddsDiags->getMessagesWritten(), 1);
  EXPECT_NE(read("src.lst").find("*DDS0088"), std::string::npos);
  EXPECT_EQ(errorRecords(), (std::vector<std::pair<int, int>>{{1, 88}}));
}

TEST_F(DiagnosticsTest, StandardErrorCopyAndEventsWithoutListing) {
  // Capturing starts before the run is opened and ends after generateListing, so the comparison
  // covers whatever the whole run sends to standard error. The message has its marker 'a' there
  // although the listing stays empty.
  testing::internal::CaptureStderr();
  openRun(sourceOfLines(1), true, 1, 0, 1);
  ddsDiags->addErrorMessage(88, 2, 2, "1");
  ddsDiags->generateListing();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "*DDS0088: a 20 " + getDDSMsgText3(88).str() + "\n");
  EXPECT_EQ(read("src.lst"), "");
  EXPECT_NE(read("src.evt").find("FILEID 1 1 0 "), std::string::npos);
  EXPECT_NE(read("src.evt").find("DDS0088"), std::string::npos);
}

// The texts kept once the library is held are the library's own, the same
// in every run and every thread; a number the library lacks is not kept
// and reads as the message look-up gives it.
TEST_F(DiagnosticsTest, MessageTextsKeptForTheProcessAreTheLibrarysTexts) {
  openRun(sourceOfLines(1));  // holds the message library
  constexpr unsigned long kNotInLibrary = 9999;
  const unsigned long numbers[] = {ddsmsg::kMsgMarkerText, ddsmsg::kMsgSourceHeading1,
                                   ddsmsg::kMsgExpandedSectionTitle, kNotInLibrary};
  for (unsigned long number : numbers) {
    SCOPED_TRACE(number);
    const IString expected = getDDSMsgText3(number);
    const IString& first = ddsMessageText(number);
    EXPECT_EQ(first.str(), expected.str());
    EXPECT_EQ(ddsMessageText(number).str(), expected.str());
    if (number != kNotInLibrary) {
      EXPECT_FALSE(expected.isEmpty());
      // The same address on a later call shows that the kept text is handed out, not a fresh copy.
      // Number 9999 is left out because nothing is kept for it.
      EXPECT_EQ(&ddsMessageText(number), &first);  // read once, then kept
    }
    std::string inThread;
    // The thread is joined before inThread is read, so the string needs no lock.
    std::thread([&] { inThread = ddsMessageText(number).str(); }).join();
    EXPECT_EQ(inThread, expected.str());
  }
}

}  // namespace
