// Operations on the details view's rows that need no window: the title of
// the open listings, the sort order, the text search, the rows as a text
// table, the kinds of the selected rows, and the typed commands' history.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "workbench/projectdesk/projectmodel.h"

// "KEY1+KEY2..." of the listings not opened from a row, cut with "..."
// once it reaches 60 characters.
IString listingTitle(const std::vector<const detailsListObject*>& listings);

// Sort columns: 0 the name ... 13 none.
constexpr int kSortColumns = 14;
struct SortOrder {
  int column = 0;
  int direction[kSortColumns] = {};  // 0 none, 1 ascending, -1 descending
  // Clicking `column`: ascending, then descending, then ascending again;
  // the other columns lose their direction.
  void toggle(int column);
};
IString sortKeyOf(const projDetailsObject& row, int column);

// Text ids of the search results.
constexpr unsigned long kTextFindWrapped = 1301;
constexpr unsigned long kTextFindNone = 1302;
constexpr unsigned long kTextFindFound = 1303;
constexpr unsigned long kTextFindOnlyStart = 1304;

// The tone that sounds each time the search goes past the last row.
constexpr unsigned long kWrapToneHz = 1000, kWrapToneMs = 200;

struct FindResult {
  int row = -1;             // the row found, -1 when none
  int beeps = 0;            // times the search went past the last row
  unsigned long text = kTextFindNone;
};
// Searches the rows after `cursor` (-1: from the first row) for `text` in
// the name, type or description, case aside, going round once.
FindResult findRowText(const std::vector<const projDetailsObject*>& rows, int cursor, const IString& text);

// The rows as a table: each column left-justified one character wider
// than its longest text, lines ended by CR LF.
std::string rowsAsTable(const std::vector<std::vector<std::string>>& rows);

// The kind groups of the selected rows as a bit set, and how many rows
// added a group of their own.
uint64_t selectedKinds(const std::vector<const projDetailsObject*>& rows, int& count);
constexpr uint64_t kindBitOf(FilterType kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 6: return 32;
    case 7: return 64;
    case 8: return 128;
    case 9:
    case 10: return 256;
    default: return 0;
  }
}

// The typed commands, each kept once as "<SERVER>COMMAND", the newest
// first, at most 20.
class CommandHistory {
public:
  static constexpr size_t kLimit = 20;
  // Keeps server + command ("<SRV>" + "DSPLIB"); false for an empty
  // command.
  bool add(const IString& command, const IString& server);
  const std::deque<std::string>& entries() const { return entries_; }

private:
  std::deque<std::string> entries_;
};

// Splits "<SERVER>COMMAND" into its server (without the brackets) and
// command; a text without "<...>" in front is all command, server empty.
void splitCommandText(const IString& text, IString& server, IString& command);
