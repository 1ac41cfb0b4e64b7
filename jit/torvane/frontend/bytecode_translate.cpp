// Translation of a prescanned method's reachable bytecode into code
// attributes, block by block, with the successor lists of the blocks (see
// bytecode_irgen.h).
#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/call_sites.h"
#include "jit/torvane/frontend/inline_native.h"
#include "jit/torvane/frontend/loop_transform.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_listing.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"

#include <cstring>

namespace torvane {
namespace {


// The family offset of a field or return type character: int, long, float,
// double, reference.
int typeOffset(char type) {
  // The result is added to the int opcode of a field access, so those opcodes must follow one
  // another in the order int, long, float, double, reference. For 'D' the access is the int form
  // plus 3. Boolean, byte, char and short fall under the default and are handled as ints.
  switch (type) {
    case 'J': return 1;
    case 'F': return 2;
    case 'D': return 3;
    case 'L':
    case '[': return 4;
    default: return 0;
  }
}

bool traceOn(const methodinformation* minfo) {
  return gDebug.level > 9 && (gDebug.status & DEBUG_STATUS_BASE) && minfo->channels[CH_IL] &&
         jit_thread_filter_passes();
}

// The translation of one block.
class BlockTranslation {
 public:
  // The slot array must have room for count attributes plus the method's ncode_ext_misinfo spares,
  // and pc must be the first instruction of the block. One object serves one block; what has to
  // outlast it is kept through the cattr_gen reference.
  BlockTranslation(cattr_gen& g, bbattribute* bb, codeattribute** slots, int32_t count, uint32_t pc)
      : g_(g), minfo_(g.minfo), mb_(g.mi->_mb), cb_(mb_->fb.clazz), cp_(cb_->constantpool), bb_(bb),
        slots_(slots), count_(count), spare_(int32_t(g.mi->ncode_ext_misinfo)), pc_(pc),
        trace_(traceOn(g.minfo) ? g.minfo->channels[CH_IL] : nullptr) {}

  int run();

 private:
  int translate(const uint8_t s[4]);
  int field(uint8_t op, int index);
  int object(uint8_t op, const uint8_t s[4]);
  int invoke(uint8_t op, const uint8_t s[4]);
  methodblock* libraryCall(int kind, methodblock* t);
  bool callSiteRecord(bool replaced);
  void local(uint32_t opc, uint32_t index) {
    c_->op = opc;
    c_->local = int32_t(index);
  }
  void constant(uint32_t opc, uint32_t word) {
    c_->op = opc;
    c_->q.imm = word;
    c_->q.flags2 |= QUAD_CONSTANT;
  }
  void unresolved() {
    c_->op |= CATTR_UNRESOLVED;
    minfo_->method_attrib |= MATTR_UNRESOLVED_REF;
  }
  // Valid for the start of a reachable block, as blocks without a number have no entry to jump to.
  int32_t blockOf(uint32_t targetPc) const { return g_.pc2bb[targetPc].bb_no; }
  // The return-address store that opens the single subroutine compiled as
  // plain jumps: a no-operation.
  bool subroutineStoreAsNop() const {
    if (!(g_.mi->attr & MISINFO_JSR_AS_JUMPS) || int32_t(pc_) != g_.mi->jsr_target_pc) return false;
    jit_method_debug_printf(minfo_, "ASTORE -> NOP\n");
    return true;
  }
  // The return of the single subroutine compiled as plain jumps: a jump
  // behind its jsr.
  void subroutineReturnAsJump() {
    const int32_t target = blockOf(uint32_t(g_.mi->jsr_return_pc));
    jit_method_debug_printf(minfo_, "RET -> GOTO %d\n", int(target));
    jumpTo(target);
  }
  // A successor array of n entries; each edge counts at its target.
  int32_t* successors(int32_t n) {
    JIT_CHECK(codeIndex_ == count_ - 1);  // a block-ending instruction is its block's last
    bb_->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, uint32_t(n) * 4));
    bb_->n_fwd_entry = n;
    return bb_->fwd_entry;
  }
  // Counts edges, not distinct predecessors: a switch that sends three cases to one block adds 3
  // to that block's n_bwd_entry.
  void edge(int32_t* list, int32_t k, int32_t target) {
    list[k] = target;
    ++minfo_->bb_table[target]->n_bwd_entry;
  }
  // The block leaves the method (or a subroutine): its one successor is the
  // terminal block, and it joins the terminal block's link table.
  void leave() {
    // The edge raises the terminal block's predecessor count and the next line adds one link, so
    // count and table grow together.
    edge(successors(1), 0, g_.terminal);
    g_.links[(*g_.nLinks)++] = bb_->bb_id;
  }
  void jumpTo(int32_t target) {
    c_->op = OPC_GOTO;
    c_->word[1] = uint32_t(target);
    edge(successors(1), 0, target);
  }

  cattr_gen& g_;
  methodinformation* minfo_;
  methodblock* mb_;
  ClassClass* cb_;
  jvm::cp_item_type* cp_;
  bbattribute* bb_;
  codeattribute** slots_;
  int32_t count_;
  int32_t spare_;  // slots behind the block's own that library rewrites may take
  uint32_t pc_;
  FILE* trace_;
  int32_t codeIndex_ = 0;
  // The attribute being filled. A library rewrite moves it to a later slot, so code that runs
  // after libraryCall must go through this member and not through an earlier copy of the pointer.
  codeattribute* c_ = nullptr;
};

