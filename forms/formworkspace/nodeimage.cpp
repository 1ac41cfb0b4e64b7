// Node records as a flat image: written from one process's node space, read
// into another's. Layout (little-endian as the records hold their numbers):
//   header   "NIMG", version, total size, item count, root count
//   roots    one 32-bit item number per root
//   items    each: 16-bit kind (a node type, or kBlockKind for a plain
//            block), 16-bit flags, 32-bit size, then the record's bytes,
//            padded to 8
// A pointer cell of a record holds the number (from 1) of the item it refers
// to, or 0. Which cells hold pointers is what the node store's visitors
// (forEachOwned, forEachLink) and the loose cells below say, so the reader
// trusts no cell of the image as an address.
#include "forms/formworkspace/nodeimage.h"

#include <cstring>
#include <unordered_map>

#include "forms/formworkspace/store.h"

namespace {

constexpr char kMagic[4] = {'N', 'I', 'M', 'G'};
constexpr uint32_t kVersion = 1;
constexpr uint16_t kBlockKind = 0xFFFF;
constexpr uint16_t kParmValueIsBlock = 0x0001;  // item flag: a parameter's value is a text block

struct ImageHead {
  char magic[4];
  uint32_t version;
  uint32_t size;
  uint32_t items;
  uint32_t roots;
};
struct ImageItemHead {
  uint16_t kind;
  uint16_t flags;
  uint32_t size;
};

// The node types an image may hold: those whose every pointer cell the
// visitors and looseCells name.
bool travels(unsigned type) {
  switch (type) {
    case NT_RECORD: case NT_FIELD: case NT_KEYWORD: case NT_PARM: case NT_IND: case NT_HELP: case NT_JOIN:
    case NT_SLTOMT: case NT_KEY: case NT_REF: case NT_FLDTEXT: case NT_COMMENT: case NT_INDSET: case NT_RECLST:
    case NT_GROUP: case NT_POSITION: case NT_WEBSETTING:
      return true;
    default: return false;
  }
}

// Pointers a record holds that belong to the process that holds it (a
// shadow, cached texts that point into parameters, window handles): they
// travel as none and the model fills them again where it needs them.
template <class Visit>
void looseCells(anynode* node, Visit&& visit) {
  auto cell = [&](auto& c) { visit(reinterpret_cast<void**>(&c)); };
  cell(node->notifier);
  switch (node->nodeType) {
    case NT_RECORD: {
      auto* r = reinterpret_cast<ND_Record*>(node);
      cell(r->recShadow);
      cell(r->specialComments);
      cell(r->textKwd);
      break;
    }
    case NT_FIELD: cell(reinterpret_cast<ND_Field*>(node)->textKwd); break;
    // What the logical-file lookup answered belongs to the design it ran on.
    case NT_REF: cell(reinterpret_cast<ND_Ref*>(node)->refLFLookup); break;
    case NT_GROUP: {
      auto* g = reinterpret_cast<ND_Group*>(node);
      cell(g->grpBack);
      cell(g->grpHandle);
      break;
    }
    case NT_RECLST: cell(reinterpret_cast<ND_RecLst*>(node)->rlsIndSet); break;
    default: break;
  }
}

// References to records a record does not own, beyond the store's own
// links: a group's list of records names records of the design, which
// travel beside it.
template <class Visit>
void imageLinks(anynode* node, Visit&& visit) {
  nodestore::forEachLink(node, [&](void** cell, nodestore::Link, uint16_t type) { visit(cell, type); });
  if (node->nodeType == NT_RECLST) visit(reinterpret_cast<void**>(&reinterpret_cast<ND_RecLst*>(node)->rlsRecord), uint16_t{NT_RECORD});
  if (NodeChainKind(node->nodeType) == 2) visit(reinterpret_cast<void**>(&node->prev), node->nodeType);
}

uint64_t asNumber(uint32_t n) { return n; }

class NodeImageWriter {
 public:
  explicit NodeImageWriter(ND_File* file) : file_(file) {}

  bool add(anynode* root) {
    if (!root || !node(root)) return false;
    roots_.push_back(number_[root]);
    return true;
  }

