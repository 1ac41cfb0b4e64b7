#include "comm/recordlink/link/signonclient.h"

#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/hostserver.h"
#include "comm/recordlink/link/passwordsubstitute.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/recordtexts.h"
#include "platform/classlib/iexception.h"
#include "platform/win/resourcelibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace {

constexpr unsigned long kOtherTransportText = recordtext::kCommunicationFailed;

// The text of a transport failure: a string of the resource library.
unsigned long transportTextId(int code) {
  switch (code) {
    case 1050:
      return recordtext::kHostNameNotResolved;
    case 1051:
      return recordtext::kConnectionRefused;
    case 1052:
      return recordtext::kSendFailed;
    case 1054:
      return recordtext::kReceiveFailed;
    case 1060:
      return recordtext::kConnectionReset;
    case 1061:
      return recordtext::kConnectionTimedOut;
    case 1064:
      return recordtext::kNetworkUnreachable;
    case 1065:
      return recordtext::kHostUnreachable;
    case 2001:
      return recordtext::kNoTcpIpSupport;
    default: return kOtherTransportText;
  }
}

std::string hostField(const std::string& text, bool upper) { return signonField(text, upper, kSignonCcsid); }

}  // namespace

std::string signonField(std::string text, bool upper, U2 ccsid) {
  text += std::string(10, ' ');
  text.resize(10);
  if (upper) std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  DdmGlobal::converter().toHost(text, ccsid);
  text.resize(10, '\x40');
  return text;
}

SignonClient::SignonClient(const std::string& serverName, const std::string& userId, const std::string& password)
    : Conversation(serverName.c_str(), ServerProtocolManager::kTcp), server_(serverName), userId_(userId), password_(password) {}

SignonClient::~SignonClient() = default;

U2 SignonClient::signonPort() { return portSetting("OSTRIN_SIGNON_PORT", kSignonServerPort); }

std::string transportErrorText(int code, const std::string& serverName) {
  std::string text;
  try {
    text = plat::ResourceLibrary(kRecordTexts).loadString(transportTextId(code));
  } catch (const std::exception&) {
    text = "Communication with the sign-on server of %s failed (" + std::to_string(code) + ").";
  }
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + serverName.size()))
    text.replace(at, 2, serverName);
  return text;
}

bool knownTransportCode(int code) { return transportTextId(code) != kOtherTransportText; }

void SignonClient::reportTransportError(int code) {
  const std::string text = transportErrorText(code, server_);
  DdmGlobal::errorLog().setLastErrorText(text);
  reportError(text);
}

bool SignonClient::connect() {
  const int rc = openTcp(server_, signonPort());
  if (rc == 0) return true;
  reportTransportError(rc);
  primary_ = kTransportFailure;
  secondary_ = static_cast<U4>(rc);
  return false;
}

void SignonClient::endSession() {
  HeaderOnlyRequest end(kSignonServerId, kSignonEndId);
  sendTcp(end);
  endTcp();
}

int SignonClient::verify() { return run(false); }

int SignonClient::changePassword(const std::string& newPassword) {
  newPassword_ = newPassword;
  return run(true);
}

int SignonClient::run(bool change) {
  primary_ = secondary_ = 0;
  bool answered = false;
  try {
    if (!connect()) return 0;
    // A check upper-cases user ID and password; a change leaves that to its callers.
    const std::string user = hostField(userId_, !change);
    const std::string password = hostField(password_, !change);
    const std::string newField = change ? hostField(newPassword_, false) : std::string();
    auto substitute = change ? std::make_unique<PasswordSubstitute>(asBytes(user), asBytes(password), asBytes(newField))
                             : std::make_unique<PasswordSubstitute>(asBytes(user), asBytes(password));
    SignonAttributesRequest attributes(substitute->clientSeed());
    SignonAttributesReply attributesReply;
    int rc = sendTcp(attributes);
    if (rc == 0) rc = receiveTcp(attributesReply, kLength4);
    SignonInfoReply reply;
    if (rc == 0) {
      substitute->setServerSeed(attributesReply.serverSeed());
      std::unique_ptr<HostServerRequest> request;
      if (change) {
        substitute->computeChangeValues();
        request = std::make_unique<ChangePasswordRequest>(user, substituteBlock(substitute->oldSubstitute()),
                                                          substituteBlock(substitute->protectedOldPassword()),
                                                          substituteBlock(substitute->protectedNewPassword()));
      } else {
        request = std::make_unique<SignonInfoRequest>(user, substituteBlock(substitute->substitute()));
      }
      rc = sendTcp(*request);
      if (rc == 0) rc = receiveTcp(reply, kLength4);
    }
    if (rc != 0) {
      reportTransportError(rc);
      primary_ = kTransportFailure;
      secondary_ = static_cast<U4>(rc);
    } else {
      primary_ = reply.returnCode();
      secondary_ = reply.secondaryCode();
    }
    answered = true;
    endSession();
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
    // An exchange that broke off is a failure, never an accepted sign-on.
    if (!answered) {
      primary_ = kTransportFailure;
      secondary_ = 0;
    }
  }
  return 0;
}
