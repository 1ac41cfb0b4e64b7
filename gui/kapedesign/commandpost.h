// commandpost: the command exchange between designer processes (its
// stand-in lives in standins/commandpost). A designer serves a named
// command block; another process of the same user hands it one command
// (target, command, argument) at a time and gets the status and the reply.
#pragma once

#include <memory>

#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class DoesCommands;
class IWindow;

// The block of that name when a designer serves it (a text longer than
// three characters), else the empty text.
PLAT_EXPORT IString getSharedMem(const IString& name);

// Delivers the command to the designer serving the block and waits for it
// to be carried out: the argument comes back holding the reply. The
// designer's status, or -1 when the command could not be delivered.
PLAT_EXPORT int _notifyCommandInMemory(const IString& block, const IString& target, const IString& command,
                                       IString& argument);

// The serving side: the block holds the window, which takes the commands
// from the message bus in its own event loop and hands each to `commands`.
// Only processes of the same user reach it. Throws IAccessError when the
// block or the window cannot be published.
class PLAT_EXPORT CommandPostServer {
public:
  CommandPostServer(const IString& name, IWindow& window, DoesCommands& commands);
  ~CommandPostServer();
  CommandPostServer(const CommandPostServer&) = delete;
  CommandPostServer& operator=(const CommandPostServer&) = delete;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
