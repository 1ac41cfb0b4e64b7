#include "runtime/partrun/composite/picturepart.h"

#include "platform/classlib/gui/iframe.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/parthelpers.h"
#include "runtime/partrun/live/windowprint.h"

namespace partrun {

namespace {


constexpr AttributeEntry kGraphicPushButtonAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},        {"TOP", kLongAttr, kBoth},         {"BOTTOM", kLongAttr, kBoth},      {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},      {"VISIBLE", kULongAttr, kBoth},     {"ENABLED", kULongAttr, kBoth},     {"FOCUS", kULongAttr, kBoth},
    {"HANDLE", kULongAttr, kQuery},       {"FILENAME", kTextAttr, kBoth},    {"HELPENABLE", kULongAttr, kBoth},  {"VALIDATE", kULongAttr, kBoth},
    {"TIPTEXT", kTextAttr, kSet},      {"SHOWTIPS", kULongAttr, kSet},     {"REFRESH", kULongAttr, kSet},      {"SIZETOPIC", kULongAttr, kBoth},
    {"HIGHLIGHT", kULongAttr, kBoth},   {"AUTOSIZE", kULongAttr, kBoth},
};

constexpr AttributeEntry kImageAttributes[] = {
    {"PARTNAME", kTextAttr, kQuery},  {"PARTTYPE", kTextAttr, kQuery},   {"PARENTNAME", kTextAttr, kQuery}, {"USERDATA", kTextAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},       {"TOP", kLongAttr, kBoth},         {"BOTTOM", kLongAttr, kBoth},      {"WIDTH", kLongAttr, kBoth},
    {"HEIGHT", kLongAttr, kBoth},     {"VISIBLE", kULongAttr, kBoth},     {"ENABLED", kULongAttr, kBoth},     {"HANDLE", kULongAttr, kQuery},
    {"BACKCOLOR", kLongAttr, kBoth},  {"BACKMIX", kTextAttr, kBoth},     {"FILENAME", kTextAttr, kBoth},    {"MAGNIFY", kULongAttr, kBoth},
    {"MAGEXTN", kULongAttr, kBoth},    {"BORDER", kULongAttr, kBoth},      {"TIPTEXT", kTextAttr, kSet},      {"SHOWTIPS", kULongAttr, kSet},
    {"ALLOWLINK", kULongAttr, kBoth},  {"ADDLINK", kTextAttr, kSet},      {"REMOVELINK", kTextAttr, kSet},   {"REFRESH", kULongAttr, kSet},
    {"PRINT", kTextAttr, kSet},       {"PRINTSCALE", kTextAttr, kSet},
};

template <std::size_t N>
constexpr std::uint32_t pictureCountOf(const AttributeEntry (&)[N]) {
  return N;
}

TControlBase gGraphicPushButtonDescriptor{"KAPESGraphicPushButton", kGraphicPushButtonAttributes,
                                          pictureCountOf(kGraphicPushButtonAttributes)};
TControlBase gImageDescriptor{"KAPESImage", kImageAttributes, pictureCountOf(kImageAttributes)};

// The file name a LINK event's source offers, when it offers one.
bool linkedFileName(controlkit::DEvent* event, IString& name) {
  controlkit::DControl* source = linkSource(event);
  if (!source) return false;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  return source->queryLinkAttributeValue("STRING", &type, &name) == 1;
}

std::int32_t offerFileName(const IString& fileName, const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type || !isNamed(name, "STRING") || *type != controlkit::VUV_STRING) return 0;
  stringAt(value) = fileName;
  return 1;
}

}  // namespace

TControl* graphicPushButtonDescriptor() { return &gGraphicPushButtonDescriptor; }
TControl* imageDescriptor() { return &gImageDescriptor; }

// ---- graphic push button ----------------------------------------------------------------

// PRESS for a click of the button or the Enter key on it.
class GraphicPushButtonDControl::Presses : public IHandler {
public:
  explicit Presses(GraphicPushButtonDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    IWindow* button = part_.window();
    if (event.eventId() != IMessageId::command || event.parameter2().asUnsignedLong() != button->handle().asUnsigned())
      return false;
    const unsigned short code = event.parameter1().number2();
    if (code != IControlEvent::clicked && code != IControlEvent::enter) return false;
    if (!button->isEnabled()) return false;
    const bool handled = pressAfterSiblingCheck(part_, event, part_.validate_) == 1;
    part_.notifyLinks(asSource(&part_));
    return handled;
  }

private:
  GraphicPushButtonDControl& part_;
};

