// Trace channels and trace output: six process-wide channels (debug, IL,
// code, gen, RT, map), the debug level and status words, the class, method
// and thread filters, and the printf family every part of the compiler
// writes through. Each write applies the thread filter and is flushed.
#pragma once

#include <cstdint>
#include <cstdio>

namespace torvane {

struct methodinformation;

enum TraceChannel : int { CH_DEBUG, CH_IL, CH_CODE, CH_GEN, CH_RT, CH_MAP, kTraceChannels };

// Status words (DARU_DEBUGSTATUS and the control file).
constexpr uint32_t DEBUG_STATUS_BASE = 0x80000000u;
constexpr uint32_t DEBUG_STATUS_INLINING = 0x3Cu;  // NMIN, RMIN, TREC, IMIN: the inliner's traces
constexpr uint32_t DEBUG_STATUS_DPLC = 0x100u;  // loop transformation's dumps
constexpr uint32_t DEBUG_STATUS_NTTL = 0x200u;
constexpr uint32_t DEBUG_STATUS_PRIV = 0x400u;  // field privatisation's dumps
constexpr uint32_t DEBUG_STATUS_DFAO = 0x800u;  // the dataflow passes on quadruples
constexpr uint32_t DEBUG_STATUS_REGA = 0x1000u;  // the register manager's lines and dumps
constexpr uint32_t DEBUG_STATUS_FRMI = 0x2000u;
constexpr uint32_t DEBUG_STATUS_FIXB = 0x8000u;

constexpr int kTraceFilterMax = 1023;  // characters of the class and method filters

struct jit_debug_settings {
  int32_t level = 0;
  uint32_t status = DEBUG_STATUS_BASE;
  int16_t passLimit = 32767;
  bool useMethodCallTrace = false;
};
extern jit_debug_settings gDebug;

// The current stream of a channel (null when the channel is off).
FILE* jit_channel(int channel);
const char* jit_channel_name(int channel);

// Closes a trace file; every channel that wrote to it is left without one.
void jit_debug_close_stream(FILE* stream);
// Sets a channel's current stream (the log decision of the control file).
void jit_debug_set_channel(int channel, FILE* stream);

// Cuts an option text into items at ';': blanks, tabs, line feeds and ';'
// before an item are skipped, an item runs to the next ';' (blanks inside
// or after it belong to it). Calls fn(item, length) for each.
template <typename F>
void forEachOptionItem(const char* text, F&& fn) {
  const char* p = text ? text : "";
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == ';') ++p;
    if (!*p) break;
    const char* end = p;
    while (*end && *end != ';') ++end;
    fn(p, size_t(end - p));
    p = end;
  }
}

// Set-up, called by attachment in this order (the fallbacks between the
// channels depend on it) and by the debug control file.
void jit_debug_set_pass(const char* text);
void jit_debug_open_debugfile(const char* name);
void jit_debug_open_genfile(const char* name);
void jit_debug_open_ilfile(const char* name);
void jit_debug_open_codefile(const char* name);
void jit_debug_open_rtfile(const char* name);
void jit_debug_open_mapfile(const char* name);
void jit_debug_set_filters(const char* classFilter, const char* methodFilter, const char* threadName);
// Opens the method-trace file and the B file with its index file by the
// names given (none for a name not given), closing the ones open before.
void jit_debug_open_mtrace_files(const char* name, const char* bname);
void jit_debug_init();
void jit_debug_parse_status(const char* text);
// Closes every trace file and returns every setting to its load-time value
// (a new attachment to a fresh machine starts from here).
void jit_debug_reset();

// Method selection by the class and method filters; a given method
// information receives copies of the six current channels.
void jit_debug_select_method(methodinformation* minfo, const char* className, const char* methodName);
int jit_debug_class_matches(const char* className, const char* pattern);

// Whether the calling thread passes the thread filter.
bool jit_thread_filter_passes();

