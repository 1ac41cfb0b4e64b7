/*
 * Carries the behaviour that parts share: colour conversion, links to other parts, attribute reads
 * and writes, tip text and the link event. An attribute call first maps its name to the tables'
 * spelling, then passes an access check and, for a write, a value check, and only then touches the
 * stored fields or the window. The checks answer 0 for success, 2 for an unknown name, 38 for a
 * forbidden direction, 28 for a wrong type and 39 for a refused value. Constructor and destructor
 * keep a registry of live parts, which link events consult before they read their sender.
 */
#include "runtime/partrun/dynamic/dcontrolbase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "platform/classlib/gui/iframe.h"
#include "runtime/partrun/descriptors.h"
#include "runtime/partrun/dynamic/deferred.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/dynamic/namepack.h"

namespace partrun {

namespace {

// A colour's position here is its number in BACKCOLOR and FORECOLOR, so the order must not change.
// The rows all differ, so an exact colour finds its own number again: 3 gives 255, 0, 0, which
// maps back to 3.
constexpr unsigned char kStandardColors[16][3] = {
    {255, 255, 255}, {0, 0, 0},     {0, 0, 255},   {255, 0, 0},   {255, 0, 255},   {0, 255, 0},
    {0, 255, 255},   {255, 255, 0}, {128, 128, 128}, {0, 0, 128}, {128, 0, 0},     {128, 0, 128},
    {0, 128, 0},     {0, 128, 128}, {128, 128, 0}, {192, 192, 192}};

// Every live part of the library, so that a part's window leaves the link
// lists of the others when it goes and a link event never names a freed part.
std::set<const controlkit::DControl*>& liveParts() {
  // Built on first use, so a part constructed during static initialization still finds it ready.
  // It holds addresses and owns nothing.
  static std::set<const controlkit::DControl*> parts;
  return parts;
}

// Bars and blanks separate alike, and runs of them count as one: "MAIN|LIST" and " MAIN  LIST "
// both give MAIN and LIST. With `exactlyTwo` a third word fails the call; without it further words
// are ignored. On failure the two results are left as they were.
bool splitSpec(const IString& spec, std::string& window, std::string& part, bool exactlyTwo) {
  std::string text = spec.str();
  std::replace(text.begin(), text.end(), '|', ' ');
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t b = text.find_first_not_of(' ', pos);
    // Only separators are left, so trailing blanks or bars add no empty word.
    if (b == std::string::npos) break;
    std::size_t e = text.find(' ', b);
    if (e == std::string::npos) e = text.size();
    words.push_back(text.substr(b, e - b));
    pos = e;
  }
  if (exactlyTwo ? words.size() != 2 : words.size() < 2) return false;
  window = words[0];
  part = words[1];
  return true;
}



}  // namespace

// The mask keeps any number inside the table: 17 gives entry 1, and -1 converted to unsigned gives
// entry 15.
IColor colorFromIndex(unsigned long index) {
  const unsigned char* rgb = kStandardColors[index & 15];
  return IColor(rgb[0], rgb[1], rgb[2]);
}

