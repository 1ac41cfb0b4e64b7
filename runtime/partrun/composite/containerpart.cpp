/*
 * Gives a program a container of items, shown as icons, as a tree or in columns, which it drives
 * through named attributes and which answers with routed events. queryAttribute and setAttribute
 * pass window-wide names on and apply many of the others to a current item (ITEMID) and a current
 * column (COLNUMBER) that the program chooses beforehand. The part owns the items and columns
 * while the control works with plain pointers to them, so an item leaves the control before it is
 * freed. Columns have to exist before items, because addItem matches an item's words to the
 * columns known at that moment. Notifications come in through two handlers and go out through the
 * fire methods, and quietTree_ holds back tree events while the part itself opens branches.
 */
#include "runtime/partrun/composite/containerpart.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "gui/controlkit/media/designcontainer.h"
#include "gui/controlkit/media/picturefile.h"
#include "gui/controlkit/subfile/subfiletoolbar.h"
#include "runtime/partrun/controls/choiceparts.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

// The names the part library gives the entries of the container's table.
constexpr AttributeEntry kContainerAttributes[] = {
    {"LABEL", kTextAttr, kBoth},        {"SELECTED", kULongAttr, kQuery},   {"PARTNAME", kTextAttr, kQuery},
    {"PARENTNAME", kTextAttr, kQuery},  {"VISIBLE", kULongAttr, kBoth},     {"BOTTOM", kLongAttr, kBoth},
    {"LEFT", kLongAttr, kBoth},         {"WIDTH", kLongAttr, kBoth},        {"HEIGHT", kLongAttr, kBoth},
    {"FOCUS", kULongAttr, kBoth},       {"ENABLED", kULongAttr, kBoth},     {"COLLAPSED", kULongAttr, kBoth},
    {"BACKCOLOR", kLongAttr, kBoth},    {"FORECOLOR", kLongAttr, kBoth},    {"SCROLLTO", kULongAttr, kSet},
    {"FIRSTSEL", kULongAttr, kQuery},   {"ADDITEM", kTextAttr, kSet},       {"ARRANGE", kULongAttr, kSet},
    {"BACKMIX", kTextAttr, kBoth},      {"EXPANDED", kULongAttr, kBoth},    {"COLNUMBER", kULongAttr, kSet},
    {"COUNT", kULongAttr, kQuery},      {"DESELECT", kULongAttr, kSet},     {"EDITITEM", kULongAttr, kSet},
    {"VISTITLE", kULongAttr, kSet},     {"FONTBOLD", kULongAttr, kBoth},    {"FONTITALIC", kULongAttr, kBoth},
    {"FONTNAME", kTextAttr, kBoth},     {"FONTSIZE", kULongAttr, kBoth},    {"FONTSTRIKE", kULongAttr, kBoth},
    {"FONTUNDER", kULongAttr, kBoth},   {"FOREMIX", kTextAttr, kBoth},      {"ITEMICON", kTextAttr, kQuery},
    {"NEWITEMID", kULongAttr, kQuery},  {"CELL", kTextAttr, kQuery},        {"ITEMTEXT", kTextAttr, kQuery},
    {"DISPLAYSET", kULongAttr, kSet},   {"INUSE", kULongAttr, kBoth},       {"VISTITLSEP", kULongAttr, kSet},
    {"PARENTID", kULongAttr, kQuery},   {"PARTTYPE", kTextAttr, kQuery},    {"ITEMID", kULongAttr, kBoth},
    {"REMOVEITEM", kULongAttr, kSet},   {"SELECTITEM", kULongAttr, kSet},   {"SETCELL", kTextAttr, kSet},
    {"SETICON", kTextAttr, kSet},       {"SETTEXT", kTextAttr, kSet},       {"CURSORTOP", kULongAttr, kSet},
    {"USERDATA", kTextAttr, kBoth},     {"VIEW", kULongAttr, kBoth},        {"DRAGDROP", kULongAttr, kBoth},
    {"MULTSELECT", kULongAttr, kSet},   {"CHILDCOUNT", kULongAttr, kQuery}, {"SPACING", kULongAttr, kBoth},
    {"TIPTEXT", kTextAttr, kSet},       {"REFRESH", kULongAttr, kSet},      {"CHILDREN", kTextAttr, kQuery},
    {"TOP", kLongAttr, kBoth},          {"HANDLE", kULongAttr, kQuery},     {"SHOWTIPS", kULongAttr, kSet},
    {"SORTUP", kULongAttr, kSet},       {"SORTDOWN", kULongAttr, kSet},     {"ITEMDELIM", kTextAttr, kBoth},
    {"ANCESTORS", kTextAttr, kQuery},   {"DELETEITEM", kULongAttr, kSet},
};

// The entry count is computed from the table, so a new attribute needs an entry above and a branch
// in queryAttribute or setAttribute, but no change here.
TControlBase gContainerDescriptor{
    "KAPESContainerControl", kContainerAttributes,
    static_cast<std::uint32_t>(sizeof kContainerAttributes / sizeof kContainerAttributes[0])};

// The columns' data: the item's text, its icon, or a slot of its values.
constexpr unsigned long kIconData = ContainerItem::kIconData, kIconSlotData = ContainerItem::kIconSlotData;

