/*
 * Holds the message boxes and the message references of a document, two separate lists whose
 * entries are found by a 16-bit message ID. Entries live directly in a vector, so a pointer
 * returned by a search or a walk is good only until its list changes. Removal does not keep the
 * order, and each list has a single walk position shared by its callers. Boxes are read according
 * to the version of the document that owns them; references have one layout.
 */
#include "gui/partmodel/odf/common/mbox.h"

#include <algorithm>
#include <cstdio>
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/ormelmanager.h"

using ormel::ClassInfo;
using ormel::Environment;
using ormel::OrmelObject;

namespace {

constexpr std::uint32_t kLongResIdLayout = 0x50000;  // from here the resource id is stored in 32 bits
constexpr std::uint32_t kAliasLayout = 0x60000;      // from here the alias is stored

// Strips blanks at both ends but no other white space: "  OK " gives "OK". Null and text made only
// of blanks give an empty string.
std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  const std::size_t start = s.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  return s.substr(start, s.find_last_not_of(' ') - start + 1);
}

ClassInfo mboxInfo() {
  return {"MBox",
          kDocumentModule,
          &ORMELPKAPENewClass,
          nullptr,
          [] { return static_cast<OrmelObject*>(new MBox); },
          nullptr,
          nullptr,
          {ORMEL_METHOD(MBox, _get_mboxes), ORMEL_METHOD(MBox, _set_mboxes), ORMEL_METHOD(MBox, getMessageBoxCount),
           ORMEL_METHOD(MBox, makeNewMessageBox), ORMEL_METHOD(MBox, getMessageBoxWithMessageID),
           ORMEL_METHOD(MBox, deleteMessageBoxWithMessageID), ORMEL_METHOD(MBox, traceMBox),
           ORMEL_METHOD(MBox, getNextMessageBox), ORMEL_METHOD(MBox, getMaxMessageID), ORMEL_METHOD(MBox, set_sAlias)},
          {},
          0};
}

ClassInfo mrefInfo() {
  return {"MRef",
          kDocumentModule,
          &ORMELPKAPENewClass,
          nullptr,
          [] { return static_cast<OrmelObject*>(new MRef); },
          nullptr,
          nullptr,
          {ORMEL_METHOD(MRef, _get_mrefs), ORMEL_METHOD(MRef, _set_mrefs), ORMEL_METHOD(MRef, getMessageRefCount),
           ORMEL_METHOD(MRef, makeNewMessageRef), ORMEL_METHOD(MRef, set_sLabel),
           ORMEL_METHOD(MRef, getMessageRefWithMessageID), ORMEL_METHOD(MRef, deleteMessageRefWithMessageID),
           ORMEL_METHOD(MRef, traceMRef), ORMEL_METHOD(MRef, getNextMessageRef),
           ORMEL_METHOD(MRef, getIDofMessageLabel), ORMEL_METHOD(MRef, getMaxMessageID)},
          {},
          0};
}

// Without `more` the walk restarts and gives the first entry. At the end the cursor is set to the
// size, so further calls keep answering null until a restart.
template <class T>
T* next(std::vector<T>& list, long& cursor, bool more) {
  if (!more) cursor = -1;
  if (cursor + 1 >= static_cast<long>(list.size())) {
    cursor = static_cast<long>(list.size());
    return nullptr;
  }
  return &list[static_cast<std::size_t>(++cursor)];
}

// The last entry takes the place of the one removed.
template <class T>
void removeSwapping(std::vector<T>& list, T* entry) {
  // The entry must point into this very list, as its index comes from the distance to the first
  // element. Removing A from A B C gives C B. A walk standing on A goes on with B and does not
  // meet C, which now lies behind it.
  const auto at = static_cast<std::size_t>(entry - list.data());
  // The test keeps the last entry from being moved onto itself.
  if (at + 1 != list.size()) list[at] = std::move(list.back());
  list.pop_back();
}

}  // namespace

ORMEL_DEFINE_CLASS(MBox, MBox, kDocumentModule, mboxInfo);
ORMEL_DEFINE_CLASS(MRef, MRef, kDocumentModule, mrefInfo);

