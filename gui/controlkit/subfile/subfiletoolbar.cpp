/*
 * Builds and runs a strip of up to six picture buttons that moves the owner through its records.
 * The button table drives the code: creation, layout and command handling each walk it, and a
 * button's type less one is its slot in the button array. A press arrives as a command, which the
 * nested handler turns into a navigation event for the owner. The mask chooses the buttons and the
 * open flag shows them; a change that can alter the strip's width ends in layoutChanged, which
 * makes the owner lay out again.
 */
#include "gui/controlkit/subfile/subfiletoolbar.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <algorithm>

#include "gui/controlkit/media/picturefile.h"
#include "gui/controlkit/subfile/acontainer.h"

namespace controlkit {

// Row order is the stacking order from the top down. Types must stay within 1 to 6, because type -
// 1 indexes buttons_ unchecked.
const std::array<SubfileToolbar::Button, 6> SubfileToolbar::buttonTable = {{
    {1, 0x01, 110, GridEvent::firstRecord, 2013},
    {2, 0x02, 107, GridEvent::pageUp, 2011},
    {3, 0x04, 112, GridEvent::previousRecord, 2015},
    {4, 0x08, 113, GridEvent::nextRecord, 2016},
    {5, 0x10, 108, GridEvent::pageDown, 2012},
    {6, 0x20, 111, GridEvent::lastRecord, 2014},
}};

namespace {

class StripWidget : public QWidget {
public:
  explicit StripWidget(QWidget* parent) : QWidget(parent) {}
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Mid));
    // A one-pixel outline is drawn one pixel past the rectangle's right and bottom, so both are
    // pulled in to keep the frame inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

// The strip's mouse (double-click opens and closes it) and its buttons'
// commands.
class SubfileToolbar::Handlers : public IMouseHandler, public ICommandHandler {
public:
  explicit Handlers(SubfileToolbar& bar) : bar_(bar) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    return event.eventId() == IMessageId::command ? ICommandHandler::dispatchHandlerEvent(event)
                                                  : IMouseHandler::dispatchHandlerEvent(event);
  }
protected:
  bool mouseClicked(IMouseClickEvent& event) override {
    if (!bar_.activation_ || event.mouseButton() != IMouseClickEvent::button1 ||
        event.mouseAction() != IMouseClickEvent::doubleClick || event.window() != &bar_)
      return false;
    bar_.toggleToolbar();
    return true;
  }
  bool command(ICommandEvent& event) override {
    // A command id from the table counts as handled even without an owner; any other id returns
    // false.
    for (const Button& b : buttonTable) {
      if (b.commandId != event.commandId()) continue;
      if (bar_.owner_) {
        IEvent navigation(bar_.owner_, b.eventId, 0, 0);
        bar_.owner_->dispatch(navigation);
      }
      return true;
    }
    return false;
  }
private:
  SubfileToolbar& bar_;
};

void SubfileToolbar::createButtons() {
  for (const Button& b : buttonTable) {
    const QImage face = loadLibraryBitmap(library_.get(), b.bitmapId);
    if (face.isNull()) continue;
    auto button = std::make_unique<AGraphicPushButton>(b.commandId, this, this, IRectangle());
    button->setGraphic(face);
    buttons_[b.type - 1] = std::move(button);
  }
}

SubfileToolbar::SubfileToolbar(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect,
                               unsigned long buttons)
    : IWindow([](QWidget* container) { return new StripWidget(container); }, id, parent, owner, rect),
      owner_(owner),
      library_(std::make_unique<IResourceLibrary>(kPictureLibrary)),
      handlers_(std::make_unique<Handlers>(*this)),
      mask_(buttons),
      fullWidth_(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) * 3 / 2) {
  // The buttons must exist before moveSizeTo, which lays them out.
  createButtons();
  moveSizeTo(rect);
  // One dispatch entry takes the mouse and the commands: attached once.
  handlers_->IMouseHandler::handleEventsFor(this);
}

SubfileToolbar::~SubfileToolbar() {
  // Detached here because handlers_ is destroyed before the IWindow base it is attached to.
  handlers_->IMouseHandler::stopHandlingEventsFor(this);
}

unsigned long SubfileToolbar::width() const {
  if (mask_ == 0) return 0;
  if (shown_) return static_cast<unsigned long>(fullWidth_);
  return activation_ ? 10 : 0;
}

void SubfileToolbar::moveSizeTo(const IRectangle& rect) {
  IWindow::moveSizeTo(rect);
  stripWidth_ = rect.width();
  stripHeight_ = rect.height();
  // A strip 24 wide gives buttons of 13; one narrower than 11 gives 0 rather than a negative size.
  buttonSize_ = std::max(0L, stripWidth_ - 11);
  layoutButtons();
}

void SubfileToolbar::layoutButtons() {
  long offset = 0;
  for (const Button& b : buttonTable) {
    AGraphicPushButton* button = buttons_[b.type - 1].get();
    if (!button) continue;
    if (mask_ & b.bit) {
      // With a button size of 13 the tops fall at 3, 17 and 31. Buttons outside the mask or
      // without a picture take no room, so the rest close up.
      button->moveSizeTo(IRectangle(IPoint(5, offset + 3), ISize(buttonSize_, buttonSize_)));
      button->sizeToGraphic();
      // The buttons show while the strip is open.
      button->show(shown_ != 0);
      offset += buttonSize_ + 1;
    } else {
      button->hide();
    }
  }
}

void SubfileToolbar::showButtons(int show) {
  shown_ = show ? 1 : 0;
  layoutButtons();
  layoutChanged();
}

void SubfileToolbar::enableButtonsActivation(int enable) {
  activation_ = enable ? 1 : 0;
  layoutChanged();
}

void SubfileToolbar::toggleToolbar() {
  shown_ = !shown_;
  layoutButtons();
  layoutChanged();
}

void SubfileToolbar::changeButtons(unsigned long mask) {
  if (mask == mask_) return;
  const unsigned long old = mask_;
  mask_ = mask;
  layoutButtons();
  // The width depends on the mask only through its being zero: going from 0x03 to 0x3F needs no
  // new layout by the owner, going to 0 does.
  if (old == 0 || mask == 0) layoutChanged();
}

AGraphicPushButton* SubfileToolbar::getNavButton(unsigned long type) const {
  return type >= 1 && type <= 6 ? buttons_[type - 1].get() : nullptr;
}

void SubfileToolbar::enableNavButton(int enable) {
  // The index starts at 0, which finds no button, so this does nothing until setButtonIndex has
  // chosen one.
  if (AGraphicPushButton* b = getNavButton(buttonIndex_)) b->enable(enable != 0);
}

bool SubfileToolbar::isNavButtonEnabled() const {
  const AGraphicPushButton* b = getNavButton(buttonIndex_);
  return b && b->isEnabled();
}

void SubfileToolbar::layoutChanged() {
  ++layoutRequests_;
  if (auto* grid = dynamic_cast<AContainerControl*>(owner_)) {
    grid->layoutChildren();
  } else if (owner_) {
    // An owner that is no grid is prompted by a change of size: 200 by 100 becomes 201 by 101 and
    // then goes back.
    const ISize size = owner_->size();
    owner_->sizeTo(ISize(size.width() + 1, size.height() + 1));
    owner_->sizeTo(size);
  }
}

}  // namespace controlkit
