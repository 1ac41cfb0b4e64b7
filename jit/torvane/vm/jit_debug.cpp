// Trace channels, status words, filters and the printf family.
#include "jit/torvane/vm/jit_debug.h"

#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_interface.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace torvane {

jit_debug_settings gDebug;
bool gTraceChannelsOpen = false;

namespace {

struct trace_channel {
  FILE* stream = nullptr;
  std::string name;
  FILE* held = nullptr;  // held back by method selection
};

trace_channel gChannels[kTraceChannels];
FILE* gMtrace = nullptr;
FILE* gMtraceB = nullptr;
FILE* gMtraceIdx = nullptr;
char gClassFilter[kTraceFilterMax + 1];
char gMethodFilter[kTraceFilterMax + 1];
char gThreadFilter[kTraceFilterMax + 3];  // the name between double quotes

struct status_word {
  const char* name;
  uint32_t bits;
};
const status_word kStatusWords[] = {
    {"ALL", 0xFFFFFDFFu}, {"NONE", 0x0},     {"BASE", 0x80000000u}, {"TRVS", 0x1},    {"FLAN", 0x2},
    {"NMIN", 0x4},        {"RMIN", 0x8},     {"TREC", 0x10},        {"IMIN", 0x20},   {"xMIN", 0x3C},
    {"COMM", 0x40},       {"LVER", 0x80},    {"DPLC", 0x100},       {"NTTL", 0x200},  {"PRIV", 0x400},
    {"DFAO", 0x800},      {"REGA", 0x1000},  {"FRMI", 0x2000},      {"CHA", 0x4000},  {"FIXB", 0x8000},
    {"OPC", 0x10000},
};
static_assert(sizeof kStatusWords / sizeof kStatusWords[0] == 21);

bool given(const char* value) { return value && *value; }

// Copies at most kTraceFilterMax characters; longer values are truncated.
void setFilter(char* filter, const char* value) {
  if (!value) {
    filter[0] = 0;
    return;
  }
  snprintf(filter, kTraceFilterMax + 1, "%s", value);
}

// Called after every change of a channel's stream.
void noteChannels() {
  gTraceChannelsOpen = false;
  for (const trace_channel& ch : gChannels) gTraceChannelsOpen = gTraceChannelsOpen || ch.stream;
}

FILE* openTrace(trace_channel& ch, const char* name) {
  ch.stream = fopen(name, "w");
  noteChannels();
  ch.name = name;
  return ch.stream;
}

void share(trace_channel& ch, const trace_channel& from) {
  ch.stream = from.stream;
  ch.name = from.name;
  noteChannels();
}

void closeIfOwned(FILE* stream) {
  if (!stream) return;
  // Channels may share one file: close it once.
  for (trace_channel& ch : gChannels) {
    if (ch.stream == stream) ch.stream = nullptr;
    if (ch.held == stream) ch.held = nullptr;
  }
  fclose(stream);
  noteChannels();
}

void vwrite(FILE* stream, const char* format, va_list args) {
  if (!stream || !jit_thread_filter_passes()) return;
  vfprintf(stream, format, args);
  fflush(stream);
}

FILE* methodChannel(const methodinformation* minfo, int channel) {
  return minfo ? minfo->channels[channel] : gChannels[channel].stream;
}

// The stream of a pass member, or none when the pass filter holds it back.
FILE* passChannel(pass_trace_state* state, FILE* stream) {
  JIT_CHECK(state != nullptr);
  return state->pass == 1 && state->pass < gDebug.passLimit ? nullptr : stream;
}
FILE* passChannelOf(pass_trace_state* state, int channel) {
  JIT_CHECK(state != nullptr);
  return passChannel(state, methodChannel(state->minfo, channel));
}

}  // namespace

FILE* jit_channel(int channel) { return gChannels[channel].stream; }

void jit_debug_close_stream(FILE* stream) { closeIfOwned(stream); }
void jit_debug_set_channel(int channel, FILE* stream) {
  gChannels[channel].stream = stream;
  noteChannels();
}
const char* jit_channel_name(int channel) { return gChannels[channel].name.c_str(); }

void jit_debug_set_pass(const char* text) {
  gDebug.passLimit = int16_t(jit_decimal_option("DARU_DEBUGPASS", text, gDebug.passLimit));
}

