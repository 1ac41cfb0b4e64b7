// Field privatisation of call-free instance methods (see opt_privatize.h).
#include "jit/torvane/optimiser/opt_privatize.h"

#include "jit/torvane/frontend/block_graph.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/optimiser/df_ud_du.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/bb_renumber.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

// A record carrying this bit or FACC_OFTEN counts as selected: usefull tests exactly these two,
// and the counters in fpinfo cover just the records that pass it.
constexpr uint16_t FACC_IN_LOOP = 0x1;
constexpr uint16_t FACC_OFTEN = 0x2;
constexpr uint16_t FACC_TWO_WORDS = 0x4;
constexpr uint16_t FACC_STATIC = 0x8;
// Indices are cast to int16_t in position(). The test in collect is >=, so the largest block or
// instruction index it stores is 32766.
constexpr int32_t kPositionLimit = 32767;

// A code position: block, index in the block, the method the block's code
// comes from (none for the local-variable references).
struct fpos {
  int16_t bb_index;
  int16_t bc_index;
  methodblock* mb;
  fpos* next;
};

// The reads of one field, newest position first.
struct facc {
  jvm::fieldblock* fb;
  fpos* pos;
  uint16_t flags;
  // Counts only up to 2 and stops once the record is selected; the pos list, not this number,
  // holds every accepted read.
  uint16_t n_access;
  facc* next;
};

// A written field, kept once however many stores it has; removeWrittenFields uses it to drop the
// matching read record.
struct fdef {
  jvm::fieldblock* fb;
  fdef* next;
};

// A separate link node, because facc::next already chains the record in its hash bucket.
struct cbmember {
  facc* record;
  cbmember* next;
};

// The reads whose loads use the constant pool of one method's class.
struct cblist {
  methodblock* mb;
  cbmember* members;
  cblist* next;
};

// State of one run. The four-way arrays are buckets chosen by bucketOf, for instance reads and
// writes, then static reads and writes. n_count and n_scount count selected fields, not reads, and
// size_count is the number of local slots those fields need, a long or double taking two.
// top_bbidx is valid only after insertBlocks, when it is the index of the first new block.
struct fpinfo {
  facc* facc_list[4];
  fdef* fdef_list[4];
  facc* sacc_list[4];
  fdef* sdef_list[4];
  fpos* lvar_pos;
  cblist* cb_list;
  int32_t n_cblist;
  int32_t top_bbidx;
  int32_t n_count;
  int32_t n_scount;
  int32_t size_count;
};

bool usefull(const facc* r) { return (r->flags & (FACC_IN_LOOP | FACC_OFTEN)) != 0; }
int32_t slots(const facc* r) { return (r->flags & FACC_TWO_WORDS) ? 2 : 1; }
// Two instance fields that match have equal offsets, so a read and a write of the same field meet
// in the same bucket number and one bucket is enough to search.
uint32_t bucketOf(const jvm::fieldblock* fb) { return fb->u.offset & 3; }

// Instance fields of writes match by offset and name.
bool sameInstanceField(const jvm::fieldblock* a, const jvm::fieldblock* b) {
  // Stores may go through any object, so an equal offset alone could mean an unrelated field of
  // another class. The class itself is not compared: a field of equal name and offset in two
  // classes counts as the same one, which can only keep more reads in place. Comparing the first
  // characters just avoids most strcmp calls.
  return a->u.offset == b->u.offset && a->name[0] == b->name[0] && strcmp(a->name, b->name) == 0;
}

bool isLocalReference(uint32_t opc, uint32_t kind) {
  switch (opc) {
    case OPC_ILOAD: case OPC_ISTORE: case OPC_LLOAD: case OPC_LSTORE: case OPC_FLOAD: case OPC_FSTORE:
    case OPC_DLOAD: case OPC_DSTORE: case OPC_ALOAD: case OPC_ASTORE: case OPC_IINC: case OPC_EALOAD:
    case OPC_EASTORE: case OPC_STLD:
      return true;
    case OPC_OTHERS: return kind == OTHERS_OP_RET;
    default: return false;
  }
}

