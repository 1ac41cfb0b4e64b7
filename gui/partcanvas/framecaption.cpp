#include "gui/partcanvas/framecaption.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <memory>

#include "gui/partcanvas/arrange/framesizing.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/idrawnelements.h"

namespace {

constexpr int kBox = 16;

// The bits of the designed window's style word that give its boxes.
constexpr unsigned long kWsSysMenu = 0x80000;
constexpr unsigned long kWsMinimizeBox = 0x20000;
constexpr unsigned long kWsMaximizeBox = 0x10000;

}  // namespace

FrameCaption::Boxes FrameCaption::boxes() const {
  const unsigned long word = OmnuiControls::windowStyleWord(window_, false);
  Boxes b;
  // Without a system menu the title bar has no boxes; with one, the close
  // box, and the minimize and maximize boxes as a pair when either is on
  // (the one that is off drawn greyed).
  b.systemMenu = (word & kWsSysMenu) != 0;
  b.pair = b.systemMenu && (word & (kWsMinimizeBox | kWsMaximizeBox)) != 0;
  b.minimize = b.pair && (word & kWsMinimizeBox) != 0;
  b.maximize = b.pair && (word & kWsMaximizeBox) != 0;
  return b;
}

bool FrameCaption::hasOwnIcon() const {
  // A window without an icon of its own answers its parent's (in the end
  // the application's).
  if (!window_ || window_->windowIcon().isNull()) return false;
  const QIcon inherited = window_->parentWidget() ? window_->parentWidget()->windowIcon() : QApplication::windowIcon();
  return window_->windowIcon().cacheKey() != inherited.cacheKey();
}

QRect FrameCaption::boxRect(int hitCode) const {
  const Boxes b = boxes();
  switch (hitCode) {
    case kHitSystemMenu:
      return b.systemMenu ? QRect(0, 0, kBox, height()) : QRect();
    case kHitClose:
      return b.systemMenu ? QRect(width() - kBox, 0, kBox, height()) : QRect();
    case kHitMaximize:
      return b.pair ? QRect(width() - 2 * kBox, 0, kBox, height()) : QRect();
    case kHitMinimize:
      return b.pair ? QRect(width() - 3 * kBox, 0, kBox, height()) : QRect();
    default:
      return {};
  }
}

std::vector<IDrawnElement> FrameCaption::drawnBoxes() const {
  const Boxes b = boxes();
  struct Named {
    int code;
    const char* text;
    bool enabled;
  };
  const Named named[] = {{kHitSystemMenu, "System menu", true},
                         {kHitMinimize, "Minimize", b.minimize},
                         {kHitMaximize, "Maximize", b.maximize},
                         {kHitClose, "Close", true}};
  std::vector<IDrawnElement> shown;
  for (const Named& n : named) {
    const QRect r = boxRect(n.code);
    if (r.isEmpty()) continue;
    IDrawnElement e;
    e.kind = n.code == kHitSystemMenu && hasOwnIcon() ? "icon box" : n.enabled ? "box" : "greyed box";
    e.text = n.text;
    e.rect = IRectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    shown.push_back(e);
  }
  return shown;
}

FrameCaption::FrameCaption(IDesedit* editor, QWidget* frame, QWidget* designWindow)
    : QWidget(frame), editor_(editor), window_(designWindow) {
  setObjectName("designcaption");
  if (designWindow) designWindow->installEventFilter(this);
  IDrawnElements::set(this, [this] { return drawnBoxes(); });
  follow();
  show();
}

void FrameCaption::follow() {
  if (!window_ || window_->isHidden()) {
    hide();
    return;
  }
  setGeometry(window_->x(), window_->y() - kHeight, window_->width(), kHeight);
  show();
  update();
}

bool FrameCaption::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                             event->type() == QEvent::Show || event->type() == QEvent::Hide))
    follow();
  // A change of the window's style word redraws the boxes.
  if (watched == window_ && (event->type() == QEvent::DynamicPropertyChange || event->type() == QEvent::WindowIconChange))
    update();
  return QWidget::eventFilter(watched, event);
}

int FrameCaption::hitCode(QPoint point) const {
  if (!rect().contains(point)) return kHitNowhere;
  const Boxes b = boxes();
  for (int code : {kHitSystemMenu, kHitClose, kHitMaximize, kHitMinimize})
    if (boxRect(code).contains(point)) {
      // A greyed box takes no click.
      if ((code == kHitMinimize && !b.minimize) || (code == kHitMaximize && !b.maximize)) return kHitCaption;
      return code;
    }
  return kHitCaption;
}

bool FrameCaption::click(int hitCode) {
  // In sticky creation the frame's boxes are left to the window.
  if (NylGlobal::readyForSticky()) return false;
  switch (hitCode) {
    case kHitMinimize:
      // A design window is not kept minimized: it closes.
      editor_->command(editcmd::kClose);
      return true;
    case kHitMaximize:
      editor_->command(editor_->maximized() ? editcmd::kRestore : editcmd::kMaximize);
      return true;
    case kHitClose:
      editor_->command(editcmd::kClose);
      return true;
    case kHitSystemMenu:
      showSystemMenu();
      return true;
    default:
      return false;
  }
}