  std::vector<unsigned char> bytes() {
    std::vector<unsigned char> out(sizeof(ImageHead) + 4 * roots_.size());
    std::memcpy(out.data() + sizeof(ImageHead), roots_.data(), 4 * roots_.size());
    for (size_t i = 0; i < items_.size(); ++i) put(out, i);
    ImageHead h{};
    std::memcpy(h.magic, kMagic, sizeof h.magic);
    h.version = kVersion;
    h.size = static_cast<uint32_t>(out.size());
    h.items = static_cast<uint32_t>(items_.size());
    h.roots = static_cast<uint32_t>(roots_.size());
    std::memcpy(out.data(), &h, sizeof h);
    return out;
  }

 private:
  struct Item {
    void* source;
    uint16_t kind;
    uint32_t size;
  };

  bool block(void* b) {
    if (number_.count(b)) return true;
    const size_t size = nodestore::blockSize(b);
    if (size == 0 || size > 0xFFFF) return false;
    items_.push_back({b, kBlockKind, static_cast<uint32_t>(size)});
    number_[b] = static_cast<uint32_t>(items_.size());
    return true;
  }

  // A record and all it owns, numbered before what it owns.
  bool node(anynode* n) {
    if (number_.count(n)) return true;
    if (!travels(n->nodeType)) return false;
    items_.push_back({n, n->nodeType, static_cast<uint32_t>(NodeRecordSize(n->nodeType))});
    number_[n] = static_cast<uint32_t>(items_.size());
    bool ok = true;
    nodestore::forEachOwned(n, [&](void** cell, nodestore::Owned kind, uint16_t) {
      if (!ok || !*cell) return;
      switch (kind) {
        case nodestore::Owned::Chain:
          for (auto* m = static_cast<anynode*>(*cell); m && ok; m = m->next) ok = node(m);
          break;
        case nodestore::Owned::One: ok = node(static_cast<anynode*>(*cell)); break;
        case nodestore::Owned::Block:
          if (nodestore::isBlock(file_, *cell)) ok = block(*cell);
          break;
      }
    });
    return ok;
  }

  uint32_t numberOf(const void* p) const {
    auto it = number_.find(p);
    return it == number_.end() ? 0 : it->second;
  }

  void put(std::vector<unsigned char>& out, size_t i) {
    const Item& item = items_[i];
    ImageItemHead h{item.kind, 0, item.size};
    std::vector<unsigned char> bytes(static_cast<const unsigned char*>(item.source),
                                     static_cast<const unsigned char*>(item.source) + item.size);
    if (item.kind != kBlockKind) {
      auto* source = static_cast<anynode*>(item.source);
      auto* copy = reinterpret_cast<anynode*>(bytes.data());
      const auto reference = [&](void** cell) {
        uint64_t n = 0;
        // A chain's next record travels only inside an owned chain; a root
        // travels unlinked.
        if (cell != reinterpret_cast<void**>(&copy->next) || !isRoot(i)) n = asNumber(numberOf(*cell));
        std::memcpy(cell, &n, sizeof n);
      };
      copy->lockCount = 0;
      copy->observerCount = 0;
      reference(reinterpret_cast<void**>(&copy->next));
      nodestore::forEachOwned(copy, [&](void** cell, nodestore::Owned kind, uint16_t) {
        if (kind == nodestore::Owned::Block && source->nodeType == NT_PARM &&
            cell == reinterpret_cast<void**>(&reinterpret_cast<ND_Parm*>(copy)->parmValue.ptr)) {
          // A number shares the cell with a text's block.
          if (!nodestore::isBlock(file_, *cell)) return;
          h.flags |= kParmValueIsBlock;
        }
        reference(cell);
      });
      imageLinks(copy, [&](void** cell, uint16_t) { reference(cell); });
      looseCells(copy, [&](void** cell) { std::memset(cell, 0, sizeof(void*)); });
    }
    const size_t start = out.size();
    out.resize(start + sizeof h + ((bytes.size() + 7) & ~size_t{7}));
    std::memcpy(out.data() + start, &h, sizeof h);
    std::memcpy(out.data() + start + sizeof h, bytes.data(), bytes.size());
  }

