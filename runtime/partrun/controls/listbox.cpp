#include "runtime/partrun/controls/listbox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include <QAbstractScrollArea>
#include <QWidget>

#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Selections and Enter of the list: the part's SELECT and ENTER, and the
// linked parts told.
class ListBoxDControl::SelectEnterHandler : public IHandler {
public:
  explicit SelectEnterHandler(ListBoxDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::command) return false;
    IControlEvent control(event);
    if (control.controlId() != part_.windowIdentifier()) return false;
    const unsigned short code = control.notificationCode();
    if (code != IControlEvent::select && code != IControlEvent::enter) return false;
    // The list tells of one choice more than once as its current row and
    // its selection follow each other: one SELECT a choice.
    const std::string chosen = selectionOf();
    if (code == IControlEvent::select && chosen == lastChoice_) return false;
    if (code == IControlEvent::select) lastChoice_ = chosen;
    routeNamed(part_, code == IControlEvent::select ? "SELECT" : "ENTER", event);
    part_.notifyLinks(asSource(&part_));
    return false;
  }

private:
  std::string selectionOf() const {
    std::string numbers;
    for (unsigned long i = 0; i < part_.list_->count(); ++i)
      if (part_.list_->isSelected(i)) numbers += std::to_string(i) + " ";
    return numbers;
  }
  ListBoxDControl& part_;
  std::string lastChoice_;
};

// The pop-up request of the list: "POPUP" with the number of the item
// under the pointer ("INDEX", from 1; 0 where there is none), no column
// ("COLNUMBER" 0) and the pointer relative to the list box. An action that
// takes it takes the click.
class ListBoxDControl::PopUpHandler : public IHandler {
public:
  explicit PopUpHandler(ListBoxDControl& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::button2Up) return false;
    // The click's place is in the list's client area.
    const IPoint at = IMouseEvent(event).mousePosition();
    const unsigned long item = part_.list_->itemAt(at);
    QWidget* list = part_.list_->impl().widget.data();
    auto* scrolled = qobject_cast<QAbstractScrollArea*>(list);
    QWidget* client = scrolled ? scrolled->viewport() : list;
    const QPoint pointer = client ? client->mapToGlobal(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y())))
                                  : QPoint();
    VSubfilePopUpEvent popUp("POPUP",
                             IEvent(part_.list_.get(), event.eventId(),
                                    item == IBaseListControl::notFound ? 0ul : item + 1, 0ul),
                             IPoint(pointer.x(), pointer.y()), desktopOrigin(part_.list_.get()));
    controlkit::EventRouter* router = part_.router();
    return router && router->routeEvent(popUp) == 1;
  }

private:
  ListBoxDControl& part_;
};

ListBoxDControl::ListBoxDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                                 const IString& partName, std::uint32_t id, IWindow* parentWindow,
                                 IWindow* ownerWindow, const IRectangle& rect, std::uint32_t selection,
                                 ComponentObject* component, std::int32_t hasItemData, char dataDelimiter,
                                 std::int32_t splitItems, char itemDelimiter)
    : DControlBase(descriptor, partObject, parentName, partName, id, parentWindow, ownerWindow, component),
      list_(std::make_unique<IListBox>(id, parentWindow, ownerWindow, rect)), handler_(std::make_unique<SelectEnterHandler>(*this)),
      dragDrop_(std::make_unique<PartDragDrop>(router(), *list_)),
      multiple_((selection & kMultipleSelection) != 0), extended_((selection & kExtendedSelection) != 0),
      hasItemData_(hasItemData), dataDelimiter_(dataDelimiter), splitItems_(splitItems),
      itemDelimiter_(itemDelimiter) {
  list_->setObjectName(partName);
  applySelectionMode();
  setOwnWindow(list_.get());
  handler_->handleEventsFor(list_.get());
}

void ListBoxDControl::applySelectionMode() {
  // Extended selection (a click one item, Shift and Ctrl more) wins over plain
  // multiple selection when both styles are given.
  if (extended_) list_->setExtendedSelection();
  else list_->setMultipleSelection(multiple_);
}

ListBoxDControl::~ListBoxDControl() {
  handler_->stopHandlingEventsFor(list_.get());
  if (popUpHandler_) popUpHandler_->stopHandlingEventsFor(list_.get());
  dragDrop_.reset();
}

