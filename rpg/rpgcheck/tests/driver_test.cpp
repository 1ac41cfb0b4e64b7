// The main driver: names of the source, results of a run, the listing file,
// the fatal exit and the stop request.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/editorcore.h"
#include "rpg/rpgcheck/core/fatalexit.h"
#include "rpg/rpgcheck/core/rpgstate.h"
#include "rpg/rpgcheck/tests/runfixture.h"
#include "rpg/rpgcheck/run/driver.h"

namespace driver_test {
namespace {

using rpgtest::cols;
using rpgtest::verify_lines;

const std::string& kCalc = rpgtest::kCalcLine;

TEST(RunNames, MemberLibraryAndFileOfEachSourceForm) {
  // The third "/" lies past the first 256 characters.
  static const std::string kLateThirdSlash = std::string(254, 'A') + "/B/C/ORDERS";
  struct name_case {
    const char* source;
    bool local;
    bool managed;
    const char* library;
    const char* file;
    const char* member;
  };
  const name_case cases[] = {
      {"C:\\SRC\\PGM1.RPG", true, false, "", "", "PGM1"},
      // Any extension is recognised, not only one of up to three letters.
      {"C:\\SRC\\ORDERENTRY.RPGLE", true, false, "", "", "ORDERENTRY"},
      {"/home/dev/src/PGM.RPGLE", true, false, "", "", "PGM"},
      {"/home/dev/src/invoice.sqlrpgle", true, false, "", "", "invoice"},
      {"/home/dev/src/noext", true, false, "", "", "noext"},
      {"/home/dev.d/src/noext", true, false, "", "", "noext"},
      {"MYLIB/QRPGLESRC(PGM1)", false, false, "MYLIB", "QRPGLESRC", "PGM1"},
      {"QRPGLESRC(PGM1)", false, false, "", "QRPGLESRC", "PGM1"},
      {"SYS1/PROJ/GRP/ORDERS", false, true, "", "", "ORDERS"},
      // Fewer than three "/" in the first 256 characters: no member name.
      {"PROJ/ORDERS", false, true, "", "", "ERROR"},
      {"ORDERS", false, true, "", "", "ERROR"},
      {"SYS1/PROJ/GRP", false, true, "", "", "ERROR"},
      {kLateThirdSlash.c_str(), false, true, "", "", "ERROR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const auto n = rpgcheck::split_source_name(c.source, c.local, c.managed);
    EXPECT_EQ(n.library, c.library);
    EXPECT_EQ(n.file, c.file);
    EXPECT_EQ(n.member, c.member);
  }
  // A host member is cut to its width; the name shown keeps what was given.
  const auto host = rpgcheck::split_source_name("MYLIB/QRPGLESRC(ORDERENTRY12)", false, false);
  EXPECT_EQ(host.member, "ORDERENTRY");
  EXPECT_EQ(host.display, "ORDERENTRY12");
}

// The counted primitives under the run's memory: zero-filled blocks, each
// counted, and a count times size that does not fit a size is refused.
TEST(RunMemory, CountedBlocksAreZeroFilledAndAnOverlargeCountIsRefused) {
  const unsigned long before = rpgcheck::allocation_count();
  auto* block = static_cast<unsigned char*>(rpgcheck::counted_calloc(4, 8));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(block[i], 0);
  EXPECT_EQ(rpgcheck::allocation_count(), before + 1);
  std::free(block);
  EXPECT_EQ(rpgcheck::counted_calloc(SIZE_MAX / 2 + 1, 2), nullptr);
  EXPECT_EQ(rpgcheck::counted_calloc(SIZE_MAX, SIZE_MAX), nullptr);
  EXPECT_EQ(rpgcheck::allocation_count(), before + 1);
}

TEST(RunResults, FollowTheWorstMessage) {
  struct result_case {
    const char* name;
    std::vector<std::string> source;
    int result;
  };
  const result_case cases[] = {
      {"no message", {kCalc}, rpgcheck::kRunClean},
      // Nothing ends an empty program: the note RNF7023 of the lowest class.
      {"empty source", {}, rpgcheck::kRunWarnings},
      {"warnings only", {kCalc, cols({{7, "/IF DEFINED(X)"}}), cols({{7, "/ENDIF X"}})}, rpgcheck::kRunWarnings},
      {"an error", {kCalc, cols({{6, "F"}})}, rpgcheck::kRunErrors},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).result, c.result);
  }
}

TEST(RunResults, CleanRunWritesTheEventsFileHeader) {
  const auto outcome = verify_lines({kCalc});
  EXPECT_EQ(outcome.events.rfind("TIMESTAMP 0 ", 0), 0u) << outcome.events;
  EXPECT_NE(outcome.events.find("\r\nPROCESSOR 0 0 1\r\nFILEID 0 1 0 "), std::string::npos);
  EXPECT_EQ(outcome.events.find("ERROR"), std::string::npos);
}

TEST(RunResults, MissingSourceIsAnInternalFailure) {
  rpgtest::fixture_dir dir;
  EXPECT_EQ(dir.verify("absent.rpgle").result, rpgcheck::kRunInternal);
  EXPECT_EQ(dir.verify(".").result, rpgcheck::kRunInternal);  // a folder is no source
}

TEST(RunListing, DefaultNameIsTheMemberAndAnUncreatableListingEndsTheRun) {
  rpgtest::fixture_dir dir;
  dir.write("PGM.RPGLE", {kCalc});
  rpgcheck::verify_options options;
  rpgcheck::set_default_options(options);
  options.output_listing = 1;
  options.listing_file[0] = '\0';
  std::strcpy(options.listing_dir, dir.path().string().c_str());
  EXPECT_EQ(dir.verify("PGM.RPGLE", &options).result, rpgcheck::kRunClean);
  EXPECT_EQ(std::string(options.listing_path), (dir.path() / "PGM.LST").string());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "PGM.LST"));

  std::strcpy(options.listing_dir, (dir.path() / "no" / "such").string().c_str());
  EXPECT_EQ(dir.verify("PGM.RPGLE", &options).result, rpgcheck::kRunNoListing);
}

TEST(FatalExit, ExhaustedMemoryLeavesTheRunWithSeven) {
  try {
    rpgcheck::verifier_alloc(SIZE_MAX - 8);
    FAIL() << "the allocation returned";
  } catch (const rpgcheck::run_exit& exit) {
    EXPECT_EQ(exit.code, rpgcheck::kFatalExhausted);
  }
  void* block = rpgcheck::verifier_alloc(64);
  EXPECT_EQ(static_cast<unsigned char*>(block)[63], 0);
  rpgcheck::release_run_memory();
}

TEST(StopRequest, ASetStopFlagEndsTheRunWithTen) {
  rpgtest::fixture_dir dir;
  const auto source = dir.write("main.rpgle", {kCalc});
  volatile long stop = 1;
  QuilletCONTEXT context{};
  context.stopFlag = &stop;
  EXPECT_EQ(rpgcheck::run_verification(&context, "LOCAL", source.string().c_str(), "", nullptr, "", 0, 0, 1),
            rpgcheck::kRunStopped);
}

}  // namespace

}  // namespace driver_test
