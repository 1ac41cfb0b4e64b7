// A tool process and an onlooker of the end-to-end tests.
//
//   linkpipeclient request NAME TEXT   one Request; prints "reply TYPE RC TEXT"
//   linkpipeclient frame NAME TEXT     one frame out, one frame back; prints "frame RC TEXT"
//   linkpipeclient probe NAME          the active-server record of that name, or "none"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

#include <strings.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int probe(const std::string& name) {
  for (const ActiveServerRecord& r : actTab) {
    if (!r.inUse() || strncasecmp(r.name, name.c_str(), sizeof r.name) != 0) continue;
    std::cout << "active " << std::string(r.name, strnlen(r.name, 9)) << " type="
              << std::string(r.type, strnlen(r.type, 9)) << " ccsid=" << xcbWord(r.xcb, xcb::kHostCcsid)
              << " pc=" << xcbWord(r.xcb, xcb::kPcCodePage) << " dbcs=" << xcbWord(r.xcb, xcb::kDbcs)
              << " kind=" << xcbWord(r.xcb, xcb::kConnectionKind)
              << " level=" << int(r.xcb.bytes[xcb::kLevelCode])
              << " user=" << xcbText(r.xcb, xcb::kUserId)
              << " serial=" << xcbText(r.xcb, xcb::kSerialNumber)
              << " partner=" << xcbText(r.xcb, xcb::kPartnerName) << std::endl;
    return 0;
  }
  std::cout << "none" << std::endl;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "probe") return probe(argv[2]);
  if (argc != 4) return 2;
  int rc = 0;
  IpcChannel* h = IpcOpen(argv[2], IpcRoleClient, &rc);
  if (!h) {
    std::cout << "open " << rc << std::endl;
    return 1;
  }
  const std::string text = argv[3];
  if (mode == "request") {
    std::vector<char> buffer(kIpcDataSize);
    std::memcpy(buffer.data(), text.data(), text.size());
    std::int32_t length = static_cast<std::int32_t>(text.size()), reply = 0;
    rc = IpcRequest(h, buffer.data(), &length, &reply);
    std::cout << "reply " << reply << " " << rc << " " << std::string(buffer.data(), length) << std::endl;
  } else if (mode == "frame") {
    std::int32_t length = static_cast<std::int32_t>(text.size()), flag = 2;
    rc = IpcWrite(h, text.data(), &length, &flag);
    std::vector<char> buffer(kIpcMaxFrame);
    std::int32_t got = kIpcMaxFrame, reply = 0;
    if (rc == 0) rc = IpcRead(h, buffer.data(), &got, &reply);
    std::cout << "frame " << rc << " " << std::string(buffer.data(), rc == 0 ? got : 0) << std::endl;
  }
  IpcClose(h);
  return 0;
}