bool isLocalStore(uint32_t opc) {
  return opc == OPC_ISTORE || opc == OPC_LSTORE || opc == OPC_FSTORE || opc == OPC_DSTORE || opc == OPC_ASTORE ||
         opc == OPC_STLD || opc == OPC_EASTORE;
}

const char* className(const methodblock* mb) { return mb ? mb->fb.clazz->name : "(null)"; }

class Privatizer {
 public:
  explicit Privatizer(methodinformation* minfo) : minfo_(minfo) { memset(&fp_, 0, sizeof fp_); }

  // Answers 0 only when insertBlocks fails; a method left unchanged answers 1. *changed is set to
  // 1 on success and otherwise not written, so the caller must initialise it. The steps depend on
  // their order: collect fills the lists, removal thins them, grouping fixes how many blocks are
  // needed, and only then is the method's code touched.
  int run(int* changed) {
    const methodblock* mb = minfo_->mb_back_chain;
    if (!collect()) return 1;
    dump("C");
    removeWrittenFields();
    dump("A");
    // Leaving here also guarantees groupByClass at least one selected record, which its closing
    // check demands.
    if (fp_.n_count == 0 && fp_.n_scount == 0) return finish(1);
    groupByClass();
    dump("E");
    // One free block-table slot per class group: a method with more groups
    // than the table has room for is left as it is.
    if (minfo_->n_bb + fp_.n_cblist > minfo_->bb_table_size) {
      jit_method_debug_printf(minfo_, "privatize: %d class groups, %d free blocks: %s %s {%s} left unchanged\n",
                              fp_.n_cblist, minfo_->bb_table_size - minfo_->n_bb, mb->fb.name, mb->fb.signature,
                              mb->fb.clazz->name);
      // Up to this point only records in the local pool were built, so giving up needs no undoing.
      return finish(1);
    }
    if (!insertBlocks()) return 0;
    // Both this step and shiftInterimLocals work from the old nlocals, so the addition comes after
    // them. With nlocals 4 and size_count 3, the new locals take 4 to 6, a former local 4 becomes
    // 7, and nlocals ends as 7.
    generateCode();
    if (fp_.lvar_pos) shiftInterimLocals();
    minfo_->nlocals += fp_.size_count;
    *changed = 1;
    return finish(1);
  }

 private:
  template <typename T>
  T* make() {
    auto* p = static_cast<T*>(wmem_alloc(minfo_->wsid_local, sizeof(T)));
    memset(p, 0, sizeof(T));
    return p;
  }
  // Resets the pool that make() draws from, so no fpos, facc, fdef or group record may be used
  // afterwards. What stays in the method is allocated elsewhere, from wsid.
  int finish(int result) {
    jit_wmem_reset(minfo_->wsid_local);
    return result;
  }

  fpos* position(int32_t b, int32_t k, methodblock* mb, fpos* next) {
    fpos* p = make<fpos>();
    p->bb_index = int16_t(b);
    p->bc_index = int16_t(k);
    p->mb = mb;
    p->next = next;
    return p;
  }

