// Benchmark: members of 1,000 lines read per second through the open, the
// reads and the close of one path, beside plain copies of a file of the same
// bytes; prints both rates and their ratio. Under ctest it reads a few
// members only; HQ_BENCH_READS sets the count for a run by hand, e.g.
//   HQ_BENCH_READS=200 tests/hostquery_channel_tests --gtest_filter='*Benchmark*'
#pragma once

#include "comm/hostquery/hostquery.h"
#include "standins/host/hostprograms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace readbench {

struct Requests {
  int16_t (*open)(const char*, uint8_t, uint32_t, const void*, void**);
  int16_t (*read)(void*, void*, uint16_t, uint16_t*);
  int16_t (*close)(void*);
};

inline void membersReadPerSecondBesideAFileCopy(const Requests& r, const char* server, const char* pathName,
                                                hostsim::HostLibrary& library, const std::filesystem::path& work) {
  using Clock = std::chrono::steady_clock;
  const char* asked = std::getenv("HQ_BENCH_READS");
  const int reads = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 3;
  std::string text;
  for (int i = 1; i <= 1000; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "     C                   EVAL      TOTAL = TOTAL + AMOUNT(%04d)", i);
    text += line;
    if (i < 1000) text += "\n";
  }
  library.putMemberText("BENCHLIB", "QRPGSRC", "THOUSAND", "RPGLE", text);

  std::size_t bytes = 0;
  const auto start = Clock::now();
  for (int n = 0; n < reads; ++n) {
    void* handle = nullptr;
    ASSERT_EQ(r.open(server, kQreOpenMember, hostsim::kWithoutSequenceAndDate, "BENCHLIB/QRPGSRC(THOUSAND)", &handle), 0);
    char buffer[256];
    uint16_t length = 0;
    int lines = 0;
    int16_t rc = 0;
    while ((rc = r.read(handle, buffer, sizeof buffer, &length)) == 0) {
      bytes += length + 1;
      ++lines;
    }
    EXPECT_EQ(rc, QRERC_EOF);
    EXPECT_EQ(lines, 1000);
    EXPECT_EQ(r.close(handle), 0);
  }
  const double memberSeconds = std::chrono::duration<double>(Clock::now() - start).count();

  const std::filesystem::path source = work / "bench-source.txt", target = work / "bench-copy.txt";
  std::ofstream(source, std::ios::binary) << text;
  const auto copyStart = Clock::now();
  for (int n = 0; n < reads; ++n)
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
  const double copySeconds = std::chrono::duration<double>(Clock::now() - copyStart).count();

  const double memberRate = reads / std::max(memberSeconds, 1e-9);
  const double copyRate = reads / std::max(copySeconds, 1e-9);
  std::printf("%s: %.1f members of 1,000 lines read per second (%zu bytes); %.1f file copies per second; "
              "file copy / member read = %.1f\n",
              pathName, memberRate, bytes, copyRate, copyRate / memberRate);
}

}  // namespace readbench
