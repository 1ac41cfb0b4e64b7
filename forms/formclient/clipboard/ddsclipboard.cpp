// Copy, cut and paste of design parts through the system clipboard.
#include "forms/formclient/clipboard/ddsclipboard.h"

#include <algorithm>
#include <memory>

#include "forms/formmodel/designermessages.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/iclipboard.h"
#include "platform/classlib/iexception.h"

namespace {

// The cast itself checks nothing, so the nodeType test has to come first; null and nodes of other
// types both come back as null.
ND_Record* asRecord(anynode* n) { return n && n->nodeType == NT_RECORD ? reinterpret_cast<ND_Record*>(n) : nullptr; }

// The node class over a record, groups included.
std::unique_ptr<AnyNode> nodeObject(anynode* n) {
  // The caller owns the wrapper but not the node behind it. A null result is possible, so
  // copyToSystemClipBoard and paste test it before use.
  if (n && n->nodeType == NT_GROUP) return std::make_unique<GroupNode>(reinterpret_cast<ND_Group*>(n));
  return std::unique_ptr<AnyNode>(CreateNode(n));
}

}  // namespace

// The format is registered here, before isEmpty, systemData or a publish asks for it by name. The
// window is kept as a plain pointer and must outlive this object; a null one makes owner() return
// a default handle.
DDSClipBoard::DDSClipBoard(IWindow* owner) : owner_(owner) { IClipboard::registerFormat(kFormatName); }

// The workspace is made by the first copy or paste, so it can still be null here.
DDSClipBoard::~DDSClipBoard() {
  if (workspace_) workspace_->deallocateMemory();
}

IWindowHandle DDSClipBoard::owner() const { return owner_ ? owner_->handle() : IWindowHandle(); }

int DDSClipBoard::isEmpty() {
  try {
    return IClipboard(owner()).hasData(kFormatName) ? 0 : 1;
  } catch (const IException&) {
    // A clipboard that cannot be queried counts as empty, so paste and isPasteValid, which both
    // ask here first, refuse instead of throwing.
    return 1;
  }
}

int DDSClipBoard::hasText() const {
  try {
    return IClipboard(owner()).hasText() ? 1 : 0;
  } catch (const IException&) {
    return 0;
  }
}

std::vector<unsigned char> DDSClipBoard::systemData() {
  try {
    return IClipboard(owner()).data(kFormatName);
  } catch (const IException&) {
    // A failed read looks the same as no data: callers get an empty vector and no exception.
    return {};
  }
}

char DDSClipBoard::copiedObjectType() {
  const std::vector<unsigned char> data = systemData();
  // The result of imageKinds is not looked at, so 0 is the answer whenever it leaves the output
  // untouched.
  uint8_t objectType = 0;
  ClipBoardNode::imageKinds(data.data(), data.size(), &objectType, nullptr);
  return static_cast<char>(objectType);
}

char DDSClipBoard::copiedFileType() {
  const std::vector<unsigned char> data = systemData();
  uint8_t sourceType = 0;
  if (!ClipBoardNode::imageKinds(data.data(), data.size(), nullptr, &sourceType)) return 5;
  switch (static_cast<DDS_TYPES>(sourceType)) {
    case DDS_DSPF: return 0;
    case DDS_PRTF: return 1;
    case DDS_PF: return 4;
    case DDS_LF: return 3;
    case DDS_ICF: return 2;
    default: return 5;
  }
}

int DDSClipBoard::isNodeCopyable(AnyNode* node, int designPage) {
  if (!node) return 0;
  switch (node->nodeType()) {
    case NT_FIELD: case NT_HELP: return 1;
    case NT_RECORD: case NT_KEYWORD: case NT_KEY: case NT_GROUP: return designPage ? 0 : 1;
    default: return 0;
  }
}