// The table entry with the least sum of component differences; the first
// of equally near entries wins.
unsigned long nearestColorIndex(const IColor& color) {
  unsigned long best = 0;
  // Above the largest possible sum, 3 * 255 = 765, so the first entry always replaces it.
  long bestDistance = 10000;
  for (unsigned long i = 0; i < 16; ++i) {
    long distance = std::labs(long(kStandardColors[i][0]) - color.redMix()) +
                    std::labs(long(kStandardColors[i][1]) - color.greenMix()) +
                    std::labs(long(kStandardColors[i][2]) - color.blueMix());
    // The strict comparison is what lets the earlier entry win a tie: 64, 64, 64 lies 192 from
    // both entry 1 and entry 8, and the answer is 1.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// Colons and blanks both separate the three numbers; each word is read as
// strtoul reads it (up to its first non-digit), a missing one is 0, and the
// low 8 bits are the component. The caller's text keeps its colons as blanks.
int parseRGBString(IString& text, IColor& color) {
  std::string words = text.c_str();
  std::replace(words.begin(), words.end(), ':', ' ');
  text = IString(words);
  // Example: "300:16" leaves 300, 16 and 0 here, and the masks below make that 44, 16, 0.
  unsigned long part[3] = {0, 0, 0};
  std::size_t at = 0;
  for (unsigned long& value : part) {
    at = words.find_first_not_of(' ', at);
    if (at == std::string::npos) break;
    std::size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    value = std::strtoul(words.substr(at, end - at).c_str(), nullptr, 10);
    at = end;
  }
  color = IColor(static_cast<unsigned char>(part[0] & 0xFF), static_cast<unsigned char>(part[1] & 0xFF),
                 static_cast<unsigned char>(part[2] & 0xFF));
  return 1;
}

// Writes the colon form that parseRGBString reads back, such as "0:0:255" for blue.
void formatRGBString(const IColor& color, IString& text) {
  text = IString(std::to_string(color.redMix()) + ":" + std::to_string(color.greenMix()) + ":" +
                 std::to_string(color.blueMix()));
}

void repaintWithParent(IWindow& window) {
  window.refresh(IWindow::immediate);
  if (IWindow* parent = window.parent()) parent->refresh(window.rect(), true);
}

// Posts, so the receiver runs later and the sender may be gone by then; VLinkHandler checks for
// that. The answer is 1 even when links are off or there is no window, so it does not prove
// delivery.
std::int32_t PartLinkList::notify(IWindow* window, std::uintptr_t parameter) {
  if (enabled_ == 1 && window) window->postEvent(kLinkEvent, 0, IEventData(reinterpret_cast<void*>(parameter)));
  return 1;
}

// Sends instead of posting: each receiver has finished before the next one is told.
std::int32_t PartLinkList::notifyAll(std::uintptr_t parameter) {
  if (enabled_ != 1) return 1;
  // A receiving part may change the list while it handles the event.
  std::vector<IWindow*> targets = windows_;
  // Walks the copy but asks the current list before each send. A window that an earlier receiver
  // removed is skipped, and one added meanwhile waits for the next notification.
  for (IWindow* window : targets)
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end())
      window->sendEvent(kLinkEvent, 0, IEventData(reinterpret_cast<void*>(parameter)));
  return 1;
}

void PartLinkList::remove(IWindow* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

// Needs router_, which the constructor makes, and must come before attachEventHandler, which does
// nothing without a window. A null window still gets a fresh link handler, attached to nothing,
// while the help and create/destroy handlers stay as they are.
void DControlBase::setOwnWindow(IWindow* window) {
  ownWindow_ = window;
  linkHandler_ = std::make_unique<VLinkHandler>(router_.get());
  if (window) {
    linkHandler_->handleEventsFor(window);
    helpHandler_ = std::make_unique<VHelpHandler>(*window, windowId_);
    helpHandler_->handleEventsFor(window);
    createDestroy_ = std::make_unique<controlkit::VCreateDestroyHandler>(router_.get());
    createDestroy_->handleEventsFor(window);
  }
}

void DControlBase::attachEventHandler(unsigned kinds) {
  // The bit test asks whether `kinds` adds anything. With 5 held, a call with 4 returns here,
  // while a call with 2 goes on to build a handler for 7.
  if (!ownWindow_ || (eventHandler_ && (eventKinds_ | kinds) == eventKinds_)) return;
  // A later call widens the kinds the part routes: one handler serves them all.
  if (eventHandler_) eventHandler_->stopHandlingEventsFor(ownWindow_);
  eventKinds_ |= kinds;
  // The assignment destroys the former handler, which is why it was detached from the window
  // first.
  eventHandler_ = std::make_unique<PartEventHandler>(router_.get(), eventKinds_);
  eventHandler_->handleEventsFor(ownWindow_);
}

// The descriptor and the component may be null; the methods below test for both. The part's own
// window is not known yet and arrives through setOwnWindow.
DControlBase::DControlBase(TControl* descriptor, PartObject* partObject, const IString& parentName,
                           const IString& partName, std::uint32_t windowId, IWindow* parentWindow,
                           IWindow* ownerWindow, ComponentObject* component)
    : partName_(partName), parentName_(parentName), windowId_(windowId), parentWindow_(parentWindow),
      ownerWindow_(ownerWindow), component_(component),
      router_(std::make_unique<controlkit::EventRouter>(parentName, partName, partObject, component)),
      descriptor_(descriptor), partObject_(partObject) {
  // Registered in the body, after every member is built, so a failure in the initializers leaves
  // no stale address behind.
  liveParts().insert(this);
}

DControlBase::~DControlBase() {
  // Must come first: the loop below calls into every registered part, and this one is already
  // being destroyed.
  liveParts().erase(this);
  // Done while router_ still exists; the member is freed after this body ends.
  forgetPointerPart(router_.get());
  // The part's window may stand in other parts' link lists; take it out
  // of every one before the window goes.
  if (ownWindow_) {
    for (const controlkit::DControl* other : liveParts())
      const_cast<controlkit::DControl*>(other)->removeLinkWindow(ownWindow_);
  }
}

std::size_t DControlBase::liveCount() { return liveParts().size(); }

DControlBase* DControlBase::partOfWindow(const IWindow* window) {
  // Without this test a null argument would match a part whose ownWindow_ is null.
  if (!window) return nullptr;
  for (const controlkit::DControl* part : liveParts()) {
    auto* base = const_cast<DControlBase*>(dynamic_cast<const DControlBase*>(part));
    if (base && base->ownWindow_ == window) return base;
  }
  return nullptr;
}

// Compares the address and never reads through it, so a pointer to a freed part may be passed.
bool DControlBase::isLive(const DControl* part) { return part && liveParts().count(part) != 0; }

const char* DControlBase::typeName() { return descriptor_ ? descriptor_->queryTypeName() : ""; }

namespace {
// The link rows a type may serve behind its descriptor's table.
const AttributeEntry* linkRow(const char* name) {
  // Returns a pointer into a constant table, so the row stays valid for the whole run.
  for (const AttributeEntry& row : kLinkAttributeRows)
    if (name && sameAttributeName(row.name, name)) return &row;
  return nullptr;
}
}  // namespace

// Gives a name the spelling of its table row, because the attribute methods compare names exactly.
// It searches in the same order as attributeInfo. A name found nowhere comes back unchanged and is
// refused later by the access check. The result may be the caller's own pointer, so it lives no
// longer than `name`.
const char* DControlBase::attributeRowName(const char* name) const {
  if (!name || comparesWholeNames()) return name;
  if (const AttributeEntry* row = rowBehindTable(name)) return row->name;
  if (auto* rules = dynamic_cast<const TControlBase*>(descriptor_)) {
    // The window handle's older name stays itself.
    const AttributeEntry* row = rules->findAttribute(name);
    // The lookup can find a row under another name, as with "HWND" and the row "HANDLE". Only a
    // true match takes the row's spelling; otherwise the caller's name is kept.
    if (row && sameAttributeName(name, row->name)) return row->name;
    if (row) return name;
  }
  if (servesLinkRows())
    if (const AttributeEntry* row = linkRow(name)) return row->name;
  return name;
}

// Three sources in fixed order: the rows behind the table, the descriptor, then the link rows.
// Either result pointer may be null.
std::int32_t DControlBase::attributeInfo(const char* name, unsigned char* access, unsigned char* type) {
  unsigned char a = 0, t = 0;
  // Starts as "unknown name", so a part without a descriptor answers 2 unless a row supplies the
  // attribute.
  std::int32_t code = 2;
  if (const AttributeEntry* row = rowBehindTable(name)) {
    a = row->access;
    t = row->type;
    code = 0;
  } else if (descriptor_) {
    code = descriptor_->queryAttributeInfo(name, a, t);
  }
  // Link rows are tried only after the descriptor found nothing, so a table's own row of the same
  // name takes precedence.
  if (code == 2 && servesLinkRows())
    if (const AttributeEntry* row = linkRow(name)) {
      a = row->access;
      t = row->type;
      code = 0;
    }
  if (access) *access = a;
  if (type) *type = t;
  return code;
}

// Two answers: the code says whether the rules could be applied, `valid` whether they accept the
// value. Callers must test both.
std::int32_t DControlBase::checkValue(const char* name, VUV_ATTR_TYPE type, const void* value, std::int32_t* valid) {
  std::int32_t flag = 0;
  std::int32_t code = descriptor_ ? descriptor_->validateAttributeValue(name, type, value, flag) : 2;
  // Lifts only the verdict on the value; a code other than 0, such as that for an unknown name,
  // still stands.
  if (code == 0 && takesAnyValue(name)) flag = 1;
  if (valid) *valid = flag;
  return code;
}

bool DControlBase::packedValueAllowed(const char* name, VUV_ATTR_TYPE type, const void* value) {
  // An attribute of no type takes no value the rules could look at.
  if (!descriptor_ || type == controlkit::VUV_NONE || takesAnyValue(name)) return true;
  std::uint32_t word1 = 0, word2 = 0;
  packAttributeName(name, &word1, &word2);
  // A descriptor without rules of its own answers 0 and leaves the flag.
  std::int32_t valid = 1;
  return descriptor_->validateAttributeValuePacked(word1, word2, type, value, valid) == 0 && valid != 0;
}

// Optional hook, called at the start of each access check. It runs before the name is tested, so
// it must cope with a null name.
void (*DControlBase::beforeAttributeAccess)(const DControlBase&, const char*) = nullptr;

std::int32_t DControlBase::checkQueryAccess(const char* name, VUV_ATTR_TYPE* type) {
  if (beforeAttributeAccess) beforeAttributeAccess(*this, name);
  unsigned char access = 0, declared = 0;
  if (!name || attributeInfo(name, &access, &declared) != 0) return 2;
  // Access is judged before type: reading ADDLINK, which is set only, gives 38 whatever type was
  // asked.
  if (access != 1 && access != 3) return 38;
  if (type && *type == declared) return 0;
  // A window handle is read as either number type.
  if (type && isHandleName(name) && (*type == controlkit::VUV_ULONG || *type == controlkit::VUV_LONG)) return 0;
  return 28;
}

// Stricter than the query check: the type must equal the declared one, with no exception for the
// window handle.
std::int32_t DControlBase::checkSetAccess(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (beforeAttributeAccess) beforeAttributeAccess(*this, name);
  unsigned char access = 0, declared = 0;
  if (!name || attributeInfo(name, &access, &declared) != 0) return 2;
  if (access != 2 && access != 3) return 38;
  if (!type || *type != declared) return 28;
  unsigned char inTable = 0, tableType = 0;
  // A row behind the table takes any value of its type; the table's own
  // rules still hold where the table has the row.
  if (rowBehindTable(name) && descriptor_ && descriptor_->queryAttributeInfo(name, inTable, tableType) == 2) return 0;
  // A link row the type serves itself: a link text names a window and a part.
  // Only a type that serves link rows can have found a name its table lacks.
  if (servesLinkRows() && descriptor_ && descriptor_->queryAttributeInfo(name, inTable, tableType) == 2) {
    auto* rules = dynamic_cast<TControlBase*>(descriptor_);
    const bool text = declared == controlkit::VUV_STRING && value;
    // The whole condition before the question mark decides. A null value, a number such as
    // ALLOWLINK, or a descriptor not derived from TControlBase skips the text rule and gives 0.
    return text && rules && rules->isValidLinkText(stringAt(value).c_str()) == 0 ? 39 : 0;
  }
  const void* checked = value;
  // String values arrive as an IString, but the descriptor's rules read plain characters. Numbers
  // go through as the caller's pointer.
  if (declared == controlkit::VUV_STRING && value) checked = stringAt(value).c_str();
  std::int32_t valid = 0;
  if (checkValue(name, static_cast<VUV_ATTR_TYPE>(declared), checked, &valid) != 0 || valid == 0) return 39;
  // The rules of the packed name too: the subfile keeps two more there.
  return packedValueAllowed(name, static_cast<VUV_ATTR_TYPE>(declared), checked) ? 0 : 39;
}

// The name is mapped here and not in queryAttribute, so a direct caller of that method must
// already use the upper case spelling.
std::int32_t DControlBase::queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  return queryAttribute(attributeRowName(name), type, value);
}

std::int32_t DControlBase::setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  return setAttribute(attributeRowName(name), type, value);
}

