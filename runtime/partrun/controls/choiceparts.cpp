/*
 * Lets an application read and set check boxes, radio buttons and group boxes by attribute name;
 * names a part does not handle itself go on to queryWindowAttribute and setWindowAttribute. A
 * click enters through ClickHandler, which routes the event and tells the linked parts, while a
 * state set by the program or a link goes through setChecked, whose settingState_ flag makes
 * ClickHandler ignore the notification it causes. Links work by asking back: the notification
 * carries only the sender's address, and linkReceived then reads the sender's VALUE or STRING. So
 * a part must hold its new state before it notifies.
 */
#include "runtime/partrun/controls/choiceparts.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "platform/classlib/gui/ihandler.h"
#include "runtime/partrun/dynamic/handlers.h"

namespace partrun {

namespace {

// Takes off spaces only, not tabs, and leaves those inside the text. For "  1 " the first and last
// non-blank are both at 2, so one character is kept: "1". A text of blanks alone gives an empty
// string.
IString stripBlanks(const IString& text) {
  std::string s = text.str();
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return IString();
  return IString(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace

// Hears the command messages of the part's own control. It answers true only when routeNamed
// answers 1; otherwise the message goes on to whoever else handles it.
template <class Control>
class CheckDControl<Control>::ClickHandler : public IHandler {
public:
  explicit ClickHandler(CheckDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // Parameter 2 of a command holds the handle of the control that sent it, so a command from
    // another control is passed over here.
    if (event.eventId() != IMessageId::command || !part_.window() ||
        event.parameter2().asUnsignedLong() != part_.window()->handle().asUnsigned())
      return false;
    // A double click on a radio button is its ENTER.
    if (event.parameter1().number2() == IControlEvent::enter)
      return std::is_same_v<Control, IRadioButton> && routeNamed(part_, "ENTER", event) == 1;
    if (event.parameter1().number2() != IControlEvent::clicked) return false;
    // A state the program or a link gave is no choice of the user's.
    if (part_.settingState_) return false;
    // A check box's linked parts follow its state before the application
    // hears of it; a radio button's after its SELECT.
    const auto self = reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(&part_));
    if constexpr (!std::is_same_v<Control, IRadioButton>) part_.notifyLinks(self);
    const std::int32_t answer = routeNamed(part_, "SELECT", event);
    if constexpr (std::is_same_v<Control, IRadioButton>) part_.notifyLinks(self);
    return answer == 1;
  }

private:
  CheckDControl& part_;
};

// The handler is attached last, when the control, its name and the part's own window are in place,
// because dispatchHandlerEvent reads part_.window().
template <class Control>
CheckDControl<Control>::CheckDControl(const PartSetting& s, const IRectangle& rect, const IString& ioField)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      control_(std::make_unique<Control>(s.id, s.parentWindow, s.ownerWindow, rect)),
      handler_(std::make_unique<ClickHandler>(*this)),
      ioField_(ioField) {
  control_->setObjectName(s.partName);
  setOwnWindow(control_.get());
  handler_->handleEventsFor(control_.get());
  // The pointer's moves and its coming from the start; its going, as the
  // pop-up, only for a part with actions (attachOptionalHandlers).
  attachEventHandler(kMoveEvents | kEnterEvents);
}

// The check box's help switch; a radio button has none.
template <class Control>
bool CheckDControl<Control>::isHelpSwitch(const char* name) {
  return std::is_same_v<Control, ICheckBox> && isAttribute(name, "HELPENABLE");
}

template <class Control>
CheckDControl<Control>::~CheckDControl() {
  // The handler must leave the control while both still exist. Members are destroyed in reverse
  // order, so handler_ dies before control_, which would otherwise be left with a handler that is
  // gone.
  handler_->stopHandlingEventsFor(control_.get());
}

// The place of the checked button among the radio buttons of its group, in
// the parent's order; -1 when none is checked (a check box: its own state).
template <class Control>
std::int32_t CheckDControl<Control>::selectionIndex() const {
  if constexpr (std::is_same_v<Control, IRadioButton>) {
    IWindow* parent = control_->parent();
    if (!parent) return control_->isSelected() ? 0 : -1;
    std::int32_t index = 0;
    for (IWindow* child : parent->children()) {
      auto* radio = dynamic_cast<IRadioButton*>(child);
      // Other kinds of children and the radio buttons of other groups are skipped without being
      // counted. With A, B and C in one group and C checked, the answer is 2, wherever labels or
      // other groups stand between them.
      if (!radio || radio->group() != control_->group()) continue;
      if (radio->isSelected()) return index;
      ++index;
    }
    return -1;
  } else {
    return control_->isSelected() ? 0 : -1;
  }
}

template <class Control>
void CheckDControl<Control>::setChecked(bool on) {
  // The former value is put back instead of plain false: if select() leads to a nested setChecked,
  // the inner call must not clear the flag while the outer one is still running. The linked parts
  // are not told from here, so a state that came over a link is not sent on.
  const bool outer = settingState_;
  settingState_ = true;
  control_->select(on);
  settingState_ = outer;
}

template <class Control>
std::int32_t CheckDControl<Control>::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  // The test for an empty ioField_ matters: without it, a part that is no input/output field would
  // answer to an empty attribute name.
  const bool asText = !ioField_.empty() && isAttribute(name, ioField_.c_str());
  if (isAttribute(name, "CHECKED") || isAttribute(name, "LABEL") || isAttribute(name, "CHECKEDTXT") || asText || isAttribute(name, "DATATYPE") ||
      isAttribute(name, "DATALENGTH") || isAttribute(name, "DECIMALS") || isAttribute(name, "IOFIELD") ||
      isAttribute(name, "SELINDEX") || isHelpSwitch(name)) {
    std::int32_t code = checkQueryAccess(name, type);
    // With a null value the call ends after the access check and returns its code, so nothing is
    // written.
    if (code != 0 || !value) return code;
    const bool checked = control_->isSelected();
    // SELINDEX counts from 1 where selectionIndex counts from 0: the third button of a group gives
    // 3, and -1 for none becomes 0.
    if (isAttribute(name, "CHECKED")) numberAt(value) = checked ? 1 : 0;
    else if (isAttribute(name, "IOFIELD")) stringAt(value) = ioField_;
    else if (isAttribute(name, "SELINDEX")) numberAt(value) = selectionIndex() + 1;
    else if (isAttribute(name, "LABEL")) stringAt(value) = control_->text();
    else if (isHelpSwitch(name)) {
      // A radio button never gets here, as isHelpSwitch answers false for it, but the branch is
      // compiled for both controls. The if constexpr keeps the help calls out of the radio
      // button's code.
      if constexpr (std::is_same_v<Control, ICheckBox>) numberAt(value) = control_->isHelpEnabled() ? 1 : 0;
    }
    else if (asText || isAttribute(name, "CHECKEDTXT")) stringAt(value) = IString(checked ? "1" : "0");
    else numberAt(value) = isAttribute(name, "DECIMALS") ? 0 : 1;  // a host field of one character
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

template <class Control>
std::int32_t CheckDControl<Control>::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const bool asText = !ioField_.empty() && isAttribute(name, ioField_.c_str());
  if (isAttribute(name, "CHECKEDTXT") || asText) {
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    // The text goes on as the number: "1" checks, anything else unchecks.
    std::int32_t number = stripBlanks(stringAt(value)) == IString("1") ? 1 : 0;
    // Going through CHECKED keeps a single path to setChecked. Blanks around the text do not
    // count: " 1 " becomes 1, while "01" and an empty text become 0.
    VUV_ATTR_TYPE numberType = controlkit::VUV_ULONG;
    return setAttributeValue("CHECKED", &numberType, &number);
  }
  if (isAttribute(name, "CHECKED") || isAttribute(name, "LABEL") || isHelpSwitch(name)) {
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    // Only 1 checks here, so 2 unchecks; a number that comes over a link follows another rule in
    // linkReceived, where anything but 0 checks.
    if (isAttribute(name, "CHECKED")) setChecked(numberAt(value) == 1);
    else if (isHelpSwitch(name)) {
      // 1 switches the help on, anything else off.
      if constexpr (std::is_same_v<Control, ICheckBox>) control_->enableHelp(numberAt(value) == 1);
    }
    else setLabel(stringAt(value));
    return 0;
  }
  return setWindowAttribute(name, type, value);
}

template <class Control>
VUV_ATTR_TYPE CheckDControl<Control>::queryLinkAttributeType(const char* name) {
  if (isAttribute(name, "STRING")) return controlkit::VUV_STRING;
  if (isAttribute(name, "VALUE") || isAttribute(name, "INDEX")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

// Answers 1 when it has written a value and 0 when it has not, which the asking part uses to try
// another name. The type must match exactly. INDEX gives the check state 0 or 1 just as VALUE
// does, not the place in the group.
template <class Control>
std::int32_t CheckDControl<Control>::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const VUV_ATTR_TYPE own = queryLinkAttributeType(name);
  if (own == controlkit::VUV_NONE || !type || *type != own || !value) return 0;
  if (own == controlkit::VUV_STRING) stringAt(value) = control_->text();
  else numberAt(value) = control_->isSelected() ? 1 : 0;
  return 1;
}

template <class Control>
void CheckDControl<Control>::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  // The cast to DControl comes before the address becomes a number, because linkReceived turns
  // that number back into a DControl pointer. A base class may lie at another address than the
  // whole object, so both ends must name the same type. The call gives a new target the present
  // state without waiting for a click.
  notifyLink(target, reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
}

template <class Control>
void CheckDControl<Control>::linkReceived(controlkit::DEvent* event) {
  auto* routed = dynamic_cast<controlkit::VEvent*>(event);
  if (!routed) return;
  auto* sender = static_cast<controlkit::DControl*>(routed->event().parameter2().asPointer());
  // The sender arrives as a bare address, so isLive has to confirm it before any call is made
  // through it.
  if (!sender || !DControlBase::isLive(sender)) return;
  VUV_ATTR_TYPE numberType = controlkit::VUV_LONG;
  std::int32_t number = 0;
  // VALUE is asked first and wins. A group box labelled "12" offers the number 12 and checks this
  // part; one labelled "Total" offers no number, so a check box takes "Total" as its label.
  if (sender->queryLinkAttributeValue("VALUE", &numberType, &number)) {
    setChecked(number != 0);
    return;
  }
  // A radio button hears only the value; a check box takes a text as its label.
  if constexpr (std::is_same_v<Control, IRadioButton>) return;
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  IString text;
  if (sender->queryLinkAttributeValue("STRING", &textType, &text)) setLabel(text);
}

template <class Control>
void CheckDControl<Control>::attachOptionalHandlers() {
  attachEventHandler(kPopUpEvents | kExitEvents);
}

// The member definitions stand in this file and the header declares these two instantiations
// extern. A further control type needs a line in both places, or its users will not link.
template class CheckDControl<ICheckBox>;
template class CheckDControl<IRadioButton>;

GroupBoxDControl::GroupBoxDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      box_(std::make_unique<IGroupBox>(s.id, s.parentWindow, s.ownerWindow, rect)) {
  box_->setObjectName(s.partName);
  setOwnWindow(box_.get());
}

GroupBoxDControl::~GroupBoxDControl() {
}

std::int32_t GroupBoxDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (isAttribute(name, "LABEL")) {
    std::int32_t code = checkQueryAccess(name, type);
    if (code != 0 || !value) return code;
    stringAt(value) = box_->text();
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

std::int32_t GroupBoxDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (isAttribute(name, "LABEL")) {
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    setLabel(stringAt(value));
    // One unit narrower and back: the frame is drawn anew around the label.
    const ISize size = box_->size();
    // A width of 0 stays 0, so the size never goes negative. A box 120 wide goes to 119 and back
    // to 120.
    box_->sizeTo(ISize(size.width() > 0 ? size.width() - 1 : 0, size.height()));
    box_->sizeTo(size);
    return 0;
  }
  if (isAttribute(name, "REFRESH")) {
    // The box paints its frame and label only: its parent repaints the rest.
    std::int32_t code = checkSetAccess(name, type, value);
    if (code != 0) return code;
    // Only 1 repaints; any other number is accepted and does nothing. A box without a valid handle
    // is left alone.
    if (numberAt(value) == 1 && box_->handle().isValid()) repaintWithParent(*box_);
    return 0;
  }
  // A call with another type or a null value skips this branch and reaches setWindowAttribute
  // below as it came, which then decides the code returned.
  if (isAttribute(name, "FONTNAME") && type && *type == controlkit::VUV_STRING && value) {
    // The face name without the blanks around it.
    IString face = stripBlanks(stringAt(value));
    return setWindowAttribute(name, type, &face);
  }
  const std::int32_t code = setWindowAttribute(name, type, value);
  const bool placed = isAttribute(name, "LEFT") || isAttribute(name, "TOP") || isAttribute(name, "BOTTOM") ||
                      isAttribute(name, "WIDTH") || isAttribute(name, "HEIGHT");
  // Only an accepted change of place or size draws the box again; a refused one leaves the picture
  // as it is.
  if (code == 0 && placed) box_->refresh();
  return code;
}

void GroupBoxDControl::setLabel(const IString& text) {
  // The text is set before the links are told, because each target reads it back through
  // queryLinkAttributeValue.
  box_->setText(labelText(component(), text));
  notifyLinks(reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
}

VUV_ATTR_TYPE GroupBoxDControl::queryLinkAttributeType(const char* name) {
  if (isAttribute(name, "STRING")) return controlkit::VUV_STRING;
  if (isAttribute(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t GroupBoxDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const VUV_ATTR_TYPE own = queryLinkAttributeType(name);
  if (own == controlkit::VUV_NONE || !type || *type != own || !value) return 0;
  const std::string label = box_->text().str();
  if (own == controlkit::VUV_STRING) {
    stringAt(value) = box_->text();
    return 1;
  }
  // Nine digits is the limit because 999999999 fits a 32-bit number and ten digits may not. "007"
  // gives 7; an empty label, "-5" and "12 " are refused with 0, so the asking part can turn to
  // STRING.
  if (label.empty() || label.size() > 9 || label.find_first_not_of("0123456789") != std::string::npos) return 0;
  numberAt(value) = static_cast<std::int32_t>(std::stoul(label));
  return 1;
}

void GroupBoxDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyLink(target, reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
}

void GroupBoxDControl::linkReceived(controlkit::DEvent* event) {
  auto* routed = dynamic_cast<controlkit::VEvent*>(event);
  if (!routed) return;
  auto* sender = static_cast<controlkit::DControl*>(routed->event().parameter2().asPointer());
  if (!sender || !DControlBase::isLive(sender)) return;
  VUV_ATTR_TYPE textType = controlkit::VUV_STRING;
  IString text;
  // Only STRING is asked for, so a sender that offers just a number leaves the label unchanged.
  if (sender->queryLinkAttributeValue("STRING", &textType, &text)) setLabel(text);
}

}  // namespace partrun
