// What the change of an expired password at sign-on (HostSystem::changePassword)
// shares with the sign-on: the report of a transport failure and the boxes
// of the sign-on.
#pragma once

#include <cstdint>
#include <string>
#include "platform/win/exports.h"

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
