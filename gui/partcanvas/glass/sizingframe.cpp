#include "gui/partcanvas/glass/sizingframe.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTimer>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/helpfilter.h"
#include "gui/partcanvas/pluginhost.h"
#include "platform/classlib/gui/iwindow.h"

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

FrameGeometryOwner::~FrameGeometryOwner() = default;

SizingFrameWindow::SizingFrameWindow(QWidget* parent, int margin) : QWidget(parent, Qt::Window), margin_(margin) {
  setObjectName("designframe");
}

SizingFrameWindow::~SizingFrameWindow() {
  // A client still here goes back to the parent it had, or to the desktop
  // when it had none: it is its part's window, never the frame's to delete.
  if (client_) client_->setParent(clientFormerParent_);
}

void SizingFrameWindow::attachClient(QWidget* client, QPoint at) {
  if (client_ && client_ != client) {
    client_->setParent(clientFormerParent_);
    client_ = nullptr;
  }
  if (!client) return;
  if (client->parentWidget() != this) {
    clientFormerParent_ = client->parentWidget();
    client->setParent(this);
  }
  client_ = client;
  client->move(at);
  client->show();
  fitAroundClient();
}

void SizingFrameWindow::fitAroundClient() {
  if (client_) resize(client_->x() + client_->width() + margin_, client_->y() + client_->height() + margin_);
}

void SizingFrameWindow::setRectangle(const PartRect& rect) {
  if (owner_) owner_->frameRectangleChanged(rect);
  fitAroundClient();
}

void SizingFrameWindow::setSize(long width, long height) {
  PartRect r = rectangle();
  r.width = width;
  r.height = height;
  setRectangle(r);
}

void SizingFrameWindow::moveTo(long x, long y) {
  PartRect r = rectangle();
  r.left = x;
  r.bottom = y;
  setRectangle(r);
}

PartRect SizingFrameWindow::rectangle() const {
  PartRect r = owner_ ? owner_->frameClientRectangle() : PartRect{};
  // The smallest corner first.
  if (r.width < 0) r = {r.left + r.width, r.bottom, -r.width, r.height};
  if (r.height < 0) r = {r.left, r.bottom + r.height, r.width, -r.height};
  return r;
}

void SizingFrameWindow::clientSize(long& width, long& height) const {
  const PartRect r = rectangle();
  width = r.width;
  height = r.height;
}

void SizingFrameWindow::clientPosition(long& x, long& y) const {
  const PartRect r = rectangle();
  x = r.left;
  y = r.bottom;
}

void SizingFrameWindow::restack() {
  raise();
  if (owner_) owner_->frameNotice(4);
}

void SizingFrameWindow::windowRequest() {
  update();
  if (owner_) owner_->frameNotice(5);
}

void SizingFrameWindow::activateFrame() {
  if (owner_) owner_->frameNotice(6);
}

void SizingFrameWindow::showFrame() {
  setAttribute(Qt::WA_ShowWithoutActivating);
  show();
  if (owner_) owner_->frameNotice(7);
}

void SizingFrameWindow::hideFrame() {
  if (owner_) owner_->frameNotice(8);
  hide();
}

namespace {
PartRect desktopPartRect() {
  const auto desktop = IWindow::desktopRect();
  return {0, 0, static_cast<long>(desktop.width()), static_cast<long>(desktop.height())};
}
}  // namespace

int SizingFrameWindow::maximizeFrame() {
  const PartRect desktop = desktopPartRect();
  if (rectangle() == desktop) return 0;
  restoreRectangle_ = rectangle();
  hasRestoreRectangle_ = true;
  setRectangle(desktop);
  return 1;
}

int SizingFrameWindow::restoreFrame() {
  if (!hasRestoreRectangle_ || rectangle() != desktopPartRect()) return 0;
  hasRestoreRectangle_ = false;
  setRectangle(restoreRectangle_);
  return 1;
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
