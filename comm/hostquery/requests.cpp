// The host requests not built yet: each answers that no host link is there.
#include "comm/hostquery/hostquery.h"

extern "C" int16_t NylShutdown(const char*, int) { return 0; }