GraphicPushButtonDControl::GraphicPushButtonDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      button_(std::make_unique<controlkit::AGraphicPushButton>(s.id, s.parentWindow, s.ownerWindow, rect)),
      presses_(std::make_unique<Presses>(*this)), moves_(std::make_unique<PartEventHandler>(router(), kMoveEvents | kFocusEvents | kEnterExitEvents)) {
  button_->setObjectName(s.partName);
  setOwnWindow(button_.get());
  presses_->handleEventsFor(button_.get());
  moves_->handleEventsFor(button_.get());
}

GraphicPushButtonDControl::~GraphicPushButtonDControl() {
  moves_->stopHandlingEventsFor(button_.get());
  presses_->stopHandlingEventsFor(button_.get());
}

void GraphicPushButtonDControl::attachOptionalHandlers() { attachEventHandler(kPopUpEvents); }

int GraphicPushButtonDControl::loadPicture(const IString& fileName) {
  const IString before = button_->filename();
  const int shown = button_->setFileName(windowIdentifier(), fileName);
  if (shown == 1) notifyLinks(asSource(this));
  // The button clears its face when a file does not load; the picture it
  // still names comes back.
  else if (!before.empty()) button_->setFileName(windowIdentifier(), before);
  return shown;
}

VUV_ATTR_TYPE GraphicPushButtonDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "INDEX") || isNamed(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t GraphicPushButtonDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type) return 0;
  if ((isNamed(name, "INDEX") || isNamed(name, "VALUE")) && *type == controlkit::VUV_LONG) {
    numberAt(value) = 0;  // the button offers no number of its own
    return 1;
  }
  return offerFileName(button_->filename(), name, type, value);
}

void GraphicPushButtonDControl::linkReceived(controlkit::DEvent* event) {
  IString name;
  if (linkedFileName(event, name)) loadPicture(name);
}

// A help-enabled button shows help when pressed and takes no focus.
void GraphicPushButtonDControl::setHelpEnabled(std::uint32_t flag) { button_->setHelpButton(flag != 0); }

std::int32_t GraphicPushButtonDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "FILENAME")) stringAt(value) = button_->filename();
  else if (isNamed(name, "HELPENABLE")) numberAt(value) = button_->isHelpButton() ? 1 : 0;
  else if (isNamed(name, "VALIDATE")) numberAt(value) = static_cast<std::int32_t>(validate_);
  else if (isNamed(name, "HIGHLIGHT")) numberAt(value) = button_->isHighlighted() ? 1 : 0;
  else if (isNamed(name, "AUTOSIZE")) numberAt(value) = button_->isAutoSize() ? 1 : 0;
  else if (isNamed(name, "SIZETOPIC")) numberAt(value) = static_cast<std::int32_t>(sizeToPicture_);
  else if (!queryTopAndHandle(*button_, name, value)) return queryWindowAttribute(name, type, value);
  return 0;
}

std::int32_t GraphicPushButtonDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::int32_t n = *type == controlkit::VUV_STRING ? 0 : numberAt(value);
  if (isNamed(name, "FILENAME")) return loadPicture(stringAt(value)) == 1 ? 0 : 39;
  if (isNamed(name, "HELPENABLE")) setHelpEnabled(static_cast<std::uint32_t>(n));
  else if (isNamed(name, "VALIDATE")) validate_ = static_cast<std::uint32_t>(n);
  else if (isNamed(name, "TIPTEXT")) setTipText(button_->handle(), stringAt(value), 1);
  else if (isNamed(name, "SHOWTIPS")) showTipText(button_->handle(), n);
  else if (isNamed(name, "REFRESH")) {
    if (n == 1) button_->refresh(IWindow::immediate);
  } else if (isNamed(name, "HIGHLIGHT")) button_->setHighlight(n == 1);
  else if (isNamed(name, "SIZETOPIC")) {
    sizeToPicture_ = static_cast<std::uint32_t>(n);
    if (n) button_->sizeToGraphic();
  } else if (isNamed(name, "AUTOSIZE")) button_->enableAutoSize(n != 0);
  else if (isNamed(name, "TOP")) button_->moveTo(IPoint(button_->position().x(), n));
  else return setWindowAttribute(name, type, value);
  return 0;
}

// ---- image -----------------------------------------------------------------------------

ImageDControl::ImageDControl(const PartSetting& s, const IRectangle& rect, int magnificationExtension, int border,
                             int scrollBars, int scaleToFit, std::uint32_t style)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      image_(std::make_unique<controlkit::AImage>(s.id, s.parentWindow, s.ownerWindow, rect, magnificationExtension,
                                                  border, scrollBars, scaleToFit, style)),
      moves_(std::make_unique<PartEventHandler>(router(), kMoveEvents | kEnterExitEvents)),
      clicks_(std::make_unique<PartEventHandler>(router(), kClickEvents)) {
  image_->setObjectName(s.partName);
  setOwnWindow(image_.get());
  moves_->handleEventsFor(image_.get());
  attachInnerHandlers();
}

