/*
 * Lets an application fill, search and select in a combo box by attribute name. INDEX sets
 * position_, a place counted from 1 that later calls such as GETITEM, SETITEM, ITEMDATA and SEARCH
 * work from, while the box itself counts from 0. With hidden values in use, values_ runs beside
 * the list, entry for entry, so code that adds or removes items must change both. User actions
 * arrive as command messages in SelectEnterHandler, which brings the entry line up to date before
 * it routes the event. Linked parts are told after a selection and read the selected item back.
 */
#include "runtime/partrun/controls/comboparts.h"

#include <cctype>
#include <cstring>
#include <string>

#include <QComboBox>
#include <QLineEdit>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/controls/choiceparts.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/dynamic/namepack.h"

namespace partrun {

namespace {

// Unlike stripBlanks, this also takes off tabs and line ends; space inside the text stays, so "
// New York" followed by a tab becomes "New York". The casts to unsigned char are needed because
// std::isspace is undefined for a negative char.
IString trimmedSpace(const IString& text) {
  std::string s = text.str();
  std::size_t first = 0;
  while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
  std::size_t last = s.size();
  while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1]))) --last;
  return IString(s.substr(first, last - first));
}

// At most nine digits pass, so std::stoi on the text cannot overflow an int. An empty text, a sign
// or a blank gives false.
bool allDigits(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// Turns the box's own command notifications into named events. Except for the drop-down notice, a
// true answer means that the application's handler answered 1.
class ComboBoxDControl::SelectEnterHandler : public IHandler {
public:
  explicit SelectEnterHandler(ComboBoxDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::command || !part_.window() ||
        event.parameter2().asUnsignedLong() != part_.window()->handle().asUnsigned())
      return false;
    switch (event.parameter1().number2()) {
      case IControlEvent::select: {
        // Runs before SELECT is routed, so an application that reads TEXT in its SELECT handler
        // finds the chosen item there and not the former text.
        part_.selected();
        // The application hears of the selection before the linked parts.
        const bool handled = routeNamed(part_, "SELECT", event) == 1;
        part_.notifyLinks(reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(&part_)));
        return handled;
      }
      case IControlEvent::enter: {
        // Settles the entry line first, for the same reason as in the selection: the ENTER handler
        // may read TEXT.
        part_.entered();
        const bool handled = routeNamed(part_, "ENTER", event) == 1;
        // A drop-down list takes no typing: its Enter also stands for the
        // change of its text.
        if (part_.setting_.kind == IComboBox::readOnlyDropDown) routeNamed(part_, "CHANGE", event);
        return handled;
      }
      case IControlEvent::edit:
        // Linked parts are not told of typing; what they can read is the selected item, which
        // typing does not change.
        return routeNamed(part_, "CHANGE", event) == 1;
      case IControlEvent::listShown:
        // The answer is not used: the notice that the list opened goes on, whatever the
        // application says.
        routeNamed(part_, "DROPDOWN", event);
        return false;
      default:
        return false;
    }
  }

private:
  ComboBoxDControl& part_;
};

// Enter and Tab in a box with field exit hand the focus on to the next
// field, then go to the part as "VKEYPRESS"; it sees keys before the part's
// other handlers.
class ComboBoxDControl::FieldExitHandler : public IHandler {
public:
  explicit FieldExitHandler(ComboBoxDControl& part) : part_(part), keys_(part.router(), kKeyEvents) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::keyDown || !part_.fieldExit_) return false;
    const IKeyboardEvent key(event);
    if (key.virtualKey() != IKeyboardEvent::enter && key.virtualKey() != IKeyboardEvent::tab) return false;
    // Without a next field the focus stays, and the key takes its usual way through the other
    // handlers.
    if (!part_.box_->moveFocusToNextField()) return false;
    // The key handler is called directly and is not attached to the box, so the part hears of this
    // key even if attachOptionalHandlers was never called.
    keys_.dispatchHandlerEvent(event);
    // True whatever the application answered: the focus has moved, so the key is used up. Passing
    // it on would let an attached key handler report it a second time.
    return true;
  }

