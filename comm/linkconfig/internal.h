// What the files of linkconfig share among themselves.
#pragma once

#include "comm/linkconfig/sharedsettings.h"

#include "comm/linkdialogs/textutil.h"

#include <string>
#include <vector>
#include "platform/win/exports.h"

namespace linkconfig {

constexpr const char* kMessageLibrary = "linkmessages";

// A text of the message library linkmessages; empty when it has none.
std::string messageText(unsigned long id);
// Shows the connection layer's message dialog (no owner) modally; true when
// the user answered Yes.
bool showMessage(const char* messageId, const std::string& text, bool yesNo);

using linkdialogs::replaceAll;
using linkdialogs::upperCase;

// The settings-changed question: when a loaded setting changed, asks whether
// to restart the communication daemon; clears both message flags.
PLAT_TEST_EXPORT void settingsChangedQuestion();

}  // namespace linkconfig

// The bump setter is reached from Java only, so it is not exported.
extern "C" __attribute__((visibility("hidden"))) int ccSetBumpSTRMERROWServers(int value);

namespace linkconfig {

// A packed name list (each name ended by its NUL) and back.
std::vector<std::string> unpackNames(const char* list, int count);

// The environment lookup of the host verification library: nonzero and the
// terminated value when the variable is set (cut to the buffer).
int GetEnvVar(const char* name, char* buffer, int size);

}  // namespace linkconfig
