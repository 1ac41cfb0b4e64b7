#include "runtime/partrun/composite/canvaspart.h"

#include <algorithm>

#include "platform/classlib/gui/iframe.h"
#include "runtime/partrun/composite/notebookpart.h"
#include "runtime/partrun/controls/scrollbarpart.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

// INPUTLOCK (the entry fields' input lock) and CANVASINFO (answered with
// nothing) are the part library's names.
constexpr AttributeEntry kCanvasAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},    {"PARTTYPE", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery},
    {"USERDATA", kTextAttr, kBoth},     {"BACKCOLOR", kLongAttr, kBoth},   {"BACKMIX", kTextAttr, kBoth},
    {"ENABLED", kULongAttr, kBoth},     {"FILENAME", kTextAttr, kBoth},    {"TILE", kULongAttr, kBoth},
    {"FONTNAME", kTextAttr, kBoth},     {"FONTSIZE", kULongAttr, kBoth},   {"FONTBOLD", kULongAttr, kBoth},
    {"FONTITALIC", kULongAttr, kBoth},  {"FONTSTRIKE", kULongAttr, kBoth}, {"FONTUNDER", kULongAttr, kBoth},
    {"REPAINT", kULongAttr, kSet},      {"INPUTLOCK", kULongAttr, kBoth},  {"LEFT", kLongAttr, kQuery},
    {"TOP", kLongAttr, kQuery},         {"BOTTOM", kLongAttr, kQuery},     {"WIDTH", kLongAttr, kQuery},
    {"HEIGHT", kLongAttr, kQuery},      {"CANVASINFO", kULongAttr, kQuery},
};

TControlBase gCanvasDescriptor{"KAPESCanvas", kCanvasAttributes,
                               static_cast<std::uint32_t>(sizeof kCanvasAttributes / sizeof kCanvasAttributes[0])};


// The system's edit controls: single-line and multi-line entry fields.
bool isEditWindow(IWindow* window) {
  return dynamic_cast<IEntryField*>(window) || dynamic_cast<IMultiLineEdit*>(window);
}

}  // namespace

TControl* canvasDescriptor() { return &gCanvasDescriptor; }

// The creation notification of the run time, once the parts on the canvas
// are made; and the scroll handler: a scroll bar part on the canvas that
// the user moved fires its SCROLL.
class CanvasDControl::PartCreatedHandler : public IHandler {
public:
  explicit PartCreatedHandler(CanvasDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == controlkit::kPartCreated) part_.created();
    if (event.eventId() != IMessageId::command) return false;
    const IControlEvent control(event);
    if (control.notificationCode() != IControlEvent::scrolled) return false;
    auto* bar = dynamic_cast<ScrollBarDControl*>(DControlBase::partOfWindow(control.controlWindow()));
    if (!bar) return false;
    bar->fireScroll();
    return true;
  }

private:
  CanvasDControl& part_;
};

CanvasDControl::CanvasDControl(const PartSetting& s, const IRectangle& rect, const IString& fileName)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      canvas_(std::make_unique<controlkit::ACanvas>(s.id, s.parentWindow, s.ownerWindow, rect, fileName)),
      handler_(std::make_unique<PartCreatedHandler>(*this)),
      movesAndKeys_(std::make_unique<PartEventHandler>(router(), kMoveEvents | kKeyEvents)) {
  canvas_->setObjectName(s.partName);
  // A picture resource numbered like the canvas window comes before the file.
  canvas_->setFileName(s.id, fileName);
  setOwnWindow(canvas_.get());
  handler_->handleEventsFor(canvas_.get());
  movesAndKeys_->handleEventsFor(canvas_.get());
}

CanvasDControl::~CanvasDControl() {
  movesAndKeys_->stopHandlingEventsFor(canvas_.get());
  handler_->stopHandlingEventsFor(canvas_.get());
  // The canvas goes before the view that holds it.
  canvas_.reset();
}

// Clicks become part events only when the program has actions for them.
void CanvasDControl::attachOptionalHandlers() { attachEventHandler(kClickEvents); }

