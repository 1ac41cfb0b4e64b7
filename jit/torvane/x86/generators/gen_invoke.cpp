// Calls from compiled code: the argument copies into the argument
// registers and the outgoing slots, the register passing at the call, the
// call of each invoke kind and the result.
//
// A direct call to a compiled method calls its entry; one to a method not
// compiled yet calls a stub after the body that pushes the method block
// and enters the method's gate (which compiles it or runs it in the
// interpreter and rebinds the call); an unresolved static or special call
// calls a resolver stub first. A compiled callee's call has such a stub
// too, which it reaches only once it is reset through the call-site table
// that a compile may ask for. A virtual call calls through the method
// block's CompiledCode word; an interface call finds the method block in
// line when the receiver's class has one interface, else through the slow
// path after the body. Float and double arguments are copied from their
// locals into the outgoing slots; a floating-point result is stored from
// the x87 top into its local. An unresolved virtual call jumps over its
// data word into a resolver call that writes the dispatch into the site's
// patch area and turns the jump to it; an unresolved interface call calls
// the resolver with three data words behind the call, which the resolver
// completes and turns to the quick lookup.
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/stack_records.h"
#include "jit/torvane/vm/gencode_driver.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"
#include "jit/torvane/vm/jitrt.h"
#include "jit/torvane/x86/encoder/gen_encoder.h"
#include "jit/torvane/x86/encoder/gen_encoder_impl.h"
#include "jit/torvane/x86/forms/gen_cs_forms.h"
#include "jit/torvane/x86/fpu/gen_float_ops.h"
#include "jit/torvane/x86/generators/gen_float_quads.h"
#include "jit/torvane/x86/generators/gen_generators.h"
#include "jit/torvane/x86/generators/gen_int_ops.h"
#include "jit/torvane/x86/generators/gen_memop.h"
#include "jit/torvane/x86/generators/gen_operands.h"
#include "jit/torvane/x86/registers/reg_manager.h"
#include "jit/torvane/x86/registers/reg_web_propa.h"
#include "jit/torvane/x86/scheduler/gencode_scheduling.h"
#include "jit/torvane/x86/state/frame_offsets.h"
#include "jit/torvane/x86/stubs/gen_exception_stubs.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torvane {

// A static or special call served by a stub of the static/super section.
struct static_super_site {
  static_super_site* next;  // newer sites first
  uint8_t* call;            // the call's first byte (the E8)
  uint32_t target_word;     // unresolved: the index (bit 31: static); else the address of the callee's CompiledCode
  methodblock* record;      // unresolved: the method whose constant pool holds the index
  uint8_t* stub;            // the stub's push
  uint16_t kind;            // SITE_UNRESOLVED, SITE_COMPILED, SITE_NOT_COMPILED
  int16_t sp_offset;        // the stack-pointer offset at the call minus the return address
};

// A call of one of Object's methods whose receiver may be an array.
struct virtualobject_site {
  virtualobject_site* next;
  uint8_t* jump_end;  // just after the jne to the section
  uint8_t* resume;    // after the dispatch call
  uint32_t index;     // the method-table index
  methodblock* target;
  methodinformation* minfo;
  int16_t sp_offset;
  uint16_t mode;
};

