// Walks of the node chains and the names of the nodes in them.
#include "forms/formmodel/formmodel.h"

#include <cstring>

namespace {

// Only casts, so it relies on the node structures starting with the members of anynode; the caller
// must know that the pointer really is a node.
anynode* asNode(void* p) { return static_cast<anynode*>(p); }

// Dropped nodes never show; neither do the list entries of dropped records.
bool isLive(const anynode* node) {
  if (node->nodeFlags & ND_DROPPED) return false;
  if (node->nodeType == NT_RECLST) {
    // An entry can itself be unmarked while its record is dropped, so both flags count. An entry
    // without a record passes as live.
    const ND_Record* record = reinterpret_cast<const ND_RecLst*>(node)->rlsRecord;
    if (record && (record->nodeFlags & ND_DROPPED)) return false;
  }
  return true;
}

// The given node itself may be the answer, so a caller that wants a successor passes `next`, as
// QryNxt does.
anynode* firstLiveFrom(anynode* node) {
  while (node && !isLive(node)) node = node->next;
  return node;
}

}  // namespace

extern "C" {

const char nodeChainKinds[] = ND_CHAIN_KINDS;

unsigned short QryNodeType(void* node) { return node ? asNode(node)->nodeType : 0; }

// The raw link, dropped nodes included; QryNxt is the walk that skips them.
void* QryNxtNode(void* node) { return node ? asNode(node)->next : nullptr; }

void* QryNxt(void* node) { return node ? firstLiveFrom(asNode(node)->next) : nullptr; }

// Starts with `node` itself, so the result is that node when nothing live follows it, and null
// when it is dropped as well.
void* QryLast(void* node) {
  anynode* last = nullptr;
  for (anynode* n = asNode(node); n; n = n->next)
    if (isLive(n)) last = n;
  return last;
}

// Hands out the address of the head cell, so a caller can replace the first node through it; null
// where this parent has no such chain.
void** QryHdrPtr(void* parent, unsigned short type) { return NodeChainHead(parent, type); }

void** keywordHeadCell(void* node) { return NodeChainHead(node, NT_KEYWORD); }

void* QryFirst(void* parent, unsigned short type) {
  void** head = NodeChainHead(parent, type);
  return head ? firstLiveFrom(asNode(*head)) : nullptr;
}

// Overwrites the head alone. The links of the old and new first nodes are left to the caller.
void SetFirst(void* parent, unsigned short type, void* first) {
  if (void** head = NodeChainHead(parent, type)) *head = first;
}

void* QryPrv(void* node, void* parent, short type) {
  anynode* n = asNode(node);
  if (!n || type < 0) return nullptr;
  int kind = NodeChainKind(static_cast<unsigned>(type));
  // Kind 2 chains have back links and need no parent. Kind 1 chains are walked from the parent's
  // first live node until the next one is `n`.
  if (kind == 2) {
    anynode* p = n->prev;
    while (p && !isLive(p)) p = p->prev;
    return p;
  }
  if (kind != 1) return nullptr;
  anynode* before = nullptr;
  for (anynode* c = asNode(QryFirst(parent, static_cast<unsigned short>(type))); c && c != n;
       c = asNode(QryNxt(c)))
    before = c;
  return before;
}

void DltNode(void* node, unsigned short flag) {
  if (!node) return;
  anynode* n = asNode(node);
  // The low bit of `flag` replaces the dropped mark. The node stays linked and allocated, which is
  // why the walks have to test the mark.
  n->nodeFlags = static_cast<uint8_t>((n->nodeFlags & ~ND_DROPPED) | (flag & 1));
}

void LockNode(void* node) {
  if (node) ++asNode(node)->lockCount;
}

void UnLockNode(void* node) {
  if (node) --asNode(node)->lockCount;
}

unsigned short QryNodeLock(void* node) {
  return node ? static_cast<unsigned short>(asNode(node)->lockCount & 0xFFFF) : 0;
}

unsigned char QryRecType(ND_Record* record) { return record ? record->recType : 0; }

int RecSpacedRelatively(ND_Record* record) {
  if (!record) return 0;
  if (record->recSkipBefore || record->recSkipAfter || record->recSpaceBefore || record->recSpaceAfter) return 1;
  ND_Field* first = static_cast<ND_Field*>(QryFirst(record, NT_FIELD));
  // Without skip or space values the first live field decides: a row of -2 or less counts as
  // relative, -1 does not.
  return first && first->row[0] < -1 ? 1 : 0;
}

int QryRecDel(ND_Record* record) { return record && (record->nodeFlags & ND_DROPPED) ? 1 : 0; }

}  // extern "C"

