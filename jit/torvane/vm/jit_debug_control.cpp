// Debug control file.
#include "jit/torvane/vm/jit_debug_control.h"

#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_options.h"

#include <cstdlib>
#include <cstring>

namespace torvane {

debug_control_settings gControl;

namespace {

constexpr int kLineMax = 510;

struct held_back {
  FILE* streams[3] = {};  // IL, code, debug
  int32_t level = 0;
  uint32_t status = DEBUG_STATUS_BASE;
};
held_back gHeld;
constexpr int kLogChannels[3] = {CH_IL, CH_CODE, CH_DEBUG};

const struct {
  const char* word;
  uint32_t bit;
} kCheckPoints[] = {
    {"PRE_RESOLVE", 0x1},        {"GENCODE_TRAVERSE_1", 0x2}, {"GENCODE_FLANA_1", 0x4}, {"GENCODE_OPTDRV_1", 0x8},
    {"GENCODE_OPTDRV_2", 0x10},  {"GENCODE_OPTDRV_3", 0x20},  {"GENCODE_OPTDRV_4", 0x40}, {"GENCODE_OPTDRV_5", 0x80},
    {"GENCODE_OPTDRV_6", 0x100}, {"COMPCTRL_1", 0x200},       {"JIT_FAST_COMPILE", 0x400},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Copies a value into a setting's buffer, truncating what does not fit.
void setText(char (&buffer)[512], const char* value) { snprintf(buffer, sizeof buffer, "%s", value ? value : ""); }
const char* textOrNull(const char (&buffer)[512]) { return buffer[0] ? buffer : nullptr; }

bool truthValue(const char* value) { return value[0] == 't' || value[0] == 'T'; }

// Reopens one channel by its opening rule after closing its file; the
// channels that shared that file are left without one.
void reopen(int channel, void (*open)(const char*), const char* name) {
  if (FILE* f = jit_channel(channel)) jit_debug_close_stream(f);
  open(name);
}

void parseBreakAt(const char* text) {
  const char* p = text;
  while (*p) {
    while (isSpace(*p) || *p == ';') ++p;
    if (!*p) break;
    size_t n = strcspn(p, " \t\n;");
    // An unknown word is passed over without a message.
    for (const auto& cp : kCheckPoints)
      if (strlen(cp.word) == n && memcmp(cp.word, p, n) == 0) gControl.breakMask |= cp.bit;
    p += n;
  }
}

const char* const kParameters[] = {
    "DARU_DEBUGFILE",   "DARU_ILFILE",      "DARU_CODEFILE",   "DARU_XGENFILE",   "DARU_RTFILE",
    "DARU_MAPFILE",     "DARU_MTRACEFILE",  "DARU_MTRACEBFILE", "DARU_COMPILEOPT", "DARU_DEVOPT",
    "DARU_DEBUGLEVEL",  "DARU_DEBUGSTATUS", "DARU_DEBUGPASS",  "CHECK_MB_NAME",   "CHECK_MB_SIG",
    "CHECK_CB_NAME",    "DO_MB_CHECK_ENABLE", "DO_LOG_ENABLE", "DO_LOG_CONTROL_BY_CHECK", "DO_LOG_A_CHECK_METHOD_ONLY",
    "BREAK_AT",         "WORK_STRING1",     "WORK_STRING2",    "WORK_STRING3",    "WORK_STRING4",
    "WORK_STRING5",     "WORK_STRING6",     "WORK_CONDITION1", "WORK_CONDITION2", "WORK_CONDITION3",
    "WORK_CONDITION4",  "WORK_CONDITION5",  "WORK_CONDITION6", "WORK_VALUE1",     "WORK_VALUE2",
    "WORK_SWITCH1",     "WORK_SWITCH2",
};
static_assert(sizeof kParameters / sizeof kParameters[0] == 37);

// Applies a parameter; value is null when the line has none. rest is the
// text from the value to the end of the line (BREAK_AT reads it whole).
void applyParameter(int index, const char* value, const char* rest) {
  switch (index) {
    case 0: if (value) reopen(CH_DEBUG, &jit_debug_open_debugfile, value); return;
    case 1: if (value) reopen(CH_IL, &jit_debug_open_ilfile, value); return;
    case 2: if (value) reopen(CH_CODE, &jit_debug_open_codefile, value); return;
    case 3: if (value) reopen(CH_GEN, &jit_debug_open_genfile, value); return;
    case 4: if (value) reopen(CH_RT, &jit_debug_open_rtfile, value); return;
    case 5: if (value) reopen(CH_MAP, &jit_debug_open_mapfile, value); return;
    case 6: if (value) jit_debug_open_mtrace_files(value, nullptr); return;
    case 7: if (value) jit_debug_open_mtrace_files(nullptr, value); return;
    case 8: if (value) parseCompileOpt(value); return;
    case 9: if (value) parseDevOpt(value); return;
    case 10: if (value) gDebug.level = jit_decimal_option("DARU_DEBUGLEVEL", value, gDebug.level); return;
    case 11: if (value) jit_debug_parse_status(value); return;
    case 12: if (value) jit_debug_set_pass(value); return;
    case 13: setText(gControl.checkMethodName, value); return;
    case 14: setText(gControl.checkMethodSignature, value); return;
    case 15: setText(gControl.checkClassName, value); return;
    case 16: gControl.methodCheck = true; return;
    case 17: gControl.logEnabled = true; return;
    case 18: gControl.logByCheck = true; return;
    case 19: gControl.logCheckedMethodOnly = true; return;
    case 20: if (value) parseBreakAt(rest); return;
    default: break;
  }
  if (index >= 21 && index < 27) {
    setText(gControl.workStrings[index - 21], value);
  } else if (index >= 27 && index < 33) {
    if (value) gControl.workConditions[index - 27] = truthValue(value);
  } else if (index >= 33 && index < 35) {
    if (value) gControl.workValues[index - 33] = jit_decimal_option(kParameters[index], value, gControl.workValues[index - 33]);
  } else if (index >= 35 && index < 37) {
    if (value) gControl.workSwitches[index - 35] = truthValue(value);
  }
}


}  // namespace

void debug_control_apply_line(const char* text) {
  char line[kLineMax + 2];
  snprintf(line, sizeof line, "%s", text);
  char* p = line;
  while (isSpace(*p)) ++p;
  if (!*p || *p == '#') return;
  // Lines that name no parameter are passed over without a message.
  if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || *p == '_')) return;
  char* name = p;
  while (*p && !isSpace(*p)) ++p;
  size_t nameLength = size_t(p - name);
  int index = -1;
  for (int i = 0; i < 37 && index < 0; ++i) {
    size_t n = strlen(kParameters[i]);
    if (nameLength >= n && strncmp(name, kParameters[i], n) == 0) index = i;
  }
  if (index < 0) return;
  // A name directly followed by '=' keeps the '=' in its word: no value.
  const char* value = nullptr;
  const char* rest = nullptr;
  char valueText[kLineMax + 2];
  if (!memchr(name, '=', nameLength)) {
    while (isSpace(*p)) ++p;
    if (*p == '=') {
      ++p;
      while (isSpace(*p)) ++p;
      if (*p && *p != '#') {
        rest = p;
        char* end = p;
        while (*end && !isSpace(*end)) ++end;
        size_t n = size_t(end - p);
        memcpy(valueText, p, n);
        valueText[n] = 0;
        value = valueText;
      }
    }
  }
  applyParameter(index, value, rest ? rest : "");
}