namespace {

constexpr uint32_t kPreservedRegs = 0x78;
constexpr int kPassedIntRegs = 3;
constexpr int32_t kCompiledCodeOffset = int32_t(offsetof(methodblock, CompiledCode));
constexpr int32_t kMethodBlockSize = 68;  // the stub pushes a target word minus this
constexpr int kSlotInvokeVirtual = 6;
constexpr int kSlotInvokeStatic = 8;
constexpr int kSlotInvokeInterface = 9;
constexpr int kSlotInterfaceTarget = 39;
constexpr int kSlotInitialTarget = 150;
constexpr uint32_t kInterfaceTableOffset = 104;
constexpr uint32_t kMemClassField = 8;

bool atLastUse(const oprnd& op) { return op.op_dunit && Get_lastuse_tag(op.op_dunit->tag); }

// The method a resolved call names: the constant-pool entry, or the method
// block kept in the quadruple when the index is 0.
methodblock* namedTarget(instgenattribute* st, const codeattribute* c) {
  if (c->operand == 0) return reinterpret_cast<methodblock*>(uintptr_t(c->q.imm));
  jvm::cp_item_type* cp = st->mb->fb.clazz->constantpool;
  if (!cp || !(cp[0].type[c->operand] & jvm::CONSTANT_POOL_ENTRY_RESOLVED)) return nullptr;
  return cp[c->operand].mb;
}

// The method a direct call of a resolved quadruple reaches, or null.
methodblock* directTarget(instgenattribute* st, const codeattribute* c) {
  const uint32_t kind = quad_subopcode(c);
  ClassClass* own = st->mb->fb.clazz;
  if (kind == INVOKE_OP_SUPER_QUICK) {
    // By method-table index in the superclass.
    ClassClass* super = own->superclass;
    if (!super || c->operand >= super->methodtable_size) return nullptr;
    return super->methodtable->methods[c->operand];
  }
  methodblock* target = namedTarget(st, c);
  if (!target) return nullptr;
  if (kind == INVOKE_OP_NONVIRTUAL && gInterface.xv[jvm::XV_IS_SPECIAL_SUPER_CALL] && own->superclass &&
      xvEntry<int(ClassClass*, methodblock*)>(jvm::XV_IS_SPECIAL_SUPER_CALL)(own, target) &&
      target->fb.u.offset < own->superclass->methodtable_size)
    return own->superclass->methodtable->methods[target->fb.u.offset];
  return target;
}

// The descriptor a method constant names, resolved or not; null when the
// entry is no method reference.
const char* constantSignature(jvm::cp_item_type* cp, int index) {
  const uint8_t type = cp[0].type[index];
  if (type & jvm::CONSTANT_POOL_ENTRY_RESOLVED) return cp[index].mb->fb.signature;
  const uint8_t tag = type & jvm::CONSTANT_POOL_ENTRY_TAGMASK;
  if (tag != jvm::CONSTANT_Methodref && tag != jvm::CONSTANT_InterfaceMethodref) return nullptr;
  const uint32_t nat = cp[index].u & 0xFFFF;
  if (jvm::cp_tag(cp, int(nat)) != jvm::CONSTANT_NameAndType) return nullptr;
  const uint32_t descriptor = cp[nat].u & 0xFFFF;
  if (jvm::cp_tag(cp, int(descriptor)) != jvm::CONSTANT_Utf8) return nullptr;
  return cp[descriptor].cp;
}

bool isDirectKind(uint32_t kind) { return kind >= INVOKE_OP_STATIC && kind <= INVOKE_OP_SUPER_QUICK; }
bool isVirtualKind(uint32_t kind) {
  return kind == INVOKE_OP_VIRTUAL || kind == INVOKE_OP_VIRTUAL_QUICK || kind == INVOKE_OP_VIRTUAL_QUICK_W;
}
bool isInterfaceKind(uint32_t kind) { return kind == INVOKE_OP_INTERFACE || kind == INVOKE_OP_INTERFACE_QUICK; }

// The argument words of float and double arguments, or -1 for a
// descriptor this reader does not take.
int floatingWords(const char* signature) {
  int words = 0;
  for (const char* p = signature + 1; *p && *p != ')'; ++p) {
    const bool array = *p == '[';
    while (*p == '[') ++p;
    if (*p == 'L') {
      p = strchr(p, ';');
      if (!p) return -1;
      continue;
    }
    if (array) continue;
    if (*p == 'F') words += 1;
    if (*p == 'D') words += 2;
  }
  return words;
}

// Library methods replaced by a few instructions in front of their call.
enum : int { FAST_NONE = 0, FAST_GET_CLASS, FAST_GET_NAME };
constexpr int32_t kClassNameStringOffset = 68;

// The gen trace of a call's argument words, bottom first: each word's kind
// and whether it travels in its argument register (and from where) or in
// its slot.
void traceArgScan(instgenattribute* st, const codeattribute* c, int nargs) {
  const stackmap* map = c->map;
  if (!jit_channel(CH_GEN) || !map || nargs == 0 || map->count < nargs) return;
  int ints = 0, fps = 0;
  for (int e = map->count - nargs; e < map->count; ++e) {
    const uint32_t type = map->entries[e].attrib;
    if (type & (LREG_FLOAT_TYPE | LREG_DOUBLE1_TYPE)) {
      jit_pass_gen_printf(st, "  %s - fp_arg_cnt=%d - no_regpass\n", type & LREG_FLOAT_TYPE ? "flt" : "dbl", fps++);
      if (type & LREG_DOUBLE1_TYPE) ++e;
      continue;
    }
    if (!(type & (LREG_INT_TYPE | LREG_REF_TYPE | LREG_LONG1_TYPE | LREG_LONG2_TYPE))) {
      jit_pass_gen_printf(st, "-- [%d]??? (0x%08x)\n", e, type);
      continue;
    }
    const char* half = type & LREG_LONG1_TYPE ? " long high" : type & LREG_LONG2_TYPE ? " long low" : "";
    jit_pass_gen_printf(st, "%s - int_arg_cnt=%d", type & LREG_LONG1_TYPE ? " long" : type & LREG_LONG2_TYPE ? "" : "  int",
                        ints);
    if (ints >= kPassedIntRegs) {
      jit_pass_gen_printf(st, " - no_regpass%s\n", half);
    } else {
      const int r = search_int_reg_of_oprnd(st, oprnd{OP_STACK, DATA_INT, 0, ints, nullptr}, 0);
      jit_pass_gen_printf(st, " - regpass (src_reg=%s)%s%s\n", r >= 0 ? reg_name32(ireg_to_encoder(r)) : "---", half,
                          r == ints ? " no reg move" : "");
    }
    ++ints;
  }
}

// The gen trace of the preserved registers that keep live values across
// the call, with the register manager's states of each.
void tracePreservedValues(instgenattribute* st) {
  if (!jit_channel(CH_GEN)) return;
  int n = 0;
  for (int r : {IREG_EBP, IREG_EBX, IREG_ESI, IREG_EDI}) {
    const reg_flags f = get_curr_int_reg_flags(st, r);
    if (!(f & RF_IN_USE)) continue;
    const oprnd& op = st->curr_int_reg[r];
    jit_pass_gen_printf(st, "%s%s (%s%d:%s%s%s%s)", n++ ? ", " : "", reg_name32(ireg_to_encoder(r)),
                        is_op_stack(op) ? "S" : "L", int(op.op_offset), f & RF_REMAT ? "r" : "^r",
                        f & RF_DIRTY ? "d" : "^d", f & RF_VALID ? "v" : "^v", f & RF_USED ? "u" : "^u");
  }
  jit_pass_gen_printf(st, "%s", n == 0 ? "no preserved values.\n" : n == 1 ? " is preserved!\n" : " are preserved!\n");
}

// An invoke kind no call form serves (the compiler's own tables are
// wrong): the message on the code trace and the standard error stream, then
// the compile is abandoned and the method runs interpreted.
[[noreturn]] void incorrectInvoke(instgenattribute* st, uint32_t kind) {
  jit_pass_code_printf(st, "Incorrect INVOKE : op=%d\n", int(kind));
  fprintf(stderr, "Incorrect INVOKE : op=%d\n", int(kind));
  fflush(stderr);
  jit_work_memory_exhausted();
}

// The unresolved virtual site: a short jump over its data word (the
// method-block and method-table registers and the site kind) into the call
// of the resolver, which writes the dispatch into the 32 bytes behind it
// and turns the jump to them. The patch area uses both registers, which the
// prologue therefore saves.
constexpr int kVirtualSiteBytes = 57;
void genUnresolvedVirtualSite(instgenattribute* st, uint32_t index, int tableReg, int blockReg) {
  const uint32_t start = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  const uint32_t word = uint32_t(reg_encoding(blockReg)) | uint32_t(reg_encoding(tableReg)) << 8 |
                        uint32_t(INVOKE_OP_VIRTUAL) << 16;
  jit_pass_code_printf(st, "  jmp short $+6\n  dd %08xh\n", word);
  _gen_data_i1(st, 0xEB);
  _gen_data_i1(st, 4);
  _gen_data_i4(st, word);
  _gen_push_gr(st, EAX);
  _gen_push_gr(st, EBX);
  _gen_move_gr_i4(st, EAX, int32_t(index));
  _gen_move_gr_i4(st, EBX, int32_t(uintptr_t(st->mb)));
  _gen_call_helper(st, kSlotInvokeVirtual);
  _gen_pop_gr(st, EBX);
  _gen_pop_gr(st, EAX);
  jit_pass_code_printf(st, "  db %d dup (0)\n", kVirtualDispatchBytes);
  for (int k = 0; k < kVirtualDispatchBytes / 4; ++k) _gen_data_i4(st, 0);
  mark_reg_used(st, tableReg);
  mark_reg_used(st, blockReg);
  const uint32_t end = st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
  JIT_CHECK(end - start == kVirtualSiteBytes);
}

// The unresolved interface call: EBX the constant pool, EDI the index, the
// resolver's call (turned to the quick lookup once the entry is resolved)
// and its data: the interface method block, the guess and the argument
// words.
void genInterfaceCallNormal(instgenattribute* st, int argWords, uint32_t index) {
  JIT_CHECK(!is_CS_scope(st));
  _gen_move_gr_i4(st, EBX, int32_t(uintptr_t(st->mb->fb.clazz->constantpool)));
  _gen_move_gr_i4(st, EDI, int32_t(index));
  if (gStart.processors > 1) avoid_cache_line_cross(st, 1, 4);
  _gen_call_helper(st, kSlotInvokeInterface);
  jit_pass_code_printf(st, "  dd %08xh, 0, %d\n", TARGET_PLACEHOLDER, argWords);
  _gen_data_i4(st, TARGET_PLACEHOLDER);
  _gen_data_i4(st, 0);
  _gen_data_i4(st, uint32_t(argWords));
}

// The code trace of a quick virtual call, by what the target is.
void traceVirtualCall(instgenattribute* st, const methodblock* target) {
  const char* cls = target->fb.clazz->name;
  jit_pass_code_printf(st,
                       (target->fb.access & jvm::ACC_PRIVATE) ? "opc_invokenonvirtual_quick : %s/%s %s\n"
                       : !strcmp(cls, "java/lang/Object")    ? "opc_invokevirtualobject_quick: %s/%s %s\n"
                                                             : "opc_invokevirtual_quick : %s/%s %s\n",
                       cls, target->fb.name, target->fb.signature);
}

int fastPathOf(const methodblock* target) {
  const char* cls = target->fb.clazz->name;
  if (!strcmp(target->fb.name, "getClass") && !strcmp(target->fb.signature, "()Ljava/lang/Class;") &&
      !strcmp(cls, "java/lang/Object"))
    return FAST_GET_CLASS;
  if (!strcmp(target->fb.name, "getName") && !strcmp(target->fb.signature, "()Ljava/lang/String;") &&
      !strcmp(cls, "java/lang/Class"))
    return FAST_GET_NAME;
  return FAST_NONE;
}


// A static or special call through a site of the static/super section, to
// `target` until the section or the run time points it elsewhere. On a
// machine with more than one processor the displacement stays inside one
// cache line, so that the one store that rebinds it is seen whole. False
// when the site record cannot be made.
bool staticSuperCall(instgenattribute* st, uint16_t kind, uint32_t word, methodblock* record, uint32_t target) {
  if (gStart.processors > 1) avoid_cache_line_cross(st, 1, 4);
  if (!register_static_super_site(st, kind, word, record)) return false;
  gen_call_addr(st, target);
  return true;
}

// Points the 32-bit displacement that ends at `end` at the current position.
void pointHere(instgenattribute* st, uint8_t* end) {
  if (st->pass != 2) return;
  const uint32_t displacement = uint32_t(uintptr_t(code_position(st))) - uint32_t(uintptr_t(end));
  memcpy(end - 4, &displacement, 4);
}

// The stub's stack-pointer offset, recorded in the sp map when it changes.
void enterStub(instgenattribute* st, int16_t offset) {
  JIT_CHECK(offset <= 4);
  if (st->md->current_sp_offset == offset) return;
  st->md->current_sp_offset = offset;
  if (st->pass == 2) update_sp(st, offset);
}

// Where the pass is: the size counter in the sizing pass, the address in
// the emission pass (outside the scheduling scope).
uint32_t code_position_word(const instgenattribute* st) {
  return st->pass == 1 ? st->code_size : uint32_t(uintptr_t(st->cp));
}

// The interface table's report when its room cannot be had (the compile is
// abandoned).
void interfaceTableOutOfMemory() {
  fprintf(stderr, "JIT ERROR:");
  fprintf(stderr, "init_invokeinterface_before_1st_pass, 10,out of memory\n");
  fflush(stderr);
  fprintf(stderr, "JIT GENCODE: Out of Memory (2)\n");
}

// Room for count records in the table's own pool, made on first use; it
// lives until the compile ends.
interface_site* interfaceRecords(instgenattribute_md* md, int count) {
  const uint32_t bytes = uint32_t(count) * uint32_t(sizeof(interface_site));
  if (!md->intf_pool) md->intf_pool = jit_wmem_create(bytes + 64, 0);
  if (!md->intf_pool) return nullptr;
  return static_cast<interface_site*>(wmem_alloc(md->intf_pool, bytes));
}

// The byte that remembers where the receiver's class last had the
// interface, for a call whose bytecode has no such byte (invokevirtual):
// one of a fixed arena (written only by the run time's lookup, which
// checks every guess); when it is used up the calls share one.
uint8_t* guess_cell(instgenattribute* st) {
  static uint8_t cells[4096];
  static uint8_t shared;
  static std::atomic<uint32_t> used{0};
  if (st->pass == 1) return &shared;
  const uint32_t k = used.fetch_add(1);
  return k < sizeof cells ? &cells[k] : &shared;
}

// Fills the record at the interface table's cursor and advances it. The
// sizing pass decides the jump's form; the emission pass finds the record
// of the same site there (what the slow path loads is this pass's: the
// arena's guess cell is handed out in the emission pass only). A virtual
// call that lands on an interface's method is no interface call in the
// method's count: the sizing pass makes room for it. False when that room
// cannot be had.
bool register_invokeinterface(instgenattribute* st, methodblock* imb, uint32_t jump, uint8_t* guess, int work,
                              uint32_t resume) {
  instgenattribute_md* md = st->md;
  if (md->intf_next == md->intf_table + md->intf_capacity) {
    JIT_CHECK(st->pass == 1);
    const int capacity = 2 * md->intf_capacity + kInterfaceBufferRecords;
    interface_site* table = interfaceRecords(md, capacity);
    if (!table) {
      interfaceTableOutOfMemory();
      return false;
    }
    const ptrdiff_t used = md->intf_next - md->intf_table;
    const ptrdiff_t top = md->intf_top - md->intf_table;
    if (used > 0) memcpy(table, md->intf_table, size_t(used) * sizeof *table);
    md->intf_table = table;
    md->intf_top = table + top;
    md->intf_next = table + used;
    md->intf_capacity = capacity;
  }
  interface_site* r = md->intf_next++;
  if (st->pass == 1)
    r->is_short = 0;
  else
    JIT_CHECK(r->imb == imb);
  r->imb = imb;
  r->jump = jump;
  r->guess = guess;
  r->work = work;
  r->resume = resume;
  r->sp_offset = md->current_sp_offset;
  jit_pass_code_printf(st, "  register_invokeinterface\n");
  return true;
}

// The quick interface call: the receiver (EAX) has its method table in r2;
// with exactly one interface in its class's table, and that one the
// callee's, the method block comes in line into r1; a receiver with more
// interfaces takes the slow path, which answers the method block in r1 and
// comes back to the call; one whose only interface is another one raises
// IncompatibleClassChangeError in line.
bool genInterfaceDispatch(instgenattribute* st, methodblock* imb, uint8_t* guess, int r1, int r2) {
  if (!(imb->fb.clazz->access & jvm::ACC_INTERFACE)) {
    // A method of Object named through an interface (hashCode of a
    // Map.Entry): the receiver's own method-table slot, as a virtual call.
    jit_pass_code_printf(st, "  interface call of a class method: method-table slot %d\n", int(imb->fb.u.offset));
    _gen_move_gr_mm(st, r2, EAX, 0, 0, 0);
    _gen_move_gr_mm(st, r1, r2, 0, 0,
                    int32_t(offsetof(jvm::MethodTable, methods) + sizeof(methodblock*) * imb->fb.u.offset));
    _gen_call_gr_disp(st, r1, kCompiledCodeOffset);
    return true;
  }
  _gen_move_gr_mm(st, r2, EAX, 0, 0, 0);
  _gen_move_gr_mm(st, r1, r2, 0, 0, 0);
  _gen_move_gr_mm(st, r1, r1, 0, 0, int32_t(kInterfaceTableOffset));
  _gen_cmp_mm_i4(st, r1, 0, 1);
  // More than one interface: the slow path. The sizing pass measures the
  // near form and decides whether the short one reaches.
  const uint32_t jump = code_position_word(st);
  const interface_site* next = st->md->intf_next;
  const bool isShort = st->pass == 2 && next < st->md->intf_table + st->md->intf_capacity && next->is_short;
  const int length = _gen_jmp(st, JMP_GT, TARGET_PLACEHOLDER, isShort ? JMP_SHORT : JMP_NEAR);
  // The block's own count stays a lower bound of its emitted size.
  if (st->pass == 1 && st->curr_bbidx != 0 && st->est_code_size) st->est_code_size[st->curr_bbidx] -= length - 2;
  // The only interface is another one: the class does not implement the
  // callee's (the helper's lookup would find it nowhere either).
  const auto interfaceClass = int32_t(uintptr_t(imb->fb.clazz));
  _gen_test_and_throw_exception(st, JMP_NE, CMP_MM_I4, interfaceClass, r1, 4, SZ_DWORD,
                                EXCEPTION_INCOMPATIBLE_CLASS_CHANGE, interfaceClass, r2);
  _gen_move_gr_mm(st, r1, r1, 0, 0, 8);
  _gen_movzx_gr_mm(st, r1, r1, 0, 0, int32_t(2 * imb->fb.u.offset), SZ_WORD);
  _gen_move_gr_mm(st, r1, r2, r1, 4, 4);
  if (!register_invokeinterface(st, imb, jump, guess, r1, code_position_word(st))) return false;
  _gen_call_gr_disp(st, r1, kCompiledCodeOffset);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- call sites

static_super_site* register_static_super_site(instgenattribute* st, uint16_t kind, uint32_t word,
                                              methodblock* record) {
  auto* site = static_cast<static_super_site*>(wmem_alloc(st->minfo->wsid, sizeof(static_super_site)));
  if (!site) return nullptr;
  memset(site, 0, sizeof *site);
  site->call = code_position(st);
  site->target_word = word;
  site->record = record;
  site->kind = kind;
  site->sp_offset = int16_t(st->md->current_sp_offset - 4);
  site->next = st->md->static_super_sites;
  st->md->static_super_sites = site;
  return site;
}

virtualobject_site* register_invokevirtualobject(instgenattribute* st, uint8_t* jump_end, uint8_t* resume,
                                                 uint32_t index, methodblock* target, uint16_t mode) {
  auto* site = static_cast<virtualobject_site*>(wmem_alloc(st->minfo->wsid, sizeof(virtualobject_site)));
  if (!site) return nullptr;
  memset(site, 0, sizeof *site);
  site->jump_end = jump_end;
  site->resume = resume;
  site->index = index;
  site->target = target;
  site->minfo = st->minfo;
  site->sp_offset = st->md->current_sp_offset;
  site->mode = mode;
  site->next = st->md->virtualobject_sites;
  st->md->virtualobject_sites = site;
  jit_pass_code_printf(st, "  register_invokevirtualobject\n");
  return site;
}

void init_static_super_sites(instgenattribute* st) { st->md->static_super_sites = nullptr; }
void init_virtualobject_sites(instgenattribute* st) { st->md->virtualobject_sites = nullptr; }

bool gen_call_method(instgenattribute* st, methodblock* mb, uint32_t index, int which) {
  if (which == CODE_UNRESOLVED) return staticSuperCall(st, SITE_UNRESOLVED, index, mb, TARGET_PLACEHOLDER);
  JIT_CHECK_TEXT(which == CODE_RESOLVED, "which == CODE_RESOLVED");
  const auto word = uint32_t(uintptr_t(&mb->CompiledCode));
  // A compiled callee is called straight away; its stub serves the call
  // only once the call is reset through the call-site table.
  if (mb->fb.access & jvm::ACC_MACHINE_COMPILED)
    return staticSuperCall(st, SITE_COMPILED, word, nullptr, uint32_t(uintptr_t(mb->CompiledCode)));
  return staticSuperCall(st, SITE_NOT_COMPILED, word, nullptr, TARGET_PLACEHOLDER);
}

bool gen_invoke_direct(instgenattribute* st, methodblock* target) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  const bool made = gen_call_method(st, target, 0, CODE_RESOLVED);
  enter_cs_scope_after_barrier(st, reopen);
  return made;
}

void gen_dispatch_call(instgenattribute* st, int mtreg, int mbreg, uint32_t index, int mode) {
  JIT_CHECK(mode == DISPATCH_BLOCK_IN_REGISTER || mode == DISPATCH_THROUGH_TABLE);
  if (mode == DISPATCH_THROUGH_TABLE) _gen_move_gr_mm(st, mbreg, mtreg, 0, 0, 4 * int32_t(index) + 4);
  _gen_call_gr_disp(st, mbreg, kCompiledCodeOffset);
}

void gen_virtual_dispatch(instgenattribute* st, int mtreg, int mbreg, uint32_t index, const methodblock* target,
                          int mode) {
  JIT_CHECK_TEXT(!target || index < target->fb.clazz->methodtable_size,
                 "(which == CODE_UNRESOLVED) || (offset < cbMethodTableSize(mb->fb.clazz))");
  gen_dispatch_call(st, mtreg, mbreg, index, mode);
}

void gen_invoke_virtual(instgenattribute* st, const methodblock* target, uint32_t index, int mbreg) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  gen_virtual_dispatch(st, REG_NONE, mbreg, index, target, DISPATCH_BLOCK_IN_REGISTER);
  enter_cs_scope_after_barrier(st, reopen);
}

