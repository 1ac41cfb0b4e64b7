/*
 * Hosts the designed window's live widget as a child, paints a border around it and keeps the
 * sizes of the two in step. Geometry calls meet in setRectangle and rectangle, which go to the
 * owner when one is set and otherwise work on the client widget itself. PartRect counts y up from
 * the desktop's bottom while Qt counts it down from the top, so both convert through the desktop
 * height. Qt events are turned into IEvent messages for the handlers in dispatchFrameEvent.
 * Repaints and the client's focus wait on a zero timer and are carried out in handleRequest.
 */
#include "gui/partcanvas/glass/sizingframe.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/helpfilter.h"
#include "gui/partcanvas/pluginhost.h"
#include "platform/classlib/gui/iwindow.h"

// Both ends of the range count: 16720 and 16799 show the panel without asking a plug-in, while
// 16800 goes to the plug-ins first. The panel is the same one either way, whatever the id.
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

void requestFrameHelp(QWidget* frame, unsigned long helpId) {
  if (auto* sizing = dynamic_cast<SizingFrameWindow*>(frame)) {
    IEvent request(nullptr, kMsgHelpRequest, helpId, 0);
    sizing->dispatchFrameEvent(request);
    return;
  }
  routeFrameHelp(helpId, frame);
}

int FrameActivationPart::activated(IEvent&) {
  frame_.requestRepaint();
  return 1;
}

int FrameNCPaintPart::paintNonClient(IEvent&) {
  frame_.requestRepaint();
  return 1;
}

bool FrameHitTestPart::hitTest(IEvent& event) {
  if (!NylGlobal::readyForSticky()) return false;
  event.setResult(1);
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
  releaseClient();
}

void SizingFrameWindow::releaseClient() {
  if (!client_) return;
  // client_ is cleared before the owner is told, so an owner that calls back finds no client and a
  // nested release returns at once. An owner still set must be alive here, as the destructor comes
  // this way too. A former parent destroyed meanwhile reads as null, which makes the client a
  // top-level window.
  QWidget* client = client_;
  client_ = nullptr;
  if (owner_) owner_->frameClientReleased(client);
  client->setParent(clientFormerParent_);
}

bool SizingFrameWindow::dispatchFrameEvent(IEvent& event) {
  // A disabled handler is passed over, and the first one to return true ends the walk.
  for (IHandler* part : std::initializer_list<IHandler*>{&hitTest_, &ncPaint_, &activation_, &help_})
    if (part->isEnabled() && part->dispatchHandlerEvent(event)) return true;
  return false;
}

void SizingFrameWindow::setSelected(int selected) {
  if (selected == isSelected_) return;
  isSelected_ = selected;
  requestRepaint();
}

void SizingFrameWindow::attachClient(QWidget* client, QPoint at) {
  if (client_ && client_ != client) releaseClient();
  if (!client) return;
  // Attaching the same client again must not record the frame itself as the former parent, or a
  // release would hand the client back to the frame.
  if (client->parentWidget() != this) {
    clientFormerParent_ = client->parentWidget();
    client->setParent(this);
  }
  client_ = client;
  client->move(at);
  // Needed after setParent, which hides a widget. The fit comes last because it reads the client's
  // position and size.
  client->show();
  fitAroundClient();
}

void SizingFrameWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only sizes that come from the window system go on; the frame's own resize in fitAroundClient
  // must not be sent back to the owner as a user's sizing.
  if (!event->spontaneous() || !client_ || !owner_) return;
  // The reverse of fitAroundClient: with the client at (4, 24) and a margin of 4, a frame of 308 x
  // 228 leaves 300 x 200.
  const QSize wanted(event->size().width() - client_->x() - margin_, event->size().height() - client_->y() - margin_);
  if (wanted == client_->size()) return;
  // When the owner refuses or the size is not positive, the client keeps its size and the fit
  // below brings the frame back to it.
  if (owner_->frameMaySize() && wanted.width() > 0 && wanted.height() > 0) owner_->frameSized(wanted);
  // Once the window system is done with this size.
  QTimer::singleShot(0, this, [this] { fitAroundClient(); });
}

void SizingFrameWindow::fitAroundClient() {
  // The left and top borders are already part of the client's position, so the margin is added
  // only at the right and bottom.
  if (client_) resize(client_->x() + client_->width() + margin_, client_->y() + client_->height() + margin_);
}

namespace {
PartRect desktopPartRect() {
  const auto desktop = IWindow::desktopRect();
  return {0, 0, static_cast<long>(desktop.width()), static_cast<long>(desktop.height())};
}
}  // namespace

void SizingFrameWindow::setRectangle(const PartRect& rect) {
  if (owner_) {
    owner_->frameRectangleChanged(rect);
    // Uses the size the client has once the owner's call returns, which need not be that of
    // `rect`.
    fitAroundClient();
    return;
  }
  // The client at the rectangle (its bottom counted up from the desktop's
  // bottom), the frame around it; the client keeps its place in the frame.
  const QPoint inset = client_ ? client_->pos() : QPoint(margin_, margin_);
  // On a desktop 1080 high, a bottom of 100 and a height of 200 give a top of 780.
  const long top = desktopPartRect().height - (rect.bottom + rect.height);
  if (client_) client_->resize(static_cast<int>(rect.width), static_cast<int>(rect.height));
  setGeometry(static_cast<int>(rect.left) - inset.x(), static_cast<int>(top) - inset.y(),
              static_cast<int>(rect.width) + inset.x() + margin_, static_cast<int>(rect.height) + inset.y() + margin_);
}