// A decimal number read up to its first character that is no digit; 0
// without a leading digit.
std::uint32_t decimalOf(const std::string& word) {
  // The digit test keeps out what strtoul would accept by itself, such as a sign: "12ab" gives 12,
  // "-5" gives 0. The 'x' stands in for an empty word, so that it fails the test too.
  return std::isdigit(static_cast<unsigned char>(word.empty() ? 'x' : word[0]))
             ? static_cast<std::uint32_t>(std::strtoul(word.c_str(), nullptr, 10))
             : 0;
}

// Item definitions are split at blanks, so a text of several words carries the delimiter in their
// place: with '_' as delimiter, "Red_apple" becomes "Red apple".
std::string withBlanks(std::string text, char delimiter) {
  std::replace(text.begin(), text.end(), delimiter, ' ');
  return text;
}

// The icon a file gives (an icon file, else a bitmap); null when none.
QImage iconOfFile(const IString& file) {
  // A null picture is the one sign of failure here, for an empty name as for a file that neither
  // loader can read; callers test isNull.
  if (file.empty()) return QImage();
  const std::string path = controlkit::resolvePicturePath(file.str());
  QImage icon = controlkit::loadIconFile(path);
  return icon.isNull() ? controlkit::loadBitmapFile(path) : icon;
}

bool givesIcon(const IString& file) { return !iconOfFile(file).isNull(); }

// Splits at runs of white space, so two blanks in a row make no empty word. A definition therefore
// cannot leave a position out by leaving it blank; the later words would move forward.
std::vector<std::string> wordsOf(const IString& text) {
  std::vector<std::string> words;
  std::istringstream in(text.str());
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

// Hands out the address of the one static descriptor; the caller does not own it.
TControl* containerControlDescriptor() { return &gContainerDescriptor; }

// ---- items ----------------------------------------------------------------------------

ContainerItem::ContainerItem(const IString& text, std::uint32_t itemId, std::uint32_t parent)
    : IContainerObject(text), id(itemId), parentId(parent) {}

// Text columns carry their slot number as data index (see addColumn). A column past kTextSlots can
// exist, but its cells show empty text.
IString ContainerItem::columnText(unsigned long dataIndex) const {
  if (dataIndex == IContainerColumn::iconTextData) return iconText();
  if (dataIndex < kTextSlots) return columnTexts[dataIndex];
  // Icon cells show no text.
  return IString();
}

// The lower bound is tested before the subtraction, which is unsigned and would wrap to a huge
// number for a smaller index.
QImage ContainerItem::columnIcon(unsigned long dataIndex) const {
  if (dataIndex == kIconData) return iconPicture_;
  if (dataIndex >= kIconSlotData && dataIndex - kIconSlotData < kIconSlots) return columnPictures_[dataIndex - kIconSlotData];
  return QImage();
}

// Loads first and stores afterwards, so a file that gives no icon leaves both the old name and the
// old picture in place. The name is kept beside the picture because ITEMICON and CELL answer with
// it.
bool ContainerItem::setIconFile(const IString& file) {
  QImage picture = iconOfFile(file);
  if (picture.isNull()) return false;
  iconFile = file;
  iconPicture_ = std::move(picture);
  return true;
}

// Name and picture change together or not at all; false means either a slot out of range or a file
// without an icon.
bool ContainerItem::setColumnIconFile(std::size_t slot, const IString& file) {
  QImage picture = iconOfFile(file);
  if (slot >= kIconSlots || picture.isNull()) return false;
  columnIcons[slot] = file;
  columnPictures_[slot] = std::move(picture);
  return true;
}

// ---- the control's notifications --------------------------------------------------------

class ContainerControlDControl::ContainerEventHandler : public IContainerHandler {
public:
  // Keeps a plain reference: the part owns this handler and detaches it in its destructor before
  // the control goes.
  explicit ContainerEventHandler(ContainerControlDControl& part) : part_(part) {}

protected:
  bool treeExpanded(IContainerEvent& e) override { return tree(e, true); }
  bool treeCollapsed(IContainerEvent& e) override { return tree(e, false); }
  bool selectedChanged(IContainerEvent& e) override {
    // The notification also comes for an item that loses its selection; only an item that is
    // selected now leads to SELECT.
    if (e.object() && part_.control().isSelected(e.object())) part_.fireSelect();
    return false;
  }
  // The Enter key's enter goes at once; a double click's when its button is released.
  bool enter(IContainerEvent&) override {
    // Keyboard enter has no button release to wait for. For the mouse, the pending mark is set
    // here and PressHandler fires ENTER through released, so that the program hears MOUSEUP first.
    if (part_.control().enterFromKeyboard()) return part_.fireEnter() == 1;
    part_.setEnterPending();
    return false;
  }
  bool columnSelected(IContainerEvent& e) override { return part_.fireColumnSelect(e.columnNumber()) == 1; }
  // A request that is not over an item passes null on, and firePopUp then reports item id 0.
  bool popUpMenuRequest(IContainerEvent& e) override {
    return part_.firePopUp(dynamic_cast<ContainerItem*>(e.object())) == 1;
  }

private:
  // Answers false whatever the program's actions returned, so the event counts as unhandled and an
  // action cannot stop the expanding or collapsing through its result.
  bool tree(IContainerEvent& e, bool expanded) {
    if (auto* item = dynamic_cast<ContainerItem*>(e.object())) part_.fireTreeEvent(item, expanded);
    return false;
  }
  ContainerControlDControl& part_;
};

// The part's own events; on the rows' first button, after MOUSEDOWN and
// MOUSEUP (whatever the actions answered), the press rule and the ENTER of
// a double click.
class ContainerControlDControl::PressHandler : public PartEventHandler {
public:
  PressHandler(ContainerControlDControl& part, unsigned kinds) : PartEventHandler(part.router(), kinds), part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // The base class runs first, so the program's MOUSEDOWN actions are over when the selection is
    // tested below: an item that such an action selects already counts as selected. The press rule
    // can turn the answer to true but not back to false.
    bool taken = PartEventHandler::dispatchHandlerEvent(event);
    if (event.eventId() == IMessageId::button1Down)
      taken = part_.pressedOnSelected(IMouseEvent(event).mousePosition()) || taken;
    else if (event.eventId() == IMessageId::button1Up)
      part_.released();
    return taken;
  }

private:
  ContainerControlDControl& part_;
};

