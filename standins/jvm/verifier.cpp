// Bytecode verification of a class read from the user's class path: the
// structure of each method's code (instruction boundaries, branch and
// handler targets, local and constant-pool indexes of the right kind) and
// the types its instructions see, by a dataflow over the value kinds of the
// locals and the operand stack. References carry their descriptor where it
// is known, so that an array instruction meets an array of its own kind.
// Neither the interpreter nor the compiler checks any of this again.
#include "standins/jvm/vm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

namespace jvm {
namespace verification {

// One kind per 32-bit word. A long or double takes two words, kLong or kDouble followed by its
// kLong2 or kDouble2, so that an instruction taking half of one can be noticed. kTop marks a local
// that holds nothing usable, and also stands for void as a return type.
enum Kind : uint8_t { kTop, kInt, kFloat, kLong, kLong2, kDouble, kDouble2, kRef, kNull, kUninit, kUninitThis, kRet };

// Equality covers kind, pc and desc together. Merging relies on that to notice a changed word, and
// replaceUninit relies on it to find the copies of one uninitialised object. Two objects made by
// different `new` instructions differ in pc and so are never equal.
struct VType {
  Kind kind = kTop;
  uint16_t pc = 0;    // kUninit: the `new` that made it
  std::string desc;   // kRef: its descriptor, empty when unknown
  bool operator==(const VType& o) const { return kind == o.kind && pc == o.pc && desc == o.desc; }
};

bool isRefLike(Kind k) { return k == kRef || k == kNull; }

// The state before one instruction. Both vectors have one entry per word: locals keeps the
// method's nlocals entries from entry on, and stack has its top at the back.
struct Frame {
  std::vector<VType> locals;
  std::vector<VType> stack;
};

struct VerifyFailure {
  std::string text;
};

[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Ends the check of the whole class, since verifyClass catches the exception and returns at once.
// A message longer than 255 characters is cut short, and the text is copied out of the local
// buffer before the stack unwinds.
void fail(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  throw VerifyFailure{buffer};
}

// Instruction lengths of the fixed-size opcodes (0: variable or invalid).
int fixedLength(uint8_t op) {
  if (op <= 0x0f) return 1;
  if (op == 0x10 || op == 0x12) return 2;
  if (op == 0x11 || op == 0x13 || op == 0x14) return 3;
  if (op >= 0x15 && op <= 0x19) return 2;
  if (op >= 0x1a && op <= 0x35) return 1;
  if (op >= 0x36 && op <= 0x3a) return 2;
  if (op >= 0x3b && op <= 0x83) return 1;
  if (op == 0x84) return 3;
  if (op >= 0x85 && op <= 0x98) return 1;
  if (op >= 0x99 && op <= 0xa8) return 3;
  if (op == 0xa9) return 2;
  if (op >= 0xac && op <= 0xb1) return 1;
  if (op >= 0xb2 && op <= 0xb8) return 3;
  if (op == 0xb9) return 5;
  if (op == 0xbb) return 3;
  if (op == 0xbc) return 2;
  if (op == 0xbd) return 3;
  if (op == 0xbe || op == 0xbf) return 1;
  if (op == 0xc0 || op == 0xc1) return 3;
  if (op == 0xc2 || op == 0xc3) return 1;
  if (op == 0xc5) return 4;
  if (op == 0xc6 || op == 0xc7) return 3;
  if (op == 0xc8 || op == 0xc9) return 5;
  return 0;
}

inline int16_t s2(const uint8_t* p) { return int16_t(p[0] << 8 | p[1]); }
inline uint16_t u2(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
// The first three bytes are widened to unsigned before they are shifted, because shifting a set
// top bit into the sign of an int is not something to depend on. The result is then read as
// signed, so FF FF FF FE gives -2, a backward branch.
inline int32_t s4(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
}

// Checks one method. The steps build on each other: findInstructions records where instructions
// start and how long they are, checkTargets needs those starts, and flow follows branches and
// reads operands without testing them again. Problems leave as a VerifyFailure, so a normal return
// from run means that the method was accepted.
class MethodVerifier {
 public:
  MethodVerifier(ClassClass* cb, methodblock* mb) : cb_(cb), mb_(mb), code_(mb->code), length_(mb->code_length) {}

  void run() {
    findInstructions();
    checkTargets();
    if (hasSubroutines_) {
      // Subroutines are a thing of old class files; their code is checked
      // for its structure only.
      if (cb_->major_version >= 51) fail("jsr or ret in a class file of version %u", cb_->major_version);
      // This return has to come before flow(), because step() has no case for jsr or ret and would
      // refuse them as illegal opcodes.
      return;
    }
    flow();
  }

 private:
  // ------------------------------------------------------------ structure
  void findInstructions() {
    start_.assign(length_, false);
    for (uint32_t pc = 0; pc < length_;) {
      start_[pc] = true;
      const uint8_t op = code_[pc];
      int len = fixedLength(op);
      if (op == 0xaa || op == 0xab) {
        // Switch operands begin at the next multiple of four after the opcode, counted from the
        // start of the code. At pc 0 they begin at 4, at pc 3 also at 4 with no padding, and at pc
        // 4 they begin at 8.
        const uint32_t base = (pc + 4) & ~3u;
        if (base + (op == 0xaa ? 12 : 8) > length_) fail("truncated switch at %u", pc);
        if (op == 0xaa) {
          const int32_t low = s4(code_ + base + 4), high = s4(code_ + base + 8);
          // The difference is taken in 64 bits because high - low can overflow 32, for instance
          // with the smallest and largest int. The limit on entries also keeps the length computed
          // next within an int.
          if (low > high || int64_t(high) - low >= 16384) fail("bad tableswitch at %u", pc);
          // Three words (default, low, high) and then one offset per value. With the opcode at pc
          // 1, base is 4; for low 0 and high 2 the table ends at 4 + 12 + 12 = 28, so the length
          // is 27.
          len = int(base + 12 + 4u * uint32_t(high - low + 1) - pc);
        } else {
          const int32_t pairs = s4(code_ + base + 4);
          if (pairs < 0 || pairs >= 16384) fail("bad lookupswitch at %u", pc);
          len = int(base + 8 + 8u * uint32_t(pairs) - pc);
        }
      } else if (op == 0xc4) {
        if (pc + 1 >= length_) fail("truncated wide at %u", pc);
        const uint8_t inner = code_[pc + 1];
        // A widened iinc has a two-byte index and a two-byte constant, six bytes with both
        // opcodes. The widened loads, stores and ret have only the index, which makes four.
        if (inner == 0x84) len = 6;
        else if ((inner >= 0x15 && inner <= 0x19) || (inner >= 0x36 && inner <= 0x3a) || inner == 0xa9) len = 4;
        else fail("bad wide instruction at %u", pc);
      }
      // fixedLength also gives 0 for the two switches and wide, so this test must follow the
      // branches that work out their lengths. What is still 0 here is no valid instruction.
      if (len == 0) fail("illegal opcode 0x%02x at %u", op, pc);
      if (pc + uint32_t(len) > length_) fail("truncated instruction at %u", pc);
      if (op == 0xa8 || op == 0xa9 || op == 0xc9 || (op == 0xc4 && code_[pc + 1] == 0xa9)) hasSubroutines_ = true;
      pc += uint32_t(len);
      lengths_[pc - uint32_t(len)] = uint32_t(len);
    }
  }

  // The target is taken in 64 bits so that a far offset cannot wrap round into the code. Being
  // inside the code is not enough: a jump into the middle of an instruction would run operand
  // bytes as opcodes.
  void target(uint32_t from, int64_t to) {
    if (to < 0 || to >= length_ || !start_[size_t(to)]) fail("bad branch target %lld at %u", (long long)to, from);
  }

  void checkTargets() {
    for (const auto& [pc, len] : lengths_) {
      const uint8_t op = code_[pc];
      if ((op >= 0x99 && op <= 0xa8) || op == 0xc6 || op == 0xc7) target(pc, int64_t(pc) + s2(code_ + pc + 1));
      else if (op == 0xc8 || op == 0xc9) target(pc, int64_t(pc) + s4(code_ + pc + 1));
      else if (op == 0xaa || op == 0xab) {
        for (uint32_t t : switchTargets(pc)) target(pc, t);
      }
    }
    for (int i = 0; i < mb_->exception_table_length; ++i) {
      const CatchFrame& cf = mb_->exception_table[i];
      if (!start_[cf.start_pc] || !start_[cf.handler_pc] || (cf.end_pc < length_ && !start_[cf.end_pc]))
        fail("exception-table entry %d does not bound instructions", i);
    }
  }

  // Lists the default target first, then the table's. A target before the start of the code turns
  // into a huge unsigned number, which target() refuses as past the end. checkTargets does that
  // before step() uses the same list.
  std::vector<uint32_t> switchTargets(uint32_t pc) const {
    std::vector<uint32_t> targets;
    const uint32_t base = (pc + 4) & ~3u;
    targets.push_back(uint32_t(int64_t(pc) + s4(code_ + base)));
    if (code_[pc] == 0xaa) {
      const int32_t n = s4(code_ + base + 8) - s4(code_ + base + 4) + 1;
      for (int32_t i = 0; i < n; ++i) targets.push_back(uint32_t(int64_t(pc) + s4(code_ + base + 12 + 4 * i)));
    } else {
      const int32_t n = s4(code_ + base + 4);
      // Each pair is a four-byte key and a four-byte offset. The pairs start at base + 8, so the
      // offset of pair i is at base + 12 + 8 * i. The key plays no part in the types and is
      // skipped.
      for (int32_t i = 0; i < n; ++i) targets.push_back(uint32_t(int64_t(pc) + s4(code_ + base + 12 + 8 * i)));
    }
    return targets;
  }

  // ------------------------------------------------------------ constants
  cp_item_type* cp() const { return cb_->constantpool; }
  // The lookups that take an index from the code come through here first. Index 0 is refused along
  // with those past the end, as entry 0 of a constant pool is never a usable constant.
  uint8_t tag(int index) const {
    if (index <= 0 || index >= cb_->constantpool_count) fail("constant-pool index %d out of range", index);
    return cp_tag(cp(), index);
  }
  const char* utf8(int index) const {
    if (tag(index) != CONSTANT_Utf8) fail("constant %d is not a name", index);
    return cp()[index].cp;
  }
  // A class constant's name as a reference descriptor.
  std::string classDescriptor(int index) const {
    if (tag(index) != CONSTANT_Class) fail("constant %d is not a class", index);
    std::string name = utf8(int(cp()[index].u));
    if (name.empty()) fail("empty class name");
    return name[0] == '[' ? name : "L" + name + ";";
  }
  struct Member {
    std::string owner, name, desc;
  };
  // `tags` has one bit per constant tag the instruction accepts. The entry's word packs two
  // indexes, the owner's class in the upper 16 bits and the name and type in the lower 16; the
  // latter's word packs name and descriptor the same way.
  Member member(int index, uint32_t tags) const {
    if (!((1u << tag(index)) & tags)) fail("constant %d is not a member of the right kind", index);
    const uint32_t w = cp()[index].u;
    Member m;
    m.owner = classDescriptor(int(w >> 16));
    const uint32_t nt = cp()[w & 0xFFFF].u;
    m.name = utf8(int(nt >> 16));
    m.desc = utf8(int(nt & 0xFFFF));
    return m;
  }

  // A field descriptor at p as a value type; p moves past it.
  static VType fieldType(const char*& p) {
    const char* begin = p;
    while (*p == '[') ++p;
    switch (*p) {
      case 'B': case 'C': case 'I': case 'S': case 'Z': case 'F': case 'J': case 'D':
        ++p;
        if (p - begin > 1) return VType{kRef, 0, std::string(begin, p)};
        return VType{p[-1] == 'F' ? kFloat : p[-1] == 'J' ? kLong : p[-1] == 'D' ? kDouble : kInt, 0, {}};
      case 'L': {
        const char* end = strchr(p, ';');
        if (!end || end == p + 1) fail("bad descriptor %s", begin);
        p = end + 1;
        return VType{kRef, 0, std::string(begin, p)};
      }
      // The terminating zero ends up here too, so a descriptor that stops early, such as a lone [,
      // is refused before p can move beyond the string.
      default: fail("bad descriptor %s", begin);
    }
  }

  // ------------------------------------------------------------ frames
  static bool wide(Kind k) { return k == kLong || k == kDouble; }
  static Kind upper(Kind k) { return k == kLong ? kLong2 : kDouble2; }

  // The first word goes in below and the second on top, the order pop() expects. The limit is
  // tested after both, so a long needs two free words under maxstack.
  void push(Frame& f, const VType& t) {
    f.stack.push_back(t);
    if (wide(t.kind)) f.stack.push_back(VType{upper(t.kind), 0, {}});
    if (f.stack.size() > mb_->maxstack) fail("operand stack over %u words", mb_->maxstack);
  }
  VType popAny(Frame& f) {
    if (f.stack.empty()) fail("operand stack underflow");
    VType t = f.stack.back();
    f.stack.pop_back();
    return t;
  }
  VType pop(Frame& f, Kind k) {
    if (wide(k)) {
      // The second word lies on top and so comes off first. The order of the two tests matters, as
      // each popAny removes a word.
      if (popAny(f).kind != upper(k) || popAny(f).kind != k) fail("a %s expected on the stack", k == kLong ? "long" : "double");
      return VType{k, 0, {}};
    }
    VType t = popAny(f);
    // For kRef a null is accepted but an uninitialised object is not; callers that allow one use
    // popRefOrUninit. The popped value is returned because its descriptor is needed, for example
    // by the array checks.
    const bool ok = k == kRef ? isRefLike(t.kind) : t.kind == k;
    if (!ok) fail("%s expected on the stack", k == kInt ? "an int" : k == kFloat ? "a float" : "a reference");
    return t;
  }
  VType popRefOrUninit(Frame& f) {
    VType t = popAny(f);
    if (!isRefLike(t.kind) && t.kind != kUninit && t.kind != kUninitThis) fail("a reference expected on the stack");
    return t;
  }
  // The operand stack's words are whole values: a long or double never split.
  static void checkShape(const Frame& f) {
    for (size_t i = 0; i < f.stack.size(); ++i) {
      const Kind k = f.stack[i].kind;
      if (wide(k) && (i + 1 == f.stack.size() || f.stack[i + 1].kind != upper(k))) fail("a split long or double");
      if ((k == kLong2 || k == kDouble2) && (i == 0 || f.stack[i - 1].kind != (k == kLong2 ? kLong : kDouble)))
        fail("a split long or double");
    }
  }

  void checkLocal(uint32_t index, Kind k) const {
    // A long at index also uses index + 1, so with nlocals 4 the last local that can hold a long
    // is 2.
    if (index + (wide(k) ? 2u : 1u) > mb_->nlocals) fail("local %u out of range", index);
  }
  void load(Frame& f, uint32_t index, Kind k) {
    checkLocal(index, k);
    const VType& t = f.locals[index];
    if (k == kRef) {
      // An uninitialised `this` may be loaded, since a constructor has to push it to call another
      // constructor. The value is pushed with its kind unchanged, and the instruction that uses it
      // decides whether that is allowed.
      if (!isRefLike(t.kind) && t.kind != kUninit && t.kind != kUninitThis) fail("local %u holds no reference", index);
      push(f, t);
      return;
    }
    if (t.kind != k || (wide(k) && f.locals[index + 1].kind != upper(k))) fail("local %u holds another kind", index);
    push(f, t);
  }
  // Besides writing the value, this clears any long or double it cuts into. With a long in locals
  // 1 and 2, storing an int in 2 turns 1 into kTop, so a later lload_1 is refused rather than
  // reading a mixed value.
  void store(Frame& f, uint32_t index, const VType& t) {
    checkLocal(index, t.kind);
    // A long or double overwritten in half loses both halves.
    if (index > 0 && wide(f.locals[index - 1].kind)) f.locals[index - 1] = VType{};
    if (wide(f.locals[index].kind) && index + 1 < f.locals.size()) f.locals[index + 1] = VType{};
    f.locals[index] = t;
    if (wide(t.kind)) {
      // The second word of the new value may land on the first word of another wide one. If locals
      // 2 and 3 hold a double and a long is stored at 1, local 2 becomes kLong2 and local 3 is
      // cleared.
      if (index + 2 < f.locals.size() && (f.locals[index + 1].kind == kLong || f.locals[index + 1].kind == kDouble))
        f.locals[index + 2] = VType{};
      f.locals[index + 1] = VType{upper(t.kind), 0, {}};
    }
  }

  // The most that is true on both paths. Null gives way to the other reference, two different
  // descriptors leave a reference with none, and unrelated kinds give kTop. Uninitialised objects
  // are kept only when equal.
  static VType merged(const VType& a, const VType& b) {
    if (a == b) return a;
    if (isRefLike(a.kind) && isRefLike(b.kind)) {
      if (a.kind == kNull) return b;
      if (b.kind == kNull) return a;
      return VType{kRef, 0, {}};
    }
    return VType{};
  }

  // Merges a frame into the one recorded at pc; true when that changed.
  bool mergeInto(uint32_t pc, const Frame& f) {
    std::optional<Frame>& at = frames_[pc];
    if (!at) {
      at = f;
      return true;
    }
    bool changed = false;
    if (at->stack.size() != f.stack.size()) fail("stack heights differ at %u", pc);
    for (size_t i = 0; i < f.stack.size(); ++i) {
      VType m = merged(at->stack[i], f.stack[i]);
      // No instruction pushes kTop, so here it means that the two paths left different kinds in
      // the same place. A local in that case only becomes unusable, which is normal for a variable
      // whose scope has ended.
      if (m.kind == kTop) fail("stack kinds differ at %u", pc);
      if (!(m == at->stack[i])) at->stack[i] = m, changed = true;
    }
    for (size_t i = 0; i < f.locals.size(); ++i) {
      VType m = merged(at->locals[i], f.locals[i]);
      // A word changes only when it becomes less precise: null to a known reference, then to an
      // unknown one, then to kTop. Those steps are few, and that is what makes the loop in flow()
      // end.
      if (!(m == at->locals[i])) at->locals[i] = m, changed = true;
    }
    return changed;
  }

  // Builds the frame at entry from the signature, then runs instructions from a work list until no
  // recorded frame changes. An instruction is taken again whenever a path brings it something less
  // precise, so a loop body is rechecked with what its back edge carries.
  void flow() {
    Frame entry;
    entry.locals.assign(mb_->nlocals, VType{});
    uint32_t slot = 0;
    const std::string self = std::string("L") + cb_->name + ";";
    if (!(mb_->fb.access & ACC_STATIC)) {
      // In a constructor `this` stays uninitialised until another <init> has been called on it.
      // Object's own constructor has no superclass to call, so its `this` counts as an ordinary
      // reference from the start.
      const bool init = strcmp(mb_->fb.name, "<init>") == 0 && strcmp(cb_->name, "java/lang/Object") != 0;
      entry.locals[slot++] = init ? VType{kUninitThis, 0, {}} : VType{kRef, 0, self};
    }
    const char* p = mb_->fb.signature + 1;
    while (*p != ')') {
      VType t = fieldType(p);
      // store() also checks that the parameter fits in the locals, so a method declaring fewer
      // locals than its parameters need is refused before any instruction is looked at.
      store(entry, slot, t);
      slot += wide(t.kind) ? 2 : 1;
    }
    returnType_ = p[1] == 'V' ? VType{} : [&] {
      const char* r = p + 1;
      return fieldType(r);
    }();
    frames_.assign(length_, std::nullopt);
    frames_[0] = entry;
    std::deque<uint32_t> work{0};
    std::vector<bool> queued(length_, false);
    queued[0] = true;
    // Queues an instruction only if its frame changed and it is not already waiting. The flag is
    // cleared before the instruction is stepped, so one that branches to itself can be queued
    // again.
    auto enqueue = [&](uint32_t pc, const Frame& f) {
      if (mergeInto(pc, f) && !queued[pc]) {
        queued[pc] = true;
        work.push_back(pc);
      }
    };
    while (!work.empty()) {
      const uint32_t pc = work.front();
      work.pop_front();
      queued[pc] = false;
      // A copy, because step() changes the frame while the one recorded at pc has to stay the
      // state before the instruction.
      Frame f = *frames_[pc];
      const Frame before = f;
      std::vector<uint32_t> next;
      bool fallsThrough = step(pc, f, next);
      checkShape(f);
      for (int i = 0; i < mb_->exception_table_length; ++i) {
        const CatchFrame& cf = mb_->exception_table[i];
        if (pc < cf.start_pc || pc >= cf.end_pc) continue;
        // An exception may arrive before or after the instruction has changed a local, so the
        // handler gets both states. If a covered istore_1 replaces a reference, the merge leaves
        // local 1 as kTop in the handler. The operand stack is replaced by the thrown object
        // alone.
        for (const Frame* locals : {&before, const_cast<const Frame*>(&f)}) {
          Frame h;
          h.locals = locals->locals;
          h.stack.push_back(VType{kRef, 0, cf.catchType ? classDescriptor(cf.catchType) : "Ljava/lang/Throwable;"});
          enqueue(cf.handler_pc, h);
        }
      }
      const uint32_t after = pc + lengths_[pc];
      if (fallsThrough) {
        // Only reached when step() says execution may go on, so the last instruction has to be a
        // return, a throw, a goto or a switch.
        if (after >= length_) fail("code falls off its end at %u", pc);
        next.push_back(after);
      }
      for (uint32_t t : next) enqueue(t, f);
    }
  }

  // The array kinds an element instruction accepts ("[I"), or "[L" for
  // references (any array of references).
  void checkArray(const VType& array, const char* want, const char* alsoWant = nullptr) {
    if (array.kind == kNull || array.desc.empty()) return;
    const std::string& d = array.desc;
    const bool refs = strcmp(want, "[L") == 0;
    const bool ok = refs ? d.size() > 1 && d[0] == '[' && (d[1] == 'L' || d[1] == '[')
                         : d == want || (alsoWant && d == alsoWant);
    if (!ok) fail("%s is not an array of the kind the instruction reads or writes", d.c_str());
  }

  // A single constructor call initialises the object wherever a copy of it lies. After `new` and
  // `dup` two equal entries are on the stack; the call pops one and this turns the other into a
  // usable reference.
  void replaceUninit(Frame& f, const VType& uninit, const VType& made) {
    for (auto* list : {&f.locals, &f.stack})
      for (VType& t : *list)
        if (t == uninit) t = made;
  }

  void invoke(uint32_t pc, Frame& f, uint8_t op) {
    const uint16_t index = u2(code_ + pc + 1);
    const uint32_t tags = op == 0xb9 ? 1u << CONSTANT_InterfaceMethodref
                          : op == 0xb6 ? 1u << CONSTANT_Methodref
                                       : (1u << CONSTANT_Methodref | 1u << CONSTANT_InterfaceMethodref);
    const Member m = member(index, tags);
    if (m.desc[0] != '(') fail("bad method descriptor %s", m.desc.c_str());
    const bool init = m.name == "<init>";
    if (m.name[0] == '<' && (!init || op != 0xb7)) fail("%s called by the wrong instruction", m.name.c_str());
    std::vector<VType> args;
    const char* p = m.desc.c_str() + 1;
    int words = 0;
    while (*p != ')') {
      if (!*p) fail("bad method descriptor %s", m.desc.c_str());
      args.push_back(fieldType(p));
      words += wide(args.back().kind) ? 2 : 1;
    }
    // The instruction repeats the size of its arguments in words, receiver included. For (IJ)V the
    // int is one word and the long two, so the byte must be 4, and the byte after it must be 0.
    if (op == 0xb9 && (code_[pc + 3] != words + 1 || code_[pc + 4] != 0)) fail("bad invokeinterface count at %u", pc);
    // The last argument was pushed last, so they come off in reverse: for (IJ)V the long first,
    // then the int. Only kinds are compared; the class of a reference argument is not.
    for (size_t i = args.size(); i-- > 0;) pop(f, args[i].kind);
    if (op != 0xb8) {
      const VType receiver = popRefOrUninit(f);
      if (init) {
        if (receiver.kind != kUninit && receiver.kind != kUninitThis) fail("<init> called on an initialised object");
        const std::string made = receiver.kind == kUninitThis ? std::string("L") + cb_->name + ";" : m.owner;
        replaceUninit(f, receiver, VType{kRef, 0, made});
      } else if (receiver.kind == kUninit || receiver.kind == kUninitThis) {
        fail("a method called on an uninitialised object");
      }
    }
    const char* r = p + 1;
    if (*r == 'V') {
      if (r[1]) fail("bad method descriptor %s", m.desc.c_str());
      return;
    }
    if (init) fail("<init> returns a value");
    VType result = fieldType(r);
    if (*r) fail("bad method descriptor %s", m.desc.c_str());
    push(f, result);
  }

  void field(uint32_t pc, Frame& f, uint8_t op) {
    const Member m = member(u2(code_ + pc + 1), 1u << CONSTANT_Fieldref);
    const char* p = m.desc.c_str();
    const VType t = fieldType(p);
    if (*p) fail("bad field descriptor %s", m.desc.c_str());
    const bool put = op == 0xb3 || op == 0xb5;
    // The value to store lies above the receiver and must come off first. For the static forms it
    // is the only operand.
    if (put) pop(f, t.kind);
    if (op == 0xb4 || op == 0xb5) {
      const VType receiver = put ? popRefOrUninit(f) : pop(f, kRef);
      // A constructor may set its own fields before it calls its superclass's.
      if (receiver.kind == kUninit) fail("a field of an uninitialised object");
      if (receiver.kind == kRef && !receiver.desc.empty() && receiver.desc[0] == '[') fail("a field of an array");
    }
    if (!put) push(f, t);
  }

  // The caller passes kTop for a plain return, which matches the kTop that flow() keeps for a void
  // method. References are compared by kind, not by class.
  void returns(Kind k) {
    const Kind want = returnType_.kind;
    const bool ok = k == kTop ? want == kTop : k == kRef ? want == kRef : want == k;
    if (!ok) fail("the return instruction does not match %s", mb_->fb.signature);
  }

  // One instruction's effect on the frame; `next` receives its branch
  // targets. Answers whether it may continue with the next instruction.
  bool step(uint32_t pc, Frame& f, std::vector<uint32_t>& next) {
    const uint8_t* at = code_ + pc;
    const uint8_t op = at[0];
    static const Kind kArith[4] = {kInt, kLong, kFloat, kDouble};
    auto binary = [&](Kind k) {
      pop(f, k);
      pop(f, k);
      push(f, VType{k, 0, {}});
    };
    auto convert = [&](Kind from, Kind to) {
      pop(f, from);
      push(f, VType{to, 0, {}});
    };
    switch (op) {
      case 0x00: return true;
      case 0x01: push(f, VType{kNull, 0, {}}); return true;
      case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x10: case 0x11:
        push(f, VType{kInt, 0, {}});
        return true;
      case 0x09: case 0x0a: push(f, VType{kLong, 0, {}}); return true;
      case 0x0b: case 0x0c: case 0x0d: push(f, VType{kFloat, 0, {}}); return true;
      case 0x0e: case 0x0f: push(f, VType{kDouble, 0, {}}); return true;
      case 0x12: case 0x13: {
        const int index = op == 0x12 ? at[1] : u2(at + 1);
        switch (tag(index)) {
          case CONSTANT_Integer: push(f, VType{kInt, 0, {}}); break;
          case CONSTANT_Float: push(f, VType{kFloat, 0, {}}); break;
          case CONSTANT_String: push(f, VType{kRef, 0, "Ljava/lang/String;"}); break;
          case CONSTANT_Class: push(f, VType{kRef, 0, "Ljava/lang/Class;"}); break;
          default: fail("ldc of an unloadable constant %d", index);
        }
        return true;
      }
      case 0x14: {
        const uint8_t t = tag(u2(at + 1));
        if (t != CONSTANT_Long && t != CONSTANT_Double) fail("ldc2_w of a narrow constant");
        push(f, VType{t == CONSTANT_Long ? kLong : kDouble, 0, {}});
        return true;
      }
      case 0x15: case 0x16: case 0x17: case 0x18: case 0x19: {
        static const Kind kinds[5] = {kInt, kLong, kFloat, kDouble, kRef};
        load(f, at[1], kinds[op - 0x15]);
        return true;
      }
      case 0x1a: case 0x1b: case 0x1c: case 0x1d: case 0x1e: case 0x1f: case 0x20: case 0x21: case 0x22: case 0x23:
      case 0x24: case 0x25: case 0x26: case 0x27: case 0x28: case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d: {
        static const Kind kinds[5] = {kInt, kLong, kFloat, kDouble, kRef};
        // The short loads come in groups of four, one group per kind and one opcode per local.
        // Opcode 0x1f is 5 past the first: 5 / 4 picks kLong and 5 % 4 picks local 1. The short
        // stores are decoded the same way.
        load(f, (op - 0x1a) % 4, kinds[(op - 0x1a) / 4]);
        return true;
      }
      case 0x2e: case 0x2f: case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: {
        static const char* const arrays[8] = {"[I", "[J", "[F", "[D", "[L", "[B", "[C", "[S"};
        pop(f, kInt);
        const VType array = pop(f, kRef);
        // One opcode, 0x33, reads both byte and boolean arrays, hence the second descriptor; 0x54
        // is the same for writing.
        checkArray(array, arrays[op - 0x2e], op == 0x33 ? "[Z" : nullptr);
        if (op == 0x32) {
          if (array.kind == kNull) push(f, VType{kNull, 0, {}});
          else push(f, VType{kRef, 0, array.desc.empty() ? std::string() : array.desc.substr(1)});
        } else {
          static const Kind kinds[8] = {kInt, kLong, kFloat, kDouble, kRef, kInt, kInt, kInt};
          push(f, VType{kinds[op - 0x2e], 0, {}});
        }
        return true;
      }
      case 0x36: case 0x37: case 0x38: case 0x39: case 0x3a: {
        static const Kind kinds[5] = {kInt, kLong, kFloat, kDouble, kRef};
        storeFrom(f, at[1], kinds[op - 0x36]);
        return true;
      }
      case 0x3b: case 0x3c: case 0x3d: case 0x3e: case 0x3f: case 0x40: case 0x41: case 0x42: case 0x43: case 0x44:
      case 0x45: case 0x46: case 0x47: case 0x48: case 0x49: case 0x4a: case 0x4b: case 0x4c: case 0x4d: case 0x4e: {
        static const Kind kinds[5] = {kInt, kLong, kFloat, kDouble, kRef};
        storeFrom(f, (op - 0x3b) % 4, kinds[(op - 0x3b) / 4]);
        return true;
      }
      case 0x4f: case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: {
        static const char* const arrays[8] = {"[I", "[J", "[F", "[D", "[L", "[B", "[C", "[S"};
        static const Kind kinds[8] = {kInt, kLong, kFloat, kDouble, kRef, kInt, kInt, kInt};
        pop(f, kinds[op - 0x4f]);
        pop(f, kInt);
        checkArray(pop(f, kRef), arrays[op - 0x4f], op == 0x54 ? "[Z" : nullptr);
        return true;
      }
      case 0x57: case 0x58: case 0x59: case 0x5a: case 0x5b: case 0x5c: case 0x5d: case 0x5e: case 0x5f: {
        stackWords(f, op);
        return true;
      }
      case 0x74: case 0x75: case 0x76: case 0x77: {
        const Kind k = kArith[op - 0x74];
        pop(f, k);
        push(f, VType{k, 0, {}});
        return true;
      }
      case 0x78: case 0x79: case 0x7a: case 0x7b: case 0x7c: case 0x7d: {
        const Kind k = (op - 0x78) % 2 ? kLong : kInt;
        // The shift count is an int even when a long is shifted, and it lies on top.
        pop(f, kInt);
        pop(f, k);
        push(f, VType{k, 0, {}});
        return true;
      }
      case 0x7e: case 0x7f: case 0x80: case 0x81: case 0x82: case 0x83: binary((op - 0x7e) % 2 ? kLong : kInt); return true;
      case 0x84:
        checkLocal(at[1], kInt);
        if (f.locals[at[1]].kind != kInt) fail("iinc of a local that holds no int");
        return true;
      case 0x85: convert(kInt, kLong); return true;
      case 0x86: convert(kInt, kFloat); return true;
      case 0x87: convert(kInt, kDouble); return true;
      case 0x88: convert(kLong, kInt); return true;
      case 0x89: convert(kLong, kFloat); return true;
      case 0x8a: convert(kLong, kDouble); return true;
      case 0x8b: convert(kFloat, kInt); return true;
      case 0x8c: convert(kFloat, kLong); return true;
      case 0x8d: convert(kFloat, kDouble); return true;
      case 0x8e: convert(kDouble, kInt); return true;
      case 0x8f: convert(kDouble, kLong); return true;
      case 0x90: convert(kDouble, kFloat); return true;
      case 0x91: case 0x92: case 0x93: convert(kInt, kInt); return true;
      case 0x94: pop(f, kLong); pop(f, kLong); push(f, VType{kInt, 0, {}}); return true;
      case 0x95: case 0x96: pop(f, kFloat); pop(f, kFloat); push(f, VType{kInt, 0, {}}); return true;
      case 0x97: case 0x98: pop(f, kDouble); pop(f, kDouble); push(f, VType{kInt, 0, {}}); return true;
      case 0x99: case 0x9a: case 0x9b: case 0x9c: case 0x9d: case 0x9e:
        pop(f, kInt);
        next.push_back(uint32_t(int32_t(pc) + s2(at + 1)));
        return true;
      case 0x9f: case 0xa0: case 0xa1: case 0xa2: case 0xa3: case 0xa4:
        pop(f, kInt);
        pop(f, kInt);
        next.push_back(uint32_t(int32_t(pc) + s2(at + 1)));
        return true;
      case 0xa5: case 0xa6: case 0xc6: case 0xc7:
        pop(f, kRef);
        if (op == 0xa5 || op == 0xa6) pop(f, kRef);
        next.push_back(uint32_t(int32_t(pc) + s2(at + 1)));
        return true;
      case 0xa7: next.push_back(uint32_t(int32_t(pc) + s2(at + 1))); return false;
      case 0xc8: next.push_back(uint32_t(int32_t(pc) + s4(at + 1))); return false;
      case 0xaa: case 0xab:
        pop(f, kInt);
        next = switchTargets(pc);
        return false;
      case 0xac: pop(f, kInt); returns(kInt); return false;
      case 0xad: pop(f, kLong); returns(kLong); return false;
      case 0xae: pop(f, kFloat); returns(kFloat); return false;
      case 0xaf: pop(f, kDouble); returns(kDouble); return false;
      case 0xb0: pop(f, kRef); returns(kRef); return false;
      case 0xb1: returns(kTop); return false;
      case 0xb2: case 0xb3: case 0xb4: case 0xb5: field(pc, f, op); return true;
      case 0xb6: case 0xb7: case 0xb8: case 0xb9: invoke(pc, f, op); return true;
      case 0xbb: {
        const std::string d = classDescriptor(u2(at + 1));
        if (d[0] == '[') fail("new of an array class");
        // The `new` instruction's own offset serves as the object's identity until its constructor
        // has run. The class is not kept in the entry; invoke() fills in a descriptor then.
        push(f, VType{kUninit, uint16_t(pc), {}});
        return true;
      }
      case 0xbc: {
        static const char* const arrays[12] = {nullptr, nullptr, nullptr, nullptr, "[Z", "[C", "[F", "[D", "[B", "[S", "[I", "[J"};
        if (at[1] < T_BOOLEAN || at[1] > T_LONG) fail("newarray of type %u", at[1]);
        pop(f, kInt);
        push(f, VType{kRef, 0, arrays[at[1]]});
        return true;
      }
      case 0xbd: {
        const std::string d = classDescriptor(u2(at + 1));
        pop(f, kInt);
        push(f, VType{kRef, 0, "[" + d});
        return true;
      }
      case 0xbe: {
        const VType array = pop(f, kRef);
        if (array.kind == kRef && !array.desc.empty() && array.desc[0] != '[') fail("arraylength of %s", array.desc.c_str());
        push(f, VType{kInt, 0, {}});
        return true;
      }
      case 0xbf: {
        // Only a Throwable may be thrown. An array never is one, and neither
        // is a value typed as one of the types an array also has.
        const VType thrown = pop(f, kRef);
        if (thrown.kind == kRef && !thrown.desc.empty() &&
            (thrown.desc[0] == '[' || thrown.desc == "Ljava/lang/Object;" || thrown.desc == "Ljava/lang/Cloneable;" ||
             thrown.desc == "Ljava/io/Serializable;"))
          fail("athrow of %s", thrown.desc.c_str());
        return false;
      }
      case 0xc0: pop(f, kRef); push(f, VType{kRef, 0, classDescriptor(u2(at + 1))}); return true;
      // The descriptor is thrown away; the call is there to refuse an operand that is not a class
      // constant.
      case 0xc1: classDescriptor(u2(at + 1)); pop(f, kRef); push(f, VType{kInt, 0, {}}); return true;
      case 0xc2: case 0xc3: pop(f, kRef); return true;
      case 0xc4: {
        const uint8_t inner = at[1];
        const uint32_t index = u2(at + 2);
        static const Kind kinds[5] = {kInt, kLong, kFloat, kDouble, kRef};
        if (inner == 0x84) {
          checkLocal(index, kInt);
          if (f.locals[index].kind != kInt) fail("iinc of a local that holds no int");
        } else if (inner <= 0x19) {
          load(f, index, kinds[inner - 0x15]);
        } else {
          storeFrom(f, index, kinds[inner - 0x36]);
        }
        return true;
      }
      case 0xc5: {
        const std::string d = classDescriptor(u2(at + 1));
        const uint8_t dims = at[3];
        if (dims == 0 || d.find_first_not_of('[') < dims) fail("multianewarray of %u dimensions of %s", dims, d.c_str());
        for (int i = 0; i < dims; ++i) pop(f, kInt);
        push(f, VType{kRef, 0, d});
        return true;
      }
      default:
        if (op >= 0x60 && op <= 0x73) {
          // Add, subtract, multiply, divide and remainder each have four opcodes in the order int,
          // long, float, double. Opcode 0x6a is 10 past the first, and 10 % 4 = 2 picks float.
          binary(kArith[(op - 0x60) % 4]);
          return true;
        }
        fail("illegal opcode 0x%02x at %u", op, pc);
    }
  }

  void storeFrom(Frame& f, uint32_t index, Kind k) {
    if (k == kRef) {
      VType t = popAny(f);
      // Unlike load(), this refuses an uninitialised object. The only one a local can hold is
      // therefore the constructor's `this`, placed there at entry.
      if (!isRefLike(t.kind)) fail("astore of a value that is no reference");
      store(f, index, t);
      return;
    }
    store(f, index, pop(f, k));
  }

  // pop, pop2, dup... and swap move words; the shape check after the
  // instruction refuses any that splits a long or double.
  void stackWords(Frame& f, uint8_t op) {
    auto take = [&](int n) {
      if (f.stack.size() < size_t(n)) fail("operand stack underflow");
      std::vector<VType> top(f.stack.end() - n, f.stack.end());
      f.stack.resize(f.stack.size() - size_t(n));
      return top;
    };
    auto put = [&](const std::vector<VType>& words) {
      for (const VType& w : words) f.stack.push_back(w);
      if (f.stack.size() > mb_->maxstack) fail("operand stack over %u words", mb_->maxstack);
    };
    switch (op) {
      case 0x57: take(1); break;
      case 0x58: take(2); break;
      case 0x59: { auto a = take(1); put(a); put(a); break; }
      case 0x5a: { auto a = take(1), b = take(1); put(a); put(b); put(a); break; }
      case 0x5b: { auto a = take(1), b = take(2); put(a); put(b); put(a); break; }
      case 0x5c: { auto a = take(2); put(a); put(a); break; }
      case 0x5d: { auto a = take(2), b = take(1); put(a); put(b); put(a); break; }
      case 0x5e: { auto a = take(2), b = take(2); put(a); put(b); put(a); break; }
      case 0x5f: { auto a = take(1), b = take(1); put(a); put(b); break; }
      default: break;
    }
  }

  ClassClass* cb_;
  methodblock* mb_;
  const uint8_t* code_;
  uint32_t length_;
  // True at each offset where an instruction begins.
  std::vector<bool> start_;
  std::map<uint32_t, uint32_t> lengths_;
  // The merged state before each instruction, by offset. An entry stays empty while no path has
  // reached that offset, so a first arrival is told apart from a merge.
  std::vector<std::optional<Frame>> frames_;
  VType returnType_;
  bool hasSubroutines_ = false;
};

}  // namespace verification

// Stops at the first method that fails and describes it in *error, which is left untouched when
// the class passes. Methods without code, such as abstract ones, have nothing to check.
bool verifyClass(ClassClass* cb, std::string* error) {
  for (int i = 0; i < cb->methods_count; ++i) {
    methodblock* mb = &cb->methods[i];
    if (!mb->code) continue;
    try {
      verification::MethodVerifier(cb, mb).run();
    } catch (const verification::VerifyFailure& failure) {
      *error = std::string("(class: ") + cb->name + ", method: " + mb->fb.name + " signature: " + mb->fb.signature +
               ") " + failure.text;
      return false;
    }
  }
  return true;
}

}  // namespace jvm
