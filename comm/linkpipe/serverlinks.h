// What the transport server uses of the connection store and dialogs. Those
// libraries link the channel library themselves, so the server binds their
// entries by name when it first needs them; an entry that is missing acts
// as "not available".
#pragma once

#include <cstdint>

struct ActiveServerRecord;

namespace serverlinks {

// SMSDLGregister; nullopt-like -1 when the registration library is missing.
int registerServer(const char* name, const char* type, const void* block);
ActiveServerRecord* activeServer(const char* name);
int shutdownServer(const char* name, int mode);
void initConsole();
void showConsole();
// The startup-sound setting; 0 when it cannot be read.
int startupSound();

// A message of the message library "linkmessages" by number, with "%1" the
// server name and "%2" empty, in a box titled "ZOL" and the number. With
// `yesNo` the box asks and the answer is true for Yes; `title` replaces the
// title when given.
bool showMessage(int number, const char* serverName, bool yesNo = false,
                 const char* title = nullptr);

}  // namespace serverlinks
