// The dates of several members in one request, checked the same way on the
// channel path and the daemon path: `get`/`set` are the path's functions,
// the members DATEA and DATEB exist in `lib`/QDDSSRC and NONE does not.
#pragma once

#include "comm/hostquery/hostquery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace datescheck {

using GetFn = int16_t (*)(const char*, const char*, uint32_t, void*);
using SetFn = int16_t (*)(const char*, const char*, uint32_t, HostDateTime, int16_t*);
using InfoFn = int16_t (*)(const char*, const char*, uint32_t, void*, uint16_t);

inline void datesOfSeveralMembers(const char* server, const std::string& lib, GetFn get, SetFn set) {
  std::string names;
  for (const char* member : {"DATEA", "NONE", "DATEB"}) {
    names += lib + "/QDDSSRC(" + member + ")";
    names += '\0';
  }
  unsigned char entries[3][10];
  std::memset(entries, 0xEE, sizeof entries);
  ASSERT_EQ(get(server, names.c_str(), 0, entries), 0);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  for (int i : {0, 2}) {
    int16_t code = -1;
    uint16_t year = 0;
    std::memcpy(&code, entries[i], 2);
    std::memcpy(&year, entries[i] + 2, 2);
    EXPECT_EQ(code, 0) << i;
    EXPECT_EQ(year, today.tm_year + 1900) << i;
    EXPECT_EQ(entries[i][4], today.tm_mon + 1) << i;
    EXPECT_GE(entries[i][5], 1) << i;
  }
  // The missing member keeps its old date bytes.
  int16_t missing = 0;
  std::memcpy(&missing, entries[1], 2);
  EXPECT_EQ(missing, QRERC_MBR_NF);
  for (int b = 2; b < 10; ++b) EXPECT_EQ(entries[1][b], 0xEE) << b;
  // Setting a date: each name gets its code, and the date reads back.
  const HostDateTime date{{0x07, 0xD5, 6, 7, 8, 9, 10, 0}};  // 2005-06-07 08:09:10
  int16_t codes[3] = {-1, -1, -1};
  ASSERT_EQ(set(server, names.c_str(), 0, date, codes), 0);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], QRERC_MBR_NF);
  EXPECT_EQ(codes[2], 0);
  ASSERT_EQ(get(server, names.c_str(), 0, entries), 0);
  for (int i : {0, 2}) {
    uint16_t year = 0;
    std::memcpy(&year, entries[i] + 2, 2);
    EXPECT_EQ(year, 2005) << i;
    EXPECT_EQ(std::vector<int>(entries[i] + 4, entries[i] + 9), (std::vector<int>{6, 7, 8, 9, 10})) << i;
  }
  const HostDateTime notADate{{0x07, 0xD5, 13, 7, 8, 9, 10, 0}};
  ASSERT_EQ(set(server, names.c_str(), 0, notADate, codes), 0);
  EXPECT_EQ(codes[0], 319);
}

// A change in 1905 of `lib`/QDDSSRC(DATEA), read back in the member's
// information: the text form shows the year as `shownYear` (the daemon's
// answers carry two-digit centuries, so 1905 stands for 2005 there), the
// binary form gives 1905 on both paths.
inline void anOldYearInTheInformation(const char* server, const std::string& lib, SetFn set, InfoFn info,
                                      int shownYear) {
  const std::string member = lib + "/QDDSSRC(DATEA)";
  const std::string names = member + '\0';
  const HostDateTime date{{0x07, 0x71, 6, 7, 8, 9, 10, 0}};  // 1905-06-07 08:09:10
  int16_t code = -1;
  ASSERT_EQ(set(server, names.c_str(), 0, date, &code), 0);
  ASSERT_EQ(code, 0);
  char text[64] = {};
  ASSERT_EQ(info(server, member.c_str(), 0x80000000, text, sizeof text), 0);
  const int otherYear = shownYear == 1905 ? 2005 : 1905;
  EXPECT_NE(std::string(text).find(std::to_string(shownYear)), std::string::npos) << text;
  EXPECT_EQ(std::string(text).find(std::to_string(otherYear)), std::string::npos) << text;
  unsigned char binary[16] = {};
  ASSERT_EQ(info(server, member.c_str(), 0x80000008, binary, sizeof binary), 0);
  uint16_t year = 0;
  std::memcpy(&year, binary, 2);
  EXPECT_EQ(year, 1905);
  EXPECT_EQ(std::vector<int>(binary + 2, binary + 7), (std::vector<int>{6, 7, 8, 9, 10}));
}

}  // namespace datescheck
