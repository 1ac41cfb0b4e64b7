// The server list tool as the designer loads it by name (module "KAPCTCP",
// entry "TCPListEntryPoint"): the connection dialogs' server list tool.
#include "comm/linkdialogs/linkdialogs.h"

extern "C" PLAT_EXPORT int TCPListEntryPoint(void* owner) { return SMSDLGserverListTool(owner); }