// Both handlers are given the part while it is still being built, but they are attached to the
// control only in the body, when the control exists and has its name. The part starts as a tree.
// Exit events are not among the kinds listed here; attachOptionalHandlers adds them.
ContainerControlDControl::ContainerControlDControl(const PartSetting& s, const IRectangle& rect)
    : DControlBase(s.descriptor, s.partObject, s.parentName, s.partName, s.id, s.parentWindow, s.ownerWindow,
                   s.component),
      control_(std::make_unique<IContainerControl>(s.id, s.parentWindow, s.ownerWindow, rect)),
      handler_(std::make_unique<ContainerEventHandler>(*this)),
      events_(std::make_unique<PressHandler>(*this, kFocusEvents | kKeyEvents | kClickEvents | kMoveEvents |
                                                        kEnterEvents)) {
  control_->setObjectName(s.partName);
  setOwnWindow(control_.get());
  handler_->handleEventsFor(control_.get());
  events_->handleEventsFor(control_.get());
  control_->showTreeView();
}

// Until this has run, fireEnter answers 0 without routing anything, even though the press handler
// already listens for enter events.
void ContainerControlDControl::attachOptionalHandlers() {
  enterOn_ = true;
  attachEventHandler(kExitEvents);
}

// The order matters: the handlers go first, so that emptying the control sends nothing into a part
// being torn down. The control is then emptied and destroyed here in the body, while the items and
// columns it points to, which are members, still exist.
ContainerControlDControl::~ContainerControlDControl() {
  events_->stopHandlingEventsFor(control_.get());
  handler_->stopHandlingEventsFor(control_.get());
  control_->removeAllObjects();
  control_.reset();
}

// An empty text is ignored, so LABEL cannot clear the title; VISTITLE with 0 hides it. The text is
// kept in title_ even while hidden, and setting VISTITLE later shows it.
void ContainerControlDControl::setLabel(const IString& text) {
  if (text.empty()) return;
  title_ = labelText(component(), IString(strippedText(text)));
  if (titleShown_) control_->setTitle(title_);
}

// Numbers outside 1 to 4 leave the view as it was. view_ keeps the number itself because 1 and 4
// look the same in the control, yet VIEW has to answer with the one that was set.
void ContainerControlDControl::setView(std::uint32_t view) {
  if (view < 1 || view > 4) return;
  view_ = view;
  // Views 1 and 4 show the items as icons, 2 as a tree, 3 with columns.
  if (view == 2) control_->showTreeView();
  else if (view == 3) control_->showDetailsView();
  else control_->showIconView();
}

// Appends one column of kind 1 (item text), 2 (item icon), 3 (text value) or 4 (icon value); other
// kinds are ignored. Kinds 3 and 4 each take the next slot of their own series. Added in the order
// 1, 3, 2, 3, the columns give columnTypes_ "TSCS", and the two text columns read slots 0 and 1.
// slotOf works the slots out again from those letters, so columnTypes_ and the counters must grow
// together.
void ContainerControlDControl::addColumn(std::uint32_t kind, const IString& heading, std::uint32_t width,
                                         std::uint32_t headingStyle, std::uint32_t dataStyle) {
  if (kind < 1 || kind > 4) return;
  IString shown = heading;
  if (component() && isMessageReference(heading)) shown = component()->resolveText(IString(strippedText(heading)));
  // Headings of text columns may use the delimiter for blanks, as item texts do.
  if (kind == 1 || kind == 3) shown = IString(withBlanks(shown.str(), delimiter_));
  unsigned long data = IContainerColumn::iconTextData;
  char letter = 'T';
  if (kind == 2) data = kIconData, letter = 'C';
  else if (kind == 3) data = static_cast<unsigned long>(stringColumns_++), letter = 'S';
  else if (kind == 4) data = kIconSlotData + iconColumns_++, letter = 'I';
  const bool icons = kind == 2 || kind == 4;
  auto column =
      std::make_unique<IContainerColumn>(data, icons ? IContainerColumn::icons : IContainerColumn::texts);
  // An icon column's heading word names an icon file (as the designer's
  // column page keeps it), and so does any heading without the text-heading
  // bit: a file that gives an icon heads the column with it; any other word
  // is the heading's text.
  const bool iconHeading = icons || !(headingStyle & controlkit::AContainer::kTextHeading);
  // Looks the file up under the heading as it was given, not under the resolved text with blanks
  // put in, which need not be a file name any more.
  const QImage headingIcon = iconHeading ? iconOfFile(heading) : QImage();
  if (headingIcon.isNull()) column->setHeadingText(shown);
  else column->setHeadingIcon(headingIcon);
  column->setDataAlignment(controlkit::AContainer::dataAlignmentOf(dataStyle));
  control_->addColumn(column.get());
  // The new column is the last one and the control counts from 0, hence the count less 1. A width
  // of 0 leaves the control's own width.
  if (width) control_->setColumnWidth(control_->numberOfColumns() - 1, width);
  // The control was given a plain pointer; columns_ keeps the column alive for as long as the
  // control may use it.
  columns_.push_back(std::move(column));
  columnTypes_ += letter;
}