  // Every read of a field worth keeping, the writes, and the references of
  // locals above the method's own; false when the method must stay as it
  // is (an unresolved write, a call, a monitor, or a store into the
  // receiver's local, after which local 0 no longer names the receiver).
  bool collect() {
    const int32_t nlocals = minfo_->nlocals;
    // Block 0 is the entry block and the last one the terminal block; neither is scanned.
    for (int32_t b = 1; b < minfo_->n_bb - 1; ++b) {
      bbattribute* bb = minfo_->bb_table[b];
      if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
      // Blocks with an mcontext carry another method's code; the rest belong to the method being
      // compiled. The choice decides the class group a read can join.
      methodblock* mb = bb->mcontext ? bb->mcontext : minfo_->mb_back_chain;
      const bool inLoop = (bb->attr & BBATTR_WITHIN_LOOP) != 0;
      for (int32_t k = 0; k < bb->n_code; ++k) {
        // Positions are 16-bit numbers: a method beyond them stays as it is.
        if (b >= kPositionLimit || k >= kPositionLimit) return false;
        codeattribute* c = bb->code[k];
        const uint32_t opc = Get_OPC(c->op);
        if (isLocalReference(opc, opcodeKind(c->op))) {
          // Checked before anything else about the local, because each accepted instance read is
          // later replaced by one load from local 0 at the entry, which must still yield the same
          // object.
          if (isLocalStore(opc) && c->local == 0) return false;
          if (c->local >= nlocals) fp_.lvar_pos = position(b, k, nullptr, fp_.lvar_pos);
          continue;
        }
        if (opc == OPC_MONITOR || opc == OPC_SYNCENTER || opc == OPC_SYNCEXIT) return false;
        // A callee could write any field, and entering a monitor must make other threads' writes
        // visible, so a value loaded once at the entry could be stale after either. The test
        // relies on the invoke opcodes being contiguous, as the field opcode ranges below do.
        if (opc >= OPC_IINVOKE && opc <= OPC_ANYINVOKE) return false;
        const bool special = (c->op & 0xC0000000u) != 0;
        auto* fb = reinterpret_cast<jvm::fieldblock*>(uintptr_t(c->word[5]));
        if (opc >= OPC_IGETFIELD && opc <= OPC_AGETFIELD) {
          // A read that cannot be handled is merely skipped and stays a field access. The k == 0
          // test also guarantees that the slot before the read exists, which generateCode later
          // overwrites.
          if (special || k == 0 || !fb) continue;
          const codeattribute* before = bb->code[k - 1];
          // Only reads directly after a load of local 0 qualify, so the object is known to be the
          // receiver without tracking the stack.
          if (Get_OPC(before->op) != OPC_ALOAD || before->local != 0) continue;
          if (fb->access & jvm::ACC_VOLATILE) continue;
          const uint16_t two = (opc == OPC_LGETFIELD || opc == OPC_DGETFIELD) ? FACC_TWO_WORDS : 0;
          countRead(fp_.facc_list, fb, uint16_t((inLoop ? FACC_IN_LOOP : 0) | two), position(b, k, mb, nullptr));
        } else if (opc >= OPC_IGETSTATIC && opc <= OPC_AGETSTATIC) {
          // A read of a class not yet initialised stays where it is: moved
          // to the entry it would run the initialiser on a path that may
          // never have read the field.
          if (special || !fb || (fb->access & jvm::ACC_VOLATILE) || !(fb->clazz->flags & jvm::CCF_Initialized))
            continue;
          const uint16_t two = (opc == OPC_LGETSTATIC || opc == OPC_DGETSTATIC) ? FACC_TWO_WORDS : 0;
          countRead(fp_.sacc_list, fb, uint16_t((inLoop ? FACC_IN_LOOP : 0) | two | FACC_STATIC),
                    position(b, k, mb, nullptr));
        } else if (opc >= OPC_IPUTFIELD && opc <= OPC_APUTFIELD) {
          // Unlike a read, an unresolved write cannot be skipped: there is no field to match it
          // against, so it might change any of the recorded ones.
          if (special || !fb) return false;
          // The object stored into is not examined, as it may be the receiver under another name;
          // a single store to the field anywhere in the scanned blocks rules the field out.
          addWrite(fp_.fdef_list, fb, false);
        } else if (opc >= OPC_IPUTSTATIC && opc <= OPC_APUTSTATIC) {
          if (special || !fb) return false;
          addWrite(fp_.sdef_list, fb, true);
        }
      }
    }
    return true;
  }

  // Called once per record, at the moment it first becomes usefull; a second call would count the
  // field and its slots twice.
  void select(facc* r) {
    (r->flags & FACC_STATIC) ? ++fp_.n_scount : ++fp_.n_count;
    fp_.size_count += slots(r);
  }

