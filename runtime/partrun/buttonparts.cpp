/*
 * Runs the radio button and group box parts: each wraps one window control and answers attribute
 * queries and settings by name, passing names it doesn't know to the shared window attributes. A
 * user's click goes through the radio button's handler to the SELECT event and then to the linked
 * parts, while checks made by the program or by a link run under setting_ so that the handler
 * ignores them. A group box tells its links at each new label. Attribute calls answer 0 for
 * success, but link queries answer 1 when they have filled the value.
 */
#include "runtime/partrun/buttonparts.h"

#include <string>

#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/liveparts.h"
#include "runtime/partrun/parthelpers.h"

namespace partrun {

// Without a component a message reference is shown as it stands. The marker is exchanged after
// resolving, so a "~" inside the resolved message counts too: "~Save" becomes "&Save".
IString shownLabel(const IString& text, ComponentObject* component) {
  IString shown = component && isMessageReference(text) ? component->resolveText(text) : text;
  std::string s = shown.str();
  for (char& c : s)
    if (c == '~') c = '&';
  return IString(s);
}

// ---- radio button ----------------------------------------------------------------------

// The button's selection by the user: SELECT, then the linked parts told.
class RadioButtonDControl::Handler : public IHandler {
public:
  explicit Handler(RadioButtonDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // With setting_ up the change comes from setChecked or linkReceived, so neither SELECT nor the
    // links may follow.
    if (part_.setting_ || event.eventId() != IMessageId::command) return false;
    IControlEvent control(event);
    if (control.controlId() != part_.windowIdentifier() || control.notificationCode() != IControlEvent::clicked)
      return false;
    // The links are told after SELECT has run and whether or not it was handled; only the answer
    // of SELECT decides if the event goes on to other handlers.
    const bool handled = routeNamed(part_, "SELECT", event) == 1;
    part_.notifyLinks(asSource(&part_));
    return handled;
  }

private:
  RadioButtonDControl& part_;
};

RadioButtonDControl::RadioButtonDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                                         const IString& partName, std::uint32_t id, IWindow* parentWindow,
                                         IWindow* ownerWindow, const IString& ioField, const IRectangle& rect,
                                         ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      button_(std::make_unique<IRadioButton>(id, parentWindow, ownerWindow, rect)),
      handler_(std::make_unique<Handler>(*this)), ioField_(ioField) {
  // The button exists only once the base class is built, so it is handed to the base here, before
  // the events are attached.
  button_->setObjectName(partName);
  setOwnWindow(button_.get());
  handler_->handleEventsFor(button_.get());
  attachEventHandler(kMoveEvents);
}

RadioButtonDControl::~RadioButtonDControl() {
  // DESTROY is sent while the button still exists, so a program's handler can still query the
  // part. The handler is taken off before the members go.
  IEvent none(button_.get(), IMessageId::destroy);
  routeNamed(*this, "DESTROY", none);
  handler_->stopHandlingEventsFor(button_.get());
}

// Nothing is left to attach: the constructor has already set up the click handler and the move
// events.
void RadioButtonDControl::attachOptionalHandlers() {}

void RadioButtonDControl::setChecked(std::int32_t value) {
  // The flag must enclose the select call, or the change would be taken for a user's click.
  setting_ = true;
  // The buttons of one parent form the group: checking one unchecks the others.
  button_->select(value == 1);
  setting_ = false;
}

std::int32_t RadioButtonDControl::queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  // A null value asks only whether the attribute may be queried. Otherwise value must point to a
  // string or a number, as the name requires.
  if (code != 0 || !value) return code;
  if (isNamed(name, "LABEL")) stringAt(value) = button_->text();
  else if (isNamed(name, "CHECKED")) numberAt(value) = button_->isSelected() ? 1 : 0;
  else if (isNamed(name, "IOFIELD")) stringAt(value) = ioField_;
  else if (isNamed(name, "DATATYPE") || isNamed(name, "DATALENGTH")) numberAt(value) = 1;
  else if (isNamed(name, "DECIMALS")) numberAt(value) = 0;
  else if (isNamed(name, "TEXT")) stringAt(value) = IString(button_->isSelected() ? "1" : "0");
  else if (isNamed(name, "SELINDEX")) {
    // 1 plus the position of the checked button among the group's buttons.
    std::int32_t index = 0, position = 0;
    // Only radio buttons are counted, other children are skipped. With the third of three checked,
    // index is 2 and the answer 3; with none checked the answer is 1, the same as for the first.
    if (IWindow* parent = button_->parent())
      for (IWindow* child : parent->children())
        if (auto* radio = dynamic_cast<IRadioButton*>(child)) {
          if (radio->isSelected()) index = position;
          ++position;
        }
    numberAt(value) = index + 1;
  } else if (!queryTopAndHandle(*button_, name, value)) {
    return queryWindowAttribute(name, type, value);
  }
  return 0;
}