anynode* DDSClipBoard::copyNode(anynode* node, ClipBoardNode& cb) {
  AnyNode source(node);
  text_ += source.asString() + "\n";
  anynode* copied = source.copy(AnyNode::designFile());
  if (!copied) return nullptr;
  copies_[node] = copied;
  if (pendingCut_) {
    // A keyword that may not be deleted is still copied, but stays out of the cut list. Nodes are
    // only noted here; the deletion waits until copyToSystemClipBoard has published the image.
    if (node->nodeType != NT_KEYWORD || KeywordNode(reinterpret_cast<ND_Keyword*>(node)).isDeletable())
      cutList_.push_back(node);
  }
  try {
    // The new entry goes behind tail_, null for the first node, so the list keeps the order of
    // copying. tail_ moves on only after the copy is linked.
    ND_NodeList* entry = createNodeListNode(tail_);
    if (!entry) CommonView::throwOutOfMemory();
    GroupAnythingNode(entry).linkNode(copied);
    cb.setObjectType(copied);
    tail_ = entry;
  } catch (...) {
    // The copy is deleted before the exception travels on to copy(), which clears the cut list and
    // reports the failure.
    CH_Dlt(AnyNode::designFile(), copied, nullptr, 1);
    throw;
  }
  return copied;
}

anynode* DDSClipBoard::copyNodeToClipboard(AnyNode* node, ClipBoardNode& cb, ND_Record** related) {
  anynode* raw = node->pnode();
  anynode* result = nullptr;
  // A subfile control record travels behind its subfile record, and a
  // subfile record before its control record.
  ND_Record* record = asRecord(raw);
  // The partner in front is copied first, which keeps record order: selecting control record C
  // behind subfile record S puts S, then C, in the list.
  if (record && record->recType == REC_SFLCTL && record->prev) result = copyNode(reinterpret_cast<anynode*>(record->prev), cb);
  anynode* copied = copyNode(raw, cb);
  if (!copied) return result;
  result = copied;
  if (record && (record->recType == REC_SFL || record->recType == REC_SFLMSG) && record->next) {
    *related = record->next;
    if (anynode* control = copyNode(reinterpret_cast<anynode*>(record->next), cb)) result = control;
  }
  return result;
}

void DDSClipBoard::copyGroupRecords(anynode* group, ClipBoardNode& cb, ND_Record** related) {
  GroupNode node(reinterpret_cast<ND_Group*>(group));
  if (node.isEmpty()) return;
  // A group's records are copied with it but never cut.
  const int cut = pendingCut_;
  // copyNode reads this flag for each node, so clearing it keeps the group's records out of the
  // cut list. The group itself was copied before this call and is already listed.
  pendingCut_ = 0;
  for (unsigned long i = 0;; ++i) {
    ND_Record* r = node.record(i);
    if (!r) break;
    // The record before it was a subfile record and has already brought this one along as its
    // partner.
    if (r == *related) continue;
    RecordNode recordNode(r);
    copyNodeToClipboard(&recordNode, cb, related);
  }
  // Each record copied above set the object type through copyNode. Setting it again from the group
  // makes the clipboard hold groups, which is what isPasteValid and paste go by.
  cb.setObjectType(group);
  pendingCut_ = cut;
}

ND_ClipBoard* DDSClipBoard::initializeWorkspace() {
  // Text and tail belong to one copy. A tail left from the previous copy would make the first new
  // entry go behind an entry of another list.
  text_ = IString();
  tail_ = nullptr;
  if (!workspace_) workspace_ = Workspace::createClipboardWorkspace(kWorkspaceSize);
  return workspace_->initializeClipboardWorkspace();
}

ND_ClipBoard* DDSClipBoard::clipboardPointer(const Workspace* workspace) {
  return workspace ? workspace->record() : nullptr;
}

ND_NodeList* DDSClipBoard::createNodeListNode(ND_NodeList* tail) {
  ND_ClipBoard* record = clipboardPointer(workspace_.get());
  if (!record) return nullptr;
  return ClipBoardNode(record).addEntry(tail, AnyNode::designFile());
}

void DDSClipBoard::setIfFromRelativeRecord(AnyNode* node, ClipBoardNode& cb) {
  if (!node || node->nodeType() != NT_FIELD) return;
  ND_Record* record = reinterpret_cast<ND_Field*>(node->pnode())->fieldRecord;
  if (record && RecordNode(record).isRelativePRTF()) cb.setFromRelativeRecord(1);
}

