// End-of-run checks through the entry: indexed files processed within
// limits, and the names that the initial addresses of pointers take.
#include <gtest/gtest.h>

#include <string>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace endfiles_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

using rpgtest::short_calc::c;
const std::string& kLr = rpgtest::kCalcLine;

// An indexed program-described file of 80-character records keyed by the
// first 5 characters, processed within limits (L) or not.
std::string indexed(bool limits, const std::string& keywords = "") {
  if (limits)
    return cols({{6, "F"}, {7, "DATA"}, {17, "IF"}, {22, "F"}, {26, "80"}, {28, "L"}, {33, "5"}, {34, "A"},
                 {35, "I"}, {36, "DISK"}, {44, keywords}});
  return cols({{6, "F"}, {7, "DATA"}, {17, "IF"}, {22, "F"}, {26, "80"}, {33, "5"}, {34, "A"}, {35, "I"},
               {36, "DISK"}, {44, keywords.empty() ? "KEYLOC(1)" : keywords}});
}
// The file of limits records for DATA.
const std::string kLimits =
    cols({{6, "F"}, {7, "LIMITS"}, {17, "IR"}, {22, "F"}, {26, "10"}, {33, "5"}, {34, "A"}, {36, "DISK"},
          {44, "RAFDATA(DATA)"}});
const std::string kRecord = cols({{6, "D"}, {7, "Rec"}, {24, "DS"}});
const std::string kRecordText = cols({{6, "D"}, {8, "RecText"}, {38, "80"}});
const std::string kKey = cols({{6, "D"}, {7, "Key"}, {24, "S"}, {39, "5"}});

struct file_case {
  const char* name;
  lines source;
  briefs expected;
};

TEST(EndOfRunFiles, IndexedFilesProcessedWithinLimits) {
  const file_case cases[] = {
      // A keyed program-described file read by key or in key order needs no
      // record-address file.
      {"an indexed file read by key",
       {indexed(false), kRecord, kRecordText, kKey, c("CHAIN", "Key", "DATA", "Rec", "  99"), c("READ", "", "DATA", "Rec", "    99"),
        kLr},
       {}},
      {"an indexed file under commitment control",
       {indexed(false, "KEYLOC(1) COMMIT"), kRecord, kRecordText, kKey, c("CHAIN", "Key", "DATA", "Rec", "  99"),
        c("COMMIT"), kLr},
       {}},
      {"limits taken from a record-address file",
       {indexed(true), kLimits, kRecord, kRecordText, c("READ", "", "DATA", "Rec", "    99"), kLr}, {}},
      {"limits without a record-address file",
       {indexed(true), kRecord, kRecordText, c("READ", "", "DATA", "Rec", "    99"), kLr}, {"RNF7042@1:1"}},
      {"limits under commitment control",
       {indexed(true, "COMMIT"), kLimits, kRecord, kRecordText, c("READ", "", "DATA", "Rec", "    99"), c("COMMIT"), kLr},
       {"RNF7168@1:1"}},
      {"both", {indexed(true, "COMMIT"), kRecord, kRecordText, c("READ", "", "DATA", "Rec", "    99"), c("COMMIT"), kLr},
       {"RNF7042@1:1", "RNF7168@1:1"}},
  };
  for (const file_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

// A pointer initialised with %ADDR(name): the name may be defined later in
// the source, but somewhere.
TEST(EndOfRunAddresses, NamesTheInitialAddressesTake) {
  auto pointer = [](const std::string& name, const std::string& target) {
    return cols({{6, "D"}, {7, name}, {24, "S"}, {40, "*"}, {44, "INZ(%ADDR(" + target + "))"}});
  };
  const std::string buffer = cols({{6, "D"}, {7, "Buffer"}, {24, "S"}, {37, "100"}});
  const file_case cases[] = {
      {"a name defined after the pointer", {pointer("BufPtr", "Buffer"), buffer, kLr}, {}},
      {"a name nothing defines", {pointer("BufPtr", "Nothing"), kLr}, {"RNF7451@1:54"}},
      {"two pointers at it", {pointer("BufPtr", "Nothing"), pointer("EndPtr", "Nothing"), kLr}, {"RNF7451@1:54"}},
      // A name the calculations use too is reported as undefined, once.
      {"a name the calculations use too",
       {pointer("BufPtr", "Nothing"), rpgtest::calc("EVAL", "", "Nothing = 'A'"), kLr}, {"RNF7503@2:36", "RNF7030@1:54"}},
  };
  for (const file_case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(verify_lines(k.source).brief(), k.expected);
  }
}

}  // namespace

}  // namespace endfiles_test
