// Node records and the chains they are linked into.
#include "forms/formworkspace/store.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

anynode* asNode(void* p) { return static_cast<anynode*>(p); }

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
    ResetNode(copy, copy->nodeType);
    // Until its own copies are made, the copy owns nothing of the source.
    nodestore::forEachOwned(copy, [&](void** cell, nodestore::Owned kind, uint16_t) {
      if (kind != nodestore::Owned::Block || nodestore::isBlock(file, *cell)) *cell = nullptr;
    });
    try {
      made[source] = copy;
    } catch (...) {
      nodestore::setLastError(file, ND_RC_NO_MEMORY);
      deleteOne(file, copy);
      return nullptr;
    }
    bool ok = true;
    nodestore::forEachOwned(source, [&](void** cell, nodestore::Owned kind, uint16_t) {
      if (!ok || !*cell) return;
      void** target = reinterpret_cast<void**>(reinterpret_cast<char*>(copy) +
                                               (reinterpret_cast<char*>(cell) - reinterpret_cast<char*>(source)));
      void* value = nullptr;
      switch (kind) {
        case nodestore::Owned::Chain: value = copyChain(asNode(*cell)); break;
        case nodestore::Owned::One: value = copyOne(asNode(*cell)); break;
        case nodestore::Owned::Block:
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

  void remapCopies() {
    for (auto& [source, target] : made) {
      nodestore::forEachLink(static_cast<anynode*>(target), [&](void** cell, nodestore::Link kind, uint16_t) {
        auto it = made.find(*cell);
        if (it != made.end())
          *cell = it->second;
        else if (kind == nodestore::Link::Sibling)
          *cell = nullptr;
      });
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
  nodestore::forEachOwned(node, [&](void** cell, nodestore::Owned kind, uint16_t) {
    switch (kind) {
      case nodestore::Owned::Chain: deleteChain(file, *cell); break;
      case nodestore::Owned::One: deleteOne(file, *cell); break;
      case nodestore::Owned::Block: ND_Dlt(file, *cell); break;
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

void ResetNode(void* node, unsigned short) {
  anynode* n = asNode(node);
  if (!n) return;
  n->notifier = nullptr;  // a new record: nobody observes it yet
  n->observerCount = 0;
  n->lockCount = 0;
}

void* CH_Cpy(ND_File* file, void* node) {
  if (!node || asNode(node)->nodeType == NT_FILE) return nullptr;
  Copier copier{file, {}};
  anynode* copy = copier.copyOne(asNode(node));
  if (copy) copier.remapCopies();
  return copy;
}

void CH_IntErr(ND_File* file, void* node) {
  // A chain that holds what it must not: said on the error output, where
  // the design's own state is never touched.
  const anynode* n = asNode(node);
  std::fprintf(stderr, "internal error in a node chain of %s: node type %u\n",
               file && file->sourceName ? file->sourceName : "the design", n ? unsigned{n->nodeType} : 0u);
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