void ListBoxDControl::attachOptionalHandlers() {
  attachEventHandler(kFocusEvents | kKeyEvents | kMoveEvents | kEnterExitEvents);
  if (popUpHandler_) return;
  popUpHandler_ = std::make_unique<PopUpHandler>(*this);
  popUpHandler_->handleEventsFor(list_.get());
}

std::vector<IString> ListBoxDControl::pieces(const IString& value) const {
  if (!splitItems_) return {value};
  std::vector<IString> out;
  const std::string& s = value.str();
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t end = s.find(itemDelimiter_, start);
    if (end == std::string::npos) end = s.size();
    if (end > start) out.emplace_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

IString ListBoxDControl::prepared(const IString& piece, IString& data) const {
  IString text = piece;
  if (hasItemData_) {
    const std::string& s = piece.str();
    std::size_t at = s.find(dataDelimiter_);
    data = IString(at == std::string::npos ? s : s.substr(0, at));
    text = IString(at == std::string::npos ? std::string() : s.substr(at + 1));
  }
  return IString(strippedText(text));
}

void ListBoxDControl::addItems(const IString& value) {
  for (const IString& piece : pieces(value)) {
    IString data;
    list_->addAsLast(prepared(piece, data));
    if (hasItemData_) itemData_.push_back(data);
  }
  if (updateEnabled_) list_->refresh(IWindow::immediate);
}

void ListBoxDControl::insertItems(const IString& value) {
  const std::uint32_t kept = position_;
  const std::vector<IString> all = pieces(value);
  for (std::size_t p = 0; p < all.size(); ++p) {
    IString data;
    IString text = prepared(all[p], data);
    unsigned long at = list_->count();
    // 1 keeps the items in ascending, 2 in descending order of their texts.
    if (sequence_ == 1) at = list_->addAscending(text);
    else if (sequence_ == 2) at = list_->addDescending(text);
    else {
      if (sequence_ == 3) at = position_ >= 1 ? std::min<unsigned long>(position_ - 1, list_->count()) : 0;
      list_->add(at, text);
    }
    if (hasItemData_) itemData_.insert(itemData_.begin() + static_cast<long>(std::min<std::size_t>(at, itemData_.size())), data);
    if (p + 1 < all.size()) ++position_;
  }
  position_ = kept;
}

void ListBoxDControl::search(const IString& value) {
  std::string wanted = strippedText(value);
  if (!caseSensitive_) wanted = lowered(wanted);
  const unsigned long count = list_->count();
  const unsigned long start = position_ >= 2 ? position_ - 1 : 0;
  position_ = 0;
  for (unsigned long n = 0; n < count; ++n) {
    const unsigned long i = (start + n) % count;
    std::string item = list_->itemText(i).str();
    if (!caseSensitive_) item = lowered(item);
    // 1: the item begins with the text, 2: holds it, otherwise: is it.
    const bool found = searchType_ == 1   ? item.compare(0, wanted.size(), wanted) == 0
                       : searchType_ == 2 ? item.find(wanted) != std::string::npos
                                          : item == wanted;
    if (found) {
      position_ = static_cast<std::uint32_t>(i + 1);
      return;
    }
  }
}

unsigned long firstSelectedItem(const IBaseListControl& list) {
  for (unsigned long i = 0; i < list.count(); ++i)
    if (list.isSelected(i)) return i + 1;
  return 0;
}

unsigned long selectedItemCount(const IBaseListControl& list) {
  unsigned long n = 0;
  for (unsigned long i = 0; i < list.count(); ++i)
    if (list.isSelected(i)) ++n;
  return n;
}

ITextDragDrop::TextSource selectedItemText(const IBaseListControl& list) {
  return [&list] {
    const unsigned long first = firstSelectedItem(list);
    return first ? list.itemText(first - 1) : IString();
  };
}

VUV_ATTR_TYPE listSelectionLinkType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "MINIMUM") || isNamed(name, "MAXIMUM") || isNamed(name, "INDEX") || isNamed(name, "VALUE"))
    return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