bool gen_virtualobject_dispatch(instgenattribute* st, int mtreg, int mbreg, uint32_t index, methodblock* target,
                                int mode) {
  JIT_CHECK(mode == DARU_RUNTIME);
  // An array has no method table (its first word is its length): it calls
  // Object's method from the section after the body, and comes back behind
  // the dispatch.
  _gen_test_mm_i4(st, EAX, 4, int32_t(jvm::kHeaderArrayBit));
  _gen_jmp(st, JMP_NE, TARGET_PLACEHOLDER, JMP_NEAR);
  uint8_t* jumpEnd = st->cp;
  gen_virtual_dispatch(st, mtreg, mbreg, index, target, DISPATCH_THROUGH_TABLE);
  return register_invokevirtualobject(st, jumpEnd, st->cp, index, target, uint16_t(mode)) != nullptr;
}

bool gen_invoke_virtualobject(instgenattribute* st, int mtreg, int mbreg, uint32_t index, methodblock* target,
                              int mode) {
  bool reopen = false;
  leave_cs_scope_for_barrier(st, &reopen);
  const bool made = gen_virtualobject_dispatch(st, mtreg, mbreg, index, target, mode);
  enter_cs_scope_after_barrier(st, reopen);
  return made;
}

bool gen_object_method_call(instgenattribute* st, uint32_t index, methodblock* mb, int mode) {
  const jvm::ClassClass* object = mb->fb.clazz;
  JIT_CHECK_TEXT(!strcmp(object->name, "java/lang/Object"), "!strcmp(cbName(mb->fb.clazz), \"java/lang/Object\")");
  JIT_CHECK(index < object->methodtable_size);
  const methodblock* obj_mb = object->methodtable->methods[index];
  JIT_CHECK_TEXT(obj_mb == mb, "obj_mb == mb");
  JIT_CHECK_TEXT(mode == DARU_RUNTIME, "which == DARU_RUNTIME");
  return staticSuperCall(st, SITE_NOT_COMPILED, uint32_t(uintptr_t(&mb->CompiledCode)), nullptr, TARGET_PLACEHOLDER);
}

