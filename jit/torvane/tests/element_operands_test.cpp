// Reference elements, string constants, int and long elements and float
// conversions read by the instruction that uses them: the fixture runs
// compiled at level 2 (every pass, and the launcher's defaults) on the
// processor models with and without conditional moves, with the
// interpreter's and java's output; each use names the load folded into
// it, and the listing shows the memory forms, with a dying array or index
// register loaded with the value itself.
#include "emit_run.h"
#include "frontend_run.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace torvane_test {
namespace {

std::string section(const std::string& gen, const std::string& method) {
  return methodSection(gen, "ElementOperands", method);
}

bool has(const std::string& text, const char* pattern) { return std::regex_search(text, std::regex(pattern)); }

struct fold_case {
  const char* method;
  const char* fold;  // use and definition: ACMP2 39, ARETURN 47, AARGCOPY 138, IARGCOPY 122,
                     // F2D 92, LCMP2_JMP 148, IOP1 5, SIZECHECK_RANGE 142, FOP2 22; AALOAD 40,
                     // SCONST 105, IALOAD 6, FALOAD 24, LALOAD 16, IGETFIELD 60, ARRAYLENGTH 83,
                     // FGETFIELD 62
};
struct listing_case {
  const char* method;
  const char* pattern;
};

// Folds and listing forms seen with every pass on and with the defaults.
const fold_case kFolds[] = {
    {"refAt", "opc=47(def=40)"},
    {"strCompares", "opc=39(def=105)"},
    {"strPassed", "opc=138(def=105)"},
    {"longPressure", "opc=148(def=16)"},
    {"unary", "opc=5(def=6)"},
    {"unary", "opc=5(def=60)"},
    {"window", "opc=142(def=83)"},
};
// With every pass on: the float element read by its conversion to double
// (the conversion's result stays a value of its own: the double table has
// no row of a float element).
const fold_case kEveryPassFolds[] = {
    {"conversions", "opc=92(def=24)"},
    {"fpCompares", "opc=92(def=24)"},
    // A float field read by the float multiply (without the data flow
    // passes the values stay on the x87 stack and nothing is folded).
    {"floatField", "opc=22(def=62)"},
};
const listing_case kEveryPassListings[] = {
    // The float field read by the x87 operation where it lies.
    {"floatField", "f(mul|add|sub|subr|div|divr) real4 ptr \\[e(ax|bx|cx|dx|si|di|bp)\\+0ch\\]"},
};
const listing_case kListings[] = {
    // The string compared where its constant-pool slot holds it.
    {"strCompares", "cmp e[a-z]+, \\[-?[0-9a-f]+h\\]"},
    // The element returned in EAX, read through the array's register.
    {"refAt", "mov eax, \\[e[a-z]+\\+e[a-z]+\\*4\\+08h\\]"},
    // A long element compared where it lies, the signed high words first
    // (a compare the scheduler placed carries its pipe on the listing).
    {"longPressure", "cmp dword ptr \\[(e[a-z]+\\+e[a-z]+)\\*8\\+(0c|14)h\\], e[a-z]+[^\\n]*\\n(.*\\n)*?"
                     "(\\[[A-Z0-9-]+\\])?  cmp dword ptr \\[\\1\\*8\\+(08|10)h\\], e[a-z]+"},
    // A field narrowed in the register of its dying object.
    {"unary", "mov (e[a-z]+), \\[\\1\\+08h\\][^\\n]*\\n(\\[[^\\n]*\\n)*  movsx \\1, "},
    // The window's ends compared with the length in the array.
    {"window", "add (e[a-z]+), 02h[^\\n]*\\n(\\[[^\\n]*\\n)*  cmp \\1, \\[e[a-z]+\\]"},
};
// The same seen only with the defaults (with every pass on, inlining
// reshapes these methods' loads, and strAt is inlined wherever it is
// called).
const fold_case kDefaultFolds[] = {
    {"strAt", "opc=47(def=105)"}, {"refPassed", "opc=138(def=40)"}, {"lastArg", "opc=122(def=6)"},
};
const listing_case kDefaultListings[] = {
    {"strAt", "mov eax, \\[-?[0-9a-f]+h\\]"},
    // The array and the index live in callee-saved registers across the
    // call; at their last read the element is loaded into one of them.
    {"lastArg", "mov (e[a-z]+), \\[(\\1\\+e[a-z]+|e[a-z]+\\+\\1)\\*4\\+08h\\]"},
};

const char* const kMethods[] = {"refCompares", "refAt",       "refPassed",    "refStore",  "strCompares",
                                "strPassed",   "strPicked",    "strStored", "pressure",
                                "longPressure", "lastRead",   "lastArg",      "lastLong",  "conversions",
                                "fpCompares",  "fpToLong",    "unary",        "window",    "longOfInts",
                                "floatField",  "main"};

void expectFolds(const std::string& options, const std::vector<fold_case>& folds,
                 const std::vector<listing_case>& listings) {
  const std::string expected = readText(std::string(FRONTEND_EXPECTED_DIR) + "/ElementOperands.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* type : {"5", "6"}) {
    SCOPED_TRACE(std::string(type) + " " + options);
    const CompiledRun run = runCompiled("ElementOperands", type, {{"DARU_COMPILEOPT", options}});
    EXPECT_TRUE(run.result.matches()) << run.result.interpreted << "\n---\n" << run.result.compiled;
    EXPECT_EQ(run.result.compiled, expected);
    const std::set<std::string> compiled = compiledMethods(run.gen, "ElementOperands");
    for (const char* name : kMethods) EXPECT_TRUE(compiled.count(name)) << name;
    for (const auto& c : folds)
      EXPECT_NE(section(run.gen, c.method).find(std::string("memoprnd - used for ") + c.fold), std::string::npos)
          << c.method << " " << c.fold << "\n" << section(run.gen, c.method);
    for (const auto& c : listings)
      EXPECT_TRUE(has(section(run.gen, c.method), c.pattern)) << c.method << "\n" << section(run.gen, c.method);
  }
}

// One option set per test: the stand-in machine takes so many runs in one
// process only.
TEST(ElementOperands, EveryPassFoldsElementsStringsAndConversions) {
  std::vector<fold_case> folds(std::begin(kFolds), std::end(kFolds));
  folds.insert(folds.end(), std::begin(kEveryPassFolds), std::end(kEveryPassFolds));
  std::vector<listing_case> listings(std::begin(kListings), std::end(kListings));
  listings.insert(listings.end(), std::begin(kEveryPassListings), std::end(kEveryPassListings));
  expectFolds("NMMI2JIT;NBUILTIN", folds, listings);
}

TEST(ElementOperands, DefaultsFoldElementsStringsAndConversions) {
  std::vector<fold_case> folds(std::begin(kFolds), std::end(kFolds));
  folds.insert(folds.end(), std::begin(kDefaultFolds), std::end(kDefaultFolds));
  std::vector<listing_case> listings(std::begin(kListings), std::end(kListings));
  listings.insert(listings.end(), std::begin(kDefaultListings), std::end(kDefaultListings));
  expectFolds("NINLINING;NDATAFLOW;NPRIVATIZE;NMMI2JIT;NBUILTIN", folds, listings);
}

}  // namespace
}  // namespace torvane_test
