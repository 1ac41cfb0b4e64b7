// The link, name, lookup and message operations of GUIDOManager: each calls
// the document, a part or the message lists and turns a recorded failure
// into its own MgrException.
#include <cstring>
#include <string>
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/odf/common/mbox.h"

namespace {

// Lower-case letters are missing here, so "Ab" is refused. Digits and the underscore are allowed
// from the second place on only: "A_1" passes, "_A" and "1A" do not.
constexpr const char* kNameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789$#@_";
constexpr const char* kNameFirstCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ$#@";

bool nameSyntaxValid(const char* name) {
  const std::size_t length = std::strlen(name);
  // The empty name has to be refused first: strchr also finds the terminating zero, so "" would
  // pass the test of the first character.
  if (length == 0 || length > kLongestPartName) return false;
  if (std::strchr(kNameFirstCharacters, name[0]) == nullptr) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (std::strchr(kNameCharacters, name[i]) == nullptr) return false;
  return true;
}

}  // namespace

// The document records a failure in the environment instead of throwing; checkOrmelError then
// raises it under this operation's own number. The other operations here follow the same pattern.
void GUIDOManager::addLink_E(PWindow* part, const char* event, const char* subroutine) {
  document_->addLink(environment(), part, event, subroutine, 0);
  checkOrmelError(MgrErrNum(kMgrLinkAdd));
}

void GUIDOManager::removeLink_E(PWindow* part, const char* event) {
  document_->removeLink(environment(), part, event);
  checkOrmelError(MgrErrNum(kMgrLinkRemove));
}

void GUIDOManager::removeAllLinks_E(PWindow* part) {
  // A copy: every removal shortens the part's own list.
  const std::vector<std::string> events = blankWords(part->_get_s_EventName(environment()));
  for (const std::string& event : events) {
    document_->removeLink(environment(), part, event.c_str());
    // Checked after each removal, so a failure stops the loop; the links removed before it stay
    // removed.
    checkOrmelError(MgrErrNum(kMgrLinkRemoveAll));
  }
}

IString GUIDOManager::getLinkedPartEvents_E(const char* subroutine) {
  std::string out;
  document_->getLinkPartEvents(environment(), subroutine, &out);
  return IString(out);
}

// Sequence 0 starts a new walk, any other value continues the one kept in actionWalker_. Without
// an earlier start the answer is null. There is one walker per manager, so a new start abandons a
// walk in progress.
PWindow* GUIDOManager::getNextPWindowWithActionLink_E(OrmelSequence sequence) {
  if (sequence == 0) actionWalker_ = std::make_unique<PartWalker>(PartWalker::WithEvents, this, environment(), nullptr);
  return actionWalker_ ? actionWalker_->next() : nullptr;
}

// Answers with a code for a bad or used name and throws only for a null name or a recorded
// failure. Syntax is tested before uniqueness, so a malformed name is reported as such even if
// another part has it.
int GUIDOManager::isPartNameValid_E(PWindow* part, const char* name) {
  if (name == nullptr) setError(MgrErrNum(kMgrNameNull));
  if (part != nullptr) {
    const char* own = part->_get_s_Name(environment());
    // A part may keep the name it has: it is accepted here without the syntax and uniqueness
    // tests.
    if (own != nullptr && std::strcmp(own, name) == 0) return kPartNameValid;
  }
  int result = kPartNameValid;
  if (!nameSyntaxValid(name))
    result = kPartNameSyntax;
  else if (part != nullptr && !isPartNameFree(environment(), part, name, nullptr, false))
    result = kPartNameUsed;
  // A failure recorded while testing is this check's own, not the
  // uniqueness operation's.
  checkOrmelError(MgrErrNum(kMgrNameCheck));
  return result;
}

bool GUIDOManager::isNameUniqueForRPG_E(PWindow* part, const char* name, PWindow* parent, int useGivenParent) {
  const bool free = isPartNameFree(environment(), part, name, parent, useGivenParent != 0);
  checkOrmelError(MgrErrNum(kMgrNameUnique));
  return free;
}

// Searches in two steps: the main window by its name, then the part within that window's tree.
// Only a missing window throws here; for the part, the answer of findInTree is passed on.
PWindow* GUIDOManager::getPWindowFromTopParentChildName_E(const IString& windowName, const IString& partName) {
  PartWalker windows(PartWalker::ByName, this, windowName.c_str(), environment(), nullptr);
  PWindow* window = windows.findMainWindow();
  if (window == nullptr) setError(MgrErrNum(kMgrNoSuchMainWindow));
  PartWalker parts(PartWalker::ByName, this, partName.c_str(), environment(), nullptr);
  return parts.findInTree(window);
}

