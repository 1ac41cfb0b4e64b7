// Files dropped on a window from the desktop: the drop message (563) as a
// typed event with the dropped files, a handler that turns the message
// into a call of its callback, and the window's consent to take drops.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/gui/ihandler.h"

class DropFilesEvent : public IEvent {
public:
  explicit DropFilesEvent(const IEvent& event);
  // The number of files dropped.
  unsigned long count() const { return static_cast<unsigned long>(files_.size()); }
  // The full path of the file with that index (0 based); empty for an
  // index not below count().
  std::string fileName(unsigned long index) const;

private:
  std::vector<std::string> files_;
};

class DropFilesHandler : public IHandler {
public:
  static constexpr unsigned long kDropFiles = 563;
  // A drop: the callback's "handled"; every other message is not handled.
  bool dispatchHandlerEvent(IEvent& event) override;

protected:
  virtual bool filesDropped(DropFilesEvent& event) = 0;
};

// The window takes files dropped on it from now on.
void dragAcceptFiles(IWindow& window);

namespace kapedesign {
// True for a plug-in: a name that contains ".plg" anywhere, in any letter
// case (a folder so named, or "a.plg.bak", too).
bool isPluginFile(const std::string& path);
}  // namespace kapedesign