std::string defaultMessageAlias(unsigned long id) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04lu", id);
  const std::string text = digits;
  // The format pads to at least four digits, so taking the last four always works: 7 gives
  // MSG0007. Longer numbers lose their leading digits, so 12345 and 2345 both give MSG2345.
  return "MSG" + text.substr(text.size() - 4);
}

// ---- message boxes

void MBox::makeNewMessageBox(Environment* ev, unsigned short messageId, unsigned short resId,
                             unsigned long messageType, unsigned short responseButton, bool moveable,
                             unsigned short defButton, const char* alias) {
  MBox_MessageBox box;
  box.messageId = messageId;
  box.resId = resId;
  box.messageType = static_cast<std::uint32_t>(messageType);
  box.responseButton = responseButton;
  box.moveable = moveable;
  box.defButton = defButton;
  box.alias = trimmed(alias);
  // Null, empty and all-blank aliases end up here, so a box made by this method has an alias. The
  // ID is not checked for duplicates; searches find the first box in the list that has it.
  if (box.alias.empty()) box.alias = defaultMessageAlias(messageId);
  boxes_.push_back(std::move(box));
  makeObjectDirty(ev);
}

MBox_MessageBox* MBox::getMessageBoxWithMessageID(Environment*, unsigned short id) {
  const auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const MBox_MessageBox& b) { return b.messageId == id; });
  return it == boxes_.end() ? nullptr : &*it;
}

void MBox::deleteMessageBoxWithMessageID(Environment* ev, unsigned short id) {
  MBox_MessageBox* box = getMessageBoxWithMessageID(ev, id);
  // An unknown ID raises reason 3 and leaves the list and the dirty flag alone.
  if (box == nullptr) return setNylException(this, kClassCodeMBox, 3);
  removeSwapping(boxes_, box);
  makeObjectDirty(ev);
}

MBox_MessageBox* MBox::getNextMessageBox(Environment*, bool more) { return next(boxes_, cursor_, more); }

unsigned short MBox::getMaxMessageID(Environment*) const {
  // An empty list answers 0, the same as a list whose only ID is 0.
  unsigned short max = 0;
  for (const auto& b : boxes_) max = std::max(max, b.messageId);
  return max;
}

void MBox::set_sAlias(Environment*, MBox_MessageBox* box, const char* alias) {
  // Stores the text as given, without the trimming and the default of makeNewMessageBox; null
  // becomes an empty alias. A null box is ignored without a failure, and the dirty flag is not
  // set.
  if (box) box->alias = alias ? alias : "";
}

void MBox::externalize_to_stream(CosPersistenceStream::Stream& s) {
  static const char* const count[] = {"[Count]=", nullptr};
  static const char* const entry[] = {"[MessageID]=", "[ResID]=",    "[MessageType]=", "[ResponseButton]=",
                                      "[Moveable]=",  "[DefButton]=", "[Alias]=",       nullptr};
  s.setKeywordTable(count);
  s.write_long(static_cast<std::int32_t>(boxes_.size()));
  for (const auto& b : boxes_) {
    // Set again for each box, so that the seven keywords go with the seven values written for it.
    s.setKeywordTable(entry);
    s.write_unsigned_short(b.messageId);
    s.write_unsigned_long(b.resId);
    s.write_unsigned_long(b.messageType);
    s.write_unsigned_short(b.responseButton);
    s.write_boolean(b.moveable);
    s.write_unsigned_short(b.defButton);
    s.write_string(b.alias);
  }
}