void jit_debug_open_debugfile(const char* name) {
  trace_channel& ch = gChannels[CH_DEBUG];
  if (name) openTrace(ch, name);
}

void jit_debug_open_genfile(const char* name) {
  trace_channel& ch = gChannels[CH_GEN];
  if (gChannels[CH_DEBUG].stream) {
    share(ch, gChannels[CH_DEBUG]);
    return;
  }
  if (!given(name) || !openTrace(ch, name)) share(ch, gChannels[CH_DEBUG]);
}

void jit_debug_open_ilfile(const char* name) {
  trace_channel& ch = gChannels[CH_IL];
  if (given(name) && openTrace(ch, name)) return;
  if (gChannels[CH_DEBUG].stream)
    share(ch, gChannels[CH_DEBUG]);
  else if (gChannels[CH_GEN].stream)
    share(ch, gChannels[CH_GEN]);
}

void jit_debug_open_codefile(const char* name) {
  trace_channel& ch = gChannels[CH_CODE];
  if (gChannels[CH_DEBUG].stream) {
    share(ch, gChannels[CH_DEBUG]);
  } else if (gChannels[CH_GEN].stream) {
    share(ch, gChannels[CH_GEN]);
  } else if (!given(name) || !openTrace(ch, name)) {
    share(ch, gChannels[CH_DEBUG]);
  }
}

void jit_debug_open_rtfile(const char* name) {
  trace_channel& ch = gChannels[CH_RT];
  if (gChannels[CH_DEBUG].stream)
    share(ch, gChannels[CH_DEBUG]);
  else if (gChannels[CH_GEN].stream)
    share(ch, gChannels[CH_GEN]);
  else if (given(name))
    openTrace(ch, name);
}

void jit_debug_open_mapfile(const char* name) {
  trace_channel& ch = gChannels[CH_MAP];
  ch.stream = nullptr;
  ch.name.clear();
  if (given(name) && (ch.stream = fopen(name, "w"))) ch.name = name;
  noteChannels();
}

void jit_debug_set_filters(const char* classFilter, const char* methodFilter, const char* threadName) {
  setFilter(gClassFilter, classFilter);
  setFilter(gMethodFilter, methodFilter);
  if (threadName)
    snprintf(gThreadFilter, sizeof gThreadFilter, "\"%.*s\"", kTraceFilterMax, threadName);
  else
    gThreadFilter[0] = 0;
  if (classFilter) jit_debug_printf("DARU_FILECNAME=%s\n", gClassFilter);
  if (methodFilter) jit_debug_printf("DARU_FILEMBNAME=%s\n", gMethodFilter);
  jit_debug_select_method(nullptr, nullptr, nullptr);
}

namespace {

void closeMtraceFiles() {
  for (FILE** f : {&gMtrace, &gMtraceB, &gMtraceIdx}) {
    if (*f) fclose(*f);
    *f = nullptr;
  }
}

}  // namespace

void jit_debug_open_mtrace_files(const char* name, const char* bname) {
  closeMtraceFiles();
  gMtrace = given(name) ? fopen(name, "w") : nullptr;
  if (given(bname)) {
    gMtraceB = fopen(bname, "w");
    char idx[264];
    // The index file's name is the B name followed by ".idx"; a name too
    // long for it opens no index file.
    if (snprintf(idx, sizeof idx, "%s.idx", bname) < int(sizeof idx)) gMtraceIdx = fopen(idx, "w");
  }
  gDebug.useMethodCallTrace = getenv("DARU_USETRACEMETHODCALL") != nullptr;
}

void jit_debug_parse_status(const char* text) {
  forEachOptionItem(text, [](const char* word, size_t length) {
    for (const status_word& w : kStatusWords) {
      if (strlen(w.name) == length && memcmp(w.name, word, length) == 0) {
        gDebug.status |= w.bits;
        return;
      }
    }
    jit_warn_ignored("DARU_DEBUGSTATUS", word, length);
  });
  jit_debug_printf("DEBUG_STATUS: 0x%08x\n", gDebug.status);
}

void jit_debug_init() {
  gDebug.status = DEBUG_STATUS_BASE;
  if (const char* status = getenv("DARU_DEBUGSTATUS")) jit_debug_parse_status(status);
  gDebug.level = jit_decimal_option("DARU_DEBUGLEVEL", getenv("DARU_DEBUGLEVEL"), 0);
  debug_control_read_file();
}

