// The debug control file (DARU_DEBUG_CONTROL_FILE): trace settings, a
// method check, the log decision that holds tracing back until a chosen
// method compiles, check points and free work settings.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

#include <cstdio>

namespace torvane {

// Check points (BREAK_AT words).
enum CheckPoint : uint32_t {
  CP_PRE_RESOLVE = 0x1,
  CP_GENCODE_TRAVERSE_1 = 0x2,
  CP_GENCODE_OPTDRV_1 = 0x8,
  CP_GENCODE_OPTDRV_4 = 0x40,
  CP_COMPCTRL_1 = 0x200,
  CP_JIT_FAST_COMPILE = 0x400,
};

struct debug_control_settings {
  char checkMethodName[512];
  char checkMethodSignature[512];
  char checkClassName[512];
  bool methodCheck = false;
  bool logEnabled = false;
  bool logByCheck = false;
  bool logCheckedMethodOnly = false;
  uint32_t breakMask = 0;
  bool logActive = false;
  char workStrings[6][512];
  bool workConditions[6] = {true, true, true, true, true, true};
  int workValues[2] = {0, 0};
  bool workSwitches[2] = {true, true};
};
extern debug_control_settings gControl;

void debug_control_read_file();
// Applies one line of a control file (as read, newline included or not);
// a line that names no known parameter is passed over without a message.
void debug_control_apply_line(const char* line);
bool debug_control_method_matches(methodblock* mb);
void debug_control_check_point(methodblock* mb, uint32_t bit);
bool debug_control_start_log(methodblock* mb);
void debug_control_print_state(FILE* stream);
void debug_control_reset();

}  // namespace torvane