// Reads the words as id, text, icon file, parent id, then one word for each text or icon value
// column in column order. With columnTypes_ "TSCI" and '_' as delimiter, "7 Red_apple a.ico 3
// Fresh b.ico" makes item 7 "Red apple" under item 3, with "Fresh" in text slot 0 and b.ico in
// icon slot 0. Returns 0 without adding anything when the id is missing or 0.
int ContainerControlDControl::addItem(const IString& definition) {
  const std::vector<std::string> words = wordsOf(definition);
  const std::uint32_t id = words.empty() ? 0 : decimalOf(words[0]);
  if (id == 0) return 0;
  // The letters of the columns that take a word of their own.
  std::string valued;
  // Columns T and C show the item's own text and icon, which words 2 and 3 already gave, so they
  // take no further word.
  for (char c : columnTypes_)
    if (c == 'S' || c == 'I') valued += c;
  const std::string text = words.size() > 1 ? strippedText(IString(withBlanks(words[1], delimiter_))) : std::string();
  const std::uint32_t parentId = words.size() > 3 ? decimalOf(words[3]) : 0;
  auto item = std::make_unique<ContainerItem>(IString(text), id, parentId);
  // An icon file that cannot be loaded is passed over here and the item simply has no icon; only
  // the icons of value columns affect the result.
  if (words.size() > 2) item->setIconFile(IString(words[2]));
  int result = 1;
  std::size_t texts = 0, icons = 0;
  // Word 4 belongs to the first value column, word 5 to the second, and so on. Words beyond the
  // last value column are ignored, and missing words leave their cells empty.
  for (std::size_t w = 4; w < words.size() && w - 4 < valued.size(); ++w) {
    if (valued[w - 4] == 'S') {
      if (texts < ContainerItem::kTextSlots)
        item->columnTexts[texts] = IString(strippedText(IString(withBlanks(words[w], delimiter_))));
      ++texts;
    } else {
      // A file that gives no icon turns the result to 0, but the item is still added with its
      // other cells filled. Columns past kIconSlots are skipped without counting as a failure.
      if (icons < ContainerItem::kIconSlots && !item->setColumnIconFile(icons, IString(words[w]))) result = 0;
      ++icons;
    }
  }
  // A parent id that names no item gives null, so the item gets no parent in the control, while
  // its parentId, and with it PARENTID, keeps the number from the definition.
  ContainerItem* parent = parentId ? findItem(parentId) : nullptr;
  ContainerItem* made = item.get();
  items_.push_back(std::move(item));
  // For an id used twice the map leads to the newest item; the older one stays in the control and
  // in items_, but can no longer be reached by id.
  itemMap_[id] = made;
  control_->addObject(made, parent);
  // Open, so that children added under it show; the program hears no
  // EXPANDED of its own adding.
  quietTree_ = true;
  control_->expand(made);
  // The control opens no branch that had nothing below it yet.
  if (parent) control_->expand(parent);
  quietTree_ = false;
  if (control_->isVisible()) control_->refresh(made);
  return result;
}

// Null means that no item has this id. addItem refuses id 0, so a currentId_ of 0 stands for no
// current item, and the id of a deleted item likewise finds nothing.
ContainerItem* ContainerControlDControl::findItem(std::uint32_t id) const {
  auto it = itemMap_.find(id);
  return it == itemMap_.end() ? nullptr : it->second;
}

void ContainerControlDControl::deleteTree(ContainerItem* item) {
  std::vector<IContainerObject*> gone{item};
  // Collects the whole branch level by level, before the control forgets who belongs to whom. The
  // list grows while it is walked, so the loop goes by index. For item 1 with children 2 and 3,
  // and 4 below 2, it becomes 1, 2, 3, 4.
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (IContainerObject* child : control_->childrenOf(gone[i])) gone.push_back(child);
  control_->removeObject(item);
  for (IContainerObject* object : gone) {
    auto* each = static_cast<ContainerItem*>(object);
    auto mapped = itemMap_.find(each->id);
    // With a repeated id the map may lead to another item that stays; its entry is erased only if
    // it points to the item being deleted.
    if (mapped != itemMap_.end() && mapped->second == each) itemMap_.erase(mapped);
    // This frees the item, so nothing may use the pointer afterwards, not even the argument that
    // deleteTree was called with.
    items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == each; }),
                 items_.end());
  }
}

// The control is emptied first, since clearing items_ frees the objects it points to.
void ContainerControlDControl::deleteAll() {
  control_->removeAllObjects();
  itemMap_.clear();
  items_.clear();
}

void ContainerControlDControl::fireTreeEvent(ContainerItem* item, bool expanded) {
  if (quietTree_) return;
  // Makes the item current before the event goes out, so that the program's actions can read
  // ITEMTEXT or CELL of the branch at once. While quietTree_ is set, the current item stays
  // unchanged too.
  currentId_ = item->id;
  VValueEvent event(expanded ? "EXPANDED" : "COLLAPSED", IEvent(control_.get(), 0, 0, 0));
  routeEvent(event);
}