namespace {
// The registers a call destroys, as init_regpass_regs stored them (the
// argument registers until then).
uint32_t gEscapeIntRegs = CALLER_SAVED_INT_REGS;
}  // namespace

void init_regpass_regs() { gEscapeIntRegs = regpass_reg_mask(); }
uint32_t escape_int_regs() { return gEscapeIntRegs; }

uint32_t preserved_regs_at_invoke(instgenattribute*, codeattribute**) { return kPreservedRegs; }

int gen_argcopy_checked(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad) {
  JIT_CHECK(is_op_stack(*t));
  if (!is_op_int_kind(*t) || is_op_stack(*s1)) return QUAD_NOT_BUILT;
  const int position = t->op_offset;
  if (quad && is_op_local(*s1) && get_memoprnd_def(st, quad, *s1)) {
    // A folded field, static or element load: read straight into the
    // argument's register (a word passed in memory through a register
    // outside the argument registers).
    memop_regs m;
    get_memop_regs(st, &m, *s1, quad);
    const bool inRegister = position < kPassedIntRegs;
    const int r = load_memop_int_into(st, &m, inRegister ? 1u << position : ALL_INT_REGS & ~escape_int_regs());
    if (inRegister) {
      JIT_CHECK(r == position);
      _assoc_int_oprnd(st, *t, r, 0, 0);
    } else {
      gen_move_stack_ireg(st, t->op_slot, r, 0, 0);
    }
    _free_int_reg(st, r, 0, 0, 1);
    invalidate_lastuse_reg(st, *s1);
    return QUAD_GENERATED;
  }
  if (position >= kPassedIntRegs) {
    // A word passed in memory: stored into its outgoing slot (the word's
    // position among the arguments) from a register outside the argument
    // registers.
    if (is_op_local(*s1)) {
      gen_move_stack_local(st, t->op_slot, *s1);
    } else if (is_op_rawimmediate(*s1) || is_op_address(*s1)) {
      gen_move_stack_ival(st, t->op_slot, s1->op_offset);
    } else {
      const int r = _set_rd_int_oprnd(st, *s1, ALL_INT_REGS & ~CALLER_SAVED_INT_REGS, 0, 0);
      gen_move_stack_ireg(st, t->op_slot, r, 0, 0);
      _free_int_reg(st, r, 0, 0, 1);
    }
    invalidate_lastuse_reg(st, *s1);
    return QUAD_GENERATED;
  }
  const uint32_t bit = 1u << position;
  int r;
  if (is_op_address(*s1)) {
    r = _alloc_int_reg(st, bit, 0);
    _gen_move_gr_i4(st, ireg_to_encoder(r), s1->op_offset);
  } else if (is_op_immediate(*s1) || atLastUse(*s1)) {
    r = _set_rd_int_oprnd(st, *s1, bit, 0, 0);
  } else {
    r = set_wt_int_oprnd(st, *s1, bit, 0, 0, 1);
  }
  JIT_CHECK(r == position);
  _assoc_int_oprnd(st, *t, r, 0, 0);
  _free_int_reg(st, r, 0, 0, 1);
  invalidate_lastuse_reg(st, *s1);
  return QUAD_GENERATED;
}