ImageDControl::~ImageDControl() {
  detachInnerHandlers();
  moves_->stopHandlingEventsFor(image_.get());
}

void ImageDControl::detachInnerHandlers() {
  for (IWindow* inner : {innerBitmap_, innerIcon_}) {
    if (!inner) continue;
    moves_->stopHandlingEventsFor(inner);
    if (clicksOn_) clicks_->stopHandlingEventsFor(inner);
  }
  innerBitmap_ = innerIcon_ = nullptr;
}

// The inner windows that show the picture are made anew by a load: moves
// (and clicks, once the part's actions run) over them count as over the
// part.
void ImageDControl::attachInnerHandlers() {
  detachInnerHandlers();
  innerBitmap_ = image_->bitmapControl();
  innerIcon_ = image_->iconControl();
  for (IWindow* inner : {innerBitmap_, innerIcon_}) {
    if (!inner) continue;
    moves_->handleEventsFor(inner);
    if (clicksOn_) clicks_->handleEventsFor(inner);
  }
}

void ImageDControl::attachOptionalHandlers() {
  if (clicksOn_) return;
  detachInnerHandlers();
  clicksOn_ = true;
  attachInnerHandlers();
  attachEventHandler(kPopUpEvents);
}

int ImageDControl::loadPicture(const IString& fileName) {
  detachInnerHandlers();
  const int shown = image_->setFileName(windowIdentifier(), fileName);
  // The image empties its view when a file does not load; the picture the
  // part still names comes back.
  if (shown != 1 && !fileName_.empty()) image_->setFileName(windowIdentifier(), fileName_);
  // A load makes the view port and the picture's window anew; made inside
  // a window already on the screen they start hidden.
  if (image_->isVisible())
    for (IWindow* inner : {static_cast<IWindow*>(image_->viewPort()), static_cast<IWindow*>(image_->bitmapControl()),
                           static_cast<IWindow*>(image_->iconControl())})
      if (inner) inner->show();
  attachInnerHandlers();
  if (shown == 1) {
    fileName_ = IString::strip(fileName);
    notifyLinks(asSource(this));
  }
  return shown;
}

VUV_ATTR_TYPE ImageDControl::queryLinkAttributeType(const char* name) {
  return isNamed(name, "STRING") ? controlkit::VUV_STRING : controlkit::VUV_NONE;
}

std::int32_t ImageDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  return offerFileName(fileName_, name, type, value);
}

void ImageDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyNewTarget(this, target);
}

void ImageDControl::linkReceived(controlkit::DEvent* event) {
  IString name;
  if (linkedFileName(event, name)) loadPicture(name);
}

std::int32_t ImageDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "FILENAME")) stringAt(value) = fileName_;
  else if (isNamed(name, "MAGNIFY")) numberAt(value) = static_cast<std::int32_t>(image_->magnification());
  else if (isNamed(name, "MAGEXTN")) numberAt(value) = image_->magnificationExtension();
  else if (isNamed(name, "BORDER")) numberAt(value) = image_->hasBorder() ? 1 : 0;
  else if (!queryTopAndHandle(*image_, name, value)) return queryWindowAttribute(name, type, value);
  return 0;
}

std::int32_t ImageDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::int32_t n = *type == controlkit::VUV_STRING ? 0 : numberAt(value);
  if (isNamed(name, "FILENAME")) return loadPicture(stringAt(value)) == 1 ? 0 : 39;
  if (isNamed(name, "MAGNIFY")) image_->setMagnification(static_cast<unsigned long>(n));
  else if (isNamed(name, "MAGEXTN")) image_->enableMagnificationExtension(n);
  else if (isNamed(name, "BORDER")) image_->enableBorder(n);
  else if (isNamed(name, "TIPTEXT")) {
    if (!stringAt(value).empty()) setTipText(image_->handle(), stringAt(value), 1);
  } else if (isNamed(name, "SHOWTIPS")) showTipText(image_->handle(), n);
  else if (isNamed(name, "REFRESH")) {
    if (n == 1) image_->refresh(IWindow::immediate);
  } else if (isNamed(name, "PRINT") || isNamed(name, "PRINTSCALE")) {
    // Printed only inside a frame window, as the picture the frame shows.
    if (IWindow* frame = frameAbove(image_->parent()))
      printWindowPicture(stringAt(value), *frame, *image_, image_->size().width(), image_->size().height(),
                         isNamed(name, "PRINTSCALE"));
  } else if (isNamed(name, "TOP")) image_->moveTo(IPoint(image_->position().x(), n));
  else return setWindowAttribute(name, type, value);
  return 0;
}

}  // namespace partrun
