// Compile options (DARU_COMPILEOPT, DARU_DEVOPT), the skip filters and the
// compile history.
#pragma once

#include <cstdint>
#include <cstdio>

namespace torvane {

// Bits of the option words read by compile control and the driver.
constexpr uint32_t OPT1_NBCOPT = 0x1;
constexpr uint32_t OPT1_NINLINING = 0x2;
constexpr uint32_t OPT1_NPSEUDOOP = 0x1000;
constexpr uint32_t OPT1_NBBRENUMBERING = 0x4000;
constexpr uint32_t OPT1_NDUPLPCNTR = 0x8000;
constexpr uint32_t OPT1_NBBMERGE = 0x20000;
constexpr uint32_t OPT1_NSHRINKLVAR = 0x80000;
constexpr uint32_t OPT1_NLOOPVERSIONING = 0x800000;
constexpr uint32_t OPT1_NPRIVATIZE = 0x10000000;
constexpr uint32_t OPT1_NDATAFLOW = 0x20000000;
constexpr uint32_t OPT1_COMPILING = 0x80000000u;
constexpr uint32_t OPT2_NDFPRIVATIZE = 0x10;
constexpr uint32_t OPT2_NINLINE_ARRAYCOPY = 0x100;
constexpr uint32_t OPT2_NMMI2JIT = 0x400;
constexpr uint32_t OPT2_NQCOPYPROPA = 0x800;
constexpr uint32_t OPT2_NQCOPYPROPA_CLASSVAR = 0x1000;
constexpr uint32_t OPT2_NQDEADSTORE = 0x2000;
constexpr uint32_t OPT2_NQNULLCHECK = 0x4000;
constexpr uint32_t OPT2_NQCOMMONING = 0x8000;
constexpr uint32_t OPT2_NQUD_DU = 0x10000;
constexpr uint32_t OPT2_NSEPARATE_RARE_PATH = 0x20000;
constexpr uint32_t OPT2_NLOPT2 = 0x200000;
constexpr uint32_t OPT2_NTRIVINLINING = 0x2000000;
constexpr uint32_t OPT2_NINTFINLINING = 0x4000000;
constexpr uint32_t OPT2_NDBVERSIONING = 0x8000000;
constexpr uint32_t OPT2_NQCONSTRAINTPROPA = 0x800000;
constexpr uint32_t OPT2_NQSYNCOPT = 0x1000000;
constexpr uint32_t OPT2_NQMOVECOPY = 0x10000000;
constexpr uint32_t OPT2_NQARRAYCHECK = 0x20000000;
constexpr uint32_t OPT2_UNWIND_STACK = 0x100000;
constexpr uint32_t OPT3_NBUILTIN = 0x10;
constexpr uint32_t OPT3_NQCOMMONING_PUT = 0x80;
constexpr uint32_t OPT3_NLOOPINFO = 0x800;
constexpr uint32_t OPT3_NBBDFSSORT = 0x1000;
constexpr uint32_t OPT3_NQDELAYEDINDEX = 0x2000;

// Skip levels (positions in the DARU_SKIPSUBOPT list).
constexpr int SKIP_NBUILTIN = 1;
constexpr int SKIP_NINLINED = 2;
constexpr int SKIP_OFF = 3;
constexpr int SKIP_NBCOPT = 4;
constexpr int SKIP_NINLINING = 5;
constexpr int SKIP_NPRIVATIZE = 8;
constexpr int SKIP_NLOPT2 = 12;

struct jit_options {
  uint32_t compileOpt[3] = {0, 0, 0};  // words 1 to 3
  uint32_t devOpt = 0;
  int skipLevel = 0;
  FILE* history = nullptr;
};
extern jit_options gOptions;

inline uint32_t compileOptWord(int word) { return gOptions.compileOpt[word - 1]; }

// Parses an option text into the option words / the developer word.
void parseCompileOpt(const char* text);
void parseDevOpt(const char* text);
// Writes "OPTIONS:" and the state of every name to the code trace.
void echoCompileOpt();

// Skip filters: the patterns of DARU_SKIPCBNAME/DARU_SKIPMBNAME and
// DARU_STOPCBNAME/DARU_STOPMBNAME, and the level of DARU_SKIPSUBOPT.
void setSkipFilters(const char* skipClass, const char* skipMethod, const char* stopClass, const char* stopMethod);
void setSkipLevel(const char* text);
bool skipPatternMatches(const char* pattern, const char* name);
// Whether a filter pair selects the method.
bool skipFilterMatches(const char* className, const char* methodName);

// Opens the compile history named by DARU_COMPILING ('+' appends).
void openCompileHistory(const char* value);

// Back to the load-time values (closes the history).
void resetOptions();

// The inlining limits: DARU_INLINEDEPTH, DARU_EMPTYDEPTH, DARU_SMCDEPTH and
// DARU_SMCBCSIZE, read at start-up (only a value above 0 replaces the
// built-in one).
enum InlineLimit : int { kInlineDepth, kEmptyDepth, kSmcDepth, kSmcBytecodeSize };
int inline_limit(InlineLimit which);
void read_inlining_options();

}  // namespace torvane