int gen_fp_argcopy(instgenattribute* st, oprnd* t, oprnd* s1, int is_double, codeattribute** quad) {
  JIT_CHECK(is_op_stack(*t));
  jit_pass_gen_printf(st, "gen_argcopy for float\n");
  // The words are copied as they lie: a source of the other floating type
  // (a double passed as a float would need rounding) is not generated.
  if (s1->op_dtype != (is_double ? DATA_DOUBLE : DATA_FLOAT)) return QUAD_NOT_BUILT;
  if (quad && is_op_local(*s1) && get_memoprnd_def(st, quad, *s1)) {
    // A folded field, static or element: its words loaded bit for bit
    // into registers outside the argument registers (a dying object,
    // array or index register among them), then into the outgoing slots,
    // the high word of a double first.
    memop_regs m;
    get_memop_regs(st, &m, *s1, quad);
    const int lo = load_memop_regs(st, &m, kPreservedRegs, CALLER_SAVED_INT_REGS, is_double ? kPreservedRegs : 0,
                                   CALLER_SAVED_INT_REGS, 0);
    if (is_double) {
      const int hi = encoder_to_ireg(m.ireg);
      gen_move_stack_ireg(st, t->op_slot, hi, 0, 0);
      gen_move_stack_ireg(st, t->op_slot + 1, lo, 0, 0);
      _free_int_reg(st, hi, 0, 0, 1);
    } else {
      gen_move_stack_ireg(st, t->op_slot, lo, 0, 0);
    }
    _free_int_reg(st, lo, 0, 0, 1);
    return QUAD_GENERATED;
  }
  // A local's words (in memory between quadruples) copied bit for bit into
  // the outgoing slots: a double's low word into the slot of its second
  // word, the lower address.
  if (!is_op_local(*s1)) return QUAD_NOT_BUILT;
  // The high word first: each word then goes to the next slot below ESP by
  // a push from the local's slot when the slots are allocated in order.
  // The words are read from the frame (no register caches a floating-point
  // local's words as ints).
  const int32_t low = vindex_to_c_ofst(st, s1->op_offset, is_double ? 1 : 0);
  struct Word {
    int32_t from;
    int slot;
  };
  const Word words[2] = {is_double ? Word{low + 4, t->op_slot} : Word{low, t->op_slot}, {low, t->op_slot + 1}};
  for (int k = 0; k < (is_double ? 2 : 1); ++k) {
    const Word& w = words[k];
    if (st->md->current_sp_offset == stack_slot_c_ofst(st, w.slot, 0) + 4) {
      bool reopen = false;
      leave_cs_scope_for_barrier(st, &reopen);
      _gen_push_mm(st, ESP, w.from - st->md->current_sp_offset);
      enter_cs_scope_after_barrier(st, reopen);
      continue;
    }
    const int r = _alloc_int_reg(st, kPreservedRegs, CALLER_SAVED_INT_REGS);
    _gen_move_gr_mm(st, ireg_to_encoder(r), ESP, 0, 0, w.from - st->md->current_sp_offset);
    gen_move_stack_ireg(st, w.slot, r, 0, 0);
    _free_int_reg(st, r, 0, 0, 1);
  }
  return QUAD_GENERATED;
}

