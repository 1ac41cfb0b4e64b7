// Changing an expired password while signing on: the user is asked whether
// to change it, types the new one twice in the new-password dialog, and the
// host's sign-on server changes it (password substitute with the protected
// old and new passwords). A wrong old password lets the user try again.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

inline constexpr int kPasswordChanged = 2;
inline constexpr int kPasswordNotChanged = 1;

// Answers kPasswordChanged (newPassword holds it) or kPasswordNotChanged
// (declined, cancelled, no dialog can be shown, or the seed exchange
// failed). One conversation with the sign-on server serves every attempt;
// it is opened after the question and before the first dialog. savePassword
// is handed to the dialog, which sets it from its check box. Throws
// HvncCommException when the sign-on server cannot be reached, a change
// cannot be sent or answered, or the host refuses it for any reason but a
// wrong password. User ID and passwords go to the host as given, not
// upper-cased.
PLAT_TEST_EXPORT int changeExpiredPassword(const std::string& serverName, const std::string& userId,
                                           const std::string& password, std::string& newPassword,
                                           int32_t& savePassword);

class Conversation;

// The error id of a transport failure without a text of its own.
inline constexpr unsigned long kOtherTransportError = 22;

// A transport failure of a conversation with the server: the code's text
// (naming the server) becomes the last error text and is shown where a user
// can be asked (not for a code without a text); the caller's text and it go
// to the log, the conversation ends, and HvncCommException is raised with the
// code (22 for one without a text).
[[noreturn]] void reportTransportFailure(Conversation& conversation, const std::string& serverName, int code,
                                         const std::string& callerText);

// Shows a text in a modal box owned by the desktop, titled with the
// application's sign-on title; nothing where nobody can be asked.
void showSignonMessage(const std::string& text);