std::int32_t DControlBase::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  // A null `value` makes the call a mere test of whether the attribute can be read.
  if (code != 0 || !value) return code;
  if (std::strcmp(name, "PARTNAME") == 0) stringAt(value) = partName_;
  else if (std::strcmp(name, "PARTTYPE") == 0) stringAt(value) = IString(typeName());
  else if (std::strcmp(name, "PARENTNAME") == 0) stringAt(value) = parentName_;
  else if (std::strcmp(name, "USERDATA") == 0) stringAt(value) = userData_;
  return 0;
}

// Only USERDATA is stored at this level. Any other name that passes the check answers 0 and
// changes nothing here.
std::int32_t DControlBase::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (std::strcmp(name, "USERDATA") == 0 && value) userData_ = stringAt(value);
  return 0;
}

void DControlBase::addLinkTarget(DControl* target) {
  if (!target) return;
  if (IWindow* w = target->window()) links_.add(w);
}

// The target need not be in the link list. 0 means only that `target` is null; the list's on/off
// switch still applies.
std::int32_t DControlBase::notifyLink(DControl* target, std::uintptr_t parameter) {
  if (!target) return 0;
  links_.notify(target->window(), parameter);
  return 1;
}

void DControlBase::removeLinkWindow(IWindow* window) {
  if (window) links_.remove(window);
}

