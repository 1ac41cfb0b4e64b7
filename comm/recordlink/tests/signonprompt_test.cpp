// The sign-on dialog and the security manager's prompting, offscreen: the
// dialog on its own, then signing on to the stand-in host with the user
// answering the dialog.
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/link/newpassworddialog.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/link/signondialog.h"
#include "standins/host/commandserver.h"
#include "standins/host/signonserver.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/standinhost.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/sharedmemory.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace rltest;

namespace {

template <class T>
T& control(IWindow& frame, unsigned long id) {
  T* c = dynamic_cast<T*>(frame.windowWithId(id));
  if (!c) throw std::runtime_error("control " + std::to_string(id) + " missing");
  return *c;
}

IEntryField& userField(IWindow& frame) { return control<IEntryField>(frame, SignonDialog::kUserIdId); }
IEntryField& passwordField(IWindow& frame) { return control<IEntryField>(frame, SignonDialog::kPasswordId); }

// What one showing of the dialog held when it opened.
struct Shown {
  std::string location, user, password;
  bool passwordFocused = false;
};

class SignonPrompt : public StandInHost {
protected:
  void SetUp() override {
    // A program with windows: only such a program is asked.
    static char name[] = "signontest";
    static char* argv[] = {name, nullptr};
    IApplication::current().setArgs(1, argv);
    // The manager is process-wide: no entries, sign-on or last user from an
    // earlier test. Each test has a folder of its own without a logon file,
    // and a logon file that is missing keeps the entries in use: an empty
    // one is written, which empties them too.
    forgetSignon();
    DdmGlobal::securMgr().setLastUser("");
    DdmGlobal::securMgr().resetSetofEntries({});
    DdmGlobal::securMgr().saveLogonFile();
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      boxes.push_back(static_cast<const std::string&>(request.title) + ": " +
                      static_cast<const std::string&>(request.text));
      return IMessageBox::ok;
    });
  }
  void TearDown() override {
    setMessageBoxAnswer({});
    setModalAnswer({});
  }
  // Every showing of the dialog is recorded and answered with the next of
  // `answers` (user ID, password), or cancelled when there is none left.
  void answerWith(std::vector<std::pair<std::string, std::string>> answers) {
    answers_ = std::move(answers);
    setModalAnswer([this](IFrameWindow& frame) {
      Shown s;
      s.location = static_cast<const std::string&>(control<IStaticText>(frame, SignonDialog::kLocationId).text());
      s.user = static_cast<const std::string&>(userField(frame).text());
      s.password = static_cast<const std::string&>(passwordField(frame).text());
      IApplication::current().waitUntil([&] { return userField(frame).hasFocus() || passwordField(frame).hasFocus(); }, 2000);
      s.passwordFocused = passwordField(frame).hasFocus();
      shown.push_back(s);
      if (shown.size() > answers_.size()) {
        userField(frame).setText("typed");
        control<IPushButton>(frame, SignonDialog::kCancel).click();
        return;
      }
      userField(frame).setText(answers_[shown.size() - 1].first.c_str());
      passwordField(frame).setText(answers_[shown.size() - 1].second.c_str());
      control<IPushButton>(frame, SignonDialog::kOk).click();
    });
  }
  std::vector<Shown> shown;
  std::vector<std::string> boxes;

private:
  std::vector<std::pair<std::string, std::string>> answers_;
};

