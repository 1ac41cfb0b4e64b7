// Side-effect summaries of callees (see ipa_main.h).
#include "jit/torvane/frontend/ipa_main.h"

#include "jit/torvane/frontend/bytecode_irgen.h"
#include "jit/torvane/frontend/bytecode_traverse.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jit_options.h"
#include "jit/torvane/vm/jit_resolver.h"
#include "jit/vmapi/jvmrecords.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace torvane {

// One method's summary in this compilation, kept with the method's record.
struct ipa_summary {
  methodblock* mb;
  uint32_t state;    // IPA_VALID once its analysis has started
  uint32_t summary;  // 0 until the analysis has finished
  uint32_t scan;     // the method's own stores
};

namespace {

constexpr uint32_t OPT3_NIPA = 0x1;
constexpr uint32_t OPT3_NIPA_ST = 0x4;
constexpr uint32_t OPT3_IPA_PRECISE = 0x8;

// Every store bit of the three groups, and of the instance and static ones.
constexpr uint32_t kAnyStore = 0x3FFFFFFF;
constexpr uint32_t kInstanceGroup = 0x3FF;
constexpr uint32_t kStaticGroup = 0xFFC00;

// A call chain is summarised this deep; a deeper callee may write anything.
constexpr int kMaxDepth = 10;

// The coarse compile_status bits, each with the summary bits it stands for.
struct CoarseBit {
  uint32_t status;
  uint32_t bits;
};
constexpr CoarseBit kCoarse[] = {
    {0x2, 0x00200802},        {0x400000, 0x300C0300}, {0x20000000, 0x0C0300C0},
    {0x4, 0x03D0F43D},        {0x40000000, IPA_MAY_THROW}, {0x80000000, IPA_VALID},
};

// The bits of one field type in all three groups, by the first character
// of its signature; every bit for a signature not known.
uint32_t fieldTypeBits(char c) {
  switch (c) {
    case 'J': return 0x00100401;
    case 'I': return 0x00200802;
    case 'Z': return 0x00401004;
    case 'B': return 0x00802008;
    case 'S': return 0x01004010;
    case 'C': return 0x02008020;
    case 'F': return 0x04010040;
    case 'D': return 0x08020080;
    case 'L': return 0x10040100;
    case '[': return 0x20080200;
    default: return kAnyStore;
  }
}

uint32_t arrayStoreBits(uint8_t op) {
  switch (op) {
    case 79: return 0x200000;      // iastore
    case 80: return 0x100000;      // lastore
    case 81: return 0x4000000;     // fastore
    case 82: return 0x8000000;     // dastore
    case 83: return 0x30000000;    // aastore
    case 84: return 0xC00000;      // bastore (byte and boolean arrays)
    case 85: return 0x2000000;     // castore
    default: return 0x1000000;     // sastore
  }
}

bool isArraycopy(const methodblock* mb) {
  return strcmp(mb->fb.clazz->name, "java/lang/System") == 0 && strcmp(mb->fb.name, "arraycopy") == 0 &&
         strcmp(mb->fb.signature, "(Ljava/lang/Object;ILjava/lang/Object;II)V") == 0 && !mb->fb.clazz->loader;
}

bool classReady(const ClassClass* k) { return k && (k->flags & jvm::CCF_Initialized); }

// The summary this compilation made for mb, kept with one of its records.
ipa_summary* findSummary(miainfo* mia, const methodblock* mb) {
  if (mia->misinfo._mb == mb && mia->misinfo.ipa) return mia->misinfo.ipa;
  for (MIsinfoT* mi = mia->misinfo_hash[mb->code_length & 7]; mi; mi = mi->hash_link)
    if (mi->_mb == mb && mi->ipa) return mi->ipa;
  return nullptr;
}

// The record a new summary of mb is kept with: the compilation's record of
// the method, or one made for the summary alone.
MIsinfoT* recordFor(methodinformation* minfo, methodblock* mb) {
  miainfo* mia = miainfo_of(minfo);
  if (MIsinfoT* mi = search_existing_misinfo(mia, mb)) return mi;
  auto* mi = static_cast<MIsinfoT*>(wmem_alloc(minfo->wsid, sizeof(MIsinfoT)));
  memset(mi, 0, sizeof(*mi));
  mi->_mb = mb;
  enter_misinfo(mia, mi);
  return mi;
}

// A call of the scanned method: its target, and whether it lies in a try
// range.
struct Invoke {
  methodblock* mb;
  bool inTry;
};

// The scan of one method's reachable bytecode: its own stores, its calls,
// whether it throws. Stores and calls of a block that ends in an athrow
// outside every try range do not count (the method is left by the throw).
// A field or call whose class still has to be initialised may run an
// initialiser, which may store anything.
class Scan {
 public:
  Scan(methodblock* mb, ExecEnv* ee) : mb_(mb), cb_(mb->fb.clazz), ee_(ee) {}
  // False when the bytecode cannot be walked or a reference cannot be read.
  bool run(w_pool_ctrl* pool);
  uint32_t result = 0;
  std::vector<Invoke> invokes;

