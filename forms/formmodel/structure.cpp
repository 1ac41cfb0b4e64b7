// Structure operations of every node: moves among siblings (a subfile record
// and its control record move as one), logical deletion with its undo entry
// and its reversal, physical deletion, duplication and copying.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/anynode.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formmodel/structure.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/undostack.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// The cast checks nothing, so establish the node type first, through isRecord or a switch on
// nodeType.
ND_Record* asRecord(anynode* n) { return reinterpret_cast<ND_Record*>(n); }
bool isRecord(anynode* n) { return n && n->nodeType == NT_RECORD; }
bool isControlKind(const ND_Record* r) { return r->recType == REC_SFLCTL || r->recType == REC_SFLMSGCTL; }
bool isSubfileKind(const ND_Record* r) { return r->recType == REC_SFL || r->recType == REC_SFLMSG; }
bool isDroppedNode(const void* n) { return (static_cast<const anynode*>(n)->nodeFlags & ND_DROPPED) != 0; }
// Only the ND_DROPPED bit changes and the other flags survive. The node stays linked in its chain,
// which is what lets an undo bring it back in place.
void setDropped(void* n, bool on) {
  auto* a = static_cast<anynode*>(n);
  a->nodeFlags = static_cast<uint8_t>(on ? (a->nodeFlags | ND_DROPPED) : (a->nodeFlags & ~ND_DROPPED));
}

// A null parent means nobody is told; callers need not test for it.
void announce(anynode* parent, changeid::Id change, void* data) {
  if (parent) AnyNode(parent).notifyWithData(change, data, 1);
}

// A field is a key when its record has a live key field of its name.
ND_Key* keyOfField(ND_Field* field) {
  ND_Record* record = field ? field->fieldRecord : nullptr;
  // Deleted keys are passed over, so a key that is already gone is not returned for a second
  // deletion. A null field, or one without a record, starts the loop at null and gives null.
  for (ND_Key* k = record ? record->recKeyFields : nullptr; k; k = k->next)
    if (!isDroppedNode(k) && std::strcmp(k->keyName, field->fieldName) == 0) return k;
  return nullptr;
}

}  // namespace

// ---- Record neighbours that count a subfile pair as one ------------------

ND_Record* nextNonSFLRecord(ND_Record* record) {
  // The result is meant as a target to move behind. With records A, S, C, B, where S and C are a
  // subfile pair, A gets C, so a move behind it clears the whole pair; C gets B. A subfile record
  // with no control record after it is returned itself.
  ND_Record* n = static_cast<ND_Record*>(QryNxt(record));
  // A following subfile record is passed together with its control record.
  if (n && isSubfileKind(n)) {
    ND_Record* control = static_cast<ND_Record*>(QryNxt(n));
    if (control && isControlKind(control)) return control;
  }
  return n;
}

ND_Record* previousNonSFLRecord(ND_Record* record) {
  // With A, S, C, X the result for X is C and for C it is A: the step over the subfile record is
  // taken only when starting from the control record. Null means that nothing stands before.
  auto* p = static_cast<ND_Record*>(QryPrv(record, AnyNode::currentFile(), NT_RECORD));
  // Before a control record stands its subfile record: the pair counts once.
  if (record && isControlKind(record) && p && isSubfileKind(p))
    p = static_cast<ND_Record*>(QryPrv(p, AnyNode::currentFile(), NT_RECORD));
  return p;
}

// ---- Undo entry of a logical deletion ------------------------------------

UndeleteObject::UndeleteObject(anynode* node, void* parent) : UndoObject(node, 1, parent) {}

UndeleteObject::~UndeleteObject() = default;

// Passes back the parent stored with the entry, so that the restored node is announced to the same
// parent that heard of its deletion.
void UndeleteObject::undo() { AnyNode(node()).logicallyUndelete(data()); }

void UndeleteObject::makeChangePermanent() {
  // Up to this point the node was merely flagged; here it is physically removed. With no file
  // pointer at hand the node is left untouched. The base class call comes last because node() and
  // data() are still needed here.
  if (DDSModel::filePtr() || AnyNode::currentFile()) AnyNode(node()).destroy(data());
  UndoObject::makeChangePermanent();
}

// ---- Moves ----------------------------------------------------------------

