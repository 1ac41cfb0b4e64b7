// The resolution grid's two bars: placed at the chosen size, painted by
// themselves, handing the focus back to their owner.
#include "gui/kapedesign/base/resolutiongrid.h"

#include <QWidget>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

// Command a bar posts to itself when it is activated.
constexpr unsigned long kGridGiveFocusBack = 1001;

// Paint, commands, system commands and activation of both bars.
class GridBarEvents : public IHandler {
public:
  explicit GridBarEvents(ResolutionGrid& grid) : grid_(grid) {}

  bool dispatchHandlerEvent(IEvent& event) override {
    IWindow* bar = event.window();
    switch (event.eventId()) {
      case IMessageId::paint: {
        IPaintEvent paint(event);
        // The bar's own coordinates, starting at 0, not its place on the desktop.
        const IRectangle r(0, 0, bar->rect().width(), bar->rect().height());
        paint.fillRectangle(r, IColor(IColor::blue));
        paint.drawRectangle(r, IColor(IColor::blue));
        // The inner frame and the middle line need more than two pixels each way. A vertical bar
        // of 4 by 480 gets its frame from (1, 1) to (3, 479) and its line from (2, 1) to (2, 478).
        if (r.width() > 2 && r.height() > 2) {
          paint.drawRectangle(IRectangle(1, 1, r.maxX() - 1, r.maxY() - 1), IColor(IColor::cyan));
          if (r.width() > r.height())
            paint.drawLine(IPoint(1, r.height() / 2), IPoint(r.maxX() - 2, r.height() / 2), IColor(IColor::cyan));
          else
            paint.drawLine(IPoint(r.width() / 2, 1), IPoint(r.width() / 2, r.maxY() - 2), IColor(IColor::cyan));
        }
        return true;
      }
      case IMessageId::activate:
        // Posted instead of done at once, so the focus goes back after this activation has been
        // handled. A parameter of 0 asks for nothing.
        if (event.parameter1().asUnsignedLong() != 0) bar->postEvent(IMessageId::command, kGridGiveFocusBack);
        return true;
      case IMessageId::command:
        if (event.parameter1().number1() == kGridGiveFocusBack) giveFocusBack();
        bar->refresh();
        return true;
      case IMessageId::close:
        // The bars cannot be closed by the user.
        giveFocusBack();
        return true;
      case IMessageId::systemCommand:
        giveFocusBack();
        bar->refresh();
        // Not claimed as handled: the system command still goes on to whoever handles it next.
        return false;
      default:
        return false;
    }
  }

private:
  // The owner's window becomes the active one again, and the owner gets the
  // keyboard: a bar never keeps it.
  void giveFocusBack() {
    IWindow* owner = grid_.owner();
    if (!owner) return;
    // The top-level window around the owner is activated first, then the owner itself gets the
    // focus within it.
    if (QWidget* widget = owner->impl().widget) widget->window()->activateWindow();
    owner->setFocus();
  }

  ResolutionGrid& grid_;
};

// The bar has an owner but does not move with it, because its place is fixed to the desktop by the
// chosen size.
std::unique_ptr<IFrameWindow> makeGridBar(IWindow* owner, const char* name) {
  auto bar = std::make_unique<IFrameWindow>(0, nullptr, owner, IRectangle(),
                                            IFrameWindow::noMoveWithOwner | IFrameWindow::noSystemFrame);
  bar->setObjectName(name);
  return bar;
}

}  // namespace

ResolutionGrid::ResolutionGrid(IWindow* owner, int width, int height)
    : owner_(owner),
      verticalBar_(makeGridBar(owner, "resolutiongrid-vertical")),
      horizontalBar_(makeGridBar(owner, "resolutiongrid-horizontal")),
      barEvents_(std::make_unique<GridBarEvents>(*this)) {
  // One handler serves both bars and is attached before show, so their first paint already goes
  // through it.
  barEvents_->handleEventsFor(verticalBar_.get());
  barEvents_->handleEventsFor(horizontalBar_.get());
  show(width, height);
}

ResolutionGrid::~ResolutionGrid() {
  // barEvents_ is declared last and so destroyed first; it must be detached while both bars still
  // exist.
  barEvents_->stopHandlingEventsFor(verticalBar_.get());
  barEvents_->stopHandlingEventsFor(horizontalBar_.get());
}

// For 640 by 480 the vertical bar runs from (640, 0) to (644, 480) and the horizontal one from (0,
// 480) to (644, 484). Both lie just outside the marked area, and the corner belongs to the
// horizontal bar.
IRectangle ResolutionGrid::verticalBarRect(int width, int height) { return IRectangle(width, 0, width + 4, height); }

IRectangle ResolutionGrid::horizontalBarRect(int width, int height) {
  return IRectangle(0, height, width + 4, height + 4);
}

void ResolutionGrid::show(int width, int height) {
  // A single 0 is enough to hide both bars; width() and height() still report the values passed
  // in.
  if (width == 0 || height == 0) {
    verticalBar_->hide();
    horizontalBar_->hide();
  } else {
    verticalBar_->moveSizeTo(verticalBarRect(width, height));
    horizontalBar_->moveSizeTo(horizontalBarRect(width, height));
    verticalBar_->show();
    horizontalBar_->show();
  }
  width_ = width;
  height_ = height;
}
