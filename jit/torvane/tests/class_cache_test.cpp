// instanceof and checkcast over resolved classes compiled with their class
// cache: sites that meet the same classes again, then others (interfaces,
// arrays of references and of primitives, null, failed casts), and stores
// into arrays of references (of the element class itself, of subclasses,
// refused ones), with the interpreter's output on each processor model.
#include "emit_run.h"
#include "machine_code.h"
#include "torvane_fixture.h"

#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

using namespace torvane_test;

namespace {
// The cache probes of a listing: a compare of a register with the empty
// cache's value.
size_t probes(const std::string& listing) {
  const std::regex probe("\n  cmp e[a-z]{2}, deadbeefh");
  return size_t(std::distance(std::sregex_iterator(listing.begin(), listing.end(), probe), std::sregex_iterator()));
}
}  // namespace

TEST(ClassCache, TypeChecksHitAndMissTheirCacheWithTheInterpretersOutput) {
  for (const char* type : {"4", "5", "6"}) {
    SCOPED_TRACE(type);
    const CompiledRun run = runCompiled("CacheChecks", type, {{"DARU_RTFILE", "on"}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    for (const char* text : {"count 1135\ncount 1135\ncount 1135\nsides 14\nsides 14\nsides 14\n2 3\n",
                             "caught cast\ncaught array cast\nnulls false true\n"
                             "cast 4, caught inside, caught inside, cast 3\nagain 1135 14\n",
                             "stored 4 5 13\ncaught store CacheChecks$Triangle\ncaught store CacheChecks$Square\n"})
      EXPECT_NE(run.result.compiled.find(text), std::string::npos) << text << "\n" << run.result.compiled;
    const std::set<std::string> compiled = compiledMethods(run.gen, "CacheChecks");
    for (const char* name :
         {"isShape", "isSquare", "isStrings", "isInts", "asShape", "asObjects", "count", "sides", "store", "castInside"})
      EXPECT_TRUE(compiled.count(name)) << name;
    // Each site's cache starts empty: instanceof has two, checkcast one.
    const size_t isShape = run.gen.find("Entering 2th pass: CacheChecks/isShape");
    ASSERT_NE(isShape, std::string::npos);
    const std::string body = run.gen.substr(isShape, run.gen.find("USE_REGS", isShape) - isShape);
    EXPECT_EQ(probes(body), 2u) << body;
    // The hit path holds the probe and no call; the array's class value,
    // the refused class's probe and the run time's test follow the body.
    const size_t section = body.find("CLASS CACHE MISS HANDLING SECTION");
    ASSERT_NE(section, std::string::npos) << body;
    const std::string inlinePart = body.substr(0, section);
    EXPECT_EQ(probes(inlinePart), 1u) << body;
    EXPECT_FALSE(std::regex_search(inlinePart, std::regex("cmp e[a-z]{2}, 10h"))) << body;
    EXPECT_EQ(inlinePart.find("call ofs_jit_is_instance_of"), std::string::npos) << body;
    EXPECT_NE(body.find("call ofs_jit_is_instance_of", section), std::string::npos) << body;
    // The store check too: the element class compares in line, the run
    // time's test after the body.
    const size_t store = run.gen.find("Entering 2th pass: CacheChecks/store");
    ASSERT_NE(store, std::string::npos);
    const std::string storeBody = run.gen.substr(store, run.gen.find("USE_REGS", store) - store);
    const size_t storeSection = storeBody.find("CLASS CACHE MISS HANDLING SECTION");
    ASSERT_NE(storeSection, std::string::npos) << storeBody;
    EXPECT_EQ(storeBody.substr(0, storeSection).find("call ofs_jit_is_instance_of"), std::string::npos) << storeBody;
    EXPECT_NE(storeBody.find("call ofs_jit_is_instance_of", storeSection), std::string::npos) << storeBody;
    // The run time's instance test saw the first Square at isSquare: later
    // ones hit the cache (without it it would see each of the four rounds'
    // three Squares). Each refused class replaces the one before it in the
    // site's negative cache: the Triangle that ends a round is still there
    // when the next round's first Triangle comes, while the round's last
    // Triangle comes after eight other refused classes and misses. So 2
    // misses in the first round and 1 in each of the three others; the
    // store refused by an array of Squares is the sixth (stores of Squares
    // into it pass in line). A cache filled once would keep the first
    // Triangle and see only 2.
    EXPECT_EQ(occurrences(run.gen, "\tCacheChecks$Triangle is_instance_of CacheChecks$Square\n"), 6u);
  }
}


// The debug trace names each site's miss path with its class as it is
// emitted, newest site first (the store check's has no class of its own).
TEST(ClassCache, MissPathsAreNamedInTheDebugTrace) {
  TempDir dir;
  const CompiledRun run = runCompiled("CacheChecks", "6", {{"DARU_DEBUGFILE", dir.file("debug.txt")}});
  EXPECT_TRUE(run.result.matches());
  const std::string debug = readText(dir.file("debug.txt"));
  for (const char* line : {"class_cache_miss: opcode=instanceof cb=CacheChecks$Shape\n",
                           "class_cache_miss: opcode=instanceof cb=[Ljava/lang/String;\n",
                           "class_cache_miss: opcode=checkcast cb=CacheChecks$Shape\n",
                           "class_cache_miss: opcode=aastore_instanceof cb=\n"})
    EXPECT_NE(debug.find(line), std::string::npos) << line << debug.substr(0, 3000);
  // Newest site first: mixedLoop tests Shape, Blob and Triangle in turn,
  // then casts to Shape.
  std::string misses;
  const std::regex miss("class_cache_miss: opcode=[a-z_]+ cb=[^\n]*\n");
  for (auto m = std::sregex_iterator(debug.begin(), debug.end(), miss); m != std::sregex_iterator(); ++m)
    misses += m->str();
  EXPECT_NE(misses.find("opcode=checkcast cb=CacheChecks$Shape\n"
                        "class_cache_miss: opcode=instanceof cb=CacheChecks$Triangle\n"
                        "class_cache_miss: opcode=instanceof cb=CacheChecks$Blob\n"
                        "class_cache_miss: opcode=instanceof cb=CacheChecks$Shape\n"),
            std::string::npos)
      << misses;
}


// The registers that hold values at a type check keep them across its miss
// path's calls, at level 0 and with the register-allocating passes.
TEST(ClassCache, RegistersKeepTheirValuesAcrossAMiss) {
  for (const char* options : {"", "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NBUILTIN"}) {
    SCOPED_TRACE(options);
    std::vector<std::pair<const char*, std::string>> env;
    if (*options) env.push_back({"DARU_COMPILEOPT", options});
    const CompiledRun run = runCompiled("CacheChecks", "6", env);
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_NE(run.result.compiled.find("loop "), std::string::npos);
    EXPECT_TRUE(compiledMethods(run.gen, "CacheChecks").count("mixedLoop"));
  }
}

// The inline test of a loop whose values live in registers writes nothing
// back: each site is test, je, mov, and, jne, mov, probe, jne, with no store
// right before it; the miss path after the body saves and reloads them.
TEST(ClassCache, TheHitPathWritesNothing) {
  const CompiledRun run =
      runCompiled("CacheChecks", "6", {{"DARU_COMPILEOPT", "NINLINING;NBBDFSSORT;NPSEUDOOP;NSCHEDULE;NBUILTIN"}});
  EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
  const size_t at = run.gen.find("Entering 2th pass: CacheChecks/mixedLoop");
  ASSERT_NE(at, std::string::npos);
  const std::string body = run.gen.substr(at, run.gen.find("USE_REGS", at) - at);
  const size_t section = body.find("CLASS CACHE MISS HANDLING SECTION");
  ASSERT_NE(section, std::string::npos) << body;
  // The padding that keeps a probe's immediate within a cache line aside.
  std::vector<std::string> code;
  for (const std::string& line : listedInstructions(body.substr(0, section)))
    if (line.rfind("nop", 0) != 0 && line.rfind("lea esp, [esp+", 0) != 0) code.push_back(line);
  const std::vector<std::string> hit = {"test", "je", "mov", "and", "jne", "mov", "cmp", "jne"};
  const std::regex store("^(mov|fst|fstp|push)[a-z ]* (dword ptr |real[48] ptr )?\\[");
  size_t sites = 0;
  for (size_t i = 6; i + 1 < code.size(); ++i) {
    if (code[i].find("deadbeefh") == std::string::npos) continue;
    ++sites;
    for (size_t k = 0; k < hit.size(); ++k)
      EXPECT_EQ(code[i - 6 + k].substr(0, code[i - 6 + k].find(' ')), hit[k]) << code[i - 6 + k];
    if (i > 6) {
      EXPECT_FALSE(std::regex_search(code[i - 7], store)) << code[i - 7];
    }
  }
  EXPECT_EQ(sites, 4u) << body;
  // The values of the loop are written back on the miss paths alone.
  EXPECT_NE(body.find("mov [esp+04h], edx", section), std::string::npos) << body.substr(section);
}