// The printf family.
void jit_fprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_method_fprintf(methodinformation* minfo, FILE* stream, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void jit_debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void jit_method_debug_printf(methodinformation* minfo, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_gen_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void jit_method_gen_printf(methodinformation* minfo, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_code_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void jit_method_code_printf(methodinformation* minfo, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_map_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void jit_method_map_printf(methodinformation* minfo, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_rt_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What the pass filter reads of the code generator's state (which is one):
// its method (null: the process-wide channels) and its pass.
struct pass_trace_state {
  methodinformation* minfo = nullptr;
  int16_t pass = 0;
};
// Members of the code generator: nothing is written in its first pass
// unless the pass limit (DARU_DEBUGPASS) is 1 or less.
void jit_pass_fprintf(pass_trace_state* state, FILE* stream, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void jit_pass_debug_printf(pass_trace_state* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_pass_gen_printf(pass_trace_state* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_pass_code_printf(pass_trace_state* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
void jit_pass_map_printf(pass_trace_state* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The stream a pass member writes a channel to, or null when the channel is
// closed or the pass filter holds it back: trace text is made only for an
// open one.
FILE* jit_pass_channel(pass_trace_state* state, int channel);

void dump_bitvector(const uint32_t* words, int bits, FILE* stream);

// A pass's debugging mask from the environment variable name: its text read
// as a hexadecimal number of at most 16 digits (leading blanks skipped, the
// digits after the 16th ignored) and echoed as "name=%016llx" to the standard
// error stream; unset when the variable is not set.
uint64_t jit_debug_env_mask(const char* name, uint64_t unset);

// For a debugger: flag 0 takes the machine's compiler-initialisation entry
// (the class-preparation callback the machine calls for every class it
// loads) out of the machine and answers it; a non-zero flag puts the taken
// entry back and answers it.
uint32_t jit_debug_toggle_compiler_init(int flag);
// A String's text in a buffer of the machine's memory (its length plus one
// bytes), or none when the buffer cannot be had.
char* jit_debug_java_string(void* string);

// Places for a debugger's breakpoint.
void jit_debug_point();
void jit_debug_hook();
void jit_debug_minfo_hook(methodinformation* minfo);

// Reports a part of an option's value that is not known and is ignored
// (at most 200 characters of it are shown).
void jit_warn_ignored(const char* option, const char* text, size_t length);

// Reads a decimal option value (an optional sign and digits); a value of
// any other form is reported and the default kept.
int jit_decimal_option(const char* option, const char* text, int defaultValue);

// Whether any process-wide channel has a stream. The calls of the printf
// family that write to a channel test it (or the method's channel) before
// the call, so that a compile without traces builds none of their
// arguments; the names in parentheses are the functions themselves.
extern bool gTraceChannelsOpen;
// The method's channel (a process-wide one for no method) has a stream; the
// pass filter holds none back.
bool jit_method_channel_open(const methodinformation* minfo, int channel);
bool jit_pass_channel_open(const pass_trace_state* state, int channel);

#define JIT_TRACE_CALL_(open, call) ((open) ? (call) : (void)0)
#define jit_debug_printf(...) JIT_TRACE_CALL_(::torvane::gTraceChannelsOpen, (jit_debug_printf)(__VA_ARGS__))
#define jit_gen_printf(...) JIT_TRACE_CALL_(::torvane::gTraceChannelsOpen, (jit_gen_printf)(__VA_ARGS__))
#define jit_code_printf(...) JIT_TRACE_CALL_(::torvane::gTraceChannelsOpen, (jit_code_printf)(__VA_ARGS__))
#define jit_map_printf(...) JIT_TRACE_CALL_(::torvane::gTraceChannelsOpen, (jit_map_printf)(__VA_ARGS__))
#define jit_rt_printf(...) JIT_TRACE_CALL_(::torvane::gTraceChannelsOpen, (jit_rt_printf)(__VA_ARGS__))
// These name their method (or pass state) twice: give them no argument
// with side effects there.
#define jit_method_debug_printf(minfo, ...) \
  JIT_TRACE_CALL_(::torvane::jit_method_channel_open(minfo, ::torvane::CH_DEBUG), (jit_method_debug_printf)(minfo, __VA_ARGS__))
#define jit_method_gen_printf(minfo, ...) \
  JIT_TRACE_CALL_(::torvane::jit_method_channel_open(minfo, ::torvane::CH_GEN), (jit_method_gen_printf)(minfo, __VA_ARGS__))
#define jit_method_code_printf(minfo, ...) \
  JIT_TRACE_CALL_(::torvane::jit_method_channel_open(minfo, ::torvane::CH_CODE), (jit_method_code_printf)(minfo, __VA_ARGS__))
#define jit_method_map_printf(minfo, ...) \
  JIT_TRACE_CALL_(::torvane::jit_method_channel_open(minfo, ::torvane::CH_MAP), (jit_method_map_printf)(minfo, __VA_ARGS__))
#define jit_pass_debug_printf(state, ...) \
  JIT_TRACE_CALL_(::torvane::jit_pass_channel_open(state, ::torvane::CH_DEBUG), (jit_pass_debug_printf)(state, __VA_ARGS__))
#define jit_pass_gen_printf(state, ...) \
  JIT_TRACE_CALL_(::torvane::jit_pass_channel_open(state, ::torvane::CH_GEN), (jit_pass_gen_printf)(state, __VA_ARGS__))
#define jit_pass_code_printf(state, ...) \
  JIT_TRACE_CALL_(::torvane::jit_pass_channel_open(state, ::torvane::CH_CODE), (jit_pass_code_printf)(state, __VA_ARGS__))
#define jit_pass_map_printf(state, ...) \
  JIT_TRACE_CALL_(::torvane::jit_pass_channel_open(state, ::torvane::CH_MAP), (jit_pass_map_printf)(state, __VA_ARGS__))

// Internal consistency failure: reports the expression, file and line and
// ends the process.
[[noreturn]] void jit_internal_error(const char* expression, const char* file, int line);
#define JIT_CHECK(expr) ((expr) ? (void)0 : ::torvane::jit_internal_error(#expr, __FILE__, __LINE__))
// The same, reporting the check by the text given.
#define JIT_CHECK_TEXT(expr, text) ((expr) ? (void)0 : ::torvane::jit_internal_error(text, __FILE__, __LINE__))
// The checks of the dumps, listings and method-record checks, reported
// under the name of the compiler's debug module.
#define JIT_DEBUG_CHECK(expr) ((expr) ? (void)0 : ::torvane::jit_internal_error(#expr, "jit_debug", __LINE__))
#define JIT_DEBUG_CHECK_TEXT(expr, text) ((expr) ? (void)0 : ::torvane::jit_internal_error(text, "jit_debug", __LINE__))

}  // namespace torvane