int BlockTranslation::run() {
  for (codeIndex_ = 0; codeIndex_ < count_; ++codeIndex_) {
    c_ = slots_[codeIndex_];
    memset(c_, 0, sizeof *c_);
    c_->bc_offset = int32_t(pc_);
    c_->q.flags = QUAD_FLAGS_FRESH;
    uint8_t s[4];
    // The opcode and the first operand bytes are read once into s, and both the length and the
    // translation go by that copy. Operands that do not fit in it, such as switch tables, are read
    // from the code array.
    read_instruction(mb_, pc_, g_.ee, s);
    const int len = snapshot_length(mb_, pc_, s);
    JIT_CHECK(len >= 1 && pc_ + uint32_t(len) <= mb_->code_length);
    jit_method_debug_printf(minfo_, "Check opc_%s (pc: %d)\n", bytecode_table[s[0]].name, int(pc_));
    if (trace_)
      jit_fprintf(trace_, "\t[%5d]%4d(%4d):  %-20s", bb_->bb_id, codeIndex_, int(pc_), bytecode_table[s[0]].name);
    if (translate(s) != 0) {
      if (trace_) jit_fprintf(trace_, "\n");
      return 1;
    }
    if (trace_) {
      jit_fprintf(trace_, "[%2d]: %3d", len, s[0]);
      for (int k = 1; k < 5; ++k) {
        if (k < len)
          jit_fprintf(trace_, " %3d", mb_->code[pc_ + uint32_t(k)]);
        else
          jit_fprintf(trace_, "    ");
      }
      dump_codeattr_line(minfo_, trace_, bb_->bb_id, 0, codeIndex_, bb_->attr, cp_, &slots_[codeIndex_], 0);
    }
    pc_ += uint32_t(len);
  }
  // The loop leaves codeIndex_ equal to count_, which includes the spare slots that library
  // rewrites took in this block.
  bb_->n_code = codeIndex_;
  bb_->code = slots_;
  // An instruction that ends a block has set its successors by now. What remains runs on into
  // block number + 1, which is the next block in pc order because generate_cattr numbers reachable
  // blocks in that order.
  if (!bb_->fwd_entry && bb_->n_fwd_entry == 0) {
    // Falls through (also after a jsr, which returns to the next block).
    bb_->fwd_entry = static_cast<int32_t*>(wmem_alloc(minfo_->wsid, 4));
    bb_->n_fwd_entry = 1;
    bb_->fwd_entry[0] = bb_->bb_id + 1;
    ++minfo_->bb_table[bb_->bb_id + 1]->n_bwd_entry;
  }
  return 0;
}

