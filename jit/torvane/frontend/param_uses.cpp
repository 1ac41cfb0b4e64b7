// The loop marking of call sites and the parameter-use walk (see
// param_uses.h).
#include "jit/torvane/frontend/param_uses.h"

#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <array>
#include <cstring>

namespace torvane {

namespace {

// Two questions about call sites are answered from the bytecode alone: which calls lie inside a
// backward branch, and which instruction pushed each argument of a call. The second is solved by
// walking back from the call through its basic block while tracking the stack height, with a table
// of the words each opcode pops and pushes. A -1 in that table means the count depends on the
// operands or the constant pool; the walk then works it out or gives up. What it finds is written
// to the site's parameter info.
constexpr stack_effect kUnknown = {-1, -1};

// Counts are in stack words, so a long or double counts as 2. For dup, swap and their kin the
// words rewritten in place count as popped and pushed again: dup is 1 and 2, not 0 and 1. That
// makes the walk see such an instruction as the source of all the words it leaves.
constexpr std::array<stack_effect, 256> makeStackEffects() {
  std::array<stack_effect, 256> t{};
  auto set = [&t](int first, int last, int popped, int pushed) {
    for (int op = first; op <= last; ++op) t[size_t(op)] = {int16_t(popped), int16_t(pushed)};
  };
  set(0, 0, 0, 0);      // nop
  set(1, 8, 0, 1);      // aconst_null, iconst_m1 .. iconst_5
  set(9, 10, 0, 2);     // lconst
  set(11, 13, 0, 1);    // fconst
  set(14, 15, 0, 2);    // dconst
  set(16, 19, 0, 1);    // bipush, sipush, ldc, ldc_w
  set(20, 20, 0, 2);    // ldc2_w
  set(21, 21, 0, 1); set(22, 22, 0, 2); set(23, 23, 0, 1); set(24, 24, 0, 2); set(25, 25, 0, 1);
  set(26, 29, 0, 1); set(30, 33, 0, 2); set(34, 37, 0, 1); set(38, 41, 0, 2); set(42, 45, 0, 1);
  set(46, 46, 2, 1); set(47, 47, 2, 2); set(48, 48, 2, 1); set(49, 49, 2, 2); set(50, 53, 2, 1);
  set(54, 54, 1, 0); set(55, 55, 2, 0); set(56, 56, 1, 0); set(57, 57, 2, 0); set(58, 58, 1, 0);
  set(59, 62, 1, 0); set(63, 66, 2, 0); set(67, 70, 1, 0); set(71, 74, 2, 0); set(75, 78, 1, 0);
  set(79, 79, 3, 0); set(80, 80, 4, 0); set(81, 81, 3, 0); set(82, 82, 4, 0); set(83, 86, 3, 0);
  set(87, 87, 1, 0); set(88, 88, 2, 0);                                         // pop, pop2
  set(89, 89, 1, 2); set(90, 90, 2, 3); set(91, 91, 3, 4);                      // dup, dup_x1, dup_x2
  set(92, 92, 2, 4); set(93, 93, 3, 5); set(94, 94, 4, 6); set(95, 95, 2, 2);   // dup2 .., swap
  for (int op = 96; op <= 115; op += 4) {  // add, sub, mul, div, rem: int, long, float, double
    set(op, op, 2, 1); set(op + 1, op + 1, 4, 2); set(op + 2, op + 2, 2, 1); set(op + 3, op + 3, 4, 2);
  }
  set(116, 116, 1, 1); set(117, 117, 2, 2); set(118, 118, 1, 1); set(119, 119, 2, 2);  // neg
  // A long shift pops 3 words: two for the value and one for the int count.
  for (int op = 120; op <= 124; op += 2) {  // ishl, lshl, ishr, lshr, iushr, lushr
    set(op, op, 2, 1); set(op + 1, op + 1, 3, 2);
  }
  for (int op = 126; op <= 130; op += 2) {  // and, or, xor
    set(op, op, 2, 1); set(op + 1, op + 1, 4, 2);
  }
  set(132, 132, 0, 0);  // iinc
  set(133, 133, 1, 2); set(134, 134, 1, 1); set(135, 135, 1, 2);  // i2l, i2f, i2d
  set(136, 136, 2, 1); set(137, 137, 2, 1); set(138, 138, 2, 2);  // l2i, l2f, l2d
  set(139, 139, 1, 1); set(140, 141, 1, 2);                       // f2i, f2l, f2d
  set(142, 142, 2, 1); set(143, 143, 2, 2); set(144, 144, 2, 1);  // d2i, d2l, d2f
  set(145, 147, 1, 1);                                            // i2b, i2c, i2s
  set(148, 148, 4, 1); set(149, 150, 2, 1); set(151, 152, 4, 1);  // lcmp, fcmp, dcmp
  set(153, 158, 1, 0); set(159, 166, 2, 0);                       // if<cond>, if_icmp, if_acmp
  set(167, 167, 0, 0); set(168, 168, 0, -1); set(169, 169, 0, 0);  // goto, jsr, ret
  set(170, 171, 1, 0);                                            // switches
  set(172, 172, 1, 0); set(173, 173, 2, 0); set(174, 174, 1, 0); set(175, 175, 2, 0); set(176, 176, 1, 0);
  set(177, 177, 0, 0);                                            // return
  set(178, 178, 0, -1); set(179, 179, -1, 0); set(180, 180, 1, -1); set(181, 181, -1, 0);
  set(182, 186, -1, -1);                                          // invokes, 186
  set(187, 187, 0, 1); set(188, 190, 1, 1); set(191, 191, 1, 0);  // new, newarray, anewarray, arraylength, athrow
  set(192, 193, 1, 1); set(194, 195, 1, 0);                       // checkcast, instanceof, monitors
  set(196, 196, -1, -1); set(197, 197, -1, 1);                    // wide, multianewarray
  set(198, 199, 1, 0); set(200, 200, 0, 0); set(201, 201, 0, -1); // ifnull, ifnonnull, goto_w, jsr_w
  // The machine's rewritten forms.
  set(202, 202, 0, 0);
  set(203, 204, 0, 1); set(205, 205, 0, 2);
  set(206, 206, 1, 1); set(207, 207, 2, 0); set(208, 208, 1, 2); set(209, 209, 3, 0);
  set(210, 210, 0, 1); set(211, 211, 1, 0); set(212, 212, 0, 2); set(213, 213, 2, 0);
  set(214, 219, -1, -1); set(220, 220, -1, 0); set(221, 221, 0, 1); set(222, 222, 1, 1);
  set(223, 223, -1, 1); set(224, 225, 1, 1); set(226, 226, -1, -1);
  set(227, 227, 1, -1); set(228, 228, -1, 0); set(229, 229, 1, 0);
  set(230, 241, 1, 0); set(242, 253, 2, 0);  // quick conditional branches
  t[254] = kUnknown;
  set(255, 255, 0, 1);
  return t;
}

}  // namespace

// The initialiser is a constant expression, so the table is ready before any start-up code runs.
const std::array<stack_effect, 256> bytecode_stack_effect = makeStackEffects();

namespace {

// The range tests rely on the call opcodes, plain and quick, having consecutive numbers.
bool isInvoke(uint8_t op) {
  return (op >= bc::kInvokevirtual && op <= bc::kInvokeinterface) ||
         (op >= bc::kInvokevirtualQuick && op <= bc::kInvokevirtualobjectQuick) || op == bc::kInvokevirtualQuickW;
}

// The local a load or store names in its operand or opcode, and its words
// (0 when the opcode is neither).
struct LocalAccess {
  uint32_t local;
  int words;
};
// The short forms come in groups of four for each type. Opcode 31 is 5 after iload_0: 5 / 4 gives
// family 1, long, and 5 % 4 gives local 1, so it reads two words from local 1.
LocalAccess loadOf(uint8_t op, const uint8_t s[4]) {
  if (op >= bc::kIload && op <= bc::kAload) return {s[1], op == bc::kLload || op == bc::kDload ? 2 : 1};
  if (op >= bc::kIload0 && op <= bc::kAload3) {
    const int family = (op - bc::kIload0) / 4;  // i, l, f, d, a
    return {uint32_t((op - bc::kIload0) % 4), family == 1 || family == 3 ? 2 : 1};
  }
  return {0, 0};
}
// Grouped like the loads: opcode 73 is 14 after istore_0, so family 3, double, and local 2.
LocalAccess storeOf(uint8_t op, const uint8_t s[4]) {
  if (op >= bc::kIstore && op <= bc::kAstore) return {s[1], op == bc::kLstore || op == bc::kDstore ? 2 : 1};
  if (op >= bc::kIstore0 && op <= bc::kAstore3) {
    const int family = (op - bc::kIstore0) / 4;
    return {uint32_t((op - bc::kIstore0) % 4), family == 1 || family == 3 ? 2 : 1};
  }
  // iinc leaves the stack alone but changes its local, so it counts as a store.
  if (op == bc::kIinc) return {s[1], 1};
  return {0, 0};
}

// The words of a value by the first character of its signature; -1 for
// another character.
int wordsOfType(char c) {
  switch (c) {
    case 'B': case 'C': case 'F': case 'I': case 'L': case 'S': case 'Z': case '[': return 1;
    case 'D': case 'J': return 2;
    // 'V' ends up here too, which is why pushed tests for a void return first.
    default: return -1;
  }
}

// One backward walk over the call's block.
class ParameterWalk {
 public:
  // Members are initialised in the order of their declaration, and cb_ and cp_ are read through
  // the one before, so mb_, cb_ and cp_ must stay in that order.
  ParameterWalk(MIilistT* site, MIsinfoT* caller, miainfo* mia)
      : site_(site), caller_(caller), mia_(mia), mb_(caller->_mb), cb_(mb_->fb.clazz), cp_(cb_->constantpool),
        params_(site->param_info_milist), calleeInfo_(milist_callee_misinfo(site)) {}
  void run();

