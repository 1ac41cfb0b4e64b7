// The details view's thirteen columns: which are in the view (the name,
// type and description always; the location and date by their switches;
// the others by groups that the first listing of a kind that needs them
// adds), where a column goes when it is added, which column a heading
// position shows, the text a row shows in each, and the sort comparison.
#pragma once

#include <vector>

#include "workbench/projectdesk/columndialog.h"
#include "workbench/projectdesk/projectmodel.h"
#include "workbench/projectdesk/rowoperations.h"

// Column numbers by what they show.
namespace detailcol {
constexpr int kName = 0, kKeyword = 1, kLocation = 2, kType = 3, kAttribute = 4, kPartField = 5,
              kPartStatus = 6, kGroupText = 7, kDate = 8, kLength = 9, kDescription = 10, kHostLocation = 11,
              kHostType = 12;
}  // namespace detailcol

class DetailsColumns {
public:
  // The groups of columns that listings add, in the order of their words:
  // 4; 8 (also the date column's switch); 11 (with the change-management
  // columns); 12; 5; 6; 7; 1 and 9.
  enum Group { attribute, date, hostLocation, hostType, partField, partStatus, groupText, field, kGroups };

  // The letter under which a column's width is kept ("DW_" + letter).
  static char letterOf(int column);
  // The group a column belongs to; -1 for 0, 2, 3 and 10.
  static int groupOf(int column);
  // The groups a listing of `kind` needs; the date group only with `dated`.
  static std::vector<Group> groupsOf(FilterType kind, bool dated);

  // Whether the column is in the view (whatever the shown list says).
  bool inView(int column) const;
  // Sets the words of the groups a listing of `kind` needs; true when one
  // was not set before (its columns come into the view).
  bool addGroupsFor(FilterType kind, bool dated);
  // Clears every group word (the view was emptied).
  void clearGroups();
  void setContext(bool on) { context_ = on; }
  void setDate(bool on) { groups_[date] = on; }
  bool contextOn() const { return context_; }
  bool dateOn() const { return groups_[date]; }
  bool groupAdded(Group g) const { return groups_[g]; }

  // The column after which `column` goes into the view: the last column
  // before it in the shown list that is in the view; -1 when `column` is
  // not in the list or nothing in the view precedes it.
  int columnBefore(int column, const std::vector<int>& shown) const;
  // The column number shown at a heading position counted from 0 over the
  // columns in the view (the last number read when the list ends first).
  int columnAtPosition(int position, const std::vector<int>& shown) const;
  // The columns of the view, in the shown list's order.
  std::vector<int> viewOrder(const std::vector<int>& shown) const;

private:
  bool context_ = true;
  bool groups_[kGroups] = {};
};

// The text a row shows in a column (the date column shows the date as
// the host gave it; every other column the text it sorts by).
IString columnText(const projDetailsObject& row, int column);

// The order of two rows under a sort: the sort column's texts (column 9
// compared as numbers) by the direction; a tie by the shown names,
// ascending whatever the direction. Negative, 0 or positive.
int compareRows(const projDetailsObject& a, const projDetailsObject& b, const SortOrder& sort);

// The sort form of a date and time as the rows keep it for the date
// column: year, month and day joined, a blank, and the time in 24 hours
// (the date by the country's order and separator; the morning and
// afternoon markers cut). Words that do not fit are kept as they are.
IString sortFormOfChanged(const IString& changed);