TEST_F(SignonPrompt, DialogWritesBackOnOkOnly) {
  IApplication::current().setUserResourceLibrary("kapclog9");
  struct Case {
    const char* name;
    unsigned long button;  // 0: the window is closed
    const char* typedPassword;
    const char* user;
    const char* password;
    unsigned long result;
  };
  const Case cases[] = {
      {"OK takes the typed texts", SignonDialog::kOk, "NEWPW", "TYPED", "NEWPW", 1},
      {"OK with an empty password", SignonDialog::kOk, "", "TYPED", "", 1},
      {"Cancel keeps the caller's texts", SignonDialog::kCancel, "NEWPW", "QPGMR", "OLDPW", 2},
      {"closing the window cancels", 0, "NEWPW", "QPGMR", "OLDPW", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IString user("QPGMR"), password("OLDPW");
    SignonDialog dialog("SYSA", user, password, "Test system", 0, nullptr);
    EXPECT_EQ(dialog.promptText(), IString("Test system"));
    setModalAnswer([&](IFrameWindow& frame) {
      EXPECT_EQ(userField(frame).text(), IString("QPGMR"));
      EXPECT_EQ(passwordField(frame).text(), IString("OLDPW"));
      userField(frame).setText("TYPED");
      passwordField(frame).setText(c.typedPassword);
      if (c.button)
        control<IPushButton>(frame, c.button).click();
      else
        frame.close();
    });
    EXPECT_EQ(dialog.showModally(), c.result);
    EXPECT_EQ(user, IString(c.user));
    EXPECT_EQ(password, IString(c.password));
  }
  IApplication::current().setUserResourceLibrary(nullptr);
}

TEST_F(SignonPrompt, DialogFocusFollowsTheFlagAndTheWindowIsCentred) {
  IApplication::current().setUserResourceLibrary("kapclog9");
  for (int focusOnUser : {1, 0}) {
    SCOPED_TRACE(focusOnUser);
    IString user("QPGMR"), password;
    SignonDialog dialog("SYSA", user, password, "", focusOnUser, nullptr);
    setModalAnswer([&](IFrameWindow& frame) {
      IApplication::current().waitUntil([&] { return userField(frame).hasFocus() || passwordField(frame).hasFocus(); }, 2000);
      EXPECT_EQ(userField(frame).hasFocus(), focusOnUser == 1);
      EXPECT_EQ(passwordField(frame).hasFocus(), focusOnUser == 0);
      EXPECT_TRUE(passwordField(frame).isUnreadable()) << "a password never shows on the screen";
      EXPECT_FALSE(userField(frame).isUnreadable());
      const IRectangle desk = IWindow::desktopRect();
      const IPoint at = frame.position();
      EXPECT_NEAR(at.x() + long(frame.size().width()) / 2, desk.minX() + desk.width() / 2, 2);
      EXPECT_NEAR(at.y() + long(frame.size().height()) / 2, desk.minY() + desk.height() / 2, 2);
      control<IPushButton>(frame, SignonDialog::kCancel).click();
    });
    dialog.showModally();
  }
  IApplication::current().setUserResourceLibrary(nullptr);
}

TEST_F(SignonPrompt, WithoutAnEntryTheUserIsAskedAndTheHostSignsOn) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  DdmGlobal::protocolMgr().setNetworkProtocol(kServer, "*TCP");
  DdmGlobal::securMgr().setLastUser("USERA");
  answerWith({{"usera", "secret"}});
  EXPECT_EQ(failure(), 0u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].location, kServer);
  EXPECT_EQ(shown[0].user, "USERA");  // the last user is offered
  EXPECT_TRUE(shown[0].passwordFocused);
  // The answer is the location's entry now, and the current sign-on.
  char uid[11], pwd[257];
  ASSERT_EQ(HVNC_GetUidPwd(kServer, uid, pwd), 0);
  EXPECT_STREQ(uid, "usera");
  EXPECT_STREQ(pwd, "secret");
  EXPECT_EQ(DdmGlobal::securMgr().getCurrPwd(kServer), "secret");
  EXPECT_EQ(DdmGlobal::securMgr().lastUser(), "usera");
  // The dialog's resources were only borrowed.
  EXPECT_THROW(IApplication::current().userResourceLibrary(), IAccessError);
  EXPECT_EQ(logText().find("secret"), std::string::npos);
  // The conversation's end records the new last user in the logon file,
  // without the entry that was only typed at the prompt.
  DdmGlobal::connMgr().deleteAllConnections();
  DdmGlobal::systemMgr().deleteAll();
  const std::string file = testsupport::readFile(sharedFilePath("KAPCSEC.TXT"));
  EXPECT_EQ(file.rfind("DEFINE_LAST_USER(usera)\r\n", 0), 0u) << file;
  EXPECT_EQ(file.find("REMOTE_USER_NAME"), std::string::npos) << file;
  EXPECT_EQ(DdmGlobal::securMgr().getCurrPwd(kServer), "secret") << "the sign-on is still the current one";
  ASSERT_EQ(HVNC_GetUidPwd(kServer, uid, pwd), 0);
}

