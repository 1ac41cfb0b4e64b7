// Two cells of the application handed to the run time by address: its
// instance counter, which "ACTIVE" of *COMPONENT reads (1 when more than one
// instance runs), and its window-handle variable, which "SWITCHTO" writes.
// Both are unset at start; the run time reads and writes only through them.
#pragma once

#include "platform/win/exports.h"

class PLAT_EXPORT InstanceMonitor {
public:
  // Null forgets the address.
  static void setInstHandleAddress(unsigned long* address);
  static void setInstCounterAddress(unsigned int* address);
  // Stores the value in the handle cell, when there is one.
  static void setInstHandle(unsigned long value);
  // The counter's value, 0 without a counter.
  static unsigned int queryInstCounter();
};