private:
  // Read at every key, so a change through setFieldExit works at once, without attaching the
  // handler anew.
  ComboBoxDControl& part_;
  PartEventHandler keys_;
};

// Both handlers are attached from the start; the field exit handler passes keys on while
// fieldExit_ is 0. Qt sends textEdited only for the user's own editing and not for setText, so a
// text set by the program leaves typedSinceSelection_ alone. The connection has the combo box as
// its context and ends with it; a box without a line edit gets none.
ComboBoxDControl::ComboBoxDControl(const PartSetting& s, const IRectangle& rect, const Setting& combo)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      box_(std::make_unique<IComboBox>(s.id, s.parentWindow, s.ownerWindow, rect, combo.kind)),
      handler_(std::make_unique<SelectEnterHandler>(*this)),
      fieldExitHandler_(std::make_unique<FieldExitHandler>(*this)),
      dragDrop_(std::make_unique<PartDragDrop>(router(), *box_)),
      setting_(combo) {
  box_->setObjectName(s.partName);
  setOwnWindow(box_.get());
  handler_->handleEventsFor(box_.get());
  fieldExitHandler_->handleEventsFor(box_.get());
  // The user's typing in the entry line stands in the place of the item
  // selected before it (the list keeps its current item meanwhile).
  if (auto* combo = qobject_cast<QComboBox*>(box_->impl().widget.data()); combo && combo->lineEdit())
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [this] { typedSinceSelection_ = true; });
}

// Everything that refers to the box is taken away while the box still exists: first the two
// handlers, then dragDrop_, which was built on *box_ and holds callbacks that use it.
ComboBoxDControl::~ComboBoxDControl() {
  fieldExitHandler_->stopHandlingEventsFor(box_.get());
  handler_->stopHandlingEventsFor(box_.get());
  dragDrop_.reset();
}

void ComboBoxDControl::setFieldExit(std::int32_t on) {
  // The number is kept as given, for FIELDEXIT to read back, while the box hears only on or off: 5
  // switches it on and reads back as 5.
  fieldExit_ = on;
  box_->setFieldExit(on != 0);
}

void ComboBoxDControl::setIntegralHeight(std::int32_t on) {
  // Setting the same value again ends here, so the box is not asked to fit its height a second
  // time.
  if (on == integralHeight_) return;
  integralHeight_ = on;
  if (on) box_->setIntegralHeight(true);
}

void ComboBoxDControl::enableDrag() {
  // A drag carries the entry line's selected text, its whole text without
  // a selection.
  IComboBox* box = box_.get();
  // The callback reads the box when it is called, not now, so it gives the text of that moment. It
  // holds a plain pointer, which is why the destructor drops dragDrop_ before the box goes.
  dragDrop_->enableDrag([box] {
    const IString selected = box->selectedText();
    return selected.empty() ? box->text() : selected;
  });
}

void ComboBoxDControl::enableDrop() {
  // Drops land on the entry line: a box without one takes none. A dropped
  // text becomes the entry line's text, cut to its limit.
  if (setting_.kind == IComboBox::readOnlyDropDown) return;
  dragDrop_->enableDrop([this](const IString& text) { box_->setText(firstCharacters(text, box_->limit())); });
}

// Without several items the whole text is one item, even when empty. Otherwise it is cut at each
// separator and empty pieces are dropped: with ';', "a;;b;" gives "a" and "b", and an empty text
// gives no item.
std::vector<IString> ComboBoxDControl::itemsOf(const IString& text) const {
  if (!setting_.severalItems) return {text};
  std::vector<IString> items;
  std::string rest = text.str();
  for (std::size_t at = rest.find(setting_.itemSeparator); at != std::string::npos;
       at = rest.find(setting_.itemSeparator)) {
    if (at > 0) items.emplace_back(rest.substr(0, at));
    // The one more character is the separator itself; left in place, it would be found again at 0
    // without end.
    rest.erase(0, at + 1);
  }
  if (!rest.empty()) items.emplace_back(rest);
  return items;
}

