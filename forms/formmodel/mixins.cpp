// The comment, keyword and description mix-ins of the node classes.
#include <cstring>

#include "forms/formmodel/anynode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/iexception.h"

namespace {

// Gives node classes their comments, keywords and description on top of the record behind pnode().
// Comments go through a NodeComments object made on first use, which walks the record's chain and
// writes a new or cleared chain head back through its owner. Keywords are found through the mapped
// token of the design file, and most changes run in one order: alter the chain or the ND_DROPPED
// flag, call the after... hook, then notify observers. Deletion has two stages, a flag that can be
// taken back and a final destroy.
constexpr unsigned short kLive = 1;             // live keywords (stripped ones too)
// Needed wherever dropped keywords must be seen, to bring them back or to destroy them; a search
// with kLive passes over them.
constexpr unsigned short kLiveAndDeleted = 5;   // also logically deleted ones

bool isDeleted(const ND_Keyword* k) { return (k->nodeFlags & ND_DROPPED) != 0; }

bool hasSpecialValue(const ND_Keyword* k, unsigned value) {
  for (const ND_Parm* p = k->firstParm; p; p = p->next)
    if (p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == value) return true;
  return false;
}

// The keyword of `token` after `keyword` in the search mode, or null.
ND_Keyword* nextOfToken(ND_Keyword* keyword, tokens token, unsigned short mode) {
  // The search begins at keyword->next, so the current keyword is not found again. The token is
  // used as given, so callers must pass it already mapped by MapKwdID.
  return keyword && keyword->next ? QryKwdForEdit(keyword->next, token, mode, nullptr) : nullptr;
}

}  // namespace

// ---- AnyNodeWithComments --------------------------------------------------

AnyNodeWithComments::~AnyNodeWithComments() { delete comments; }

// Each entry point that needs the comments object calls this first, as comments stays null until
// then. The new object takes over this node's autoDelete, which later decides whether the chain
// dies with it.
void AnyNodeWithComments::initComments() {
  if (!comments) comments = new NodeComments(this, cmtPtr(), autoDelete);
}

IString AnyNodeWithComments::comment(unsigned index) {
  initComments();
  return comments->asString(index);
}

void AnyNodeWithComments::addComment(IString text) {
  initComments();
  comments->addComment(text);
}

int AnyNodeWithComments::removeAllComments() {
  initComments();
  // The result is 1 for a deleted chain and 0 for nothing done, not a number of comments, so a
  // chain of five also gives 1 and one notification.
  const int removed = comments->deleteAllComments();
  if (removed == 1) notify(MNotifier::DataChange);
  return removed;
}

int AnyNodeWithComments::setAllComments(NodeComments*) {
  initComments();
  return 0;
}

ND_WebSetting* AnyNodeWithComments::getWebSettings() {
  anynode* record = pnode();
  void** head = record ? QryHdrPtr(record, NT_WEBSETTING) : nullptr;
  return head ? static_cast<ND_WebSetting*>(*head) : nullptr;
}

// ---- NodeComments ---------------------------------------------------------

NodeComments::NodeComments(AnyNodeWithComments* owner, ND_Comment* first, int autoDelete)
    : AnyNode(nullptr, nullptr, nullptr, autoDelete), owner(owner), firstComment(first ? first : owner->cmtPtr()) {
  for (ND_Comment* c = firstComment; c; c = c->next) ++commentCount;
}

NodeComments::~NodeComments() {
  // Must run before autoDelete is cleared below. With any value other than 1 the chain stays on
  // the owner's record and outlives this object.
  if (autoDelete == 1) deleteAllComments();
  // The comment chain is not this object's record to destroy.
  autoDelete = 0;
}

IString NodeComments::asString(unsigned index) {
  ND_Comment* c = firstComment;
  // Index 0 is the first comment. With two comments, index 1 takes one step and index 2 takes two,
  // ending on null and giving an empty string.
  for (unsigned i = 0; c && i < index; ++i) c = c->next;
  if (!c) return IString();
  // A comment that exists but has no text comes back as one blank, so a caller can tell it from an
  // index past the end, which gives an empty string.
  return c->commentText[0] ? IString(c->commentText) : IString(" ");
}

void NodeComments::addComment(IString text) {
  ND_File* file = DDSModel::filePtr() ? DDSModel::filePtr() : pFile;
  if (!file) throw IInvalidRequest("There is no design to add the comment to.");
  // A node over a record that had no comments when it was made may meet a
  // chain that another node object started since.
  if (!firstComment) firstComment = owner->cmtPtr();
  ND_Comment* first = firstComment;
  // Longer text is cut to the owner's limit: with a commentLength of 50, a text of 60 characters
  // is added as its first 50.
  const unsigned length = text.length() < owner->commentLength() ? text.length() : owner->commentLength();
  if (!AddCmt(file, &first, text.c_str(), length)) CommonView::throwOutOfMemory();
  // AddCmt works on the local copy of the head. Only when the chain was empty does that copy
  // become the new head, and it must then reach the record too, or the comment would hang on this
  // object alone.
  if (!firstComment) {
    firstComment = first;
    owner->setCmtPtr(first);
  }
  ++commentCount;
}