TEST_F(SignonPrompt, ARefusedPasswordIsAskedForAgainAfterABox) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  logon("usera", "wrong");
  answerWith({{"usera", "secret"}});
  EXPECT_EQ(failure(), 0u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].user, "usera");  // the refused user ID
  EXPECT_EQ(shown[0].password, "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("did not accept"), std::string::npos);
  char uid[11], pwd[257];
  ASSERT_EQ(HVNC_GetUidPwd(kServer, uid, pwd), 0);
  EXPECT_STREQ(pwd, "secret");
  EXPECT_EQ(logText().find("secret"), std::string::npos);
  EXPECT_EQ(logText().find("wrong"), std::string::npos);
}

// The user is asked after every refusal, a box first each time, for as long
// as the host refuses, until the user cancels or gives values it takes.
TEST_F(SignonPrompt, AHostThatKeepsRefusingIsAskedAboutUntilTheUserStops) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  logon("usera", "wrong");
  answerWith({{"usera", "bad1"}, {"usera", "bad2"}, {"usera", "bad3"}, {"usera", "bad4"}, {"usera", "bad5"}});
  EXPECT_EQ(failure(), 129u);
  EXPECT_EQ(shown.size(), 6u);
  EXPECT_EQ(boxes.size(), 6u);

  DdmGlobal::systemMgr().deleteAll();
  shown.clear();
  logon("usera", "wrong");
  answerWith({{"usera", "bad1"}, {"usera", "bad2"}, {"usera", "bad3"}, {"usera", "secret"}});
  EXPECT_EQ(failure(), 0u);
  EXPECT_EQ(shown.size(), 4u);
  EXPECT_EQ(DdmGlobal::securMgr().getCurrPwd(kServer), "secret");
}

TEST_F(SignonPrompt, CancellingEndsWithTheCancelException) {
  struct Case {
    const char* name;
    const char* storedPassword;  // nullptr: no entry
  };
  const Case cases[] = {{"no entry", nullptr}, {"refused password", "wrong"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startHost({{"usera", "secret"}}, {{"usera", "secret"}});
    DdmGlobal::protocolMgr().setNetworkProtocol(kServer, "*TCP");
    if (c.storedPassword) logon("usera", c.storedPassword);
    shown.clear();
    answerWith({});
    EXPECT_EQ(failure(), 129u);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_NE(logText().find(recordMessage(129)), std::string::npos);
    EXPECT_THROW(IApplication::current().userResourceLibrary(), IAccessError);
    DdmGlobal::systemMgr().deleteAll();
  }
}

TEST_F(SignonPrompt, AnEntryWithoutPasswordAsksForThePasswordOnly) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  DdmGlobal::protocolMgr().setNetworkProtocol(kServer, "*TCP");
  SMelement entry{kServer, "usera", "", "Test host", 1};
  DdmGlobal::securMgr().resetSetofEntries({entry});
  DdmGlobal::securMgr().saveLogonFile();
  answerWith({{"usera", "secret"}});
  EXPECT_EQ(failure(), 0u);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].user, "usera");
  EXPECT_TRUE(shown[0].passwordFocused);
}

// Values typed at the prompt or set by a program are in use, but reach the
// logon file only when a caller copies them into the saved entries.
TEST_F(SignonPrompt, TypedOrSetValuesStayOutOfTheLogonFile) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  DdmGlobal::protocolMgr().setNetworkProtocol(kServer, "*TCP");
  answerWith({{"usera", "secret"}});
  EXPECT_EQ(failure(), 0u);
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(HVNC_Set_UserID_and_Password("SYSB", "userb", "other"), 0);
  char uid[11], pwd[257];
  ASSERT_EQ(HVNC_GetUidPwd("SYSB", uid, pwd), 0);
  EXPECT_STREQ(pwd, "other");
  SecurityManager& manager = DdmGlobal::securMgr();
  EXPECT_TRUE(manager.requestSetofEntries().empty());
  // A settings tool saves its own change.
  std::vector<SMelement> saved = manager.requestSetofEntries();
  saved.push_back(SMelement{"SYSC", "userc", "third", " ", 0});
  manager.resetSetofEntries(saved);
  manager.saveLogonFile();
  const std::string file = testsupport::readFile(sharedFilePath("KAPCSEC.TXT"));
  EXPECT_NE(file.find("REMOTE_LOCATION_NAME(SYSC)"), std::string::npos) << file;
  for (const char* absent : {"(usera)\r\n ", "userb", "SYSB", kServer})
    EXPECT_EQ(file.find(absent), std::string::npos) << absent << "\n" << file;
  EXPECT_EQ(manager.getCurrPwd(kServer), "secret") << "the sign-on is still the current one";
}

