/*
 * Presents a list of texts as a live part: named attributes fill and empty the list, and a linked
 * part's VALUE picks the position to show. The user's spins travel from the control through
 * SpinEventHandler, the handler shared with the numeric spin button, which routes the named events
 * and notifies the links when a spin ends. Linked parts can then read the text back through
 * queryLinkAttributeValue. The minimum and maximum are only stored and handed out.
 */
#include "runtime/partrun/controls/textspinbutton.h"

#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

// The control is created before it is named, registered as the part's own window and given the
// handler, since each of these steps needs the finished object.
TextSpinButtonDControl::TextSpinButtonDControl(TControl* descriptor, PartObject* partObject,
                                               const IString& parentName, const IString& partName, std::uint32_t id,
                                               IWindow* parentWindow, IWindow* ownerWindow, const IRectangle& rect,
                                               ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      spin_(std::make_unique<ITextSpinButton>(id, parentWindow, ownerWindow, rect)),
      handler_(std::make_unique<SpinEventHandler>(*this)) {
  spin_->setObjectName(partName);
  setOwnWindow(spin_.get());
  handler_->handleEventsFor(spin_.get());
}

// Detached here because the members are destroyed after this body: the control must not keep a
// handler that is already gone.
TextSpinButtonDControl::~TextSpinButtonDControl() {
  handler_->stopHandlingEventsFor(spin_.get());
}

// Spin events and link notices work from construction on; CHANGE starts only once this flag is
// set.
void TextSpinButtonDControl::attachOptionalHandlers() {
  handler_->changes = true;
  attachEventHandler(kFocusEvents | kMoveEvents | kPopUpEvents | kEnterExitEvents);
}

std::int32_t TextSpinButtonDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  // A null value ends the call after the access check, so a caller can test a name without reading
  // anything.
  if (code != 0 || !value) return code;
  if (isNamed(name, "MINIMUM")) numberAt(value) = minimum_;
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = maximum_;
  else if (isNamed(name, "VALUE")) numberAt(value) = 0;
  else if (isNamed(name, "TEXT")) stringAt(value) = spin_->text();
  else if (isNamed(name, "READONLY")) numberAt(value) = spin_->isReadOnly() ? 1 : 0;
  else if (isNamed(name, "ALIGNMENT")) numberAt(value) = static_cast<std::int32_t>(spin_->alignment()) + 1;
  else if (!queryTopAndHandle(*spin_, name, value)) return queryWindowAttribute(name, type, value);
  return 0;
}

std::int32_t TextSpinButtonDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::int32_t v = *type == controlkit::VUV_STRING ? 0 : numberAt(value);
  if (isNamed(name, "MAXIMUM")) maximum_ = v;
  else if (isNamed(name, "MINIMUM")) minimum_ = v;
  else if (isNamed(name, "VALUE")) return 39;  // a list of texts has no value to set
  else if (isNamed(name, "TEXT")) spin_->setText(stringAt(value));
  else if (isNamed(name, "ADDTEXT")) spin_->addText(stringAt(value));
  else if (isNamed(name, "REMOVETEXT")) {
    // Positions count from 1 here and from 0 in the control: 3 removes index 2, while 0 empties
    // the list. A position that cannot be removed gives 6.
    if (v == 0) spin_->removeAll();
    else if (!spin_->removeTextAt(static_cast<unsigned long>(v) - 1)) return 6;
  } else if (isNamed(name, "READONLY")) spin_->setReadOnly(v == 1);
  else if (isNamed(name, "ALIGNMENT")) spin_->setAlignment(static_cast<ITextSpinButton::Alignment>(v - 1));
  else if (isNamed(name, "TOP")) spin_->moveTo(IPoint(spin_->position().x(), v));
  else if (isNamed(name, "REFRESH")) {
    if (v == 1) spin_->refresh(IWindow::immediate);
  } else if (isNamed(name, "SHOWTIPS")) showTipText(spin_->handle(), v);
  else return setWindowAttribute(name, type, value);
  return 0;
}

VUV_ATTR_TYPE TextSpinButtonDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "MINIMUM") || isNamed(name, "MAXIMUM") || isNamed(name, "VALUE") || isNamed(name, "INDEX"))
    return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t TextSpinButtonDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  // The caller states the type it expects; a name that is not offered, or another type, gives 0
  // and leaves the value untouched.
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = spin_->text();
  else if (isNamed(name, "MAXIMUM")) numberAt(value) = maximum_;
  // MINIMUM, and VALUE and INDEX alike: the kept minimum, not the position shown.
  else numberAt(value) = minimum_;
  return 1;
}

void TextSpinButtonDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyNewTarget(this, target);
}

void TextSpinButtonDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  std::int32_t number = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  // Negative numbers are dropped before the cast, which would turn -1 into a huge position.
  // Otherwise the number is used as it is, without the subtraction REMOVETEXT makes.
  if (!source || source->queryLinkAttributeValue("VALUE", &type, &number) != 1 || number < 0) return;
  spin_->spinToPosition(static_cast<unsigned long>(number));
}

}  // namespace partrun