void SizingFrameWindow::setSize(long width, long height) {
  PartRect r = rectangle();
  // Left and bottom stay as they are, so a new height moves the top edge.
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
  PartRect r;
  if (owner_) {
    r = owner_->frameClientRectangle();
  } else {
    // The client's own rectangle on the desktop, else the frame's inside.
    const QRect inner = client_ ? QRect(desktopPosition(client_), client_->size())
                                : QRect(geometry().topLeft() + QPoint(margin_, margin_),
                                        geometry().size() - QSize(2 * margin_, 2 * margin_));
    // The same conversion backwards: a top of 780 and a height of 200 on a desktop 1080 high give
    // a bottom of 100.
    r = {inner.x(), desktopPartRect().height - (inner.y() + inner.height()), inner.width(), inner.height()};
  }
  // The smallest corner first.
  if (r.width < 0) r = {r.left + r.width, r.bottom, -r.width, r.height};
  // A bottom of 100 with a height of -30 becomes a bottom of 70 with a height of 30, the same
  // area.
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
  // The owner hears of it before the frame is hidden, whereas showFrame tells it after the show.
  if (owner_) owner_->frameNotice(8);
  hide();
}

int SizingFrameWindow::maximizeFrame() {
  const PartRect desktop = desktopPartRect();
  if (rectangle() == desktop) return 0;
  // Kept before setRectangle, since rectangle() reads the present state and not the earlier one.
  restoreRectangle_ = rectangle();
  hasRestoreRectangle_ = true;
  setRectangle(desktop);
  return 1;
}

int SizingFrameWindow::restoreFrame() {
  // A window moved or sized since the maximize no longer matches the desktop and is left where it
  // is.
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
  // Hidden children do not count, so a frame with no visible child draws no border.
  const QRect inner = childrenRect();
  if (inner.isEmpty()) return;
  const QRect outer = inner.adjusted(-margin_, -margin_, margin_, margin_);
  const QRegion border = QRegion(outer) - QRegion(inner);
  // Keeps everything below, the corner squares included, off the area of the children.
  painter.setClipRegion(border);
  painter.fillRect(outer, sizingFrameColour(isShownActive()));
  painter.setPen(kSizingFrameLines);
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1 to
  // stay within `outer`. The inner line falls just outside the children: for columns 4 to 303 it
  // runs at 3 and 304.
  painter.drawRect(outer.adjusted(0, 0, -1, -1));
  painter.drawRect(inner.adjusted(-1, -1, 0, 0));
  // The selected window: the border's four corners filled in its lines'
  // colour.
  if (isSelected_) {
    const QSize corner(margin_, margin_);
    // QRect::right() is the last column inside, so for columns 0 to 307 and a margin of 4 the
    // right squares start at 304.
    for (const QPoint at : {outer.topLeft(), QPoint(outer.right() - margin_ + 1, outer.top()),
                            QPoint(outer.left(), outer.bottom() - margin_ + 1),
                            QPoint(outer.right() - margin_ + 1, outer.bottom() - margin_ + 1)})
      painter.fillRect(QRect(at, corner), kSizingFrameLines);
  }
}

void SizingFrameWindow::requestRepaint() {
  // With the frame as the timer's context, the call is dropped if the frame is destroyed first.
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
    // Only a pane directly under the client counts, not one nested deeper; without it the client
    // itself gets the focus.
    QWidget* pane = client_->findChild<QWidget*>("glasspane", Qt::FindDirectChildrenOnly);
    (pane ? pane : client_.data())->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void SizingFrameWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    // The border shows the new state through the non-client activation;
    // the activation itself goes on.
    IEvent activation(nullptr, kMsgNonClientActivate, isActiveWindow() ? 1 : 0, 0);
    dispatchFrameEvent(activation);
    if (isActiveWindow() && client_)
      QTimer::singleShot(0, this, [this] { handleRequest(kMsgFrameActivateClient); });
  }
  QWidget::changeEvent(event);
}

void SizingFrameWindow::showPointer() {
  IEvent hit(nullptr, kMsgNonClientHitTest, 0, 0);
  if (dispatchFrameEvent(hit) && hit.result().asUnsignedLong() == 1)
    setCursor(Qt::CrossCursor);
  else if (testAttribute(Qt::WA_SetCursor))
    unsetCursor();
}

bool SizingFrameWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::HoverMove:
    case QEvent::MouseMove:
      showPointer();
      break;
    case QEvent::Show:
    case QEvent::PaletteChange: {
      // The window system draws the frame anew: its border with it.
      IEvent paint(nullptr, kMsgNonClientPaint, 0, 0);
      dispatchFrameEvent(paint);
      break;
    }
    default: break;
  }
  return QWidget::event(event);
}
