// Sorting a subfile's rows by one column: one record per row with the sort
// column's text or number, and the sorter that orders them ascending or
// descending, by number, by the platform's collation or byte by byte.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

class AContainerObject;

// What the sorter asks of the subfile it sorts for: whether texts sort
// byte by byte instead of by the platform's collation.
class SubfileSortOrder {
public:
  virtual ~SubfileSortOrder() = default;
  virtual std::int32_t isByteOrderSort() const = 0;
};

struct SubfileSortRecord {
  AContainerObject* row = nullptr;  // carried unchanged
  IString text;                     // the sort column's cell, a text column
  double value = 0;                 // the same, a numeric column
};

class PLAT_EXPORT SubfileRecordSorter {
public:
  explicit SubfileRecordSorter(const SubfileSortOrder* subfile = nullptr) : subfile_(subfile) {}
  virtual ~SubfileRecordSorter() = default;

  std::int32_t ascending = 1;
  std::int32_t numeric = 0;

  void sort(std::vector<SubfileSortRecord>& records) const;

  static int CompareFuncAscNumeric(const SubfileSortRecord& a, const SubfileSortRecord& b);
  static int CompareFuncDescNumeric(const SubfileSortRecord& a, const SubfileSortRecord& b);
  static int CompareFuncAsc(const SubfileSortRecord& a, const SubfileSortRecord& b);
  static int CompareFuncDesc(const SubfileSortRecord& a, const SubfileSortRecord& b);
  static int CompareFuncAscByte(const SubfileSortRecord& a, const SubfileSortRecord& b);
  static int CompareFuncDescByte(const SubfileSortRecord& a, const SubfileSortRecord& b);

private:
  const SubfileSortOrder* subfile_;
};

}  // namespace controlkit
