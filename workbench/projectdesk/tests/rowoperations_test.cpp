// The details view's row operations: the listings' title, the sort order,
// the search, the rows as a table, the kinds of a selection, and the
// typed commands' history.
#include "workbench/projectdesk/rowoperations.h"

#include <gtest/gtest.h>

namespace {

// Owns the listings and rows a test makes, so tests can pass plain pointers around until the test
// ends.
class RowOperationsTest : public ::testing::Test {
protected:
  // A row gets its kind from its listing, so a fresh listing is made for each call. Both objects
  // live on the heap, and the vectors may grow during several calls in one initializer list
  // without moving a row already handed out.
  const projDetailsObject* row(FilterType kind, const char* name, const char* type = "",
                               const char* description = "") {
    listings_.push_back(std::make_unique<detailsListObject>(IString("<S>LIB"), kind, IString("S")));
    rows_.push_back(std::make_unique<projDetailsObject>(listings_.back().get(), IString(name), IString(name),
                                                        IString(type), IString(description), IString(""),
                                                        IString("")));
    return rows_.back().get();
  }
  // Declared before rows_ and so destroyed after it: the rows point into these listings.
  std::vector<std::unique_ptr<detailsListObject>> listings_;
  std::vector<std::unique_ptr<projDetailsObject>> rows_;
};

// With 30 K's a name is 33 characters long. "a+b" is already 67, yet b still appears whole; the
// third name, c, is what "..." stands for. The title is thus cut between names, not inside one.
TEST_F(RowOperationsTest, TheTitleNamesTheListingsUpToSixtyCharacters) {
  const std::string key(30, 'K');
  detailsListObject a(IString("<S>" + key), kFilterMbr, IString("S"));
  detailsListObject b(IString("<T>" + key), kFilterMbr, IString("T"));
  detailsListObject fromRow(IString("<S>ROW"), kFilterMbr, IString("S"));
  // A listing with hasParent set is left out of the title: neither its name nor a "+" for it shows
  // up between a and b.
  fromRow.hasParent = 1;
  detailsListObject c(IString("<U>" + key), kFilterMbr, IString("U"));
  EXPECT_EQ(listingTitle({&a}).str(), "<S>" + key);
  EXPECT_EQ(listingTitle({&a, &fromRow, &b, &c}).str(), "<S>" + key + "+<T>" + key + "...");
}

// A column's own toggles go 0, 1, -1, 1 and do not come back to 0. It returns to 0 when another
// column is toggled, which keeps a single sort column at a time.
TEST(SortOrder, AColumnTurnsAscendingDescendingAscendingAndClearsTheOthers) {
  SortOrder order;
  order.toggle(3);
  EXPECT_EQ(order.direction[3], 1);
  order.toggle(3);
  EXPECT_EQ(order.direction[3], -1);
  order.toggle(3);
  EXPECT_EQ(order.direction[3], 1);
  order.toggle(10);
  EXPECT_EQ(order.direction[3], 0);
  EXPECT_EQ(order.direction[10], 1);
  EXPECT_EQ(order.column, 10);
}

// The search starts on the row after the cursor, runs past the end to the top and tries the
// cursored row last. From cursor 2, "payroll" passes the end and is found in row 0, with one beep
// for the wrap. Cursor -1 means no cursor, so the search starts at row 0.
TEST_F(RowOperationsTest, TheSearchGoesRoundOnceAndSaysHowItFound) {
  const std::vector<const projDetailsObject*> rows = {row(kFilterMbr, "PAY01", "RPGLE", "Payroll"),
                                                      row(kFilterMbr, "ORDERS", "DSPF", "Order entry"),
                                                      row(kFilterMbr, "CUST", "PF", "Customers")};
  struct Case {
    int cursor;
    const char* text;
    int row;
    int beeps;
    unsigned long status;
  };
  const Case cases[] = {
      {-1, "pay", 0, 0, kTextFindFound},         // name, case-blind, no cursor: no beep
      {-1, "entry", 1, 0, kTextFindFound},       // description
      {-1, "dspf", 1, 0, kTextFindFound},        // type
      {1, "cust", 2, 0, kTextFindFound},
      {2, "payroll", 0, 1, kTextFindWrapped},
      {1, "orders", 1, 1, kTextFindOnlyStart},   // only the cursored row matches
      {0, "nowhere", -1, 1, kTextFindNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FindResult found = findRowText(rows, c.cursor, IString(c.text));
    EXPECT_EQ(found.row, c.row);
    EXPECT_EQ(found.beeps, c.beeps);
    EXPECT_EQ(found.text, c.status);
  }
  // An empty list has no row to start from and must report "none" rather than index into it.
  EXPECT_EQ(findRowText({}, -1, IString("x")).text, kTextFindNone);
}

// The longest texts, "ABCDE" and "RPGLE", have 5 characters, so both columns are padded to 6. The
// last column is padded too, and the last line also ends in \r\n. No rows give no text at all, not
// an empty line.
TEST(RowsAsTable, EachColumnIsOneWiderThanItsLongestText) {
  EXPECT_EQ(rowsAsTable({{"ABC", "RPGLE"}, {"ABCDE", "PF"}}), "ABC   RPGLE \r\nABCDE PF    \r\n");
  EXPECT_EQ(rowsAsTable({}), "");
}

// The result is a set of bits, one for a group of kinds, and count is the number of groups, not of
// rows. Library and object give two bits, 2 + 4 = 6; two members share the bit 8. Part kinds
// kFilterPrt and kFilterPrl form one group. The call overwrites count, so 2 becomes 1 without a
// reset.
TEST_F(RowOperationsTest, TheKindsOfASelectionCountTheirGroups) {
  int count = 0;
  EXPECT_EQ(selectedKinds({row(kFilterLib, "L"), row(kFilterObj, "O")}, count), 6u);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(selectedKinds({row(kFilterMbr, "A"), row(kFilterMbr, "B")}, count), 8u);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(selectedKinds({row(kFilterPrt, "A"), row(kFilterPrl, "B")}, count), 256u);
  EXPECT_EQ(count, 1);
  // A row without a kind of its own goes with the row before it.
  EXPECT_EQ(selectedKinds({row(kFilterLoc, "A"), row(kFilterRec, "R")}, count), 1u);
  EXPECT_EQ(count, 1);
}

// Entries are stored newest first as server and command in one text. Adding a known command moves
// it to the front instead of repeating it.
TEST(CommandHistory, KeepsEachCommandOnceAndAtMostTwenty) {
  CommandHistory history;
  EXPECT_FALSE(history.add(IString(), IString("<LOCAL>")));
  history.add(IString("DSPLIB QGPL"), IString("<SRV1>"));
  history.add(IString("ls"), IString("<LOCAL>"));
  history.add(IString("DSPLIB QGPL"), IString("<SRV1>"));
  EXPECT_EQ(history.entries(), (std::deque<std::string>{"<SRV1>DSPLIB QGPL", "<LOCAL>ls"}));
  // These 25 commands and the two before them exceed the limit, so the oldest fall off the back
  // while the latest, "cmd 24", stays in front.
  for (int i = 0; i < 25; ++i) history.add(IString("cmd " + std::to_string(i)), IString("<LOCAL>"));
  EXPECT_EQ(history.entries().size(), CommandHistory::kLimit);
  EXPECT_EQ(history.entries().front(), "<LOCAL>cmd 24");

  struct Case {
    const char* text;
    const char* server;
    const char* command;
  };
  // A server is recognised only in brackets at the very start. "<>" is a prefix with an empty name
  // and is removed, while the "<a>" later in "echo <a>" belongs to the command.
  const Case cases[] = {{"<SRV1>DSPLIB", "SRV1", "DSPLIB"},
                        {"ls -l", "", "ls -l"},
                        {"<>echo", "", "echo"},
                        {"echo <a>", "", "echo <a>"}};
  for (const Case& c : cases) {
    IString server;
    IString command;
    splitCommandText(IString(c.text), server, command);
    EXPECT_EQ(server.str(), c.server) << c.text;
    EXPECT_EQ(command.str(), c.command) << c.text;
  }
}

}  // namespace
