// The details view's columns: which are in the view, where an added column
// goes, which column a heading shows; the cell texts and the sort order;
// the date's sort form; and field records made into rows.
#include "workbench/projectdesk/detailscolumns.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/toolbase.h"
#include "workbench/projectdesk/listing.h"

namespace {

using namespace detailcol;

// One DetailsColumns keeps the groups of every listing added so far, and addGroupsFor returns true
// only when a listing brings a group that is not yet there. viewOrder answers in the order of the
// list it is given, not in the order of adding: the keyword comes with the later field listing but
// stands before the location.
TEST(DetailsColumns, ListingsAddTheirGroupsOnceAndClearingTakesThemOut) {
  DetailsColumns columns;
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(columns.viewOrder(all), (std::vector<int>{kName, kLocation, kType, kDescription}));
  EXPECT_TRUE(columns.addGroupsFor(kFilterLib, false));
  EXPECT_FALSE(columns.addGroupsFor(kFilterObj, false));  // the attribute is there already
  EXPECT_EQ(columns.viewOrder(all), (std::vector<int>{kName, kLocation, kType, kAttribute, kDescription}));
  EXPECT_TRUE(columns.addGroupsFor(kFilterMbr, true));     // the date
  EXPECT_TRUE(columns.addGroupsFor(kFilterFld, false));    // keyword and length
  EXPECT_EQ(columns.viewOrder(all),
            (std::vector<int>{kName, kKeyword, kLocation, kType, kAttribute, kDate, kLength, kDescription}));
  EXPECT_TRUE(columns.addGroupsFor(kFilterPrt, false));
  EXPECT_FALSE(columns.inView(kGroupText));  // only group listings show it
  EXPECT_TRUE(columns.addGroupsFor(kFilterGrp, false));
  EXPECT_EQ(columns.viewOrder(all).size(), 13u);
  // The location is no listing's group, as the fresh object above shows it before anything is
  // added. The context setting therefore has to take it out, while clearGroups removes what the
  // listings brought.
  columns.setContext(false);
  columns.clearGroups();
  EXPECT_EQ(columns.viewOrder(all), (std::vector<int>{kName, kType, kDescription}));
  EXPECT_EQ(DetailsColumns::letterOf(kLength), 'L');
  EXPECT_EQ(DetailsColumns::letterOf(kHostType), 'Y');
}

// The search runs backwards from the column through the shown list and skips what is not in the
// view. Here only a field listing was added, so 4 and 5 are skipped and the length (9) lands
// behind the name (0), while the type (3) finds the length directly before it. The answer is -1
// when nothing is left before the column or when the column is not in the list.
TEST(DetailsColumns, AnAddedColumnGoesAfterTheLastShownColumnBeforeIt) {
  DetailsColumns columns;
  columns.addGroupsFor(kFilterFld, false);
  const std::vector<int> shown = {0, 4, 5, 9, 3, 10};
  struct Case {
    int column;
    int before;
  };
  const Case cases[] = {
      {kName, -1},        // first in the list
      {kAttribute, kName}, // only the name before it
      {kPartField, kName}, // the attribute before it is not in the view
      {kLength, kName},
      {kType, kLength},
      {kDate, -1},         // not in the shown list
  };
  for (const Case& c : cases) EXPECT_EQ(columns.columnBefore(c.column, shown), c.before) << c.column;
  // The name gets no special place here: the attribute stands first in this list, so nothing is
  // before it even though the name is shown.
  const std::vector<int> nameLater = {4, 0, 3};
  EXPECT_EQ(columns.columnBefore(kType, nameLater), kName);
  EXPECT_EQ(columns.columnBefore(kAttribute, nameLater), -1);
}

TEST(DetailsColumns, AHeadingPositionCountsOnlyTheColumnsInTheView) {
  DetailsColumns columns;
  columns.setContext(false);
  columns.addGroupsFor(kFilterFld, false);
  // Without the context 2 is out of the view, and 4 has no listing that asks for it. Position 1 is
  // therefore the length (9), not the second entry of the list. Position 4 lies past the four
  // visible columns and still gives the description.
  const std::vector<int> shown = {0, 2, 4, 9, 3, 10};
  // In the view: 0, 9, 3, 10.
  const int expected[] = {kName, kLength, kType, kDescription, kDescription};
  for (int position = 0; position < 5; ++position)
    EXPECT_EQ(columns.columnAtPosition(position, shown), expected[position]) << position;
}

class RowSortTest : public ::testing::Test {
protected:
  // The returned pointer belongs to rows_ and stays valid while more rows are added, because the
  // vector holds unique_ptrs. The length goes into columns[2], the cell that columnText reads for
  // kLength.
  projDetailsObject* row(const char* name, const char* length, const char* description = "") {
    rows_.push_back(std::make_unique<projDetailsObject>(&listing_, IString("LIB/FILE/REC"), IString(name), "", IString(description), "", ""));
    rows_.back()->columns[2] = IString(length);
    return rows_.back().get();
  }
  // The names in sorted order.
  std::vector<std::string> sorted(const SortOrder& sort) {
    // Only this list of pointers is sorted. rows_ keeps the order of insertion, so rows_[0] is
    // still the first row made after any number of sorts.
    std::vector<projDetailsObject*> order;
    for (auto& r : rows_) order.push_back(r.get());
    std::stable_sort(order.begin(), order.end(),
                     [&](projDetailsObject* a, projDetailsObject* b) { return compareRows(*a, *b, sort) < 0; });
    std::vector<std::string> names;
    for (projDetailsObject* r : order) names.push_back(r->displayName().str());
    return names;
  }
  detailsListObject listing_{IString("<S>LIB/FILE RCDNAME(REC) FLDNAME(*ALL)"), kFilterFld, IString("S")};
  std::vector<std::unique_ptr<projDetailsObject>> rows_;
};

// C is added before B with the same length, so a comparison that left the tie open would show C
// first under the stable sort. "9.02" is there because it is below 10 as a number but above "10"
// as text.
TEST_F(RowSortTest, TheLengthColumnSortsAsNumbersAndTiesGoByName) {
  row("C", "10");
  row("A", "9.02");
  row("B", "10", "x");
  row("D", "100");
  SortOrder sort;
  // The first toggle of a column sorts it ascending, a second one turns it to descending, and a
  // toggle of another column starts ascending again.
  sort.toggle(kLength);
  EXPECT_EQ(sorted(sort), (std::vector<std::string>{"A", "B", "C", "D"}));
  sort.toggle(kLength);
  EXPECT_EQ(sorted(sort), (std::vector<std::string>{"D", "B", "C", "A"}));  // the tie stays ascending
  // As text, "10" comes before "9.02".
  sort.toggle(kKeyword);
  // The keyword cell is columns[3]. With the lengths copied into it the same strings are compared
  // as text: "10", "10", "100", "9.02".
  for (auto& r : rows_) r->columns[3] = r->columns[2];
  EXPECT_EQ(sorted(sort), (std::vector<std::string>{"B", "C", "D", "A"}));
  EXPECT_EQ(columnText(*rows_[0], kLength).str(), "10");
}

// The inputs are built with the separators and the date order of the machine's country settings,
// so the cases hold under any of them. The sort form always has year, month and day without
// separators, then the 24-hour time: 01:05 PM becomes 13:05, 12:10 PM stays 12:10 and 12:10 AM
// becomes 00:10. A time without seconds ends in a blank, and an empty text gives a single blank.
TEST(SortFormOfChanged, DatesSortByYearMonthDayAndTimesByTheDayClock) {
  _CTRYINFO info{};
  if (getCountryInfo(info) != 1) GTEST_SKIP() << "no country settings";
  const char s = info.dateSeparator, t = info.timeSeparator;
  auto date = [&](const char* y, const char* m, const char* d) {
    switch (info.dateFormat) {
      case 0: return std::string(m) + s + d + s + y;
      case 1: return std::string(d) + s + m + s + y;
      default: return std::string(y) + s + m + s + d;
    }
  };
  auto clock = [&](const char* h, const char* m) { return std::string(h) + t + m; };
  struct Case {
    std::string changed, sortForm;
  };
  const Case cases[] = {
      {date("99", "12", "31") + "  " + clock("01", "05") + " PM", "991231 13" + std::string(1, t) + "05 "},
      {date("99", "12", "31") + "  " + clock("11", "30") + " AM", "991231 11" + std::string(1, t) + "30 "},
      {date("26", "01", "02") + "  " + clock("12", "10") + " PM", "260102 12" + std::string(1, t) + "10 "},
      {date("26", "01", "02") + "  " + clock("12", "10") + " AM", "260102 00" + std::string(1, t) + "10 "},
      {date("26", "01", "02") + "  " + clock("17", "45") + std::string(1, t) + "00",
       "260102 17" + std::string(1, t) + "45" + std::string(1, t) + "00"},
      {"", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(sortFormOfChanged(IString(c.changed)).str(), c.sortForm) << c.changed;
}

// A field record as the host request layer gives it.
std::string fieldRecord(const char* name, int code, int length, int decimals, unsigned char flags = 0,
                        const char* basedOn = "", const char* text = "", char typeLetter = ' ', char kindLetter = ' ') {
  // Offsets not set below stay zero. The text is copied from 23 without a length check and the
  // length word starts at 74, so a text may have at most 50 characters if a zero byte is to end
  // it.
  std::string r(120, '\0');
  // Padding and cutting to the room keeps the record's size, so the offsets after a field do not
  // move.
  auto fixed = [&](size_t at, const std::string& v, size_t room) { r.replace(at, room, (v + std::string(room, ' ')).substr(0, room)); };
  fixed(0, name, 11);
  fixed(11, basedOn, 11);
  r[22] = typeLetter;
  std::memcpy(&r[23], text, std::strlen(text));
  auto word = [&](size_t at, int v) {
    const uint16_t w = uint16_t(v);
    std::memcpy(&r[at], &w, 2);
  };
  // Each word is two bytes in the machine's own order. The 3, 4 and 6 are in every record but show
  // up only where a flag asks for them: SST(WHOLE 3 4) for PART and 1(6) for COUNTED.
  word(74, length);
  word(76, decimals);
  word(78, code);
  word(88, 3);
  word(90, 4);
  word(92, 6);
  r[99] = char(flags);
  r[105] = kindLetter;
  return r;
}

// Fourteen records make eleven rows, because records in a row with the same name and the 0x80 flag
// are pieces of one field: FULL has the length 3 + 5 + 2 = 10 and lists its three sources.
// Decimals follow the length as two digits, so 8 with 3 gives 8.03. A RENAME, SST or CONCAT
// keyword takes the cell that otherwise holds the field's text.
TEST(FieldRows, KeywordsLengthsTypesAndConcatenations) {
  detailsListObject listing(IString("<S>LIB/FILE RCDNAME(REC) FLDNAME(*ALL)"), kFilterFld, IString("S"));
  FieldRows fields(listing, "LIB/FILE/REC");
  std::vector<std::unique_ptr<projDetailsObject>> rows;
  const std::string records[] = {
      fieldRecord("AMOUNT", 3, 11, 2, 0, "", "Amount due"),
      fieldRecord("BIG", 3, 31, 12),
      fieldRecord("NEWNAME", 4, 10, 0, 0x40, "OLDNAME"),
      fieldRecord("PART", 4, 4, 0, 0x20, "WHOLE"),
      fieldRecord("FULL", 2, 3, 0, 0x80, "FIRST"),
      fieldRecord("FULL", 4, 5, 0, 0x80, "SECOND"),
      fieldRecord("FULL", 4, 2, 0, 0x80, "THIRD"),
      fieldRecord("RATE", 1, 8, 3, 0, "", "", 'D'),
      fieldRecord("HEXED", 4, 4, 0, 0, "", "", ' ', 'H'),
      fieldRecord("KANJI", 6, 20, 0, 0, "", "", ' ', 'O'),
      fieldRecord("ODD", 20, 1, 0),
      fieldRecord("COUNTED", 4, 1, 0, 0x02, "", "Counted"),
      fieldRecord("TAIL", 4, 1, 0, 0x80, "A"),
      fieldRecord("TAIL", 4, 1, 0, 0x80, "B"),
  };
  for (const std::string& r : records) fields.add(r.data(), r.size(), rows);
  // TAIL is the last field and no other record follows to end its concatenation, so the rows are
  // read only after finish.
  fields.finish(rows);
  std::vector<std::string> seen;
  for (const auto& row : rows)
    seen.push_back(row->displayName().str() + "|" + row->type.str() + "|" + row->columns[2].str() + "|" +
                   row->columns[3].str());
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "AMOUNT|Packed decimal|11.02|Amount due",
                      "BIG|Packed decimal|31.12|",
                      "NEWNAME|Alphabetic|10|RENAME(OLDNAME)",
                      "PART|Alphabetic|4|SST(WHOLE 3 4)",
                      "FULL|Alphabetic|10|CONCAT(FIRST SECOND THIRD)",
                      "RATE|Float double|8.03|",
                      "HEXED|Hex|4|",
                      "KANJI|DBCS(O)|20|",
                      "ODD|Uknown type|1|",
                      "COUNTED|Alphabetic|1(6)|Counted",
                      "TAIL|Alphabetic|2|CONCAT(A B)",
                  }));
  // The row's qualified name is the path given to FieldRows with the field's name behind it.
  EXPECT_EQ(rows[0]->qualifiedName().str(), "LIB/FILE/REC/AMOUNT");
  // A record too short to hold a field makes no row.
  const std::string shortRecord(40, ' ');
  // Forty bytes end before the length word at 74.
  fields.add(shortRecord.data(), shortRecord.size(), rows);
  EXPECT_EQ(rows.size(), 11u);
}

}  // namespace
