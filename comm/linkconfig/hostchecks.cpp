#include "comm/linkconfig/hostchecks.h"

#include "comm/linkconfig/internal.h"
#include "comm/linkconfig/linkconfig.h"

#include "comm/hostquery/hostquery.h"
#include "comm/linkdialogs/activetable.h"
#include "comm/linkdialogs/linkdialogs.h"

#include "platform/classlib/gui/imsgbox.h"
#include "platform/win/registry.h"

#include <cstring>
#include <vector>

namespace linkconfig {

namespace {

constexpr const char* kLibraryDescription = "QSYS/QGPL OBJTYPE(*LIB)";
constexpr uint32_t kFileInfoFlags = 0x40000008;
constexpr const char* kDescriptionFile = "QTEMP/PGMOUTPUT(PGMOUTPUT)";
constexpr unsigned char kOpenMember = 1;
constexpr uint32_t kOpenMemberFlags = 0x201;
constexpr unsigned char kOpenCommand = 16;
constexpr uint32_t kCommandFlags = 0x70002001;
constexpr std::size_t kReleaseOffset = 464;
constexpr std::size_t kShortestDescription = 470;
constexpr const char* kDefaultRelease = "450";
constexpr const char* kPtfCommand = "DSPPTF LICPGM(%1) SELECT(%2) RLS(%3) OUTPUT(*PRINT)";
constexpr const char* kNoPtfMessage = "CPF6602";
constexpr const char* kDeleteOutput = "DLTSPLF FILE(QSYSPRT) SPLNBR(*LAST)";
constexpr unsigned long kTextHostMessages = 12083;

struct Feature {
  const char* name;
  const char* key;
};
const Feature kFeatures[] = {
    {"MERROW", "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Components\\Quillet"},
    {"DEBUGGER", "SOFTWARE\\Vantrel\\Ostrin Debugger"},
    {"PLENVO", "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Components\\Brightloom for RPG"},
    {"KIVTEL", "SOFTWARE\\Vantrel\\Brightloom for Java for Windows\\3.5\\Install"},
    {"GLENMARSTUDIO", "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Components\\GlenmarStudioAffinity"},
};

const ActiveServerRecord* activeRecord(const std::string& server) {
  for (const ActiveServerRecord& r : actTab)
    if (r.inUse() && linkdialogs::recordName(r) == server) return &r;
  return nullptr;
}

bool codeReadsOutput(int16_t rc) { return rc == 0 || rc == 5 || rc == 12 || rc == 576 || rc == 577; }

}  // namespace

std::string hostVersion(const std::string& server) {
  const ActiveServerRecord* r = SMSDLGactive(nullptr) ? activeRecord(server) : nullptr;
  if (!r) return std::string();
  const std::string name = linkdialogs::recordName(*r);
  char info[100] = {};
  if (NylGetFileInfo(name.c_str(), kLibraryDescription, kFileInfoFlags, info, sizeof info) != 0)
    return std::string();
  void* handle = nullptr;
  if (NylOpen(name.c_str(), kOpenMember, kOpenMemberFlags, kDescriptionFile, &handle) != 0)
    return std::string();
  std::vector<char> record(2000);
  uint16_t length = 0;
  const int16_t rc = NylRead(handle, record.data(), static_cast<uint16_t>(record.size()), &length);
  NylClose(handle);
  if (rc != 0 || length < kShortestDescription) return std::string();
  const std::string text(record.data(), length);
  const std::size_t v = text.find('V', kReleaseOffset);
  if (v == std::string::npos || v + 6 > text.size()) return kDefaultRelease;
  return std::string{text[v + 1], text[v + 3], text[v + 5]};
}

bool checkPTF(const std::string& server, const std::string& product, const std::string& release,
              const std::string& selection, int& lastError) {
  lastError = 0;
  std::string rls = "V?R?M?";
  for (std::size_t i = 0; i < 3 && i < release.size(); ++i) rls[1 + 2 * i] = release[i];
  std::string command = replaceAll(kPtfCommand, "%1", product);
  command = replaceAll(command, "%2", selection);
  command = replaceAll(command, "%3", rls);
  void* handle = nullptr;
  const int16_t rc = NylOpen(server.c_str(), kOpenCommand, kCommandFlags, command.c_str(), &handle);
  std::string errors;
  if (codeReadsOutput(rc)) {
    std::vector<char> line(12289);
    uint16_t length = 0;
    while (NylRead(handle, line.data(), static_cast<uint16_t>(line.size() - 1), &length) == 0) {
      const std::string text(line.data(), length);
      if (text.find(kNoPtfMessage) == std::string::npos) {
        errors += text + "\n";
        lastError = kFailure;
      }
    }
    NylClose(handle);
  }
  std::string deleteOutput = kDeleteOutput;
  if (rc == 0) NylExecute(server.c_str(), deleteOutput.data(), 0, kCommandFlags, nullptr, nullptr, nullptr);
  if (!errors.empty()) {
    IMessageBox box;
    box.setTitle(("ZOL2083I " + replaceAll(messageText(kTextHostMessages), "%1", "")).c_str());
    box.show((command + "\n\n" + errors).c_str());
  }
  return rc == 0;
}

bool hasPTFAuthority(const std::string& server) {
  const ActiveServerRecord* r = activeRecord(server);
  if (r && linkdialogs::isDaemonPath(*r)) return false;
  CHKIN check{1, 2, 0x0302, 1};
  CHKOUT result{};
  return NylCheckObject(server.c_str(), "QSYS/DSPPTF OBJTYPE(*CMD)", &check, &result, 1) == 0;
}

bool checkFeature(const std::string& feature) {
  const std::string name = upperCase(feature);
  std::string key;
  for (const Feature& f : kFeatures)
    if (name == f.name) key = f.key;
  // The empty key names the root itself, which always opens.
  if (key.empty()) return true;
  try {
    return plat::RegKey::open(plat::RegRoot::LocalMachine, key).has_value();
  } catch (const std::exception&) {
    return false;
  }
}

bool isAPPC(const std::string& server) {
  // A server that is not active is not reached over APPC.
  const ActiveServerRecord* r = activeRecord(server);
  if (!r) return false;
  if (linkdialogs::isDaemonPath(*r)) return xcbWord(r->xcb, xcb::kDaemonAppc) != 0;
  return xcbWord(r->xcb, xcb::kNetworkType) != 1;
}

std::string longServerName(const std::string& server) {
  const ActiveServerRecord* r = activeRecord(server);
  return r ? linkdialogs::partnerName(*r) : std::string();
}

bool serverActive(const std::string& server) {
  const ActiveServerRecord* r = SMSDLGactive(server.c_str());
  return r && xcbWord(r->xcb, xcb::kHostCcsid) != 0;
}

int shutdownServer(const std::string& server) {
  const std::string name = server.substr(0, 9);
  *ConsoleOpen = 1;
  const int rc = NylShutdown(name.c_str(), 1);
  *ConsoleOpen = 0;
  return rc;
}

}  // namespace linkconfig
