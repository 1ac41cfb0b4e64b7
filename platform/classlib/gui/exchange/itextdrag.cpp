#include "platform/classlib/gui/exchange/itextdrag.h"
#include "platform/classlib/gui/exchange/owndragdrop.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/classlib/gui/windows/windowimpl.h"

namespace {

// Where a control's pointer and drag events arrive: the viewport of a
// scrolling control, the entry field of a combination box, else the widget.
QWidget* inputWidgetOf(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit() ? combo->lineEdit() : w;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
  return w;
}

// The control an input widget belongs to (the widget itself when it is one).
QWidget* controlOf(QWidget* input) {
  if (QWidget* up = input ? input->parentWidget() : nullptr) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(up); area && area->viewport() == input) return up;
    if (auto* combo = qobject_cast<QComboBox*>(up); combo && combo->lineEdit() == input) return up;
  }
  return input;
}

// The text a drop carries, empty when it carries neither kind (or file
// names to a window that takes text only).
QString droppedText(const QMimeData* data, bool fileNames) {
  if (!data) return {};
  if (data->hasUrls()) {
    if (!fileNames) return {};
    QStringList names;
    for (const QUrl& url : data->urls()) names << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return names.join('\n');
  }
  return data->hasText() ? data->text() : QString();
}

// True when the drop carries at least one file of this machine.
bool carriesLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

// The help on offer for the refusal of the drag under the pointer.
struct OfferedDropHelp {
  const void* target = nullptr;
  ITextDragDrop::DropHelp help;
};
OfferedDropHelp& offeredDropHelp() {
  static OfferedDropHelp offered;
  return offered;
}

// Takes the help key from the application's events while a drag runs.
class DragHelpKey : public QObject {
public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // The help may end the offer (or the drag): it runs on a copy.
    if (e->type() == QEvent::KeyPress && !k->isAutoRepeat())
      if (const ITextDragDrop::DropHelp help = offeredDropHelp().help) help();
    return true;
  }
};

// The help key taken from the application's events for as long as it lives.
class HelpKeyDuringDrag {
public:
  HelpKeyDuringDrag() { qApp->installEventFilter(&filter_); }
  ~HelpKeyDuringDrag() { qApp->removeEventFilter(&filter_); }
  HelpKeyDuringDrag(const HelpKeyDuringDrag&) = delete;
  HelpKeyDuringDrag& operator=(const HelpKeyDuringDrag&) = delete;

private:
  DragHelpKey filter_;
};

// True when a press at the point of the input widget may start a drag: on
// an item of a list or tree, inside the selected text of an edit (anywhere
// in a one-line field without a selection), anywhere else.
bool pressStartsDrag(QWidget* input, const QPoint& at) {
  QWidget* control = controlOf(input);
  if (auto* view = qobject_cast<QAbstractItemView*>(control)) return view->indexAt(at).isValid();
  if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
    const QTextCursor selection = edit->textCursor();
    const int position = edit->cursorForPosition(at).position();
    return selection.hasSelection() && position >= selection.selectionStart() && position < selection.selectionEnd();
  }
  if (auto* line = qobject_cast<QLineEdit*>(input)) {
    // Without a selection the whole text goes.
    if (!line->hasSelectedText()) return true;
    const int position = line->cursorPositionAt(at);
    return position >= line->selectionStart() && position < line->selectionEnd();
  }
  return true;
}

class DragDropFilter : public QObject {
public:
  DragDropFilter(IWindow* window, QWidget* widget) : window_(window), widget_(widget) {}
  ITextDragDrop::TextSource source;
  ITextDragDrop::ItemSource itemSource;
  ITextDragDrop::ImageSource imageSource;
  ITextDragDrop::DropTest dropTest;
  bool drop = false;
  bool fileNames = true;   // file names are taken as text
  bool filesOnly = false;  // only drops of files are taken