void MBox::internalize_from_stream(CosPersistenceStream::Stream& s) {
  // Without a GUIDO as owner the newest layout is assumed. With one, its version is still the
  // stored one, because the document raises it only after its lists are read.
  std::uint32_t layout = kAliasLayout;
  if (auto* document = dynamic_cast<GUIDO*>(owner_))
    layout = static_cast<std::uint32_t>(document->_get_ul_MinorVersion(ormel::ormelGetGlobalEnvironment()));
  const bool oldForm = getObjectType() == 'S';
  const std::int32_t count = s.read_long();
  boxes_.clear();
  for (std::int32_t i = 0; i < count && !s.host().exceptionPending(); ++i) {
    MBox_MessageBox b;
    b.messageId = s.read_unsigned_short();
    // The field itself has 16 bits, so the wider stored form is narrowed again. A layout of
    // 0x50000 already has the wide ID but no alias yet, and the alias is then made from the
    // message ID.
    b.resId = layout < kLongResIdLayout ? s.read_unsigned_short() : static_cast<std::uint16_t>(s.read_unsigned_long());
    b.messageType = s.read_unsigned_long();
    b.responseButton = s.read_unsigned_short();
    // This form has one more boolean before `moveable`. It must be read although it is dropped, or
    // the following fields would shift.
    if (oldForm) s.read_boolean();
    b.moveable = s.read_boolean();
    b.defButton = s.read_unsigned_short();
    b.alias = layout < kAliasLayout ? defaultMessageAlias(b.messageId) : s.read_string();
    boxes_.push_back(std::move(b));
  }
}

// ---- message references

void MRef::makeNewMessageRef(Environment* ev, unsigned short id, const char* label) {
  refs_.push_back({id, {}, false});
  // The reference is already listed when the label is set. With a null label, reason 4 is raised
  // and the reference stays in the list, marked as having no label.
  set_sLabel(ev, &refs_.back(), label);
  makeObjectDirty(ev);
}

void MRef::set_sLabel(Environment*, MRef_MessageRef* ref, const char* label) {
  if (ref == nullptr) return setNylException(this, kClassCodeMRef, 3);
  if (label == nullptr) return setNylException(this, kClassCodeMRef, 4);
  ref->label = label;
  ref->hasLabel = true;
}

MRef_MessageRef* MRef::getMessageRefWithMessageID(Environment*, unsigned short id) {
  const auto it = std::find_if(refs_.begin(), refs_.end(), [&](const MRef_MessageRef& r) { return r.messageId == id; });
  return it == refs_.end() ? nullptr : &*it;
}

void MRef::deleteMessageRefWithMessageID(Environment* ev, unsigned short id) {
  MRef_MessageRef* ref = getMessageRefWithMessageID(ev, id);
  if (ref == nullptr) return setNylException(this, kClassCodeMRef, 2);
  removeSwapping(refs_, ref);
  makeObjectDirty(ev);
}

MRef_MessageRef* MRef::getNextMessageRef(Environment*, bool more) { return next(refs_, cursor_, more); }

long MRef::getIDofMessageLabel(Environment*, const char* label) const {
  // A null label raises an exception, while an unknown one just gives -1. The return type is wider
  // than the ID, so -1 cannot be mistaken for one.
  if (label == nullptr) {
    setNylException(const_cast<MRef*>(this), kClassCodeMRef, 2);
    return -1;
  }
  for (const auto& r : refs_)
    if (r.hasLabel && r.label == label) return r.messageId;
  return -1;
}

unsigned short MRef::getMaxMessageID(Environment*) const {
  unsigned short max = 0;
  for (const auto& r : refs_) max = std::max(max, r.messageId);
  return max;
}

void MRef::externalize_to_stream(CosPersistenceStream::Stream& s) {
  static const char* const count[] = {"[Count]=", nullptr};
  static const char* const entry[] = {"[MessageID]=", "[Label]=", nullptr};
  s.setKeywordTable(count);
  s.write_long(static_cast<std::int32_t>(refs_.size()));
  for (const auto& r : refs_) {
    s.setKeywordTable(entry);
    s.write_unsigned_short(r.messageId);
    s.write_string(r.label);
  }
}

void MRef::internalize_from_stream(CosPersistenceStream::Stream& s) {
  // The same fields are read whatever the document's version, so no owner is needed here, unlike
  // for MBox.
  const std::int32_t count = s.read_long();
  refs_.clear();
  for (std::int32_t i = 0; i < count && !s.host().exceptionPending(); ++i) {
    MRef_MessageRef r;
    r.messageId = s.read_unsigned_short();
    r.label = s.read_string();
    // The stream has no mark for a missing label, so each reference read counts as labelled, even
    // with an empty text.
    r.hasLabel = true;
    refs_.push_back(std::move(r));
  }
}