int AnyNode::moveAfter(anynode* after, int notify) {
  const int moved = MovObj(parentNode(), pnode(), after);
  if (moved && notify) announce(parentNode(), changeid::kMoved, pnode());
  return moved;
}

namespace {

// Moves a record behind `target`, then its control record (if any) behind
// it; one change 1030 for the record when the last move succeeded.
int movePair(AnyNode& node, ND_Record* control, anynode* target) {
  // Both moves run without notification, so observers hear of the change only once the pair stands
  // together again. If the first move fails, the control record is not moved at all. A null
  // control makes this a plain move of one record.
  int moved = node.moveAfter(target, 0);
  if (moved && control) moved = AnyNode(reinterpret_cast<anynode*>(control)).moveAfter(node.pnode(), 0);
  if (moved) announce(node.parentNode(), changeid::kMoved, node.pnode());
  return moved;
}

// A pair is recognised by position: the control record must be the immediate next of its subfile
// record. Code that links or moves records has to keep the two adjacent.
ND_Record* controlOf(ND_Record* r) {
  if (!isSubfileKind(r)) return nullptr;
  ND_Record* c = r->next;
  return c && isControlKind(c) ? c : nullptr;
}

}  // namespace

int AnyNode::moveDown() {
  anynode* self = pnode();
  // A node without siblings has nowhere to go.
  if (!next() && !previous(parentNode())) return 0;
  if (!isRecord(self)) return moveAfter(next(), 1);
  ND_Record* r = asRecord(self);
  // A control record never moves by itself: the call passes to the record before it, whose own
  // moveDown then takes the pair along.
  if (isControlKind(r)) {
    anynode* subfile = previous(parentNode());
    return subfile ? AnyNode(subfile).moveDown() : 0;
  }
  if (ND_Record* control = controlOf(r)) {
    // The pair moves behind the record after its control record.
    return movePair(*this, control, reinterpret_cast<anynode*>(nextNonSFLRecord(control)));
  }
  return moveAfter(reinterpret_cast<anynode*>(nextNonSFLRecord(r)), 1);
}

int AnyNode::moveUp() {
  anynode* self = pnode();
  anynode* before = previous(parentNode());
  ND_Record* control = isRecord(self) ? controlOf(asRecord(self)) : nullptr;
  if (before) {
    // As in moveDown, the subfile record leads and brings its control record along.
    if (isRecord(self) && isControlKind(asRecord(self))) return AnyNode(before).moveUp();
    if (isRecord(self)) {
      // Behind the record before the one before us, a subfile pair counted once.
      return movePair(*this, control, reinterpret_cast<anynode*>(previousNonSFLRecord(asRecord(before))));
    }
    return moveAfter(AnyNode(before).previous(parentNode()), 1);
  }
  // The first node moves to the end.
  anynode* last = nullptr;
  for (anynode* n = next(); n; n = static_cast<anynode*>(QryNxt(n))) last = n;
  // A node that stands alone, or a pair with nothing behind it, is already at the end; that counts
  // as success although nothing moves.
  if (!last || last == reinterpret_cast<anynode*>(control)) return 1;
  return movePair(*this, control, last);
}

// ---- Logical deletion -----------------------------------------------------