void debug_control_read_file() {
  const char* name = getenv("DARU_DEBUG_CONTROL_FILE");
  if (!name || !*name) {
    gControl.logEnabled = true;
    return;
  }
  FILE* f = fopen(name, "r");
  if (!f) {
    fprintf(stderr, "Warning: debug control file `%s' not found.\n", name);
    return;
  }
  char line[kLineMax + 1];
  while (fgets(line, sizeof line, f)) {
    // A last line without its newline is not applied.
    if (feof(f) || ferror(f)) break;
    debug_control_apply_line(line);
  }
  fclose(f);
}

bool debug_control_method_matches(methodblock* mb) {
  if (!gControl.methodCheck || !mb) return false;
  if (gControl.checkMethodName[0] && strcmp(gControl.checkMethodName, mb->fb.name) != 0) return false;
  if (gControl.checkMethodSignature[0] && strcmp(gControl.checkMethodSignature, mb->fb.signature) != 0) return false;
  if (gControl.checkClassName[0] && strcmp(gControl.checkClassName, mb->fb.clazz->name) != 0) return false;
  return true;
}

void debug_control_check_point(methodblock* mb, uint32_t bit) {
  if ((gControl.breakMask & bit) && debug_control_method_matches(mb)) {
    fputs("check ", stdout);
  }
}