namespace {

// The record-list entries of a group joined by "/" before a control record
// and "," otherwise, while they fit.
void groupDescription(ND_Group* group, char* out, size_t size) {
  out[0] = '\0';
  size_t used = 0;
  for (ND_RecLst* e = group->grpRecords; e; e = e->next) {
    if (!isLive(reinterpret_cast<anynode*>(e)) || !e->rlsRecord) continue;
    const char* name = e->rlsRecord->recName;
    const size_t n = std::strlen(name);
    // Counts the separator and keeps a byte for the terminator. With size 10, "MAIN" then "SUB01"
    // needs 4 + 5 + 1 = 10 and stops at "MAIN"; size 11 would hold both.
    if (used + n + (used ? 1 : 0) >= size) break;
    if (used) {
      // The type of the record about to be added picks the separator, so a control record is tied
      // by "/" to the name before it.
      out[used++] = e->rlsRecord->recType == REC_SFLCTL ? '/' : ',';
    }
    std::memcpy(out + used, name, n);
    used += n;
    out[used] = '\0';
  }
}

}  // namespace

extern "C" {

int MovObj(void* parent, void* node, void* after) {
  anynode* n = asNode(node);
  anynode* a = asNode(after);
  // A null `after` means first place. Otherwise it must be another node of the same type, standing
  // in this parent's chain.
  if (!n || (a && a->nodeType != n->nodeType) || a == n) return 0;
  void** head = NodeChainHead(parent, n->nodeType);
  if (!head) return 0;
  const bool doubly = NodeChainKind(n->nodeType) == 2;
  // Out of the chain.
  anynode* before = nullptr;
  for (anynode* c = asNode(*head); c && c != n; c = c->next) before = c;
  if (before)
    before->next = n->next;
  else if (*head == n)
    *head = n->next;
  else
    return 0;  // not a child of this parent
  // `prev` of `n` is still the old one here; it is set anew once the node is linked in again.
  if (doubly && n->next) n->next->prev = before;
  // In again behind `after`, or first.
  if (a) {
    // Read after the unlinking, so the new place may adjoin the old. Moving C behind A in A-B-C
    // first gives A-B, then A-C-B.
    n->next = a->next;
    a->next = n;
  } else {
    n->next = asNode(*head);
    *head = n;
  }
  if (doubly) {
    n->prev = a;
    if (n->next) n->next->prev = n;
  }
  return 1;
}

// The bits of `mode` widen the search: 1 admits stripped keywords, 2 those marked ND_CHAIN_END, 4
// dropped ones. A start that is a keyword is itself searched.
ND_Keyword* QryKwdForEdit(void* start, tokens token, unsigned short mode, ND_Keyword** previous) {
  if (previous) *previous = nullptr;
  anynode* s = asNode(start);
  if (!s) return nullptr;
  ND_Keyword* k = nullptr;
  if (s->nodeType == NT_KEYWORD) {
    k = reinterpret_cast<ND_Keyword*>(s);
  } else {
    void** head = NodeChainHead(s, NT_KEYWORD);
    k = head ? static_cast<ND_Keyword*>(*head) : nullptr;
  }
  ND_Keyword* before = nullptr;
  // Bit 8 begins at the first keyword marked ND_CHAIN_END; without such a keyword nothing is
  // found.
  if (mode & 8) {
    while (k && !(k->nodeFlags & ND_CHAIN_END)) {
      before = k;
      k = k->next;
    }
  }
  for (; k; before = k, k = k->next) {
    if (k->token != static_cast<uint16_t>(token)) continue;
    if ((k->nodeFlags & ND_DROPPED) && !(mode & 4)) continue;
    if ((k->nodeFlags & ND_CHAIN_END) && !(mode & 2)) continue;
    if ((k->kwdFlags2 & KF2_STRIPPED) && !(mode & 1)) continue;
    // The neighbour in the chain, even one the filters passed over, so it can serve for relinking.
    // Null when the match is where the walk began.
    if (previous) *previous = before;
    return k;
  }
  return nullptr;
}

char* QryDesc(void* node, char* buffer) {
  // Shared by the calls without a buffer, so the next such call overwrites the text. A caller's
  // own buffer must hold ND_FILE_DESC_LEN + 1 bytes.
  static char fallback[ND_FILE_DESC_LEN + 1];
  char* out = buffer ? buffer : fallback;
  out[0] = '\0';
  anynode* n = asNode(node);
  if (!n) return out;
  const char* text = nullptr;
  switch (n->nodeType) {
    case NT_FILE: text = reinterpret_cast<ND_File*>(n)->fileDescription; break;
    case NT_RECORD: text = reinterpret_cast<ND_Record*>(n)->textKwd; break;
    case NT_FIELD: text = reinterpret_cast<ND_Field*>(n)->textKwd; break;
    case NT_GROUP: groupDescription(reinterpret_cast<ND_Group*>(n), out, ND_FILE_DESC_LEN + 1); return out;
    default: break;
  }
  if (text) {
    std::strncpy(out, text, ND_FILE_DESC_LEN);
    // strncpy leaves no terminator when the text fills the whole length.
    out[ND_FILE_DESC_LEN] = '\0';
  }
  return out;
}

}  // extern "C"