int gen_invoke_any(instgenattribute* st, codeattribute** quad, oprnd* s1, oprnd* t, oprnd* t_high) {
  const codeattribute* c = *quad;
  const uint32_t kind = quad_subopcode(c);
  const bool unresolved = quad_unresolved(c);
  const int opc = quad_opcode(c);
  // A call this emitter cannot make yet: the trace says which.
  auto refuse = [st](const char* why) {
    jit_method_code_printf(st->minfo, "invoke not generated: %s\n", why);
    return QUAD_NOT_BUILT;
  };
  const bool fpResult = opc == OPC_FINVOKE || opc == OPC_DINVOKE;
  if (opc != OPC_IINVOKE && opc != OPC_AINVOKE && opc != OPC_LINVOKE && opc != OPC_VINVOKE && !fpResult)
    return refuse("result type");
  // A floating-point result goes from the x87 top to its local's slot or
  // stays there as an operand-stack entry.
  if (fpResult && t && !is_op_vacant(*t) && !is_op_local(*t) && !is_op_stack(*t)) return refuse("result operand");
  // What the call reaches, decided before anything is emitted.
  methodblock* target = nullptr;
  const char* signature = nullptr;
  bool self = false;
  if (unresolved) {
    if (kind != INVOKE_OP_STATIC && kind != INVOKE_OP_NONVIRTUAL && kind != INVOKE_OP_VIRTUAL &&
        kind != INVOKE_OP_INTERFACE)
      incorrectInvoke(st, kind);
    jvm::cp_item_type* cp = st->mb->fb.clazz->constantpool;
    const char* text = cp ? constantSignature(cp, c->operand) : nullptr;
    if (!text) return refuse("unresolved descriptor");
    signature = text;
    // The receiver's method table, for the dispatch the resolver writes.
    if (kind == INVOKE_OP_VIRTUAL && (!s1 || !is_op_local(*s1))) return refuse("method table operand");
  } else if (isDirectKind(kind)) {
    target = directTarget(st, c);
    if (!target) return refuse("direct target");
    self = target == st->mb;
    // A target not compiled is reached through its gate, which it must have.
    if (!self && !target->CompiledCode) return refuse("target without a gate");
    signature = target->fb.signature;
  } else if (isVirtualKind(kind) || isInterfaceKind(kind)) {
    // A virtual call needs only the descriptor; an interface call the
    // interface method.
    target = namedTarget(st, c);
    jvm::cp_item_type* cp = st->mb->fb.clazz->constantpool;
    signature = target ? target->fb.signature : cp && c->operand ? constantSignature(cp, c->operand) : nullptr;
    if (!signature || (isInterfaceKind(kind) && !target)) return refuse("descriptor");
    if (isVirtualKind(kind) && (!s1 || !is_op_local(*s1))) return refuse("callee operand");
  } else if (kind == INVOKE_OP_VIRTUAL_OBJECT_QUICK) {
    // One of Object's methods on a receiver that may be an array: the
    // operand is the receiver's method table.
    target = namedTarget(st, c);
    if (!target || strcmp(target->fb.clazz->name, "java/lang/Object") != 0) return refuse("object method");
    JIT_CHECK(target->fb.u.offset < target->fb.clazz->methodtable_size);
    if (!s1 || !is_op_local(*s1)) return refuse("method table operand");
    if (!target->CompiledCode) return refuse("target without a gate");
    signature = target->fb.signature;
  } else {
    incorrectInvoke(st, kind);
  }
  // A virtual call that resolved to an interface's method (one the
  // receiver's class inherits unimplemented from an interface) has no
  // method-table slot: it dispatches through the receiver's interfaces.
  const bool throughInterface = isVirtualKind(kind) && !unresolved && target && jvm::cb_is_interface(target->fb.clazz);
  // The first three integer words travel in registers, every other word
  // (floating-point words too) in the outgoing slots.
  const int nargs = c->operand2 & 0xFF;
  const int fpWords = floatingWords(signature);
  if (fpWords < 0) return refuse("argument descriptor");
  const int intWords = nargs - fpWords;
  const int inRegisters = intWords < kPassedIntRegs ? intWords : kPassedIntRegs;
  // The argument words must sit in their registers; the entries leave the
  // operand stack with the call.
  // Every argument word has its entry in the call's stack map.
  JIT_CHECK(nargs == 0 || (c->map && c->map->count >= nargs));
  traceArgScan(st, c, nargs);
  uint32_t args = 0;
  for (int k = 0; k < inRegisters; ++k) {
    const oprnd entry{OP_STACK, DATA_INT, 0, k, nullptr};
    // The register manager keeps the three lowest entries in registers and
    // cannot load an entry back from its slot.
    const int r = search_int_reg_of_oprnd(st, entry, 0);
    if (r < 0) return refuse("argument not in a register");
    if (r != k) _set_rd_int_oprnd(st, entry, 1u << k, args, 0);
    args |= 1u << k;
  }
  // The callee's method block of a virtual call, in a preserved register
  // (the argument registers stay untouched).
  int blockReg = REG_NONE, tableReg = REG_NONE;
  const bool objectKind = kind == INVOKE_OP_VIRTUAL_OBJECT_QUICK;
  // The method table in a preserved register; the method block loaded
  // through it goes to the same register when the table dies here, else
  // to a second one. The register that receives the block holds nothing
  // afterwards.
  auto tableAndBlock = [&] {
    const int rt = _set_rd_int_oprnd(st, *s1, kPreservedRegs, args, 0);
    const int rb = atLastUse(*s1) ? rt : _alloc_int_reg(st, kPreservedRegs & ~(1u << rt), args);
    tableReg = ireg_to_encoder(rt);
    blockReg = ireg_to_encoder(rb);
    if (rb != rt) _free_int_reg(st, rb, 0, 0, 0);
    _free_int_reg(st, rt, 0, 0, 1);
    invalidate_lastuse_reg(st, *s1);
    st->curr_int_reg[rb] = vacant_oprnd();
    set_curr_int_reg_flags(st, rb, get_curr_int_reg_flags(st, rb) & RF_USED);
  };
  if (objectKind) {
    tableAndBlock();
  } else if (isVirtualKind(kind) && throughInterface) {
    invalidate_lastuse_reg(st, *s1);
  } else if (unresolved && kind == INVOKE_OP_VIRTUAL) {
    // EBX free for the site, which keeps it across the resolver.
    _free_int_reg(st, _alloc_int_reg(st, 1u << IREG_EBX, args), 0, 0, 0);
    tableAndBlock();
  } else if (isVirtualKind(kind)) {
    const int r = _set_rd_int_oprnd(st, *s1, kPreservedRegs, args, 0);
    blockReg = ireg_to_encoder(r);
    _free_int_reg(st, r, 0, 0, 1);
    invalidate_lastuse_reg(st, *s1);
  }
  // An interface call's two work registers, free of live values; taken
  // first, as what they held may move to a volatile register, written back
  // below.
  int work1 = REG_NONE, work2 = REG_NONE;
  if (isInterfaceKind(kind) || throughInterface) {
    // The unresolved site destroys EBX and EDI.
    const bool late = unresolved;
    const int r1 = _alloc_int_reg(st, late ? 1u << IREG_EBX : kPreservedRegs, args);
    const int r2 = _alloc_int_reg(st, late ? 1u << IREG_EDI : kPreservedRegs & ~(1u << r1), args);
    JIT_CHECK(r1 != r2);
    work1 = ireg_to_encoder(r1);
    work2 = ireg_to_encoder(r2);
    jit_pass_code_printf(st, "%s & %s are reserved as work\n", reg_name32(work1), reg_name32(work2));
    _free_int_reg(st, r1, 0, 0, 0);
    _free_int_reg(st, r2, 0, 0, 0);
  }
  // The volatile registers carrying no argument are written back and
  // released; so is the x87 stack. No value takes refuge in a preserved
  // register: the call sequence uses some the manager holds as free (the
  // work registers, the method block's, the unresolved site's EBX).
  jit_pass_gen_printf(st, "flush_regs args=%02x, resv=%02x, scrc=%02x {\n", args, 0u, escape_int_regs() & ~args);
  _flush_int_regs(st, escape_int_regs() & ~args, ~0u, 0, 0, 0, st->curr_bbidx);
  _flush_fp_regs(st, 0xffff, 0, 0, 0, 0, st->curr_bbidx);
  jit_pass_gen_printf(st, "} flush_regs\n");
  for (int k = 0; k < inRegisters; ++k) {
    st->curr_int_reg[k] = vacant_oprnd();
    set_curr_int_reg_flags(st, k, get_curr_int_reg_flags(st, k) & RF_USED);
  }
  st->int_stack_top = 0;
  tracePreservedValues(st);
  close_cs_scope(st);
  // ESP just below the argument area when words travel in memory (the
  // encoder moves the stack-pointer offset with ESP); the caller takes the
  // area back after the call.
  const int32_t base = stack_slot_c_ofst(st, 0, 0) + 4;
  const bool memoryArgs = intWords > kPassedIntRegs || fpWords > 0;
  {
    const int32_t target = base - 4 * nargs;
    const int32_t physical = st->md->current_sp_offset;
    const int32_t diff = physical - target;
    jit_pass_gen_printf(st, "alloc_regpass: diff=%d (target=%d, physical=%d)\n", diff, target, physical);
    if (diff != 0) jit_pass_gen_printf(st, "test_all_args_passed_by_regs: reg_pass_only=%d\n", int(!memoryArgs));
    if (memoryArgs && diff > 0) _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, ESP, diff, SZ_DWORD);
    if (memoryArgs && diff < 0) _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, -diff, SZ_DWORD);
  }
  bool made = true;
  // The callee runs at 53 bits; the method's own mode comes back after it.
  const int callerMode = switch_fp_precision_mode(st, IATTR_FP_DOUBLE);
  if (unresolved && kind == INVOKE_OP_VIRTUAL) {
    jit_pass_code_printf(st, "opc_invokevirtual : method_index=%d\n", int(c->operand));
    genUnresolvedVirtualSite(st, c->operand, tableReg, blockReg);
  } else if (unresolved && kind == INVOKE_OP_INTERFACE) {
    jit_pass_code_printf(st, "opc_invokeinterface : method_index=%d\n", int(c->operand));
    genInterfaceCallNormal(st, nargs, c->operand);
  } else if (unresolved) {
    // Bit 31 of the index marks a static call.
    const uint32_t index = c->operand | (kind == INVOKE_OP_STATIC ? kIndexStaticInvocation : 0);
    jit_pass_code_printf(st, "opc_invokestatic/special : method_index=%d\n", int(index));
    made = gen_call_method(st, st->mb, index, CODE_UNRESOLVED);
  } else if (isDirectKind(kind)) {
    const char* name = target->fb.clazz->name;
    if (kind == INVOKE_OP_SUPER_QUICK)
      jit_pass_code_printf(st, "opc_invokesuper_quick : %s/%s %s/%s\n", name, target->fb.name, target->fb.signature,
                           (target->fb.access & jvm::ACC_NATIVE) ? " *" : "");
    else
      jit_pass_code_printf(st, "%s : %s/%s %s\n",
                           kind <= INVOKE_OP_STATIC_QUICK ? "opc_invokestatic_quick" : "opc_invokenonvirtual_quick",
                           name, target->fb.name, target->fb.signature);
    const int fast = kind == INVOKE_OP_NONVIRTUAL_QUICK || kind == INVOKE_OP_NONVIRTUAL ? fastPathOf(target) : 0;
    uint8_t* toSlow = nullptr;
    uint8_t* toDone = nullptr;
    if (fast) {
      // The receiver is in EAX and so is the result.
      jit_pass_code_printf(st, "  fast path for %s/%s\n", target->fb.clazz->name, target->fb.name);
      if (fast == FAST_GET_CLASS) {
        // A plain object (no element type in its header): its class block
        // is its Class object.
        _gen_test_mm_i4(st, EAX, 4, 0xF8);
        toSlow = gen_short_jump_forward(st, JMP_NE);
        _gen_move_gr_mm(st, EAX, EAX, 0, 0, 0);
        _gen_move_gr_mm(st, EAX, EAX, 0, 0, 0);
      } else {
        // The class's name string once it is made.
        _gen_cmp_mm_i4(st, EAX, kClassNameStringOffset, 0);
        toSlow = gen_short_jump_forward(st, JMP_EQ);
        _gen_move_gr_mm(st, EAX, EAX, 0, 0, kClassNameStringOffset);
      }
      toDone = gen_short_jump_forward(st, JMP_UNCOND);
      land_short_jump(st, toSlow);
    }
    if (self)
      gen_call_addr(st, uint32_t(uintptr_t(st->md->own_entry)));
    else
      made = gen_invoke_direct(st, target);
    if (fast) land_short_jump(st, toDone);
  } else if (objectKind) {
    traceVirtualCall(st, target);
    made = gen_invoke_virtualobject(st, tableReg, blockReg, target->fb.u.offset, target, DARU_RUNTIME);
  } else if (isVirtualKind(kind) && !throughInterface) {
    if (target)
      traceVirtualCall(st, target);
    else
      jit_pass_code_printf(st, "opc_invokevirtual_quick : %s\n", signature);
    gen_invoke_virtual(st, target, target ? target->fb.u.offset : 0, blockReg);
  } else {
    jit_pass_code_printf(st, "opc_invokeinterface_quick : %s/%s %s\n", target->fb.clazz->name, target->fb.name,
                         target->fb.signature);
    const methodblock* home = c->mcontext && c->mcontext->method ? c->mcontext->method : st->mb;
    made = genInterfaceDispatch(st, target, throughInterface ? guess_cell(st) : home->code + c->bc_offset + 4, work1,
                                work2);
  }
  if (callerMode) switch_fp_precision_mode(st, callerMode);
  if (!made) return QUAD_FAILED;
  if (memoryArgs && st->md->current_sp_offset != base) {
    const int32_t physical = st->md->current_sp_offset;
    jit_pass_gen_printf(st, "GEN_Q: FIX_SP diff=%d (target=%d, physical=%d)\n", physical - base, base, physical);
    if (base < physical)
      _gen_ARITHMETIC_gr_i4(st, ARITH_SUB, ESP, physical - base, SZ_DWORD);
    else
      _gen_ARITHMETIC_gr_i4(st, ARITH_ADD, ESP, base - physical, SZ_DWORD);
  }
  // The call began with every x87 register written back and free.
  JIT_CHECK(st->hw_fp_stack_top == st->hw_fp_stack_bottom);
  if (fpResult) {
    // The call leaves the result on the otherwise empty x87 stack: the
    // register model takes it as its top, handed to its destination (a
    // local's slot, the operand stack) or dropped.
    const int p = fp_new_top(st);
    fp_result_from_top(st, t ? *t : vacant_oprnd(), p, quad);
  }
  open_cs_scope(st);
  // The call destroyed the volatile registers; they hold nothing now.
  for (int r = 0; r < NUMBER_OF_INT_REG; ++r)
    if ((escape_int_regs() >> r) & 1) {
      st->curr_int_reg[r] = vacant_oprnd();
      set_curr_int_reg_flags(st, r, get_curr_int_reg_flags(st, r) & RF_USED);
    }
  if (fpResult) {
    st->argcopy_started = 0;
    return QUAD_GENERATED;
  }
  // The result: EAX, a long's high word EDX.
  const struct {
    oprnd* op;
    int reg;
  } results[] = {{t, IREG_EAX}, {t_high, IREG_EDX}};
  for (const auto& result : results) {
    if (!result.op || is_op_vacant(*result.op)) break;
    set_curr_int_reg_flags(st, result.reg, get_curr_int_reg_flags(st, result.reg) | RF_USED | RF_IN_USE);
    // The result's web prefers the register it arrives in.
    if (result.op->op_dunit) propagate_reg_web(st, result.reg, result.op->op_dunit, st->curr_bbidx);
    _assoc_int_oprnd(st, *result.op, result.reg, 0, 0);
  }
  st->argcopy_started = 0;
  return QUAD_GENERATED;
}