std::int32_t RadioButtonDControl::setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (isNamed(name, "LABEL")) {
    setLabel(stringAt(value));
  } else if (isNamed(name, "CHECKED")) {
    setChecked(numberAt(value));
  } else if (isNamed(name, "TEXT")) {
    // The text form of the check state: "1" checks the button, any other text unchecks it.
    setChecked(strippedText(stringAt(value)) == "1" ? 1 : 0);
  } else if (isNamed(name, "TOP")) {
    button_->moveTo(IPoint(button_->position().x(), numberAt(value)));
  } else if (isNamed(name, "REFRESH")) {
    // A value other than 1 does nothing and still answers 0.
    if (numberAt(value) == 1) button_->refresh(IWindow::immediate);
  } else if (isNamed(name, "SHOWTIPS")) {
    showTipText(button_->handle(), numberAt(value));
  } else {
    return setWindowAttribute(name, type, value);
  }
  return 0;
}

// INDEX and VALUE are two names for the same number, the check state.
VUV_ATTR_TYPE RadioButtonDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "INDEX") || isNamed(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t RadioButtonDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  // The caller must ask with the exact type of the name; a mismatch or an unknown name answers 0
  // and leaves value alone.
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  if (isNamed(name, "STRING")) stringAt(value) = button_->text();
  else numberAt(value) = button_->isSelected() ? 1 : 0;
  return 1;
}

void RadioButtonDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  std::int32_t number = 0;
  VUV_ATTR_TYPE type = controlkit::VUV_LONG;
  // A source without a numeric VALUE leaves the button as it is.
  if (!source || source->queryLinkAttributeValue("VALUE", &type, &number) != 1) return;
  setting_ = true;
  // Any number but 0 checks the button here, whereas setChecked takes only 1. The change isn't
  // passed on to this button's own links.
  button_->select(number != 0);
  setting_ = false;
}

// ---- group box -------------------------------------------------------------------------

GroupBoxDControl::GroupBoxDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                                   const IString& partName, std::uint32_t id, IWindow* parentWindow,
                                   IWindow* ownerWindow, const IRectangle& rect, ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      box_(std::make_unique<IGroupBox>(id, parentWindow, ownerWindow, rect)) {
  box_->setObjectName(partName);
  setOwnWindow(box_.get());
}

GroupBoxDControl::~GroupBoxDControl() {
  IEvent none(box_.get(), IMessageId::destroy);
  routeNamed(*this, "DESTROY", none);
}

// The links are told even when the text is the same as before, and they read the label as shown,
// with "~" already exchanged.
void GroupBoxDControl::setLabel(const IString& text) {
  box_->setText(shownLabel(text, component()));
  notifyLinks(asSource(this));
}

std::int32_t GroupBoxDControl::queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "LABEL")) stringAt(value) = box_->text();
  else if (!queryTopAndHandle(*box_, name, value)) return queryWindowAttribute(name, type, value);
  return 0;
}

std::int32_t GroupBoxDControl::setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (isNamed(name, "LABEL")) {
    setLabel(stringAt(value));
  } else if (isNamed(name, "TOP")) {
    box_->moveTo(IPoint(box_->position().x(), numberAt(value)));
    // Moving by TOP keeps the left edge and repaints the box at its new place.
    box_->refresh();
  } else if (isNamed(name, "REFRESH")) {
    if (numberAt(value) == 1) box_->refresh(IWindow::immediate);
  } else {
    return setWindowAttribute(name, type, value);
  }
  return 0;
}

VUV_ATTR_TYPE GroupBoxDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t GroupBoxDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!value || !type || *type == controlkit::VUV_NONE || *type != queryLinkAttributeType(name)) return 0;
  const std::string label = box_->text().str();
  if (isNamed(name, "STRING")) {
    stringAt(value) = box_->text();
    return 1;
  }
  // VALUE exists only for a label of 1 to 9 digits, so the number fits 32 bits: "0042" gives 42,
  // while "12a", "-5" and an empty label answer 0.
  if (label.empty() || label.size() > 9 || label.find_first_not_of("0123456789") != std::string::npos) return 0;
  numberAt(value) = static_cast<std::int32_t>(std::stoul(label));
  return 1;
}

void GroupBoxDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  // A new target gets the present label at once instead of waiting for the next change.
  notifyNewTarget(this, target);
}

void GroupBoxDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  IString text;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  // Going through setLabel resolves the received text again and hands it on to this box's own
  // links.
  if (source && source->queryLinkAttributeValue("STRING", &type, &text) == 1) setLabel(text);
}

}  // namespace partrun