void FrameCaption::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0x30, 0x40, 0x7A));
  painter.setPen(Qt::white);
  const char* title = editor_->getPWindow() ? editor_->getPWindow()->queryWindowText(editor_->environment()) : "";
  painter.drawText(QRect(kBox + 4, 0, width() - 4 * kBox - 8, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromLocal8Bit(title ? title : ""));
  // The system menu and the boxes the window's styles give.
  const Boxes b = boxes();
  // The system-menu box shows the window's icon when it has one.
  const QIcon icon = window_ ? window_->windowIcon() : QIcon();
  if (b.systemMenu && hasOwnIcon())
    icon.paint(&painter, QRect(1, 1, kBox - 2, height() - 2));
  else if (b.systemMenu)
    painter.drawRect(QRect(3, 4, kBox - 7, height() - 9));
  for (int code : {kHitClose, kHitMaximize, kHitMinimize}) {
    const QRect box = boxRect(code);
    if (box.isEmpty()) continue;
    const bool greyed = (code == kHitMinimize && !b.minimize) || (code == kHitMaximize && !b.maximize);
    painter.setPen(greyed ? QColor(0x90, 0x98, 0xB8) : QColor(Qt::white));
    const QRect r = box.adjusted(2, 2, -2, -3);
    painter.drawRect(r);
    if (code == kHitClose) {
      painter.drawLine(r.topLeft() + QPoint(3, 3), r.bottomRight() - QPoint(3, 3));
      painter.drawLine(r.topRight() + QPoint(-3, 3), r.bottomLeft() + QPoint(3, -3));
    } else if (code == kHitMaximize) {
      painter.drawRect(r.adjusted(3, 3, -3, -3));
    } else {
      painter.drawLine(r.left() + 3, r.bottom() - 3, r.right() - 3, r.bottom() - 3);
    }
  }
}

void FrameCaption::passToClient(QMouseEvent* event) {
  // The press or release at the nearest point of the designed window's inside.
  GlassPane* pane = editor_->pane();
  if (!pane) return;
  const QPoint inPane = pane->mapFromGlobal(event->globalPosition().toPoint());
  const QPoint at(std::clamp(inPane.x(), 0, std::max(0, pane->width() - 1)),
                  std::clamp(inPane.y(), 0, std::max(0, pane->height() - 1)));
  QMouseEvent passed(event->type(), QPointF(at), QPointF(pane->mapToGlobal(at)), event->button(), event->buttons(),
                     event->modifiers());
  QApplication::sendEvent(pane, &passed);
}

void FrameCaption::mousePressEvent(QMouseEvent* event) {
  // While the palette waits for point-and-click creation the title is
  // client area: the press goes to the designed window.
  passedToClient_ = NylGlobal::readyForSticky() && editor_->pane();
  if (passedToClient_) {
    pressedCode_ = kHitNowhere;
    passToClient(event);
    return;
  }
  pressedCode_ = event->button() == Qt::LeftButton ? hitCode(event->position().toPoint()) : kHitNowhere;
  pressAt_ = event->globalPosition().toPoint();
  if (pressedCode_ == kHitCaption) {
    // The title selects the window, as a press on the frame glass does.
    editor_->selectGlass(editor_->pdesignGlassAsGlass(), 1);
    editor_->setcursoredGlass(editor_->pdesignGlassAsGlass(), 1);
  }
}

void FrameCaption::mouseMoveEvent(QMouseEvent*) {}

void FrameCaption::mouseReleaseEvent(QMouseEvent* event) {
  const int pressed = pressedCode_;
  pressedCode_ = kHitNowhere;
  // A press the designed window took has its release too.
  if (passedToClient_) {
    passedToClient_ = false;
    passToClient(event);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  if (pressed == kHitCaption) {
    editor_->moveDesignedWindowBy(event->globalPosition().toPoint() - pressAt_);
    return;
  }
  if (pressed == hitCode(event->position().toPoint())) click(pressed);
}

void FrameCaption::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && hitCode(event->position().toPoint()) == kHitCaption &&
      !NylGlobal::readyForSticky())
    editor_->editSettings(editor_->pdesignGlassAsGlass());
}

void FrameCaption::showSystemMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName("designsystemmenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool maximized = editor_->maximized() != 0;
  const Boxes b = boxes();
  IDesedit* editor = editor_;
  // Each command runs after the menu has gone: Size runs its own loop.
  const auto add = [menu, editor](const char* text, bool enabled, auto run) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, [editor, run] {
      QTimer::singleShot(0, editor->sizingFrame(), [editor, run] { run(*editor); });
    });
  };
  add("Restore", maximized, [](IDesedit& e) { e.command(editcmd::kRestore); });
  add("Move", !maximized, [](IDesedit& e) { moveDesignedWindow(e); });
  // Sizing from the system menu: any edge, in the tracking loop.
  add("Size", !maximized, [](IDesedit& e) { sizeDesignedWindow(e); });
  add("Minimize", b.minimize, [](IDesedit& e) { e.command(editcmd::kClose); });
  add("Maximize", b.maximize && !maximized, [](IDesedit& e) { e.command(editcmd::kMaximize); });
  menu->addSeparator();
  add("Close", true, [](IDesedit& e) { e.command(editcmd::kClose); });
  menu->popup(mapToGlobal(QPoint(0, height())));
}
