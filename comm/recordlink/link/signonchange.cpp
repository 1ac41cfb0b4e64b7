#include "comm/recordlink/link/signonchange.h"

#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/newpassworddialog.h"
#include "comm/recordlink/link/signonclient.h"
#include "comm/recordlink/link/signonprompt.h"
#include "comm/recordlink/link/messagetext.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"

#include <algorithm>

namespace {

constexpr unsigned long kTitle = 5653;
constexpr unsigned long kQuestion = 5701;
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

int changeExpiredPassword(const std::string& serverName, const std::string& userId, const std::string& password,
                          std::string& newPassword, int32_t& savePassword) {
  if (!canAskTheUser()) return kPasswordNotChanged;
  SignonResources resources;
  const std::string question = format(
      recordText(kQuestion, "The password of user %s on host %s has expired. Do you want to change it now?"),
      {userId, serverName});
  if (showBox(question, IMessageBox::yesNoButton | IMessageBox::queryIcon) != IMessageBox::yes)
    return kPasswordNotChanged;
  for (;;) {
    IString entered;
    unsigned long result;
    {
      NewPasswordDialog dialog(IString(serverName), IString(userId), entered, savePassword, IWindow::desktopWindow());
      result = dialog.showModally();
    }
    if (result != NewPasswordDialog::kOk) return kPasswordNotChanged;
    std::string candidate = static_cast<const std::string&>(entered);
    entered = IString();
    SignonClient client(serverName, userId, password);
    client.changePassword(candidate);
    const U4 primary = client.primaryCode(), secondary = client.secondaryCode();
    if (primary == 0) {
      wipeInPlace(newPassword);
      newPassword = candidate;
      wipeInPlace(candidate);
      return kPasswordChanged;
    }
    wipeInPlace(candidate);
    if (primary == SignonClient::kTransportFailure) {
      const std::string text = "Error return code '" + std::to_string(secondary) +
                               "' received when changing the password at host '" + serverName + "' port '" +
                               std::to_string(SignonClient::signonPort()) + "'.";
      ITHROW(HvncCommException(text.c_str(), secondary));
    }
    if (primary == kWrongPassword) {
      showBox(recordText(kRefusalTexts + secondary, "The host refused the password change."),
              IMessageBox::okButton | IMessageBox::warningIcon);
      continue;
    }
    const std::string text = "Primary error return code '" + std::to_string(primary) +
                             "' and secondary error return code '" + std::to_string(secondary) +
                             "' received when changing password at host '" + serverName + "'.";
    DdmGlobal::errorLog().log(text);
    ITHROW(HvncCommException(text.c_str(), primary));
  }
}
