// The record group node.
#include "forms/formmodel/groupnode.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/settings.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

// The record of an entry when both are there and not logically deleted.
ND_Record* liveRecord(ND_RecLst* entry) {
  // Entry and record carry separate dropped bits, so an entry can still be live while its record
  // is deleted; both are tested.
  if (entry->nodeFlags & ND_DROPPED) return nullptr;
  ND_Record* r = entry->rlsRecord;
  return r && !(r->nodeFlags & ND_DROPPED) ? r : nullptr;
}

}  // namespace

// Over a null group a new one is created in the current file and announced; over an existing group
// the node only wraps it.
GroupNode::GroupNode(ND_Group* group, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithComments(reinterpret_cast<anynode*>(group), observer, undo, autoDelete) {
  namedNode = 1;
  if (group) return;
  auto* file = reinterpret_cast<anynode*>(currentFile());
  auto* created = reinterpret_cast<ND_Group*>(createNode(file, NT_GROUP, currentFile()));
  // The name is filled in before setPnode and the notification, so whoever hears of the group
  // finds it named.
  std::snprintf(created->grpName, ND_NAME_LEN, "%s",
                defaultName(file, Settings::defaultGroupNamePrefix(), NT_GROUP));
  setPnode(reinterpret_cast<anynode*>(created));
  if (observer) handleNotifications();
  // Sent through a node of the current file rather than this one, so it reaches those who watch
  // the file.
  FileNode().notifyWithData(changeid::kGroupBack, created, 1);
}

IString GroupNode::name() {
  ND_Group* g = group();
  // strnlen bounds the read, so a name that fills all ND_NAME_LEN bytes without a terminator is
  // not overrun.
  return g ? IString(std::string(g->grpName, strnlen(g->grpName, ND_NAME_LEN))) : IString();
}

ND_Comment* GroupNode::cmtPtr() {
  ND_Group* g = group();
  return g ? g->grpCmtChain : nullptr;
}

void GroupNode::setCmtPtr(ND_Comment* first) {
  if (ND_Group* g = group()) g->grpCmtChain = first;
}

// A group whose entries are all dropped, or whose records are, counts as empty.
int GroupNode::isEmpty() { return record(0UL) ? 0 : 1; }

// With `rawChain` every entry is compared, dropped ones included; without it only a live entry is
// found.
ND_RecLst* GroupNode::findRecord(ND_Record* record, int rawChain) {
  ND_Group* g = group();
  if (!g || !record) return nullptr;
  if (rawChain) {
    for (ND_RecLst* e = g->grpRecords; e; e = e->next)
      if (e->rlsRecord == record) return e;
    return nullptr;
  }
  return QryRlsFromRec(g, record);
}

// `n` counts live records only: in a chain A, B (dropped), C, 0 gives A, 1 gives C and 2 gives
// null. Places therefore shift when a record is dropped.
ND_Record* GroupNode::record(unsigned long n) {
  ND_Group* g = group();
  for (ND_RecLst* e = g ? g->grpRecords : nullptr; e; e = e->next) {
    ND_Record* r = liveRecord(e);
    if (!r) continue;
    if (n == 0) return r;
    --n;
  }
  return nullptr;
}

ND_Record* GroupNode::record(char* name) {
  ND_Group* g = group();
  if (!name) return nullptr;
  for (ND_RecLst* e = g ? g->grpRecords : nullptr; e; e = e->next)
    if (ND_Record* r = liveRecord(e); r && std::strcmp(r->recName, name) == 0) return r;
  return nullptr;
}

IString GroupNode::recordName(unsigned long n) {
  ND_Record* r = record(n);
  return r ? IString(r->recName) : IString();
}

namespace {

bool isMessageSubfilePair(const ND_Record* r) {
  if (r->recType == REC_SFLMSG || r->recType == REC_SFLMSGCTL || (r->recFlagsA & RFA_SFLMSGCTL)) return true;
  // A control record has no mark of its own here: it belongs to a message subfile when the record
  // directly before it in the file is one.
  return r->recType == REC_SFLCTL && r->prev && r->prev->recType == REC_SFLMSG;
}

}  // namespace

// Gives 1 only when no entry could be made for `record`; 0 covers success as well as a null or
// message subfile record, which adds nothing.
int GroupNode::addRecord(ND_Record* record, int undoFlag) {
  ND_Group* g = group();
  if (!g || !record || isMessageSubfilePair(record)) return 0;
  // Two places suffice: a record is either a subfile or a control record, so at most one partner
  // joins it.
  ND_Record* added[2] = {nullptr, nullptr};
  int count = 0;
  auto append = [&](ND_Record* r) {
    auto* entry = static_cast<ND_RecLst*>(ND_Add(currentFile(), CH_End(g->grpRecords), NT_RECLST));
    if (!entry) return false;
    // The first entry of an empty group has no predecessor to be linked from, so it becomes the
    // head here.
    if (!g->grpRecords) g->grpRecords = entry;
    entry->rlsRecord = r;
    entry->rlsGroup = g;
    added[count++] = r;
    return true;
  };
  // The file keeps a subfile directly before its control record. The partner is added before or
  // after `record` accordingly, so the group has the same order whichever of the two was asked
  // for.
  if (record->recType == REC_SFLCTL && record->prev && !findRecord(record->prev, 0)) append(record->prev);
  const bool ok = append(record);
  if (ok && record->recType == REC_SFL && record->next && !findRecord(record->next, 0)) append(record->next);
  // Announced only after both entries are linked, so an observer never sees half a pair.
  for (int i = 0; i < count; ++i) notifyWithData(changeid::kRecordBack, added[i], undoFlag);
  return ok ? 0 : 1;
}

// Gives 1 when the record was removed and 0 when it was not in the group. A subfile and its
// control record leave together.
int GroupNode::removeRecord(ND_Record* record, int undoFlag) {
  ND_Group* g = group();
  if (!g || !record || !findRecord(record, 0)) return 0;
  auto removeOne = [&](ND_Record* r) {
    // Tracks the neighbour in the raw chain, dropped entries included, because CH_Dlt is handed
    // the actual predecessor.
    ND_RecLst* previousEntry = nullptr;
    for (ND_RecLst* e = g->grpRecords; e; previousEntry = e, e = e->next) {
      if (e->rlsRecord != r || (e->nodeFlags & ND_DROPPED)) continue;
      // The head moves on before CH_Dlt takes the entry out; the return below then keeps the loop
      // from stepping on through the removed entry.
      if (!previousEntry) g->grpRecords = e->next;
      CH_Dlt(currentFile(), e, previousEntry, 1);
      notifyWithData(changeid::kRecordDeleted, r, undoFlag);
      return;
    }
  };
  // The control record goes before its subfile in both cases, the reverse of the order in which
  // addRecord links them.
  if ((record->recType == REC_SFL || record->recType == REC_SFLMSG) && record->next && findRecord(record->next, 0))
    removeOne(record->next);
  removeOne(record);
  if (record->recType == REC_SFLCTL && record->prev && findRecord(record->prev, 0)) removeOne(record->prev);
  return 1;
}

// The new node shares the other's ND_Group; nothing in the design is copied, created or announced.
GroupNode::GroupNode(GroupNode& other, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithComments(reinterpret_cast<anynode*>(other.group()), observer, undo, autoDelete) {
  namedNode = 1;
}

// An unknown name gives a null record, which the overload answers with null, even with `wrap`.
ND_Record* GroupNode::nextRecord(char* name, int wrap) { return nextRecord(record(name), wrap); }
ND_Record* GroupNode::previousRecord(char* name, int wrap) { return previousRecord(record(name), wrap); }

ND_RecLst* GroupNode::nextGroupRecord(ND_RecLst* entry, int wrap) {
  if (!entry) return nullptr;
  if (auto* following = static_cast<ND_RecLst*>(QryNxt(entry))) return following;
  return wrap == 1 ? static_cast<ND_RecLst*>(QryFirst(group(), NT_RECLST)) : nullptr;
}

ND_RecLst* GroupNode::previousGroupRecord(ND_RecLst* entry, int wrap) {
  if (!entry) return nullptr;
  if (auto* before = static_cast<ND_RecLst*>(QryPrv(entry, group(), NT_RECLST))) return before;
  // Wrapping happens only for a `wrap` of exactly 1; other nonzero values end at the first entry.
  return wrap == 1 ? static_cast<ND_RecLst*>(QryLast(firstRecord())) : nullptr;
}

int GroupNode::removeRecord(unsigned long n) {
  ND_Record* r = record(n);
  return r ? removeRecord(r, 1) : 0;
}

// A position in one list means nothing in the other, so a change of type clears it and setToFirst
// must follow; setting the same type again keeps the position.
void GroupNode::recordsCursor::setType(recordsCursorType type) {
  if (type != type_) current_ = nullptr;
  type_ = type;
}

// The search includes `r` itself, so setToNext passes the record after the current one; otherwise
// it would stay in place.
ND_Record* GroupNode::recordsCursor::otherFrom(void* r) const {
  for (; r; r = QryNxt(r)) {
    auto* rec = static_cast<ND_Record*>(r);
    if (!isMessageSubfilePair(rec) && !group_->findRecord(rec, 0)) return rec;
  }
  return nullptr;
}

void GroupNode::recordsCursor::setToFirst() {
  if (!group_) return;
  current_ = type_ == groupRecords ? group_->record(0UL) : otherFrom(QryFirst(group_->currentFile(), NT_RECORD));
}

// Past the end the cursor stays null until setToFirst. Among group records the step needs the
// current record still in the group, so removing it ends the walk; among the others it follows the
// file's chain and survives the record being added to the group.
void GroupNode::recordsCursor::setToNext() {
  if (!current_) return;
  current_ = type_ == groupRecords ? group_->nextRecord(current_, 0) : otherFrom(QryNxt(current_));
}

IString GroupNode::recordsCursor::recordName() const { return IString(current_ ? current_->recName : ""); }

IString GroupNode::recordsCursor::recordDescription() const {
  if (!current_) return IString();
  // Room for QryDesc's 50 characters and the terminator; passing null instead would use its shared
  // static buffer.
  char text[51] = {};
  QryDesc(current_, text);
  return IString(text);
}

// The raw head of the chain, which may be a dropped entry, unlike record(0).
ND_RecLst* GroupNode::firstRecord() { return group() ? group()->grpRecords : nullptr; }

ND_Record* GroupNode::lastRecord() {
  ND_RecLst* last = static_cast<ND_RecLst*>(CH_End(firstRecord()));
  return last ? last->rlsRecord : nullptr;
}

// Null when `r` is not in the group. In a group A, B, C the record after C is A with `wrap` 1,
// else null; a lone record wraps to itself.
ND_Record* GroupNode::nextRecord(ND_Record* r, int wrap) {
  ND_RecLst* entry = r ? findRecord(r, 0) : nullptr;
  if (!entry) return nullptr;
  auto* following = static_cast<ND_RecLst*>(QryNxt(entry));
  if (following) return following->rlsRecord;
  return wrap == 1 ? record(0UL) : nullptr;
}

ND_Record* GroupNode::previousRecord(ND_Record* r, int wrap) {
  ND_RecLst* entry = r ? findRecord(r, 0) : nullptr;
  if (!entry) return nullptr;
  auto* before = static_cast<ND_RecLst*>(QryPrv(entry, group(), NT_RECLST));
  if (before) return before->rlsRecord;
  if (wrap != 1) return nullptr;
  // The mirror of nextRecord's wrap: from A in a group A, B, C this reaches C.
  auto* last = static_cast<ND_RecLst*>(QryLast(firstRecord()));
  return last ? last->rlsRecord : nullptr;
}

// Lists the records the cursor visits outside groupRecords, each name followed by a blank, the
// last one too: "A B ". Empty when no record is left to add.
IString GroupNode::otherNames() {
  std::string out;
  for (void* r = QryFirst(currentFile(), NT_RECORD); r; r = QryNxt(r)) {
    auto* rec = static_cast<ND_Record*>(r);
    if (isMessageSubfilePair(rec) || findRecord(rec, 0)) continue;
    out += std::string(rec->recName) + " ";
  }
  return IString(out);
}