// Hands both names to the component without looking the target up. 0 means there is no component
// or the text is not exactly two words.
std::int32_t DControlBase::addLink(const IString& spec) {
  if (!component_) return 0;
  std::string window, part;
  if (!splitSpec(spec, window, part, true)) return 0;
  component_->registerLink(this, window.c_str(), part.c_str());
  return 1;
}

// Unlike addLink it needs the target to exist with a window, because the list is keyed by window.
// If it cannot be found, nothing changes.
void DControlBase::removeLink(const IString& spec) {
  if (!component_) return;
  std::string window, part;
  if (!splitSpec(spec, window, part, false)) return;
  DControl* target = nullptr;
  if (component_->findPart(window.c_str(), part.c_str(), &target) && target && target->window())
    links_.remove(target->window());
}

// May replace the caller's `text` with its resolved form. Returns the frame that was found, or
// null when the window has none.
IWindow* DControlBase::setTipText(IWindowHandle window, IString& text, std::int32_t show) {
  IFrameWindow* frame = frameAbove(IWindow::windowWithHandle(window));
  if (!frame) return nullptr;
  std::string copy = text.str();
  // The copy serves only to find the first character that is not white space: "  *ABC" counts as
  // starting with an asterisk, yet is resolved with its blanks. The unsigned char parameter keeps
  // isspace defined for characters above 127.
  copy.erase(std::remove_if(copy.begin(), copy.end(), [](unsigned char c) { return std::isspace(c); }), copy.end());
  if (!copy.empty() && copy[0] == '*' && component_) text = component_->resolveText(text);
  if (!text.empty() && show != 0) {
    // The frame learns of the window once per part; showTipText shares this flag, so whichever
    // runs first registers it.
    if (!tipRegistered_) {
      frame->sendEvent(kTipRegisterEvent, IEventData(static_cast<unsigned long>(window.asUnsigned())), 1);
      tipRegistered_ = 1;
    }
    // Passes the address of the string, which works because sendEvent returns only after the event
    // is handled. A posted event could outlive the string.
    frame->sendEvent(kTipTextEvent, IEventData(static_cast<unsigned long>(window.asUnsigned())),
                     IEventData(static_cast<const void*>(&text)));
    tipText_ = text;
  }
  return frame;
}

