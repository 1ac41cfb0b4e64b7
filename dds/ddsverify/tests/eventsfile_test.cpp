/*
 * Writes events files with ddsEvents and compares what is on disk with the expected records. The
 * writers whose files are read back stand in inner blocks, so that they are destroyed, and their
 * output complete, before the test reads it. Time stamps differ from run to run and are either
 * masked or checked against the clock.
 */
#include <ctime>
#include <regex>
#include <string>

#include "dds/ddsverify/eventsfile.h"
#include "runenv.h"

namespace {

class EventsFileTest : public DdsTempDir {};

// Replaces every 14-digit time stamp by "T".
std::string withoutTimes(const std::string& text) {
  // The word boundaries on both sides leave longer runs of digits alone.
  return std::regex_replace(text, std::regex(R"(\b\d{14}\b)"), "T");
}

TEST_F(EventsFileTest, RecordsInTheFormatTheErrorListReads) {
  {
    ddsEvents events(path("run.evt"), 1);
    ASSERT_TRUE(events.isOpen());
    events.writeTimestampRec();
    events.writeProcessorRec();
    events.writeFileIDRec(1, "/src/my pay.dds");
    // Position 5 and length 3 become columns 6 to 8, and the 16 before the text is its length. The
    // percent sign must come through as it stands.
    events.writeErrorRec(1, ddsEvents::annotationChoose, 12, 5, 3, "DDS", 7410, 'E', 20, "Text 100% wrong.");
    events.writeErrorRec(1, ddsEvents::annotationChoose, 0, 0, 4, "DDS", 13, 'S', 30, "Ended.");
    events.writeErrorRec(1, ddsEvents::annotationChoose, 0, 7, 0, "DDS", 30, 'E', 20, "Many.");
    events.writeFileEndRec(1, 42);
  }
  EXPECT_EQ(withoutTimes(read("run.evt")),
            "TIMESTAMP 0 T\r\n"
            "PROCESSOR 1 0 1\r\n"
            "FILEID 1 1 0 15 /src/my pay.dds T 0\r\n"
            "ERROR 1 1 1 12 12 6 12 8 DDS7410 E 20 16 Text 100% wrong.\r\n"
            "ERROR 1 1 0 0 0 0 0 3 DDS0013 S 30 6 Ended.\r\n"
            "ERROR 1 1 2 0 0 8 0 8 DDS0030 E 20 5 Many.\r\n"
            "FILEEND 1 1 42\r\n");
}

// A 0 for the second argument still creates the file and reports it open; only the records are
// dropped.
TEST_F(EventsFileTest, DisabledWriterCreatesAnEmptyFile) {
  {
    ddsEvents events(path("off.evt"), 0);
    EXPECT_TRUE(events.isOpen());
    events.writeTimestampRec();
    events.writeErrorRec(1, ddsEvents::annotationChoose, 1, 1, 1, "DDS", 1, 'E', 20, "x");
  }
  EXPECT_TRUE(exists("off.evt"));
  EXPECT_EQ(read("off.evt"), "");
}

TEST_F(EventsFileTest, FileThatCannotBeCreatedLeavesTheWriterClosed) {
  ddsEvents events(path("missing/dir/run.evt"), 1);
  EXPECT_FALSE(events.isOpen());
  events.writeProcessorRec();  // ignored
}

TEST_F(EventsFileTest, OverlongTextIsCutAndTheRecordStaysWhole) {
  {
    ddsEvents events(path("long.evt"), 1);
    events.writeErrorRec(1, ddsEvents::annotation1, 3, 0, 0, "DDS", 1, 'E', 20, std::string(5000, 'x'));
  }
  const std::string text = read("long.evt");
  EXPECT_LT(text.size(), ddsEvents::kLineBufferSize);
  EXPECT_EQ(text.substr(text.size() - 3), "x\r\n");
  const std::regex shape(R"(ERROR 1 1 1 3 3 0 3 0 DDS0001 E 20 (\d+) (x+)\r\n)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(text, m, shape));
  // The length field must count the characters really written, not the 5000 handed in, or a reader
  // that goes by it would run past the record.
  EXPECT_EQ(std::stoul(m[1]), m[2].length());
}

TEST_F(EventsFileTest, SharedStreamIsUsedAndNeverClosed) {
  std::FILE* shared = std::fopen(path("shared.evt").c_str(), "wb");
  ASSERT_NE(shared, nullptr);
  ddsEvents::setSharedStream(shared);
  {
    ddsEvents first(path("ignored1.evt"), 1);
    first.writeProcessorRec();
  }
  {
    ddsEvents second(path("ignored2.evt"), 1);
    second.writeProcessorRec();
  }
  // Taken back before the stream is closed, so that no later writer is given a closed stream.
  ddsEvents::setSharedStream(nullptr);
  EXPECT_EQ(std::fputs("end\n", shared) >= 0, true);  // still open
  std::fclose(shared);
  EXPECT_EQ(read("shared.evt"), "PROCESSOR 1 0 1\r\nPROCESSOR 1 0 1\r\nend\n");
  EXPECT_FALSE(exists("ignored1.evt"));
}

// The time stamps are the local date and time, year to second, each field
// in its own places; a file name past the record's room is cut and its
// length field says how much the record holds.
TEST_F(EventsFileTest, HeaderTimeStampsAreTheLocalTimeAndLongNamesAreCut) {
  // The name alone is as long as the whole record buffer, so it cannot fit beside the other
  // fields.
  const std::string longName(ddsEvents::kLineBufferSize, 'n');
  const std::time_t before = std::time(nullptr);
  {
    ddsEvents events(path("head.evt"), 1);
    events.writeTimestampRec();
    events.writeFileIDRec(3, longName);
  }
  const std::time_t after = std::time(nullptr);
  const std::string text = read("head.evt");
  const std::regex shape(R"(TIMESTAMP 0 (\d{14})\r\nFILEID 1 3 0 (\d+) (n+) (\d{14}) 0\r\n)");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
  EXPECT_EQ(std::stoul(m[2]), m[3].length());
  EXPECT_LT(m[3].length(), longName.size());
  // Groups 1 and 4 are the stamps of the TIMESTAMP and the FILEID record. std::tm counts years
  // from 1900 and months from 0, hence the subtractions below.
  for (int stamp : {1, 4}) {
    const std::string digits = m[stamp];
    std::tm local{};
    local.tm_year = std::stoi(digits.substr(0, 4)) - 1900;
    local.tm_mon = std::stoi(digits.substr(4, 2)) - 1;
    local.tm_mday = std::stoi(digits.substr(6, 2));
    local.tm_hour = std::stoi(digits.substr(8, 2));
    local.tm_min = std::stoi(digits.substr(10, 2));
    local.tm_sec = std::stoi(digits.substr(12, 2));
    // A negative value lets mktime work out whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t written = std::mktime(&local);
    // The stamp must lie between the clock readings before and after the writing, with a second to
    // spare on each side.
    EXPECT_GE(written, before - 1) << digits;
    EXPECT_LE(written, after + 1) << digits;
  }
}

}  // namespace
