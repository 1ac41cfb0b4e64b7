/*
 * Plays a small run with one copied member against the events file writer and compares the file it
 * leaves, record by record. Source records map running statement numbers back to a source and a
 * line in it, and the message calls use that map to place their ERROR records. A file has to be
 * closed before it is read, because its contents reach the given path only then. The remaining
 * tests cover the forms of a source name and what happens when the file cannot be created.
 */
#include "rpg/rpgcheck/message/eventsfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/testsupport/testsupport.h"
#include "rpg/rpgcheck/message/messages.h"
#include "rpg/rpgcheck/core/sourcestack.h"

namespace rpgcheck {
namespace {

// Dates and times in the file change from run to run.
std::string without_stamps(const std::string& text) {
  // Replaces any fourteen digits in a row; the other numbers in the expected records are far
  // shorter, so only the stamps change. The replacement has fourteen characters too.
  return std::regex_replace(text, std::regex("[0-9]{14}"), "YYYYMMDDhhmmss");
}

// A run over a main source of 12 lines whose line 5 copies a member of 3
// lines: statements 1-5 are main lines 1-5, 6-8 the member, 9-15 main 6-12.
class EventsRun : public ::testing::Test {
protected:
  void SetUp() override {
    reset_message_state();
    set_listing_wanted(false);
    // Both counters are reached through references and outlive a test, so they are set back by
    // hand; otherwise the totals of an earlier run would be added to this one.
    worst_message_level() = 0;
    events_message_count() = 0;
    init_source_records(line_);
  }
  void TearDown() override {
    // Most tests have closed the file themselves by now and one never got it open, so this call
    // must tolerate having nothing to close.
    close_events_file();
    free_source_records();
  }

  // The statement number runs on through main source and member alike; it does not restart when
  // another source is opened.
  void read_lines(int count) {
    for (int i = 0; i < count; ++i) {
      source_record record;
      new_source_record(record);
      record.statement = ++statement_;
      map_source_record(record);
    }
  }

  void run_program() {
    open_member_source("ORDERS", nullptr, 100, 0, "", "", "ORDERS");
    read_lines(5);
    // At this point statement_ is 5, the statement that copies the member, and that is the 5 in
    // the expected `FILEID 0 2 5` record.
    open_member_source("PROTOS", nullptr, 100, statement_, "APPLIB", "QRPGLESRC", "PROTOS");
    read_lines(3);
    // Has to come before the member is closed, while it is still the top source. Sources count
    // from zero here and from one in the file, so the member, number 1, is written as 2.
    write_fileend_record(top_source_number() + 1, 0);
    close_member_source();
    read_lines(7);
  }