int NodeComments::deleteAllComments() {
  ND_File* file = DDSModel::filePtr() ? DDSModel::filePtr() : pFile;
  if (!firstComment || !file) return 0;
  // The owner's head cell is cleared right after the chain is deleted; otherwise the record would
  // still point at deleted comments, and cmtPtr() would hand them out.
  LL_Dlt(file, firstComment, owner->pnode());
  commentCount = 0;
  firstComment = nullptr;
  owner->setCmtPtr(nullptr);
  DDSModel::incrementChanges();
  return 1;
}

// ---- AnyNodeWithKeywords --------------------------------------------------

ND_Comment* AnyNodeWithKeywords::cmtPtr() {
  // QryHdrPtr gives the address of the head cell inside the record, not the comment, which is why
  // setCmtPtr can store through the same call. Without a record or such a cell, reading gives null
  // and storing does nothing.
  void** head = pnode() ? QryHdrPtr(pnode(), NT_COMMENT) : nullptr;
  return head ? static_cast<ND_Comment*>(*head) : nullptr;
}

void AnyNodeWithKeywords::setCmtPtr(ND_Comment* first) {
  if (void** head = pnode() ? QryHdrPtr(pnode(), NT_COMMENT) : nullptr) *head = first;
}

// These hooks run before the matching notification, so the node is already marked changed when
// observers react. Taking back a deletion goes through afterCreateKeyword as well.
void AnyNodeWithKeywords::afterChangeKeyword(ND_Keyword*) { setChanged(); }
void AnyNodeWithKeywords::afterDeleteKeyword(ND_Keyword*) { setChanged(); }
void AnyNodeWithKeywords::afterCreateKeyword(ND_Keyword*) { setChanged(); }

ND_Keyword* AnyNodeWithKeywords::firstKeyword() const {
  void** head = keywordHeadCell(pnode());
  return head ? static_cast<ND_Keyword*>(*head) : nullptr;
}

// Maps the token itself, so callers pass the unmapped one. With `from` null the search starts at
// the node's record; with no record either, the result is null and *previous is left untouched.
ND_Keyword* AnyNodeWithKeywords::findKeyword(tokens token, ND_Keyword* from, unsigned short mode,
                                             ND_Keyword** previous) const {
  const auto mapped = static_cast<tokens>(MapKwdID(pFile, token));
  void* start = from ? static_cast<void*>(from) : static_cast<void*>(pnode());
  return start ? QryKwdForEdit(start, mapped, mode, previous) : nullptr;
}

void AnyNodeWithKeywords::keywordsOfType(tokens token, KeywordSequence& result) {
  result.removeAll();
  const auto mapped = static_cast<tokens>(MapKwdID(pFile, token));
  // findKeyword maps the token itself while nextOfToken does not, hence the raw token in the first
  // call and the mapped one in the step.
  for (ND_Keyword* k = findKeyword(token, nullptr, kLive); k; k = nextOfToken(k, mapped, kLive)) result.addAsLast(k);
}

void AnyNodeWithKeywords::windowBorderKeywords(KeywordSequence& result) { keywordsOfType(TK_WDWBORDER, result); }

ND_Keyword* AnyNodeWithKeywords::findCompositeKeyword(tokens token, tokens value, ND_Parm** parameter) const {
  if (parameter) *parameter = nullptr;
  // The keywords of the token in chain order (the order of their sorted
  // chain, which not every reader of source keeps).
  const auto mapped = static_cast<tokens>(MapKwdID(pFile, token));
  for (ND_Keyword* k = pnode() ? QryKwdForEdit(pnode(), mapped, kLive, nullptr) : nullptr; k;
       k = nextOfToken(k, mapped, kLive)) {
    for (ND_Parm* p = k->firstParm; p; p = p->next)
      if (p->parmType == PAR_SPECIAL_VALUE && p->parmValue.token == static_cast<uint16_t>(value)) {
        if (parameter) *parameter = p;
        return k;
      }
  }
  return nullptr;
}

// The base of the other overloads: it creates the keyword and runs the hook but sends no
// notification, so that a caller can finish the keyword first. Failure to allocate throws.
ND_Keyword* AnyNodeWithKeywords::createKeyword(tokens token, int, unsigned short position, ND_Keyword** place) {
  const auto mapped = static_cast<tokens>(MapKwdID(pFile, token));
  ND_Keyword* keyword = CrtKwd(static_cast<PMINFO*>(pmInfo()), pnode(), mapped, nullptr, position, place);
  if (!keyword) CommonView::throwOutOfMemory();
  // A token whose table entry is named UNKNOWN has no keyword name of its own, so the keyword is
  // set up as an unknown one with empty texts.
  if (const KWDTBL* entry = keywordTableEntry(mapped); entry && std::strcmp(entry->name, "UNKNOWN") == 0)
    KeywordNode(keyword).setUnknownKeyword(IString(), IString());
  keyword->kwdOwner = pnode();
  afterCreateKeyword(keyword);
  return keyword;
}