int BlockTranslation::translate(const uint8_t s[4]) {
  const uint8_t op = s[0];
  // Floating-point arithmetic of a strictfp method is marked in bit 0 of word[1]; arith leaves
  // integer operations unmarked.
  const bool strictfp = (mb_->fb.access & jvm::ACC_STRICT) != 0;
  auto arith = [&](uint32_t opc, uint16_t code, bool floating) {
    c_->op = opc;
    c_->operand = code;
    if (floating && strictfp) c_->word[1] |= 1;
  };
  // The short forms come in groups of four per type, so the quotient gives the type and the
  // remainder the local. aload_2 is 18 past iload_0: 18 / 4 is 4, the reference load, and 18 % 4
  // is local 2.
  if (op >= bc::kIload0 && op <= bc::kAload3) {
    static const uint32_t kLoads[] = {OPC_ILOAD, OPC_LLOAD, OPC_FLOAD, OPC_DLOAD, OPC_ALOAD};
    local(kLoads[(op - bc::kIload0) / 4], uint32_t((op - bc::kIload0) % 4));
    return 0;
  }
  if (op >= bc::kIstore0 && op <= bc::kAstore3) {
    static const uint32_t kStores[] = {OPC_ISTORE, OPC_LSTORE, OPC_FSTORE, OPC_DSTORE, OPC_ASTORE};
    const uint32_t opc = kStores[(op - bc::kIstore0) / 4];
    if (opc == OPC_ASTORE && subroutineStoreAsNop()) {
      c_->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
      return 0;
    }
    local(opc, uint32_t((op - bc::kIstore0) % 4));
    return 0;
  }
  if (is_conditional_branch(op)) {
    const int32_t offset = bc_read16(s + 1);
    // The offset is relative to the branch instruction and may be negative. The unsigned addition
    // wraps to the right place: pc 40 with offset -12 gives 28.
    const int32_t target = blockOf(pc_ + uint32_t(offset));
    uint8_t base = op;
    // The quick branches come in pairs per condition, the even one of a pair standing for taken.
    // First + 5 is an odd one and decodes to ifeq + 2, the less-than test. This replaces the guess
    // made for plain branches, where a forward branch gets the forward mark and a backward one has
    // its fall-through searched last.
    if (op >= bc::kIfQuickFirst && op <= bc::kIfQuickLast) {
      const bool taken = (op - bc::kIfQuickFirst) % 2 == 0;
      base = uint8_t(bc::kIfeq + (op - bc::kIfQuickFirst) / 2);
      if (taken)
        bb_->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
      else
        bb_->attr2 |= BBATTR2_FORWARD_BRANCH;
    } else if (offset > 0) {
      bb_->attr2 |= BBATTR2_FORWARD_BRANCH;
    } else {
      bb_->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
    }
    // The table follows the opcode order shared by the compares with zero and the compares of two
    // ints. if_icmpge is 9 past ifeq, so 9 - 6 = 3 selects JMP_GE.
    static const uint16_t kConds[] = {JMP_EQ, JMP_NE, JMP_LT, JMP_GE, JMP_GT, JMP_LE};
    if (base <= bc::kIfeq + 5) {
      c_->op = OPC_ICMP1;
      c_->operand = kConds[base - bc::kIfeq];
    } else if (base <= bc::kIfeq + 11) {
      c_->op = OPC_ICMP2;
      c_->operand = kConds[base - bc::kIfeq - 6];
    } else if (base <= bc::kIfAcmpne) {
      c_->op = OPC_ACMP2;
      c_->operand = base == bc::kIfAcmpne ? JMP_NE : JMP_EQ;
    } else {
      c_->op = OPC_ACMP1;
      c_->operand = base == bc::kIfnonnull ? JMP_NE : JMP_EQ;
    }
    c_->word[1] = uint32_t(target);
    // Successor 0 is the fall-through and successor 1 the branch target. The bytecode patterns
    // tell the arms of a diamond apart by this order.
    int32_t* list = successors(2);
    edge(list, 0, bb_->bb_id + 1);
    edge(list, 1, target);
    return 0;
  }
  switch (op) {
    case 0: c_->op = OPC_OTHERS | OTHERS_OP_NOP << 16; return 0;
    case 1: constant(OPC_ACONST, 0); return 0;
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
      // Opcode 2 pushes -1 and opcode 8 pushes 5, so subtracting 3 gives the value.
      constant(OPC_ICONST, uint32_t(int32_t(op) - 3));
      return 0;
    case 9: case 10:
      // Long, float and double constants have an immediate that is either a pool entry's address
      // or, for these built-in ones, the small number negated: lconst_1 is stored as -1 and
      // fconst_2 as -2. It must not be read as the value itself.
      constant(OPC_LCONST, op == 9 ? 0 : uint32_t(-1));
      c_->op |= CATTR_LCONST_SIGN_EXTENDED;
      return 0;
    case 11: case 12: case 13: constant(OPC_FCONST, uint32_t(-(int32_t(op) - 11))); return 0;
    case 14: case 15: constant(OPC_DCONST, uint32_t(-(int32_t(op) - 14))); return 0;
    case 16: constant(OPC_ICONST, uint32_t(int32_t(int8_t(s[1])))); return 0;
    case 17: constant(OPC_ICONST, uint32_t(int32_t(bc_read16(s + 1)))); return 0;
    case bc::kLdc: case bc::kLdcW: case bc::kLdcQuick: case bc::kLdcWQuick: {
      const int index = (op == bc::kLdc || op == bc::kLdcQuick) ? s[1] : (s[1] << 8 | s[2]);
      const uint8_t tag = jvm::cp_tag(cp_, index);
      if (tag == jvm::CONSTANT_Integer) {
        constant(OPC_ICONST, cp_[index].u);
      } else if (tag == jvm::CONSTANT_Float) {
        constant(OPC_FCONST, uint32_t(uintptr_t(&cp_[index])));
      } else if (tag == jvm::CONSTANT_String) {
        constant(OPC_SCONST, uint32_t(uintptr_t(&cp_[index])));
        // The pool index is kept whether or not the entry is resolved; the object goes into
        // word[5] only when it is, and otherwise the attribute is marked unresolved.
        c_->word[1] = uint32_t(index);
        if (!jvm::cp_resolved(cp_, index))
          unresolved();
        else
          c_->word[5] = uint32_t(uintptr_t(cp_[index].p));
      } else if (tag == jvm::CONSTANT_Class && jvm::cp_resolved(cp_, index)) {
        // A resolved class's block is its Class object: a constant read
        // as a string constant is, typed by its flag.
        constant(OPC_SCONST, uint32_t(uintptr_t(&cp_[index])));
        c_->op |= CATTR_SCONST_CLASS;
        c_->word[1] = uint32_t(index);
        c_->word[5] = uint32_t(uintptr_t(cp_[index].p));
      } else {
        // An unresolved class constant has no translation here, nor has an unexpected tag. The 1
        // passes through run to generate_cattr, which gives up the whole method.
        return 1;
      }
      return 0;
    }
    case bc::kLdc2W: case bc::kLdc2WQuick: {
      const int index = s[1] << 8 | s[2];
      const uint8_t tag = jvm::cp_tag(cp_, index);
      if (tag == jvm::CONSTANT_Long) {
        constant(OPC_LCONST, uint32_t(uintptr_t(&cp_[index])));
        // The first pool entry holds the high word and the second the low word. The mark says that
        // the low word alone gives the value: for 5 the high word is 0 as the sign demands, while
        // for 2147483648 the low word is negative and the high word is 0, so the mark stays off.
        const int32_t high = cp_[index].i, low = cp_[index + 1].i;
        if (high == (low < 0 ? -1 : 0)) c_->op |= CATTR_LCONST_SIGN_EXTENDED;
      } else if (tag == jvm::CONSTANT_Double) {
        constant(OPC_DCONST, uint32_t(uintptr_t(&cp_[index])));
      } else {
        return 1;
      }
      return 0;
    }
    case bc::kIload: local(OPC_ILOAD, s[1]); return 0;
    case bc::kLload: local(OPC_LLOAD, s[1]); return 0;
    case bc::kFload: local(OPC_FLOAD, s[1]); return 0;
    case bc::kDload: local(OPC_DLOAD, s[1]); return 0;
    case bc::kAload: local(OPC_ALOAD, s[1]); return 0;
    case bc::kIstore: local(OPC_ISTORE, s[1]); return 0;
    case bc::kLstore: local(OPC_LSTORE, s[1]); return 0;
    case bc::kFstore: local(OPC_FSTORE, s[1]); return 0;
    case bc::kDstore: local(OPC_DSTORE, s[1]); return 0;
    case bc::kAstore:
      if (subroutineStoreAsNop()) {
        c_->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
        return 0;
      }
      local(OPC_ASTORE, s[1]);
      return 0;
    case bc::kIinc:
      local(OPC_IINC, s[1]);
      // The signed byte is widened before it goes into the 16-bit field, so -1 is stored as
      // 0xFFFF, in the same form as the increment of the wide variant.
      c_->operand2 = uint16_t(int16_t(int8_t(s[2])));
      return 0;
    case bc::kWide: {
      const uint8_t modified = s[1];
      const uint32_t index = uint32_t(s[2] << 8 | s[3]);
      // The attribute is placed at the widened opcode, one byte behind the prefix. pc_ itself
      // stays on the prefix, since the length and the subroutine's first store are reckoned from
      // there.
      c_->bc_offset = int32_t(pc_ + 1);
      if (trace_) jit_fprintf(trace_, "(%s)", bytecode_table[modified].name);
      static const uint32_t kLoads[] = {OPC_ILOAD, OPC_LLOAD, OPC_FLOAD, OPC_DLOAD, OPC_ALOAD};
      static const uint32_t kStores[] = {OPC_ISTORE, OPC_LSTORE, OPC_FSTORE, OPC_DSTORE, OPC_ASTORE};
      if (modified >= bc::kIload && modified <= bc::kAload) {
        local(kLoads[modified - bc::kIload], index);
      } else if (modified >= bc::kIstore && modified <= bc::kAstore) {
        if (modified == bc::kAstore && subroutineStoreAsNop())
          c_->op = OPC_OTHERS | OTHERS_OP_NOP << 16;
        else
          local(kStores[modified - bc::kIstore], index);
      } else if (modified == bc::kIinc) {
        local(OPC_IINC, index);
        // The increment is the fifth and sixth byte of the instruction, beyond the four bytes in
        // s.
        c_->operand2 = uint16_t(bc_read16(mb_->code + pc_ + 4));
      } else if (modified == bc::kRet) {
        if (g_.mi->attr & MISINFO_JSR_AS_JUMPS) {
          subroutineReturnAsJump();
        } else {
          local(OPC_OTHERS | OTHERS_OP_RET << 16, index);
          leave();
        }
      } else {
        return 1;
      }
      return 0;
    }
    case bc::kHardware: local(OPC_ALOAD, 0); return 0;
    case 87: c_->op = OPC_POP; return 0;
    case 88: c_->op = OPC_POP2; return 0;
    case 89:  // dup: a copy of a simple push before it
      // For iload 4 followed by dup, the result is two loads of local 4 instead of a stack
      // operation. Just one-word pushes qualify, because dup copies one word, and the index test
      // keeps the look-back inside this block. A second dup finds the copied load and repeats it
      // too.
      if (codeIndex_ > 0) {
        const uint32_t prev = Get_OPC(slots_[codeIndex_ - 1]->op);
        if (prev == OPC_ILOAD || prev == OPC_ICONST || prev == OPC_FLOAD || prev == OPC_ALOAD || prev == OPC_ACONST) {
          *c_ = *slots_[codeIndex_ - 1];
          return 0;
        }
      }
      c_->op = OPC_DUP;
      return 0;
    case 90: c_->op = OPC_DUPX1; return 0;
    case 91: c_->op = OPC_DUPX2; return 0;
    case 92: c_->op = OPC_DUP2; return 0;
    case 93: c_->op = OPC_DUP2X1; return 0;
    case 94: c_->op = OPC_DUP2X2; return 0;
    case 95: c_->op = OPC_SWAP; return 0;
    case 132 + 1 ... 132 + 12: break;  // conversions, below
    case 145: case 146: case 147: arith(OPC_IOP1, uint16_t(20 + (op - 145)), false); return 0;
    case 148: c_->op = OPC_LCMP2; return 0;
    // The two compares differ in the result for a NaN: fcmpl gives -1 and fcmpg gives 1, which the
    // operand records as less or greater.
    case 149: case 150: c_->op = OPC_FCMP2; c_->operand = op == 149 ? JMP_LT : JMP_GT; return 0;
    case 151: case 152: c_->op = OPC_DCMP2; c_->operand = op == 151 ? JMP_LT : JMP_GT; return 0;
    case bc::kGoto: case bc::kGotoW: {
      const int32_t offset = op == bc::kGoto ? bc_read16(s + 1) : bc_read32(mb_->code + pc_ + 1);
      const int32_t target = blockOf(pc_ + uint32_t(offset));
      // A jump to this block or an earlier one closes a backward edge, which gets the same search
      // mark as a backward conditional branch.
      if (target <= bb_->bb_id) bb_->attr |= BBATTR_SEARCH_SUCCESSOR0_LAST;
      jumpTo(target);
      return 0;
    }
    case bc::kJsr: case bc::kJsrW: {
      const int32_t offset = op == bc::kJsr ? bc_read16(s + 1) : bc_read32(mb_->code + pc_ + 1);
      const int32_t target = blockOf(pc_ + uint32_t(offset));
      if (g_.mi->attr & MISINFO_JSR_AS_JUMPS) {
        jumpTo(target);
        return 0;
      }
      // The attribute does not call successors, so run adds the fall-through to the block behind
      // the call. The subroutine is tied in through its number in jsrList, which its callers
      // share: a first jsr to block 12 stores -12 under number 0, and a later one finds it there.
      c_->op = OPC_JSR;
      c_->word[1] = uint32_t(target);
      bbattribute* entry = minfo_->bb_table[target];
      int32_t number;
      if (entry->attr & BBATTR_JSR_ENTRY) {
        for (number = 0; number < *g_.nJsr && g_.jsrList[number] != -target; ++number) {
        }
        // A block marked as a subroutine entry must already be in the list, because the mark is
        // set together with the list entry just below.
        JIT_CHECK(number < *g_.nJsr);
      } else {
        number = (*g_.nJsr)++;
        g_.jsrList[number] = -target;
        entry->attr |= BBATTR_JSR_ENTRY;
      }
      c_->word[3] = uint32_t(number);
      c_->jsr_index = number;
      entry->n_bwd_entry += 2;
      return 0;
    }
    case bc::kRet:
      if (g_.mi->attr & MISINFO_JSR_AS_JUMPS) {
        subroutineReturnAsJump();
        return 0;
      }
      local(OPC_OTHERS | OTHERS_OP_RET << 16, s[1]);
      leave();
      return 0;
    case bc::kTableswitch: case bc::kLookupswitch: {
      const uint8_t* code = mb_->code;
      // The operands start at the next offset divisible by four, counted from the start of the
      // method's code. Opcodes at pc 4, 5 and 7 all find them at offset 8.
      const uint32_t base = (pc_ + 4) & ~3u;
      const int32_t defaultOffset = bc_read32(code + base);
      if (op == bc::kTableswitch) {
        const int32_t low = bc_read32(code + base + 4), high = bc_read32(code + base + 8);
        c_->op = OPC_SWITCH | SWITCH_OP_TABLE << 16;
        c_->word[1] = uint32_t(low);
        c_->word[2] = uint32_t(high);
        // One successor for each key from low to high plus the default in slot 0. Keys 1 to 3 give
        // 3 - 1 + 2 = 4 entries, and key low + k - 1 leads to entry k.
        const int32_t n = high - low + 2;
        int32_t* list = successors(n);
        edge(list, 0, blockOf(pc_ + uint32_t(defaultOffset)));
        for (int32_t k = 1; k < n; ++k) edge(list, k, blockOf(pc_ + uint32_t(bc_read32(code + base + 8 + 4 * uint32_t(k)))));
        minfo_->n_switch_edges += n;
      } else {
        const int32_t pairs = bc_read32(code + base + 4);
        jit_method_debug_printf(minfo_, "target=%d, npairs=%d, bcode_len=%d\n", int(defaultOffset), int(pairs),
                                int(base + 8 + 8 * uint32_t(pairs) - pc_));
        c_->op = OPC_SWITCH | SWITCH_OP_LOOKUP << 16;
        c_->word[1] = uint32_t(pairs);
        // The keys are not copied: the attribute points at the aligned operands inside the
        // method's bytecode, where they can be read later.
        c_->word[2] = uint32_t(uintptr_t(code + base));
        int32_t* list = successors(pairs + 1);
        edge(list, 0, blockOf(pc_ + uint32_t(defaultOffset)));
        for (int32_t k = 0; k < pairs; ++k)
          edge(list, k + 1, blockOf(pc_ + uint32_t(bc_read32(code + base + 12 + 8 * uint32_t(k)))));
        minfo_->n_switch_edges += pairs + 1;
        // A dense switch's jump table holds an entry per key value.
        if (pairs > 0) {
          // The keys of a lookupswitch are sorted, so the last minus the first plus 1 is the span.
          // Keys 1, 2 and 5 span 5 values for 3 pairs, and if that counts as dense, 2 more entries
          // are added for the gaps. The 64-bit arithmetic keeps a span from a large negative to a
          // large positive key from overflowing.
          const int64_t range = int64_t(bc_read32(code + base + 8 + 8 * uint32_t(pairs - 1))) -
                                int64_t(bc_read32(code + base + 8)) + 1;
          if (range > pairs && switch_keys_dense(pairs, range)) minfo_->n_switch_edges += int32_t(range - pairs);
        }
      }
      return 0;
    }
    case bc::kIreturn: case bc::kIreturn + 1: case bc::kIreturn + 2: case bc::kIreturn + 3: case bc::kIreturn + 4:
      c_->op = OPC_IRETURN + (op - bc::kIreturn);
      leave();
      return 0;
    case bc::kReturn:
      c_->op = OPC_OTHERS | OTHERS_OP_RETURN << 16;
      leave();
      return 0;
    case bc::kAthrow:
      c_->op = OPC_ATHROW;
      minfo_->code_marks |= CODE_MARK_ATHROW;
      leave();
      return 0;
    case 190: c_->op = OPC_ARRAYLENGTH; return 0;
    case 194: case 195: c_->op = OPC_MONITOR | uint32_t(op - 194) << 16; return 0;
    case 202: c_->op = OPC_OTHERS | OTHERS_OP_BREAKPOINT << 16; return 0;
    case 220:  // invokeignored_quick
      c_->op = OPC_POPN | (s[2] == 1 ? 1u : 0u) << 16;
      c_->operand = s[1];
      return 0;
    case 229:  // nonnull_quick
      c_->op = OPC_POPN | 1u << 16;
      c_->operand = 1;
      return 0;
    default:
      break;
  }
  if (op >= 46 && op <= 53) {  // array loads
    static const uint32_t kOpc[] = {OPC_IALOAD, OPC_LALOAD, OPC_FALOAD, OPC_DALOAD,
                                    OPC_AALOAD, OPC_IALOAD, OPC_IALOAD, OPC_IALOAD};
    // Byte, char and short arrays share the int load opcode and are told apart by the kind in the
    // upper half of op; long, float and double have opcodes of their own and need no kind.
    static const uint32_t kKind[] = {IALOAD_OP_I, 0, 0, 0, IALOAD_OP_A, IALOAD_OP_B, IALOAD_OP_C, IALOAD_OP_S};
    c_->op = kOpc[op - 46] | kKind[op - 46] << 16;
    if (op == 52 && strcmp(cb_->name, "java/lang/String") == 0) c_->op |= CATTR_STRING_CHAR;
    bb_->attr |= BBATTR_HAS_ARRAY_ACCESS;
    return 0;
  }
  if (op >= 79 && op <= 86) {  // array stores
    static const uint32_t kOpc[] = {OPC_IASTORE, OPC_LASTORE, OPC_FASTORE, OPC_DASTORE,
                                    OPC_AASTORE, OPC_IASTORE, OPC_IASTORE, OPC_IASTORE};
    static const uint32_t kKind[] = {IALOAD_OP_I, 0, 0, 0, IALOAD_OP_A, IALOAD_OP_B, IALOAD_OP_C, IALOAD_OP_S};
    c_->op = kOpc[op - 79] | kKind[op - 79] << 16;
    if (op == 85 && strcmp(cb_->name, "java/lang/String") == 0) c_->op |= CATTR_STRING_CHAR;
    // A reference store is counted here just as object counts each checkcast and instanceof.
    if (op == 83) ++minfo_->n_objcache;
    bb_->attr |= BBATTR_HAS_ARRAY_ACCESS;
    return 0;
  }
  if (op >= 96 && op <= 115) {  // add, sub, mul, div, rem of the four types
    static const uint32_t kFamily[] = {OPC_IOP2, OPC_LOP2, OPC_FOP2, OPC_DOP2};
    // The opcodes go by operation and then by type. Opcode 110 is 14 past the first: 14 % 4 is 2,
    // the float family, and 14 / 4 is 3, which selects code 12, the division.
    static const uint16_t kCode[] = {1, 2, 3, 12, 13};
    const int type = (op - 96) % 4;
    arith(kFamily[type], kCode[(op - 96) / 4], type >= 2);
    return 0;
  }
  if (op >= 116 && op <= 119) {
    static const uint32_t kFamily[] = {OPC_IOP1, OPC_LOP1, OPC_FOP1, OPC_DOP1};
    arith(kFamily[op - 116], 19, op >= 118);
    return 0;
  }
  if (op >= 120 && op <= 125) {  // shifts
    // Long shifts have a family apart from other long operations because their count is an int,
    // not a second long. lushr, opcode 125, is odd in this range and gets code 14 + 2 = 16.
    arith((op - 120) % 2 == 0 ? OPC_IOP2 : OPC_LOP15, uint16_t(14 + (op - 120) / 2), false);
    return 0;
  }
  if (op >= 126 && op <= 131) {  // and, or, xor
    arith((op - 126) % 2 == 0 ? OPC_IOP2 : OPC_LOP2, uint16_t(4 + (op - 126) / 2), false);
    return 0;
  }
  if (op >= 133 && op <= 144) {  // i2l ... d2f
    // The twelve conversion opcodes map one to one, which requires the attribute opcodes from
    // OPC_I2L on to keep the bytecode's order.
    c_->op = OPC_I2L + (op - 133);
    if (op == 139) c_->operand = 38;  // f2i
    if (op == 143) c_->operand = 39;  // d2l
    return 0;
  }
  // The pool index is normally two bytes. The short quick forms of instance accesses have it in
  // the second operand byte alone, so reading two bytes there would give a wrong entry.
  if ((op >= bc::kGetstatic && op <= bc::kPutfield) || (op >= bc::kGetfieldQuick && op <= bc::kPutstatic2Quick) ||
      op == bc::kGetfieldQuickW || op == bc::kPutfieldQuickW)
    return field(op, (op >= bc::kGetfieldQuick && op <= bc::kPutfield2Quick) ? s[2] : (s[1] << 8 | s[2]));
  if ((op >= bc::kInvokevirtual && op <= bc::kInvokeinterface) ||
      (op >= bc::kInvokevirtualQuick && op <= bc::kInvokevirtualobjectQuick) || op == bc::kInvokevirtualQuickW)
    return invoke(op, s);
  if (op == bc::kNew || op == bc::kNewarray || op == bc::kAnewarray || op == bc::kCheckcast ||
      op == bc::kInstanceof || op == bc::kMultianewarray || (op >= bc::kNewQuick && op <= bc::kInstanceofQuick))
    return object(op, s);
  return 1;  // no translation: invokedynamic, the unused opcodes
}