int init_invokeinterface_before_1st_pass(instgenattribute* st, interface_site* buffer) {
  instgenattribute_md* md = st->md;
  const int n_interf = st->minfo->n_interface_invoke;
  JIT_CHECK_TEXT(n_interf <= st->minfo->n_invoke, "n_interf <= inst_attr->minfo->n_invoke");
  md->intf_pool = nullptr;
  md->intf_table = nullptr;
  md->intf_capacity = 0;
  if (n_interf > kInterfaceBufferRecords) {
    md->intf_table = interfaceRecords(md, n_interf);
    if (!md->intf_table) {
      interfaceTableOutOfMemory();
      return 1;
    }
    md->intf_capacity = n_interf;
  } else if (n_interf > 0) {
    md->intf_table = buffer;
    md->intf_capacity = kInterfaceBufferRecords;
  }
  md->intf_top = md->intf_next = md->intf_table;
  return 0;
}

void init_invokeinterface_before_2nd_pass(instgenattribute* st) {
  st->md->intf_top = st->md->intf_next = st->md->intf_table;
}

// The interface slow paths, in site order: the helper answers the method
// block into the site's work register and the call resumes. The sizing
// pass decides each jg's form from its distance to its path; the emission
// pass patches it. Code laid out differently from the sizing pass (an
// alignment grew) may leave a path out of a short jg's reach: the compile
// fails then.
void gen_interface_jump_section(instgenattribute* st) {
  instgenattribute_md* md = st->md;
  if (md->intf_top == md->intf_next) return;
  jit_pass_code_printf(st, "========== INTERFACE INVOCATION JUMP SECTION =========\n");
  for (interface_site* r = md->intf_top; r < md->intf_next; ++r) {
    enterStub(st, r->sp_offset);
    if (st->pass == 1) {
      const int64_t distance = int64_t(st->code_size) - int64_t(r->jump) - 2;
      r->is_short = distance >= -128 && distance <= 127 ? 1 : 0;
    } else {
      auto* jg = reinterpret_cast<uint8_t*>(uintptr_t(r->jump));
      if (!r->is_short) {
        pointHere(st, jg + 6);
      } else if (const intptr_t d = st->cp - (jg + 2); d < -128 || d > 127) {
        md->intf_out_of_reach = 1;
      } else {
        jg[1] = uint8_t(int8_t(d));
      }
    }
    _gen_push_gr(st, EAX);
    _gen_push_gr(st, EDX);
    _gen_push_gr(st, ECX);
    _gen_move_gr_i4(st, EDX, int32_t(uintptr_t(r->imb)));
    _gen_move_gr_i4(st, ECX, int32_t(uintptr_t(r->guess)));
    _gen_call_helper(st, kSlotInterfaceTarget);
    _gen_pop_gr(st, ECX);
    _gen_pop_gr(st, EDX);
    _gen_move_gr_gr(st, r->work, EAX);
    _gen_pop_gr(st, EAX);
    _gen_jmp(st, JMP_UNCOND, r->resume, JMP_NEAR);
  }
  md->intf_top = md->intf_next;
}

namespace {

// The array receivers of Object's methods: Object's method through a stub
// of the static/super section, then back behind the dispatch.
bool virtualObjectJumpSection(instgenattribute* st) {
  jit_pass_code_printf(st, "========== VIRTUALOBJECT INVOCATION JUMP SECTION =========\n");
  for (virtualobject_site* s = st->md->virtualobject_sites; s; s = s->next) {
    enterStub(st, s->sp_offset);
    pointHere(st, s->jump_end);
    if (!gen_object_method_call(st, s->index, s->target, DARU_RUNTIME)) return false;
    jit_pass_code_printf(st, "go back to %x\n", unsigned(uintptr_t(s->resume)));
    _gen_jmp(st, JMP_UNCOND, uint32_t(uintptr_t(s->resume)), JMP_NEAR);
  }
  return true;
}

// The call-site table of the emission pass's static/super sites, in list
// order: the count, then per site the address of the call's displacement
// and the displacement that sends the call to its stub (the resolver stub
// of an unresolved call, whose push is filled in only by the resolver),
// then an empty pair.
uint32_t* buildCallSiteTable(instgenattribute* st, uint32_t n) {
  auto* table = static_cast<uint32_t*>(wmem_alloc(st->minfo->wsid, 8 * n + 12));
  if (!table) return nullptr;
  memset(table, 0, 8 * n + 12);
  table[0] = n;
  uint32_t* pair = table + 1;
  for (const static_super_site* s = st->md->static_super_sites; s; s = s->next, pair += 2) {
    uint8_t* displacement = s->call + 1;
    pair[0] = uint32_t(uintptr_t(displacement));
    if (s->kind == SITE_COMPILED)
      pair[1] = uint32_t(uintptr_t(s->stub)) - uint32_t(uintptr_t(displacement + 4));
    else
      memcpy(&pair[1], displacement, 4);
  }
  return table;
}

}  // namespace

bool gen_static_super_jump_section(instgenattribute* st) {
  jit_pass_code_printf(st, "========== STATIC/SUPER INVOCATION JUMP SECTION =========\n");
  uint32_t n = 0;
  for (static_super_site* s = st->md->static_super_sites; s; s = s->next, ++n) {
    enterStub(st, s->sp_offset);
    // A compiled callee's call stays on its entry.
    if (s->kind != SITE_COMPILED) pointHere(st, s->call + 5);
    if (s->kind == SITE_UNRESOLVED) {
      // The resolver points the call at the callee (or at the push below,
      // with the method block written into it) and the ret repeats the call.
      _gen_push_gr(st, EAX);
      _gen_push_gr(st, EBX);
      _gen_move_gr_i4(st, EAX, int32_t(s->target_word));
      _gen_move_gr_i4(st, EBX, int32_t(uintptr_t(s->record)));
      _gen_call_helper(st, kSlotInvokeStatic);
      _gen_pop_gr(st, EBX);
      _gen_pop_gr(st, EAX);
      _gen_ret(st);
      s->target_word = TARGET_PLACEHOLDER;
      st->md->current_sp_offset = s->sp_offset;
    }
    // The callee's method block, then its gate through the helper.
    s->stub = code_position(st);
    _gen_push_i4(st, int32_t(s->target_word - kMethodBlockSize));
    _gen_jmp(st, JMP_UNCOND, jit_helper_table[kSlotInitialTarget], JMP_NEAR);
  }
  if (st->pass == 2 && st->minfo->want_call_site_table && n > 0) {
    st->minfo->call_site_table = buildCallSiteTable(st, n);
    if (!st->minfo->call_site_table) return false;
  }
  return true;
}

