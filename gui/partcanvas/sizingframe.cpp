#include "gui/partcanvas/sizingframe.h"

#include <QEvent>
#include <QPainter>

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

void SizingFrameWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) update();
  QWidget::changeEvent(event);
}
