// The designer's project file dialogs, modules loaded by name (their
// stand-ins live in standins/designerdialogs): the open dialog (module code
// + "FIND", entry "newNylOpen") and the new project file dialog (module
// code + "WDLG", entry "newWfNylDlg").
#pragma once

#include "platform/classlib/istring.h"

class IWindow;

// What "newNylOpen" returns: released by the caller after the call.
class NylOpenResult {
public:
  virtual ~NylOpenResult() = default;
};
// "newNylOpen" (owner, out: the chosen project file, empty when cancelled).
using NewNylOpenEntry = NylOpenResult* (*)(IWindow* owner, IString& chosen);

// What "newWfNylDlg" returns: its dismiss result (kCancelled when the user
// cancelled) and the chosen project file.
class WfNylDlg {
public:
  static constexpr unsigned long kCancelled = 23015;
  virtual ~WfNylDlg() = default;
  virtual unsigned long dismissResult() const = 0;
  virtual IString fileName() const = 0;
};
// "newWfNylDlg" (owner, 0, non-GUI flag, starting folder, proposed file).
using NewWfNylDlgEntry = WfNylDlg* (*)(IWindow* owner, int reserved, int nonGui, const IString& startDirectory,
                                       const IString& proposedFile);
