/*
 * Keeps two process-wide pointers to variables the application owns; values are read and written
 * in place, so those variables must stay alive while their addresses are set.
 */
#include "runtime/apprun/instancemonitor.h"

namespace {

unsigned long* gHandleAddress = nullptr;
unsigned int* gCounterAddress = nullptr;

}  // namespace

void InstanceMonitor::setInstHandleAddress(unsigned long* address) { gHandleAddress = address; }
void InstanceMonitor::setInstCounterAddress(unsigned int* address) { gCounterAddress = address; }

void InstanceMonitor::setInstHandle(unsigned long value) {
  if (gHandleAddress) *gHandleAddress = value;
}

unsigned int InstanceMonitor::queryInstCounter() { return gCounterAddress ? *gCounterAddress : 0; }