// An item already selected causes no second SELECT, so repeating SELECTITEM is silent.
void ContainerControlDControl::select(ContainerItem* item) {
  if (control_->isSelected(item)) return;
  control_->setSelected(item);
  fireSelect();
}

// Unlike the tree events, this leaves currentId_ alone; FIRSTSEL gives the id of the first
// selected item.
void ContainerControlDControl::fireSelect() {
  VValueEvent event("SELECT", IEvent(control_.get(), 0, 0, 0));
  routeEvent(event);
}

// True only for a press on an item that is already selected; PressHandler then reports the press
// as taken. A press on empty space gives false.
bool ContainerControlDControl::pressedOnSelected(const IPoint& at) {
  IContainerObject* under = control_->objectAt(at);
  return under && control_->isSelected(under);
}

void ContainerControlDControl::released() {
  if (!enterPending_) return;
  // Cleared before the event goes out, so that a button release arriving while the ENTER actions
  // run does not fire it again.
  enterPending_ = 0;
  fireEnter();
}

namespace {

// A heading chosen, as the subfile's column event carries it: "COLNUMBER"
// the window event's first parameter, "INDEX" its second, both unsigned.
// Programs written when the container gave the column signed still get it
// when they ask for a signed number.
class ColumnSelectEvent : public controlkit::VEvent {
public:
  explicit ColumnSelectEvent(const IEvent& windowEvent) : VEvent("COLSELECT"), event_(windowEvent) {}
  IEvent& event() override { return event_; }
  // Returns 1 when a value was stored and 0 otherwise: for a null place, an unknown name or a type
  // other than the attribute's own. The one exception is COLNUMBER asked for as VUV_LONG; INDEX
  // asked for that way gives 0.
  std::int32_t queryAttributeValue(const char* name, const controlkit::VUV_ATTR_TYPE& type, void* value) override {
    const controlkit::VUV_ATTR_TYPE own = queryAttributeType(name);
    const bool signedColumn =
        type == controlkit::VUV_LONG && own == controlkit::VUV_ULONG && isNamed(name, "COLNUMBER");
    if (!value || own == controlkit::VUV_NONE || (type != own && !signedColumn)) return 0;
    if (own == controlkit::VUV_STRING) stringAt(value) = IString(queryEventName());
    else
      numberAt(value) = static_cast<std::int32_t>(
          (isNamed(name, "COLNUMBER") ? event_.parameter1() : event_.parameter2()).asUnsignedLong());
    return 1;
  }
  // The type given here is the one that queryAttributeValue insists on, so both have to know the
  // same names.
  controlkit::VUV_ATTR_TYPE queryAttributeType(const char* name) override {
    if (isNamed(name, "COLNUMBER") || isNamed(name, "INDEX")) return controlkit::VUV_ULONG;
    return isNamed(name, "EVENTNAME") ? controlkit::VUV_STRING : controlkit::VUV_NONE;
  }

private:
  IEvent event_;
};

}  // namespace

bool ContainerControlDControl::takesAnyValue(const char* name) const { return isNamed(name, "ARRANGE"); }

// The column travels as the event's first parameter and is read as COLNUMBER; INDEX is 0 for a
// container. currentColumn_ does not follow the heading that was chosen.
std::int32_t ContainerControlDControl::fireColumnSelect(unsigned long column) {
  ColumnSelectEvent event(IEvent(control_.get(), controlkit::GridEvent::columnSelect, column, 0));
  return routeEvent(event);
}

std::int32_t ContainerControlDControl::fireEnter() {
  if (!enterOn_) return 0;
  VValueEvent event("ENTER", IEvent(control_.get(), 0, 0, 0));
  return routeEvent(event);
}

std::int32_t ContainerControlDControl::firePopUp(ContainerItem* item) {
  // Selecting comes first, so the program hears SELECT before POPUP and its menu actions find the
  // item selected.
  if (item) select(item);
  // The request's place is in the control.
  const IPoint origin = desktopOrigin(control_.get());
  // The event wants the place on the desktop: with the control's origin at (100, 200) and the
  // request at (15, 30), it carries (115, 230), and the origin beside it.
  const IPoint at = control_->popUpPosition();
  VSubfilePopUpEvent event("POPUP", IEvent(control_.get(), 0, item ? item->id : 0, 0),
                           IPoint(origin.x() + at.x(), origin.y() + at.y()), origin);
  return routeEvent(event);
}

// Counts the columns of the same letter that stand before this one. In "TSCSI", column 4 is an S
// with one S before it, which makes slot 1, and column 5 is the first I, slot 0. Columns count
// from 1, and the caller must have checked the range.
std::size_t ContainerControlDControl::slotOf(std::size_t column) const {
  const char letter = columnTypes_[column - 1];
  return static_cast<std::size_t>(std::count(columnTypes_.begin(), columnTypes_.begin() + static_cast<long>(column - 1), letter));
}

// Reads the cell where the current item and current column meet; 6 means that one of them is
// missing. A value column past the last slot reads as empty text and still answers 0.
std::int32_t ContainerControlDControl::readCell(IString& value) {
  ContainerItem* item = findItem(currentId_);
  if (!item || currentColumn_ < 1 || currentColumn_ > columnTypes_.size()) return 6;
  const std::size_t k = slotOf(currentColumn_);
  switch (columnTypes_[currentColumn_ - 1]) {
    case 'T': value = item->iconText(); break;
    case 'C': value = item->iconFile; break;
    case 'S': value = k < ContainerItem::kTextSlots ? item->columnTexts[k] : IString(); break;
    default: value = k < ContainerItem::kIconSlots ? item->columnIcons[k] : IString(); break;
  }
  return 0;
}

