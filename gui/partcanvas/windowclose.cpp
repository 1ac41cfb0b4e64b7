// Hide and Close of the designed window. Close empties the editor at once
// and lets the part model destroy the live windows; the editor itself is
// deleted later by the designer, when the posted close message arrives, so
// that the command that asked for it may still return through the editor.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "gui/partcanvas/arrange/framesizing.h"
#include "gui/partcanvas/editorhooks.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/iwindow.h"

namespace {

bool isLiving(IDesedit* editor) {
  const auto& all = IDesedit::xAllDesignEditors();
  return std::find(all.begin(), all.end(), editor) != all.end();
}

bool closeCommand(IDesedit& editor, unsigned long id, bool fromEditor) {
  if (id != editcmd::kClose && id != editcmd::kCloseWindow) return false;
  editor.closeRequested(fromEditor ? 1 : 0);
  return true;
}

[[maybe_unused]] const bool closeRegistered = [] {
  IDesedit::addCommandHandler(&closeCommand);
  IDesedit::addCommandName("Close", editcmd::kClose);
  return true;
}();

}  // namespace

void IDesedit::setCloseReceiver(CloseReceiver receiver) { editorHooks().close = receiver; }
void IDesedit::setEditorsReceiver(EditorsReceiver receiver) { editorHooks().editorsChanged = receiver; }
void IDesedit::tellEditorsChanged() {
  if (auto receiver = editorHooks().editorsChanged) receiver();
}

void IDesedit::hideRequested(int) {
  if (QWidget* window = getDesWin()) window->hide();
}

void IDesedit::closeRequested(int) {
  const DWaitPointerManager wait;
  PWindow* part = desPWindow_;
  // A text being typed over a part goes unapplied with the window.
  discardTextEditing();
  removeAllSelGlasses();
  std::vector<IGlass*> all;
  for (const auto& g : glasses_) all.push_back(g.get());
  removeAllGlasses(std::move(all), 1);
  tellEditorsChanged();
  // The message 1225 to the designer: the editor goes when it is handled.
  IDesedit* self = this;
  QTimer::singleShot(0, qApp, [self] {
    if (auto receiver = editorHooks().close; receiver && isLiving(self)) receiver(self);
  });
  // The overlay lives in the designed window and goes with it.
  pane_ = nullptr;
  if (part) part->deleteIWindow(ev_);
  if (frame_) frame_->hide();
}

int IDesedit::maximized() const {
  if (!desPWindow_) return 0;
  const auto desktop = IWindow::desktopRect();
  return desPWindow_->_get_l_Left(ev_) == 0 && desPWindow_->_get_l_Bottom(ev_) == 0 &&
                 desPWindow_->_get_l_Width(ev_) == static_cast<long>(desktop.width()) &&
                 desPWindow_->_get_l_Height(ev_) == static_cast<long>(desktop.height())
             ? 1
             : 0;
}

PartRect IDesedit::frameClientRectangle() const {
  if (!desPWindow_) return {};
  return {desPWindow_->_get_l_Left(ev_), desPWindow_->_get_l_Bottom(ev_), desPWindow_->_get_l_Width(ev_),
          desPWindow_->_get_l_Height(ev_)};
}

void IDesedit::frameRectangleChanged(const PartRect& rect) {
  const PartRect before = frameClientRectangle();
  if (!desPWindow_ || before == rect) return;
  auto op = std::make_unique<MoveOperation>(this, desPWindow_->_get_ul_ID(ev_), before, rect);
  if (op->redo()) addDoableOperation(std::move(op));
}

bool IDesedit::frameMaySize() const { return mayDesignWindowBeSized(*this); }

void IDesedit::frameSized(QSize clientSize) { sizeDesignedWindowTo(*this, clientSize); }

void IDesedit::placeNewWindow(QPoint at) {
  if (frame_) frame_->move(at);
}

void IDesedit::moveDesignedWindowBy(QPoint delta) {
  if (!desPWindow_ || maximized() || delta.isNull()) return;
  const PartRect before{desPWindow_->_get_l_Left(ev_), desPWindow_->_get_l_Bottom(ev_),
                        desPWindow_->_get_l_Width(ev_), desPWindow_->_get_l_Height(ev_)};
  // The stored bottom counts up from the desktop's bottom.
  const PartRect after{before.left + delta.x(), before.bottom - delta.y(), before.width, before.height};
  auto op = std::make_unique<MoveOperation>(this, desPWindow_->_get_ul_ID(ev_), before, after);
  if (op->redo()) addDoableOperation(std::move(op));
}
