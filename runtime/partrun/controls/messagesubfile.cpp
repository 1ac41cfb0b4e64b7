/*
 * Keeps a list box of message lines and serves it as a part. Text from a message number or
 * straight from the program passes through fillSubstitutions, with the substitution text stored
 * last, and is then added at the end. Reading goes through a stored line number: the program sets
 * INDEX first, then asks for GETITEM or SELECTED. Line numbers start at 1 for the program and at 0
 * in the list box, so each access subtracts one after a range check. The drag and drop helper and
 * the event handler both work on the list box and must be gone before it.
 */
#include "runtime/partrun/controls/messagesubfile.h"

#include <cctype>
#include <string>
#include <vector>

#include "platform/classlib/gui/iframe.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

// Runs of blanks and blanks at either end yield no empty words, which is why callers may read
// word[0] unchecked. Only the blank separates; a tab stays inside its word.
std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t b = text.find_first_not_of(' ', pos);
    if (b == std::string::npos) break;
    std::size_t e = text.find(' ', b);
    if (e == std::string::npos) e = text.size();
    words.push_back(text.substr(b, e - b));
    pos = e;
  }
  return words;
}

}  // namespace

// With the words "A.TXT LIB", the text "File %1 not in %2." becomes "File A.TXT not in LIB": the
// full stop after %2 is lost with the rest of its word. A lone "%", "%0" or a number beyond the
// last word gives an empty word, whose blank is still added.
IString fillSubstitutions(const IString& text, const IString& words) {
  const std::vector<std::string> values = wordsOf(words.str());
  std::string out;
  for (const std::string& word : wordsOf(text.str())) {
    if (word[0] == '%') {
      std::size_t n = 0, i = 1;
      // At most 9 digits: a longer number names no word either.
      for (; i < word.size() && i < 10 && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        n = n * 10 + static_cast<std::size_t>(word[i] - '0');
      // Testing n >= 1 first matters: n is unsigned, and n - 1 would wrap for 0.
      out += (n >= 1 && n <= values.size()) ? values[n - 1] : std::string();
    } else {
      out += word;
    }
    out += ' ';
  }
  // The loop leaves a blank after the last word, which is stripped here.
  return IString(strippedText(IString(out)));
}

// Selections and Enter of the list itself; the part's other events come
// from the handler of the base.
class MessageSubfileDControl::SelectEnterHandler : public IHandler {
public:
  explicit SelectEnterHandler(MessageSubfileDControl& part) : part_(part) {}
  // The answer is false even for events used here, so handlers after this one still get them.
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::command) return false;
    IControlEvent control(event);
    if (control.controlId() != part_.windowIdentifier()) return false;
    if (control.notificationCode() == IControlEvent::select) {
      routeNamed(part_, "SELECT", event);
    } else if (control.notificationCode() == IControlEvent::enter) {
      routeNamed(part_, "ENTER", event);
      // Linked parts are told on Enter only, not on a mere selection, and after the program's
      // ENTER reaction has run. They therefore read the selection as that reaction left it.
      part_.notifyLinks(asSource(&part_));
    }
    return false;
  }

private:
  MessageSubfileDControl& part_;
};

MessageSubfileDControl::MessageSubfileDControl(TControl* descriptor, PartObject* partObject,
                                               const IString& parentName, const IString& partName, std::uint32_t id,
                                               IWindow* parentWindow, ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, parentWindow, component),
      list_(std::make_unique<IListBox>(id, parentWindow, parentWindow)), handler_(std::make_unique<SelectEnterHandler>(*this)),
      dragDrop_(std::make_unique<PartDragDrop>(router(), *list_)) {
  list_->setObjectName(partName);
  setOwnWindow(list_.get());
  handler_->handleEventsFor(list_.get());
}

// The handler is taken off and the drag and drop helper destroyed while list_ still exists, since
// both were set up on it.
MessageSubfileDControl::~MessageSubfileDControl() {
  handler_->stopHandlingEventsFor(list_.get());
  dragDrop_.reset();
}

void MessageSubfileDControl::enableDrag() { dragDrop_->enableDrag(selectedItemText(*list_)); }

