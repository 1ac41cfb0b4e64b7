/*
 * Puts a status bar into a frame window and keeps its panes in proportion to the frame's width.
 * The bar sits in the frame in one of two ways: lent to the frame part's services as their status
 * area, or added by this class as a frame extension. lendingTo tells which one holds at the
 * moment, and show, the VISIBLE query and the destructor follow it. Pane numbers count from 1 for
 * the program and from 0 inside.
 */
#include "runtime/partrun/controls/statusbar.h"

#include "runtime/partrun/live/framehelp.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

// Lays the panes out again when the frame changes its size.
class VStatusBar::Resizer : public IHandler {
public:
  explicit Resizer(VStatusBar& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::size) part_.layoutPanes();
    // False leaves the size event to the frame's other handlers.
    return false;
  }

private:
  VStatusBar& part_;
};

VStatusBar::VStatusBar(TControl* descriptor, PartObject* partObject, const IString& parentName,
                       const IString& partName, std::uint32_t id, IFrameWindow* frame,
                       const std::array<std::uint32_t, kMaxPanes>& paneValues, bool atTop, ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, frame, frame, component), frame_(frame),
      bar_(std::make_unique<IStatusBar>(id, frame)), resizer_(std::make_unique<Resizer>(*this)), atTop_(atTop) {
  bar_->setObjectName(partName);
  setOwnWindow(bar_.get());
  for (std::uint32_t value : paneValues) {
    // A value of 2512 is a pane of 25 percent with border 1 and alignment 2. A value below 100 has
    // a width of 0 and ends the list, so values after it are dropped.
    const auto width = static_cast<std::uint16_t>(value / 100);
    if (width == 0) break;
    border_[paneCount_] = static_cast<std::uint16_t>(value % 100 / 10);
    alignment_[paneCount_] = static_cast<std::uint16_t>(value % 10);
    width_[paneCount_++] = width;
  }
  layoutPanes();
  // An empty text gives each pane its border and alignment before the program writes to it.
  for (std::uint32_t i = 0; i < paneCount_; ++i) setPaneText(i, IString());
  resizer_->handleEventsFor(frame_);
  // The frame window part takes the bar as its status area.
  if (FrameServices* services = FrameServices::of(frame_))
    services->useStatusWindow(bar_.get(), !atTop_, [this] { shown_ = false; });
  // This comes last because show asks lendingTo, which finds the services only once the frame part
  // has taken the bar.
  show(true);
}

VStatusBar::~VStatusBar() {
  // The handler and the bar must be out of the frame before the members are destroyed, or the
  // frame would be left with pointers to them.
  resizer_->stopHandlingEventsFor(frame_);
  if (FrameServices* services = lendingTo()) services->forgetStatusWindow(bar_.get());
  else if (shown_) frame_->removeExtension(bar_.get());
}

// The frame window part's services while the bar is its status area.
FrameServices* VStatusBar::lendingTo() const {
  FrameServices* services = FrameServices::of(frame_);
  // The services may hold another status window, so only a match with this bar counts as lent.
  return services && services->statusWindow() == bar_.get() ? services : nullptr;
}

void VStatusBar::layoutPanes() {
  const auto width = static_cast<unsigned long>(frame_->size().width());
  std::vector<unsigned long> edges;
  unsigned long right = 0;
  for (std::uint32_t i = 0; i < paneCount_; ++i) {
    // Each width is rounded down by itself and then added: 25, 50 and 25 percent of 803 pixels are
    // 200, 401 and 200, which puts the edges at 200, 601 and 801.
    right += width_[i] * width / 100;
    edges.push_back(right);
  }
  bar_->setPanes(edges);
}

void VStatusBar::setPaneText(std::uint32_t pane, const IString& text) {
  // This also covers PANETEXT on a bar without panes, where the current index is 0 and no pane has
  // it.
  if (pane >= paneCount_) return;
  const IStatusBar::Border border = border_[pane] == 1   ? IStatusBar::raised
                                    : border_[pane] == 2 ? IStatusBar::noBorder
                                                         : IStatusBar::sunken;
  const IStatusBar::Alignment alignment = alignment_[pane] == 1   ? IStatusBar::centred
                                          : alignment_[pane] == 2 ? IStatusBar::right
                                                                  : IStatusBar::left;
  bar_->setPaneText(pane, text, border, alignment);
}

void VStatusBar::show(bool shown) {
  if (FrameServices* services = lendingTo()) {
    if (shown) services->addStatusExtension();
    else services->removeStatusExtension();
    shown_ = shown;
    return;
  }
  // Without the services the bar is added and removed directly, and a repeated call must not add
  // it twice.
  if (shown == shown_) return;
  if (shown)
    frame_->addExtension(bar_.get(), atTop_ ? IFrameWindow::aboveClient : IFrameWindow::belowClient,
                         bar_->preferredHeight());
  else
    frame_->removeExtension(bar_.get());
  shown_ = shown;
}

std::int32_t VStatusBar::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "VISIBLE")) {
    // While the bar is lent, the services' own state is reported and not shown_.
    const FrameServices* services = lendingTo();
    numberAt(value) = (services ? services->isStatusExtension() : shown_) ? 1 : 0;
  }
  else if (isNamed(name, "HANDLE")) numberAt(value) = static_cast<std::int32_t>(bar_->handle().asUnsigned());
  else if (isNamed(name, "PANECOUNT")) numberAt(value) = paneCount_;
  else if (isNamed(name, "PANE")) numberAt(value) = currentPane_ + 1;
  else return DControlBase::queryAttribute(name, type, value);
  return 0;
}

std::int32_t VStatusBar::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (isNamed(name, "VISIBLE")) {
    show(numberAt(value) != 0);
  } else if (isNamed(name, "PANE")) {
    // Only the low 16 bits count; a pane that is not there selects the first.
    const auto pane = static_cast<std::uint16_t>(static_cast<std::uint32_t>(numberAt(value)) & 0xFFFF);
    // With three panes, 2 gives index 1, 65539 is cut to 3 and gives index 2, and 4 falls back to
    // index 0.
    currentPane_ = pane >= 1 && pane <= paneCount_ ? static_cast<std::uint16_t>(pane - 1) : 0;
  } else if (isNamed(name, "PANETEXT")) {
    // A "*" reference and a plain text alike go through the component.
    IString text = stringAt(value);
    if (component()) text = component()->resolveText(text);
    setPaneText(currentPane_, text);
  } else {
    return DControlBase::setAttribute(name, type, value);
  }
  return 0;
}

}  // namespace partrun
