// A second process of the shared data block: shdatapeer NAME write POS TEXT
// writes TEXT at POS; shdatapeer NAME read POS LEN prints what it reads.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/apprun/vuvrt.h"

int main(int argc, char** argv) {
  if (argc != 5 || VuvRtInitialize() != 0) return 2;
  const std::uint32_t pos = static_cast<std::uint32_t>(std::atoi(argv[3]));
  int rc = VuvRtSetSystemAttributeValue("SHDATANAME", VUV_STRING, argv[1]);
  rc |= VuvRtSetSystemAttributeValue("SHDATAPOS", VUV_ULONG, &pos);
  if (std::strcmp(argv[2], "write") == 0) {
    rc |= VuvRtSetSystemAttributeValue("SHDATA", VUV_STRING, argv[4]);
  } else {
    const std::uint32_t len = static_cast<std::uint32_t>(std::atoi(argv[4]));
    rc |= VuvRtSetSystemAttributeValue("SHDATALEN", VUV_ULONG, &len);
    const char* text = nullptr;
    rc |= VuvRtQuerySystemAttributeValue("SHDATA", VUV_STRING, &text);
    std::printf("%s", text);
  }
  VuvRtTerminate();
  return rc == 0 ? 0 : 1;
}