void jit_debug_reset() {
  for (trace_channel& ch : gChannels) {
    closeIfOwned(ch.stream);
    closeIfOwned(ch.held);
  }
  for (trace_channel& ch : gChannels) ch = trace_channel{};
  closeMtraceFiles();
  gClassFilter[0] = gMethodFilter[0] = gThreadFilter[0] = 0;
  gDebug = jit_debug_settings{};
  debug_control_reset();
  noteChannels();
}

int jit_debug_class_matches(const char* className, const char* pattern) {
  size_t n = strlen(pattern);
  if (n > 0 && pattern[n - 1] == '%') return strncmp(className, pattern, n - 1);
  return strcmp(className, pattern);
}

void jit_debug_select_method(methodinformation* minfo, const char* className, const char* methodName) {
  if (gClassFilter[0] || gMethodFilter[0]) {
    bool selected = true;
    if (gMethodFilter[0] && (!methodName || strcmp(methodName, gMethodFilter) != 0)) selected = false;
    if (gClassFilter[0] && (!className || jit_debug_class_matches(className, gClassFilter) != 0)) selected = false;
    for (trace_channel& ch : gChannels) {
      if (!selected) {
        if (!ch.held) ch.held = ch.stream;
        ch.stream = nullptr;
      } else if (!ch.stream) {
        ch.stream = ch.held;
      }
    }
    noteChannels();
  }
  if (minfo)
    for (int c = 0; c < kTraceChannels; ++c) minfo->channels[c] = gChannels[c].stream;
}

bool jit_thread_filter_passes() {
  if (!gThreadFilter[0] || !gInterface.lv[jvm::LV_CURRENT_EE]) return true;
  ExecEnv* ee = jvmCurrentEnv();
  if (!ee) return false;
  char name[kTraceFilterMax + 3];
  char quoted[sizeof name + 2];
  lvEntry<void(ExecEnv*, char*, int)>(jvm::LV_THREAD_NAME)(ee, name, int(sizeof name));
  snprintf(quoted, sizeof quoted, "\"%s\"", name);
  return strcmp(quoted, gThreadFilter) == 0;
}

#define TRACE_MEMBER(fn, streamExpr, ...)         \
  void(fn)(__VA_ARGS__ __VA_OPT__(, ) const char* format, ...) { \
    va_list args;                                 \
    va_start(args, format);                       \
    vwrite(streamExpr, format, args);             \
    va_end(args);                                 \
  }

TRACE_MEMBER(jit_fprintf, stream, FILE* stream)
TRACE_MEMBER(jit_method_fprintf, stream, methodinformation*, FILE* stream)
TRACE_MEMBER(jit_debug_printf, gChannels[CH_DEBUG].stream)
TRACE_MEMBER(jit_method_debug_printf, methodChannel(minfo, CH_DEBUG), methodinformation* minfo)
TRACE_MEMBER(jit_gen_printf, gChannels[CH_GEN].stream)
TRACE_MEMBER(jit_method_gen_printf, methodChannel(minfo, CH_GEN), methodinformation* minfo)
TRACE_MEMBER(jit_code_printf, gChannels[CH_CODE].stream)
TRACE_MEMBER(jit_method_code_printf, methodChannel(minfo, CH_CODE), methodinformation* minfo)
TRACE_MEMBER(jit_map_printf, gChannels[CH_MAP].stream)
TRACE_MEMBER(jit_method_map_printf, methodChannel(minfo, CH_MAP), methodinformation* minfo)
TRACE_MEMBER(jit_rt_printf, gChannels[CH_RT].stream)
TRACE_MEMBER(jit_pass_fprintf, passChannel(state, stream), pass_trace_state* state, FILE* stream)
TRACE_MEMBER(jit_pass_debug_printf, passChannelOf(state, CH_DEBUG), pass_trace_state* state)
TRACE_MEMBER(jit_pass_gen_printf, passChannelOf(state, CH_GEN), pass_trace_state* state)
TRACE_MEMBER(jit_pass_code_printf, passChannelOf(state, CH_CODE), pass_trace_state* state)
TRACE_MEMBER(jit_pass_map_printf, passChannelOf(state, CH_MAP), pass_trace_state* state)
#undef TRACE_MEMBER