int BlockTranslation::field(uint8_t op, int index) {
  const bool isStatic = op == bc::kGetstatic || op == bc::kPutstatic || (op >= bc::kGetstaticQuick && op <= bc::kPutstatic2Quick);
  const bool isPut = op == bc::kPutstatic || op == bc::kPutfield || op == bc::kPutfieldQuick ||
                     op == bc::kPutfield2Quick || op == bc::kPutstaticQuick || op == bc::kPutstatic2Quick ||
                     op == bc::kPutfieldQuickW;
  JIT_CHECK(index > 0);
  const bool entryResolved = jvm::cp_resolved(cp_, index);
  const jvm::fieldblock* fb = entryResolved ? cp_[index].fb : nullptr;
  const char type = fb ? fb->signature[0] : resolver_get_field_sigtype(cb_, index, minfo_->prt, false);
  JIT_CHECK(type != 0);
  // A resolved pool entry is not enough: the field must also be static exactly when the
  // instruction is. The next line further turns down a store to a final field of another class.
  // Such an access is translated as unresolved even though the field is known.
  bool resolved = fb && ((fb->access & jvm::ACC_STATIC) != 0) == isStatic;
  if (resolved && isPut && (fb->access & jvm::ACC_FINAL) && fb->clazz != cb_) resolved = false;
  const uint32_t base = isStatic ? (isPut ? OPC_IPUTSTATIC : OPC_IGETSTATIC) : (isPut ? OPC_IPUTFIELD : OPC_IGETFIELD);
  c_->op = base + uint32_t(typeOffset(type));
  if (!resolved) {
    unresolved();
    // An unresolved access keeps its pool index in place of the field, a static one in operand and
    // an instance one in word[1].
    if (isStatic)
      c_->operand = uint16_t(index);
    else
      c_->word[1] = uint32_t(index);
    return 0;
  }
  c_->word[5] = uint32_t(uintptr_t(fb));
  // A final static int of an initialized class is a constant.
  if (isStatic && !isPut && typeOffset(type) == 0 && (fb->access & jvm::ACC_FINAL) &&
      (fb->clazz->flags & jvm::CCF_Initialized)) {
    // The field reference is cleared because the attribute stops being a field access: constant
    // replaces its opcode and puts the present value in its immediate. The initialized test is
    // needed because a class initializer may still assign the field before that.
    c_->word[5] = 0;
    constant(OPC_ICONST, fb->u.static_value);
  }
  return 0;
}