// Takes the words two by two and lets the container append the answer for each pair to out. "A B C
// D" gives n = 4 and two calls, with "A B" and "C D", both told the total of 4. A container that
// cannot have children gives an empty text, while an empty or odd list of words throws.
IString GUIDOManager::translateClassNames_E(const IString& pairs, PWindow* container) {
  std::string out;
  auto* holder = dynamic_cast<PContainerWindow*>(container);
  if (holder == nullptr || !container->mayHaveChildren(environment())) return IString(out);
  const unsigned n = pairs.numWords();
  if (n == 0 || n % 2 != 0) setError(MgrErrNum(kMgrPairListOdd));
  for (unsigned i = 1; i <= n; i += 2) {
    const std::string pair = std::string(pairs.word(i)) + " " + std::string(pairs.word(i + 1));
    const int r = holder->getDBRefClasses(environment(), pair.c_str(), out, static_cast<long>(n));
    // 0 adds a blank after the pair's answer, 1 throws and drops what was collected, 2 ends the
    // loop and keeps it. Any other value goes on to the next pair without a blank.
    if (r == 0) out += " ";
    else if (r == 1) setError(MgrErrNum(kMgrPairRefused));
    else if (r == 2) break;
  }
  return IString(out);
}

// Null when the document has no such list or the object is of another class; the operations below
// pass the result through listOrFail before using it.
MBox* GUIDOManager::getMBox() { return dynamic_cast<MBox*>(document_->_get_mbox(environment())); }

MRef* GUIDOManager::getMRef() { return dynamic_cast<MRef*>(document_->_get_mref(environment())); }

namespace {

// Lets the callers use the list in the same expression: setError throws, so a null list never gets
// as far as the call. The number passed in is the caller's own, so a missing list and a failed
// operation are reported alike.
template <class List>
List* listOrFail(List* list, OrmelManager* manager, MgrErrNum number) {
  if (list == nullptr) manager->setError(number);
  return list;
}

}  // namespace

void GUIDOManager::makeNewMessageBox_E(unsigned short id, unsigned long resId, unsigned long messageType,
                                       unsigned short responseButton, int moveable, unsigned short defButton,
                                       const char* alias) {
  // The list takes resId as an unsigned short, so the value has to fit 16 bits; any nonzero
  // moveable counts as true.
  listOrFail(getMBox(), this, MgrErrNum(kMgrMessageBoxMake))
      ->makeNewMessageBox(environment(), id, static_cast<unsigned short>(resId), messageType, responseButton,
                          moveable != 0, defButton, alias);
  checkOrmelError(MgrErrNum(kMgrMessageBoxMake));
}

MBox_MessageBox* GUIDOManager::getMessageBoxWithMessageID_E(unsigned short id) {
  MBox_MessageBox* box =
      listOrFail(getMBox(), this, MgrErrNum(kMgrMessageBoxGet))->getMessageBoxWithMessageID(environment(), id);
  // Checked before the box is handed out, so a failed lookup throws and its result is not
  // returned.
  checkOrmelError(MgrErrNum(kMgrMessageBoxGet));
  return box;
}

void GUIDOManager::deleteMessageBoxWithMessageID_E(unsigned short id) {
  listOrFail(getMBox(), this, MgrErrNum(kMgrMessageBoxDelete))->deleteMessageBoxWithMessageID(environment(), id);
  checkOrmelError(MgrErrNum(kMgrMessageBoxDelete));
}

void GUIDOManager::makeNewMessageRef_E(unsigned short id, const char* label) {
  listOrFail(getMRef(), this, MgrErrNum(kMgrMessageRefMake))->makeNewMessageRef(environment(), id, label);
  checkOrmelError(MgrErrNum(kMgrMessageRefMake));
}

MRef_MessageRef* GUIDOManager::getMessageRefWithMessageID_E(unsigned short id) {
  MRef_MessageRef* ref =
      listOrFail(getMRef(), this, MgrErrNum(kMgrMessageRefGet))->getMessageRefWithMessageID(environment(), id);
  checkOrmelError(MgrErrNum(kMgrMessageRefGet));
  return ref;
}

void GUIDOManager::deleteMessageRefWithMessageID_E(unsigned short id) {
  listOrFail(getMRef(), this, MgrErrNum(kMgrMessageRefDelete))->deleteMessageRefWithMessageID(environment(), id);
  checkOrmelError(MgrErrNum(kMgrMessageRefDelete));
}

// The label is set through the list rather than on the reference itself, so the document must have
// its reference list here too.
void GUIDOManager::set_sLabel(MRef_MessageRef* reference, const char* label) {
  listOrFail(getMRef(), this, MgrErrNum(kMgrMessageLabelSet))->set_sLabel(environment(), reference, label);
  checkOrmelError(MgrErrNum(kMgrMessageLabelSet));
}
