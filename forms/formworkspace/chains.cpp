// Node records and the chains they are linked into.
#include "forms/formworkspace/store.h"

#include <cstring>
#include <unordered_map>

namespace {

anynode* asNode(void* p) { return static_cast<anynode*>(p); }

// How a record holds what hangs on it.
enum class Owned {
  Chain,  // a chain of records, each deleted or copied in turn
  One,    // one record
  Block   // a block of the store (a pointer that is no block is left alone)
};

// Calls visit(cell, kind) for every cell of `node` that holds something the
// record owns. This one list serves deletion and copying.
template <class Visit>
void forEachOwned(anynode* node, Visit&& visit) {
  auto chain = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Owned::Chain); };
  auto one = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Owned::One); };
  auto block = [&](auto& cell) { visit(reinterpret_cast<void**>(&cell), Owned::Block); };
  switch (node->nodeType) {
    case NT_RECORD: {
      auto* r = reinterpret_cast<ND_Record*>(node);
      chain(r->recKeywords);
      chain(r->recFields);
      chain(r->recHelps);
      chain(r->recJoins);
      chain(r->recSelectOmits);
      chain(r->recKeyFields);
      chain(r->recComments);
      chain(r->samples);
      chain(r->webSettings);
      one(r->timeStamp);
      block(r->respInds);
      block(r->optInds);
      break;
    }
    case NT_FIELD: {
      auto* f = reinterpret_cast<ND_Field*>(node);
      chain(f->fieldKeywords);
      chain(f->fieldComments);
      chain(f->fieldText);
      chain(f->webSettings);
      one(f->fieldIndicators);
      one(f->fieldRef);
      one(f->altLocation);
      block(f->constText);
      block(f->dftText);
      block(f->msgText);
      break;
    }
    case NT_KEYWORD: {
      auto* k = reinterpret_cast<ND_Keyword*>(node);
      chain(k->firstParm);
      chain(k->kwdComments);
      if (k->condKind == COND_INDICATORS) one(k->condition.ind);
      one(k->condSizeName);
      break;
    }
    case NT_PARM: {
      auto* p = reinterpret_cast<ND_Parm*>(node);
      chain(p->subParms);
      one(p->namePosition);
      // A text value is a block of the store; numbers and tokens never match
      // a live block.
      block(p->parmValue.ptr);
      break;
    }
    case NT_IND:
      block(reinterpret_cast<ND_Ind*>(node)->indEntries);
      break;
    case NT_HELP: {
      auto* h = reinterpret_cast<ND_Help*>(node);
      chain(h->helpKeywords);
      chain(h->helpCmt);
      break;
    }
    case NT_JOIN: {
      auto* j = reinterpret_cast<ND_Join*>(node);
      chain(j->joinKeywords);
      chain(j->joinComments);
      break;
    }
    case NT_SLTOMT: {
      auto* so = reinterpret_cast<ND_Sltomt*>(node);
      chain(so->soKeywords);
      chain(so->soComments);
      break;
    }
    case NT_KEY: {
      auto* k = reinterpret_cast<ND_Key*>(node);
      chain(k->keyKeywords);
      chain(k->keyComments);
      break;
    }
    case NT_FLDTEXT: {
      auto* t = reinterpret_cast<ND_Fldtext*>(node);
      block(t->text);
      block(t->altText);
      block(t->name);
      break;
    }
    case NT_INDSET: {
      auto* is = reinterpret_cast<ND_IndSet*>(node);
      one(is->setIndicators);
      one(is->setPendingIndicators);
      break;
    }
    case NT_GROUP: {
      auto* g = reinterpret_cast<ND_Group*>(node);
      chain(g->grpRecords);
      chain(g->grpCmtChain);
      chain(g->webSettings);
      break;
    }
    case NT_WEBSETTING:
      block(reinterpret_cast<ND_WebSetting*>(node)->wsValue);
      break;
    default:
      break;
  }
}

// Frees a record with what hangs on it, without touching its chain.
void deleteOne(ND_File* file, void* node) {
  if (!node) return;
  nodestore::freeDependants(file, asNode(node));
  ND_Dlt(file, node);
}

// Frees every record of the chain from `first` on.
void deleteChain(ND_File* file, void* first) {
  anynode* node = asNode(first);
  while (node) {
    anynode* next = node->next;
    deleteOne(file, node);
    node = next;
  }
}

// Takes a keyword out of the chain of its owner's keywords of the same token.
void unlinkSorted(ND_Keyword* keyword) {
  if (keyword->prevSorted && keyword->prevSorted->nextSorted == keyword)
    keyword->prevSorted->nextSorted = keyword->nextSorted;
  if (keyword->nextSorted && keyword->nextSorted->prevSorted == keyword)
    keyword->nextSorted->prevSorted = keyword->prevSorted;
  keyword->prevSorted = keyword->nextSorted = nullptr;
}