int BlockTranslation::object(uint8_t op, const uint8_t s[4]) {
  const int index = s[1] << 8 | s[2];
  if (op == bc::kNewarray) {
    c_->op = OPC_NEWARRAY;
    c_->operand = s[1];
    return 0;
  }
  // Quick forms are mapped back to their plain opcodes so that one switch serves both. Their pool
  // entry is read without a test, since an instruction becomes quick once its entry is resolved.
  const bool quick = op >= bc::kNewQuick;
  const uint8_t plain = quick ? uint8_t(op == bc::kNewQuick ? bc::kNew : op == bc::kAnewarrayQuick ? bc::kAnewarray
                                        : op == bc::kMultianewarrayQuick ? bc::kMultianewarray
                                        : op == bc::kCheckcastQuick ? bc::kCheckcast : bc::kInstanceof)
                              : op;
  ClassClass* k = (quick || jvm::cp_resolved(cp_, index)) ? cp_[index].clazz : nullptr;
  // The class must be linked as well as resolved; otherwise the attribute is marked unresolved and
  // keeps just its pool index.
  bool resolved = k && (k->flags & jvm::CCF_Linked);
  c_->operand = uint16_t(index);
  switch (plain) {
    case bc::kNew:
      c_->op = OPC_NEW;
      // A plain new also needs a class that can be instantiated and that this class may access.
      // The access check is left out when the interface table has no such entry. A quick new skips
      // these tests.
      if (resolved && !quick)
        resolved = !(k->access & (jvm::ACC_INTERFACE | jvm::ACC_ABSTRACT)) &&
                   (!gInterface.lv[jvm::LV_ACCESS_CHECK] ||
                    lvEntry<int(ClassClass*, ClassClass*, int)>(jvm::LV_ACCESS_CHECK)(cb_, k, 0));
      break;
    case bc::kAnewarray: c_->op = OPC_ANEWARRAY; break;
    case bc::kMultianewarray:
      c_->op = OPC_MULTIANEWARRAY;
      c_->operand2 = s[3];
      break;
    default:
      c_->op = plain == bc::kCheckcast ? OPC_CHECKCAST : OPC_INSTANCEOF;
      ++minfo_->n_objcache;
      break;
  }
  if (!resolved)
    unresolved();
  else if (c_->op == OPC_NEW || c_->op == OPC_ANEWARRAY || c_->op == OPC_MULTIANEWARRAY)
    c_->word[5] = uint32_t(uintptr_t(k));
  return 0;
}

