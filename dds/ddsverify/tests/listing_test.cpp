/*
 * Drives ddsListing through real files in a temporary directory and compares what arrives there
 * with what was written. Tests that read the file back build the listing in an inner block, so
 * that its destructor has run first; text may still sit in the writer's block until then. They
 * cover page breaks and titles, conversion to UTF-8, lines placed straight into the block, and
 * message wrapping in the file and on standard error. The last two check a file that cannot be
 * created and a page length that is too small.
 */
#include <cstring>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "dds/ddsverify/listing.h"
#include "dds/ddsverify/scanstate.h"
#include "platform/codepage/codepage.h"
#include "runenv.h"

namespace {

class ListingTest : public DdsTempDir {
protected:
  // Splits at newlines and drops whatever follows the last one: "a\nb" gives just "a". A final
  // line without its newline therefore shows up as a missing line.
  std::vector<std::string> lines(const std::string& name) const {
    std::vector<std::string> result;
    std::string text = read(name);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      result.push_back(text.substr(start, end - start));
    return result;
  }
};

TEST_F(ListingTest, PagesHoldTitleHeadingsAndBodyUpToThePageLength) {
  {
    // With five lines to a page, the title, an empty line and two headings leave room for one body
    // line. Three body lines thus need three pages, 15 lines in all.
    ddsListing listing(path("x.lst"), "/src/pay.dds", 0, 1, 5, 132, 80, ddsListing::sourceSection);
    ASSERT_TRUE(listing.isOpen());
    listing.newPage();
    for (const char* body : {"one", "two", "three"}) listing.writeLine(body);
    EXPECT_EQ(listing.pageNumber(), 3);
  }
  const std::string heading1 = getDDSMsgText3(20).str();
  const std::string heading2 = getDDSMsgText3(21).str();
  const std::vector<std::string> got = lines("x.lst");
  ASSERT_EQ(got.size(), 15u);
  const char* bodies[] = {"one", "two", "three"};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    const std::string& title = got[page * 5];
    ASSERT_EQ(title[0], '\f');  // the form feed shares the title's line
    EXPECT_NE(title.find("pay.dds"), std::string::npos);
    // Five blanks and one digit: the number fills a field of six characters.
    EXPECT_NE(title.find("     " + std::to_string(page + 1)), std::string::npos);
    EXPECT_EQ(title.find("XYXYXY"), std::string::npos);
    EXPECT_EQ(got[page * 5 + 1], "");
    EXPECT_EQ(got[page * 5 + 2], heading1);
    EXPECT_EQ(got[page * 5 + 3], heading2);
    EXPECT_EQ(got[page * 5 + 4], bodies[page]);
  }
}

// Lines are collected and written in blocks; a line with a character
// outside ASCII (or a shift-out) anywhere in it is converted to UTF-8, a
// plain one goes out as it stands.
TEST_F(ListingTest, EveryLineArrivesWholeInOrderAndConvertedWhereNotPlain) {
  std::vector<std::string> written;
  for (int length = 0; length <= 140; ++length) {
    std::string plain;
    // The first letter moves on with the length, so neighbouring lines differ and a lost or
    // swapped line is noticed.
    for (int i = 0; i < length; ++i) plain += static_cast<char>('A' + (length + i) % 26);
    written.push_back(plain);
    // The same line with one workstation character past ASCII, or one
    // shift-out, at each position.
    for (int at = 0; at < length; ++at) {
      for (const char odd : {'\xE9', static_cast<char>(DDS_SHIFT_OUT)}) {
        std::string line = plain;
        line[static_cast<std::size_t>(at)] = odd;
        written.push_back(line);
      }
    }
  }
  std::size_t bytes = 0;
  for (const std::string& line : written) bytes += line.size() + 1;
  // The loops give 141 plain lines and 19740 altered ones, 1878731 bytes with their newlines.
  ASSERT_GT(bytes, 1000000u);  // many blocks of the writer
  {
    // The page length lies far above the 19881 lines written, so no title or heading gets between
    // them.
    ddsListing listing(path("x.lst"), "a.dds", 0, 1, 1000000, 132, 80, ddsListing::noSection);
    ASSERT_TRUE(listing.isOpen());
    for (const std::string& line : written) listing.writeText(line);
  }
  const std::vector<std::string> got = lines("x.lst");
  ASSERT_EQ(got.size(), written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    // Plain lines pass through the converter here too, so the listing's unconverted path must
    // yield the same bytes as a conversion would.
    const std::string want = codepage::workstationToUtf8(written[i], DDS_SHIFT_OUT, DDS_SHIFT_IN);
    ASSERT_EQ(got[i], want) << "line " << i;
  }
}