  bool eventFilter(QObject* watched, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        pressedAt_ = m->position().toPoint();
        dragged_ = false;
        pressed_ = (source || itemSource) && m->button() == Qt::LeftButton &&
                   pressStartsDrag(static_cast<QWidget*>(watched), pressedAt_);
        return false;
      }
      case QEvent::MouseButtonRelease: {
        // The window system keeps the pointer's events of a drag to itself
        // until the button comes up.
        const bool dragged = dragged_;
        pressed_ = dragged_ = false;
        return dragged;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (dragged_ && (m->buttons() & Qt::LeftButton)) return true;
        dragged_ = false;
        return (source || itemSource) && pressed_ && startDrag(m);
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        if (!drop || carriesItem(e)) return false;
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (takenText(watched, *d).isEmpty())
          d->ignore();
        else d->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        if (!drop || carriesItem(e)) return false;
        auto* d = static_cast<QDropEvent*>(e);
        const QString text = takenText(watched, *d);
        if (text.isEmpty()) {
          d->ignore();
          return true;
        }
        d->setDropAction(Qt::CopyAction);
        d->accept();
        const IString dropped = fromQ(text);
        const QPoint at = pointInWindow(watched, *d);
        const IEventData point(static_cast<unsigned short>(std::max(0, at.x())),
                               static_cast<unsigned short>(std::max(0, at.y())));
        guarded("a drop on a control", [&] {
          if (window_) window_->sendEvent(ITextDragDrop::textDropped, point, IEventData(const_cast<IString*>(&dropped)));
          return true;
        });
        return true;
      }
      default: return false;
    }
  }

private:
  // The drop point in the control's own widget (a list takes drops on its
  // viewport).
  QPoint pointInWindow(QObject* watched, const QDropEvent& d) const {
    QPoint at = d.position().toPoint();
    if (auto* w = qobject_cast<QWidget*>(watched); w && widget_ && w != widget_ && widget_->isAncestorOf(w))
      at = w->mapTo(widget_, at);
    return at;
  }
  // The text the window takes from the drag at its point: "" for none (no
  // text, no local file where only files are taken, or the drop test
  // refuses it).
  QString takenText(QObject* watched, const QDropEvent& d) const {
    const QString text = droppedText(d.mimeData(), fileNames);
    if (text.isEmpty() || (filesOnly && !carriesLocalFile(d.mimeData()))) return {};
    if (!dropTest) return text;
    bool taken = false;
    guarded("a drag over a control", [&] {
      taken = dropTest(fromQ(text), pointInWindow(watched, d));
      return true;
    });
    return taken ? text : QString();
  }

  // A drag item is for the window's own drop target, which reads it.
  static bool carriesItem(QEvent* e) {
    const QMimeData* data = static_cast<QDropEvent*>(e)->mimeData();
    return data && data->hasFormat(QString::fromLatin1(IDMItem::kMimeType));
  }

  bool startDrag(QMouseEvent* m) {
    if (!(m->buttons() & Qt::LeftButton) ||
        (m->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
      return false;
    pressed_ = false;
    QMimeData* data = dragData();
    if (!data) return false;
    dragged_ = true;
    auto* drag = new QDrag(widget_.data());
    drag->setMimeData(data);
    // The image's corner stands at the pointer.
    if (const QImage image = imageSource ? imageSource() : QImage(); !image.isNull())
      drag->setPixmap(QPixmap::fromImage(image));
    ITextDragDrop::execDrag(*drag, Qt::CopyAction);
    return true;
  }

public:
  // What a drag out of the window carries now: its item, else its text;
  // null when it offers nothing.
  QMimeData* dragData() const {
    if (itemSource) {
      const std::optional<IDMItem> item = itemSource();
      if (!item) return nullptr;
      auto* data = new QMimeData;
      data->setData(QString::fromLatin1(IDMItem::kMimeType), QByteArray::fromStdString(item->toText()));
      return data;
    }
    const IString text = source ? source() : IString();
    if (text.empty()) return nullptr;
    auto* data = new QMimeData;
    data->setText(toQ(text));
    return data;
  }

private:
  IWindow* window_;  // null for a plain widget, which takes no text drops
  QPointer<QWidget> widget_;
  QPoint pressedAt_;
  bool pressed_ = false;
  bool dragged_ = false;  // a drag started by the press the button still holds
};

std::map<const QWidget*, QPointer<DragDropFilter>>& filters() {
  static std::map<const QWidget*, QPointer<DragDropFilter>> table;
  return table;
}

DragDropFilter* filterOf(IWindow* window, QWidget* w, bool make) {
  if (!w) return nullptr;
  auto it = filters().find(w);
  if (it != filters().end() && it->second) return it->second.data();
  if (!make) return nullptr;
  auto* filter = new DragDropFilter(window, w);
  filter->setParent(w);
  inputWidgetOf(w)->installEventFilter(filter);
  filters()[w] = filter;
  QObject::connect(w, &QObject::destroyed, [w] { filters().erase(w); });
  return filter;
}

DragDropFilter* filterOf(const IWindow& window, bool make) {
  return filterOf(const_cast<IWindow*>(&window), window.impl().widget.data(), make);
}

// Refuses the drags that come to a text control past its drop filter (all
// of them while the window has no drop support), and keeps a multi-line
// edit without drag support from dragging its selected text itself.
class OwnDragDropOff : public QObject {
public:
  OwnDragDropOff(QWidget* control, bool ownDrag) : QObject(control), control_(control), ownDrag_(ownDrag) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    const DragDropFilter* f = filterOf(nullptr, control_.data(), false);
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        if (f && f->drop) return false;
        e->ignore();
        return true;
      case QEvent::MouseButtonPress: {
        auto* edit = qobject_cast<QPlainTextEdit*>(control_.data());
        if (!ownDrag_ || !edit || watched != edit->viewport() || (f && (f->source || f->itemSource))) return false;
        const auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() != Qt::LeftButton || (m->modifiers() & Qt::ShiftModifier)) return false;
        // The edit drags its selection when pressed inside it: without the
        // selection the press places the cursor and selects from there.
        QTextCursor selection = edit->textCursor();
        const int at = edit->cursorForPosition(m->position().toPoint()).position();
        if (selection.hasSelection() && at >= selection.selectionStart() && at <= selection.selectionEnd()) {
          selection.clearSelection();
          edit->setTextCursor(selection);
        }
        return false;
      }
      default: return false;
    }
  }