void DControlBase::showTipText(IWindowHandle window, std::int32_t show) {
  IFrameWindow* frame = frameAbove(IWindow::windowWithHandle(window));
  if (!frame) return;
  IEventData handle(static_cast<unsigned long>(window.asUnsigned()));
  if (show != 0) {
    if (!tipRegistered_) {
      frame->sendEvent(kTipRegisterEvent, handle, show);
      tipRegistered_ = show;
    }
    frame->sendEvent(kTipTextEvent, handle, IEventData(static_cast<const void*>(&tipText_)));
  } else {
    // Hiding sends an empty text but leaves tipText_ alone, so a later call with a nonzero `show`
    // brings the same tip back.
    IString empty;
    frame->sendEvent(kTipTextEvent, handle, IEventData(static_cast<const void*>(&empty)));
  }
}

// Answers 2 also for a name that passed the check but that this method does not read. BACKCOLOR
// and FORECOLOR give the nearest of the 16 numbers, while BACKMIX and FOREMIX give the exact
// components.
std::int32_t DControlBase::queryWindowAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0) return code;
  IWindow* w = window();
  std::string n(name);
  // Handled ahead of the window test because these four live in the part itself. The call repeats
  // the access check, so the hook runs twice for them.
  if (n == "PARTNAME" || n == "PARTTYPE" || n == "PARENTNAME" || n == "USERDATA")
    return DControlBase::queryAttribute(name, type, value);
  if (!w || !value) return 0;
  // BOTTOM is top plus height: top 20 and height 30 read as 50. Setting BOTTOM to 50 reverses this
  // and moves the top to 20, leaving the height alone.
  IRectangle r = w->rect();
  if (n == "ALLOWLINK") numberAt(value) = links_.isEnabled();
  else if (n == "VISIBLE") numberAt(value) = w->isVisible() ? 1 : 0;
  else if (n == "ENABLED") numberAt(value) = w->isEnabled() ? 1 : 0;
  else if (n == "FOCUS") numberAt(value) = w->hasFocus() ? 1 : 0;
  else if (n == "LEFT") numberAt(value) = static_cast<std::int32_t>(r.minX());
  else if (n == "TOP") numberAt(value) = static_cast<std::int32_t>(r.minY());
  else if (n == "BOTTOM") numberAt(value) = static_cast<std::int32_t>(r.minY() + r.height());
  else if (n == "WIDTH") numberAt(value) = static_cast<std::int32_t>(r.width());
  else if (n == "HEIGHT") numberAt(value) = static_cast<std::int32_t>(r.height());
  else if (isHandleName(name)) numberAt(value) = static_cast<std::int32_t>(w->handle().asUnsigned());
  else if (n == "BACKCOLOR") numberAt(value) = static_cast<std::int32_t>(nearestColorIndex(w->backgroundColor()));
  else if (n == "FORECOLOR") numberAt(value) = static_cast<std::int32_t>(nearestColorIndex(w->foregroundColor()));
  else if (n == "BACKMIX") formatRGBString(w->backgroundColor(), stringAt(value));
  else if (n == "FOREMIX") formatRGBString(w->foregroundColor(), stringAt(value));
  else if (n == "FONTNAME") stringAt(value) = w->font().name();
  else if (n == "FONTSIZE") numberAt(value) = static_cast<std::int32_t>(w->font().pointSize());
  else if (n == "FONTBOLD") numberAt(value) = w->font().isBold() ? 1 : 0;
  else if (n == "FONTITALIC") numberAt(value) = w->font().isItalic() ? 1 : 0;
  else if (n == "FONTUNDER") numberAt(value) = w->font().isUnderscore() ? 1 : 0;
  else if (n == "FONTSTRIKE") numberAt(value) = w->font().isStrikeout() ? 1 : 0;
  else if (n == "TIPTEXT") stringAt(value) = tipText_;
  else if (n == "REPAINT") numberAt(value) = repaintFlag_;
  else return 2;
  return 0;
}