ND_Keyword* AnyNodeWithKeywords::createKeyword(tokens token, unsigned short position, ND_Keyword** place,
                                               int notify) {
  ND_Keyword* keyword = createKeyword(token, 0, position, place);
  if (notify) notifyWithData(changeid::kKeywordBack, keyword, 1);
  return keyword;
}

ND_Keyword* AnyNodeWithKeywords::createKeyword(tokens token, tokens parameterToken, unsigned short position,
                                               ND_Keyword** place) {
  ND_Keyword* keyword = createKeyword(token, 0, position, place);
  parminfo value{};
  value.value.token = static_cast<uint16_t>(parameterToken);
  if (!CrtKwdParm(static_cast<PMINFO*>(pmInfo()), keyword, PAR_SPECIAL_VALUE, value, 0, 0))
    CommonView::throwOutOfMemory();
  // Sent only after the parameter is attached, so observers never meet the keyword without its
  // value.
  notifyWithData(changeid::kKeywordBack, keyword, 1);
  return keyword;
}

// Removes the keyword for good. One that already carries ND_DROPPED skips the hook and
// notification, since those ran when it was marked.
void AnyNodeWithKeywords::deleteKeyword(ND_Keyword* keyword, ND_Keyword*) {
  if (!keyword) return;
  if (!isDeleted(keyword)) {
    keyword->nodeFlags |= ND_DROPPED;
    afterDeleteKeyword(keyword);
    notifyWithData(changeid::kKeywordDeleted, keyword, 1);
  }
  AnyNode(reinterpret_cast<anynode*>(keyword)).destroy(pnode());
}

// Works in two stages: a live keyword is only marked, one marked earlier is destroyed. Calling
// this twice for a token therefore marks its keywords and then removes them, after which
// undeleteKeywords has nothing to bring back.
void AnyNodeWithKeywords::deleteKeywords(tokens token) {
  if (CommonView::undoStack.typeOfTopObject() == 1) CommonView::undoStack.commitOldest();
  const auto mapped = static_cast<tokens>(MapKwdID(pFile, token));
  ND_Keyword* k = findKeyword(token, nullptr, kLiveAndDeleted);
  while (k) {
    // Fetched before the keyword is touched, because deleteKeyword may destroy it and its next
    // pointer would then be gone.
    ND_Keyword* following = nextOfToken(k, mapped, kLiveAndDeleted);
    if (isDeleted(k)) {
      deleteKeyword(k, nullptr);
    } else {
      k->nodeFlags |= ND_DROPPED;
      afterDeleteKeyword(k);
      notifyWithData(changeid::kKeywordDeleted, k, 1);
    }
    k = following;
  }
}

void AnyNodeWithKeywords::undeleteKeywords(tokens token) {
  const auto mapped = static_cast<tokens>(MapKwdID(pFile, token));
  for (ND_Keyword* k = findKeyword(token, nullptr, kLiveAndDeleted); k; k = nextOfToken(k, mapped, kLiveAndDeleted)) {
    if (!isDeleted(k)) continue;
    k->nodeFlags = static_cast<uint8_t>(k->nodeFlags & ~ND_DROPPED);
    afterCreateKeyword(k);
    // Observers get the same change id as for a new keyword, so they need no separate case for one
    // that returns.
    notifyWithData(changeid::kKeywordBack, k, 1);
  }
}

void AnyNodeWithKeywords::undelete_DFT_NULL() {
  const auto mapped = static_cast<tokens>(MapKwdID(pFile, TK_PF_DFT));
  for (ND_Keyword* k = findKeyword(TK_PF_DFT, nullptr, kLiveAndDeleted); k; k = nextOfToken(k, mapped, kLiveAndDeleted)) {
    // Other dropped default keywords stay dropped: the keyword must hold the *NULL special value,
    // and the return below stops after the first match.
    if (!isDeleted(k) || !hasSpecialValue(k, TK_PF_STAR_NULL)) continue;
    k->nodeFlags = static_cast<uint8_t>(k->nodeFlags & ~ND_DROPPED);
    afterCreateKeyword(k);
    notifyWithData(changeid::kKeywordBack, k, 1);
    return;
  }
}

IString AnyNodeWithDescription::description() {
  char buffer[ND_FILE_DESC_LEN + 1];
  return IString(QryDesc(pnode(), buffer));
}
