// callbackserver: the host call-back server. While a host job works for the
// workstation it can call back through the transaction program "ZOLCACK":
// the server collects the host's messages into an events file, runs the
// local commands the host asks for, opens the editor on host sources or on
// the events file, starts the find-string tool and, at the end, the message
// program. Programs are started with their arguments as separate values,
// never through a shell.
//
// The library also exports its own copy of the channel functions
// (comm/linkpipe/linkpipe.h).
#pragma once

#include "platform/win/exports.h"

extern "C" {

// Started by the APPC support for the host's conversation; the arguments
// are not used. -1 when the conversation cannot be accepted, else 0.
PLAT_EXPORT int CACKMAIN(int argc, char** argv);

}
