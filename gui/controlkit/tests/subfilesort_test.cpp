// Sorting subfile rows by number, by collation and byte by byte.
#include "gui/controlkit/subfile/subfilesort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using controlkit::SubfileRecordSorter;
using controlkit::SubfileSortRecord;

// The sorter keeps a pointer to this object and asks it again at a sort, so a test can flip "on"
// between two sorts of one sorter to change from byte order to collation.
struct ByteOrder : controlkit::SubfileSortOrder {
  std::int32_t on = 1;
  std::int32_t isByteOrderSort() const override { return on; }
};

std::vector<SubfileSortRecord> texts(std::initializer_list<const char*> list) {
  std::vector<SubfileSortRecord> r;
  for (const char* t : list) r.push_back({nullptr, t, 0});
  return r;
}

// Each entry is followed by a blank, so the expected strings end in one. Numbers go through
// std::to_string, which writes six decimals: -1.5 becomes "-1.500000".
std::string joined(const std::vector<SubfileSortRecord>& records, bool numbers = false) {
  std::string s;
  for (const SubfileSortRecord& r : records) s += (numbers ? std::to_string(r.value) : r.text.str()) + " ";
  return s;
}

TEST(SubfileSort, NumbersTextsAndBytes) {
  SubfileRecordSorter sorter;
  sorter.numeric = 1;
  std::vector<SubfileSortRecord> numbers{{nullptr, "", 2}, {nullptr, "", -1.5}, {nullptr, "", 10}};
  sorter.sort(numbers);
  EXPECT_EQ(joined(numbers, true), "-1.500000 2.000000 10.000000 ");
  sorter.ascending = 0;
  sorter.sort(numbers);
  EXPECT_EQ(joined(numbers, true), "10.000000 2.000000 -1.500000 ");

  ByteOrder order;
  SubfileRecordSorter bytes(&order);
  // By bytes "AB" comes before "ABC" as its prefix, "ABC" before "AC" because B is less than C,
  // and "B" (0x42) before "b" (0x62).
  auto words = texts({"AC", "ABC", "AB", "b", "B"});
  bytes.sort(words);
  EXPECT_EQ(joined(words), "AB ABC AC B b ");
  bytes.ascending = 0;
  bytes.sort(words);
  EXPECT_EQ(joined(words), "b B AC ABC AB ");

  order.on = 0;  // the platform's collation: case does not come first
  bytes.ascending = 1;
  // These words tell the two orders apart: byte order would give "AB a b", as "A" is 0x41 and "a"
  // 0x61.
  auto collated = texts({"b", "AB", "a"});
  bytes.sort(collated);
  EXPECT_EQ(joined(collated), "a AB b ");
  bytes.ascending = 0;
  bytes.sort(collated);
  EXPECT_EQ(joined(collated), "b AB a ");

  std::vector<SubfileSortRecord> none;
  sorter.sort(none);
  EXPECT_TRUE(none.empty());
}

TEST(SubfileSort, EqualKeysCompareEqualInEveryFunction) {
  // Text and value are both equal, so one pair serves the numeric, collating and byte functions.
  const SubfileSortRecord a{nullptr, "KEY", 3};
  const SubfileSortRecord b{nullptr, "KEY", 3};
  for (auto f : {SubfileRecordSorter::CompareFuncAscNumeric, SubfileRecordSorter::CompareFuncDescNumeric,
                 SubfileRecordSorter::CompareFuncAsc, SubfileRecordSorter::CompareFuncDesc,
                 SubfileRecordSorter::CompareFuncAscByte, SubfileRecordSorter::CompareFuncDescByte})
    EXPECT_EQ(f(a, b), 0);
}

}  // namespace
