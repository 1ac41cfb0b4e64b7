// The host requests: no conversation to a host exists in this layer yet, so
// each answers that no host link is there.
#include "comm/hostquery/hostquery.h"

extern "C" int16_t NylShutdown(const char*, int) { return 0; }

extern "C" int16_t NylOpen(const char*, unsigned char, uint32_t, const char*, void** handle) {
  if (handle) *handle = nullptr;
  return kNylNoHostLink;
}

extern "C" int16_t NylRead(void*, void*, uint16_t, uint16_t* length) {
  if (length) *length = 0;
  return kNylNoHostLink;
}

extern "C" void NylClose(void*) {}

extern "C" int16_t NylGetFileInfo(const char*, const char*, uint32_t, void*, uint16_t) {
  return kNylNoHostLink;
}

extern "C" int16_t NylExecute(const char*, const char*, int, uint32_t, void*, void*, void*) {
  return kNylNoHostLink;
}

extern "C" int16_t NylCheckObject(const char*, const char*, uint16_t, uint16_t, uint16_t, uint16_t,
                                  void*, int) {
  return kNylNoHostLink;
}