// One copy: the records made so far, source to copy.
struct Copier {
  ND_File* file;
  std::unordered_map<const void*, void*> made;

  void* copyBlock(const void* block) {
    size_t size = nodestore::blockSize(block);
    void* copy = ND_Crt(file, static_cast<unsigned short>(size));
    if (copy) std::memcpy(copy, block, size);
    return copy;
  }

  // A copy of one record and of what it owns, unlinked; null on failure
  // (nothing of the failed copy is left then).
  anynode* copyOne(anynode* source) {
    size_t size = nodestore::isBlock(file, source) ? nodestore::blockSize(source)
                                                   : NodeRecordSize(source->nodeType);
    if (size == 0 || size > 0xFFFF) {
      nodestore::setLastError(file, ND_RC_BAD_REQUEST);
      return nullptr;
    }
    auto* copy = static_cast<anynode*>(ND_Crt(file, static_cast<unsigned short>(size)));
    if (!copy) return nullptr;
    std::memcpy(copy, source, size);
    copy->next = copy->prev = nullptr;
    copy->notifier = nullptr;  // a new record: nobody observes it yet
    copy->observerCount = 0;
    copy->lockCount = 0;
    // Until its own copies are made, the copy owns nothing of the source.
    forEachOwned(copy, [&](void** cell, Owned kind) {
      if (kind != Owned::Block || nodestore::isBlock(file, *cell)) *cell = nullptr;
    });
    try {
      made[source] = copy;
    } catch (...) {
      nodestore::setLastError(file, ND_RC_NO_MEMORY);
      deleteOne(file, copy);
      return nullptr;
    }
    bool ok = true;
    forEachOwned(source, [&](void** cell, Owned kind) {
      if (!ok || !*cell) return;
      void** target = reinterpret_cast<void**>(reinterpret_cast<char*>(copy) +
                                               (reinterpret_cast<char*>(cell) - reinterpret_cast<char*>(source)));
      void* value = nullptr;
      switch (kind) {
        case Owned::Chain: value = copyChain(asNode(*cell)); break;
        case Owned::One: value = copyOne(asNode(*cell)); break;
        case Owned::Block:
          if (!nodestore::isBlock(file, *cell)) return;  // shared, not owned
          value = copyBlock(*cell);
          break;
      }
      if (!value) ok = false;
      *target = value;
    });
    if (!ok) {
      deleteOne(file, copy);
      return nullptr;
    }
    return copy;
  }

  anynode* copyChain(anynode* first) {
    anynode* head = nullptr;
    anynode* last = nullptr;
    for (anynode* n = first; n; n = n->next) {
      anynode* copy = copyOne(n);
      if (!copy) {
        deleteChain(file, head);
        return nullptr;
      }
      if (last) {
        last->next = copy;
        if (NodeChainKind(copy->nodeType) == 2) copy->prev = last;
      } else {
        head = copy;
      }
      last = copy;
    }
    return head;
  }

  // A pointer into the copied part points to its copy; a link between
  // siblings (same-token keywords, display order) that leads out of it ends.
  template <class T>
  void remapOwner(T*& cell) {
    auto it = made.find(cell);
    if (it != made.end()) cell = static_cast<T*>(it->second);
  }
  template <class T>
  void remapLink(T*& cell) {
    auto it = made.find(cell);
    cell = it != made.end() ? static_cast<T*>(it->second) : nullptr;
  }

  void remapCopies() {
    for (auto& [source, target] : made) {
      anynode* n = asNode(target);
      switch (n->nodeType) {
        case NT_RECORD: {
          auto* r = reinterpret_cast<ND_Record*>(n);
          remapOwner(r->recSkipBefore);
          remapOwner(r->recSkipAfter);
          remapOwner(r->recSpaceBefore);
          remapOwner(r->recSpaceAfter);
          for (_wdw_info_& w : r->recWindow) remapOwner(w.wdwKeyword);
          remapLink(r->recDisplayFirst);
          break;
        }
        case NT_FIELD: {
          auto* f = reinterpret_cast<ND_Field*>(n);
          remapOwner(f->fieldRecord);
          remapLink(f->fieldPrevious);
          remapLink(f->fieldDisplayNext);
          remapOwner(f->skipA);
          remapOwner(f->skipB);
          remapOwner(f->spaceA);
          remapOwner(f->spaceB);
          break;
        }
        case NT_KEYWORD: {
          auto* k = reinterpret_cast<ND_Keyword*>(n);
          remapOwner(k->kwdOwner);
          remapLink(k->nextSorted);
          remapLink(k->prevSorted);
          break;
        }
        case NT_HELP: {
          auto* h = reinterpret_cast<ND_Help*>(n);
          remapOwner(h->helpOwner);
          remapOwner(h->helpAreaKwd[0]);
          remapOwner(h->helpAreaKwd[1]);
          break;
        }
        case NT_KEY: remapOwner(reinterpret_cast<ND_Key*>(n)->keyRecord); break;
        case NT_FLDTEXT: remapOwner(reinterpret_cast<ND_Fldtext*>(n)->owner); break;
        case NT_RECLST: {
          auto* e = reinterpret_cast<ND_RecLst*>(n);
          remapOwner(e->rlsGroup);
          remapOwner(e->rlsWindow.wdwKeyword);
          break;
        }
        case NT_WEBSETTING: remapOwner(reinterpret_cast<ND_WebSetting*>(n)->wsOwner); break;
        default: break;
      }
    }
  }
};

}  // namespace