void MessageSubfileDControl::enableDrop() {
  // The dropped text is added to the list as a new item.
  IListBox* list = list_.get();
  // The plain pointer stays valid because dragDrop_, which is given the lambda, is destroyed
  // before list_. Dropped text goes in as it is, without substitution.
  dragDrop_->enableDrop([list](const IString& text) { list->addAsLast(text); });
}

void MessageSubfileDControl::attachOptionalHandlers() {
  attachEventHandler(kMoveEvents | kEnterExitEvents | kPopUpEvents);
}

std::int32_t MessageSubfileDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  // position_ is compared with the current count on each query, because lines may have gone since
  // INDEX was set. With three lines, INDEX 3 reads list item 2, while INDEX 4 makes GETITEM answer
  // 6 and SELECTED 39.
  const bool present = position_ >= 1 && position_ <= list_->count();
  if (isNamed(name, "COUNT")) numberAt(value) = static_cast<std::int32_t>(list_->count());
  else if (isNamed(name, "DRAGENABLE")) numberAt(value) = dragDrop_->dragEnabled();
  else if (isNamed(name, "DROPENABLE")) numberAt(value) = dragDrop_->dropEnabled();
  else if (isNamed(name, "FIRSTSEL")) numberAt(value) = static_cast<std::int32_t>(firstSelectedItem(*list_));
  else if (isNamed(name, "NBROFSEL")) numberAt(value) = static_cast<std::int32_t>(selectedItemCount(*list_));
  else if (isNamed(name, "INDEX")) numberAt(value) = static_cast<std::int32_t>(position_);
  else if (isNamed(name, "HANDLE")) numberAt(value) = static_cast<std::int32_t>(list_->handle().asUnsigned());
  else if (isNamed(name, "GETITEM")) {
    if (!present) {
      stringAt(value) = IString();
      return position_ == 0 ? 39 : 6;
    }
    stringAt(value) = list_->itemText(position_ - 1);
  } else if (isNamed(name, "SELECTED")) {
    if (!present) return 39;
    numberAt(value) = list_->isSelected(position_ - 1) ? 1 : 0;
  } else {
    return queryWindowAttribute(name, type, value);
  }
  return 0;
}

std::int32_t MessageSubfileDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (isNamed(name, "ADDMSGID")) {
    if (!component()) return 24;
    const auto number = static_cast<std::uint32_t>(numberAt(value));
    list_->addAsLast(fillSubstitutions(component()->messageText(number), substitution_));
  } else if (isNamed(name, "ADDMSGTEXT")) {
    list_->addAsLast(fillSubstitutions(stringAt(value), substitution_));
  } else if (isNamed(name, "MSGSUBTEXT")) {
    // Only lines added from now on use the new words; those already in the list are not filled
    // again.
    substitution_ = stringAt(value);
  } else if (isNamed(name, "REMOVEMSG")) {
    const auto line = static_cast<std::uint32_t>(numberAt(value));
    if (line == 0) list_->removeAll();
    else if (line > list_->count()) return 39;
    else list_->remove(line - 1);
  } else if (isNamed(name, "INDEX")) {
    // Any number is stored without a check; the queries decide whether such a line exists.
    position_ = static_cast<std::uint32_t>(numberAt(value));
  } else if (isNamed(name, "DRAGENABLE")) {
    enableDrag();
  } else if (isNamed(name, "DROPENABLE")) {
    enableDrop();
  } else if (isNamed(name, "SHOWTIPS")) {
    showTipText(list_->handle(), numberAt(value));
  } else if (auto* frame = dynamic_cast<IFrameWindow*>(list_->parent()); frame && isNamed(name, "HEIGHT")) {
    // The frame holding the lines as an extension gives them the height.
    frame->setExtensionSize(list_.get(), static_cast<unsigned long>(numberAt(value)));
  } else {
    return setWindowAttribute(name, type, value);
  }
  return 0;
}

VUV_ATTR_TYPE MessageSubfileDControl::queryLinkAttributeType(const char* name) { return listSelectionLinkType(name); }

std::int32_t MessageSubfileDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  return listSelectionLinkValue(*list_, name, type, value);
}

}  // namespace partrun