// Keeps the method's call-site records in step with the calls: the record
// of this call gets its block position; records of calls the translation
// passed by lose their candidacy. A call may have no record (a skip filter
// left it out), and the list may end before the last call. The record of
// a call replaced by native code is no candidate and no inline site. Whether
// the record names a trivial callee.
bool BlockTranslation::callSiteRecord(bool replaced) {
  // The reference advances the cursor in cattr_gen itself, so it carries over from block to block.
  // This works because both the blocks and the records are in pc order.
  MIilistT*& cursor = g_.cursor;
  while (cursor && cursor->_pc < pc_) {
    cursor->attr &= ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING);
    cursor = cursor->next;
  }
  if (!cursor || cursor->_pc != pc_) return false;
  // The pc-to-block table must agree with the slot about to be filled. After a library rewrite
  // earlier in the block this holds because libraryCall moved the later offsets by the same two
  // slots.
  JIT_CHECK(g_.pc2bb[pc_].bb_no == bb_->bb_id && g_.pc2bb[pc_].offset == codeIndex_);
  set_milist_position(cursor, g_.pc2bb);
  // The flags are saved before they change, so the result tells about a trivial callee as the
  // record stood on entry.
  const uint32_t a = cursor->attr;
  if (replaced)
    cursor->attr = (a & ~(MILIST_CANDIDATE | MILIST_ENABLE_INLINING)) | MILIST_NATIVE_REPLACED;
  else if (((a & MILIST_ENABLE_INLINING) && !(a & MILIST_DIRECT_SMALL)) ||
           ((a & (MILIST_TRIVIAL_CALL | MILIST_GUARDED_CALL)) && (a & MILIST_SPECIALIZED)))
    ++bb_->n_inline_sites;
  cursor = cursor->next;
  return (a & MILIST_TRIVIAL_CALL) != 0;
}

