#include "gui/partcanvas/sizingframe.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/helpfilter.h"
#include "gui/partcanvas/pluginhost.h"

FrameHelpRoute routeFrameHelp(unsigned long helpId, QWidget* window) {
  if (helpId >= kDesignerHelpFirst && helpId <= kDesignerHelpLast) {
    NylGlobal::showHelpPanel(kSizingFrameHelpPanel);
    return FrameHelpRoute::kPanel;
  }
  if (PluginManager::PMainPluginManager()->showHelpForPlugin(helpId, window)) return FrameHelpRoute::kPlugin;
  NylGlobal::showHelpPanel(kSizingFrameHelpPanel);
  return FrameHelpRoute::kPanelAfterPlugins;
}

bool FrameHelpHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kMsgHelpRequest) return false;
  routeFrameHelp(event.parameter1().asUnsignedLong(), frame_);
  return true;
}

QPoint desktopPosition(const QWidget* window) {
  if (!window) return {-99, 99};
  return window->mapToGlobal(QPoint(0, 0));
}

QColor sizingFrameColour(bool active) { return active ? QColor(0, 0, 255) : QColor(128, 128, 128); }

SizingFrameWindow::SizingFrameWindow(QWidget* parent, int margin) : QWidget(parent, Qt::Window), margin_(margin) {
  setObjectName("designframe");
}

void SizingFrameWindow::paintEvent(QPaintEvent*) {
  // The border around the client and its caption, in the colour of the
  // frame's state, between two lines; a frame laid out larger leaves the
  // rest to its background.
  QPainter painter(this);
  const QRect inner = childrenRect();
  if (inner.isEmpty()) return;
  const QRect outer = inner.adjusted(-margin_, -margin_, margin_, margin_);
  const QRegion border = QRegion(outer) - QRegion(inner);
  painter.setClipRegion(border);
  painter.fillRect(outer, sizingFrameColour(isShownActive()));
  painter.setPen(kSizingFrameLines);
  painter.drawRect(outer.adjusted(0, 0, -1, -1));
  painter.drawRect(inner.adjusted(-1, -1, 0, 0));
}

void SizingFrameWindow::requestRepaint() {
  QTimer::singleShot(0, this, [this] { handleRequest(kMsgFrameRepaint); });
}

void SizingFrameWindow::handleRequest(unsigned long request) {
  if (request == kMsgFrameRepaint) {
    update();
  } else if (request == kMsgFrameActivateClient) {
    // Still the active window: the client takes the input, unless it has
    // it already; its glass pane takes the keys for it.
    if (!isActiveWindow() || !client_) return;
    if (QWidget* focus = QApplication::focusWidget(); focus && (focus == client_ || client_->isAncestorOf(focus)))
      return;
    QWidget* pane = client_->findChild<QWidget*>("glasspane", Qt::FindDirectChildrenOnly);
    (pane ? pane : client_.data())->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void SizingFrameWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    requestRepaint();
    if (isActiveWindow() && client_)
      QTimer::singleShot(0, this, [this] { handleRequest(kMsgFrameActivateClient); });
  }
  QWidget::changeEvent(event);
}

bool SizingFrameWindow::event(QEvent* event) {
  // While a palette part waits for point-and-click creation, the whole
  // frame is client area and shows the pointer of no creation there.
  if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove || event->type() == QEvent::MouseMove) {
    if (NylGlobal::readyForSticky())
      setCursor(Qt::ForbiddenCursor);
    else if (testAttribute(Qt::WA_SetCursor))
      unsetCursor();
  }
  return QWidget::event(event);
}