  bool isRoot(size_t i) const {
    for (uint32_t r : roots_)
      if (r == i + 1) return true;
    return false;
  }

  ND_File* file_;
  std::vector<Item> items_;
  std::unordered_map<const void*, uint32_t> number_;
  std::vector<uint32_t> roots_;
};

class NodeImageReader {
 public:
  NodeImageReader(const unsigned char* data, size_t size, ND_File* file) : data_(data), size_(size), file_(file) {}
  ~NodeImageReader() {
    if (!done_)
      for (void* m : made_)
        if (m) ND_Dlt(file_, m);
  }

  bool read(std::vector<anynode*>& roots) {
    ImageHead h{};
    if (!data_ || size_ < sizeof h) return false;
    std::memcpy(&h, data_, sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof h.magic) != 0 || h.version != kVersion || h.size != size_) return false;
    if (h.roots > (size_ - sizeof h) / 4 || h.items > size_ / sizeof(ImageItemHead)) return false;
    size_t at = sizeof h + 4 * static_cast<size_t>(h.roots);
    made_.assign(h.items, nullptr);
    kinds_.assign(h.items, 0);
    flags_.assign(h.items, 0);
    claimed_.assign(h.items, false);
    for (uint32_t i = 0; i < h.items; ++i) {
      ImageItemHead ih{};
      if (size_ - at < sizeof ih) return false;
      std::memcpy(&ih, data_ + at, sizeof ih);
      at += sizeof ih;
      const size_t padded = (static_cast<size_t>(ih.size) + 7) & ~size_t{7};
      if (ih.size == 0 || ih.size > 0xFFFF || size_ - at < padded) return false;
      if (ih.kind != kBlockKind && (!travels(ih.kind) || NodeRecordSize(ih.kind) != ih.size)) return false;
      void* m = ND_Crt(file_, static_cast<unsigned short>(ih.size));
      if (!m) return false;
      std::memcpy(m, data_ + at, ih.size);
      made_[i] = m;
      kinds_[i] = ih.kind;
      flags_[i] = ih.flags;
      // The kind in a record's own header is the item's kind.
      if (ih.kind != kBlockKind && static_cast<anynode*>(m)->nodeType != ih.kind) return false;
      at += padded;
    }
    if (at != size_) return false;
    for (uint32_t i = 0; i < h.items; ++i)
      if (kinds_[i] != kBlockKind && !fix(i)) return false;
    roots.clear();
    for (uint32_t r = 0; r < h.roots; ++r) {
      uint32_t n = 0;
      std::memcpy(&n, data_ + sizeof h + 4 * r, 4);
      if (n == 0 || n > h.items || kinds_[n - 1] == kBlockKind || claimed_[n - 1]) return false;
      claimed_[n - 1] = true;
      roots.push_back(static_cast<anynode*>(made_[n - 1]));
    }
    // Every item hangs on a root: nothing of the image is left unowned.
    for (bool c : claimed_)
      if (!c) return false;
    done_ = true;
    return true;
  }

 private:
  static uint64_t cellNumber(void** cell) {
    uint64_t n = 0;
    std::memcpy(&n, cell, sizeof n);
    return n;
  }
  bool typeFits(uint64_t n, uint16_t type) const {
    const uint16_t kind = kinds_[n - 1];
    return kind != kBlockKind && (type == nodestore::kAnyNodeType || type == kind);
  }
  // An owned item: behind its owner and owned once, so the records form a
  // tree and every walk of the copies ends.
  bool own(void** cell, uint32_t owner, uint16_t type) {
    const uint64_t n = cellNumber(cell);
    if (n == 0) return (*cell = nullptr, true);
    if (n <= owner + 1 || n > made_.size() || claimed_[n - 1]) return false;
    if (type == 0 ? kinds_[n - 1] != kBlockKind : !typeFits(n, type)) return false;
    claimed_[n - 1] = true;
    *cell = made_[n - 1];
    return true;
  }
  bool link(void** cell, uint16_t type) {
    const uint64_t n = cellNumber(cell);
    if (n == 0) return (*cell = nullptr, true);
    if (n > made_.size() || !typeFits(n, type)) return false;
    *cell = made_[n - 1];
    return true;
  }