// Cuts at the first separator only: with '|', "Red|R1" shows "Red" and hides "R1", and "a|b|c"
// hides "b|c". Only the shown part is trimmed; blanks in the hidden value are kept.
void ComboBoxDControl::split(const IString& item, IString& shown, IString& hidden) const {
  std::string s = item.str();
  hidden = IString();
  if (setting_.hiddenValues) {
    const std::size_t at = s.find(setting_.valueSeparator);
    if (at != std::string::npos) {
      hidden = IString(s.substr(at + 1));
      s.erase(at);
    }
  }
  shown = trimmedSpace(IString(s));
}

// Adds at the end whatever addMode_ says and leaves position_ alone.
void ComboBoxDControl::addItemsAtEnd(const IString& text) {
  for (const IString& item : itemsOf(text)) {
    IString shown, hidden;
    split(item, shown, hidden);
    box_->addAsLast(shown);
    // An item without a hidden value still gets an empty entry, or the values of all later items
    // would stand one place off.
    if (setting_.hiddenValues) values_.push_back(hidden);
  }
}

void ComboBoxDControl::addByMode(const IString& text) {
  const std::vector<IString> items = itemsOf(text);
  // In mode 3 position_ steps along with the items so that they land one after another. From
  // position 2, the items a, b and c go in at 1, 2 and 3, counted from 0. The former value is put
  // back at the end, so INDEX reads the same before and after.
  const std::uint32_t former = position_;
  for (std::size_t i = 0; i < items.size(); ++i) {
    IString shown, hidden;
    split(items[i], shown, hidden);
    unsigned long at = 0;
    switch (addMode_) {
      // 1 and 2 keep the list in ascending and descending order of the texts.
      case 1: at = box_->addAscending(shown); break;
      case 2: at = box_->addDescending(shown); break;
      case 3: at = box_->add(position_ > 0 ? position_ - 1 : 0, shown); break;
      case 4: at = box_->addAsLast(shown); break;
      default: return;  // no item and no hidden value
    }
    // `at` is the place where the box really put the item, which in the sorted modes is known only
    // after the insertion. The hidden value goes in at the same place and moves the later ones
    // along, as the list did.
    if (setting_.hiddenValues) {
      if (at < values_.size()) values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), hidden);
      else values_.push_back(hidden);
    }
    if (i + 1 < items.size()) ++position_;
  }
  position_ = former;
}

void ComboBoxDControl::search(const IString& text) {
  // The start includes the item at position_ itself: position 5 starts at 4, counted from 0. To
  // walk through several matches a caller must raise INDEX by one between searches, or the same
  // item is found again. Positions 0 and 1 both start at the top.
  const unsigned long start = position_ > 1 ? position_ - 1 : 0;
  // Kind 1 matches exactly, 2 ignores case, any other kind finds the
  // first item that begins with the text, ignoring case.
  const IString wanted = trimmedSpace(text);
  unsigned long found = IBaseListControl::notFound;
  if (searchKind_ == 1 || searchKind_ == 2) {
    // The search option off makes the exact match ignore case too.
    found = box_->locateText(wanted, searchKind_ == 1 && caseOption_ != 0, start);
  } else {
    // Both sides are put in capitals, and rfind with position 0 tests only the beginning of the
    // item. An empty text is the beginning of every item, so it finds the first one from the
    // start.
    const std::string w = IString::upperCase(wanted).str();
    for (unsigned long i = start; i < box_->count() && found == IBaseListControl::notFound; ++i)
      if (IString::upperCase(box_->itemText(i)).str().rfind(w, 0) == 0) found = i;
  }
  // The result is left in position_, where INDEX reads it: a match at 4 gives 5, and no match
  // gives 0, from which the next search starts at the top again.
  position_ = found == IBaseListControl::notFound ? 0 : static_cast<std::uint32_t>(found + 1);
}