std::int32_t listSelectionLinkValue(const IBaseListControl& list, const char* name, VUV_ATTR_TYPE* type,
                                    void* value) {
  if (!value || !type || *type == controlkit::VUV_NONE || *type != listSelectionLinkType(name)) return 0;
  const unsigned long first = firstSelectedItem(list);
  if (isNamed(name, "STRING")) {
    if (!first) return 0;
    stringAt(value) = list.itemText(first - 1);
  } else if (isNamed(name, "MINIMUM")) {
    numberAt(value) = first ? 1 : 0;
  } else if (isNamed(name, "MAXIMUM")) {
    numberAt(value) = static_cast<std::int32_t>(selectedItemCount(list));
  } else if (isNamed(name, "INDEX")) {
    numberAt(value) = first ? static_cast<std::int32_t>(first - 1) : -1;
  } else {
    if (!first) return 0;
    const std::string text = list.itemText(first - 1).str();
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    numberAt(value) = static_cast<std::int32_t>(std::stoul(text));
  }
  return 1;
}

std::int32_t ListBoxDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  auto number = [&](auto v) {
    numberAt(value) = static_cast<std::int32_t>(v);
    return 0;
  };
  if (isNamed(name, "SELECTED")) return number(present() && list_->isSelected(position_ - 1) ? 1 : 0);
  if (isNamed(name, "GETITEM")) {
    if (!present()) {
      stringAt(value) = IString();
      return 6;
    }
    stringAt(value) = list_->itemText(position_ - 1);
    return 0;
  }
  if (isNamed(name, "INDEX")) return number(position_);
  if (isNamed(name, "FIRSTSEL")) return number(firstSelectedItem(*list_));
  if (isNamed(name, "COUNT")) return number(list_->count());
  if (isNamed(name, "DRAGENABLE")) return number(dragDrop_->dragEnabled());
  if (isNamed(name, "DROPENABLE")) return number(dragDrop_->dropEnabled());
  if (isNamed(name, "EXTSELECT")) return number(extended_ ? 1 : 0);
  if (isNamed(name, "MULTSELECT")) return number(multiple_ ? 1 : 0);
  if (isNamed(name, "NBROFSEL")) return number(selectedItemCount(*list_));
  if (isNamed(name, "REPAINT")) return number(updateEnabled_);
  if (isNamed(name, "SEQUENCE")) return number(sequence_);
  if (isNamed(name, "SEARCHTYPE")) return number(searchType_);
  if (isNamed(name, "SIZETOFIT")) return number(sizeToFit_);
  if (isNamed(name, "CASE")) return number(caseSensitive_);
  if (isNamed(name, "TOP")) return number(list_->position().y());
  if (isNamed(name, "HANDLE")) return number(list_->handle().asUnsigned());
  if (isNamed(name, "USEDELIM")) return number(splitItems_);
  if (isNamed(name, "ITEMDATA")) {
    if (!hasItemData_) stringAt(value) = IString();
    else if (position_ >= 1 && position_ <= itemData_.size()) stringAt(value) = itemData_[position_ - 1];
    return 0;
  }
  if (isNamed(name, "DELIMITER")) {
    stringAt(value) = IString(std::string(1, itemDelimiter_));
    return 0;
  }
  if (isNamed(name, "SELLIST")) {
    std::string list;
    char number6[24];
    for (unsigned long i = 0; i < list_->count(); ++i)
      if (list_->isSelected(i)) {
        std::snprintf(number6, sizeof number6, "%06lu", i + 1);
        list += number6;
      }
    stringAt(value) = IString(list);
    return 0;
  }
  return queryWindowAttribute(name, type, value);
}