// The counterpart of readCell: 6 without a current item or column, 39 for a file that gives no
// icon. A failed write leaves the cell as it was and skips the refresh.
std::int32_t ContainerControlDControl::writeCell(const IString& value) {
  ContainerItem* item = findItem(currentId_);
  if (!item || currentColumn_ < 1 || currentColumn_ > columnTypes_.size()) return 6;
  const std::size_t k = slotOf(currentColumn_);
  switch (columnTypes_[currentColumn_ - 1]) {
    case 'T': item->setIconText(value); break;
    case 'C':
      if (!item->setIconFile(value)) return 39;
      break;
    case 'S':
      if (k < ContainerItem::kTextSlots) item->columnTexts[k] = value;
      break;
    default:
      // The file is tested apart from the slot, so 39 speaks of the file alone. For a column past
      // kIconSlots nothing is stored and the answer is 0, as with text columns.
      if (!givesIcon(value)) return 39;
      item->setColumnIconFile(k, value);
      break;
  }
  control_->refresh(item);
  return 0;
}

// Sorts by the text of the column, an icon column by its file names. Comparison goes character by
// character, so "10" comes before "9" and, in ASCII, "Z" before "a". A column number out of range
// does nothing.
void ContainerControlDControl::sortBy(std::uint32_t column, bool descending) {
  if (column == 0 || column > columnTypes_.size()) return;
  const char letter = columnTypes_[column - 1];
  const std::size_t k = letter == 'S' || letter == 'I' ? slotOf(column) : 0;
  auto key = [&](IContainerObject* object) -> std::string {
    auto* item = static_cast<ContainerItem*>(object);
    switch (letter) {
      case 'C': return item->iconFile.str();
      case 'I': return k < ContainerItem::kIconSlots ? item->columnIcons[k].str() : std::string();
      case 'S': return k < ContainerItem::kTextSlots ? item->columnTexts[k].str() : std::string();
      default: return item->iconText().str();
    }
  };
  // Every level in its own order: the children of each item, the top level
  // first. Moving an item closes it: the open ones are opened again.
  std::vector<IContainerObject*> parents{nullptr}, open;
  // The open items are noted before the first move, because moving closes them. Null at the head
  // of parents stands for the top level.
  for (IContainerObject* object : control_->allObjects()) {
    parents.push_back(object);
    if (control_->isOpen(object)) open.push_back(object);
  }
  for (IContainerObject* parent : parents) {
    std::vector<IContainerObject*> children = control_->childrenOf(parent);
    std::stable_sort(children.begin(), children.end(), [&](IContainerObject* a, IContainerObject* b) {
      // Descending order swaps the operands instead of reversing the result, so items with equal
      // keys keep their present order in both directions.
      return descending ? key(b) < key(a) : key(a) < key(b);
    });
    IContainerObject* after = nullptr;
    for (IContainerObject* child : children) {
      // Null for the place before means first among the siblings; after that each child goes
      // behind the one just moved, which builds the sorted order from the front.
      control_->moveObjectTo(child, after, parent);
      after = child;
    }
  }
  // The program did not open these branches, so it gets no EXPANDED for them and its current item
  // stays.
  quietTree_ = true;
  for (IContainerObject* object : open) control_->expand(object);
  quietTree_ = false;
}

// A blank follows every id, the last one included: items 3 and 7 give "3 7 ". ANCESTORS builds its
// own list and drops that last blank.
std::string ContainerControlDControl::idList(const std::vector<IContainerObject*>& objects) const {
  std::string ids;
  for (IContainerObject* object : objects) ids += std::to_string(static_cast<ContainerItem*>(object)->id) + " ";
  return ids;
}