void ComboBoxDControl::selected() {
  // A fresh selection overrules whatever was typed before it, so a following Enter may set the
  // item's text again.
  typedSinceSelection_ = false;
  const unsigned long at = box_->selection();
  if (at != IBaseListControl::notFound) box_->setText(box_->itemText(at));
}

void ComboBoxDControl::entered() {
  const unsigned long at = box_->selection();
  // Typing leaves the list's current item as it was. If the user picks "Red" and types "Blue", the
  // selection is still "Red", and without the flag Enter would overwrite "Blue" with it.
  if (at != IBaseListControl::notFound && !typedSinceSelection_) box_->setText(box_->itemText(at));
}

// Finds the type and access of a few attributes by name, and gives null for any other name or a
// null one. The rows are static, so the pointer stays good after the call.
const AttributeEntry* ComboBoxDControl::rowBehindTable(const char* name) const {
  static constexpr AttributeEntry kRows[] = {
      {"TIPTEXT", kTextAttr, kSet}, {"FOCUS", kULongAttr, kBoth}, {"REPAINT", kULongAttr, kSet}};
  for (const AttributeEntry& row : kRows)
    if (name && sameAttributeName(row.name, name)) return &row;
  return nullptr;
}

std::int32_t ComboBoxDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  static const char* const kOwn[] = {"SEQUENCE", "INDEX",      "COUNT",    "FIRSTSEL",   "GETITEM",
                                     "ITEMDATA", "TEXT",       "SEARCHTYPE", "MULTIITEMS", "ITEMDELIM",
                                     "FIELDEXIT", "READONLY",  "DRAGENABLE", "DROPENABLE", "DATATYPE",
                                     "DATALENGTH", "DECIMALS", "ITEMSTATE", "INTEGRALHT", "CASE", "TEXTLIMIT", "IOFIELD"};
  const bool asText = !setting_.ioField.empty() && isAttribute(name, setting_.ioField.c_str());
  bool own = asText;
  for (const char* n : kOwn) own = own || isAttribute(name, n);
  if (!own) return queryWindowAttribute(name, type, value);
  std::int32_t code = checkQueryAccess(name, type);
  // A null value ends the call after the access check, before anything is written.
  if (code != 0 || !value) return code;
  // The name cannot be null here: one of the comparisons above has matched it.
  const std::string n(name);
  const unsigned long at = box_->selection();
  if (asText || n == "TEXT") stringAt(value) = box_->text();
  else if (n == "IOFIELD") stringAt(value) = setting_.ioField;
  else if (n == "SEQUENCE") numberAt(value) = static_cast<std::int32_t>(addMode_);
  else if (n == "INDEX") numberAt(value) = static_cast<std::int32_t>(position_);
  else if (n == "COUNT") numberAt(value) = static_cast<std::int32_t>(box_->count());
  else if (n == "FIRSTSEL") numberAt(value) = at == IBaseListControl::notFound ? 0 : static_cast<std::int32_t>(at + 1);
  else if (n == "GETITEM") {
    // Never asks the list for an item it does not hold.
    if (position_ < 1 || position_ > box_->count()) return 39;
    // position_ counts from 1 and the list from 0, so INDEX 3 reads the item at 2.
    stringAt(value) = box_->itemText(position_ - 1);
  }
  else if (n == "ITEMDATA") {
    if (!setting_.hiddenValues) stringAt(value) = IString();
    else if (position_ >= 1 && position_ <= values_.size()) stringAt(value) = values_[position_ - 1];
  } else if (n == "SEARCHTYPE") numberAt(value) = static_cast<std::int32_t>(searchKind_);
  else if (n == "MULTIITEMS") numberAt(value) = setting_.severalItems ? 1 : 0;
  else if (n == "ITEMDELIM") stringAt(value) = IString(setting_.itemSeparator);
  else if (n == "FIELDEXIT") numberAt(value) = fieldExit_;
  else if (n == "READONLY") numberAt(value) = box_->isEntryReadOnly() ? 1 : 0;
  else if (n == "DRAGENABLE") numberAt(value) = dragDrop_->dragEnabled();
  else if (n == "DROPENABLE") numberAt(value) = dragDrop_->dropEnabled();
  else if (n == "ITEMSTATE") {
    // 1 for a selected item, 0 for another; never asks for an item not there.
    if (position_ < 1 || position_ > box_->count()) return 39;
    numberAt(value) = box_->isSelected(position_ - 1) ? 1 : 0;
  } else if (n == "INTEGRALHT") numberAt(value) = integralHeight_;
  else if (n == "CASE") numberAt(value) = caseOption_ ? 1 : 0;
  else if (n == "TEXTLIMIT") numberAt(value) = static_cast<std::int32_t>(box_->limit());
  else if (n == "DATATYPE") numberAt(value) = 1;
  else if (n == "DATALENGTH") numberAt(value) = static_cast<std::int32_t>(dataLength_);
  else numberAt(value) = 0;
  return 0;
}

