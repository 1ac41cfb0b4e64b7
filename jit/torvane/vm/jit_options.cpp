// Option words, skip filters and compile history.
#include "jit/torvane/vm/jit_options.h"

#include "jit/torvane/vm/jit_debug.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

namespace torvane {

jit_options gOptions;

namespace {

struct option_name {
  const char* name;
  uint32_t value;
};

const option_name kWord1[] = {
    {"NALL", 0x75fffffe},        {"NBCOPT", 0x1},           {"NINLINING", 0x2},         {"NINLININGILOOP", 0x4},
    {"NINLININGOLOOP", 0x8},     {"NINLININGWOREC", 0x10},  {"NDINSINLINING", 0x20},    {"NNORMINLINING", 0x40},
    {"NRECINLINING", 0x80},      {"NTAILREC", 0x100},       {"NEXTTAILREC", 0x200},     {"NVINLINING", 0x400},
    {"NNINLINING", 0x40000000},  {"NSYNCINLINING", 0x800},  {"NPSEUDOOP", 0x1000},      {"NSCEVAL", 0x2000},
    {"NBBRENUMBERING", 0x4000},  {"NDUPLPCNTR", 0x8000},    {"NENTRYPAD", 0x10000},     {"NBBMERGE", 0x20000},
    {"NCOMMONING", 0x40000},     {"NSHRINKLVAR", 0x80000},  {"NNOTRED", 0x100000},      {"NLOOPCOMMONING", 0x200000},
    {"NINDUCTIONANA", 0x400000}, {"NLOOPVERSIONING", 0x800000}, {"NOBJHDRCACHE", 0x1000000}, {"SCHEDULE", 0x2000000},
    {"NSCHEDULE", 0x4000000},    {"NTITLE", 0x8000000},     {"NPRIVATIZE", 0x10000000}, {"NDATAFLOW", 0x20000000},
    {"COMPILING", 0x80000000},
};
const option_name kWord2[] = {
    {"NALL", 0xffefffff},
    {"NCHA", 0x1},
    {"NINHERIT_HOTSPOT_FLAG", 0x2},
    {"NINHERIT_HOTSPOT_BY_OPT_FLAG", 0x4},
    {"NLDCTABLE", 0x8},
    {"NDFPRIVATIZE", 0x10},
    {"NINLINE_DINS", 0x20},
    {"NEMPTYINLINING", 0x40},
    {"NINLINE_EMPTY", 0x80},
    {"NINLINE_ARRAYCOPY", 0x100},
    {"NSCC_CACHE", 0x200},
    {"NMMI2JIT", 0x400},
    {"NQOPTIMIZE", 0x7101f800},
    {"NQCOPYPROPA", 0x800},
    {"NQCOPYPROPA_CLASSVAR", 0x1000},
    {"NQDEADSTORE", 0x2000},
    {"NQNULLCHECK", 0x4000},
    {"NQCOMMONING", 0x8000},
    {"NQUD_DU", 0x10000},
    {"NSEPARATE_RARE_PATH", 0x20000},
    {"NUSE_MBCHECK", 0x40000},
    {"USE_2_STAGE_MBCHECK", 0x80000},
    {"UNWIND_STACK", 0x100000},
    {"NLOPT2", 0x200000},
    {"NSHRINKWRAP", 0x400000},
    {"NQCONSTRAINTPROPA", 0x800000},
    {"NQSYNCOPT", 0x1000000},
    {"NTRIVINLINING", 0x2000000},
    {"NINTFINLINING", 0x4000000},
    {"NDBVERSIONING", 0x8000000},
    {"NQMOVECOPY", 0x10000000},
    {"NQARRAYCHECK", 0x20000000},
    {"NQCHECKCAST", 0x40000000},
    {"NACOMMONING", 0x80000000},
    {"BBCOPYPROPA", 0x31a1d000},
};
const option_name kWord3[] = {
    {"NALL", 0xffffffff},  {"NIPA", 0x1},           {"NIPA_EA", 0x2},          {"NIPA_ST", 0x4},
    {"IPA_PRECISE", 0x8},  {"NBUILTIN", 0x10},      {"NINLINENEW", 0x20},      {"NINLINECAST", 0x40},
    {"NQCOMMONING_PUT", 0x80}, {"NRTA", 0x100},     {"NEXCEPTION_CHK_XFORM", 0x200}, {"NCHAOPT", 0x400},
    {"NLOOPINFO", 0x800},  {"NBBDFSSORT", 0x1000},  {"NQDELAYEDINDEX", 0x2000}, {"NQDUPREMOVE", 0x4000},
};
const option_name kDevWord[] = {{"PROFCHA", 0x1}};
static_assert(std::size(kWord1) == 33 && std::size(kWord2) == 35 && std::size(kWord3) == 16);

const char* const kSkipLevels[] = {
    "NBUILTIN",   "NINLINED",   "OFF",         "NBCOPT",      "NINLINING",  "NINLINE_ARRAYCOPY", "NCOMMONING",
    "NPRIVATIZE", "NDATAFLOW",  "NQCOPYPROPA", "NQDEADSTORE", "NLOPT2",     "BBCOPYPROPA",       "NQCOMMONING",
    "NQMOVECOPY", "NQCONSTRAINTPROPA", "BBCOPYFINAL", "NDOPT", "NSCHEDULE", "DEBUG20",          "DEBUG21",
    "DEBUG22",    "DEBUG",      "DEBUGTRAP",   "DEBUGLOOP",
};
static_assert(std::size(kSkipLevels) == 25);

template <size_t N>
bool matchItem(const char* item, size_t length, const option_name (&table)[N], uint32_t& word) {
  bool matched = false;
  for (const option_name& o : table) {
    if (strlen(o.name) == length && memcmp(o.name, item, length) == 0) {
      word |= o.value;
      matched = true;
    }
  }
  return matched;
}

// A filter pattern and how it compares; patterns longer than the buffer are
// truncated rather than overrun it.
constexpr size_t kPatternMax = 1023;
struct skip_pattern {
  char text[kPatternMax + 1] = {};
  bool set = false;
};
struct skip_pair {
  skip_pattern classPattern;
  skip_pattern methodPattern;
};
skip_pair gSkip;
skip_pair gStop;

void setPattern(skip_pattern& p, const char* value) {
  p.set = value != nullptr;
  snprintf(p.text, sizeof p.text, "%s", value ? value : "");
}

bool pairMatches(const skip_pair& pair, const char* className, const char* methodName) {
  if (!pair.classPattern.set && !pair.methodPattern.set) return false;
  if (pair.classPattern.set && !skipPatternMatches(pair.classPattern.text, className)) return false;
  if (pair.methodPattern.set && !skipPatternMatches(pair.methodPattern.text, methodName)) return false;
  return true;
}

}  // namespace

void parseCompileOpt(const char* text) {
  forEachOptionItem(text, [](const char* item, size_t length) {
    bool known = matchItem(item, length, kWord1, gOptions.compileOpt[0]);
    known |= matchItem(item, length, kWord2, gOptions.compileOpt[1]);
    known |= matchItem(item, length, kWord3, gOptions.compileOpt[2]);
    if (!known) jit_warn_ignored("DARU_COMPILEOPT", item, length);
  });
}

void parseDevOpt(const char* text) {
  forEachOptionItem(text, [](const char* item, size_t length) {
    if (!matchItem(item, length, kDevWord, gOptions.devOpt)) jit_warn_ignored("DARU_DEVOPT", item, length);
  });
}

void echoCompileOpt() {
  FILE* code = jit_channel(CH_CODE);
  if (!code) return;
  jit_fprintf(code, "OPTIONS:");
  auto echo = [code](const auto& table, uint32_t word) {
    for (const option_name& o : table) jit_fprintf(code, "  %16s: %s\n", o.name, (word & o.value) == o.value ? "YES" : "NO");
  };
  echo(kWord1, gOptions.compileOpt[0]);
  echo(kWord2, gOptions.compileOpt[1]);
  echo(kWord3, gOptions.compileOpt[2]);
}

void setSkipFilters(const char* skipClass, const char* skipMethod, const char* stopClass, const char* stopMethod) {
  setPattern(gSkip.classPattern, skipClass);
  setPattern(gSkip.methodPattern, skipMethod);
  setPattern(gStop.classPattern, stopClass);
  setPattern(gStop.methodPattern, stopMethod);
}

void setSkipLevel(const char* text) {
  gOptions.skipLevel = 0;
  if (!text) return;
  for (size_t i = 0; i < std::size(kSkipLevels); ++i)
    if (strcmp(text, kSkipLevels[i]) == 0) gOptions.skipLevel = int(i) + 1;
  if (gOptions.skipLevel == 0) jit_warn_ignored("DARU_SKIPSUBOPT", text, strlen(text));
}

bool skipPatternMatches(const char* pattern, const char* name) {
  if (!name) return false;
  size_t n = strlen(pattern);
  if (n > 0 && pattern[n - 1] == '*') return strncmp(name, pattern, n - 1) == 0;
  if (n >= 5 && pattern[n - 5] == '[' && pattern[n - 3] == '-' && pattern[n - 1] == ']') {
    size_t prefix = n - 5;
    if (strncmp(name, pattern, prefix) != 0 || !name[prefix]) return false;
    char c = name[prefix];
    return c >= pattern[n - 4] && c <= pattern[n - 2];
  }
  return strcmp(name, pattern) == 0;
}

bool skipFilterMatches(const char* className, const char* methodName) {
  return pairMatches(gSkip, className, methodName) || pairMatches(gStop, className, methodName);
}

void openCompileHistory(const char* value) {
  if (!value || !*value) return;
  bool append = value[0] == '+';
  const char* name = append ? value + 1 : value;
  if (!*name) return;
  FILE* f = fopen(name, append ? "a" : "w");
  if (!f) return;
  time_t now = time(nullptr);
  char stamp[32];
  struct tm local;
  localtime_r(&now, &local);
  strftime(stamp, sizeof stamp, "%a %b %d %H:%M:%S %Y", &local);
  fprintf(f, "\n**** DARU Compile History **** %s\n\n", stamp);
  fflush(f);
  gOptions.history = f;
}

void resetOptions() {
  if (gOptions.history) fclose(gOptions.history);
  gOptions = jit_options{};
  gSkip = skip_pair{};
  gStop = skip_pair{};
}

namespace {

constexpr int kBuiltInInlineLimits[4] = {4, 10, 10, 128};
int gInlineLimits[4] = {4, 10, 10, 128};

}  // namespace

int inline_limit(InlineLimit which) { return gInlineLimits[which]; }

void read_inlining_options() {
  // An earlier attachment's values do not carry over to this one.
  const char* names[4] = {"DARU_INLINEDEPTH", "DARU_EMPTYDEPTH", "DARU_SMCDEPTH", "DARU_SMCBCSIZE"};
  for (int i = 0; i < 4; ++i) {
    const char* v = getenv(names[i]);
    gInlineLimits[i] = v && atoi(v) > 0 ? atoi(v) : kBuiltInInlineLimits[i];
  }
}

}  // namespace torvane
