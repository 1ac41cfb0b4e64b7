// The per-user message bus: a window registered on it receives events that
// windows of other processes of the same user post and send to its handle,
// in its own event loop. Each registered window listens on a socket in the
// per-user run-time folder, open to its owner only.
#pragma once
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IMessageBus {
public:
  // Throws IAccessError when the window cannot be reached on the bus.
  static void registerWindow(IWindow& window);
  // Also happens when the window is destroyed.
  static void unregisterWindow(IWindow& window);
  static bool isRegistered(const IWindow& window);

  // How long a send (and a post's delivery) to another process may take
  // before it fails; 5000 ms unless set.
  static void setSendTimeout(unsigned long milliseconds);
  static unsigned long sendTimeout();
};