// Answers 0 on success and 6 when the attribute needs a current item and there is none.
// Window-wide names are handed on before the container's own access check.
std::int32_t ContainerControlDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  static constexpr const char* kWindowNames[] = {"PARTNAME", "PARENTNAME", "PARTTYPE", "USERDATA", "VISIBLE",
                                                 "BOTTOM", "LEFT", "WIDTH", "HEIGHT", "FOCUS", "ENABLED",
                                                 "BACKCOLOR", "FORECOLOR", "BACKMIX", "FOREMIX", "FONTBOLD",
                                                 "FONTITALIC", "FONTNAME", "FONTSIZE", "FONTSTRIKE", "FONTUNDER"};
  for (const char* n : kWindowNames)
    if (isNamed(name, n)) return queryWindowAttribute(name, type, value);
  const std::int32_t code = checkQueryAccess(name, type);
  // Without a place for the value, the call ends with the result of the access check, before
  // anything reads through the pointer.
  if (code != 0 || !value) return code;
  ContainerItem* current = findItem(currentId_);
  // CHILDCOUNT and CHILDREN are left out on purpose of this test: without a current item they pass
  // null to childrenOf and so describe the top level. EXPANDED copes as well and gives 0, where
  // COLLAPSED answers 6.
  const bool onItem = isNamed(name, "SELECTED") || isNamed(name, "COLLAPSED") || isNamed(name, "ITEMICON") ||
                      isNamed(name, "ITEMTEXT") || isNamed(name, "INUSE") || isNamed(name, "PARENTID");
  if (onItem && !current) return 6;
  if (isNamed(name, "LABEL")) stringAt(value) = title_;
  else if (isNamed(name, "SELECTED")) numberAt(value) = control_->isSelected(current) ? 1 : 0;
  else if (isNamed(name, "COLLAPSED")) numberAt(value) = control_->isExpanded(current) ? 0 : 1;
  else if (isNamed(name, "FIRSTSEL")) {
    // Stays 0 when nothing is selected, which cannot be mistaken for an item since no item has id
    // 0.
    numberAt(value) = 0;
    for (IContainerObject* object : control_->allObjects())
      if (control_->isSelected(object)) {
        numberAt(value) = static_cast<std::int32_t>(static_cast<ContainerItem*>(object)->id);
        break;
      }
  } else if (isNamed(name, "EXPANDED"))
    numberAt(value) = control_->isTreeView() && current && control_->isExpanded(current) ? 1 : 0;
  else if (isNamed(name, "COUNT")) numberAt(value) = static_cast<std::int32_t>(control_->objectCount());
  else if (isNamed(name, "ITEMICON")) stringAt(value) = current->iconFile;
  else if (isNamed(name, "NEWITEMID")) numberAt(value) = static_cast<std::int32_t>(nextItemId());
  else if (isNamed(name, "CELL")) return readCell(stringAt(value));
  else if (isNamed(name, "ITEMTEXT")) stringAt(value) = current->iconText();
  else if (isNamed(name, "INUSE")) numberAt(value) = control_->isInUse(current) ? 1 : 0;
  else if (isNamed(name, "PARENTID")) numberAt(value) = static_cast<std::int32_t>(current->parentId);
  else if (isNamed(name, "ITEMID")) numberAt(value) = static_cast<std::int32_t>(currentId_);
  else if (isNamed(name, "VIEW")) numberAt(value) = static_cast<std::int32_t>(view_);
  else if (isNamed(name, "DRAGDROP")) numberAt(value) = control_->isDragDropEnabled() ? 1 : 0;
  else if (isNamed(name, "CHILDCOUNT")) numberAt(value) = static_cast<std::int32_t>(control_->childrenOf(current).size());
  else if (isNamed(name, "SPACING")) numberAt(value) = static_cast<std::int32_t>(control_->lineSpacing());
  else if (isNamed(name, "CHILDREN")) stringAt(value) = IString(idList(control_->childrenOf(current)));
  else if (isNamed(name, "ITEMDELIM")) stringAt(value) = IString(std::string(1, delimiter_));
  else if (isNamed(name, "ANCESTORS")) {
    std::string ids;
    // Climbs from the nearest parent to the top: for item 9 below 4 below 1 the list is "4 1". It
    // follows the control's tree, not the parentId numbers. Without a current item it is empty.
    for (IContainerObject* up = current ? control_->parentOf(current) : nullptr; up; up = control_->parentOf(up))
      ids += std::to_string(static_cast<ContainerItem*>(up)->id) + " ";
    if (!ids.empty()) ids.pop_back();
    stringAt(value) = IString(ids);
  } else queryTopAndHandle(*control_, name, value);
  return 0;
}

