// The window state commands of the designed window: Maximize gives it the
// desktop's rectangle, Restore the rectangle it had before, each as one
// undo entry like a sizing by the mouse. The rectangle to restore is kept
// on the sizing frame, so it goes with the editor.
#include <QVariant>
#include <QWidget>

#include <memory>

#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/iwindow.h"

void IDesedit::enableNotebooks(int enable) {
  if (desPWindow_ && ev_) desPWindow_->enableNotebook(ev_, enable, enable, 0);
}

namespace {

constexpr const char* kRestoreProperty = "restoreRect";

PartRect storedRectOf(IDesedit& editor) {
  ormel::Environment* ev = editor.environment();
  PWindow* part = editor.getPWindow();
  return {part->_get_l_Left(ev), part->_get_l_Bottom(ev), part->_get_l_Width(ev), part->_get_l_Height(ev)};
}

PartRect desktopRect() {
  const auto desktop = IWindow::desktopRect();
  return {0, 0, static_cast<long>(desktop.width()), static_cast<long>(desktop.height())};
}

void moveDesignedWindow(IDesedit& editor, const PartRect& before, const PartRect& after) {
  if (before == after) return;
  auto op = std::make_unique<MoveOperation>(&editor, editor.getPWindow()->_get_ul_ID(editor.environment()), before,
                                            after);
  if (op->redo()) editor.addDoableOperation(std::move(op));
}

bool windowStateCommand(IDesedit& editor, unsigned long id, bool) {
  if (id != editcmd::kMaximize && id != editcmd::kRestore) return false;
  if (!editor.getPWindow()) return true;
  const PartRect now = storedRectOf(editor);
  const bool maximized = editor.maximized() != 0;
  // Restore shows a minimized (hidden) window again.
  if (id == editcmd::kRestore && editor.getDesWin() && editor.getDesWin()->isHidden()) {
    editor.getDesWin()->show();
    return true;
  }
  QWidget* frame = editor.sizingFrame();
  if (id == editcmd::kMaximize) {
    if (maximized) {
      playWarningBeep();
      return true;
    }
    if (frame)
      frame->setProperty(kRestoreProperty, QVariant::fromValue(QList<qlonglong>{now.left, now.bottom, now.width,
                                                                                now.height}));
    moveDesignedWindow(editor, now, desktopRect());
    return true;
  }
  const QList<qlonglong> kept = frame ? frame->property(kRestoreProperty).value<QList<qlonglong>>()
                                      : QList<qlonglong>{};
  if (!maximized || kept.size() != 4) {
    playWarningBeep();
    return true;
  }
  moveDesignedWindow(editor, now, {static_cast<long>(kept[0]), static_cast<long>(kept[1]),
                                   static_cast<long>(kept[2]), static_cast<long>(kept[3])});
  return true;
}

[[maybe_unused]] const bool windowStateRegistered = [] {
  IDesedit::addCommandHandler(&windowStateCommand);
  IDesedit::addCommandName("Maximize", editcmd::kMaximize);
  IDesedit::addCommandName("Restore", editcmd::kRestore);
  return true;
}();

}  // namespace
