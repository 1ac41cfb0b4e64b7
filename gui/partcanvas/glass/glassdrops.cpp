/*
 * Routes drag events from a glass's live windows to its drop rules through one event filter object
 * per registered glass. Registration installs the filter and keeps it in a map keyed by the
 * glass's address; revoking erases the entry, which undoes the window changes. Enter and move
 * events are only judged, while a drop is carried out by the editor. Registration has to be
 * repeated when the part's windows are rebuilt, and an entry must be revoked before its glass
 * goes.
 */
#include "gui/partcanvas/glass/glassdrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>

#include "gui/controlkit/parttypes.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

// The drags over one glass's windows, judged and dropped by its rules at
// the point in the design window's coordinates.
class GlassDropTarget : public QObject {
public:
  explicit GlassDropTarget(IGlass* glass) : glass_(glass) {}
  // QObject's own destructor would end the filtering but leave the windows accepting drops.
  ~GlassDropTarget() override { release(); }

  void take(QWidget* window) {
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    windows_.emplace_back(window);
  }
  // Windows deleted in the meantime have become null in the QPointer list and are passed over.
  void release() {
    for (const QPointer<QWidget>& w : windows_)
      if (w) {
        w->removeEventFilter(this);
        w->setAcceptDrops(false);
      }
    windows_.clear();
  }

protected:
  // Returning false lets the window handle the event itself, as happens for drags without a
  // readable item; true ends the handling here.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    // Handled before the cast below, because a leave event is no QDropEvent and carries neither
    // data nor a position.
    if (type == QEvent::DragLeave) {
      glass_->dropSupport()->leave();
      return false;
    }
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data || !data->hasFormat(IDMItem::kMimeType)) return false;
    const std::optional<IDMItem> item = IDMItem::fromText(data->data(IDMItem::kMimeType).toStdString());
    if (!item) return false;
    auto* window = static_cast<QWidget*>(watched);
    QWidget* design = glass_->editor()->getDesWin();
    const QPoint local = drop->position().toPoint();
    // Goes through global coordinates because the window may be nested at any depth: point (5, 5)
    // in a window at (40, 30) of the design becomes (45, 35).
    const QPoint at = design ? design->mapFromGlobal(window->mapToGlobal(local)) : local;
    bool accepted = false;
    if (type == QEvent::Drop) {
      glass_->dropSupport()->withdrawHelp();
      accepted = glass_->editor()->drop(*item, at).accepted();
      GlassDropSupport::removeEmphasis();
    } else {
      const bool right = drop->buttons().testFlag(Qt::RightButton);
      const DropDecision decision = glass_->dropSupport()->enterCheck(*item, at, right);
      glass_->dropSupport()->noteDecision(decision);
      accepted = decision.accepted();
    }
    if (accepted)
      drop->acceptProposedAction();
    else
      drop->ignore();
    return true;
  }

private:
  IGlass* glass_;
  std::vector<QPointer<QWidget>> windows_;
};

std::map<const IGlass*, std::unique_ptr<GlassDropTarget>>& dropTargets() {
  static std::map<const IGlass*, std::unique_ptr<GlassDropTarget>> targets;
  return targets;
}

bool isScrollBarPart(const IGlass& glass) {
  if (!glass.part()) return false;
  const controlkit::ClassEnum type = glass.part()->queryControlType(glass.editor()->environment());
  return type == controlkit::ClassEnum::VScrollBar || type == controlkit::ClassEnum::HScrollBar;
}

}  // namespace

bool isScrollBarWindow(const QWidget* window) { return window && window->inherits("QScrollBar"); }

std::vector<QWidget*> registerGlassDropTargets(IGlass& glass) {
  // Must come before the new target takes the windows: an old target released afterwards would
  // switch off accepting drops on the windows just registered.
  revokeGlassDropTargets(glass);
  std::vector<QWidget*> taken;
  // The designed window's own glass takes the drags of its glass pane.
  QWidget* window = glass.isDesignGlass() ? nullptr : glass.window();
  if (!window || (!isScrollBarPart(glass) && isScrollBarWindow(window))) return taken;
  auto target = std::make_unique<GlassDropTarget>(&glass);
  target->take(window);
  taken.push_back(window);
  for (QWidget* child : glass.childWindows())
    if (!isScrollBarWindow(child)) {
      target->take(child);
      taken.push_back(child);
    }
  dropTargets()[&glass] = std::move(target);
  return taken;
}

// Erasing destroys the target, which releases its windows; for a glass that was never registered
// this does nothing.
void revokeGlassDropTargets(const IGlass& glass) { dropTargets().erase(&glass); }