std::int32_t ComboBoxDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  static const char* const kOwn[] = {"ADDITEMEND", "ADDITEM",   "SEQUENCE",   "INDEX",      "SETITEM",
                                     "SELECTITEM", "DELETEITEM", "TEXT",      "SEARCH",     "SEARCHTYPE",
                                     "MULTIITEMS", "ITEMDELIM",  "FIELDEXIT", "READONLY",   "DRAGENABLE",
                                     "DROPENABLE", "INTEGRALHT", "CASE",       "DESELECT",   "SETTOP",
                                     "TEXTLIMIT",  "SHOWTIPS"};
  const bool asText = !setting_.ioField.empty() && isAttribute(name, setting_.ioField.c_str());
  bool own = asText;
  for (const char* n : kOwn) own = own || isAttribute(name, n);
  if (!own) {
    const std::int32_t code = setWindowAttribute(name, type, value);
    // A new font gives the rows a new height: the list shows whole items again.
    if (code == 0 && integralHeight_ && std::strncmp(name, "FONT", 4) == 0) box_->setIntegralHeight(true);
    return code;
  }
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::string n(name);
  // The count before any change, which the range checks below compare with.
  const std::uint32_t count = static_cast<std::uint32_t>(box_->count());
  if (n == "ADDITEMEND") addItemsAtEnd(stringAt(value));
  else if (n == "ADDITEM") addByMode(stringAt(value));
  else if (n == "SEQUENCE") addMode_ = static_cast<std::uint32_t>(numberAt(value));
  else if (n == "INDEX") position_ = static_cast<std::uint32_t>(numberAt(value));
  else if (n == "SETITEM") {
    // INDEX takes any number without a check, so the range is tested where it is used. As
    // position_ is unsigned, an INDEX of -1 is held as 4294967295 and fails the upper test.
    if (position_ < 1 || position_ > count) return 39;
    // The text goes in whole, without being split; a hidden value at this place stays with the
    // item.
    box_->setItemText(position_ - 1, stringAt(value));
  } else if (n == "SELECTITEM") {
    const auto item = static_cast<std::uint32_t>(numberAt(value));
    // Here 0 is refused with 39, whereas DELETEITEM and DESELECT take 0 to mean all items.
    if (item < 1 || item > count) return 39;
    box_->select(item - 1);
  } else if (n == "DELETEITEM") {
    const auto item = static_cast<std::uint32_t>(numberAt(value));
    if (item > count) return 39;
    if (item == 0) {
      // List and hidden values are emptied together, so that items added later start again at the
      // same place in both.
      box_->removeAll();
      values_.clear();
    } else {
      box_->remove(item - 1);
      // Item 3 leaves both the list and values_ at 2, counted from 0. The test is needed because
      // values_ stays empty in a box without hidden values.
      if (item <= values_.size()) values_.erase(values_.begin() + (item - 1));
    }
  } else if (asText || n == "TEXT") box_->setText(stringAt(value));
  else if (n == "SEARCH") search(stringAt(value));
  else if (n == "SEARCHTYPE") searchKind_ = static_cast<std::uint32_t>(numberAt(value));
  else if (n == "MULTIITEMS") setting_.severalItems = numberAt(value) != 0;
  else if (n == "ITEMDELIM") {
    // IString counts its characters from 1, so this is the first one; a longer text gives only
    // that character. An empty text leaves the separator as it was.
    if (!stringAt(value).empty()) setting_.itemSeparator = stringAt(value)[1];
  } else if (n == "FIELDEXIT") setFieldExit(numberAt(value));
  else if (n == "READONLY") box_->setEntryReadOnly(numberAt(value) != 0);
  else if (n == "INTEGRALHT") setIntegralHeight(numberAt(value));
  else if (n == "CASE") caseOption_ = numberAt(value);
  else if (n == "DESELECT") {
    // 0 all, n item n; an item that is not there changes nothing.
    const auto item = static_cast<std::uint32_t>(numberAt(value));
    if (item == 0) box_->deselectAll();
    else if (item <= count) box_->select(item - 1, false);
  } else if (n == "SETTOP") {
    const auto item = static_cast<std::uint32_t>(numberAt(value));
    // A number outside the list is passed over and the call still returns 0, unlike SELECTITEM,
    // which answers 39.
    if (item >= 1 && item <= count) box_->setTopItem(item - 1);
  } else if (n == "TEXTLIMIT") box_->setLimit(static_cast<unsigned long>(numberAt(value)));
  else if (n == "SHOWTIPS") showTipText(box_->handle(), numberAt(value));
  else if (n == "DRAGENABLE") enableDrag();
  else enableDrop();
  return 0;
}

