/*
 * Turns a message name into a 16-bit identifier and finds, changes or removes the matching message
 * box or message reference through the manager. The getters and saves share a one-entry cache for
 * each kind; it holds a raw pointer, so a removal has to clear it before the next lookup. Saves
 * and successful removals mark the containing object dirty. Collecting the labels is separate and
 * walks the main windows and their parts.
 */
#include "gui/partmodel/stlinfo.h"

#include <cstdlib>
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/odf/common/mbox.h"

namespace {

constexpr unsigned long kReferenceOnlyType = 4;
constexpr unsigned short kStoredStyleBase = 10;
constexpr char kItemEnd = 0x1F;

// Not empty, "^" first and one word.
bool isLabel(const char* text) {
  return text != nullptr && text[0] == '^' && std::string(text).find_first_of(" \t\r\n") == std::string::npos;
}

void addLabel(std::set<std::string>& labels, const char* text) {
  if (isLabel(text)) labels.insert(text);
}

}  // namespace

StlInfo::StlInfo() : StlInfo(getODFMgrObject(0)->getGUIDOMgrObject()) {}

StlInfo::StlInfo(GUIDOManager* manager) : manager_(manager) {}

// "MSG0012" gives "0012" and so 12. A name of three characters or fewer gives 0, as does one with
// no number from the fourth character on. Base 10 is set so that leading zeros do not mean octal,
// and the cast keeps the low 16 bits.
unsigned short StlInfo::messageId(const IString& name) {
  const std::string text(name);
  const std::string digits = text.size() > 3 ? text.substr(3) : "";
  return static_cast<unsigned short>(std::strtol(digits.c_str(), nullptr, 10));
}

// A hit needs the same identifier in the cached entry. A lookup that yields null also replaces the
// cache, so an absent box is looked up again on the next call.
MBox_MessageBox* StlInfo::box(const IString& name) {
  const unsigned short id = messageId(name);
  if (cachedBox_ == nullptr || cachedBox_->messageId != id) cachedBox_ = manager_->getMessageBoxWithMessageID_E(id);
  return cachedBox_;
}

MRef_MessageRef* StlInfo::reference(const IString& name) {
  const unsigned short id = messageId(name);
  if (cachedRef_ == nullptr || cachedRef_->messageId != id) cachedRef_ = manager_->getMessageRefWithMessageID_E(id);
  return cachedRef_;
}

bool StlInfo::getMsgMovability(const IString& name) {
  if (MBox_MessageBox* b = box(name)) return b->moveable;
  throw MsgError(name);
}

unsigned short StlInfo::getDefButton(const IString& name) {
  if (MBox_MessageBox* b = box(name)) return b->defButton;
  throw MsgError(name);
}

// A stored 12 gives 2; the older 2, 3 and 7 give 1, 2 and 4. The test for 10 comes first, so the
// older scale applies only to values below it.
int StlInfo::getMsgStyle(const IString& name) {
  MBox_MessageBox* b = box(name);
  if (b == nullptr) throw MsgError(name);
  const int button = b->responseButton;
  if (button >= kStoredStyleBase) return button - kStoredStyleBase;
  if (button == 0) return 0;
  if (button <= 2) return 1;
  if (button == 3) return 2;
  return button - 3;
}

unsigned long StlInfo::getMsgType(const IString& name) {
  if (MBox_MessageBox* b = box(name)) return b->messageType;
  // Reached only without a box, so the box wins when both kinds have the identifier.
  if (reference(name)) return kReferenceOnlyType;
  throw MsgError(name);
}

IString StlInfo::getResId(const IString& name) {
  if (MBox_MessageBox* b = box(name)) return IString(static_cast<unsigned>(b->resId));
  throw MsgError(name);
}

IString StlInfo::getLable(const IString& name) {
  if (MRef_MessageRef* r = reference(name)) return IString(r->label);
  throw MsgError(name);
}

MBox_MessageBox* StlInfo::getMsgBoxObj(const IString& name) {
  return manager_->getMessageBoxWithMessageID_E(messageId(name));
}

MRef_MessageRef* StlInfo::getMsgRefObj(const IString& name) {
  return manager_->getMessageRefWithMessageID_E(messageId(name));
}