// A stored password is handed out without its surrounding blanks, the
// current sign-on keeps it as stored; an empty one is never asked for.
TEST_F(SignonPrompt, AStoredPasswordComesWithoutItsBlanks) {
  SecurityManager& manager = DdmGlobal::securMgr();
  manager.resetSetofEntries({SMelement{"SYSA", "usera", "  abc ", " ", 0}});
  manager.saveLogonFile();
  std::ofstream(sharedFilePath("KAPCSEC.TXT"), std::ios::app)
      << "DEFINE_USER REMOTE_USER_NAME(userb) REMOTE_LOGON_PASSWORD() REMOTE_LOCATION_NAME(SYSB)\r\n";
  answerWith({});  // a prompt would be cancelled
  const struct {
    const char* location;
    const char* password;
    const char* current;
  } cases[] = {{"SYSA", "abc", "  abc "}, {"SYSB", "", " "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    std::string userId, password;
    ASSERT_TRUE(manager.RequestUidPwd(c.location, userId, password));
    EXPECT_EQ(password, c.password);
    EXPECT_EQ(manager.getCurrPwd(c.location), c.current);
  }
  EXPECT_TRUE(shown.empty());
}

// The values of a sign-on are handed out again for their location, also
// after the logon file changed; a request for another location ends them,
// and a refusal keeps only the user ID.
TEST_F(SignonPrompt, TheCurrentSignonServesItsLocationAgain) {
  SecurityManager& manager = DdmGlobal::securMgr();
  answerWith({{"usera", "secret"}});
  std::string userId, password;
  ASSERT_TRUE(manager.RequestUidPwd("SYSA", userId, password));
  manager.resetSetofEntries({SMelement{"SYSB", "userb", "other", " ", 0}});
  manager.saveLogonFile();
  userId.clear();
  password.clear();
  ASSERT_TRUE(manager.RequestUidPwd("SYSA", userId, password));
  EXPECT_EQ(shown.size(), 1u) << "asked once";
  EXPECT_EQ(userId, "usera");
  EXPECT_EQ(password, "secret");
  EXPECT_EQ(manager.getCurrUid(), "usera");
  EXPECT_EQ(manager.getCurrRmtLoc(), "SYSA");

  // The host refuses: the retry is cancelled, the user ID stays current.
  EXPECT_THROW(manager.retryRequestUidPwd("SYSA", userId, password), DdmSmgrLogonCancel);
  EXPECT_EQ(manager.getCurrUid(), "usera");
  EXPECT_EQ(manager.getCurrPwd("SYSA"), "");
  // Another location: its own entry, and the current sign-on is its.
  ASSERT_TRUE(manager.RequestUidPwd("SYSB", userId, password));
  EXPECT_EQ(userId, "userb");
  EXPECT_EQ(password, "other");
  EXPECT_EQ(manager.getCurrRmtLoc(), "SYSB");
  EXPECT_EQ(manager.getCurrUid(), "userb");
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(SignonPrompt, AWorkerThreadIsNeverAsked) {
  answerWith({{"usera", "secret"}});
  bool found = true;
  std::thread worker([&] {
    std::string user, password;
    found = DdmGlobal::securMgr().RequestUidPwd("NOSUCHHOST", user, password);
  });
  worker.join();
  EXPECT_FALSE(found);
  EXPECT_TRUE(shown.empty());
}

TEST_F(SignonPrompt, NewPasswordDialogConfirmsTheNewPassword) {
  IApplication::current().setUserResourceLibrary("kapclog9");
  using D = NewPasswordDialog;
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    bool okEnabled;
    unsigned long result;
    const char* newPassword;  // what the caller's text holds afterwards
    int32_t flag;             // the save flag afterwards (it starts at 1)
    std::size_t boxes;
  };
  const Case cases[] = {
      {"equal entries", "RENEWED", "RENEWED", true, D::kOk, "RENEWED", 0, 0},
      {"different entries keep it open", "RENEWED", "renewed", true, D::kCancel, "RENEWED", 1, 1},
      {"an empty confirmation", "RENEWED", "", false, D::kCancel, "", 1, 0},
      {"eleven characters are cut to ten", "ABCDEFGHIJK", "ABCDEFGHIJ", true, D::kOk, "ABCDEFGHIJ", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    IString newPassword;
    int32_t flag = 1;
    D dialog("SYSA", "USERA", newPassword, flag, nullptr);
    setModalAnswer([&](IFrameWindow& frame) {
      EXPECT_EQ(control<IStaticText>(frame, D::kServerTextId).text(), IString("SYSA"));
      EXPECT_EQ(control<IStaticText>(frame, D::kUserTextId).text(), IString("USERA"));
      EXPECT_TRUE(control<ICheckBox>(frame, D::kSavePasswordId).isSelected());
      EXPECT_FALSE(control<IPushButton>(frame, D::kOk).isEnabled());
      control<IEntryField>(frame, D::kNewPasswordId).setText(c.first);
      control<IEntryField>(frame, D::kConfirmationId).setText(c.second);
      EXPECT_LE(control<IEntryField>(frame, D::kNewPasswordId).text().length(), 10u);
      EXPECT_EQ(control<IPushButton>(frame, D::kOk).isEnabled(), c.okEnabled);
      control<ICheckBox>(frame, D::kSavePasswordId).select(false);
      control<IPushButton>(frame, D::kOk).click();
      IApplication::current().dispatchEventsFromQueue();
      if (frame.isVisible()) control<IPushButton>(frame, D::kCancel).click();
    });
    EXPECT_EQ(dialog.showModally(), c.result);
    EXPECT_EQ(newPassword, IString(c.newPassword));
    EXPECT_EQ(flag, c.flag);
    EXPECT_EQ(boxes.size(), c.boxes);
  }
  IApplication::current().setUserResourceLibrary(nullptr);
}

// Changing an expired password at the stand-in host's sign-on server.
class ExpiredPassword : public SignonPrompt {
protected:
  hostsim::SignonServer host_{std::map<std::string, std::string>{{"usera", "secret"}}};
  testsupport::ScopedEnv port_{"OSTRIN_SIGNON_PORT", std::to_string(host_.port())};
  // The host's remote-command server, where USERA's password has expired;
  // a password the sign-on server is given becomes USERA's new one there.
  struct ExpiredCommands {
    explicit ExpiredCommands(hostsim::SignonServer& host) {
      commands.expirePassword("usera");
      host.onPasswordChanged([this](const std::string& user, const std::string& password) {
        commands.setNewPassword(user, password);
      });
    }
    hostsim::CommandServer commands{std::map<std::string, std::string>{{"usera", "secret"}}};
    testsupport::ScopedEnv port{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commands.port())};
  };
  // The question is answered with `yes`; each dialog with the next new
  // password, or cancelled when none is left.
  void answer(bool yes, std::vector<std::string> passwords) {
    setMessageBoxAnswer([this, yes](const IMessageBoxRequest& request) {
      boxes.push_back(static_cast<const std::string&>(request.text));
      return yes ? IMessageBox::yes : IMessageBox::no;
    });
    passwords_ = std::move(passwords);
    setModalAnswer([this](IFrameWindow& frame) {
      ++dialogs;
      if (dialogs > passwords_.size()) {
        control<IPushButton>(frame, NewPasswordDialog::kCancel).click();
        return;
      }
      const char* next = passwords_[dialogs - 1].c_str();
      if (tickSave) control<ICheckBox>(frame, NewPasswordDialog::kSavePasswordId).select(true);
      control<IEntryField>(frame, NewPasswordDialog::kNewPasswordId).setText(next);
      control<IEntryField>(frame, NewPasswordDialog::kConfirmationId).setText(next);
      control<IPushButton>(frame, NewPasswordDialog::kOk).click();
    });
  }
  std::size_t dialogs = 0;
  bool tickSave = false;  // the dialog's save-password box is selected

private:
  std::vector<std::string> passwords_;
};

TEST_F(ExpiredPassword, TheNewPasswordIsSetAtTheHost) {
  answer(true, {"RENEWED"});
  std::string newPassword;
  int32_t save = 0;
  EXPECT_EQ(HostSystem::changePassword(kServer, "USERA", "SECRET", newPassword, save), HostSystem::kPasswordChanged);
  EXPECT_EQ(newPassword, "RENEWED");
  EXPECT_EQ(host_.password("usera"), "RENEWED");
  EXPECT_EQ(dialogs, 1u);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("USERA"), std::string::npos);
  EXPECT_NE(boxes[0].find(kServer), std::string::npos);
  EXPECT_THROW(IApplication::current().userResourceLibrary(), IAccessError);
  EXPECT_EQ(logText().find("RENEWED"), std::string::npos);
}

