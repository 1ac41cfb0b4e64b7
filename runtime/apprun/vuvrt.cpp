// The run time's C interface: the entries that do nothing.
#include "runtime/apprun/vuvrt.h"

extern "C" {
std::int32_t VuvRtSetAttribute(...) { return VUVRT_RC_OK; }
std::int32_t VuvRtGetAttribute(...) { return VUVRT_RC_OK; }
std::int32_t VuvRtCreateWindow(...) { return VUVRT_RC_OK; }
std::int32_t VuvRtDestroyWindow(...) { return VUVRT_RC_OK; }
}