bool gen_invocation_jump_sections(instgenattribute* st) {
  // The stubs are patched by position: no scheduling here.
  if (is_CS_scope(st)) close_cs_scope(st);
  const int16_t kept = st->md->current_sp_offset;
  gen_interface_jump_section(st);
  // The virtualobject section registers the static/super sites that the
  // last section serves.
  const bool made = virtualObjectJumpSection(st) && gen_static_super_jump_section(st);
  st->md->current_sp_offset = kept;
  return made;
}

// ---------------------------------------------------------------- method tables and blocks

namespace {

// mov t, [base + disp] from the getter's record: into the source's own
// register when it dies here.
int loadThrough(instgenattribute* st, oprnd* t, oprnd* s1, const memop_regs& m) {
  JIT_CHECK_TEXT(is_op_local(*t), "is_op_local(toperand)");
  const int base = encoder_to_ireg(m.breg);
  JIT_CHECK_TEXT(base >= 0 && m.scale == 0, "!is_base_addr(sreg) && memop.scale == 0");
  int target;
  if (atLastUse(*s1)) {
    target = base;
    invalidate_lastuse_reg(st, *s1);
  } else {
    target = _get_rd_int_oprnd(st, *t, 1, -1);
    if (t->op_dunit) propagate_reg_web(st, target, t->op_dunit, st->curr_bbidx);
  }
  gen_move_gr_mm(st, ireg_to_encoder(target), m.breg, 0, 0, m.offset, SZ_DWORD, m.mem_class);
  _assoc_int_oprnd(st, *t, target, 0, 0);
  if (base != target) _free_int_reg(st, base, 0, 0, 1);
  _free_int_reg(st, target, 0, 0, 1);
  return QUAD_GENERATED;
}

}  // namespace

namespace {

// The record of a word at disp from a local's register.
int wordThrough(instgenattribute* st, memop_regs* m, const oprnd& base, int32_t disp, uint32_t memClass) {
  JIT_CHECK_TEXT(m != nullptr, "memop_regs");
  m->src1 = base;
  m->breg = ireg_to_encoder(_get_rd_int_oprnd(st, base, 0, -1));
  m->ireg = 0;
  m->scale = 0;
  m->offset = disp;
  m->size = SZ_DWORD;
  m->mem_class = memClass;
  m->opm_type = OPM_MEMORY;
  m->is_signed = 1;
  return 1;
}

// The method-table load is the null check (it faults on a null object)
// unless the quadruple says no check rests on it.
uint32_t tableLoadClass(codeattribute** quad) {
  return !quad || null_check_rests_on(*quad) ? kMemClassField | Mem_Trap_OP : kMemClassField;
}

// The method table's slot a method-block load reads.
int32_t slotDisp(instgenattribute* st, codeattribute** quad, const oprnd& index) {
  // The call of a method inherited from an interface dispatches through
  // the receiver's interfaces: its index is no slot of the method table,
  // so the first slot is loaded (and not used).
  return invokes_interface_method(st, *quad) ? 4 : 4 * index.op_offset + 4;
}

}  // namespace

int getregs_methodtableload(instgenattribute* st, memop_regs* m, codeattribute** def) {
  oprnd object;
  set_int_oprnds(st, def, nullptr, &object, nullptr);
  JIT_CHECK_TEXT(is_op_local(object), "is_op_local(soperand)");
  return wordThrough(st, m, object, 0, tableLoadClass(def));
}

int getregs_methodblockload(instgenattribute* st, memop_regs* m, codeattribute** def) {
  oprnd table, index;
  set_int_oprnds(st, def, nullptr, &table, &index);
  JIT_CHECK_TEXT(is_op_local(table), "is_op_local(soperand1)");
  JIT_CHECK_TEXT(is_op_rawimmediate(index), "is_op_immediate(soperand2)");
  return wordThrough(st, m, table, slotDisp(st, def, index), kMemClassField);
}

int gen_methodtableload(instgenattribute* st, oprnd* t, oprnd* s1, codeattribute** quad) {
  // The null constant as the object: an unconditional throw.
  if (is_op_immediate(*s1)) {
    JIT_CHECK(s1->op_offset == 0);
    gen_test_and_throw_exception(st, JMP_UNCOND, 0, 0, 0, 0, 0, EXCEPTION_NULL_POINTER, 0, 0);
    return QUAD_GENERATED;
  }
  if (!is_op_local(*s1)) return QUAD_NOT_BUILT;
  // Read by the guard as its memory operand.
  if (quad && is_memoprnd_def(st, *t, quad)) return QUAD_GENERATED;
  memop_regs m{};
  wordThrough(st, &m, *s1, 0, tableLoadClass(quad));
  return loadThrough(st, t, s1, m);
}

jvm::ClassClass* super_call_class_to_initialise(instgenattribute* st, const codeattribute* c) {
  if (quad_unresolved(c) || quad_subopcode(c) != INVOKE_OP_SUPER_QUICK) return nullptr;
  const methodblock* target = directTarget(st, c);
  if (!target) return nullptr;
  ClassClass* cls = target->fb.clazz;
  const bool ready = (cls->flags & jvm::CCF_Loaded) && (cls->flags & jvm::CCF_Linked);
  return ready && !(cls->flags & jvm::CCF_Initialized) ? cls : nullptr;
}

bool invokes_interface_method(instgenattribute* st, const codeattribute* c) {
  const methodblock* target = namedTarget(st, c);
  return target && jvm::cb_is_interface(target->fb.clazz);
}

namespace {

// The method block an inlining guard assumed (the quadruple's literal word).
const methodblock* guardedMethod(const oprnd& s1, codeattribute** quad) {
  JIT_CHECK_TEXT(is_op_local(s1), "is_op_local(soperand)");
  const auto* imb = reinterpret_cast<const methodblock*>(uintptr_t((*quad)->word[2]));
  JIT_CHECK_TEXT(imb != nullptr, "imb != 0");
  return imb;
}

// cmp s1, expected: in a register or where the local (or the folded load)
// lies, leaving only the flags.
void compareWithWord(instgenattribute* st, oprnd* s1, codeattribute** quad, const void* expected) {
  oprnd word{OP_RAWIMMEDIATE, DATA_INT, 0, int32_t(uintptr_t(expected)), nullptr};
  gen_icmp(st, s1, &word, quad, 1);
}

}  // namespace

void gen_methodblockcheck(instgenattribute* st, oprnd* s1, codeattribute** quad) {
  compareWithWord(st, s1, quad, guardedMethod(*s1, quad));
}

void gen_mtaddresscheck(instgenattribute* st, oprnd* s1, codeattribute** quad) {
  const methodblock* imb = guardedMethod(*s1, quad);
  JIT_CHECK(imb->fb.clazz->methodtable != nullptr);
  compareWithWord(st, s1, quad, imb->fb.clazz->methodtable);
}

int gen_methodblockload(instgenattribute* st, oprnd* t, oprnd* s1, oprnd* s2, codeattribute** quad) {
  if (!is_op_local(*s1) || !is_op_rawimmediate(*s2)) return QUAD_NOT_BUILT;
  if (is_memoprnd_def(st, *t, quad)) return QUAD_GENERATED;
  memop_regs m{};
  wordThrough(st, &m, *s1, slotDisp(st, quad, *s2), kMemClassField);
  return loadThrough(st, t, s1, m);
}

}  // namespace torvane