// The order of the chain matters: user data and links are served first since they need no window.
// Without a window every later name that passed the check answers 0 and has no effect.
std::int32_t DControlBase::setWindowAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  IWindow* w = window();
  std::string n(name);
  if (n == "USERDATA") userData_ = stringAt(value);
  else if (n == "ALLOWLINK") links_.setEnabled(numberAt(value));
  else if (n == "ADDLINK") addLink(stringAt(value));
  else if (n == "REMOVELINK") removeLink(stringAt(value));
  else if (!w) return 0;
  else if (n == "VISIBLE") w->show(numberAt(value) != 0);
  else if (n == "ENABLED") w->enable(numberAt(value) != 0);
  else if (n == "FOCUS") postDeferredFocus(w);  // once the setting has returned
  else if (n == "LEFT") w->moveTo(IPoint(numberAt(value), w->position().y()));
  else if (n == "TOP") w->moveTo(IPoint(w->position().x(), numberAt(value)));
  else if (n == "REPAINT") {
    // The value is kept for REPAINT queries, and only 1 triggers a repaint. REFRESH below stores
    // nothing and repaints at once.
    repaintFlag_ = numberAt(value);
    if (repaintFlag_ == 1) w->refresh();
  } else if (n == "REFRESH") {
    if (numberAt(value) == 1) w->refresh(IWindow::immediate);
  } else if (n == "SHOWTIPS") showTipText(w->handle(), numberAt(value));
  else if (n == "BOTTOM") w->moveTo(IPoint(w->position().x(), numberAt(value) - static_cast<long>(w->size().height())));
  else if (n == "WIDTH") w->sizeTo(ISize(numberAt(value), w->size().height()));
  else if (n == "HEIGHT") w->sizeTo(ISize(w->size().width(), numberAt(value)));
  else if (n == "BACKCOLOR") w->setBackgroundColor(colorFromIndex(static_cast<unsigned long>(numberAt(value))));
  else if (n == "FORECOLOR") w->setForegroundColor(colorFromIndex(static_cast<unsigned long>(numberAt(value))));
  else if (n == "BACKMIX" || n == "FOREMIX") {
    IColor color(0, 0, 0);
    // Works on the caller's string itself, so "0:0:255" is left there as "0 0 255".
    parseRGBString(stringAt(value), color);
    if (n == "BACKMIX") w->setBackgroundColor(color);
    else w->setForegroundColor(color);
  } else if (n == "FONTNAME") {
    // The window's font is copied, changed and set again, so its other properties carry over. The
    // font branches below do the same.
    IFont font = w->font();
    IString face = stringAt(value);
    font.setName(face.strip());
    w->setFont(font);
  } else if (n == "FONTSIZE") {
    IFont font = w->font();
    font.setPointSize(static_cast<unsigned long>(numberAt(value)));
    w->setFont(font);
  } else if (n == "FONTBOLD" || n == "FONTITALIC" || n == "FONTUNDER" || n == "FONTSTRIKE") {
    IFont font = w->font();
    const bool on = numberAt(value) != 0;
    if (n == "FONTBOLD") font.setBold(on);
    else if (n == "FONTITALIC") font.setItalic(on);
    else if (n == "FONTUNDER") font.setUnderscore(on);
    else font.setStrikeout(on);
    w->setFont(font);
  } else if (n == "TIPTEXT") {
    // A copy, because setTipText may overwrite its argument with the resolved text.
    IString text = stringAt(value);
    setTipText(w->handle(), text, 1);
  } else return 2;
  if (n == "LEFT" || n == "TOP" || n == "BOTTOM" || n == "WIDTH" || n == "HEIGHT") {
    // Lets the part that owns the parent window grow to the child's new right and lower edges. `w`
    // cannot be null here, since these names return earlier when there is no window.
    if (DControlBase* holder = partOfWindow(w->parent())) holder->growTo(w->rect().maxX(), w->rect().maxY());
  }
  return 0;
}

