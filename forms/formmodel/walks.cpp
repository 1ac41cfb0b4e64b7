// Walks of the node chains and the names of the nodes in them.
#include "forms/formmodel/formmodel.h"

#include <cstdio>
#include <cstring>

namespace {

anynode* asNode(void* p) { return static_cast<anynode*>(p); }

// Dropped nodes never show; neither do the list entries of dropped records.
bool isLive(const anynode* node) {
  if (node->nodeFlags & ND_DROPPED) return false;
  if (node->nodeType == NT_RECLST) {
    const ND_Record* record = reinterpret_cast<const ND_RecLst*>(node)->rlsRecord;
    if (record && (record->nodeFlags & ND_DROPPED)) return false;
  }
  return true;
}

anynode* firstLiveFrom(anynode* node) {
  while (node && !isLive(node)) node = node->next;
  return node;
}

const char* nameOf(const anynode* node) {
  switch (node->nodeType) {
    case NT_RECORD: return reinterpret_cast<const ND_Record*>(node)->recName;
    case NT_FIELD: return reinterpret_cast<const ND_Field*>(node)->fieldName;
    case NT_KEY: return reinterpret_cast<const ND_Key*>(node)->keyName;
    case NT_SLTOMT: return reinterpret_cast<const ND_Sltomt*>(node)->soName;
    case NT_INDSET: return reinterpret_cast<const ND_IndSet*>(node)->indSetName;
    case NT_GROUP: return reinterpret_cast<const ND_Group*>(node)->grpName;
    case NT_RECLST: {
      const ND_Record* record = reinterpret_cast<const ND_RecLst*>(node)->rlsRecord;
      return record ? record->recName : "";
    }
    default: return "";
  }
}

bool nameUsed(anynode* first, const char* name) {
  for (anynode* n = first; n; n = n->next)
    if (std::strncmp(nameOf(n), name, ND_NAME_LEN) == 0) return true;
  return false;
}

}  // namespace

extern "C" {

const char nodeChainKinds[] = ND_CHAIN_KINDS;

unsigned short QryNodeType(void* node) { return node ? asNode(node)->nodeType : 0; }

void* QryNxtNode(void* node) { return node ? asNode(node)->next : nullptr; }

void* QryNxt(void* node) { return node ? firstLiveFrom(asNode(node)->next) : nullptr; }

void* QryLast(void* node) {
  anynode* last = nullptr;
  for (anynode* n = asNode(node); n; n = n->next)
    if (isLive(n)) last = n;
  return last;
}

void** QryHdrPtr(void* parent, unsigned short type) { return NodeChainHead(parent, type); }

void** keywordHeadCell(void* node) { return NodeChainHead(node, NT_KEYWORD); }

void* QryFirst(void* parent, unsigned short type) {
  void** head = NodeChainHead(parent, type);
  return head ? firstLiveFrom(asNode(*head)) : nullptr;
}

void* QryPrv(void* node, void* parent, short type) {
  anynode* n = asNode(node);
  if (!n || type < 0) return nullptr;
  int kind = NodeChainKind(static_cast<unsigned>(type));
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

char* QryName(void* node, char* buffer) {
  if (!buffer) return nullptr;
  buffer[0] = '\0';
  if (node) {
    std::strncpy(buffer, nameOf(asNode(node)), ND_NAME_LEN - 1);
    buffer[ND_NAME_LEN - 1] = '\0';
  }
  return buffer;
}

char* GenName(ND_File*, void* first, char* prefix, char* buffer) {
  if (!buffer) return nullptr;
  const char* p = prefix ? prefix : "";
  // The prefix followed by 1, 2, ...; the prefix gives way to the number when
  // both would not fit a name. The chain is finite, so a free name comes.
  for (unsigned long number = 1;; ++number) {
    char digits[12];
    int n = std::snprintf(digits, sizeof digits, "%lu", number);
    int keep = static_cast<int>(std::strlen(p));
    if (keep + n > ND_NAME_LEN - 1) keep = ND_NAME_LEN - 1 - n;
    if (keep < 0) keep = 0;
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%s", keep, p, digits);
    std::memcpy(buffer, name, ND_NAME_LEN - 1);
    buffer[ND_NAME_LEN - 1] = '\0';
    if (!nameUsed(asNode(first), buffer)) return buffer;
  }
}

ND_Record* QryRcdPtr(ND_File* file, const char* name) {
  if (!file || !name) return nullptr;
  if (std::strcmp(name, "*FIRST") == 0) return file->firstRecord;
  for (ND_Record* r = file->firstRecord; r; r = r->next)
    if (!(r->nodeFlags & ND_DROPPED) && std::strcmp(r->recName, name) == 0) return r;
  return nullptr;
}

unsigned char QryRecType(ND_Record* record) { return record ? record->recType : 0; }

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
    if (used + n + (used ? 1 : 0) >= size) break;
    if (used) {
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
  if (doubly && n->next) n->next->prev = before;
  // In again behind `after`, or first.
  if (a) {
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
    if (previous) *previous = before;
    return k;
  }
  return nullptr;
}

char* QryDesc(void* node, char* buffer) {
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
    out[ND_FILE_DESC_LEN] = '\0';
  }
  return out;
}

}  // extern "C"