void AnyNode::logicallyDelete(void* parentArg, int force) {
  nodePtr = pnode();
  anynode* record = nodePtr;
  auto* parent = static_cast<anynode*>(parentArg);
  // The test for a node already dropped keeps a repeated call from making a second undo entry for
  // the same deletion.
  if (!record || isDroppedNode(record) || !parent) return;
  changeid::Id change = changeid::kDuplicated;
  switch (record->nodeType) {
    case NT_RECORD: {
      change = changeid::kRecordDeleted;
      // Records are announced to the file, whatever parent the caller passed.
      parent = reinterpret_cast<anynode*>(DDSModel::filePtr() ? DDSModel::filePtr() : pFile);
      FileNode file;
      ND_Record* r = asRecord(record);
      // The partner is flagged and announced here, but only the record itself gets an undo entry;
      // logicallyUndelete finds the partner again through next or prev. The record's own flag is
      // set after the switch, so its groups are notified while it still counts as live.
      if (isSubfileKind(r) && r->next) {
        setDropped(r->next, true);
        file.notifyGroups(change, r->next);
        announce(parent, change, r->next);
        file.notifyGroups(change, r);
      } else if (r->recType == REC_SFLCTL && r->prev) {
        setDropped(r->prev, true);
        file.notifyGroups(change, r);
        file.notifyGroups(change, r->prev);
        announce(parent, change, r->prev);
      } else {
        file.notifyGroups(change, r);
      }
      break;
    }
    case NT_FIELD: {
      change = changeid::kFieldDeleted;
      auto* field = reinterpret_cast<ND_Field*>(record);
      // In physical and logical files the key named after the field goes with it. The recursive
      // call makes an undo entry of its own, ahead of the field's, so deleting a key field leaves
      // two entries.
      if (DDSModel::isPForLF() || (pFile && (NodeFileKind(pFile) == DDS_PF || NodeFileKind(pFile) == DDS_LF)))
        if (ND_Key* key = keyOfField(field)) AnyNode(reinterpret_cast<anynode*>(key)).logicallyDelete(parentNode(), force);
      break;
    }
    case NT_KEYWORD: {
      change = changeid::kKeywordDeleted;
      auto* keyword = reinterpret_cast<ND_Keyword*>(record);
      // Without force, a keyword that is missing from the table, has a page there, or is the page
      // number keyword is refused. The return comes before any flag is set, so a refusal changes
      // nothing.
      if (!force) {
        const KWDTBL* entry = keywordTableEntry(static_cast<tokens>(keyword->token));
        if (!entry || entry->page || keyword->token == TK_PRTF_PAGNBR) return;
      }
      // CreateNode hands over an object that must be deleted here. The keyword is flagged before
      // afterDeleteKeyword runs, so that the owner's follow-up work already finds it dropped.
      if (AnyNode* owner = CreateNode(parentNode())) {
        if (auto* withKeywords = dynamic_cast<AnyNodeWithKeywords*>(owner)) {
          setDropped(record, true);
          withKeywords->afterDeleteKeyword(keyword);
        }
        owner->setChanged();
        delete owner;
      }
      break;
    }
    case NT_HELP: change = changeid::kHelpDeleted; break;
    case NT_KEY: change = changeid::kKeyDeleted; break;
    case NT_INDSET: change = changeid::kIndSetDeleted; break;
    case NT_RECLST: change = changeid::kGroupEntryDeleted; break;
    case NT_GROUP: change = changeid::kGroupDeleted; break;
    default: break;
  }
  // For a keyword the flag may be set already; setting it again does no harm.
  setDropped(record, true);
  announce(parent, change, record);
  CommonView::makeUndoable(new UndeleteObject(record, parent));
}

void AnyNode::logicallyUndelete(void* parentArg) {
  // Uses the node this object was built on when there is one, and asks pnode() only otherwise.
  anynode* record = nodePtr ? nodePtr : pnode();
  if (!record || !isDroppedNode(record)) return;
  setDropped(record, false);
  auto* parent = static_cast<anynode*>(parentArg);
  if (!parent) return;
  changeid::Id change = changeid::kDuplicated;
  ND_Record* restoredControl = nullptr;
  switch (record->nodeType) {
    case NT_RECORD: {
      change = changeid::kRecordBack;
      parent = reinterpret_cast<anynode*>(DDSModel::filePtr() ? DDSModel::filePtr() : pFile);
      FileNode file;
      ND_Record* r = asRecord(record);
      // The control record is held back in restoredControl and announced at the very end. In the
      // other branch the subfile record is announced at once, before its control record, so
      // observers hear of the subfile first in both cases.
      if (isSubfileKind(r) && r->next && isDroppedNode(r->next)) {
        setDropped(r->next, false);
        restoredControl = r->next;
      } else if (r->recType == REC_SFLCTL && r->prev && isDroppedNode(r->prev)) {
        setDropped(r->prev, false);
        announce(parent, change, r->prev);
        file.notifyGroups(change, r->prev);
      }
      file.notifyGroups(change, r);
      break;
    }
    case NT_FIELD: change = changeid::kFieldBack; break;
    case NT_HELP: change = changeid::kHelpBack; break;
    case NT_KEY: change = changeid::kKeyBack; break;
    case NT_INDSET: change = changeid::kIndSetBack; break;
    case NT_RECLST: change = changeid::kGroupEntryBack; break;
    case NT_GROUP: change = changeid::kGroupBack; break;
    case NT_KEYWORD: {
      change = changeid::kKeywordBack;
      auto* keyword = reinterpret_cast<ND_Keyword*>(record);
      // A start line keyword affects more than itself, so its number is applied again. Without a
      // numeric parameter there is nothing to apply.
      if (keyword->token == TK_SLNO) {
        KeywordNode node(keyword);
        if (ND_Parm* line = node.findParameterOfKind(PAR_NUMBER)) node.applySLNO(line->parmValue.num16);
      }
      // For printer files the parent's fast path data for skip and space keywords is brought up to
      // date, now that the keyword is live again.
      if (pFile && NodeFileKind(pFile) == DDS_PRTF &&
          (keyword->token == TK_PRTF_SKIPA || keyword->token == TK_PRTF_SKIPB || keyword->token == TK_PRTF_SPACEA ||
           keyword->token == TK_PRTF_SPACEB))
        AnyNode(parent).updateSKIPSPACEFastpath(keyword, static_cast<tokens>(keyword->token));
      break;
    }
    default: break;
  }
  announce(parent, change, record);
  if (restoredControl) {
    announce(parent, change, restoredControl);
    FileNode().notifyGroups(change, restoredControl);
  }
}