TEST_F(ExpiredPassword, DecliningOrCancellingChangesNothing) {
  struct Case {
    const char* name;
    bool yes;
    std::vector<std::string> passwords;
    const char* oldPassword;
    int signons;           // change requests the host answered
    std::size_t dialogs;   // shown
    std::size_t boxes;     // the question, then one box per refusal
  };
  const Case cases[] = {
      {"declined", false, {}, "SECRET", 0, 0, 1},
      {"cancelled", true, {}, "SECRET", 0, 1, 1},
      {"wrong old password, then cancelled", true, {"RENEWED"}, "WRONG", 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    dialogs = 0;
    const int before = host_.signons();
    answer(c.yes, c.passwords);
    std::string newPassword = "unchanged";
    int32_t save = 0;
    EXPECT_EQ(HostSystem::changePassword(kServer, "USERA", c.oldPassword, newPassword, save), HostSystem::kPasswordNotChanged);
    EXPECT_EQ(newPassword, "unchanged");
    EXPECT_EQ(host_.password("usera"), "SECRET");
    EXPECT_EQ(host_.signons() - before, c.signons);
    EXPECT_EQ(dialogs, c.dialogs);
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.boxes > 1) { EXPECT_NE(boxes[1].find("not correct"), std::string::npos); }
  }
}

