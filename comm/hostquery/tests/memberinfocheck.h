// The member description, checked the same way on the channel path and the
// daemon path: `info` is the path's function; `lib`/QRPGSRC(PAYROLL) exists
// with three records, type RPGLE and the text "Payroll run", and NONE does not.
#pragma once

#include "comm/hostquery/hostquery.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

namespace memberinfocheck {

using InfoFn = int16_t (*)(const char*, const char*, MBRDESC*, uint32_t);

inline std::string field(const MBRDESC& d, std::size_t offset, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(d.bytes + offset), size);
}

inline void describesTheMember(const char* server, const std::string& lib, InfoFn info) {
  MBRDESC d;
  std::memset(&d, 0xEE, sizeof d);
  ASSERT_EQ(info(server, (lib + "/QRPGSRC(PAYROLL)").c_str(), &d, 0), 0);
  EXPECT_EQ(field(d, mbrdesc::kFirstText, mbrdesc::kFirstTextSize), "RPGLE      ");
  EXPECT_EQ(field(d, mbrdesc::kMemberText, 12), "Payroll run ");
  EXPECT_EQ(field(d, mbrdesc::kTextFields, 8), "PAYROLL ");
  // Created and changed today, as CYYMMDD.
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char today[40];
  std::snprintf(today, sizeof today, "1%02d%02d%02d", parts.tm_year % 100, parts.tm_mon + 1, parts.tm_mday);
  EXPECT_EQ(field(d, mbrdesc::kChanged, mbrdesc::kDateSize), today);
  uint32_t records = 0;
  uint16_t recordLength = 0, ccsid = 0;
  std::memcpy(&records, d.bytes + mbrdesc::kFirstNumber, 4);
  std::memcpy(&recordLength, d.bytes + mbrdesc::kThirdNumber, 2);
  std::memcpy(&ccsid, d.bytes + mbrdesc::kFourthNumber, 2);
  EXPECT_EQ(records, 3u);
  EXPECT_EQ(recordLength, 92);
  EXPECT_EQ(ccsid, 37);

  EXPECT_EQ(info(server, (lib + "/QRPGSRC(NONE)").c_str(), &d, 0), QRERC_MBR_NF);
  EXPECT_EQ(info("LOCAL", (lib + "/QRPGSRC(PAYROLL)").c_str(), &d, 0), QRERC_NOT_SUPPORTED);
}

}  // namespace memberinfocheck
