#include "platform/classlib/gui/windows/itracking.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/classlib/gui/windows/windowimpl.h"

namespace {

QWidget* widgetOf(const IWindow& window) { return window.impl().widget.data(); }

Qt::CursorShape qtShape(IPointerShape shape) {
  switch (shape) {
    case IPointerShape::move: return Qt::SizeAllCursor;
    case IPointerShape::sizeHorizontal: return Qt::SizeHorCursor;
    case IPointerShape::sizeVertical: return Qt::SizeVerCursor;
    case IPointerShape::sizeFalling: return Qt::SizeFDiagCursor;
    case IPointerShape::sizeRising: return Qt::SizeBDiagCursor;
    case IPointerShape::crossHair: return Qt::CrossCursor;
    case IPointerShape::forbidden: return Qt::ForbiddenCursor;
    default: return Qt::ArrowCursor;
  }
}

bool tracking = false;

unsigned buttonNumber(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
  }
}

// Takes the process's mouse and key events while the loop runs.
class TrackingFilter : public QObject {
public:
  TrackingFilter(QWidget* window, QWidget* capture, const IMouseTracker::Handler& handler, QEventLoop& loop)
      : window_(window), capture_(capture), handler_(handler), loop_(loop) {
    // The loop ends when the focus leaves the window that had it at the start
    // (a window opened and activated by a timer or a posted call, say).
    QWidget* focus = QApplication::focusWidget();
    focusWindow_ = focus ? focus->window() : QApplication::activeWindow();
    if (focusWindow_)
      QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!done_ && (!now || now->window() != focusWindow_)) focusLost();
      });
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (done_) return false;
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick: {
        // One event reaches the filter for each widget it is offered to;
        // only the first (the widget under the pointer or the grabber) counts.
        auto* m = static_cast<QMouseEvent*>(e);
        if (!watched->isWidgetType()) return false;
        ITrackingEvent t;
        t.kind = e->type() == QEvent::MouseMove                                          ? ITrackingEvent::mouseMove
                 : e->type() == QEvent::MouseButtonRelease                               ? ITrackingEvent::buttonUp
                                                                                         : ITrackingEvent::otherButton;
        const QPoint p = window_ ? window_->mapFromGlobal(m->globalPosition().toPoint()) : QPoint();
        t.point = IPoint(p.x(), p.y());
        t.button = buttonNumber(m->button());
        t.ctrl = m->modifiers() & Qt::ControlModifier;
        deliver(t);
        return true;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        ITrackingEvent t;
        t.kind = e->type() == QEvent::KeyPress ? ITrackingEvent::keyDown : ITrackingEvent::keyUp;
        t.key = virtualKeyOfQtKey(k->key());
        t.ctrl = k->modifiers() & Qt::ControlModifier;
        deliver(t);
        return true;
      }
      case QEvent::ShortcutOverride:
        e->accept();
        return true;
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        return true;
      case QEvent::UngrabMouse:
        if (watched == capture_) {
          ITrackingEvent t;
          t.kind = ITrackingEvent::captureLost;
          deliver(t);
        }
        return false;
      case QEvent::WindowDeactivate:
        if (watched == focusWindow_) focusLost();
        return false;
      case QEvent::ApplicationDeactivate:
        focusLost();
        return false;
      default:
        return false;
    }
  }

  void focusLost() {
    ITrackingEvent t;
    t.kind = ITrackingEvent::focusLost;
    deliver(t);
  }

  void deliver(const ITrackingEvent& t) {
    const bool goOn = handler_(t);
    if (!goOn || t.kind == ITrackingEvent::focusLost || t.kind == ITrackingEvent::captureLost) {
      done_ = true;
      loop_.quit();
    }
  }

private:
  QPointer<QWidget> window_, capture_, focusWindow_;
  const IMouseTracker::Handler& handler_;
  QEventLoop& loop_;
  bool done_ = false;
};

}  // namespace

IPoint mapToDesktop(const IWindow& window, const IPoint& point) {
  QWidget* w = widgetOf(window);
  if (!w) return point;
  const QPoint p = w->mapToGlobal(QPoint(static_cast<int>(point.x()), static_cast<int>(point.y())));
  return {p.x(), p.y()};
}

IPoint mapFromDesktop(const IWindow& window, const IPoint& point) {
  QWidget* w = widgetOf(window);
  if (!w) return point;
  const QPoint p = w->mapFromGlobal(QPoint(static_cast<int>(point.x()), static_cast<int>(point.y())));
  return {p.x(), p.y()};
}