  // A field is selected when a read lies in a loop, or on its third read.
  void countRead(facc** buckets, jvm::fieldblock* fb, uint16_t f, fpos* at) {
    const bool isStatic = (f & FACC_STATIC) != 0;
    // Instance reads match by offset alone, since all of them read the one object in local 0;
    // static reads match by the fieldblock itself.
    facc* r = buckets[bucketOf(fb)];
    while (r && !(isStatic ? r->fb == fb : r->fb->u.offset == fb->u.offset)) r = r->next;
    if (!r) {
      r = make<facc>();
      r->fb = fb;
      r->flags = f;
      r->n_access = 1;
      r->next = buckets[bucketOf(fb)];
      buckets[bucketOf(fb)] = r;
      if (f & FACC_IN_LOOP) select(r);
    } else if (!usefull(r)) {
      // Outside loops the first read sets n_access to 1, the second raises it to 2, and the third
      // takes the else branch and selects the field. A read in a loop selects it at once,
      // whichever read it is.
      if (r->n_access < 2) {
        r->flags |= f;
        ++r->n_access;
        if (f & FACC_IN_LOOP) select(r);
      } else {
        r->flags |= f | FACC_OFTEN;
        select(r);
      }
    }
    // Runs for selected records too: every accepted read must be on the list, because generateCode
    // rewrites exactly these positions.
    at->next = r->pos;
    r->pos = at;
  }

  void addWrite(fdef** buckets, jvm::fieldblock* fb, bool isStatic) {
    fdef*& head = buckets[bucketOf(fb)];
    for (fdef* d = head; d; d = d->next)
      if (isStatic ? d->fb == fb : sameInstanceField(d->fb, fb)) return;
    fdef* d = make<fdef>();
    d->fb = fb;
    d->next = head;
    head = d;
  }

  void removeWrittenFields() {
    auto remove = [&](facc** reads, fdef* const* writes, bool isStatic) {
      for (int w = 0; w < 4; ++w)
        for (const fdef* d = writes[w]; d; d = d->next) {
          // Reads are stored one record per field, so the search ends at the first match. A
          // selected record gives back its count and slots, which keeps the totals equal to what
          // generateCode will emit; an unselected one was never counted.
          for (facc** link = &reads[bucketOf(d->fb)]; *link; link = &(*link)->next) {
            facc* r = *link;
            if (!(isStatic ? r->fb == d->fb : sameInstanceField(r->fb, d->fb))) continue;
            if (usefull(r)) {
              isStatic ? --fp_.n_scount : --fp_.n_count;
              fp_.size_count -= slots(r);
            }
            *link = r->next;
            break;
          }
        }
    };
    remove(fp_.sacc_list, fp_.sdef_list, true);
    remove(fp_.facc_list, fp_.fdef_list, false);
  }

  void join(cblist* group, facc* r) {
    cbmember* m = make<cbmember>();
    m->record = r;
    m->next = group->members;
    group->members = m;
  }

  // Moves the first position of r whose method's class is cls to the head
  // of r's positions; false when there is none.
  static bool positionOfClass(facc* r, const jvm::ClassClass* cls) {
    // The position moved to the front becomes the source of the copied access in generateCode, so
    // it has to come from code of the group's class. When the match is already first, unlinking
    // and relinking restores the same list.
    for (fpos** link = &r->pos; *link; link = &(*link)->next) {
      fpos* p = *link;
      if (p->mb->fb.clazz != cls) continue;
      *link = p->next;
      p->next = r->pos;
      r->pos = p;
      return true;
    }
    return false;
  }