 private:
  bool inTry(uint32_t pc) const {
    for (int i = 0; i < mb_->exception_table_length; ++i)
      if (pc >= mb_->exception_table[i].start_pc && pc < mb_->exception_table[i].end_pc) return true;
    return false;
  }
  bool instruction(uint8_t op, const uint8_t s[4], uint32_t pc);
  bool fieldStore(int index, bool isStatic);
  bool call(uint8_t op, const uint8_t s[4], uint32_t pc);

  methodblock* mb_;
  ClassClass* cb_;
  ExecEnv* ee_;
  uint32_t block_ = 0;                // the stores of the block being scanned
  std::vector<Invoke> blockInvokes_;  // and its calls
};

bool Scan::run(w_pool_ctrl* pool) {
  const uint32_t length = mb_->code_length;
  if (length == 0 || !cb_->constantpool || !cb_->constantpool[0].type) return false;
  const uint32_t bits = length + 1, words = bv_words(bits);
  auto* vectors = static_cast<uint64_t*>(wmem_alloc(pool, 4 * 8 * words));
  memset(vectors, 0, 4 * 8 * words);
  auto* stack = static_cast<int32_t*>(wmem_alloc(pool, bits * 4));
  uint64_t *bbstart = vectors, *reachable = vectors + words, *cattr = vectors + 2 * words;
  if (mark_bytecode_boundaries(mb_, bits, bbstart, reachable, cattr, vectors + 3 * words, stack) != 0) return false;
  for (uint32_t pc = 0; pc < length;) {
    if (!bv_test(reachable, pc)) {
      pc = bv_next(reachable, pc, length);
      continue;
    }
    // One block: from its start to the next block start.
    const uint32_t start = pc, end = bv_next(bbstart, pc + 1, length);
    block_ = 0;
    blockInvokes_.clear();
    uint8_t last = 0;
    while (pc < end) {
      uint8_t s[4];
      read_instruction(mb_, pc, ee_, s);
      const int len = snapshot_length(mb_, pc, s);
      if (len < 1 || pc + uint32_t(len) > length) return false;
      if (!instruction(s[0], s, pc)) return false;
      last = s[0];
      pc += uint32_t(len);
    }
    if (last == bc::kAthrow && !inTry(start)) continue;
    result |= block_;
    invokes.insert(invokes.end(), blockInvokes_.begin(), blockInvokes_.end());
  }
  return true;
}

bool Scan::fieldStore(int index, bool isStatic) {
  jvm::cp_item_type* cp = cb_->constantpool;
  if (index < 1 || index >= cb_->constantpool_count || jvm::cp_tag(cp, index) != jvm::CONSTANT_Fieldref) return false;
  const char* signature = cp_field_signature(cb_, ee_, index);
  if (!signature) return false;
  if (isStatic && !(jvm::cp_resolved(cp, index) && classReady(cp[index].fb->clazz))) {
    block_ |= kAnyStore;
    return true;
  }
  block_ |= fieldTypeBits(signature[0]) & (isStatic ? kStaticGroup : kInstanceGroup);
  return true;
}

bool Scan::call(uint8_t op, const uint8_t s[4], uint32_t pc) {
  jvm::cp_item_type* cp = cb_->constantpool;
  const bool byteIndex = op == bc::kInvokevirtualQuick || op == bc::kInvokevirtualobjectQuick;
  const int index = byteIndex ? s[2] : (s[1] << 8 | s[2]);
  const bool interface = op == bc::kInvokeinterface || op == bc::kInvokeinterfaceQuick;
  methodblock* target = nullptr;
  if (op == bc::kInvokesuperQuick) {
    // The quick super call names its callee by the slot in the superclass's
    // method table; the call is bound to that method.
    const ClassClass* super = cb_->superclass;
    if (super && super->methodtable && index < super->methodtable_size) target = super->methodtable->methods[index];
  } else if (index >= 1 && index < cb_->constantpool_count && jvm::cp_resolved(cp, index)) {
    const uint8_t tag = jvm::cp_tag(cp, index);
    if (tag == (interface ? jvm::CONSTANT_InterfaceMethodref : jvm::CONSTANT_Methodref)) target = cp[index].mb;
  }
  const bool virtualCall = op == bc::kInvokevirtual || op == bc::kInvokevirtualQuick ||
                           op == bc::kInvokevirtualobjectQuick || op == bc::kInvokevirtualQuickW;
  const bool dispatched =
      !target || interface ||
      (virtualCall && !(target->fb.access & (jvm::ACC_FINAL | jvm::ACC_PRIVATE)) &&
       !(target->fb.clazz->access & jvm::ACC_FINAL));
  // A static call into a class not initialised yet runs its initialiser.
  const bool initialises =
      target && (op == bc::kInvokestatic || op == bc::kInvokestaticQuick) && !classReady(target->fb.clazz);
  if (dispatched || initialises)
    block_ |= IPA_ALL & ~IPA_VALID;
  else
    blockInvokes_.push_back({target, inTry(pc)});
  return true;
}

bool Scan::instruction(uint8_t op, const uint8_t s[4], uint32_t pc) {
  switch (op) {
    case 79: case 80: case 81: case 82: case 83: case 84: case 85: case 86:
      block_ |= arrayStoreBits(op);
      return true;
    case bc::kPutfield: case bc::kPutfieldQuickW: return fieldStore(s[1] << 8 | s[2], false);
    case bc::kPutfieldQuick: case bc::kPutfield2Quick: return fieldStore(s[2], false);
    case bc::kPutstatic: case bc::kPutstaticQuick: case bc::kPutstatic2Quick: return fieldStore(s[1] << 8 | s[2], true);
    case bc::kGetstatic: case bc::kGetstaticQuick: case bc::kGetstatic2Quick: case bc::kNew: case bc::kNewQuick: {
      // Reading a static or making an object of a class not initialised yet
      // runs the class's initialiser.
      jvm::cp_item_type* cp = cb_->constantpool;
      const int index = s[1] << 8 | s[2];
      if (index < 1 || index >= cb_->constantpool_count) return false;
      const bool isNew = op == bc::kNew || op == bc::kNewQuick;
      const bool ready = jvm::cp_resolved(cp, index) &&
                         classReady(isNew ? cp[index].clazz : cp[index].fb ? cp[index].fb->clazz : nullptr);
      if (!ready) block_ |= IPA_ALL & ~IPA_VALID;
      return true;
    }
    case bc::kInvokevirtual: case bc::kInvokespecial: case bc::kInvokestatic: case bc::kInvokeinterface:
    case bc::kInvokevirtualQuick: case bc::kInvokenonvirtualQuick: case bc::kInvokesuperQuick:
    case bc::kInvokestaticQuick: case bc::kInvokeinterfaceQuick: case bc::kInvokevirtualobjectQuick:
    case bc::kInvokevirtualQuickW:
      return call(op, s, pc);
    case bc::kAthrow:
      result |= IPA_MAY_THROW;
      return true;
    default:
      return true;
  }
}

uint32_t analyse(methodinformation* minfo, methodblock* mb, int depth);

// The summary a finished or running analysis left: IPA_ALL when it has none.
uint32_t answerOf(const ipa_summary* s) { return s && (s->summary & IPA_VALID) ? s->summary : IPA_ALL; }

uint32_t analyse(methodinformation* minfo, methodblock* mb, int depth) {
  miainfo* mia = miainfo_of(minfo);
  ipa_summary* s = findSummary(mia, mb);
  if (!s) {
    s = static_cast<ipa_summary*>(wmem_alloc(minfo->wsid, sizeof(ipa_summary)));
    memset(s, 0, sizeof(*s));
    s->mb = mb;
    recordFor(minfo, mb)->ipa = s;
  }
  if (s->state & IPA_VALID) return answerOf(s);
  w_pool_ctrl* pool = jit_wmem_create(0, 0);
  if (!pool) {
    fprintf(stderr, "JIT ERROR:");
    fprintf(stderr, "ipa_analyze_a_method: out of memory\n");
    return IPA_ALL;
  }
  s->state |= IPA_VALID;
  Scan scan(mb, mia->ee);
  if (scan.run(pool)) {
    s->scan = scan.result | IPA_VALID;
    uint32_t summary = scan.result;
    for (const Invoke& call : scan.invokes) {
      if (summary == (IPA_ALL & ~IPA_VALID)) break;
      const uint32_t callee = ipa_get_summary(minfo, call.mb, depth + 1);
      summary |= callee & ~IPA_VALID;
      if ((callee & IPA_MAY_THROW) && call.inTry) summary = IPA_ALL & ~IPA_VALID;
    }
    s->summary = summary | IPA_VALID;
    mb_set_compile_status(mb, pack_ipa_summary(s->summary));
  }
  jit_wmem_destroy(pool);
  return answerOf(s);
}

}  // namespace

