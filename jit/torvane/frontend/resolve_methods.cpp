// Pre-resolution at the compile entry (see resolve_methods.h).
#include "jit/torvane/frontend/resolve_methods.h"

#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/frontend/inline_driver.h"
#include "jit/torvane/frontend/jit_cha.h"
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug_control.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/torvane/vm/register_committed_code.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

namespace torvane {
namespace {

constexpr uint32_t kMinimumBufferBits = 512;
// Callees walked: at most this long, and beyond the inlining depth only the
// small ones, to a depth of at most kPreresolveMaxDepth.
constexpr uint32_t kPreresolveCalleeBytes = 512;
constexpr uint32_t kPreresolveSmallBytes = 16;
constexpr int kPreresolveMaxDepth = 10;

bool classReady(const ClassClass* k) {
  return k && (k->flags & jvm::CCF_Loaded) && (k->flags & jvm::CCF_Linked);
}

bool threadDeathPending(const ExecEnv* ee) {
  if (!jvm::exceptionOccurred(ee) || !ee->exc) return false;
  const auto* table = static_cast<const jvm::MethodTable*>(static_cast<const jvm::HObject*>(ee->exc)->methods);
  return table && table->classdescriptor && strcmp(table->classdescriptor->name, "java/lang/ThreadDeath") == 0;
}

// A call the walk resolved: its target and invoke operation.
struct CallTarget {
  methodblock* mb;
  int op;
};

// The scratch of a pre-resolution: the four vectors and the pc stack, sized
// for the compiled method (at least 512 positions) and used again for every
// callee, which is never longer.
struct Scratch {
  uint32_t bits;
  uint32_t words;
  uint64_t* vectors;
  int32_t* stack;
};

// One walk of one method.
class Resolution {
 public:
  // callees, when given, receives the targets of the calls resolved;
  // trace, when given, receives the walk's lines; depth is the method's in
  // the walk (0 the compiled method).
  Resolution(methodblock* mb, prt_table* prt, ExecEnv* ee, std::vector<CallTarget>* callees, const Scratch& scratch,
             FILE* trace, int depth)
      : mb_(mb), cb_(mb->fb.clazz), prt_(prt), ee_(ee), callees_(callees), scratch_(scratch), trace_(trace),
        depth_(depth) {}
  void run();

 private:
  bool resolve(int index, uint8_t kind);
  // The target a rewritten call names, or none when its operand does not
  // name a method.
  methodblock* quickTarget(uint8_t op, const uint8_t s[4]) const;
  // Hands a call's target, with its invoke operation, to the callee walk.
  void queueCall(uint8_t op, methodblock* target);
  bool validIndex(int index) const { return index >= 1 && index < cb_->constantpool_count; }