  void groupByClass() {
    methodblock* own = minfo_->mb_back_chain;
    cblist* ownGroup = nullptr;
    cblist* others = nullptr;  // newest first
    // The method's own class is tried first, then the groups made so far, and a new group is
    // opened only when no read of the field fits one. This keeps down the number of blocks; a
    // field read both in the method itself and in code of another class joins the own group.
    auto place = [&](facc* r) {
      JIT_CHECK(r->pos != nullptr);
      if (positionOfClass(r, own->fb.clazz)) {
        if (!ownGroup) {
          ownGroup = make<cblist>();
          ownGroup->mb = own;
          ++fp_.n_cblist;
        }
        join(ownGroup, r);
        return;
      }
      for (cblist* g = others; g; g = g->next)
        if (positionOfClass(r, g->mb->fb.clazz)) {
          join(g, r);
          return;
        }
      cblist* g = make<cblist>();
      // A new group takes its method from the newest read, which is already at the head, so no
      // reordering is needed.
      g->mb = r->pos->mb;
      g->next = others;
      others = g;
      ++fp_.n_cblist;
      join(g, r);
    };
    for (facc** buckets : {fp_.sacc_list, fp_.facc_list})
      for (int w = 0; w < 4; ++w)
        for (facc* r = buckets[w]; r; r = r->next)
          if (usefull(r)) place(r);
    if (ownGroup) {
      ownGroup->next = others;
      fp_.cb_list = ownGroup;
    } else {
      fp_.cb_list = others;
    }
    JIT_CHECK(fp_.cb_list != nullptr);
  }