// ---- Physical deletion ----------------------------------------------------

void AnyNode::destroy() { destroy(parentNode()); }

void AnyNode::destroy(void* parentArg) {
  if (!nodePtr) nodePtr = pnode();
  anynode* record = nodePtr;
  if (!record) return;
  auto* parent = static_cast<anynode*>(parentArg);
  ND_File* file = DDSModel::filePtr() ? DDSModel::filePtr() : pFile;
  // This throws a string literal, so a handler has to catch const char*.
  if (record->nodeType == NT_FILE) throw "(zoldwrap) Attempted to delete node with type of NTFIL";
  if (record->notifier) {
    // Every observer stops observing; the count never falls below 1 on the way.
    ++record->observerCount;
    // Observers are told while the node is still linked and whole; the notifier is deleted only
    // after they have been.
    notifyWithData(changeid::kDestroyed, nullptr, 1);
    delete static_cast<MNotifier*>(record->notifier);
    record->notifier = nullptr;
    record->observerCount = 0;
  }
  switch (record->nodeType) {
    case NT_RECORD: {
      FileNode fileNode;
      for (unsigned long i = 0;; ++i) {
        ND_Group* g = fileNode.group(i);
        if (!g) break;
        // The loop must stop right after the destroy, since e is gone and its next can no longer
        // be read. The group is passed as parent so that the entry is taken out of that group's
        // list.
        for (ND_RecLst* e = g->grpRecords; e; e = e->next)
          if (e->rlsRecord == asRecord(record)) {
            AnyNode(reinterpret_cast<anynode*>(e)).destroy(g);
            break;
          }
      }
      // Removed groups' entries did not count as live; groups that were
      // deleted logically keep theirs until their own deletion is final.
      parent = reinterpret_cast<anynode*>(file);
      break;
    }
    case NT_FIELD:
      // Takes the field out of the record's field chaining first; the removal from the sibling
      // list follows below, as for other nodes.
      DeChnFld(reinterpret_cast<ND_Record*>(parent), reinterpret_cast<ND_Field*>(record));
      break;
    case NT_KEYWORD: {
      auto* keyword = reinterpret_cast<ND_Keyword*>(record);
      // Keywords have a removal routine of their own that needs the predecessor, so this case
      // returns without reaching the general unlinking. The keyword's recorded owner stands in for
      // a missing parent.
      anynode* owner = parent ? parent : static_cast<anynode*>(keyword->kwdOwner);
      ND_Keyword* before = nullptr;
      QryPrvKwd(owner, keyword, &before);
      Dlt_Kwd(file, owner, keyword, before, nullptr);
      nodePtr = nullptr;
      return;
    }
    default: break;
  }
  anynode* previousNode = nullptr;
  void** head = parent ? QryHdrPtr(parent, record->nodeType) : nullptr;
  // The predecessor is looked up only when NodeChainKind gives 1 and the node is not the head;
  // otherwise CH_Dlt receives null.
  if (head && *head && *head != record && NodeChainKind(record->nodeType) == 1)
    for (anynode* n = static_cast<anynode*>(*head); n && n != record; n = n->next) previousNode = n;
  // Both values are taken before CH_Dlt, because the node must not be read afterwards. Destroying
  // A in A, B, C thus makes B the new head, while destroying B leaves the head alone.
  const bool wasHead = head && *head == record;
  anynode* following = record->next;
  CH_Dlt(file, record, previousNode, 1);
  if (wasHead) *head = following;
  nodePtr = nullptr;
}