void CanvasDControl::created() {
  if (createdOnce_ || scrolling_ != 1) return;
  createdOnce_ = true;
  // The extent of the parts on the canvas.
  long width = static_cast<long>(canvas_->size().width()), height = static_cast<long>(canvas_->size().height());
  for (IWindow* child : canvas_->children()) {
    const IRectangle r = child->rect();
    if (r.maxX() > 0 && r.maxY() > 0) {
      width = std::max<long>(width, r.maxX());
      height = std::max<long>(height, r.maxY());
    }
  }
  const ISize own = canvas_->size();
  if (width - static_cast<long>(own.width()) <= 2 && height - static_cast<long>(own.height()) <= 2) return;
  // On a notebook page the frame is the notebook's.
  IFrameWindow* frame =
      frameAbove(page_ && page_->notebookPart() ? page_->notebookPart()->window() : canvas_.get());
  if (!frame) return;
  IWindow* holder = canvas_->parent();
  const IRectangle place = canvas_->rect();
  view_ = std::make_unique<IViewPort>(windowIdentifier(), holder, holder, place);
  view_->setObjectName(IString(std::string(partName()) + ".view"));
  // Every step of the view's scroll bars is a SCROLL of the part.
  view_->onScroll([this](const IPoint& topLeft) { fireScroll(topLeft); });
  if (frame->client() == canvas_.get()) frame->setClient(view_.get());
  canvas_->setParent(view_.get());
  canvas_->setOwner(view_.get());
  canvas_->moveSizeTo(IRectangle(IPoint(0, 0), ISize(width, height)));
  view_->setViewWindowSize(ISize(width, height));
  if (page_) page_->placePartWindow(view_.get());
  view_->show();
  canvas_->show();
}

// "POSITION" is the place of the scroll bar that moved: the top edge in
// sight after a move down or up, else the left edge. "MOUSEX" and "MOUSEY"
// give the corner in sight, as programs written for the earlier event read it.
void CanvasDControl::fireScroll(const IPoint& topLeft) {
  const bool across = topLeft.y() == scrolledTo_.y();
  scrolledTo_ = topLeft;
  VValueEvent scrolled("SCROLL", IEvent(view_.get(), IMessageId::command, 0, 0));
  scrolled.setUnsigned("POSITION", static_cast<std::uint32_t>(across ? topLeft.x() : topLeft.y()));
  scrolled.set("MOUSEX", static_cast<std::int32_t>(topLeft.x()));
  scrolled.set("MOUSEY", static_cast<std::int32_t>(topLeft.y()));
  routeEvent(scrolled);
}

void CanvasDControl::growTo(long width, long height) {
  if (!view_) return;
  const ISize kept = canvas_->size();
  if (width <= static_cast<long>(kept.width()) && height <= static_cast<long>(kept.height())) return;
  const ISize grown(std::max<long>(width, static_cast<long>(kept.width())),
                    std::max<long>(height, static_cast<long>(kept.height())));
  canvas_->sizeTo(grown);
  view_->setViewWindowSize(grown);
}

void CanvasDControl::nudgeParent() {
  IWindow* parent = view_ ? view_->parent() : canvas_->parent();
  if (!parent) return;
  const ISize size = parent->size();
  parent->sizeTo(ISize(std::max<long>(static_cast<long>(size.width()) - 1, 0), size.height()));
  parent->sizeTo(size);
}

void CanvasDControl::lockInput(std::int32_t lock) {
  inputLock_ = lock == 1 ? 1 : 0;
  for (IWindow* child : canvas_->children())
    if (isEditWindow(child) && IWindow::windowWithHandle(child->handle()))
      child->sendEvent(kSuppressEvent, static_cast<unsigned long>(inputLock_), 0);
}

std::int32_t CanvasDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "FILENAME") || isNamed(name, "TILE") || isNamed(name, "INPUTLOCK") ||
                   isNamed(name, "CANVASINFO") || isNamed(name, "TOP");
  if (!own) return queryWindowAttribute(name, type, value);
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "FILENAME")) stringAt(value) = canvas_->fileName();
  else if (isNamed(name, "TILE")) numberAt(value) = canvas_->isTiling();
  else if (isNamed(name, "TOP")) numberAt(value) = static_cast<std::int32_t>(canvas_->position().y());
  // INPUTLOCK and CANVASINFO leave the value as it was.
  return 0;
}

std::int32_t CanvasDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool own = isNamed(name, "FILENAME") || isNamed(name, "TILE") || isNamed(name, "INPUTLOCK") ||
                   isNamed(name, "REPAINT");
  if (!own) {
    const std::int32_t code = setWindowAttribute(name, type, value);
    if (code == 0 && (isNamed(name, "BACKCOLOR") || isNamed(name, "BACKMIX"))) nudgeParent();
    return code;
  }
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (isNamed(name, "FILENAME")) canvas_->setFileName(stringAt(value));
  else if (isNamed(name, "TILE")) canvas_->enableTiling(numberAt(value));
  else if (isNamed(name, "INPUTLOCK")) lockInput(numberAt(value));
  else if (numberAt(value) == 1) canvas_->refresh(IWindow::immediate);
  return 0;
}

}  // namespace partrun
