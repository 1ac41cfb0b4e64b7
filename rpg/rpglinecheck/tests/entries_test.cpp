// The three entries: binding by name and by ordinal, the result record and
// its codes, lines that need no check, the message limit and one check at a
// time.
#include <thread>

#include "platform/win/library.h"
#include "rpg/rpglinecheck/checkstate.h"
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCheck;

TEST(LineCheckEntries, OrdinalsOneToThreeBindOpenCheckClose) {
  plat::Library lib("RPGLINECHECK.DLL");
  EXPECT_EQ(lib.proc(1u), lib.proc("ile_sc_open"));
  EXPECT_EQ(lib.proc(2u), lib.proc("ile_sc_check"));
  EXPECT_EQ(lib.proc(3u), lib.proc("ile_sc_close"));
  auto open = lib.proc<void* (*)(const char*)>(1u);
  auto close = lib.proc<void (*)(void*)>(3u);
  void* handle = open("LOCAL");
  ASSERT_NE(handle, nullptr);
  close(handle);
}

TEST_F(LineCheck, UnknownSpecificationLetterGivesMessage88Only) {
  open({at({{6, "X"}, {7, "SOMETHING"}})});
  EXPECT_EQ(check(1), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"88@1:5+1"}));
  EXPECT_EQ(result.message_count, 1);
  EXPECT_EQ(result.capacity, kCheckCapacity);
  EXPECT_EQ(result.messages[0].value_count, 0u);
}

TEST_F(LineCheck, LinesThatAreNoStatementAreNotChecked) {
  const std::vector<std::string> lines = {
      at({{6, "D"}, {7, "*"}, {8, "a comment"}}),
      "",
      at({{8, "free-form text is no fixed statement"}}),
      "**CTDATA MONTHS",
      "**ctdata months",
      "** ",
      at({{6, "I"}}),
      at({{6, "O"}}),
      at({{7, "//"}, {10, "comment"}}),
  };
  open(lines);
  for (long n = 1; n <= static_cast<long>(lines.size()); ++n) {
    SCOPED_TRACE(lines[n - 1]);
    EXPECT_EQ(check(n), kCheckClean);
    EXPECT_EQ(result.message_count, 0);
    EXPECT_EQ(range(), (std::vector<long>{n, n, n, n}));
  }
}

TEST_F(LineCheck, EmptySpecificationLineIsCheckedUnlessSingleLine) {
  // Column 6 "Q" holds an unknown letter: a check that runs reports it.
  open({at({{6, "D"}}), at({{6, "Q"}})});
  EXPECT_EQ(check(1, 1), kCheckClean);
  EXPECT_EQ(check(2, 1), kCheckMessages);
  EXPECT_EQ(check(1, 0), kCheckClean);  // checked: the statement is empty
  // The handle cell holds the flag of the last check.
  EXPECT_EQ(*static_cast<unsigned char*>(handle), 0);
  check(1, 1);
  EXPECT_EQ(*static_cast<unsigned char*>(handle), 1);
}

TEST_F(LineCheck, ALongLineIsCheckedInItsFirst104Columns) {
  // Text beyond column 104 is not looked at: the /EOF rest is blank there.
  std::string eof = at({{7, "/EOF"}});
  eof.resize(110, ' ');
  eof += "JUNK";
  open({eof, at({{7, "/EOF"}, {80, "X"}})});
  EXPECT_EQ(check(1), kCheckClean);
  EXPECT_EQ(check(2), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"107@2:11+69"}));
}

// The recorder itself: values are packed into the entry's 100-byte text
// area; messages beyond the capacity are counted only.
class Recorder : public LineCheck {
protected:
  void begin() {
    open({at({{6, "X"}})});
    check(1);
    rlc::state.result = &result;
    result.message_count = 0;
  }
};

TEST_F(Recorder, ValuesThatDoNotFitAreCutAndTheRestDropped) {
  begin();
  const std::string sixty(60, 'V');
  const char* values[] = {sixty.c_str(), sixty.c_str(), sixty.c_str()};
  rlc::record_message(500, 3, 4, line(1), 0, 3, values);
  const check_message& m = result.messages[0];
  EXPECT_EQ(m.value_count, 2u);
  EXPECT_EQ(std::string(m.values[0]), sixty);
  EXPECT_EQ(std::string(m.values[1]), std::string(38, 'V'));
  EXPECT_EQ(m.values[1], m.text + 61);
}

TEST_F(Recorder, MessagesBeyondTwentyAreCountedNotStored) {
  begin();
  for (int i = 0; i < 25; ++i) rlc::record_message(static_cast<std::uint16_t>(i), i, 1, line(1), 0, 0, nullptr);
  EXPECT_EQ(result.message_count, 25);
  EXPECT_EQ(result.messages[19].number, 19);
  EXPECT_EQ(result.messages[19].start, 19);
}

TEST(LineCheckText, IntToTextWritesSignedDecimal) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"}, {7, "7"}, {-42, "-42"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
  for (const auto& [value, text] : cases) {
    char buffer[16];
    rlc::int_to_text(buffer, value);
    EXPECT_STREQ(buffer, text);
  }
}

TEST_F(LineCheck, ChecksFromTwoThreadsRunOneAtATimeWithTheirOwnResults) {
  open({at({{6, "X"}}), at({{7, "/EJECT"}, {14, "TEXT"}})});
  void* second = ile_sc_open("LOCAL");
  check_result results[2];
  auto run = [&](int which, long n) {
    for (int i = 0; i < 200; ++i) {
      const int code = ile_sc_check(&results[which], which ? second : handle, &view->ctx, line(n), 0, "LOCAL");
      ASSERT_EQ(code, kCheckMessages);
      ASSERT_EQ(results[which].message_count, 1);
      ASSERT_EQ(results[which].messages[0].number, which ? 107 : 88);
    }
  };
  std::thread a(run, 0, 1), b(run, 1, 2);
  a.join();
  b.join();
  // Closing one handle leaves checks through another unaffected.
  ile_sc_close(second);
  EXPECT_EQ(check(1), kCheckMessages);
}

TEST_F(LineCheck, EditorRefusingTheLineGivesResult3) {
  open({at({{6, "D"}, {7, "X"}, {24, "S"}, {39, "5P 0"}})});
  // A line element the editor does not know.
  tele stray{nullptr};
  EXPECT_EQ(ile_sc_check(&result, handle, &view->ctx, &stray, 0, "LOCAL"), kCheckEditorFailed);
  // The next check works again.
  EXPECT_EQ(check(1), kCheckClean);
}

}  // namespace
