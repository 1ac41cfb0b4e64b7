// Allocation in compiled code: small objects and arrays of every element
// type come from the thread's cache without a helper call (but when the
// cache runs out and takes a fresh chunk); a class of 384
// bytes or more, long arrays and negative lengths go to the helpers (the
// exceptions as the interpreter raises them), and an array of references
// from the cache carries its element class for the store check.
#include "emit_run.h"
#include "standins/jvmrun/compileoptions.h"
#include "torvane_fixture.h"

#include <string>

using namespace torvane_test;

namespace {

// The part of the gen trace that compiles one method in the second pass.
std::string secondPass(const std::string& gen, const std::string& method) {
  const size_t at = gen.find("Entering 2th pass: InlineAlloc/" + method + " ");
  if (at == std::string::npos) return {};
  return gen.substr(at, gen.find("USE_REGS", at) - at);
}

}  // namespace

TEST(InlineAlloc, SmallAllocationsComeFromTheCacheAndTheRestFromTheHelpers) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("InlineAlloc", type, {{"DARU_RTFILE", "on"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    for (const char* text : {"pairs 3675\nwide 7 0\nconstants 254\n", "sized 96 4560000017305\n",
                             "caught store java.lang.Integer\ncaught negative -1\ncaught negative strings -1\n",
                             "caught negative -2147483648\n", "long 1048576 100000\nchurn 4510500\n"})
      EXPECT_NE(run.result.compiled.find(text), std::string::npos) << text << "\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "InlineAlloc");
    for (const char* name : {"small", "pair", "wide", "constants", "sized", "strings", "ints", "churn"})
      EXPECT_TRUE(compiled.count(name)) << name;
    EXPECT_NE(secondPass(run.gen, "pair").find("gen_new: n0="), std::string::npos);
    EXPECT_NE(secondPass(run.gen, "pair").find("gen_call_cacheAlloc: start ...\n"), std::string::npos);
    EXPECT_LT(secondPass(run.gen, "pair").find("gen_call_cacheAlloc: save reg_info\n"),
              secondPass(run.gen, "pair").find("gen_call_cacheAlloc: end\n"));
    EXPECT_EQ(secondPass(run.gen, "wide").find("gen_new: n0="), std::string::npos);
    // An immediate length is sized at compile time; arrays of references
    // come from the cache too.
    const std::string constants = secondPass(run.gen, "constants");
    EXPECT_NE(constants.find("gen_newarray: esz=1, len=3 (3h), n0=3 (3h), n=16 (10h)"), std::string::npos)
        << constants;
    EXPECT_NE(constants.find("gen_anewarray: esz=4, "), std::string::npos);
    EXPECT_NE(secondPass(run.gen, "sized").find("gen_newarray: esz=8, n=ecx, len="), std::string::npos);
    // The helper saw only what the cache does not serve.
    EXPECT_EQ(run.gen.find("\tnewarray 40 "), std::string::npos);
    EXPECT_EQ(run.gen.find("\tnewarray 5 "), std::string::npos);
    EXPECT_NE(run.gen.find("\tnewarray 95 "), std::string::npos);
    EXPECT_NE(run.gen.find("\tnewarray 1000 "), std::string::npos);
    EXPECT_NE(run.gen.find("\tnewarray 1048576 "), std::string::npos);
    EXPECT_NE(run.gen.find("\tnewarray 200 "), std::string::npos);
    // The thread's cache runs out now and then: the helper serves that
    // request, the cache the rest.
    const size_t refills = occurrences(run.gen, "\tnewarray 4 16 ");
    EXPECT_GT(refills, 0u);
    EXPECT_LT(refills, 30u);
  }
}

namespace {

// An array nothing uses is not made: it costs only its length's check,
// which raises NegativeArraySizeException with the length as java does
// (and unconditionally for a negative constant); a used array of a negative
// length raises it from the helper, and doubles live across allocations keep
// their values. A small array whose
// zeros are stored after it comes from the allocator's second entry, 4
// bytes after the first one that a length in a register calls.
TEST(InlineAlloc, UnusedAllocationsAreOnlyCheckedAndSeparateZerosTakeTheSecondEntry) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/AllocForms.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("AllocForms", type, {{"DARU_COMPILEOPT", jvmrun::kDefaultCompileOptions}});
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "AllocForms");
    for (const char* name : {"unusedObject", "unusedInts", "unusedStrings", "unusedNegative", "usedNegative",
                             "usedNegativeStrings", "scaled", "two", "some"})
      EXPECT_TRUE(compiled.count(name)) << name;
    // (The object's constructor call still uses it.)
    for (const char* name : {"unusedInts", "unusedStrings", "unusedNegative"}) {
      const std::string listing = methodListing(run.gen, "AllocForms", name);
      EXPECT_EQ(listing.find("call ofs_jit_new"), std::string::npos) << name << "\n" << listing;
      EXPECT_EQ(listing.find("call ofs_jit_anew"), std::string::npos) << name << "\n" << listing;
      EXPECT_EQ(listing.find("gen_new"), std::string::npos) << name;
    }
    EXPECT_NE(methodListing(run.gen, "AllocForms", "unusedInts").find("js"), std::string::npos);
    // The allocator's entries, read from the calls' absolute operands.
    const auto entry = [&](const char* name) -> long {
      const std::string code = methodSection(run.gen, "AllocForms", name);
      const std::smatch m = [&] {
        std::smatch found;
        std::regex_search(code, found, std::regex(R"(call \[([0-9a-f]+)h\])"));
        return found;
      }();
      return m.empty() ? -1 : std::stol(m[1].str(), nullptr, 16);
    };
    ASSERT_NE(entry("two"), -1) << methodSection(run.gen, "AllocForms", "two");
    ASSERT_NE(entry("some"), -1);
    EXPECT_EQ(entry("two"), entry("some") + 4);
  }
}

}  // namespace
