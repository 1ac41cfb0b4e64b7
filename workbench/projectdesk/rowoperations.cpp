// Row operations of the details view and the typed commands' history.
#include "workbench/projectdesk/rowoperations.h"

#include <algorithm>

namespace {
// The length is tested before a key is added, so a title can grow past this limit: 58 characters
// and a key of 10 give 69, and the next listing that would be shown adds "..." instead.
constexpr size_t kTitleLimit = 60;
}

IString listingTitle(const std::vector<const detailsListObject*>& listings) {
  std::string out;
  for (size_t i = 0; i < listings.size(); ++i) {
    if (i == 0) {
      // The first listing names the title even when it has a parent; the parent test applies from
      // the second on. That test comes before the length test, so skipped listings cause no "...".
      out = listings[i]->key.str();
      continue;
    }
    if (listings[i]->hasParent) continue;
    if (out.size() >= kTitleLimit) {
      out += "...";
      break;
    }
    out += "+" + listings[i]->key.str();
  }
  return IString(out);
}

void SortOrder::toggle(int newColumn) {
  if (newColumn < 0 || newColumn >= kSortColumns) return;
  column = newColumn;
  for (int c = 0; c < kSortColumns; ++c)
    if (c != column) direction[c] = 0;
  // The loop has cleared the other columns, so a newly chosen column goes from 0 to 1, and coming
  // back to an earlier column starts ascending again.
  direction[column] = direction[column] == 1 ? -1 : 1;
}

// Column 13 and any unknown number give an empty key, so the rows compare equal there.
IString sortKeyOf(const projDetailsObject& row, int column) {
  switch (column) {
    case 0: return row.displayName();
    case 1: return row.columns[3];
    case 2: return row.objectName();
    case 3: return row.type;
    case 4: return row.attribute;
    case 5: return row.columns[6];
    case 6: return row.columns[5];
    case 7: return row.columns[4];
    case 8: return row.columns[0];
    case 9: return row.columns[2];
    case 10: return row.description;
    case 11: return row.columns[1];
    case 12: return row.columns[7];
    default: return IString();
  }
}

FindResult findRowText(const std::vector<const projDetailsObject*>& rows, int cursor, const IString& text) {
  FindResult result;
  if (rows.empty()) return result;
  const IString wanted = IString::upperCase(text);
  auto matches = [&](const projDetailsObject& row) {
    for (const IString& field : {row.displayName(), row.type, row.description})
      if (IString::upperCase(field).includes(wanted)) return true;
    return false;
  };
  const int count = int(rows.size());
  // A cursor outside the rows counts as none: the search then starts at row 0 and ends without a
  // wrap.
  const int start = cursor >= 0 && cursor < count ? cursor : -1;
  int at = 0;
  if (start >= 0) {
    at = start + 1;
    if (at >= count) {
      at = 0;
      ++result.beeps;
    }
  }
  // Every row once, the cursored one last.
  for (int tested = 0; tested < count; ++tested) {
    if (matches(*rows[size_t(at)])) {
      result.row = at;
      // With three rows and the cursor on row 2, the search wraps at once and tests 0, 1 and 2. A
      // match on 0 or 1 is reported as wrapped, a match on 2 as found at the start row alone.
      result.text = result.beeps == 0 ? kTextFindFound : at == start ? kTextFindOnlyStart : kTextFindWrapped;
      return result;
    }
    // Leaving before the increment keeps a search without a cursor from counting a beep after its
    // last row.
    if (at == start || tested + 1 == count) break;
    if (++at >= count) {
      at = 0;
      ++result.beeps;
    }
  }
  return result;
}

// Widths need a full pass before any padding. Rows {"A","BB"} and {"CCC"} give widths 3 and 2, so
// "A" gets three blanks; the shorter row simply ends early.
std::string rowsAsTable(const std::vector<std::vector<std::string>>& rows) {
  std::vector<size_t> widths;
  for (const auto& row : rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::string out;
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      out += row[c];
      out.append(widths[c] + 1 - row[c].size(), ' ');
    }
    out += "\r\n";
  }
  return out;
}

uint64_t selectedKinds(const std::vector<const projDetailsObject*>& rows, int& count) {
  uint64_t set = 0;
  uint64_t previous = 0;
  count = 0;
  for (const projDetailsObject* row : rows) {
    uint64_t bit = kindBitOf(row->kind());
    // A row without a kind of its own goes with the row before it.
    if (bit == 0) bit = previous;
    if ((bit & set) == 0) {
      ++count;
      set |= bit;
    }
    // This stores an inherited bit as well, so several rows without a kind in sequence all follow
    // the same earlier row.
    previous = bit;
  }
  return set;
}

bool CommandHistory::add(const IString& command, const IString& server) {
  if (command.isEmpty()) return false;
  const std::string entry = server.str() + command.str();
  // Removing the equal entry first means that repeating a command in a full history drops no other
  // entry: 20 become 19, and nothing is popped. The server is part of the comparison, so one
  // command sent to two servers makes two entries.
  entries_.erase(std::remove(entries_.begin(), entries_.end(), entry), entries_.end());
  if (entries_.size() >= kLimit) entries_.pop_back();
  entries_.push_front(entry);
  return true;
}

// "<SRV>DSPLIB" gives "SRV" and "DSPLIB". CommandHistory::add joins its arguments as they are, so
// a server from here needs its brackets again before it goes there.
void splitCommandText(const IString& text, IString& server, IString& command) {
  const std::string s = text.str();
  const size_t close = s.find('>');
  if (!s.empty() && s[0] == '<' && close != std::string::npos) {
    server = IString(s.substr(1, close - 1));
    command = IString(s.substr(close + 1));
  } else {
    server = IString();
    command = text;
  }
}