  // One empty block per class group between the entry block and the first
  // block; the terminal block moves behind them.
  bool insertBlocks() {
    const int32_t n = fp_.n_cblist;
    JIT_CHECK(minfo_->n_bb + n <= minfo_->bb_table_size);
    fp_.top_bbidx = minfo_->n_bb - 1;
    // Saved before the loop, which puts the first new block into the terminal block's slot. With
    // n_bb 6 and two groups, the new blocks get indices 5 and 6, the terminal block moves to 7 and
    // n_bb becomes 8.
    bbattribute* terminal = minfo_->bb_table[fp_.top_bbidx];
    int32_t index = fp_.top_bbidx;
    for (const cblist* g = fp_.cb_list; g; g = g->next, ++index) {
      // Taken from wsid and not from wsid_local, because the block must survive the reset in
      // finish().
      auto* bb = static_cast<bbattribute*>(wmem_alloc(minfo_->wsid, sizeof(bbattribute)));
      memset(bb, 0, sizeof *bb);
      bb->try_region_no = -1;
      bb->bb_id = index;
      bb->n_fwd_entry = 1;
      bb->n_bwd_entry = 1;
      bb->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, 4));
      // Chains each new block to the next; the last one's target is corrected below to the former
      // first block.
      bb->fwd_entry[0] = index + 1;
      bb->mcontext = g->mb;
      minfo_->bb_table[index] = bb;
    }
    const int32_t last = fp_.top_bbidx + n - 1;
    if (!push_cins(minfo_, 0, fp_.top_bbidx, last, 0)) return false;
    bbattribute* entry = minfo_->bb_table[0];
    // Read before the entry block is redirected, as this edge is the only place the old first
    // block is taken from.
    const int32_t first = entry->fwd_entry[0];
    minfo_->bb_table[last]->fwd_entry[0] = first;
    entry->fwd_entry[0] = fp_.top_bbidx;
    redirect_loop_pre_entry(minfo_, minfo_->bb_table[first], entry, minfo_->bb_table[last]);
    renumber_bbattr(minfo_, terminal, fp_.top_bbidx + n);
    minfo_->n_bb += n;
    return true;
  }

  // Signature letters not listed, such as I, Z, B, C and S, use the int load, since the JVM keeps
  // these types as ints in locals.
  static uint32_t loadOf(char type, int32_t* width) {
    *width = 1;
    switch (type) {
      case 'D': *width = 2; return OPC_DLOAD;
      case 'J': *width = 2; return OPC_LLOAD;
      case 'F': return OPC_FLOAD;
      case 'L': case '[': return OPC_ALOAD;
      default: return OPC_ILOAD;
    }
  }
  // The store that goes with a load: each load is two below its store.
  static uint32_t storeOf(uint32_t load) { return load + 2; }

  codeattribute* copyOf(const codeattribute* source, uint32_t op) {
    codeattribute* c = new_cattr(minfo_);
    c->op = op;
    c->operand = source->operand;
    c->word[1] = source->word[1];
    c->word[5] = source->word[5];
    c->mcontext = source->mcontext;
    return c;
  }

  void generateCode() {
    // An instance field takes three instructions (load of local 0, field read, store) and a static
    // one two. Two instance fields and one static field give 8, all in one array that the new
    // blocks share piecewise.
    const int32_t total = 3 * fp_.n_count + 2 * fp_.n_scount;
    auto* code = static_cast<codeattribute**>(wmem_alloc(minfo_->wsid, uint32_t(total) * sizeof(codeattribute*)));
    int32_t written = 0;
    int32_t local = minfo_->nlocals;
    int32_t index = fp_.top_bbidx;
    for (const cblist* g = fp_.cb_list; g; g = g->next, ++index) {
      bbattribute* bb = minfo_->bb_table[index];
      bb->code = code + written;
      const int32_t start = written;
      for (const cbmember* m = g->members; m; m = m->next) {
        const facc* r = m->record;
        const fpos* source = r->pos;
        // This instruction is also on the list rewritten below, so it must be copied, and its
        // mcontext taken, before that loop clears it.
        const codeattribute* read = minfo_->bb_table[source->bb_index]->code[source->bc_index];
        int32_t width = 0;
        const uint32_t load = loadOf(r->fb->signature[0], &width);
        // The first read is the access the record was made from: the same
        // field (an instance field by offset and name) and the opcode of
        // its type.
        const auto* readField = reinterpret_cast<const jvm::fieldblock*>(uintptr_t(read->word[5]));
        const uint32_t first = (r->flags & FACC_STATIC) ? OPC_IGETSTATIC : OPC_IGETFIELD;
        JIT_CHECK(readField && ((r->flags & FACC_STATIC) ? readField == r->fb : sameInstanceField(readField, r->fb)));
        JIT_CHECK(Get_OPC(read->op) == first + type_family(r->fb->signature[0]));
        if (r->flags & FACC_STATIC) {
          code[written++] = copyOf(read, read->op);
        } else {
          codeattribute* self = new_cattr(minfo_);
          self->op = OPC_ALOAD;
          self->local = 0;
          self->mcontext = read->mcontext;
          code[written++] = self;
          // No null check is needed at the entry, as the object is the method's receiver.
          code[written++] = copyOf(read, read->op | CATTR_NO_NULLCHECK);
        }
        codeattribute* store = new_cattr(minfo_);
        store->op = storeOf(load);
        store->local = local;
        store->mcontext = read->mcontext;
        code[written++] = store;
        // The rewrite keeps each block's length: the field read turns into a load of the new local
        // and the load of local 0 before it into a no-op. Removing instructions instead would
        // invalidate the indices held in the other positions, lvar_pos included.
        for (const fpos* p = r->pos; p; p = p->next) {
          bbattribute* at = minfo_->bb_table[p->bb_index];
          if (!(r->flags & FACC_STATIC)) clear_cattr(at->code[p->bc_index - 1], OPC_OTHERS | OTHERS_OP_NOP << 16);
          codeattribute* c = at->code[p->bc_index];
          clear_cattr(c, load);
          c->local = local;
        }
        jit_method_debug_printf(minfo_, "privatize: %s.%s(%s) -> local %d\n", r->fb->clazz->name, r->fb->name,
                                r->fb->signature, local);
        // Long and double fields use two slots: from local 4, a long takes 4 and 5 and the next
        // field gets 6.
        local += width;
      }
      bb->n_code = written - start;
    }
    // Ties the emitted code to the counters kept by select and removeWrittenFields; a mismatch
    // would mean overlapping locals or an array of the wrong size.
    JIT_CHECK(local == minfo_->nlocals + fp_.size_count && written == total);
    minfo_->n_code += total;
  }

  // The locals above the method's own move up behind the new ones.
  void shiftInterimLocals() {
    const int32_t nlocals = minfo_->nlocals;
    // The positions were gathered before any code was generated, so the loads and stores of the
    // new locals are not among them and are not shifted.
    for (const fpos* p = fp_.lvar_pos; p; p = p->next) {
      codeattribute* c = minfo_->bb_table[p->bb_index]->code[p->bc_index];
      JIT_CHECK(isLocalReference(Get_OPC(c->op), opcodeKind(c->op)));
      c->local += fp_.size_count;
    }
    for (int32_t b = 1; b < minfo_->n_bb - 1; ++b) {
      bbattribute* bb = minfo_->bb_table[b];
      // Blocks whose locals reach beyond the method's own are moved by the same amount as the
      // references. The inserted blocks are visited too, but their zeroed counts never exceed
      // nlocals.
      if (bb->block_nlocals + bb->n_inline_lvars > nlocals) bb->block_nlocals = int16_t(bb->block_nlocals + fp_.size_count);
    }
  }

  bool tracing() const {
    return gDebug.level > 19 && (gDebug.status & DEBUG_STATUS_PRIV) && minfo_->channels[CH_DEBUG] &&
           jit_thread_filter_passes();
  }

  void dumpPositions(FILE* s, const fpos* p) {
    for (; p; p = p->next) jit_fprintf(s, "<%d,%d,%s> ", p->bb_index, p->bc_index, className(p->mb));
  }
  void dumpReads(FILE* s, const facc* r, const char* indent) {
    jit_fprintf(s, "%s[%s(%s),0x%04x,%d]: ", indent, r->fb->name, r->fb->signature, r->flags, r->n_access);
    dumpPositions(s, r->pos);
    jit_fprintf(s, "\n");
  }
  // Called with C after collecting, A after removing written fields and E after grouping; the
  // group list is empty in the first two.
  void dump(const char* stage) {
    if (!tracing()) return;
    FILE* s = minfo_->channels[CH_DEBUG];
    const methodblock* mb = minfo_->mb_back_chain;
    jit_fprintf(s, "\npppppppp Privatize %s: %s %s {%s} pppppppp\n", stage, mb->fb.name, mb->fb.signature,
                mb->fb.clazz->name);
    auto reads = [&](const char* title, facc* const* buckets) {
      jit_fprintf(s, "%s", title);
      for (int w = 0; w < 4; ++w)
        for (const facc* r = buckets[w]; r; r = r->next) dumpReads(s, r, "\t");
    };
    auto writes = [&](const char* title, fdef* const* buckets) {
      jit_fprintf(s, "%s", title);
      for (int w = 0; w < 4; ++w)
        for (const fdef* d = buckets[w]; d; d = d->next) jit_fprintf(s, "[%s(%s)] ", d->fb->name, d->fb->signature);
      jit_fprintf(s, "\n");
    };
    reads("_facc_list : \n", fp_.facc_list);
    writes("_fdef_list : ", fp_.fdef_list);
    reads("_sacc_list : \n", fp_.sacc_list);
    writes("_sdef_list : ", fp_.sdef_list);
    jit_fprintf(s, "_lvar_pos  : ");
    dumpPositions(s, fp_.lvar_pos);
    jit_fprintf(s, "\n_cb_list   : \n");
    for (const cblist* g = fp_.cb_list; g; g = g->next) {
      jit_fprintf(s, "[%s]:\n", className(g->mb));
      for (const cbmember* m = g->members; m; m = m->next) dumpReads(s, m->record, "\t\t");
    }
    jit_fprintf(s, "_n_cblist  : %d\n_top_bbidx : %d\n_n_count   : %d\n_n_scount  : %d\n_size_count: %d\n",
                fp_.n_cblist, fp_.top_bbidx, fp_.n_count, fp_.n_scount, fp_.size_count);
    jit_fprintf(s, "ppppppppppppppppppppppppppppppppppppppp\n");
  }

  methodinformation* minfo_;
  fpinfo fp_;
};

}  // namespace

int privatize_fields(methodinformation* minfo, int* changed) {
  // Such methods are reported as success without being scanned, and *changed is left alone.
  if (minfo->method_attrib & MATTR_MMI_TRANSFER) return 1;
  return Privatizer(minfo).run(changed);
}

// Replaces the count in place, so 10 becomes 21; the method itself is not consulted.
void privatize_estimate(methodinformation*, int32_t* n) { *n = 2 * *n + 1; }

}  // namespace torvane