// ---- Duplication and copy -------------------------------------------------

namespace {

// Whether a record of the file other than `self` has the name, a deleted
// one included (undo may bring it back).
bool recordNameTaken(ND_File* file, const std::string& name, const ND_Record* self) {
  // Compares at most ND_NAME_LEN - 1 characters, the longest name the field holds beside its
  // terminator.
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    if (r != self && std::strncmp(r->recName, name.c_str(), ND_NAME_LEN - 1) == 0) return true;
  return false;
}

// The control record of a duplicated subfile pair is named after the
// subfile copy with "CTL" appended, cut to a name's length, and names that
// copy in its SFLCTL keyword. When the cut name is another record's (a long
// subfile name loses "CTL" to the cut), it takes a default name instead, so
// no two records share a name.
void nameControlCopy(ND_File* file, ND_Record* subfileCopy, ND_Record* controlCopy) {
  // A subfile name that already fills ND_NAME_LEN - 1 characters is cut back to itself, and the
  // subfile copy, linked by now, makes that name taken. The subfile copy must therefore have its
  // final name before this is called, also because the keyword below repeats it.
  std::string name = std::string(subfileCopy->recName) + "CTL";
  name.resize(std::min<std::size_t>(name.size(), ND_NAME_LEN - 1));
  // Cleared so that the name carried over from the source plays no part when a default name is
  // looked for.
  controlCopy->recName[0] = '\0';
  if (recordNameTaken(file, name, controlCopy))
    name = AnyNode::defaultName(reinterpret_cast<anynode*>(file), Settings::defaultRecordNamePrefix());
  SFLCTLRecord control(controlCopy);
  control.setName(IString(name.c_str()), 0);
  control.updateSFLCTLKwd(subfileCopy->recName, 0);
}

}  // namespace

// The copy is neither linked, renamed nor announced here; duplicate adds those steps.
anynode* AnyNode::copy(ND_File* file) { return static_cast<anynode*>(CH_Cpy(file, pnode())); }

