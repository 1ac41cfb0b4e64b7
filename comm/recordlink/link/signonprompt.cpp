#include "comm/recordlink/link/signonprompt.h"

#include "comm/recordlink/link/signondialog.h"
#include "comm/recordlink/signonids.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <cctype>

namespace {

constexpr unsigned long kRefusedTitle = signontext::kSignOnTitle;
constexpr unsigned long kRefusedText = signontext::kRefused;

bool canAsk() { return canAskTheUser(); }

void wipe(std::string& text);

}  // namespace

SignonResources::SignonResources() {
  IApplication& app = IApplication::current();
  try {
    saved_ = static_cast<const std::string&>(app.userResourceLibrary().fileName());
  } catch (const IException&) {
  }
  std::string upper = saved_;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  if (upper.find("SIGNONPROMPT.DLL") == std::string::npos) {
    app.setUserResourceLibrary(kSignonResources);
    switched_ = true;
  }
}

SignonResources::~SignonResources() {
  if (switched_) IApplication::current().setUserResourceLibrary(saved_.c_str());
}

bool canAskTheUser() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  return app && QThread::currentThread() == app->thread() && IApplication::hasDesktop();
}

namespace {

void wipe(std::string& text) {
  std::fill(text.begin(), text.end(), '\0');
  text.clear();
}

}  // namespace

SignonAnswer askForSignon(const std::string& location, std::string& userId, std::string& password,
                          const std::string& text, bool focusOnUserId, bool refused) {
  if (!canAsk()) return SignonAnswer::unavailable;
  SignonResources resources;
  IString uid(userId), pwd(password);
  unsigned long result = SignonDialog::kCancel;
  {
    SignonDialog dialog(IString(location), uid, pwd, IString(text), focusOnUserId ? 1 : 0, IWindow::desktopWindow());
    if (refused) {
      const IResourceLibrary& library = IApplication::current().userResourceLibrary();
      IMessageBox box(&dialog);
      box.setTitle(library.loadString(kRefusedTitle));
      box.show(library.loadString(kRefusedText), IMessageBox::okButton | IMessageBox::warningIcon);
    }
    result = dialog.showModally();
  }
  if (result == SignonDialog::kCancel) return SignonAnswer::cancelled;
  userId = static_cast<const std::string&>(uid);
  wipe(password);
  password = static_cast<const std::string&>(pwd);
  pwd = IString();
  return SignonAnswer::accepted;
}
