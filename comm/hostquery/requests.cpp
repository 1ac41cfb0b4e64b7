// The host requests not built yet: each answers that no host link is there.
#include "comm/hostquery/hostquery.h"

extern "C" int16_t NylShutdown(const char*, int) { return 0; }

extern "C" int16_t NylExecute(const char*, const char*, int, uint32_t, void*, void*, void*) {
  return kNylNoHostLink;
}

extern "C" int16_t NylCheckObject(const char*, const char*, uint16_t, uint16_t, uint16_t, uint16_t,
                                  void*, int) {
  return kNylNoHostLink;
}