// Checks in a fixed order: window-wide names first, then access, then the current item, then the
// item named by the value. The branches further down rely on this and use current and named
// without testing them again where a test above covers them. Results are 0 for done, 6 for a
// missing item or an unsuitable cell or view, and 39 for a value that cannot be used.
std::int32_t ContainerControlDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  static constexpr const char* kWindowNames[] = {"USERDATA", "VISIBLE", "BOTTOM", "LEFT", "WIDTH", "HEIGHT",
                                                 "FOCUS", "ENABLED", "BACKCOLOR", "FORECOLOR", "BACKMIX",
                                                 "FOREMIX", "FONTBOLD", "FONTITALIC", "FONTNAME", "FONTSIZE",
                                                 "FONTSTRIKE", "FONTUNDER", "TIPTEXT"};
  for (const char* n : kWindowNames)
    if (isNamed(name, n)) {
      const std::int32_t code = setWindowAttribute(name, type, value);
      // A new place or size shows at once.
      if (code == 0 && (isNamed(name, "BOTTOM") || isNamed(name, "LEFT") || isNamed(name, "WIDTH") ||
                        isNamed(name, "HEIGHT")))
        control_->IWindow::refresh(IWindow::immediate);
      return code;
    }
  const std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  // A function rather than a variable, because the value of a text attribute is no number; it may
  // be called only once the name shows that the value is numeric.
  const auto number = [&] { return static_cast<std::uint32_t>(numberAt(value)); };
  ContainerItem* current = findItem(currentId_);
  const bool onItem = isNamed(name, "COLLAPSED") || isNamed(name, "INUSE") || isNamed(name, "SETICON") ||
                      isNamed(name, "SETTEXT");
  if (onItem && !current) return 6;
  // For these the value is an item id. In DESELECT, REMOVEITEM and DELETEITEM, 0 means all items
  // instead, so named stays null and the branches below take that as the sign.
  const bool byId = isNamed(name, "SCROLLTO") || isNamed(name, "SELECTITEM") || isNamed(name, "EDITITEM") ||
                    ((isNamed(name, "DESELECT") || isNamed(name, "REMOVEITEM") || isNamed(name, "DELETEITEM")) &&
                     number() != 0);
  ContainerItem* named = byId ? findItem(number()) : nullptr;
  if (byId && !named) return isNamed(name, "SCROLLTO") ? 39 : 6;
  if (isNamed(name, "LABEL")) setLabel(stringAt(value));
  else if (isNamed(name, "COLLAPSED")) {
    if (number()) control_->collapse(current);
    else control_->expand(current);
  } else if (isNamed(name, "SCROLLTO")) control_->scrollToObject(named);
  else if (isNamed(name, "ADDITEM")) return addItem(stringAt(value)) ? 0 : 39;
  else if (isNamed(name, "EXPANDED")) {
    // In the other views the request counts as done and changes nothing.
    if (!control_->isTreeView()) return 0;
    // Works on the current item, or on all items when there is none. The value 1 expands; other
    // values collapse.
    std::vector<IContainerObject*> which{current};
    if (!current) which = control_->allObjects();
    for (IContainerObject* object : which) {
      if (number() == 1) control_->expand(object);
      else control_->collapse(object);
    }
  } else if (isNamed(name, "COLNUMBER")) {
    // A number out of range leaves the current column as it was. CELL, SETCELL and EDITITEM use
    // this column.
    if (number() < 1 || number() > columnTypes_.size()) return 39;
    currentColumn_ = number();
  } else if (isNamed(name, "DESELECT")) {
    // Clearing the whole selection is offered in the details view only; elsewhere DESELECT with 0
    // answers 6.
    if (named) control_->setSelected(named, false);
    else if (control_->isDetailsView()) control_->deselectAll();
    else return 6;
  } else if (isNamed(name, "EDITITEM")) {
    if (control_->isDetailsView()) {
      // A cell of an icon column has no text to edit.
      if (currentColumn_ < 1 || currentColumn_ > control_->numberOfColumns() ||
          columnTypes_[currentColumn_ - 1] == 'C' || columnTypes_[currentColumn_ - 1] == 'I')
        return 6;
      // The program counts columns from 1, the control from 0.
      control_->editObject(named, currentColumn_ - 1);
    } else {
      control_->editObject(named);
    }
  } else if (isNamed(name, "VISTITLE") || isNamed(name, "VISTITLSEP")) {
    // Both names set the same switch. Hiding gives the control an empty title, while title_ keeps
    // the text for the next time.
    titleShown_ = number() != 0;
    control_->setTitle(titleShown_ ? title_ : IString());
  } else if (isNamed(name, "INUSE")) control_->setInUse(current, number() != 0);
  else if (isNamed(name, "ITEMID")) currentId_ = number();
  else if (isNamed(name, "REMOVEITEM") || isNamed(name, "DELETEITEM")) {
    if (named) {
      // DELETEITEM selects the item first, so the program hears SELECT while the item still
      // exists; REMOVEITEM takes it away without that event.
      if (isNamed(name, "DELETEITEM")) select(named);
      deleteTree(named);
    } else {
      deleteAll();
      // Emptying through DELETEITEM also puts nextId_ and currentId_ back to 0; through REMOVEITEM
      // both keep their values.
      if (isNamed(name, "DELETEITEM")) nextId_ = currentId_ = 0;
    }
  } else if (isNamed(name, "SELECTITEM")) select(named);
  else if (isNamed(name, "SETCELL")) return writeCell(stringAt(value));
  else if (isNamed(name, "SETICON")) {
    if (!current->setIconFile(stringAt(value))) return 39;
    control_->refresh(current);
  } else if (isNamed(name, "SETTEXT")) {
    current->setIconText(stringAt(value));
    control_->refresh(current);
  } else if (isNamed(name, "CURSORTOP")) {
    // The value 1 scrolls to the last item and other values to the first. An empty container has
    // neither, so nothing happens.
    const std::vector<IContainerObject*> all = control_->allObjects();
    if (!all.empty()) control_->scrollToObject(number() == 1 ? all.back() : all.front());
  } else if (isNamed(name, "VIEW")) setView(number());
  else if (isNamed(name, "DRAGDROP")) control_->enableDragDrop(number() != 0);
  else if (isNamed(name, "MULTSELECT")) control_->setMultipleSelection(number() != 0);
  // The space between the rows, and how far the tree's levels stand in.
  else if (isNamed(name, "SPACING")) control_->setLineSpacing(number());
  else if (isNamed(name, "DISPLAYSET")) control_->setTreeIndent(number());
  else if (isNamed(name, "REFRESH")) {
    if (number() == 1) control_->IWindow::refresh(IWindow::immediate);
  } else if (isNamed(name, "TOP")) {
    // Sets only the vertical place and keeps the horizontal one. TOP is not among the window-wide
    // names above, so it does its own immediate refresh.
    control_->moveTo(IPoint(control_->position().x(), numberAt(value)));
    control_->IWindow::refresh(IWindow::immediate);
  }
  else if (isNamed(name, "SHOWTIPS")) showTipText(control_->handle(), numberAt(value) != 0 ? 1 : 0);
  else if (isNamed(name, "SORTUP") || isNamed(name, "SORTDOWN")) sortBy(number(), isNamed(name, "SORTDOWN"));
  else if (isNamed(name, "ITEMDELIM")) {
    // Only the first character counts, and an empty text keeps the old delimiter. Items and
    // headings already added do not change, since their delimiters were turned into blanks when
    // they were added.
    if (!stringAt(value).empty()) delimiter_ = stringAt(value).str()[0];
  }
  // ARRANGE (1 to 3; other values do nothing): every view, the icons too,
  // keeps its items in their rows in order, so there is nothing to move.
  return 0;
}

}  // namespace partrun