bool jit_method_channel_open(const methodinformation* minfo, int channel) {
  return methodChannel(minfo, channel) != nullptr;
}

bool jit_pass_channel_open(const pass_trace_state* state, int channel) {
  return passChannelOf(const_cast<pass_trace_state*>(state), channel) != nullptr;
}

FILE* jit_pass_channel(pass_trace_state* state, int channel) {
  FILE* stream = passChannelOf(state, channel);
  return stream && jit_thread_filter_passes() ? stream : nullptr;
}

uint64_t jit_debug_env_mask(const char* name, uint64_t unset) {
  const char* text = getenv(name);
  if (!text) return unset;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  char digits[17] = {};
  memcpy(digits, text, strnlen(text, 16));
  const uint64_t mask = strtoull(digits, nullptr, 16);
  fprintf(stderr, "%s=%016llx\n", name, static_cast<unsigned long long>(mask));
  fflush(stderr);
  return mask;
}

void dump_bitvector(const uint32_t* words, int bits, FILE* stream) {
  JIT_CHECK(bits > 0);
  int nwords = (bits + 31) / 32;
  for (int w = 0; w < nwords; ++w) {
    char text[48];  // 32 digits, a blank after every fourth, the end byte
    int n = 0;
    for (int b = 0; b < 32 && w * 32 + b < bits; ++b) {
      text[n++] = (words[w] >> b) & 1 ? '1' : '0';
      bool last = w * 32 + b == bits - 1;
      if (b % 4 == 3 && !last) text[n++] = ' ';
    }
    text[n] = 0;
    jit_fprintf(stream, "%s", text);
  }
  jit_fprintf(stream, "\n");
}

void jit_warn_ignored(const char* option, const char* text, size_t length) {
  int shown = int(length < 200 ? length : 200);
  fprintf(stderr, "JIT WARNING: %s: \"%.*s\" is not known and is ignored\n", option, shown, text);
  fflush(stderr);
}

int jit_decimal_option(const char* option, const char* text, int defaultValue) {
  if (!text) return defaultValue;
  const char* p = text;
  if (*p == '-' || *p == '+') ++p;
  bool digits = *p != 0;
  for (const char* q = p; *q; ++q) digits = digits && *q >= '0' && *q <= '9';
  if (!digits || strlen(p) > 9) {
    jit_warn_ignored(option, text, strlen(text));
    return defaultValue;
  }
  return atoi(text);
}

namespace {
bool gCompilerInitTaken = false;
uint32_t gCompilerInitEntry = 0;
}  // namespace

uint32_t jit_debug_toggle_compiler_init(int flag) {
  // Word 101 is one the compiler writes into, so it is not in the copied
  // table: the variable is reached through the machine's own vector.
  JIT_CHECK(gStart.linkVector != nullptr);
  auto* variable = reinterpret_cast<uint32_t*>(uintptr_t(gStart.linkVector[jvm::LV_CLASS_PREPARE]));
  if (flag == 0) {
    JIT_CHECK(!gCompilerInitTaken);
    gCompilerInitEntry = *variable;
    *variable = 0;
    gCompilerInitTaken = true;
    return gCompilerInitEntry;
  }
  JIT_CHECK(gCompilerInitTaken);
  *variable = gCompilerInitEntry;
  gCompilerInitTaken = false;
  const uint32_t entry = gCompilerInitEntry;
  gCompilerInitEntry = 0;
  return entry;
}

char* jit_debug_java_string(void* string) {
  const int32_t length = string ? static_cast<jvm::HString*>(string)->count : 0;
  auto* buffer = static_cast<char*>(jvmAlloc(uint32_t(length) + 1));
  if (!buffer) return nullptr;
  const char* text = string ? jvmStringText(string) : nullptr;
  const size_t n = text ? strnlen(text, size_t(length)) : 0;
  memcpy(buffer, text ? text : "", n);
  buffer[n] = 0;
  return buffer;
}

void jit_debug_point() {}
void jit_debug_hook() {}
void jit_debug_minfo_hook(methodinformation*) {}

void jit_internal_error(const char* expression, const char* file, int line) {
  fprintf(stderr, "JIT internal error: assertion '%s' failed at line %d of %s\n", expression, line, file);
  fflush(stderr);
  abort();
}

}  // namespace torvane
