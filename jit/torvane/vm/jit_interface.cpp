// The compiler's copy of the machine's interface and the state attachment
// sets (see jit_interface.h).
#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

jit_interface_table gInterface;
jit_start_state gStart;

const char* processorTypeName(int type) {
  static const char* const names[] = {"UNKNOWN", "X86", "I386", "I486", "PENTIUM", "PENTIUM PRO", "PowerPC"};
  return type >= 0 && type <= 6 ? names[type] : "UNKNOWN";
}

const char* osTypeName(int type) {
  switch (type) {
    case 1: return "Windows 3.1";
    case 2: return "Windows 95";
    case 3: return "Windows NT";
    case 4: return "Rondal";
    case 5: return "Pellix";
    case 9: return "NCD OS";
    case 10: return "JavaOS";
    default: return "UNKNOWN";
  }
}

void jvmReportEvent(int code, methodblock* mb) {
  uint32_t record[5] = {uint32_t(code), 0, uint32_t(uintptr_t(mb)), 0, 0};
  lvEntry<void(const uint32_t*)>(jvm::LV_REPORT_EVENT)(record);
}

}  // namespace torvane
