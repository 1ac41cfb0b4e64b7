#include "comm/recordlink/link/convtable.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "comm/recordlink/link/conversation.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostserver.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/passwordsubstitute.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/signonclient.h"
#include "comm/recordlink/recordlink.h"
#include "platform/classlib/iexception.h"
#include "platform/win/filedata.h"
#include "platform/win/install.h"
#include "platform/win/paths.h"
#include "platform/win/registry.h"

namespace fs = std::filesystem;

namespace {

constexpr U2 kTableCcsid = 1047;  // user ID and password travel in this code page
constexpr U2 kConversionTableId = 0x1201;
constexpr U2 kEndCentralId = 0x1400;
constexpr unsigned long kMsgTableNotWritten = 207;

std::string big(U4 value, int width) {
  std::string out;
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

class ConvTableRequest : public HostServerRequest {
public:
  ConvTableRequest(U4 first, U4 second) : HostServerRequest(kCentralServerId, 276, kConversionTableId), first_(first), second_(second) {}

private:
  std::string body() const override {
    std::string identity(256, '\0');
    for (int i = 0; i < 256; ++i) identity[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return big(0, 2) + big(first_, 4) + big(second_, 4) + big(1, 2) + big(1, 2) + big(262, 4) + big(0x0004, 2) + identity;
  }
  U4 first_, second_;
};

// The reply: its table parameter (4-byte length, code point, table) from
// offset 28, kept as the reply holds it; nothing when the reply is too
// short for the length it gives.
class ConvTableReply : public HostServerReply {
public:
  const std::string& parameter() const { return parameter_; }

private:
  void decomposeBody(const DsInput& in, U4 start) override {
    if (in.size() < start + 34) return;
    const unsigned char* head = in.at(start + 28, 6, "the table parameter");
    const U4 length = static_cast<U4>(head[0]) << 24 | static_cast<U4>(head[1]) << 16 | static_cast<U4>(head[2]) << 8 | head[3];
    if (length < 6 || in.size() < start + 28 + length) return;
    const unsigned char* all = in.at(start + 28, length, "the conversion table");
    parameter_.assign(reinterpret_cast<const char*>(all), length);
  }
  std::string parameter_;
};

class CentralConversation : public Conversation {
public:
  explicit CentralConversation(const std::string& server) : Conversation(server.c_str(), ServerProtocolManager::kTcp) {}
  ~CentralConversation() override { endTcp(); }
  template <class Request, class Reply>
  int exchange(Request& request, Reply& reply) {
    int rc = sendTcp(request);
    if (rc == 0) rc = receiveTcp(reply, kLength4);
    return rc;
  }
  using Conversation::endTcp;
  using Conversation::openTcp;
};

// A transport failure: the text of the sign-on client's table, made the last
// error text and logged, then raised with the code as its id.
[[noreturn]] void transportFailure(const std::string& server, int rc) {
  const std::string text = transportErrorText(rc, server);
  DdmGlobal::errorLog().setLastErrorText(text);
  DdmGlobal::errorLog().log(text);
  ITHROW(HvncCommException(text.c_str(), static_cast<unsigned long>(rc)));
}

void writeTable(const std::string& parameter, U4 first, U4 second) {
  const std::string path = conversionTablePath(conversionTableName(first, second));
  std::string file = parameter;
  const U4 length = static_cast<U4>(file.size());
  for (int i = 0; i < 4; ++i) file[static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
  std::swap(file[4], file[5]);  // the code point, least significant byte first
  // Replaced whole: a failed write leaves the table before.
  plat::ReplacingFile out(path);
  if (path.empty() || !out.isOpen() || std::fwrite(file.data(), 1, file.size(), out.stream()) != file.size() ||
      !out.commit()) {
    const std::string text = recordMessage(kMsgTableNotWritten, {path});
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncCommException(text.c_str(), kMsgTableNotWritten));
  }
}

}  // namespace

std::string conversionTableName(U4 first, U4 second) {
  char name[32];
  std::snprintf(name, sizeof name, "%04u%04u.tbl", first, second);
  return name;
}

std::string conversionTablePath(const std::string& name) {
  std::error_code ec;
  const fs::path root = plat::installDir();
  if (fs::is_directory(root / "TSNTBL", ec)) return (root / "TSNTBL" / name).string();
  if (const char* path = std::getenv("PATH")) {
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (!dir.empty())
        if (auto hit = plat::findFileNoCase(dir, name)) return hit->string();
  }
  if (auto key = plat::RegKey::open(plat::RegRoot::LocalMachine, "SOFTWARE\\Vantrel\\Brightloom for RPG Applications\\Run-Time")) {
    std::string data;
    if (auto value = key->queryValue("Data"))
      if (const auto* text = std::get_if<std::string>(&*value)) data = *text;
    while (!data.empty() && data.back() == ' ') data.pop_back();
    if (data.empty()) return name;
    return plat::joinPath(plat::joinPath(plat::toLinuxPath(data), "TSNTBL"), name);
  }
  if (const char* path = std::getenv("PATH")) {
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');)
      if (!dir.empty() && plat::findFileNoCase(dir, "KAPCCPXL.DLL")) return plat::joinPath(dir, name);
  }
  return {};
}

int downloadConversionTable(const std::string& server, U4 first, U4 second) {
  try {
    std::string userId, password;
    if (!DdmGlobal::securMgr().RequestUidPwd(server, userId, password))
      ITHROW(HvncCommException(("No user ID is kept for the server " + server + ".").c_str(), 0));
    CentralConversation conversation(server);
    for (;;) {
      if (const int rc = conversation.openTcp(server, Conversation::portSetting("OSTRIN_CENTRAL_PORT", kCentralServerPort)); rc != 0)
        transportFailure(server, rc);
      const std::string userField = signonField(userId, true, kTableCcsid);
      const std::string passwordField = signonField(password, true, kTableCcsid);
      PasswordSubstitute substitute(reinterpret_cast<const unsigned char*>(userField.data()),
                                    reinterpret_cast<const unsigned char*>(passwordField.data()));
      SeedExchangeRequest seeds(substitute.clientSeed(), kCentralServerId);
      SeedExchangeReply seedsReply;
      if (conversation.exchange(seeds, seedsReply) != 0) transportFailure(server, 1);
      substitute.setServerSeed(seedsReply.serverSeed());
      StartServerRequest start(userField, std::string(reinterpret_cast<const char*>(substitute.substitute()), 8),
                               kCentralServerId);
      StartServerReply started;
      if (const int rc = conversation.exchange(start, started); rc != 0) transportFailure(server, rc);
      if (started.status() == StartServerReply::kSignedOn) break;
      // Refused: new values from the user for as long as they are given; the
      // sign-on ends when the user cancels, or at once where nobody can be asked.
      conversation.endTcp();
      if (!DdmGlobal::securMgr().retryRequestUidPwd(server, userId, password)) {
        const std::string text = "The host '" + server + "' refused the sign-on to its central server.";
        DdmGlobal::errorLog().log(text);
        ITHROW(HvncCommException(text.c_str(), 7));
      }
    }
    CentralAttributesRequest attributes;
    CentralAttributesReply attributesReply;
    if (const int rc = conversation.exchange(attributes, attributesReply); rc != 0)
      transportFailure(server, rc);
    ConvTableRequest request(first, second);
    ConvTableReply reply;
    if (const int rc = conversation.exchange(request, reply); rc != 0) transportFailure(server, rc);
    if (reply.parameter().empty()) {
      const std::string text = "The host '" + server + "' sent no conversion table for " + std::to_string(first) +
                               " and " + std::to_string(second) + " (return code " +
                               std::to_string(reply.returnCode()) + ").";
      DdmGlobal::errorLog().log(text);
      ITHROW(HvncCommException(text.c_str(), 0));
    }
    writeTable(reply.parameter(), first, second);
    HeaderOnlyRequest end(kCentralServerId, kEndCentralId);
    conversation.sendTcp(end);
    return 0;
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    return 3;
  }
}
