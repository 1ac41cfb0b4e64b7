#include "gui/partcanvas/framecaption.h"

#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

#include "gui/partcanvas/arrange/framesizing.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

constexpr int kBox = 16;

}  // namespace

FrameCaption::FrameCaption(IDesedit* editor, QWidget* frame, QWidget* designWindow)
    : QWidget(frame), editor_(editor), window_(designWindow) {
  setObjectName("designcaption");
  if (designWindow) designWindow->installEventFilter(this);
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
  return QWidget::eventFilter(watched, event);
}

int FrameCaption::hitCode(QPoint point) const {
  if (!rect().contains(point)) return kHitNowhere;
  const int x = point.x();
  if (x < kBox) return kHitSystemMenu;
  if (x >= width() - kBox) return kHitClose;
  if (x >= width() - 2 * kBox) return kHitMaximize;
  if (x >= width() - 3 * kBox) return kHitMinimize;
  return kHitCaption;
}

bool FrameCaption::click(int hitCode) {
  // In sticky creation the frame's boxes are left to the window.
  if (NylGlobal::readyForSticky()) return false;
  switch (hitCode) {
    case kHitMinimize:
      editor_->hideRequested(1);
      return true;
    case kHitMaximize:
      editor_->command(editor_->maximized() ? editcmd::kRestore : editcmd::kMaximize, true);
      return true;
    case kHitClose:
      editor_->command(editcmd::kClose, true);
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
  // The system menu and the three boxes.
  painter.drawRect(QRect(3, 4, kBox - 7, height() - 9));
  for (int box = 1; box <= 3; ++box) {
    const QRect r(width() - box * kBox + 2, 2, kBox - 4, height() - 5);
    painter.drawRect(r);
    if (box == 1) {
      painter.drawLine(r.topLeft() + QPoint(3, 3), r.bottomRight() - QPoint(3, 3));
      painter.drawLine(r.topRight() + QPoint(-3, 3), r.bottomLeft() + QPoint(3, -3));
    } else if (box == 2) {
      painter.drawRect(r.adjusted(3, 3, -3, -3));
    } else {
      painter.drawLine(r.left() + 3, r.bottom() - 3, r.right() - 3, r.bottom() - 3);
    }
  }
}

void FrameCaption::mousePressEvent(QMouseEvent* event) {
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
  if (event->button() != Qt::LeftButton) return;
  if (pressed == kHitCaption) {
    editor_->moveDesignedWindowBy(event->globalPosition().toPoint() - pressAt_);
    return;
  }
  if (pressed == hitCode(event->position().toPoint())) click(pressed);
}

void FrameCaption::showSystemMenu() {
  auto* menu = new QMenu(this);
  menu->setObjectName("designsystemmenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool maximized = editor_->maximized() != 0;
  IDesedit* editor = editor_;
  // Each command runs after the menu has gone: Size runs its own loop.
  const auto add = [menu, editor](const char* text, bool enabled, auto run) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, menu, [editor, run] {
      QTimer::singleShot(0, editor->sizingFrame(), [editor, run] { run(*editor); });
    });
  };
  add("Restore", maximized, [](IDesedit& e) { e.command(editcmd::kRestore, true); });
  // Sizing from the system menu: any edge, in the tracking loop.
  add("Size", !maximized, [](IDesedit& e) { sizeDesignedWindow(e); });
  add("Minimize", true, [](IDesedit& e) { e.hideRequested(1); });
  add("Maximize", !maximized, [](IDesedit& e) { e.command(editcmd::kMaximize, true); });
  menu->addSeparator();
  add("Close", true, [](IDesedit& e) { e.command(editcmd::kClose, true); });
  menu->popup(mapToGlobal(QPoint(0, height())));
}