namespace nodestore {

void unlinkNode(anynode* node, anynode* previous) {
  if (previous && previous->next == node) previous->next = node->next;
  if (NodeChainKind(node->nodeType) == 2) {
    anynode* before = previous ? previous : node->prev;
    if (!previous && before && before->next == node) before->next = node->next;
    if (node->next && node->next->prev == node) node->next->prev = before;
    node->prev = nullptr;
  }
  node->next = nullptr;
}

void freeDependants(ND_File* file, anynode* node) {
  if (node->nodeType == NT_KEYWORD) unlinkSorted(reinterpret_cast<ND_Keyword*>(node));
  forEachOwned(node, [&](void** cell, Owned kind) {
    switch (kind) {
      case Owned::Chain: deleteChain(file, *cell); break;
      case Owned::One: deleteOne(file, *cell); break;
      case Owned::Block: ND_Dlt(file, *cell); break;
    }
    *cell = nullptr;
  });
}

}  // namespace nodestore

extern "C" {

void* NodeLink(void* node, void* after, unsigned short nodeType) {
  anynode* n = asNode(node);
  if (!n) return nullptr;
  n->nodeType = nodeType;
  int kind = NodeChainKind(nodeType);
  if (kind == 0) return n;
  n->next = nullptr;
  if (kind == 2) n->prev = nullptr;
  anynode* a = asNode(after);
  if (a && a != n) {
    n->next = a->next;
    a->next = n;
    if (kind == 2) {
      n->prev = a;
      if (n->next) n->next->prev = n;
    }
  }
  return n;
}

void* CH_Cpy(ND_File* file, void* node) {
  if (!node || asNode(node)->nodeType == NT_FILE) return nullptr;
  Copier copier{file, {}};
  anynode* copy = copier.copyOne(asNode(node));
  if (copy) copier.remapCopies();
  return copy;
}

void* CH_End(void* first) {
  anynode* node = asNode(first);
  if (!node) return nullptr;
  while (node->next) node = node->next;
  return node;
}

void* ND_Add(ND_File* file, void* after, unsigned short nodeType) {
  size_t size = NodeRecordSize(nodeType);
  if (size == 0) {
    nodestore::setLastError(file, ND_RC_BAD_REQUEST);
    return nullptr;
  }
  void* node = ND_Crt(file, static_cast<unsigned short>(size));
  if (!node) return nullptr;
  return NodeLink(node, after, nodeType);
}

void ND_Rmv(ND_File* file, void* node, void* previous) {
  if (!node) return;
  nodestore::unlinkNode(asNode(node), asNode(previous));
  ND_Dlt(file, node);
}

void CH_Dlt(ND_File* file, void* node, void* previous, int) {
  anynode* n = asNode(node);
  // The file node goes only with its node space (SP_Fre).
  if (!n || n->nodeType == NT_FILE) return;
  nodestore::unlinkNode(n, asNode(previous));
  deleteOne(file, n);
}

void LL_Dlt(ND_File* file, void* first, void* owner) {
  anynode* f = asNode(first);
  if (!f) return;
  // The chain ends before the deleted part: the owner's head or the
  // predecessor of a doubly linked chain no longer points into freed memory.
  if (void** head = NodeChainHead(owner, f->nodeType); head && *head == f) *head = nullptr;
  if (NodeChainKind(f->nodeType) == 2 && f->prev && f->prev->next == f) f->prev->next = nullptr;
  deleteChain(file, f);
}

void Dlt_Kwd(ND_File* file, anynode* owner, ND_Keyword* keyword, ND_Keyword* previous,
             ND_Keyword** next) {
  if (next) *next = nullptr;
  if (!keyword) return;
  if (next) *next = keyword->next;
  auto** head = reinterpret_cast<ND_Keyword**>(NodeChainHead(owner, NT_KEYWORD));
  // Trust `previous` only when it really precedes the keyword.
  if (head && !(previous && previous->next == keyword)) {
    previous = nullptr;
    for (ND_Keyword* k = *head; k && k != keyword; k = k->next) previous = k;
  }
  if (head && *head == keyword) *head = keyword->next;
  nodestore::unlinkNode(reinterpret_cast<anynode*>(keyword), reinterpret_cast<anynode*>(previous));
  deleteOne(file, keyword);
}

}  // extern "C"