// Class.forName and Class.newInstance call their natives directly, with
// the arguments they would find by walking the stack: the initialise flag
// and the caller's class loader, or the caller's class and its loader. The
// two constants take the call's slot and the next; the call moves two
// slots on. The native called, or none (the call stays as it was).
methodblock* BlockTranslation::libraryCall(int kind, methodblock* t) {
  const bool forName = (kind == INVOKE_OP_STATIC || kind == INVOKE_OP_STATIC_QUICK) && is_class_forName(t);
  const bool newInstance = !forName && kind == INVOKE_OP_NONVIRTUAL_QUICK && is_class_newInstance(t);
  if (!forName && !newInstance) return nullptr;
  methodblock* native = forName ? class_forName0_mb(t) : class_newInstance1_mb(t);
  // Without two spare slots the call is left as it is. Each block starts with the full number of
  // spares, so one block's rewrites take nothing from another's.
  if (!native || spare_ < 2) return nullptr;
  spare_ -= 2;
  // A call at index 5 becomes a constant at 5, the loader at 6 and the call at 7. The two
  // constants have no bytecode, so the call alone keeps the pc.
  codeattribute* first = c_;
  codeattribute* loader = slots_[codeIndex_ + 1];
  codeattribute* call = slots_[codeIndex_ + 2];
  for (codeattribute* c : {loader, call}) {
    memset(c, 0, sizeof *c);
    c->q.flags = QUAD_FLAGS_FRESH;
  }
  first->bc_offset = loader->bc_offset = -1;
  call->bc_offset = int32_t(pc_);
  if (forName) {
    constant(OPC_ICONST, 1);
  } else {
    constant(OPC_ACONST, uint32_t(uintptr_t(cb_)));
  }
  // A class's loader is fixed when the class is defined.
  c_ = loader;
  constant(OPC_ACONST, uint32_t(uintptr_t(cb_->loader)));
  c_ = call;
  // The table, the index and the count all move by two. run then goes on with the next instruction
  // at the right slot, and the check that a block-ending instruction is the last one still holds.
  shift_pc2bb_offsets(g_.pc2bb, bb_->bb_id, pc_, 2, g_.mi);
  codeIndex_ += 2;
  count_ += 2;
  // The two added words are consumed by the call at once, so several rewrites need 2 words in all
  // and not 2 apiece.
  if (*g_.extraStack < 2) *g_.extraStack = 2;
  return native;
}

int BlockTranslation::invoke(uint8_t op, const uint8_t s[4]) {
  int index = s[1] << 8 | s[2];
  int r = 0;
  methodblock* t = nullptr;
  const char *className = nullptr, *name = nullptr, *signature = nullptr;
  // After this chain t is the method if it is known, and r tells whether the call can use it. An
  // unresolved plain call has names in place of t and takes r from the comparison with this
  // method's own class.
  if (op >= bc::kInvokevirtual && op <= bc::kInvokeinterface) {
    if (jvm::cp_resolved(cp_, index)) {
      r = 1;
      t = cp_[index].mb;
    } else {
      JIT_CHECK(resolver_get_method_names(cb_, index, minfo_->prt, false, &name, &signature, &className) == 0);
      r = cp_is_method_of(cb_, index, className, name, signature, g_.ee);
    }
  } else if (op == bc::kInvokesuperQuick) {
    JIT_CHECK(cb_->superclass);
    r = 1;
    // Here the operand is an index into the superclass's method table, not a pool index.
    t = cb_->superclass->methodtable->methods[index];
  } else {
    // These two forms have the table index in one byte; the bytes joined above would mix in the
    // other operand.
    if (op == bc::kInvokevirtualQuick || op == bc::kInvokevirtualobjectQuick) index = s[2];
    JIT_CHECK(jvm::cp_resolved(cp_, index));
    r = 1;
    t = cp_[index].mb;
  }
  if (t) {
    className = t->fb.clazz->name;
    name = t->fb.name;
    signature = t->fb.signature;
  }
  // Native replacement: the call becomes its arithmetic in line, and its
  // call-site record is no candidate any more.
  if (!(compileOptWord(1) & OPT1_NINLINING) &&
      (r && t ? try_replace_native_call(c_, t) : replace_math_call_by_name(c_, className, name, signature))) {
    // The replaced call returns before it is counted in n_invoke or in the argument maximum, yet
    // its record must still be consumed so that the cursor stays in step.
    callSiteRecord(true);
    return 0;
  }
  // This has to come before libraryCall, which moves codeIndex_ away from the position that the
  // pc-to-block table still gives for this call.
  const bool trivial = !(compileOptWord(1) & OPT1_NINLINING) && callSiteRecord(false);
  // Native replacement and the library rewrites belong to inlining.
  int slot = index;
  // The classification may change r, t and slot as well as return the kind, so the tests from here
  // on must use the values it leaves.
  const int kind = classify_invoke(op, &r, mb_, &t, &slot);
  JIT_CHECK(kind >= 0 && kind <= 15);
  if (kind == 5 && slot != index) index = slot;
  if (!(compileOptWord(1) & OPT1_NINLINING) && t && r) {
    if (methodblock* native = libraryCall(kind, t)) {
      t = native;
      signature = t->fb.signature;
      index = 0;
    }
  }
  // A plain assignment that clears op. The trivial mark, the unresolved mark and the return type's
  // opcode are added to it afterwards and must stay behind it.
  c_->op = uint32_t(kind) << 16;
  if (trivial) c_->op |= CATTR_TRIVIAL_INVOKE;
  if (!t || !r) {
    unresolved();
    mark_integer_constructor_call(c_, className, name, signature);
  }
  ++minfo_->n_invoke;
  JIT_CHECK(signature != nullptr);
  switch (sig_return_type(signature)) {
    case 'B': case 'C': case 'I': case 'S': case 'Z': c_->op |= OPC_IINVOKE; break;
    case 'J': c_->op |= OPC_LINVOKE; break;
    case 'F': c_->op |= OPC_FINVOKE; break;
    case 'D': c_->op |= OPC_DINVOKE; break;
    case 'L': case '[': c_->op |= OPC_AINVOKE; break;
    case 'V': c_->op |= OPC_VINVOKE; break;
    default: return 1;
  }
  uint32_t words;
  // A resolved method states its argument words, receiver included. For an unresolved one they are
  // computed from the signature, which does not mention the receiver, so any call that is not
  // static adds one.
  if (c_->op & CATTR_UNRESOLVED) {
    const bool isStaticCall = op == bc::kInvokestatic || op == bc::kInvokestaticQuick;
    words = sig_args_size(minfo_, signature) + (isStaticCall ? 0 : 1);
    c_->q.imm = 0xDEADBEAF;
  } else {
    words = t->args_size;
    c_->q.imm = uint32_t(uintptr_t(t));
  }
  c_->operand = uint16_t(index);
  // The low byte holds the argument words, leaving the high byte free for an interface call's
  // extra operand. That operand is the fifth byte of the instruction, beyond the four in s.
  c_->operand2 = uint16_t(words & 0xFF);
  if (int32_t(words) > minfo_->max_nargments) minfo_->max_nargments = int32_t(words);
  if (op == bc::kInvokeinterface || op == bc::kInvokeinterfaceQuick)
    c_->operand2 = uint16_t(c_->operand2 | mb_->code[pc_ + 4] << 8);
  if (t && strcmp(t->fb.clazz->name, "java/lang/System") == 0 && strcmp(t->fb.name, "arraycopy") == 0 &&
      strcmp(t->fb.signature, "(Ljava/lang/Object;ILjava/lang/Object;II)V") == 0)
    minfo_->code_marks |= CODE_MARK_ARRAYCOPY;
  return 0;
}

