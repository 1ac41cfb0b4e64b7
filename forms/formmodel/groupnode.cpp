// The record group node.
#include "forms/formmodel/groupnode.h"

#include <cstring>

#include "forms/formmodel/formmodel.h"

namespace {

// The record of an entry when both are there and not logically deleted.
ND_Record* liveRecord(ND_RecLst* entry) {
  if (entry->nodeFlags & ND_DROPPED) return nullptr;
  ND_Record* r = entry->rlsRecord;
  return r && !(r->nodeFlags & ND_DROPPED) ? r : nullptr;
}

}  // namespace

GroupNode::GroupNode(ND_Group* group, AnynodeObserver* observer, UndoStack* undo, int autoDelete)
    : AnyNodeWithComments(reinterpret_cast<anynode*>(group), observer, undo, autoDelete) {
  namedNode = 1;
}

IString GroupNode::name() {
  ND_Group* g = group();
  return g ? IString(std::string(g->grpName, strnlen(g->grpName, ND_NAME_LEN))) : IString();
}

ND_Comment* GroupNode::cmtPtr() {
  ND_Group* g = group();
  return g ? g->grpCmtChain : nullptr;
}

void GroupNode::setCmtPtr(ND_Comment* first) {
  if (ND_Group* g = group()) g->grpCmtChain = first;
}

int GroupNode::isEmpty() { return record(0UL) ? 0 : 1; }

ND_RecLst* GroupNode::findRecord(ND_Record* record, int rawChain) {
  ND_Group* g = group();
  if (!g || !record) return nullptr;
  if (rawChain) {
    for (ND_RecLst* e = g->grpRecords; e; e = e->next)
      if (e->rlsRecord == record) return e;
    return nullptr;
  }
  for (void* e = QryFirst(g, NT_RECLST); e; e = QryNxt(e))
    if (static_cast<ND_RecLst*>(e)->rlsRecord == record) return static_cast<ND_RecLst*>(e);
  return nullptr;
}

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
