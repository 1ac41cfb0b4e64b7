// The window state commands of the designed window: Maximize gives it the
// desktop's rectangle, Restore the rectangle it had before, each as one
// undo entry like a sizing by the mouse. The rectangle to restore is kept
// on the sizing frame, so it goes with the editor.
#include <QWidget>

#include <memory>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/iwindow.h"

void IDesedit::enableNotebooks(int enable) {
  if (desPWindow_ && ev_) desPWindow_->enableNotebook(ev_, enable, enable, 0);
}

namespace {

bool windowStateCommand(IDesedit& editor, unsigned long id, bool) {
  if (id != editcmd::kMaximize && id != editcmd::kRestore) return false;
  if (!editor.getPWindow()) return true;
  const bool maximized = editor.maximized() != 0;
  // Restore shows a minimized (hidden) window again.
  if (id == editcmd::kRestore && editor.getDesWin() && editor.getDesWin()->isHidden()) {
    editor.getDesWin()->show();
    return true;
  }
  // The frame keeps the rectangle from before a maximize; each change is
  // one move record of the editor.
  auto* frame = dynamic_cast<SizingFrameWindow*>(editor.sizingFrame());
  const int done = !frame                         ? 0
                   : id == editcmd::kMaximize ? (maximized ? 0 : frame->maximizeFrame())
                                              : (maximized ? frame->restoreFrame() : 0);
  if (!done) playWarningBeep();
  return true;
}

[[maybe_unused]] const bool windowStateRegistered = [] {
  IDesedit::addCommandHandler(&windowStateCommand);
  IDesedit::addCommandName("Maximize", editcmd::kMaximize);
  IDesedit::addCommandName("Restore", editcmd::kRestore);
  return true;
}();

}  // namespace