bool debug_control_start_log(methodblock* mb) {
  if (!gControl.logEnabled) return false;
  if (!gControl.logByCheck) return true;
  if (mb && debug_control_method_matches(mb)) {
    fputs("debug_control log started !", stdout);
    fflush(stdout);
    bool givenBack = false;
    for (int i = 0; i < 3; ++i) {
      if (!jit_channel(kLogChannels[i]) && gHeld.streams[i]) {
        jit_debug_set_channel(kLogChannels[i], gHeld.streams[i]);
        givenBack = true;
      }
    }
    if (givenBack) {
      gDebug.level = gHeld.level;
      gDebug.status = gHeld.status;
    }
    gControl.logActive = true;
  } else if (!gControl.logActive || gControl.logCheckedMethodOnly) {
    bool heldBack = false;
    for (int i = 0; i < 3; ++i) {
      if (FILE* f = jit_channel(kLogChannels[i]); f && !gHeld.streams[i]) {
        gHeld.streams[i] = f;
        jit_debug_set_channel(kLogChannels[i], nullptr);
        heldBack = true;
      }
    }
    if (heldBack) {
      gHeld.level = gDebug.level;
      gHeld.status = gDebug.status;
      gDebug.level = 0;
      gDebug.status = DEBUG_STATUS_BASE;
    }
    gControl.logActive = false;
  }
  return gControl.logActive;
}

void debug_control_print_state(FILE* stream) {
  if (!stream) return;
  jit_fprintf(stream, "DebugLevel=%d,  DebugStatus=0x%08x\n", gDebug.level, gDebug.status);
  auto nameOf = [](int channel) { return jit_channel(channel) ? jit_channel_name(channel) : "null"; };
  jit_fprintf(stream, "DEBUG_FILE=%s, CODEFILE=%s, ILFILE=%s\n", nameOf(CH_DEBUG), nameOf(CH_CODE), nameOf(CH_IL));
  if (gControl.methodCheck) {
    if (!jit_thread_filter_passes()) {
      fputs("\n", stream);
      fflush(stream);
      return;
    }
    auto shown = [](const char (&b)[512]) { return textOrNull(b) ? b : "(null)"; };
    jit_fprintf(stream, "MB %s: %s %s {%s}\n", gControl.logEnabled && gControl.logByCheck ? "[LOG]" : "     ",
                shown(gControl.checkMethodName), shown(gControl.checkMethodSignature), shown(gControl.checkClassName));
  }
  fputs("\n", stream);
  fflush(stream);
}

void debug_control_reset() {
  gControl = debug_control_settings{};
  memset(gControl.checkMethodName, 0, sizeof gControl.checkMethodName);
  memset(gControl.checkMethodSignature, 0, sizeof gControl.checkMethodSignature);
  memset(gControl.checkClassName, 0, sizeof gControl.checkClassName);
  memset(gControl.workStrings, 0, sizeof gControl.workStrings);
  gHeld = held_back{};
}

}  // namespace torvane