anynode* AnyNode::duplicate(int notify, anynode* parent) {
  ND_File* file = DDSModel::filePtr() ? DDSModel::filePtr() : pFile;
  anynode* source = pnode();
  auto* copied = static_cast<anynode*>(CH_Cpy(file, source));
  if (!copied) return nullptr;
  changeid::Id change = changeid::kDuplicated;
  switch (source->nodeType) {
    case NT_KEYWORD: {
      change = changeid::kKeywordBack;
      auto* k = reinterpret_cast<ND_Keyword*>(copied);
      // Without a given parent, the owner recorded in the copied keyword is the one notified.
      if (!parent) parent = static_cast<anynode*>(k->kwdOwner);
      NodeLink(copied, source, NT_KEYWORD);
      // The copy follows its source in the chain of keywords of its token.
      ResetKwdPtr(nullptr, k, nullptr, reinterpret_cast<ND_Keyword*>(source),
                  reinterpret_cast<ND_Keyword*>(source)->nextSorted);
      break;
    }
    case NT_RECORD: {
      change = changeid::kRecordBack;
      if (!parent) parent = reinterpret_cast<anynode*>(file);
      ND_Record* r = asRecord(source);
      if (isSubfileKind(r) || r->recType == REC_SFLCTL) {
        ND_Record* partner = isSubfileKind(r) ? r->next : r->prev;
        auto* partnerCopy = partner ? static_cast<ND_Record*>(CH_Cpy(file, partner)) : nullptr;
        // Half a pair must not enter the file: if the partner is missing or cannot be copied, the
        // first copy is discarded before anything has been linked.
        if (!partnerCopy) {
          CH_Dlt(file, copied, nullptr, 1);
          return nullptr;
        }
        ND_Record* subfileCopy = isSubfileKind(r) ? asRecord(copied) : partnerCopy;
        ND_Record* controlCopy = isSubfileKind(r) ? partnerCopy : asRecord(copied);
        ND_Record* sourceControl = isSubfileKind(r) ? r->next : r;
        // The copies go behind the source's control record, so S, C becomes S, C, S', C'. Linking
        // S' directly behind S would separate S from C, and controlOf would no longer find the
        // pair.
        NodeLink(subfileCopy, sourceControl, NT_RECORD);
        NodeLink(controlCopy, subfileCopy, NT_RECORD);
        // Deletion and undo reach the subfile record through the control record's prev, so it has
        // to point at the copy.
        controlCopy->prev = subfileCopy;
        subfileCopy->recName[0] = controlCopy->recName[0] = '\0';
        std::snprintf(subfileCopy->recName, ND_NAME_LEN, "%s",
                      defaultName(reinterpret_cast<anynode*>(file), Settings::defaultRecordNamePrefix()));
        nameControlCopy(file, subfileCopy, controlCopy);
        if (notify == 1) {
          announce(parent, change, subfileCopy);
          announce(parent, change, controlCopy);
        }
        // Returns the copy of the record that was asked for, be it subfile or control record. Both
        // were announced above, so the common announcement is skipped.
        return copied;
      }
      NodeLink(copied, source, NT_RECORD);
      asRecord(copied)->recName[0] = '\0';
      std::snprintf(asRecord(copied)->recName, ND_NAME_LEN, "%s",
                    defaultName(reinterpret_cast<anynode*>(file), Settings::defaultRecordNamePrefix()));
      break;
    }
    case NT_FIELD: {
      change = changeid::kFieldBack;
      auto* f = reinterpret_cast<ND_Field*>(copied);
      // A given parent becomes the field's record, which allows copying into another record;
      // otherwise the field stays with the one it was copied from.
      if (parent) f->fieldRecord = asRecord(parent);
      parent = reinterpret_cast<anynode*>(f->fieldRecord);
      ND_Record* record = f->fieldRecord;
      // The copied name is kept unless QryNamedFld finds a field for it; only then is a default
      // name made.
      if (QryNamedFld(f)) {
        f->fieldName[0] = '\0';
        std::snprintf(f->fieldName, ND_NAME_LEN, "%s",
                      defaultName(reinterpret_cast<anynode*>(record), Settings::defaultFieldNamePrefix()));
      }
      // The field goes to the end of the record's list, not behind its source. In an empty list
      // there is no last field to link to, so the head is set by hand.
      ND_Field* last = static_cast<ND_Field*>(CH_End(record->recFields));
      NodeLink(f, last, NT_FIELD);
      if (!last) record->recFields = f;
      ++record->recFieldCount;
      ChnFld(file, record, f);
      ClrOvrlpSw(file, record, f);
      for (ND_Keyword* k = f->fieldKeywords; k; k = k->next) {
        // The copied keywords must name the new field as owner, since destroy falls back on
        // kwdOwner when it gets no parent. Error and kept marks belong to the source and are
        // cleared.
        k->kwdOwner = f;
        k->nodeFlags = static_cast<uint8_t>(k->nodeFlags & ~(ND_IN_ERROR | ND_KEPT));
      }
      break;
    }
    case NT_HELP:
      change = changeid::kHelpBack;
      if (!parent) parent = static_cast<anynode*>(reinterpret_cast<ND_Help*>(copied)->helpOwner);
      NodeLink(copied, source, NT_HELP);
      break;
    case NT_GROUP: {
      // The raw copy is thrown away; a new group is built instead by adding each record of the
      // source group in turn. It returns directly, without the announcement at the end.
      CH_Dlt(file, copied, nullptr, 1);
      GroupNode group(static_cast<ND_Group*>(nullptr));
      GroupNode sourceGroup(reinterpret_cast<ND_Group*>(source));
      for (unsigned long i = 0;; ++i) {
        ND_Record* r = sourceGroup.record(i);
        if (!r) break;
        group.addRecord(r, 0);
      }
      return group.pnode();
    }
    default: break;
  }
  // Only the value 1 announces; any other leaves telling the observers to the caller.
  if (notify == 1) announce(parent, change, copied);
  return copied;
}