// A writer may put a plain line together in the listing's own block: the
// lines so written break pages and blocks exactly where the same lines
// written as text do.
TEST_F(ListingTest, LinesPutTogetherInTheBlockArriveAsWrittenText) {
  std::vector<std::string> written;
  for (int i = 0; i < 30000; ++i) written.push_back(std::string(static_cast<std::size_t>(i % 120), 'A' + i % 26));
  {
    // Seven lines to a page leave three for the body after title, empty line and headings. The
    // 30000 lines fill 10000 pages, and as the first line of each is not placed, at most 20000 can
    // be.
    ddsListing asText(path("text.lst"), "a.dds", 0, 1, 7, 132, 80, ddsListing::sourceSection);
    ddsListing inPlace(path("place.lst"), "a.dds", 0, 1, 7, 132, 80, ddsListing::sourceSection);
    ASSERT_TRUE(asText.isOpen() && inPlace.isOpen());
    asText.newPage();
    inPlace.newPage();
    int placed = 0;
    for (const std::string& line : written) {
      asText.writeText(line);
      // A null result means the line cannot be placed here, and writePlainText must take it
      // instead. Otherwise the characters are copied and endPlainLine completes the line with the
      // same length; an empty line needs that call too, or it would be missing.
      if (char* to = inPlace.plainLineRoom(line.size())) {
        if (!line.empty()) std::memcpy(to, line.data(), line.size());
        inPlace.endPlainLine(line.size());
        ++placed;
      } else {
        inPlace.writePlainText(line);
      }
    }
    EXPECT_GE(placed, 19000);  // all but the first of each page (three a page) and a block's last
    EXPECT_EQ(inPlace.pageNumber(), asText.pageNumber());
  }
  const std::vector<std::string> text = lines("text.lst");
  const std::vector<std::string> place = lines("place.lst");
  ASSERT_EQ(place.size(), text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Title lines hold the time of their run.
    if (!text[i].empty() && text[i][0] == '\f') {
      ASSERT_FALSE(place[i].empty()) << "line " << i;
      EXPECT_EQ(place[i][0], '\f') << "line " << i;
      continue;
    }
    ASSERT_EQ(place[i], text[i]) << "line " << i;
  }
}

TEST_F(ListingTest, PageNumberIsRightAlignedInSixCharacters) {
  {
    ddsListing listing(path("x.lst"), "a.dds", 0, 1, 60, 132, 80, ddsListing::noSection);
    // Twelve pages give both one-digit and two-digit numbers: "    12" has four blanks before it,
    // "     1" has five.
    for (int i = 0; i < 12; ++i) listing.newPage();
  }
  const std::string text = read("x.lst");
  EXPECT_NE(text.find("    12"), std::string::npos);
  EXPECT_NE(text.find("     1"), std::string::npos);
}

TEST_F(ListingTest, MessagesWrapAtTheWidthUnderTheirText) {
  const std::string prefix = "*DDS7410: a 20 ";
  // The prefix has 15 characters, so 111 x's, a blank and five y's fill the 132 columns exactly.
  // One more letter must push the whole last word to the next line.
  const std::string exact = std::string(132 - prefix.size() - 6, 'x') + " yyyyy";  // 132 in all
  const std::string over = exact + "z";                                              // 133
  const std::string unbroken(300, 'w');
  {
    ddsListing listing(path("x.lst"), "a.dds", 0, 1, 255, 132, 80, ddsListing::noSection);
    listing.writeMessage(prefix, exact);
    listing.writeMessage(prefix, over);
    listing.writeMessage(prefix, unbroken);
  }
  const std::vector<std::string> got = lines("x.lst");
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[0], prefix + exact);
  // The blank before the moved word stays at the end of the first line; just the five y's are
  // taken off.
  EXPECT_EQ(got[1], prefix + exact.substr(0, exact.size() - 5));
  EXPECT_EQ(got[2], std::string(prefix.size(), ' ') + "yyyyyz");
  // A word longer than the room is cut at the width, and the wrapping ends.
  std::string joined;
  // At most 117 characters fit beside the prefix or its indent, so the 300 w's need at least three
  // lines. Cutting 15 characters off each and joining the rest must restore the word.
  for (std::size_t i = 3; i < got.size(); ++i) {
    EXPECT_LE(got[i].size(), 132u);
    joined += got[i].substr(prefix.size());
  }
  EXPECT_EQ(joined, unbroken);
}

TEST_F(ListingTest, StandardErrorCopyWrapsAtEightyAndIgnoresTheListingSwitch) {
  testing::internal::CaptureStderr();
  {
    // The two switches are the reverse of the other tests': the file is still created, but stays
    // empty.
    ddsListing listing(path("x.lst"), "a.dds", 1, 0, 60, 132, 80, ddsListing::noSection);
    listing.writeMessage("P ", "listing only");
    // Prefix, 70 letters and the blank make 73 columns; 20 more would pass 80, so the second word
    // moves down, indented by the prefix's two characters.
    listing.writeMessageStderr("P ", std::string(70, 'a') + " " + std::string(20, 'b'));
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "P " + std::string(70, 'a') + " \n  " + std::string(20, 'b') + "\n");
  EXPECT_TRUE(exists("x.lst"));
  EXPECT_EQ(read("x.lst"), "");
}

TEST_F(ListingTest, ListingThatCannotBeCreatedIgnoresEveryCall) {
  ddsListing listing(path("no/such/dir/x.lst"), "a.dds", 0, 1, 60, 132, 80, ddsListing::noSection);
  EXPECT_FALSE(listing.isOpen());
  listing.newPage();
  listing.writeLine("x");
  // The page number stays 0 although newPage was called.
  EXPECT_EQ(listing.pageNumber(), 0);
}

TEST_F(ListingTest, PageLengthBelowTheMinimumTakesTheDefault) {
  ddsListing listing(path("x.lst"), "a.dds", 0, 1, 0, 132, 80, ddsListing::sourceSection);
  EXPECT_EQ(listing.linesPerPage(), ddsListing::kDefaultLinesPerPage);
}

}  // namespace