// The argument words of a callee about to be inlined: by word, its
// conversion attribute and the caller local that stands for it, or "cnt"
// for a constant the caller pushes.
void traceConversions(FILE* trace, const MIilistT& mp, int32_t offset, const methodblock& mb) {
  const MIparamInfo* info = mp.param_info_milist;
  // The tables exist just for sites whose arguments were analysed; if one is absent, nothing is
  // printed.
  if (!info || !info->param_conv_attr_milist || !info->param_conv_tbl_milist) return;
  jit_fprintf(trace, "mmmmm mp(%d,%d) lvar_offset=%d, nlocals=%d, lvar_conv_table[%d]: ", int(mp.bb_index_pos_milist),
              int(mp.bc_index_pos_milist), int(offset), int(mb.nlocals), int(mb.args_size));
  for (int i = 0; i <= int(mb.args_size); ++i) {
    const unsigned attr = info->param_conv_attr_milist[i];
    if (attr & CONV_CONSTANT)
      jit_fprintf(trace, "%d(%02x,cnt) ", i, attr);
    else
      jit_fprintf(trace, "%d(%02x,%3d) ", i, attr, int(info->param_conv_tbl_milist[i]));
  }
  jit_fprintf(trace, "mmmmmmmmmm\n");
}

}  // namespace

int generate_cattr(cattr_gen& g, int32_t firstBlock) {
  methodinformation* minfo = g.minfo;
  MIsinfoT* mi = g.mi;
  methodblock* mb = mi->_mb;
  const uint32_t length = mb->code_length;
  FILE* trace = traceOn(minfo) ? minfo->channels[CH_IL] : nullptr;
  if (trace)
    jit_fprintf(trace, "MMMMM Cattr generation: %s %s %s (code_length=%d) MMMMMMMMMM\n", mb->fb.clazz->name,
                mb->fb.name, mb->fb.signature, int(length));
  if (trace && g.invoke) traceConversions(trace, *g.invoke, g.lvarOffset, *mb);
  // Starts one below the first number because the loop increments before use. Unreachable
  // stretches are skipped before the increment and so take no number, which keeps the numbering
  // free of gaps.
  int32_t block = firstBlock - 1;
  for (uint32_t pc = 0; pc < length;) {
    if (!bv_test(mi->_reachable_bb_boundaries, pc)) {
      pc = bv_next(mi->_reachable_bb_boundaries, pc, length);
      if (pc >= length) break;
    }
    ++block;
    // The end comes from the boundaries of all blocks, reachable or not. With the reachable ones
    // alone, a block would run on into dead code behind it.
    const uint32_t end = bv_next(mi->_bb_boundaries, pc + 1, length);
    // Counts the instruction starts behind the first one up to the end. For instructions at 10, 11
    // and 14 and an end at 17, that is 1 + 2 = 3.
    const int32_t count = 1 + int32_t(bv_count(mi->_bc_boundaries, end) - bv_count(mi->_bc_boundaries, pc + 1));
    // The spares let a library call grow into three attributes without moving the block's array.
    const uint32_t slots = uint32_t(count) + mi->ncode_ext_misinfo;
    auto** table = static_cast<codeattribute**>(wmem_alloc(minfo->wsid, slots * sizeof(codeattribute*)));
    auto* records = static_cast<codeattribute*>(wmem_alloc(minfo->wsid, slots * sizeof(codeattribute)));
    memset(records, 0, slots * sizeof(codeattribute));
    for (uint32_t k = 0; k < slots; ++k) table[k] = &records[k];
    jit_method_debug_printf(minfo, "allocate: ca_table=%8x\n", unsigned(uintptr_t(table)));
    jit_method_debug_printf(minfo, "allocate: cattr=%8x\n", unsigned(uintptr_t(records)));
    // The last number belongs to the terminal block, which has no bytecode and must not be filled
    // here.
    JIT_CHECK(block < minfo->n_bb - 1);
    bbattribute* bb = minfo->bb_table[block];
    // On failure the blocks done so far keep their code and edges, so the block table is
    // incomplete and the caller has to give up on it.
    if (BlockTranslation(g, bb, table, count, pc).run() != 0) return 1;
    JIT_CHECK(!g.ee || !jvm::exceptionOccurred(g.ee));
    minfo->n_code += bb->n_code;
    pc = end;
  }
  if (trace) jit_fprintf(trace, "mmmmm End of Cattr generation: %s %s %s mmmmmmmmmm\n\n", mb->fb.clazz->name,
                         mb->fb.name, mb->fb.signature);
  return 0;
}

}  // namespace torvane