int DDSClipBoard::copy(const std::vector<AnyNode*>& selection, int cut, bool quiet) {
  pendingCut_ = cut;
  cutList_.clear();
  copies_.clear();
  text_ = IString();
  ND_File* file = AnyNode::designFile();
  if (selection.empty() || !file) return 0;
  // The first node is tested before the workspace is touched. Passing also proves it is not null,
  // which the later uses of selection.front() rely on.
  if (!isNodeCopyable(selection.front(), 0)) {
    const IString what = selection.front() ? selection.front()->asString() : IString();
    showDesignerMessage(msgid::kNothingCopied, {what.c_str()});
    return 0;
  }
  ND_ClipBoard* record = initializeWorkspace();
  if (!record) {
    if (!quiet) showDesignerMessage(msgid::kOutOfMemory);
    return 0;
  }
  int published = 0;
  try {
    ClipBoardNode cb(record, file);
    ND_Record* related = nullptr;
    std::vector<anynode*> done;
    for (AnyNode* node : selection) {
      anynode* raw = node ? node->pnode() : nullptr;
      // A record already copied beside its partner is not copied again.
      if (!raw || raw == reinterpret_cast<anynode*>(related) || std::find(done.begin(), done.end(), raw) != done.end())
        continue;
      // The list holds source nodes, not copies. With S and its control record C both selected, S
      // enters S and C here, so C is skipped when its turn comes.
      done.push_back(raw);
      // Its partner travels with a subfile or subfile control record.
      if (ND_Record* r = asRecord(raw)) {
        if (r->recType == REC_SFLCTL && r->prev) done.push_back(reinterpret_cast<anynode*>(r->prev));
        if ((r->recType == REC_SFL || r->recType == REC_SFLMSG) && r->next) done.push_back(reinterpret_cast<anynode*>(r->next));
      }
      copyNodeToClipboard(node, cb, &related);
      if (raw->nodeType == NT_GROUP) copyGroupRecords(raw, cb, &related);
    }
    // A copied group names the copies of its records, which travel beside it.
    for (ND_NodeList* e = record->cbFirst; e; e = e->next)
      if (e->nlGroup)
        for (ND_RecLst* entry = e->nlGroup->grpRecords; entry; entry = entry->next) {
          auto it = copies_.find(reinterpret_cast<anynode*>(entry->rlsRecord));
          if (it != copies_.end()) entry->rlsRecord = reinterpret_cast<ND_Record*>(it->second);
        }
    setIfFromRelativeRecord(selection.front(), cb);
    if (record->cbFirst) published = copyToSystemClipBoard(record);
    else if (!quiet) showDesignerMessage(msgid::kNothingCopied, {selection.front()->asString().c_str()});  // not null: copyable
  } catch (const IException& e) {
    cutList_.clear();
    if (!quiet) showDesignerMessage(msgid::kNothingCopied, {e.text()});
  } catch (const std::exception& e) {
    cutList_.clear();
    if (!quiet) showDesignerMessage(msgid::kNothingCopied, {e.what()});
  }
  // The copy lives on in the published image only.
  workspace_->releaseRecord();
  // The map points at copies that belonged to the record just released, so it must not survive
  // into another call.
  copies_.clear();
  return published;
}

int DDSClipBoard::copyToSystemClipBoard(ND_ClipBoard* cb) {
  IString reason;
  // The workspace is what gets written, not cb, so a record other than the workspace's own is
  // refused.
  if (!cb || cb != clipboardPointer(workspace_.get()) || !workspace_->spaceSave()) {
    reason = "the copied parts cannot be written";
  } else {
    try {
      IClipboard clip(owner());
      // Emptying comes first, since afterwards it would remove the formats just set. The private
      // image and the plain text then go on together.
      clip.empty();
      clip.setData(kFormatName, workspace_->memory(), workspace_->length());
      clip.setText(text_);
    } catch (const IException& e) {
      reason = e.text();
    }
  }
  if (reason.length()) {
    // Nothing is cut that did not reach the clipboard.
    cutList_.clear();
    showDesignerMessage(msgid::kClipboardNotWritten, {reason.c_str()});
    return 0;
  }
  if (pendingCut_ && !cutList_.empty()) {
    // One undo step brings every cut node back; the bracket closes even
    // when a deletion fails.
    struct Chain {
      Chain() { CommonView::undoStack.beginChain(1); }
      ~Chain() { CommonView::undoStack.endChain(); }
    } chain;
    // A moved-from vector has no guaranteed content, hence the clear that follows.
    const std::vector<anynode*> cut = std::move(cutList_);
    cutList_.clear();
    for (anynode* node : cut) {
      std::unique_ptr<AnyNode> n = nodeObject(node);
      if (n) n->logicallyDelete(n->parentNode(), 1);
    }
  }
  cutList_.clear();
  return 1;
}