private:
  QPointer<QWidget> control_;
  bool ownDrag_;
};

// The drag leaving the window it came onto.
void leaveDrag(QWidget* input) {
  QDragLeaveEvent leave;
  QApplication::sendEvent(input, &leave);
}

// The window system's events of a drag that comes onto the target and is
// let go there.
bool deliverDrag(QMimeData* data, QWidget* target, bool item, std::string& why, const QPoint* at,
                 const ITextDragDrop::WhileOver& whileOver) {
  QWidget* input = inputWidgetOf(target);
  const QPointF point =
      at ? QPointF(input->mapFrom(target, *at)) : QPointF(input->width() / 2.0, input->height() / 2.0);
  QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &enter);
  if (!enter.isAccepted()) {
    why = "'" + target->objectName().toStdString() + "' does not take the drop";
    leaveDrag(input);
    return false;
  }
  QDragMoveEvent move(point.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &move);
  if (whileOver) {
    const QPointer<QWidget> stays(input);
    {
      const HelpKeyDuringDrag helpKey;
      whileOver();
    }
    if (!stays) return true;
    // Let go over a target that refuses the drag: nothing is dropped.
    if (!move.isAccepted()) {
      leaveDrag(input);
      return true;
    }
  }
  if (item && !move.isAccepted()) {
    why = "'" + target->objectName().toStdString() + "' does not take the drop there";
    leaveDrag(input);
    return false;
  }
  QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(input, &drop);
  return true;
}

}  // namespace

void leaveDragDropToTextDrag(QWidget* control, bool ownDrag) {
  QWidget* input = inputWidgetOf(control);
  auto* guard = new OwnDragDropOff(control, ownDrag);
  control->setAcceptDrops(false);
  control->installEventFilter(guard);
  if (input == control) return;
  input->setAcceptDrops(false);
  input->installEventFilter(guard);
}

void ITextDragDrop::enableDrag(IWindow& window, TextSource text) {
  if (DragDropFilter* f = filterOf(window, true)) f->source = std::move(text);
}