  testsupport::TempDir dir_{"rpgevents"};
  char line_[kSourceLineBuffer] = {};
  std::uint32_t statement_ = 0;
};

TEST_F(EventsRun, RecordsOfARunInTheirOrderAndForm) {
  const auto path = dir_.path() / "ORDERS.evt";
  open_events_file(path.string(), false, "ORDERS", "SYS1", false);
  run_program();
  const char* name[] = {"CUSTNO"};
  // The arguments are message, zero-based column, length and statement. Column 10 with length 5
  // becomes columns 11 to 15 in the record, and statement 7 is the second line of the member,
  // whose lines are statements 6 to 8.
  issue_message(1973, 10, 5, 7, 1, name);        // in the member: its line 2
  issue_message(4, 79, 2, 12, 0, nullptr);       // no room on the line: no position
  issue_message(116, 0, 0, 1, 0, nullptr);       // severity 50
  issue_message(rpgmsg::kFatalInternalError, 6, 1, 15, 0, nullptr);  // severity 40
  issue_message(96, 20, 3, 9, 0, nullptr);       // severity 10
  report_unreferenced_entry("TOTAL", 3, {14, 6, 5});
  close_events_file();

  // The number ahead of a name or message text is its length after substitution: `<SYS1>ORDERS`
  // has 12 characters, and the first message has 44 with CUSTNO filled in.
  EXPECT_EQ(without_stamps(testsupport::readFile(path)),
            "TIMESTAMP 0 YYYYMMDDhhmmss\r\n"
            "PROCESSOR 0 0 1\r\n"
            "FILEID 0 1 0 12 <SYS1>ORDERS YYYYMMDDhhmmss\r\n"
            "FILEID 0 2 5 30 <SYS1>APPLIB/QRPGLESRC(PROTOS) YYYYMMDDhhmmss\r\n"
            "FILEEND 0 2 0\r\n"
            "ERROR 0 2 1 2 2 11 2 15 RNF7030 E 30 44 The name or indicator CUSTNO is not defined.\r\n"
            "ERROR 0 1 1 9 9 1 9 0 RNF0004 E 30 34 The source statement is not valid.\r\n"
            "ERROR 0 1 1 1 1 1 1 0 RNF0284 E 50 55 The verifier ran out of storage; the verification ends.\r\n"
            "ERROR 0 1 1 12 12 7 12 7 RNF0000 E 40 58 The verifier met an internal error; the verification ends.\r\n"
            "ERROR 0 1 1 6 6 21 6 23 RNF0263 W 10 72 Blanks follow the digits of a numeric entry; the value is used as given.\r\n"
            "ERROR 0 1 1 11 11 7 11 11 RNF7031 I 0 46 The name or indicator TOTAL is not referenced.\r\n"
            "\x1A");
  EXPECT_EQ(events_message_count(), 6);
  // The worst level is kept, not the latest: the last entry reported has severity 0 and the level
  // is still 5.
  EXPECT_EQ(worst_message_level(), 5);
}

TEST_F(EventsRun, CleanRunHasOnlyItsHeaderSourcesAndEndByte) {
  const auto path = dir_.path() / "clean.evt";
  // The path given here does not show up in the main FILEID record; that name, ORDERS, comes from
  // the source opened in run_program.
  open_events_file(path.string(), true, "/src/orders.rpgle", "", false);
  run_program();
  close_events_file();
  EXPECT_EQ(without_stamps(testsupport::readFile(path)),
            "TIMESTAMP 0 YYYYMMDDhhmmss\r\n"
            "PROCESSOR 0 0 1\r\n"
            "FILEID 0 1 0 6 ORDERS YYYYMMDDhhmmss\r\n"
            "FILEID 0 2 5 26 <>APPLIB/QRPGLESRC(PROTOS) YYYYMMDDhhmmss\r\n"
            "FILEEND 0 2 0\r\n"
            "\x1A");
  EXPECT_EQ(worst_message_level(), 0);
}

TEST_F(EventsRun, FileIdNameForms) {
  struct Case {
    const char* what;
    bool local, managed, plain;
    const char* library;
    const char* file;
    const char* name;
    const char* shown;
  };
  // Asking for the plain form wins over library and file, a local source without a name falls back
  // to the one given at open, and a managed system gets `/PLX` added inside the brackets.
  const Case cases[] = {
      {"host member", false, false, false, "LIB", "QRPGLESRC", "MEM", "<SYS>LIB/QRPGLESRC(MEM)"},
      {"host member asked plain", false, false, true, "LIB", "QRPGLESRC", "MEM", "MEM"},
      {"local source", true, false, false, "", "", "/x/a.rpgle", "/x/a.rpgle"},
      {"local, empty name: the main source", true, false, false, "", "", "", "MAIN.RPGLE"},
      {"host source", false, false, false, "", "", "PGM", "<SYS>PGM"},
      {"managed host source", false, true, false, "", "", "PGM", "<SYS/PLX>PGM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = dir_.path() / "names.evt";
    open_events_file(path.string(), c.local, "MAIN.RPGLE", "SYS", c.managed);
    write_fileid_record(3, 9, c.library, c.file, c.name, c.plain);
    close_events_file();
    const std::string text = without_stamps(testsupport::readFile(path));
    const std::string shown = c.shown;
    // The expected length is computed from the shown name, so `<SYS>PGM` must be announced as 8
    // characters, brackets included.
    EXPECT_NE(text.find("FILEID 0 3 9 " + std::to_string(shown.size()) + " " + shown + " YYYYMMDDhhmmss\r\n"),
              std::string::npos)
        << text;
  }
}

TEST_F(EventsRun, FileThatCannotBeCreatedFailsTheRunButNotTheMessages) {
  set_listing_wanted(true);
  // The directory `missing` is never made, so the file cannot be created below it.
  open_events_file((dir_.path() / "missing" / "x.evt").string(), true, "X", "", false);
  EXPECT_FALSE(events_file_open());
  EXPECT_EQ(worst_message_level(), 50);
  issue_message(4, 6, 1, 1, 0, nullptr);
  // Events are counted only while a file is open, whereas the message itself is still queued for
  // the listing.
  EXPECT_EQ(events_message_count(), 0);
  EXPECT_EQ(pending_messages().count, 1u);
  set_listing_wanted(false);
}

TEST_F(EventsRun, ExistingFileIsReplacedOnlyWhenTheRunCloses) {
  const auto path = dir_.path() / "keep.evt";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the run opens it.
  std::ofstream(path) << "old";
  open_events_file(path.string(), true, "X", "", false);
  // The old text must survive the open, so a run that stops before closing does not cost the user
  // the previous file.
  EXPECT_EQ(testsupport::readFile(path), "old");
  close_events_file();
  EXPECT_EQ(testsupport::readFile(path).rfind("TIMESTAMP 0 ", 0), 0u);
}

}  // namespace
}  // namespace rpgcheck