int DDSClipBoard::copyFromSystemClipBoard() {
  const std::vector<unsigned char> data = systemData();
  // The data is already in a local vector, so the previous workspace memory can go before room of
  // exactly the new image's size is allocated.
  if (workspace_) workspace_->deallocateMemory();
  if (data.empty() || !AnyNode::designFile()) return 0;
  if (!workspace_) workspace_ = std::make_unique<Workspace>();
  if (!workspace_->allocateMemory(data.size())) {
    showDesignerMessage(msgid::kOutOfMemory);
    return 0;
  }
  std::copy(data.begin(), data.end(), workspace_->memory());
  return workspace_->spaceRestore() ? 1 : 0;
}

anynode* DDSClipBoard::paste(anynode* selected, anynode* ownerOfSelected) {
  if (!selected || isEmpty() || !copyFromSystemClipBoard()) return nullptr;
  anynode* pasted = nullptr;
  anynode* target = selected;
  anynode* after = nullptr;
  ND_ClipBoard* restored = clipboard();
  // Without an owner the record itself stays the target. With one, the paste goes to the group or
  // file and the selected record only marks the position.
  if (selected->nodeType == NT_RECORD && restored->cbObjectType == ClipBoardNode::kRecords && ownerOfSelected) {
    target = ownerOfSelected;
    after = selected;
  }
  if (std::unique_ptr<AnyNode> node = nodeObject(target)) pasted = node->paste(restored, nullptr, 0, 0, after);
  workspace_->releaseRecord();
  return pasted;
}

int DDSClipBoard::isPasteValid(short nodeType, anynode* target) {
  if (isEmpty()) return 0;
  const int k = copiedObjectType();
  ND_File* file = AnyNode::designFile();
  const DDS_TYPES kind = FileRecordKind(file);
  const bool pf = kind == DDS_PF, dspf = kind == DDS_DSPF, prtf = kind == DDS_PRTF, lf = kind == DDS_LF;
  switch (nodeType) {
    case NT_FILE: {
      unsigned records = 0;
      // Records flagged as dropped do not count: a physical file whose only record was dropped
      // accepts a pasted record, while one live record is enough to refuse it.
      for (ND_Record* r = file ? file->firstRecord : nullptr; r; r = r->next)
        if (!(r->nodeFlags & ND_DROPPED)) ++records;
      return (k == ClipBoardNode::kRecords && !(pf && records)) || (k == ClipBoardNode::kGroups && (dspf || prtf)) ||
             k == ClipBoardNode::kKeywords;
    }
    case NT_RECORD: {
      // Records pasted onto a record land beside it, so a physical file, which already has the
      // target record, refuses them.
      if (k == ClipBoardNode::kRecords) return pf ? 0 : 1;
      if (k == ClipBoardNode::kFields || k == ClipBoardNode::kKeywords) return 1;
      if (k == ClipBoardNode::kKeys) return pf || lf;
      if (k == ClipBoardNode::kHelpSpecs) {
        if (!dspf) return 0;
        ND_Record* r = asRecord(target);
        // Without a known target record the answer is yes for a display file; with one, only plain
        // and subfile control records take help specifications.
        return !r || r->recType == REC_RECORD || r->recType == REC_SFLCTL;
      }
      return 0;
    }
    case NT_FIELD: return k == ClipBoardNode::kFields || k == ClipBoardNode::kKeywords;
    case NT_KEYWORD: return k == ClipBoardNode::kKeywords;
    case NT_HELP: return k == ClipBoardNode::kHelpSpecs;
    case NT_KEY: return k == ClipBoardNode::kKeys;
    case NT_GROUP: return k == ClipBoardNode::kGroups || k == ClipBoardNode::kRecords;
    default: return 0;
  }
}