void setPointerShape(IWindow& window, IPointerShape shape) { setPointerShape(widgetOf(window), shape); }

void setPointerShape(QWidget* window, IPointerShape shape) {
  if (window) window->setCursor(QCursor(qtShape(shape)));
}

IPointerShape pointerShape(const IWindow& window) {
  QWidget* w = widgetOf(window);
  if (!w) return IPointerShape::arrow;
  for (IPointerShape s : {IPointerShape::move, IPointerShape::sizeHorizontal, IPointerShape::sizeVertical,
                          IPointerShape::sizeFalling, IPointerShape::sizeRising, IPointerShape::crossHair,
                          IPointerShape::forbidden})
    if (w->cursor().shape() == qtShape(s)) return s;
  return IPointerShape::arrow;
}

IPoint pointerPosition() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void setPointerPosition(const IPoint& desktopPoint) {
  QCursor::setPos(static_cast<int>(desktopPoint.x()), static_cast<int>(desktopPoint.y()));
}

bool IMouseTracker::isTracking() { return tracking; }

bool IMouseTracker::run(IWindow& window, IWindow* capture, const Handler& handler) {
  return run(widgetOf(window), capture ? widgetOf(*capture) : nullptr, handler);
}

bool IMouseTracker::run(QWidget* w, QWidget* capture, const Handler& handler) {
  if (tracking) return true;
  QWidget* c = capture ? capture : w;
  if (!w || !c) return false;
  tracking = true;
  QEventLoop loop;
  TrackingFilter filter(w, c, handler, loop);
  qApp->installEventFilter(&filter);
  // The filter sees every input event of the process; a grab also keeps the
  // window system's pointer with us where it has grabs (offscreen has none).
  const bool grabs = QGuiApplication::platformName() != "offscreen";
  if (grabs) {
    c->grabMouse();
    c->grabKeyboard();
  }
  loop.exec();
  qApp->removeEventFilter(&filter);
  if (QWidget::mouseGrabber() == c) c->releaseMouse();
  if (QWidget::keyboardGrabber() == c) c->releaseKeyboard();
  tracking = false;
  return false;
}

// ---- the tracking frame ---------------------------------------------------------------

namespace {

struct FrameLayer : QWidget {
  explicit FrameLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
  }
  void paintEvent(QPaintEvent*) override {
    if (frame.isEmpty()) return;
    QPainter p(this);
    QBrush checker(Qt::black, Qt::Dense4Pattern);
    p.setPen(Qt::NoPen);
    p.setBrush(checker);
    // Two pixels thick: the outline and, when there is room, the one inside.
    const QRect r = frame;
    const int t = r.width() > 2 && r.height() > 2 ? 2 : 1;
    p.drawRect(QRect(r.left(), r.top(), r.width(), t));
    p.drawRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t));
    p.drawRect(QRect(r.left(), r.top() + t, t, r.height() - 2 * t));
    p.drawRect(QRect(r.right() - t + 1, r.top() + t, t, r.height() - 2 * t));
  }
  QRect frame;
};

}  // namespace

// The layer goes with its window when the window goes first.
struct ITrackingFrame::Layer {
  QPointer<FrameLayer> widget;
};

ITrackingFrame::ITrackingFrame(IWindow& window) : ITrackingFrame(widgetOf(window)) {}

ITrackingFrame::ITrackingFrame(QWidget* w) : layer_(new Layer) {
  if (w) {
    layer_->widget = new FrameLayer(w);
    layer_->widget->show();
    layer_->widget->raise();
  }
}

ITrackingFrame::~ITrackingFrame() {
  delete layer_->widget.data();
  delete layer_;
}

ITrackingFrame& ITrackingFrame::draw(const IRectangle& rect) {
  FrameLayer* layer = layer_->widget;
  if (!layer) return *this;
  layer->setGeometry(layer->parentWidget()->rect());
  layer->raise();
  layer->frame = QRect(static_cast<int>(rect.minX()), static_cast<int>(rect.minY()), static_cast<int>(rect.width()),
                        static_cast<int>(rect.height()));
  layer->update();
  return *this;
}

ITrackingFrame& ITrackingFrame::hide() { return draw(IRectangle()); }

IRectangle ITrackingFrame::rect() const {
  const FrameLayer* layer = layer_->widget;
  if (!layer || layer->frame.isEmpty()) return {};
  const QRect& r = layer->frame;
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