void ITextDragDrop::enableDrop(IWindow& window, Takes takes) {
  DragDropFilter* f = filterOf(window, true);
  if (!f) return;
  f->drop = true;
  f->fileNames = takes != Takes::textOnly;
  f->filesOnly = takes == Takes::filesOnly;
  QWidget* w = window.impl().widget.data();
  w->setAcceptDrops(true);
  inputWidgetOf(w)->setAcceptDrops(true);
}

void ITextDragDrop::setDropTest(IWindow& window, DropTest test) {
  if (DragDropFilter* f = filterOf(window, true)) f->dropTest = std::move(test);
}

void ITextDragDrop::enableItemDrag(IWindow& window, ItemSource item) {
  if (DragDropFilter* f = filterOf(window, true)) f->itemSource = std::move(item);
}

void ITextDragDrop::enableItemDrag(QWidget* widget, ItemSource item) {
  if (DragDropFilter* f = filterOf(nullptr, widget, true)) f->itemSource = std::move(item);
}

void ITextDragDrop::setDragImage(IWindow& window, ImageSource image) {
  if (DragDropFilter* f = filterOf(window, true)) f->imageSource = std::move(image);
}

QImage ITextDragDrop::dragImage(const IWindow& window) {
  const DragDropFilter* f = filterOf(window, false);
  return f && f->imageSource ? f->imageSource() : QImage();
}

bool ITextDragDrop::isDragEnabled(const IWindow& window) {
  const DragDropFilter* f = filterOf(window, false);
  return f && f->source;
}

bool ITextDragDrop::isDropEnabled(const IWindow& window) {
  const DragDropFilter* f = filterOf(window, false);
  return f && f->drop;
}

IString ITextDragDrop::dragText(const IWindow& window) {
  const DragDropFilter* f = filterOf(window, false);
  return f && f->source ? f->source() : IString();
}

void ITextDragDrop::offerDropHelp(const void* target, DropHelp help) { offeredDropHelp() = {target, std::move(help)}; }

void ITextDragDrop::withdrawDropHelp(const void* target) {
  if (offeredDropHelp().target == target) offeredDropHelp() = {};
}

Qt::DropAction ITextDragDrop::execDrag(QDrag& drag, Qt::DropActions actions) {
  // The window system's drag watches the application's events from within
  // exec; a watcher set up once its loop runs comes before it.
  std::unique_ptr<HelpKeyDuringDrag> helpKey;
  QObject started;
  QTimer::singleShot(0, &started, [&helpKey] { helpKey = std::make_unique<HelpKeyDuringDrag>(); });
  const Qt::DropAction done = drag.exec(actions);
  helpKey.reset();
  offeredDropHelp() = {};
  return done;
}

bool ITextDragDrop::playDrag(QWidget* source, QWidget* target, std::string& why, const QPoint* at,
                             const WhileOver& whileOver) {
  source = controlOf(source);
  target = controlOf(target);
  auto from = filters().find(source);
  if (from == filters().end() || !from->second || (!from->second->source && !from->second->itemSource)) {
    why = "'" + source->objectName().toStdString() + "' offers nothing to drag";
    return false;
  }
  // Items go to whatever window takes them; text, as the window system
  // hands it, only to a window that takes drops, which then judges it.
  const bool item = static_cast<bool>(from->second->itemSource);
  if (!item && !target->acceptDrops() && !inputWidgetOf(target)->acceptDrops()) {
    why = "'" + target->objectName().toStdString() + "' takes no drops";
    return false;
  }
  std::unique_ptr<QMimeData> data(from->second->dragData());
  if (!data) {
    why = "'" + source->objectName().toStdString() + "' has nothing to drag now";
    return false;
  }
  return deliverDrag(data.get(), target, item, why, at, whileOver);
}

bool ITextDragDrop::playDrop(const IDMItem& item, QWidget* target, std::string& why, const QPoint* at,
                             const WhileOver& whileOver) {
  QMimeData data;
  data.setData(IDMItem::kMimeType, QByteArray::fromStdString(item.toText()));
  return deliverDrag(&data, controlOf(target), true, why, at, whileOver);
}

