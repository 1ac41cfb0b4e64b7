// A member read that hands out the member's stamp field and a put that
// sends it back, checked the same way on the channel path and the daemon
// path against the stand-in host's file system.
#pragma once

#include "comm/hostquery/hostquery.h"
#include "standins/host/hostprograms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace memberstampcheck {

struct Requests {
  int16_t (*open)(const char*, uint8_t, uint32_t, const void*, void**);
  int16_t (*read)(void*, void*, uint16_t, uint16_t*);
  int16_t (*write)(void*, const void*, uint16_t, uint16_t*);
  int16_t (*close)(void*);
  int16_t (*lock)(const char*, const char*, uint32_t, void*);
};

inline std::vector<std::string> texts(const hostsim::HostLibrary& library, const char* member) {
  std::vector<std::string> out;
  if (const auto lines = library.readMember("STAMPLIB", "QRPGSRC", member))
    for (const auto& l : *lines) out.push_back(l.text);
  return out;
}

// Opens a put with the caller's block, writes `records` and ends it.
inline int16_t putWithStamp(const Requests& r, const char* server, MemberRequest& request,
                            const std::vector<std::string>& records) {
  void* handle = nullptr;
  int16_t rc = r.open(server, kQreOpenPut, 0x8000 | hostsim::kWithoutSequenceAndDate, &request, &handle);
  for (const std::string& record : records) {
    if (rc != 0) break;
    uint16_t written = 0;
    rc = r.write(handle, record.data(), static_cast<uint16_t>(record.size()), &written);
  }
  const int16_t closed = QreClosePut(handle, nullptr);
  return rc != 0 ? rc : closed;
}

inline void aReadHandsOutTheStampAndAPutWithItRefusesAChangedMember(const Requests& r, const char* server,
                                                                   hostsim::HostLibrary& library) {
  library.putMemberText("STAMPLIB", "QRPGSRC", "ONE", "RPGLE", "first\nsecond");
  MemberRequest read{"STAMPLIB/QRPGSRC(ONE)", {}};
  void* handle = nullptr;
  ASSERT_EQ(r.open(server, kQreOpenMember, 0x8000 | hostsim::kWithoutSequenceAndDate, &read, &handle), 0);
  std::vector<std::string> lines;
  char buffer[256];
  int16_t rc = 0;
  for (int i = 0; i < 10; ++i) {
    uint16_t length = 0;
    if ((rc = r.read(handle, buffer, sizeof buffer, &length)) != 0) break;
    lines.emplace_back(buffer, length);
  }
  EXPECT_EQ(rc, QRERC_EOF);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(r.close(handle), 0);
  // The answer area holds the stamp field a lock hands out for the member.
  unsigned char locked[16] = {};
  ASSERT_EQ(r.lock(server, "STAMPLIB/QRPGSRC(ONE)", 0xC000, locked), 0);
  ASSERT_EQ(r.lock(server, "STAMPLIB/QRPGSRC(ONE)", 0, locked), 0);
  ASSERT_EQ(read.answer[0] * 256 + read.answer[1], 8);
  EXPECT_EQ(std::memcmp(read.answer, locked, 10), 0);

  // A put with that stamp replaces the member; a second put with the same,
  // now stale, stamp is refused and the member keeps the first put's records.
  MemberRequest put{"STAMPLIB/QRPGSRC(ONE)", {}};
  std::memcpy(put.answer, read.answer, 10);
  ASSERT_EQ(putWithStamp(r, server, put, {"replaced"}), 0);
  EXPECT_EQ(texts(library, "ONE"), std::vector<std::string>{"replaced"});
  EXPECT_EQ(putWithStamp(r, server, put, {"lost update"}), QRERC_CHANGED);
  EXPECT_EQ(texts(library, "ONE"), std::vector<std::string>{"replaced"});
  // An empty block expects nothing: the put goes through.
  MemberRequest any{"STAMPLIB/QRPGSRC(ONE)", {}};
  EXPECT_EQ(putWithStamp(r, server, any, {"any"}), 0);
  EXPECT_EQ(texts(library, "ONE"), std::vector<std::string>{"any"});

  // A missing member: its code, the answer area untouched.
  MemberRequest missing{"STAMPLIB/QRPGSRC(NONE)", {}};
  missing.answer[1] = 0x5A;
  EXPECT_EQ(r.open(server, kQreOpenMember, 0x4000, &missing, &handle), QRERC_MBR_NF);
  EXPECT_EQ(r.close(handle), 0);
  EXPECT_EQ(missing.answer[1], 0x5A);
  MemberRequest noMember{nullptr, {}};
  EXPECT_EQ(r.open(server, kQreOpenMember, 0x8000, &noMember, &handle), QRERC_PARM_MISSING);
  EXPECT_EQ(r.close(handle), 0);
}

}  // namespace memberstampcheck