std::int32_t ListBoxDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  const std::int32_t v = *type == controlkit::VUV_STRING ? 0 : numberAt(value);
  const auto n = static_cast<unsigned long>(v);
  const unsigned long count = list_->count();
  if (isNamed(name, "SETTOP")) {
    if (n < 1 || n > count) return 39;
    list_->setTopIndex(n - 1);
  } else if (isNamed(name, "ADDITEMEND")) {
    addItems(stringAt(value));
  } else if (isNamed(name, "INSERTITEM")) {
    insertItems(stringAt(value));
  } else if (isNamed(name, "SETITEM")) {
    if (!present()) return 6;
    list_->setItemText(position_ - 1, stringAt(value));
  } else if (isNamed(name, "INDEX")) {
    position_ = static_cast<std::uint32_t>(n);
  } else if (isNamed(name, "REMOVEITEM")) {
    if (n > count) return 6;
    if (n == 0) {
      list_->removeAll();
      itemData_.clear();
    } else {
      list_->remove(n - 1);
      if (n <= itemData_.size()) itemData_.erase(itemData_.begin() + static_cast<long>(n - 1));
    }
  } else if (isNamed(name, "DESELECT")) {
    if (n > count) return 6;
    // Deselecting runs in multiple selection; the list's own mode comes back after.
    if (!multiple_) list_->setMultipleSelection(true);
    if (n == 0) list_->deselectAll();
    else list_->select(n - 1, false);
    if (!multiple_) applySelectionMode();
    list_->refresh();
  } else if (isNamed(name, "SELECTITEM")) {
    if (n > count) return 6;
    if (n == 0) {
      if (multiple_ || extended_)
        for (unsigned long i = 0; i < count; ++i) list_->select(i);
    } else {
      list_->select(n - 1);
    }
  } else if (isNamed(name, "DRAGENABLE")) {
    enableDrag();
  } else if (isNamed(name, "DROPENABLE")) {
    enableDrop();
  } else if (isNamed(name, "REPAINT")) {
    // The list draws itself again only once drawing is back on.
    updateEnabled_ = v;
    if (QWidget* widget = list_->impl().widget) widget->setUpdatesEnabled(v != 0);
    if (v) list_->refresh(IWindow::immediate);
  } else if (isNamed(name, "SEQUENCE")) {
    sequence_ = static_cast<std::uint32_t>(n);
  } else if (isNamed(name, "REFRESH")) {
    if (v == 1) list_->refresh(IWindow::immediate);
  } else if (isNamed(name, "SEARCH")) {
    search(stringAt(value));
  } else if (isNamed(name, "SEARCHTYPE")) {
    searchType_ = static_cast<std::uint32_t>(n);
  } else if (isNamed(name, "SIZETOFIT")) {
    if (v == sizeToFit_) return 0;
    sizeToFit_ = v;
    fitHeight();
  } else if (isNamed(name, "CASE")) {
    caseSensitive_ = v;
  } else if (isNamed(name, "TOP")) {
    list_->moveTo(IPoint(list_->position().x(), v));
  } else if (isNamed(name, "SHOWTIPS")) {
    showTipText(list_->handle(), v);
  } else if (isNamed(name, "USEDELIM")) {
    splitItems_ = v;
  } else if (isNamed(name, "DELIMITER")) {
    const std::string& s = stringAt(value).str();
    if (!s.empty()) itemDelimiter_ = s[0];
  } else {
    code = setWindowAttribute(name, type, value);
    // A new font changes the items' height.
    if (code == 0 && (isNamed(name, "FONTBOLD") || isNamed(name, "FONTITALIC") || isNamed(name, "FONTNAME") ||
                      isNamed(name, "FONTSIZE")))
      fitHeight();
    return code;
  }
  return 0;
}

void ListBoxDControl::fitHeight() {
  if (!sizeToFit_) return;
  // The place of the items holds as many whole items as fit in it.
  const long area = static_cast<long>(list_->itemAreaHeight());
  const long item = static_cast<long>(list_->itemHeight());
  if (item <= 0 || area <= 0) return;
  const ISize size = list_->size();
  const long height = static_cast<long>(size.height()) + item * (area / item) - area;
  if (height > 0) list_->sizeTo(ISize(size.width(), static_cast<unsigned long>(height)));
}

void ListBoxDControl::applyStyle(std::uint32_t style) {
  // Without the no-integral-height style the list keeps whole items.
  sizeToFit_ = (style & kNoIntegralHeight) ? 0 : 1;
  fitHeight();
}

void ListBoxDControl::enableDrag() {
  dragDrop_->enableDrag(selectedItemText(*list_));
}

void ListBoxDControl::enableDrop() {
  // After DROP the dropped text becomes the last item (with an empty data entry).
  dragDrop_->enableDrop([this](const IString& text) {
    if (hasItemData_) itemData_.push_back(IString());
    list_->addAsLast(text);
  });
}

VUV_ATTR_TYPE ListBoxDControl::queryLinkAttributeType(const char* name) { return listSelectionLinkType(name); }

std::int32_t ListBoxDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  return listSelectionLinkValue(*list_, name, type, value);
}

void ListBoxDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  if (firstSelectedItem(*list_)) notifyNewTarget(this, target);
}

}  // namespace partrun