TEST_F(ExpiredPassword, AnUnreachableServerThrows) {
  answer(true, {"RENEWED"});
  testsupport::ScopedEnv closed("OSTRIN_SIGNON_PORT", "1");
  std::string newPassword;
  int32_t save = 0;
  EXPECT_THROW(HostSystem::changePassword(kServer, "USERA", "SECRET", newPassword, save), HvncCommException);
  EXPECT_EQ(newPassword, "");
  // The server is reached before the first dialog: nobody types a password
  // that cannot be sent; the failure is shown, naming the host.
  EXPECT_EQ(dialogs, 0u);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find(kServer), std::string::npos);
  EXPECT_EQ(DdmGlobal::errorLog().lastErrorText(), boxes[1]);
}

TEST_F(ExpiredPassword, AnExpiredPasswordIsChangedAndTheSignOnGoesOn) {
  ExpiredCommands expired(host_);
  hostsim::CommandServer& commands = expired.commands;
  DdmGlobal::protocolMgr().setNetworkProtocol(kServer, "*TCP");
  HVNC_Set_UserID_and_Password(kServer, "USERA", "SECRET");
  answer(true, {"RENEWED"});
  EXPECT_NO_THROW(DdmGlobal::systemMgr().hostSystem(kServer));
  EXPECT_EQ(commands.signons(), 2);  // expired, then signed on with the new password
  EXPECT_EQ(host_.password("usera"), "RENEWED");
  EXPECT_EQ(dialogs, 1u);
  EXPECT_EQ(DdmGlobal::securMgr().getCurrPwd(kServer), "RENEWED");
  char uid[11], pwd[257];
  ASSERT_EQ(HVNC_GetUidPwd(kServer, uid, pwd), 0);
  EXPECT_STREQ(pwd, "RENEWED");
  EXPECT_EQ(logText().find("RENEWED"), std::string::npos);
  DdmGlobal::systemMgr().deleteAll();

  // Declined: the user is asked for user ID and password again.
  commands.expirePassword("usera");
  shown.clear();
  boxes.clear();
  answer(false, {});
  answerWith({});  // the sign-on dialog is cancelled
  EXPECT_THROW(DdmGlobal::systemMgr().hostSystem(kServer), DdmSmgrLogonCancel);
  EXPECT_EQ(shown.size(), 1u);
  DdmGlobal::systemMgr().deleteAll();
}