  bool fix(uint32_t i) {
    auto* node = static_cast<anynode*>(made_[i]);
    node->lockCount = 0;
    node->observerCount = 0;
    looseCells(node, [](void** cell) { *cell = nullptr; });
    bool ok = own(reinterpret_cast<void**>(&node->next), i, node->nodeType);
    nodestore::forEachOwned(node, [&](void** cell, nodestore::Owned kind, uint16_t type) {
      if (!ok) return;
      if (node->nodeType == NT_PARM && cell == reinterpret_cast<void**>(&reinterpret_cast<ND_Parm*>(node)->parmValue.ptr) &&
          !(flags_[i] & kParmValueIsBlock))
        return;  // a number
      ok = own(cell, i, kind == nodestore::Owned::Block ? uint16_t{0} : type);
    });
    if (!ok) return false;
    imageLinks(node, [&](void** cell, uint16_t type) { ok = ok && link(cell, type); });
    if (!ok) return false;
    // Blocks are read as their owners say: indicator lists by their count,
    // texts by their length (and every block read ends in a NUL of its own).
    if (node->nodeType == NT_IND) {
      const auto* ind = reinterpret_cast<ND_Ind*>(node);
      const size_t size = ind->indEntries ? nodestore::blockSize(ind->indEntries) : 0;
      if (ind->indCount < 0 || ind->indCount > ND_MAX_INDICATORS || static_cast<size_t>(ind->indCount) * 3 > size)
        return false;
    }
    if (node->nodeType == NT_IND && reinterpret_cast<ND_Ind*>(node)->indCount && !reinterpret_cast<ND_Ind*>(node)->indEntries)
      return false;
    if (node->nodeType == NT_PARM) {
      // A text parameter's value is its block, never a bare number.
      auto* p = reinterpret_cast<ND_Parm*>(node);
      if (p->parmTextLength > 0) {
        if (!(flags_[i] & kParmValueIsBlock)) p->parmValue.ptr = nullptr;
        else if (p->parmValue.text && std::strlen(p->parmValue.text) < p->parmTextLength) return false;
      }
    }
    if (node->nodeType == NT_RECORD) {
      // Counts that index the record's own arrays and blocks.
      auto* r = reinterpret_cast<ND_Record*>(node);
      const auto fits = [](const char* block, unsigned count) {
        return count == 0 || (block && static_cast<size_t>(count) * 2 <= nodestore::blockSize(block));
      };
      if (r->outIndCount > ND_MAX_INDICATORS || r->inIndCount > ND_MAX_INDICATORS || !fits(r->respInds, r->respIndCount) ||
          !fits(r->optInds, r->optIndCount))
        return false;
    }
    if (node->nodeType == NT_FLDTEXT) {
      auto* t = reinterpret_cast<ND_Fldtext*>(node);
      if (t->text && nodestore::blockSize(t->text) < static_cast<size_t>(t->allocLength))
        t->allocLength = static_cast<uint16_t>(nodestore::blockSize(t->text));
      if (t->text && std::strlen(t->text) < t->length) return false;
    }
    if (node->nodeType == NT_KEYWORD) {
      auto* k = reinterpret_cast<ND_Keyword*>(node);
      if (k->condKind == COND_INDICATORS && !k->condition.ind) return false;
    }
    return true;
  }

  const unsigned char* data_;
  size_t size_;
  ND_File* file_;
  std::vector<void*> made_;
  std::vector<uint16_t> kinds_;
  std::vector<uint16_t> flags_;
  std::vector<bool> claimed_;
  bool done_ = false;
};

}  // namespace

namespace nodeimage {

std::vector<unsigned char> write(ND_File* file, const std::vector<anynode*>& roots) {
  NodeImageWriter w(file);
  for (anynode* r : roots)
    if (!w.add(r)) return {};
  return w.bytes();
}

bool read(const void* image, std::size_t size, ND_File* file, std::vector<anynode*>& roots) {
  roots.clear();
  if (!file) return false;
  NodeImageReader r(static_cast<const unsigned char*>(image), size, file);
  if (r.read(roots)) return true;
  roots.clear();
  return false;
}

}  // namespace nodeimage
