#include "comm/recordlink/link/signonchange.h"

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/link/newpassworddialog.h"
#include "comm/recordlink/link/signonclient.h"
#include "comm/recordlink/link/signonprompt.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/hostserver.h"
#include "comm/recordlink/link/passwordsubstitute.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/signonids.h"
#include "comm/recordlink/recordtexts.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"

#include <algorithm>

namespace {

constexpr unsigned long kTitle = signontext::kSignOnTitle;
constexpr unsigned long kQuestion = recordtext::kPasswordExpired;
constexpr unsigned long kRefusalTexts = 5888;  // + the secondary code
constexpr U4 kWrongPassword = 3;

std::string recordText(unsigned long id, const std::string& fallback) {
  try {
    return static_cast<const std::string&>(IResourceLibrary(kRecordTexts).loadString(id));
  } catch (const IException&) {
    return fallback;
  }
}

// Each "%s" of the text in turn by the next value.
std::string format(std::string text, std::initializer_list<std::string> values) {
  std::size_t at = 0;
  for (const std::string& v : values) {
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, v);
    at += v.size();
  }
  return text;
}

IMessageBox::Response showBox(const std::string& text, IMessageBox::Style style) {
  IString title;
  try {
    title = IApplication::current().userResourceLibrary().loadString(kTitle);
  } catch (const IException&) {
  }
  IMessageBox box(IWindow::desktopWindow());
  box.setTitle(title);
  return box.show(IString(text), style);
}

void wipeInPlace(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }

}  // namespace

void showSignonMessage(const std::string& text) {
  if (!canAskTheUser()) return;
  try {
    showBox(text, IMessageBox::okButton | IMessageBox::errorIcon);
  } catch (const IException& e) {
    DdmGlobal::errorLog().logException(e);
  }
}

void reportTransportFailure(Conversation& conversation, const std::string& serverName, int code,
                            const std::string& callerText) {
  const std::string text = transportErrorText(code, serverName);
  DdmGlobal::errorLog().setLastErrorText(text);
  const bool known = knownTransportCode(code);
  if (known) showSignonMessage(text);
  DdmGlobal::errorLog().log(callerText);
  DdmGlobal::errorLog().log(text);
  conversation.endTcp();
  ITHROW(HvncCommException(text.c_str(), known ? static_cast<unsigned long>(code) : kOtherTransportError));
}

namespace {

const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

int HostSystem::changePassword(const std::string& serverName, const std::string& userId, const std::string& password,
                               std::string& newPassword, int32_t& savePassword) {
  if (!canAskTheUser()) return kPasswordNotChanged;
  SignonResources resources;
  const std::string question = format(
      recordText(kQuestion, "The password of user %s on host %s has expired. Do you want to change it now?"),
      {userId, serverName});
  if (showBox(question, IMessageBox::yesNoButton | IMessageBox::queryIcon) != IMessageBox::yes)
    return kPasswordNotChanged;

  // One conversation with the sign-on server for every attempt.
  Conversation conversation(serverName.c_str(), ServerProtocolManager::kTcp);
  const U2 port = SignonClient::signonPort();
  auto where = [&](const char* what, int rc) {
    return "Error return code '" + std::to_string(rc) + "' received when " + what + " host '" + serverName +
           "' port '" + std::to_string(port) + "'.";
  };
  if (const int rc = conversation.openTcp(serverName, port); rc != 0)
    reportTransportFailure(conversation, serverName, rc, where("connecting to", rc));
  int result = kPasswordNotChanged;
  for (;;) {
    IString entered;
    unsigned long answer;
    {
      NewPasswordDialog dialog(IString(serverName), IString(userId), entered, savePassword, IWindow::desktopWindow());
      answer = dialog.showModally();
    }
    if (answer != NewPasswordDialog::kOk) break;
    std::string candidate = static_cast<const std::string&>(entered);
    entered = IString();
    // As typed: the change leaves the case of all three to its callers.
    const std::string user = signonField(userId, false, kSignonCcsid);
    std::string oldField = signonField(password, false, kSignonCcsid);
    std::string newField = signonField(candidate, false, kSignonCcsid);
    PasswordSubstitute substitute(bytesOf(user), bytesOf(oldField), bytesOf(newField));
    SignonAttributesRequest attributes(substitute.clientSeed());
    SignonAttributesReply attributesReply;
    int rc = conversation.sendTcp(attributes);
    if (rc == 0) rc = conversation.receiveTcp(attributesReply, Conversation::kLength4);
    if (rc != 0 || attributesReply.returnCode() != 0) {
      wipeInPlace(candidate);
      wipeInPlace(oldField);
      wipeInPlace(newField);
      conversation.endTcp();
      return kPasswordNotChanged;
    }
    substitute.setServerSeed(attributesReply.serverSeed());
    substitute.computeChangeValues();
    wipeInPlace(oldField);
    wipeInPlace(newField);
    ChangePasswordRequest change(user, substituteBlock(substitute.oldSubstitute()), substituteBlock(substitute.protectedOldPassword()),
                                 substituteBlock(substitute.protectedNewPassword()));
    if ((rc = conversation.sendTcp(change)) != 0) {
      wipeInPlace(candidate);
      reportTransportFailure(conversation, serverName, rc, where("sending Change Password request to", rc));
    }
    ChangePasswordReply reply;
    if ((rc = conversation.receiveTcp(reply, Conversation::kLength4)) != 0) {
      wipeInPlace(candidate);
      reportTransportFailure(conversation, serverName, rc, where("receiving Change Password reply from", rc));
    }
    const U4 primary = reply.returnCode(), secondary = reply.secondaryCode();
    if (primary == 0) {
      wipeInPlace(newPassword);
      newPassword = candidate;
      wipeInPlace(candidate);
      result = kPasswordChanged;
      break;
    }
    wipeInPlace(candidate);
    if (primary == kWrongPassword) {
      showBox(recordText(kRefusalTexts + secondary, "The host refused the password change."),
              IMessageBox::okButton | IMessageBox::warningIcon);
      continue;
    }
    const std::string text = "Primary error return code '" + std::to_string(primary) +
                             "' and secondary error return code '" + std::to_string(secondary) +
                             "' received when changing password at host '" + serverName + "'.";
    DdmGlobal::errorLog().log(text);
    conversation.endTcp();
    ITHROW(HvncCommException(text.c_str(), primary));
  }
  HeaderOnlyRequest end(kSignonServerId, kSignonEndId);
  conversation.sendTcp(end);
  conversation.endTcp();
  return result;
}