// Values of the sign-on block have no logon entry: with the save box
// selected the changed password gets one in the logon file.
TEST_F(ExpiredPassword, ASavedNewPasswordOfTheSignonBlockGetsAnEntry) {
  ExpiredCommands expired(host_);
  hostsim::CommandServer& commands = expired.commands;
  DdmGlobal::protocolMgr().setNetworkProtocol(kServer, "*TCP");
  plat::SharedMemory block = plat::SharedMemory::create(kServer, 21);
  std::memcpy(block.data(), "USERA     SECRET    ", 21);
  tickSave = true;
  answer(true, {"RENEWED"});
  EXPECT_NO_THROW(DdmGlobal::systemMgr().hostSystem(kServer));
  EXPECT_EQ(commands.signons(), 2);
  const auto entries = DdmGlobal::securMgr().requestSetofEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].rmtLoc, kServer);
  EXPECT_EQ(entries[0].password, "RENEWED");
  EXPECT_TRUE(std::filesystem::exists(sharedFilePath("KAPCSEC.TXT")));
  EXPECT_EQ(testsupport::readFile(sharedFilePath("KAPCSEC.TXT")).find("RENEWED"), std::string::npos);
  DdmGlobal::systemMgr().deleteAll();
}

// The DDM connection offers the change too, whether the remote-command
// server or the DDM server answers that the password has expired.
TEST_F(ExpiredPassword, TheDdmConnectionOffersTheChange) {
  struct Case {
    const char* name;
    bool commandExpired, ddmExpired;
    bool yes;           // the question is answered with yes
    bool connected;
    int ddmChecks;      // security checks the DDM server answered
    std::size_t signonDialogs;
  };
  const Case cases[] = {
      {"expired at the remote-command server", true, false, true, true, 1, 0},
      {"expired at the DDM server", false, true, true, true, 2, 0},
      {"expired at both", true, true, true, true, 1, 0},
      {"declined: asked for new values, cancelled", false, true, false, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hostsim::SignonServer signon(std::map<std::string, std::string>{{"usera", "secret"}});
    testsupport::ScopedEnv signonPort("OSTRIN_SIGNON_PORT", std::to_string(signon.port()));
    startHost({{"usera", "secret"}}, {{"usera", "secret"}});
    if (c.commandExpired) commands_->expirePassword("usera");
    if (c.ddmExpired) ddm_->expirePassword("usera");
    signon.onPasswordChanged([this](const std::string& user, const std::string& password) {
      commands_->setNewPassword(user, password);
      ddm_->setNewPassword(user, password);
    });
    DdmGlobal::securMgr().resetSetofEntries({});
    logon("USERA", "SECRET");
    shown.clear();
    boxes.clear();
    dialogs = 0;
    answer(c.yes, {});
    // The new-password dialog gets the new password; a sign-on dialog is cancelled.
    setModalAnswer([this](IFrameWindow& frame) {
      if (frame.windowWithId(SignonDialog::kLocationId)) {
        shown.push_back({});
        control<IPushButton>(frame, SignonDialog::kCancel).click();
        return;
      }
      if (++dialogs > 1) {
        control<IPushButton>(frame, NewPasswordDialog::kCancel).click();
        return;
      }
      control<IEntryField>(frame, NewPasswordDialog::kNewPasswordId).setText("RENEWED");
      control<IEntryField>(frame, NewPasswordDialog::kConfirmationId).setText("RENEWED");
      control<IPushButton>(frame, NewPasswordDialog::kOk).click();
    });
    const unsigned long id = failure();
    EXPECT_EQ(id == 0, c.connected) << id;
    EXPECT_EQ(ddm_->securityChecks(), c.ddmChecks);
    EXPECT_EQ(shown.size(), c.signonDialogs);
    if (c.connected) {
      EXPECT_EQ(dialogs, 1u);
      EXPECT_EQ(signon.password("usera"), "RENEWED");
      EXPECT_EQ(ddm_->password("usera"), "RENEWED");
      EXPECT_EQ(DdmGlobal::securMgr().getCurrPwd(kServer), "RENEWED");
    } else {
      EXPECT_EQ(dialogs, 0u);
      EXPECT_EQ(ddm_->password("usera"), "SECRET");
    }
    EXPECT_EQ(logText().find("RENEWED"), std::string::npos);
    if (c.ddmExpired && !c.commandExpired) {
      EXPECT_NE(logText().find("TCP: Error during DDM security check, password expired."), std::string::npos);
    }
    DdmGlobal::connMgr().deleteAllConnections();
    DdmGlobal::systemMgr().deleteAll();
  }
}

}  // namespace