VUV_ATTR_TYPE ComboBoxDControl::queryLinkAttributeType(const char* name) {
  if (isAttribute(name, "STRING")) return controlkit::VUV_STRING;
  if (isAttribute(name, "VALUE") || isAttribute(name, "INDEX") || isAttribute(name, "MINIMUM") || isAttribute(name, "MAXIMUM"))
    return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t ComboBoxDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  const VUV_ATTR_TYPE own = queryLinkAttributeType(name);
  if (own == controlkit::VUV_NONE || !type || *type != own || !value) return 0;
  // Links read the selected item and not the entry line, so typed text does not reach them. STRING
  // and VALUE answer 0 when nothing is selected.
  const unsigned long at = box_->selection();
  const bool any = at != IBaseListControl::notFound;
  if (isAttribute(name, "STRING")) {
    if (!any) return 0;
    stringAt(value) = box_->itemText(at);
  } else if (isAttribute(name, "VALUE")) {
    if (!any) return 0;
    const std::string text = box_->itemText(at).str();
    if (allDigits(text)) numberAt(value) = std::stoi(text);
  } else if (isAttribute(name, "INDEX")) {
    // Counted from 0 with -1 for none, unlike FIRSTSEL, which counts from 1 with 0 for none. With
    // the third of five items selected, INDEX gives 2, MINIMUM 1 and MAXIMUM 5.
    numberAt(value) = any ? static_cast<std::int32_t>(at) : -1;
  } else if (isAttribute(name, "MINIMUM")) {
    numberAt(value) = any ? 1 : 0;
  } else {
    numberAt(value) = static_cast<std::int32_t>(box_->count());
  }
  return 1;
}

void ComboBoxDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  // Gives the new target the present selection at once. The address is that of the DControl base,
  // the same type selected events send, so a receiver can cast both back alike.
  notifyLink(target, reinterpret_cast<std::uintptr_t>(static_cast<controlkit::DControl*>(this)));
}

void ComboBoxDControl::attachOptionalHandlers() {
  attachEventHandler(kFocusEvents | kKeyEvents | kMoveEvents | kPopUpEvents | kEnterExitEvents);
  // The field exit sees the keys first.
  fieldExitHandler_->stopHandlingEventsFor(box_.get());
  // Attached again after the part's key handler, since the order of attaching decides who is asked
  // first. Left where the constructor put it, it would see Enter and Tab only after that handler.
  fieldExitHandler_->handleEventsFor(box_.get());
}

}  // namespace partrun