uint32_t pack_ipa_summary(uint32_t summary) {
  uint32_t status = 0;
  for (const CoarseBit& c : kCoarse)
    if (summary & c.bits) status |= c.status;
  return status;
}

uint32_t unpack_ipa_summary(uint32_t compileStatus) {
  uint32_t summary = 0;
  for (const CoarseBit& c : kCoarse)
    if (compileStatus & c.status) summary |= c.bits;
  return summary;
}

uint32_t ipa_get_summary(methodinformation* minfo, methodblock* mb, int depth) {
  if (!mb) return IPA_ALL;
  if (const ipa_summary* s = findSummary(miainfo_of(minfo), mb); s && (s->summary & IPA_VALID)) return s->summary;
  if (mb->fb.access & (jvm::ACC_NATIVE | jvm::ACC_ABSTRACT)) return isArraycopy(mb) ? IPA_ARRAYCOPY : IPA_ALL;
  // A method of a class not initialised yet: the call runs the initialiser.
  if (!classReady(mb->fb.clazz) || !mb->code) return IPA_ALL;
  if ((compileOptWord(3) & OPT3_IPA_PRECISE) || !(mb->compile_status & IPA_VALID)) {
    if (depth > kMaxDepth) return IPA_ALL;
    return analyse(minfo, mb, depth);
  }
  return unpack_ipa_summary(mb->compile_status);
}

uint32_t ipa_filter_by_side_effects(methodinformation* minfo, void*, const methodblock* callee, uint32_t mask,
                                    uint32_t flags) {
  if (compileOptWord(3) & (OPT3_NIPA | OPT3_NIPA_ST)) return mask;
  const uint32_t summary = ipa_get_summary(minfo, const_cast<methodblock*>(callee), 0);
  JIT_CHECK(summary & IPA_VALID);
  if ((flags & IPA_MAY_THROW) && (summary & IPA_MAY_THROW)) return mask & ~IPA_VALID;
  return mask & summary;
}

}  // namespace torvane