namespace {
bool isEventName(const char* name) { return name && std::strcmp(name, "EVENTNAME") == 0; }
}  // namespace

controlkit::DControl* VLinkEvent::sender() {
  // The pointer comes back as a DControl, so senders must convert to DControl* before passing the
  // address; a cast through void* adjusts nothing for base classes.
  auto* part = static_cast<controlkit::DControl*>(event_.parameter2().asPointer());
  return DControlBase::isLive(part) ? part : nullptr;
}

// EVENTNAME is answered by the event itself and so works even when the sender has gone. Other
// names are the sender's to answer, with VUV_NONE when it no longer lives.
VUV_ATTR_TYPE VLinkEvent::queryAttributeType(const char* name) {
  if (isEventName(name)) return controlkit::VUV_STRING;
  controlkit::DControl* part = sender();
  return part ? part->queryLinkAttributeType(name) : controlkit::VUV_NONE;
}

// For EVENTNAME 1 means answered and 0 not, the reverse of the attribute methods' codes, where 0
// is success.
std::int32_t VLinkEvent::queryAttributeValue(const char* name, const VUV_ATTR_TYPE& type, void* value) {
  if (isEventName(name)) {
    if (type != controlkit::VUV_STRING || !value) return 0;
    stringAt(value) = queryEventName();
    return 1;
  }
  controlkit::DControl* part = sender();
  // A copy, since the part takes a pointer it may write through while the caller's type is const.
  VUV_ATTR_TYPE asked = type;
  return part ? part->queryLinkAttributeValue(name, &asked, value) : 0;
}

bool VLinkHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != kLinkEvent) return false;
  // The sender travels as parameter 2; a part that has gone since the
  // event was posted is not read.
  auto* sender = static_cast<controlkit::DControl*>(event.parameter2().asPointer());
  // Returning true ends the event here, so no other handler meets the dead pointer. A null sender
  // is let through.
  if (sender && !DControlBase::isLive(sender)) return true;
  VLinkEvent link("LINK", event);
  std::int32_t handled = router_ ? router_->routeEvent(link) : 0;
  // The router goes first; the receiving part's linkReceived is the fallback when the routed event
  // was not handled. The event still counts as unhandled then, so other handlers can see it.
  if (handled != 1) {
    if (controlkit::DControl* receiver = link.queryDControl()) receiver->linkReceived(&link);
  }
  return handled == 1;
}

}  // namespace partrun
