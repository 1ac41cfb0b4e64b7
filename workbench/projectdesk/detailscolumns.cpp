// Columns, cell texts and the sort order of the details view.
#include "workbench/projectdesk/detailscolumns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "base/toolbase.h"

namespace {
constexpr char kLetters[kColumnCount] = {'N', 'R', 'C', 'T', 'A', 'G', 'H', 'P', 'D', 'L', 'X', 'V', 'Y'};
// The group of each column number (-1: always in the view, or by its own
// switch).
constexpr int kGroupOf[kColumnCount] = {
    -1, DetailsColumns::field, -1, -1, DetailsColumns::attribute, DetailsColumns::partField,
    DetailsColumns::partStatus, DetailsColumns::groupText, DetailsColumns::date, DetailsColumns::field, -1,
    DetailsColumns::hostLocation, DetailsColumns::hostType};

// Texts of the workbench message library: the morning and afternoon marks.
constexpr unsigned long kMsgMorning = 28, kMsgAfternoon = 29;
}  // namespace

char DetailsColumns::letterOf(int column) { return column >= 0 && column < kColumnCount ? kLetters[column] : '\0'; }

int DetailsColumns::groupOf(int column) { return column >= 0 && column < kColumnCount ? kGroupOf[column] : -1; }

std::vector<DetailsColumns::Group> DetailsColumns::groupsOf(FilterType kind, bool dated) {
  std::vector<Group> groups;
  switch (kind) {
    case kFilterLoc:
    case kFilterMbr: if (dated) groups.push_back(date); break;
    case kFilterLib:
    case kFilterObj:
      groups.push_back(attribute);
      if (dated) groups.push_back(date);
      break;
    case kFilterGrp: groups = {hostLocation, groupText}; break;
    case kFilterPrt:
    case kFilterPrl:
      groups = {attribute, hostLocation, hostType, partField, partStatus};
      if (dated) groups.insert(groups.begin() + 1, date);
      break;
    case kFilterFld: groups.push_back(field); break;
    default: break;
  }
  return groups;
}

bool DetailsColumns::inView(int column) const {
  if (column == detailcol::kName || column == detailcol::kType || column == detailcol::kDescription) return true;
  if (column == detailcol::kLocation) return context_;
  const int group = groupOf(column);
  return group >= 0 && groups_[group];
}

bool DetailsColumns::addGroupsFor(FilterType kind, bool dated) {
  bool added = false;
  for (Group g : groupsOf(kind, dated)) {
    added = added || !groups_[g];
    groups_[g] = true;
  }
  return added;
}

void DetailsColumns::clearGroups() { std::fill(std::begin(groups_), std::end(groups_), false); }

int DetailsColumns::columnBefore(int column, const std::vector<int>& shown) const {
  const auto at = std::find(shown.begin(), shown.end(), column);
  if (at == shown.end()) return -1;
  int candidate = -1;
  for (auto it = shown.begin(); it != at; ++it)
    if (*it == detailcol::kName || inView(*it)) candidate = *it;
  return candidate;
}

int DetailsColumns::columnAtPosition(int position, const std::vector<int>& shown) const {
  int counted = 0, last = detailcol::kName;
  for (int column : shown) {
    last = column;
    if (inView(column) && ++counted > position) break;
  }
  return last;
}

std::vector<int> DetailsColumns::viewOrder(const std::vector<int>& shown) const {
  std::vector<int> order;
  for (int column : shown)
    if (inView(column)) order.push_back(column);
  return order;
}

IString columnText(const projDetailsObject& row, int column) {
  return column == detailcol::kDate ? row.changed : sortKeyOf(row, column);
}

int compareRows(const projDetailsObject& a, const projDetailsObject& b, const SortOrder& sort) {
  const std::string ka = sortKeyOf(a, sort.column).str(), kb = sortKeyOf(b, sort.column).str();
  int c = 0;
  if (sort.column == detailcol::kLength) {
    const double x = std::strtod(ka.c_str(), nullptr), y = std::strtod(kb.c_str(), nullptr);
    c = x < y ? -1 : x > y ? 1 : 0;
  } else {
    c = ka.compare(kb);
  }
  if (c != 0) return (c < 0 ? -1 : 1) * (sort.direction[sort.column] < 0 ? -1 : 1);
  return a.displayName().str().compare(b.displayName().str());
}

namespace {

// The country settings, read until one read succeeds.
bool countryInfo(_CTRYINFO& info) {
  static std::mutex lock;
  static bool known = false;
  static _CTRYINFO kept{};
  std::lock_guard<std::mutex> hold(lock);
  if (!known && getCountryInfo(kept) == 1) known = true;
  info = kept;
  return known;
}

void dayMarks(std::string& morning, std::string& afternoon) {
  try {
    DynamicLinkLibrary messages("ZOLUTLRC", 0, nullptr, IString(), 0, "ZOLERROR.LOG");
    morning = messages.loadString(kMsgMorning).str();
    afternoon = messages.loadString(kMsgAfternoon).str();
  } catch (...) {
    morning = "am";
    afternoon = "pm";
  }
  if (morning.empty()) morning = "am";
  if (afternoon.empty()) afternoon = "pm";
}

}  // namespace

IString sortFormOfChanged(const IString& changed) {
  const std::string text = changed.str();
  const size_t dateStart = text.find_first_not_of(' ');
  if (dateStart == std::string::npos) return " ";
  const size_t dateEnd = text.find(' ', dateStart);
  std::string date = text.substr(dateStart, dateEnd == std::string::npos ? std::string::npos : dateEnd - dateStart);
  // The time word, and all that follows the date (a 12-hour time's mark
  // may stand apart from it).
  std::string time, after;
  if (dateEnd != std::string::npos) {
    const size_t timeStart = text.find_first_not_of(' ', dateEnd);
    if (timeStart != std::string::npos) {
      after = text.substr(timeStart);
      time = after.substr(0, after.find(' '));
    }
  }
  _CTRYINFO info{};
  if (countryInfo(info) && !date.empty()) {
    const size_t first = date.find(info.dateSeparator), last = date.rfind(info.dateSeparator);
    if (first != std::string::npos && last != first) {
      const std::string p1 = date.substr(0, first), p2 = date.substr(first + 1, last - first - 1),
                        p3 = date.substr(last + 1);
      switch (info.dateFormat) {
        case 0: date = p3 + p1 + p2; break;  // month, day, year
        case 1: date = p3 + p2 + p1; break;  // day, month, year
        default: date = p1 + p2 + p3; break;
      }
    }
    std::string morning, afternoon;
    dayMarks(morning, afternoon);
    auto cut = [&](const std::string& mark) {
      const std::string upperMark = IString::upperCase(IString::strip(IString(mark))).str();
      return upperMark.empty() ? std::string::npos : IString::upperCase(IString(after)).str().find(upperMark);
    };
    const size_t separator = after.find(info.timeSeparator);
    const size_t am = cut(morning), pm = am == std::string::npos ? cut(afternoon) : std::string::npos;
    if ((am != std::string::npos || pm != std::string::npos) && separator != std::string::npos) {
      // 12 in the morning is the day's first hour, 12 in the afternoon noon.
      int hour = std::atoi(time.substr(0, separator).c_str()) % 12;
      if (pm != std::string::npos) hour += 12;
      const size_t mark = am != std::string::npos ? am : pm;
      if (mark < separator) return IString(date + " " + time);
      const std::string rest = after.substr(separator, mark - separator);
      char digits[8];
      std::snprintf(digits, sizeof digits, "%02d", hour);
      time = digits + rest;
    }
  }
  return IString(date + " " + time);
}