 private:
  // Instructions differ in length and cannot be decoded backwards, so the start of the one before
  // is found in the caller's bit vector of instruction boundaries.
  uint32_t previous(uint32_t pc) const {
    while (pc > 0)
      if (bv_test(caller_->_bc_boundaries, --pc)) return pc;
    JIT_CHECK(!"an instruction before the first");
    return 0;
  }
  bool startsBlock(uint32_t pc) const { return bv_test(caller_->_bb_boundaries, pc); }
  int width(int param) const {
    return (params_->param_attr_info_milist[param] & PARAM_TWO_WORDS) ? 2 : 1;
  }
  methodblock* invokeTarget(uint8_t op, const uint8_t s[4]) const;
  int fieldWords(int index) const;
  int pushed(uint8_t op, const uint8_t s[4]) const;
  int popped(uint8_t op, const uint8_t s[4]);
  bool calleeKeeps(int word, int words) const;
  void describe(uint8_t op, const uint8_t s[4], int target);
  // The parameters not yet found get pc -1 (they were set so at the start).
  void stop() { param_ = -1; }

  MIilistT* site_;
  MIsinfoT* caller_;
  miainfo* mia_;
  methodblock* mb_;
  ClassClass* cb_;
  jvm::cp_item_type* cp_;
  MIparamInfo* params_;
  MIsinfoT* calleeInfo_;
  uint64_t* updated_ = nullptr;  // locals stored to between a load and the call
  int param_ = 0;                // the parameter looked for, -1 when done
};

// The method a call instruction names, or none while it is unresolved.
methodblock* ParameterWalk::invokeTarget(uint8_t op, const uint8_t s[4]) const {
  const int twoByte = s[1] << 8 | s[2];
  if (op == bc::kInvokesuperQuick) {
    // The quick super call carries an index into the superclass's method table, not into the
    // constant pool.
    ClassClass* super = cb_->superclass;
    return super && super->methodtable ? super->methodtable->methods[twoByte] : nullptr;
  }
  const int index = op == bc::kInvokevirtualQuick || op == bc::kInvokevirtualobjectQuick ? s[2] : twoByte;
  // Without a target the callers return -1, and the walk stops at this instruction.
  if (index <= 0 || index >= cb_->constantpool_count || !jvm::cp_resolved(cp_, index)) return nullptr;
  return cp_[index].mb;
}

int ParameterWalk::fieldWords(int index) const {
  if (index <= 0 || index >= cb_->constantpool_count || !jvm::cp_resolved(cp_, index) || !cp_[index].fb) return -1;
  return wordsOfType(cp_[index].fb->signature[0]);
}

// Words the instruction leaves on the stack, or -1 if that cannot be told. An unresolved field or
// method therefore ends the walk instead of giving a guessed height.
int ParameterWalk::pushed(uint8_t op, const uint8_t s[4]) const {
  const int n = bytecode_stack_effect[op].pushed;
  if (n != -1) return n;
  if (op == bc::kGetstatic || op == bc::kGetfield || op == bc::kGetfieldQuickW) return fieldWords(s[1] << 8 | s[2]);
  if (isInvoke(op)) {
    const methodblock* callee = invokeTarget(op, s);
    if (!callee) return -1;
    // The return type follows the closing bracket: for (IJ)D it is D, two words.
    const char* ret = strchr(callee->fb.signature, ')');
    if (!ret) return -1;
    return ret[1] == 'V' ? 0 : wordsOfType(ret[1]);
  }
  if (op == bc::kWide) {
    // wide pushes what the instruction it modifies pushes, and that opcode is in the next byte.
    const int modified = bytecode_stack_effect[s[1]].pushed;
    return s[1] == bc::kWide ? -1 : modified;
  }
  return -1;
}

// Besides returning the words taken, or -1, this notes the locals the instruction stores to. run
// must therefore call it for each instruction it passes, or describe would take a changed local
// for an unchanged one.
int ParameterWalk::popped(uint8_t op, const uint8_t s[4]) {
  const LocalAccess store = storeOf(op, s);
  // A long or double store changes two locals, and both are noted; the bound keeps the bits within
  // the vector.
  for (int w = 0; w < store.words; ++w)
    if (store.local + uint32_t(w) < mb_->nlocals) bv_set(updated_, store.local + uint32_t(w));
  const int n = bytecode_stack_effect[op].popped;
  if (n != -1) return n;
  if (op == bc::kPutstatic) return fieldWords(s[1] << 8 | s[2]);
  if (op == bc::kPutfield || op == bc::kPutfieldQuickW) {
    const int words = fieldWords(s[1] << 8 | s[2]);
    // The object reference lies below the value: a long field takes 3 words.
    return words < 0 ? -1 : 1 + words;
  }
  if (isInvoke(op)) {
    const methodblock* callee = invokeTarget(op, s);
    return callee ? callee->args_size : -1;
  }
  if (op == bc::kWide) {
    // The modified instruction with its 16-bit local index.
    const int words = storeOf(s[1], s).words;
    const uint32_t local = uint32_t(s[2] << 8 | s[3]);
    for (int w = 0; w < words; ++w)
      if (local + uint32_t(w) < mb_->nlocals) bv_set(updated_, local + uint32_t(w));
    return s[1] == bc::kWide ? -1 : bytecode_stack_effect[s[1]].popped;
  }
  // One int for each dimension, and the dimension count is the instruction's last byte.
  if (op == bc::kMultianewarray || op == bc::kMultianewarrayQuick) return s[3];
  if (op == 220) return s[1];  // invokeignored_quick
  return -1;
}

// Whether the callee never assigns the given words of its locals.
bool ParameterWalk::calleeKeeps(int word, int words) const {
  if ((site_->attr & MILIST_RECURSIVE) || !calleeInfo_ || !calleeInfo_->_updated_args) return false;
  for (int w = 0; w < words; ++w)
    if (bv_test(calleeInfo_->_updated_args, uint32_t(word + w))) return false;
  return true;
}

// The attribute bits of a parameter pushed by an instruction that pushes
// nothing else.
void ParameterWalk::describe(uint8_t op, const uint8_t s[4], int target) {
  uint16_t& attr = params_->param_attr_info_milist[param_];
  const bool instanceCall = milist_kind(site_) != MILIST_KIND_STATIC;
  const bool recursive = (site_->attr & MILIST_RECURSIVE) != 0;
  if (op == 1 && param_ == 0 && instanceCall) return;  // aconst_null as the receiver
  if ((op >= 1 && op <= 8) || (op >= 11 && op <= 13) || op == 16 || op == 17) {
    if (calleeKeeps(target, 1)) attr |= PARAM_CALLEE_KEEPS;
    attr |= PARAM_CONSTANT;
    return;
  }
  if (op == 9 || op == 10 || op == 14 || op == 15) {  // lconst, dconst
    if (calleeKeeps(target, 2)) attr |= PARAM_CALLEE_KEEPS;
    attr |= PARAM_CONSTANT;
    return;
  }
  const LocalAccess load = loadOf(op, s);
  // A load under wide lands here as well: its pc is recorded but no attribute bit is set.
  if (load.words == 0) return;  // ldc and computed values
  const uint32_t l = load.local;
  if (load.words == 1) {
    const bool aload = op == bc::kAload || (op >= 42 && op <= 45);
    // Passing on the caller's own receiver: local 0 of an instance method, as the receiver of this
    // call, in a method not marked as storing to that local.
    if (aload && l == 0 && param_ == 0 && instanceCall && !(mb_->fb.access & jvm::ACC_STATIC) &&
        !(caller_->attr & MISINFO_RECEIVER_STORED))
      attr |= PARAM_OWN_THIS;
    attr |= PARAM_LOADED;
    if (param_ == 0) params_->a0 = int16_t(l);
  } else {
    attr |= PARAM_LOADED;
  }
  // A store between the load and the call means the local may no longer hold the value that was
  // pushed. The stores seen so far are just those, because the walk runs backwards from the call.
  for (int w = 0; w < load.words; ++w)
    if (bv_test(updated_, l + uint32_t(w))) return;
  attr |= PARAM_LOAD_UNCHANGED;
  if (!recursive) {
    if (calleeKeeps(target, load.words)) attr |= PARAM_CALLEE_KEEPS;
  } else if (int(l) == target) {
    attr |= PARAM_PASSED_THROUGH;
  }
}

// Words are counted from the bottom of the call's arguments. For one int and one long the height
// starts at 3 and the long is sought at word 1. An lload before the call pushes 2, so the height
// before its push is 1 and the long is found; the int is then sought at word 0. An instruction
// whose words lie above the sought one merely helps to compute an argument already found.
void ParameterWalk::run() {
  const methodblock* callee = milist_callee_mb(site_);
  JIT_CHECK(callee != nullptr);
  JIT_CHECK(callee->args_size >= 1 && callee->args_size <= 256);
  JIT_CHECK(params_ && params_->nparam_milist >= 1);
  JIT_CHECK(site_->_pc < mb_->code_length && bv_test(caller_->_bc_boundaries, site_->_pc));
  // The working vector, one bit per local of the caller, cleared.
  prescan_scratch& scratch = prescan_scratch_of(mia_->minfo, uint32_t(mb_->nlocals) + 1);
  updated_ = scratch.working;
  // Set for all at the start, so the walk may stop anywhere and leave the ones not found marked.
  for (int i = 0; i < params_->nparam_milist; ++i) params_->param_pos_info_milist[i].pc_idx_param_bc_milist = -1;
  // The last argument lies on top of the stack, so a walk backwards meets it first.
  param_ = params_->nparam_milist - 1;
  int stackHeight = callee->args_size;
  int target = stackHeight - width(param_);
  uint32_t pc = site_->_pc;
  // The arguments were pushed in earlier blocks, which this walk does not enter.
  if (startsBlock(pc)) return;
  while (param_ >= 0) {
    pc = previous(pc);
    uint8_t s[4];
    read_instruction(mb_, pc, mia_->ee, s);
    const uint8_t op = s[0];
    const int nstacks = op == bc::kJsr || op == bc::kJsrW ? -1 : pushed(op, s);
    if (nstacks < 0) return stop();
    // The height without the instruction's own results; words from here up were pushed by it.
    const int newHeight = stackHeight - nstacks;
    if (target >= newHeight) {
      params_->param_pos_info_milist[param_].pc_idx_param_bc_milist = int32_t(pc);
      // For f(a, a) made with iload and dup, the dup pushes words 0 and 1, so both parameters get
      // its pc. Such an instruction gets no description, as its values come from elsewhere.
      if (nstacks > 2 || op == 89 || op == 95) {  // more than one value, dup, swap
        // The parameters below that lie in what it pushed share its pc.
        while (param_ > 0) {
          const int below = target - width(param_ - 1);
          if (below >= newHeight) {
            --param_;
            target = below;
            // The parameter lies completely within the pushed words.
            params_->param_pos_info_milist[param_].pc_idx_param_bc_milist = int32_t(pc);
          } else if (below + width(param_ - 1) > newHeight) {
            // One part of a two-word parameter comes from this instruction and the other from an
            // earlier one, so no single pc can stand for it.
            site_->attr |= MILIST_UNUSABLE;
            return stop();
          } else {
            break;
          }
        }
      } else {
        describe(op, s, target);
      }
      if (--param_ < 0) return;
      target = newHeight - width(param_);
    }
    // The parameter still sought lies below this height and takes at least one word.
    JIT_CHECK(newHeight > 0);
    const int npops = popped(op, s);
    if (npops < 0) return stop();
    // The height before the instruction ran, which is the height after the one before it.
    stackHeight = newHeight + npops;
    // Tested after the instruction is handled, since the first one in a block may still push an
    // argument.
    if (startsBlock(pc)) return stop();
  }
}

}  // namespace


// Marks from `first` up to but not including `end`; a null `end` marks to the end of the list.
void mark_call_sites_between(MIilistT* first, const MIilistT* end) {
  for (MIilistT* mp = first; mp && mp != end; mp = mp->next) mp->attr |= MILIST_IN_LOOP;
}

// Goes through the reachable blocks in pc order with a cursor on the next call not yet passed.
// Each block start remembers the cursor, so a backward branch finds the calls between its target
// and itself as one run of the list. With calls at 4, 12 and 30 and a branch from 20 to 8, the
// start at 8 holds the call at 12, the cursor stands at 30, and just the call at 12 is marked. The
// list must be in pc order.
void mark_calls_in_loops(MIsinfoT* misinfo, miainfo* mia) {
  methodblock* mb = misinfo->_mb;
  const uint32_t n = mb->code_length;
  // The table is kept for later methods and grows when one is longer. It is not cleared, so it may
  // be read just at block starts already passed in this walk.
  if (mia->pc2mp_capacity < n + 1) {
    mia->pc2mp_table = static_cast<MIilistT**>(wmem_alloc(mia->minfo->wsid, (n + 1) * sizeof(MIilistT*)));
    mia->pc2mp_capacity = n + 1;
  }
  MIilistT** table = mia->pc2mp_table;
  MIilistT* cursor = misinfo->callees;
  // Behind the last call this is beyond the code, so no pc can match it.
  uint32_t c = cursor ? cursor->_pc : n + 1;
  const uint8_t* code = mb->code;
  uint32_t pc = 0;
  while (pc < n) {
    // Skips to the next reachable block; no entry is written for the code in between.
    if (!bv_test(misinfo->_reachable_bb_boundaries, pc)) {
      pc = bv_next(misinfo->_reachable_bb_boundaries, pc, n);
      if (pc >= n) break;
    }
    table[pc] = cursor;
    const uint32_t end = bv_next(misinfo->_bb_boundaries, pc + 1, n);
    uint32_t d = pc;
    for (uint32_t p = pc; p < end; ++p) {
      if (!bv_test(misinfo->_bc_boundaries, p)) continue;
      // Ends up as the block's last instruction, the one that can branch.
      d = p;
      if (p == c) {
        cursor = cursor->next;
        c = cursor ? cursor->_pc : n + 1;
      }
    }
    // The cursor has moved past this block's own calls by now, so they are marked too, even when a
    // block branches to itself. Forward targets are left alone.
    auto backTo = [&](int64_t target) {
      if (target < 0 || target >= int64_t(d)) return;
      MIilistT* head = table[target];
      if (head && head != cursor) mark_call_sites_between(head, cursor);
    };
    uint8_t s[4];
    read_instruction(mb, d, mia->ee, s);
    const uint8_t op = s[0];
    if (is_conditional_branch(op) || op == bc::kGoto) {
      backTo(int64_t(d) + bc_read16(s + 1));
    } else if (op == bc::kGotoW) {
      backTo(int64_t(d) + bc_read32(code + d + 1));
    } else if (op == bc::kTableswitch || op == bc::kLookupswitch) {
      // Switch operands start at the next multiple of four after the opcode: an opcode at 5 or at
      // 7 has them at 8. The default offset comes first.
      const uint32_t base = (d + 4) & ~3u;
      backTo(int64_t(d) + bc_read32(code + base));
      if (op == bc::kTableswitch) {
        const int64_t low = bc_read32(code + base + 4), high = bc_read32(code + base + 8);
        // 64-bit counting keeps high - low from overflowing.
        for (int64_t k = 0; k <= high - low; ++k) backTo(int64_t(d) + bc_read32(code + base + 12 + 4 * k));
      } else {
        const int64_t pairs = bc_read32(code + base + 4);
        // Each pair is a key and an offset, and the offset is its second half, so the first one
        // stands 12 bytes after the base.
        for (int64_t k = 0; k < pairs; ++k) backTo(int64_t(d) + bc_read32(code + base + 12 + 8 * k));
      }
    }
    pc = end;
  }
}

// The walk borrows the method's scratch bit vector, so two walks for the same method must not
// overlap.
void trace_parameter_uses(MIilistT* site, MIsinfoT* caller, miainfo* mia) { ParameterWalk(site, caller, mia).run(); }

}  // namespace torvane
