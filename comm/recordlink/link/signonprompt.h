// Asking the user for a remote location's user ID and password through the
// sign-on dialog, with the sign-on resources made the user resource library
// for as long as it is shown.
#pragma once

#include <string>

// The resource library of the sign-on dialogs and their texts.
constexpr const char* kSignonResources = "kapclog9";

enum class SignonAnswer { unavailable, accepted, cancelled };

// Shows the sign-on dialog for `location`, filled with userId and password,
// focus in the user-ID field when focusOnUserId. When `refused`, a message
// box saying that the host refused the last values comes first. On OK the
// entered texts replace userId and password. Answers `unavailable` without
// showing anything unless the call comes on the GUI thread of a program that
// has made its application object and has a desktop: a server or console
// program, or a worker thread, has nobody to ask (and a modal dialog there
// would wait for ever).
SignonAnswer askForSignon(const std::string& location, std::string& userId, std::string& password,
                          const std::string& text, bool focusOnUserId, bool refused);

// While it lives, the sign-on resources are the application's user resource
// library (kept when the current one holds them too); the remembered one is
// put back on every way out.
class SignonResources {
public:
  SignonResources();
  ~SignonResources();
  SignonResources(const SignonResources&) = delete;
  SignonResources& operator=(const SignonResources&) = delete;

private:
  std::string saved_;
  bool switched_ = false;
};

// True on the GUI thread of a program that has made its application object
// and has a desktop: only there can a dialog be shown.
bool canAskTheUser();