  methodblock* mb_;
  ClassClass* cb_;
  prt_table* prt_;
  ExecEnv* ee_;
  std::vector<CallTarget>* callees_;
  const Scratch& scratch_;
  FILE* trace_;
  int depth_;
};

methodblock* Resolution::quickTarget(uint8_t op, const uint8_t s[4]) const {
  const int index = s[1] << 8 | s[2];
  if (op == bc::kInvokesuperQuick) {
    // The operand is a slot of the superclass's method table.
    const ClassClass* super = cb_->superclass;
    if (!super || !super->methodtable || index >= super->methodtable_size) return nullptr;
    return super->methodtable->methods[index];
  }
  // invokevirtual_quick and its java/lang/Object form keep the index in
  // their second operand byte alone.
  const int i = op == bc::kInvokevirtualQuick || op == bc::kInvokevirtualobjectQuick ? s[2] : index;
  if (!validIndex(i) || !jvm::cp_resolved(cb_->constantpool, i)) return nullptr;
  const uint8_t tag = jvm::cp_tag(cb_->constantpool, i);
  if (tag != jvm::CONSTANT_Methodref && tag != jvm::CONSTANT_InterfaceMethodref) return nullptr;
  return cb_->constantpool[i].mb;
}

void Resolution::queueCall(uint8_t op, methodblock* target) {
  if (!callees_) return;
  int resolved = target ? 1 : 0, slot = 0;
  const int invokeOp = classify_invoke(op, &resolved, mb_, &target, &slot);
  if (resolved && target) callees_->push_back({target, invokeOp});
}

bool Resolution::resolve(int index, uint8_t kind) {
  jvm::cp_item_type* cp = cb_->constantpool;
  if (jvm::cp_resolved(cp, index) && (kind != jvm::CONSTANT_Class || classReady(cp[index].clazz))) return true;
  if (jvm::exceptionOccurred(ee_)) return false;
  const int answer =
      lvEntry<int(jvm::cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(cp, index, ee_, 1u << kind, 0);
  if (jvm::exceptionOccurred(ee_)) {
    if (!threadDeathPending(ee_)) ee_->exceptionKind = 0;
    return false;
  }
  return answer && (kind != jvm::CONSTANT_Class || classReady(cp[index].clazz));
}

void Resolution::run() {
  const uint32_t length = mb_->code_length;
  const uint32_t words = scratch_.words;
  JIT_CHECK(length < scratch_.bits);
  memset(scratch_.vectors, 0, 4 * 8 * words);
  if (!cb_->constantpool || !cb_->constantpool[0].type) return;
  uint64_t *bbstart = scratch_.vectors, *reachable = bbstart + words, *cattr = bbstart + 2 * words,
           *working = bbstart + 3 * words;
  if (mark_bytecode_boundaries(mb_, scratch_.bits, bbstart, reachable, cattr, working, scratch_.stack) != 0) return;
  jit_fprintf(trace_, "RESOLVE_METHOD[%2d]: %s %s %s\n", depth_, cb_->name, mb_->fb.name, mb_->fb.signature);
  for (uint32_t pc = 0, count = 0; pc < length; ++count) {
    if (bv_test(bbstart, pc) && !bv_test(reachable, pc)) {
      pc = bv_next(reachable, pc, length);
      if (pc >= length) break;
    }
    uint8_t s[4];
    read_instruction(mb_, pc, ee_, s);
    const uint8_t op = s[0];
    const int len = snapshot_length(mb_, pc, s);
    // The boundary walk has refused what has no length; a switch takes its
    // length from its operands, however many cases it has.
    const bool isSwitch = op == bc::kTableswitch || op == bc::kLookupswitch;
    if (len < 1 || (!isSwitch && len > 98)) break;
    const int index = s[1] << 8 | s[2];
    int kind = 0;
    bool needsFourBytes = false;
    switch (op) {
      case bc::kLdc: case bc::kLdcW: {
        const int i = op == bc::kLdc ? s[1] : index;
        if (!validIndex(i)) goto malformed;
        const uint8_t tag = jvm::cp_tag(cb_->constantpool, i);
        if (tag == jvm::CONSTANT_String || tag == jvm::CONSTANT_Class) {
          const bool done = resolve(i, tag);
          jit_fprintf(trace_, "\t%4d(%4d): %-20s resolve=%s\n", int(count), int(pc), bytecode_table[op].name,
                           done ? "true" : "false");
        }
        break;
      }
      case bc::kGetstatic: case bc::kPutstatic: case bc::kGetfield: case bc::kPutfield:
        kind = jvm::CONSTANT_Fieldref;
        needsFourBytes = true;
        break;
      case bc::kInvokevirtual: case bc::kInvokespecial: case bc::kInvokestatic: case bc::kInvokeinterface:
        if (!validIndex(index) || !invoke_ref_fits(op, jvm::cp_tag(cb_->constantpool, index))) goto malformed;
        kind = jvm::cp_tag(cb_->constantpool, index);
        needsFourBytes = true;
        break;
      case bc::kNew: case bc::kAnewarray: case bc::kCheckcast: case bc::kInstanceof: case bc::kMultianewarray:
      case bc::kNewQuick: case bc::kAnewarrayQuick: case bc::kMultianewarrayQuick: case bc::kCheckcastQuick:
      case bc::kInstanceofQuick:
        kind = jvm::CONSTANT_Class;
        break;
      case bc::kInvokenonvirtualQuick: case bc::kInvokestaticQuick: case bc::kInvokeinterfaceQuick:
      case bc::kInvokevirtualQuickW: case bc::kInvokevirtualQuick: case bc::kInvokevirtualobjectQuick:
      case bc::kInvokesuperQuick: {
        // A rewritten call names its target already: no entry to resolve,
        // only the callee to follow.
        if (pc + 4 > length) goto malformed;
        methodblock* target = quickTarget(op, s);
        if (!target) goto malformed;
        queueCall(op, target);
        break;
      }
      default:
        break;
    }
    if (kind != 0) {
      if (needsFourBytes && pc + 4 > length) goto malformed;
      if (!validIndex(index) || jvm::cp_tag(cb_->constantpool, index) != kind) goto malformed;
      bool done = resolve(index, uint8_t(kind));
      jit_fprintf(trace_, "\t%4d(%4d): %-20s resolve=%s\n", int(count), int(pc), bytecode_table[op].name,
                  done ? "true" : "false");
      // The names of what stays unresolved are kept for the compile, also
      // once an exception is pending; a method of a core class is resolved
      // in place.
      if (!done && kind == jvm::CONSTANT_Fieldref) {
        prescan_fieldref(cb_, ee_, index, prt_);
      } else if (!done && kind != jvm::CONSTANT_Class) {
        const char *className, *name, *signature;
        prescan_methodref(cb_, ee_, index, prt_, &className, &name, &signature);
        done = cp_is_method_of(cb_, index, className, name, signature, ee_) != 0;
      }
      if (kind == jvm::CONSTANT_Methodref || kind == jvm::CONSTANT_InterfaceMethodref)
        queueCall(op, done ? cb_->constantpool[index].mb : nullptr);
    }
    pc += uint32_t(len);
    continue;
  malformed:
    break;  // a reference that does not fit its instruction ends the walk
  }
}

}  // namespace

namespace {

bool walkable(const methodblock* mb) { return !(mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) && mb->code; }

// The frame a walked callee runs in for the time of its walk, as the
// compile entry's for the compiled method: the callee's registry record,
// an empty range at its method block, and a compiled-frame record whose
// frame address is a slot holding the method block. The word after the
// slot names no code, so a walk of the thread's frames goes on at its Java
// frames there.
struct CalleeFrame {
  committed_code cc;
  jvm::jit_last_frame record;
  methodblock* slot[2];
};

// The callee frame up now, for a long jump out of the callee's walk.
struct Shown {
  CalleeFrame* frame;
};

void showCallee(ExecEnv* ee, CalleeFrame* f, methodblock* callee, Shown* shown) {
  memset(f, 0, sizeof *f);
  JIT_CHECK(fi_get_mode(ee) == jvm::EXECMODE_JITCOMPILE);
  register_committed_code0(&f->cc, callee, callee, callee, nullptr);
  const jvm::jit_last_frame* current = jlf_of_link(ee->last_frame);
  if (!current || !(uintptr_t(current->ret_slot) & 1)) {
    deregister_committed_code(&f->cc);
    jit_internal_error("IS_JIT_LAST_FRAME_FROM_JITTED_CODE(cur_jlf)", __FILE__, __LINE__);
  }
  f->slot[0] = callee;
  jlf_push(ee, &f->record, f->slot, nullptr);
  shown->frame = f;
}

void hideCallee(ExecEnv* ee, Shown* shown) {
  CalleeFrame* f = shown->frame;
  shown->frame = nullptr;
  deregister_committed_code(&f->cc);
  jlf_pop(ee, &f->record);
}

// The long-jump target of the thread, and of its compile when there is one
// (a compile that starts inside this one gives it back to the compile).
void setJumpTarget(compile_context* ctx, jmp_buf* target) {
  if (ctx) ctx->jumpBuffer = target;
  threadMemory().longJumpTarget = target;
}

}  // namespace

void resolve_methods(methodblock* mb, prt_table* prt, ExecEnv* ee) {
  if (!walkable(mb)) return;
  // The walk is traced to the IL file when the debug control logs the
  // method; its banner and end only when the debug level is above 9, an
  // inlining trace bit is set and the thread passes the filter.
  FILE* trace = debug_control_start_log(mb) ? jit_channel(CH_IL) : nullptr;
  const bool framed =
      trace && gDebug.level > 9 && (gDebug.status & DEBUG_STATUS_INLINING) && jit_thread_filter_passes();
  if (framed) {
    jit_fprintf(trace, "%s\n", std::string(80, 'm').c_str());
    jit_fprintf(trace, "---------- result of resolve methods (%s %s %s) ----------\n", mb->fb.clazz->name, mb->fb.name,
                mb->fb.signature);
  }
  // One pool for the walk: the scratch, sized for the compiled method, and
  // the callees' frames.
  Scratch scratch{};
  scratch.bits = std::max(uint32_t(mb->code_length), kMinimumBufferBits) + 1;
  scratch.words = bv_words(scratch.bits);
  w_pool_ctrl* pool = jit_wmem_create(scratch.bits * 4 + 4 * 8 * scratch.words, 0);
  if (!pool) jit_work_memory_exhausted();  // leaves for the compile entry, as any exhausted pool does
  scratch.vectors = static_cast<uint64_t*>(wmem_alloc(pool, 4 * 8 * scratch.words));
  scratch.stack = static_cast<int32_t*>(wmem_alloc(pool, scratch.bits * 4));
  auto* shown = static_cast<Shown*>(wmem_alloc(pool, sizeof(Shown)));
  shown->frame = nullptr;

  // A long jump out of a callee's walk (work memory exhausted) takes the
  // callee's frame down before it goes on to the compile entry.
  compile_context* const ctx = current_compile_context();
  jmp_buf* const outer = threadMemory().longJumpTarget;
  jmp_buf guard;
  if (const int jumped = setjmp(guard)) {
    if (shown->frame) hideCallee(ee, shown);
    setJumpTarget(ctx, outer);
    JIT_CHECK(outer != nullptr);
    longjmp(*outer, jumped);
  }
  setJumpTarget(ctx, &guard);

  // With inlining on, the methods the compiled method calls are walked too,
  // as deep as the inliner may take them in, so that the calls of an inlined
  // body are resolved when the analysis reads them; each in a frame of its
  // own, so that it shows as the running method while its classes load.
  // Each method once. dispatched: the flag the method was accepted with.
  struct Node {
    methodblock* mb;
    int depth;
    int dispatched;
  };
  const bool walkCallees = !(compileOptWord(1) & OPT1_NINLINING);
  std::vector<Node> pending{{mb, 0, 0}};
  std::vector<methodblock*> walked;
  std::vector<CallTarget> targets;
  const auto known = [&](const methodblock* t) {
    return std::find(walked.begin(), walked.end(), t) != walked.end() ||
           std::any_of(pending.begin(), pending.end(), [t](const Node& n) { return n.mb == t; });
  };
  while (!pending.empty()) {
    const Node node = pending.back();
    pending.pop_back();
    walked.push_back(node.mb);
    targets.clear();
    Resolution walk(node.mb, prt, ee, walkCallees ? &targets : nullptr, scratch, trace, node.depth);
    if (node.depth == 0) {
      walk.run();
    } else {
      showCallee(ee, static_cast<CalleeFrame*>(wmem_alloc(pool, sizeof(CalleeFrame))), node.mb, shown);
      walk.run();
      hideCallee(ee, shown);
    }
    for (const CallTarget& call : targets) {
      // Only callees the inliner may take in; an interface method stands
      // for its one loaded implementation.
      methodblock* t = call.mb;
      int dispatched = 0;
      if (!is_preresolution_candidate(node.mb, &t, call.op, node.dispatched, &dispatched)) continue;
      if (t == node.mb || !walkable(t) || t->code_length > kPreresolveCalleeBytes || known(t)) continue;
      const bool small = t->code_length < kPreresolveSmallBytes;
      if (node.depth >= inline_limit(kInlineDepth) && !(small && node.depth < kPreresolveMaxDepth)) continue;
      pending.push_back({t, node.depth + 1, dispatched});
    }
  }
  setJumpTarget(ctx, outer);
  jit_wmem_destroy(pool);
  if (framed) jit_fprintf(trace, "\n\n\n");
}

}  // namespace torvane