void StlInfo::saveMsgBox(const IString& name, const IString& resId, unsigned short messageType,
                         unsigned short style, int moveable, unsigned short defButton, const IString& alias) {
  const unsigned short id = messageId(name);
  const unsigned long res = std::strtoul(resId.c_str(), nullptr, 10);
  // Adding 10 keeps the value clear of the older scale: style 2 is stored as 12, and getMsgStyle
  // reads 2 back.
  const auto button = static_cast<unsigned short>(style + kStoredStyleBase);
  if (MBox_MessageBox* b = box(name)) {
    b->messageId = id;
    b->resId = static_cast<std::uint16_t>(res);
    b->messageType = messageType;
    b->responseButton = button;
    b->moveable = (moveable & 0xFF) != 0;
    b->defButton = defButton;
    b->alias = std::string(alias);
  } else {
    manager_->makeNewMessageBox_E(id, res, messageType, button, moveable, defButton, alias.c_str());
  }
  manager_->getMBox()->makeObjectDirty(manager_->environment());
}

void StlInfo::saveMsgRef(const IString& name, const char* label) {
  if (MRef_MessageRef* r = reference(name))
    manager_->set_sLabel(r, label);
  else
    manager_->makeNewMessageRef_E(messageId(name), label);
  manager_->getMRef()->makeObjectDirty(manager_->environment());
}

void StlInfo::removeMsgBoxObj(const IString& name) {
  try {
    manager_->deleteMessageBoxWithMessageID_E(messageId(name));
  } catch (const MgrException&) {
    // Leaves before the cache is cleared and anything is marked dirty, since the deletion did not
    // go through.
    return;
  }
  // The cached pointer may be to the entry just deleted, so it is dropped whichever identifier it
  // held.
  cachedBox_ = nullptr;
  manager_->getMBox()->makeObjectDirty(manager_->environment());
}

void StlInfo::removeMsgRefObj(const IString& name) {
  try {
    manager_->deleteMessageRefWithMessageID_E(messageId(name));
  } catch (const MgrException&) {
    return;
  }
  cachedRef_ = nullptr;
  manager_->getMRef()->makeObjectDirty(manager_->environment());
}

unsigned long StlInfo::getResId() {
  return manager_->getGUIDOObject()->getNewPWindowID(manager_->environment());
}

std::set<std::string> StlInfo::getLableSetFromODF() {
  ormel::Environment* ev = manager_->environment();
  std::set<std::string> labels;
  for (PWindow* w = manager_->getNextMainWindow_E(0); w; w = manager_->getNextMainWindow_E(1)) {
    addLabel(labels, w->queryWindowText(ev));
    for (PWindow* p = w->getNextDeepPWindow(ev, false, 1); p; p = w->getNextDeepPWindow(ev, true, 1)) {
      if (p->isTooltipType(ev)) addLabel(labels, p->_get_s_TooltipText(ev));
      const ClassEnum type = p->queryControlType(ev);
      if (type == ClassEnum::EntryField || type == ClassEnum::SubfileEntryField)
        if (auto* entry = dynamic_cast<PFormatEntryWindow*>(p)) addLabel(labels, entry->_get_s_ValidationMessage(ev));
      // Tooltips and validation messages are taken above this test, so parts that are not of a
      // text type still contribute those.
      if (!p->isTextType(ev)) continue;
      const char* text = p->queryWindowText(ev);
      if (type != ClassEnum::SubfileEntryField) {
        addLabel(labels, text);
        continue;
      }
      // Items each end with 0x1F; what follows the last one is not an item.
      const std::string items = text ? text : "";
      // With ^YES, 0x1F, No, 0x1F, ^END only ^YES is added: No lacks the ^ and ^END has no 0x1F
      // after it. Empty items fail end > start. The one-word rule of isLabel is not applied to
      // items.
      for (std::size_t start = 0, end; (end = items.find(kItemEnd, start)) != std::string::npos; start = end + 1)
        if (end > start && items[start] == '^') labels.insert(items.substr(start, end - start));
    }
  }
  return labels;
}
