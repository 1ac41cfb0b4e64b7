// Compile-time constant-pool resolution.
#include "jit/torvane/vm/jit_resolver.h"

#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/jit_fixed_size_buffer.h"

#include <cstring>

namespace torvane {
namespace {

using jvm::cp_item_type;

uint32_t CPGET1ST(const cp_item_type* cp, int index) { return cp[index].u >> 16; }
uint32_t CPGET2ND(const cp_item_type* cp, int index) { return cp[index].u & 0xFFFF; }

void checkIndex(ClassClass* cb, int index) { JIT_CHECK(index >= 1 && index < cb->constantpool_count); }

const char* utf8At(ClassClass* cb, uint32_t index) {
  checkIndex(cb, int(index));
  JIT_CHECK(jvm::cp_tag(cb->constantpool, int(index)) == jvm::CONSTANT_Utf8);
  return cb->constantpool[index].cp;
}

struct reference_names {
  const char* className;
  const char* name;
  const char* signature;
};

// Holds the class's monitor and, inside it, the machine's class-table lock:
// the machine resolves entries under that lock, overwriting an entry's
// index word with its result, so an unresolved entry is read only while it
// cannot change.
class unresolved_entries_held {
 public:
  unresolved_entries_held(ClassClass* cb, ExecEnv* ee) : cb_(cb), ee_(ee) {
    jvmMonitorEnter(ee_, cb_);
    jvmSysmonEnter(ee_, jvmClassTableLock());
  }
  ~unresolved_entries_held() {
    jvmSysmonExit(ee_, jvmClassTableLock());
    jvmMonitorExit(ee_, cb_);
  }
  unresolved_entries_held(const unresolved_entries_held&) = delete;
  unresolved_entries_held& operator=(const unresolved_entries_held&) = delete;

 private:
  ClassClass* cb_;
  ExecEnv* ee_;
};

// Reads a reference of one of the accepted tags, from its resolved block
// or, with the entries held, from its class and name-and-type entries.
reference_names readReference(ClassClass* cb, ExecEnv* ee, int index, uint8_t tagA, uint8_t tagB) {
  checkIndex(cb, index);
  cp_item_type* cp = cb->constantpool;
  uint8_t tag = jvm::cp_tag(cp, index);
  JIT_CHECK(tag == tagA || tag == tagB);
  auto fromBlock = [&] {
    jvm::fieldblock* fb = cp[index].fb;
    return reference_names{fb->clazz->name, fb->name, fb->signature};
  };
  if (jvm::cp_resolved(cp, index)) return fromBlock();
  unresolved_entries_held held(cb, ee);
  if (jvm::cp_resolved(cp, index)) return fromBlock();
  reference_names names{};
  uint32_t classIndex = CPGET1ST(cp, index);
  checkIndex(cb, int(classIndex));
  JIT_CHECK(jvm::cp_tag(cp, int(classIndex)) == jvm::CONSTANT_Class);
  if (jvm::cp_resolved(cp, int(classIndex))) {
    JIT_CHECK(cp[classIndex].clazz != nullptr);
    names.className = cp[classIndex].clazz->name;
  } else {
    names.className = utf8At(cb, CPGET2ND(cp, int(classIndex)));
  }
  uint32_t nat = CPGET2ND(cp, index);
  checkIndex(cb, int(nat));
  JIT_CHECK(jvm::cp_tag(cp, int(nat)) == jvm::CONSTANT_NameAndType);
  names.name = utf8At(cb, CPGET1ST(cp, int(nat)));
  names.signature = utf8At(cb, CPGET2ND(cp, int(nat)));
  return names;
}

reference_names readField(ClassClass* cb, ExecEnv* ee, int index) {
  return readReference(cb, ee, index, jvm::CONSTANT_Fieldref, jvm::CONSTANT_Fieldref);
}
reference_names readMethod(ClassClass* cb, ExecEnv* ee, int index) {
  return readReference(cb, ee, index, jvm::CONSTANT_Methodref, jvm::CONSTANT_InterfaceMethodref);
}

int chainOf(const cp_item_type* slot) { return int((uintptr_t(slot) >> 4) & 7); }

void enter(prt_table* table, void** chains, cp_item_type* slot, const reference_names& names) {
  if (!table->pool) table->pool = jit_wmem_create(0, 0);
  // No work memory for the table: the compile is abandoned, not the process.
  if (!table->pool) jit_work_memory_exhausted();
  auto* info = static_cast<miurinfo*>(wmem_alloc(static_cast<w_pool_ctrl*>(table->pool), sizeof(miurinfo)));
  JIT_CHECK(info != nullptr);
  info->slot = slot;
  info->className = names.className;
  info->memberName = names.name;
  info->signature = names.signature;
  void*& head = chains[chainOf(slot)];
  info->next = static_cast<miurinfo*>(head);
  head = info;
}

miurinfo* lookup(void* const* chains, const cp_item_type* slot) {
  for (auto* info = static_cast<miurinfo*>(chains[chainOf(slot)]); info; info = info->next)
    if (info->slot == slot) return info;
  return nullptr;
}

bool isSignatureType(char c) { return c && strchr("VBCISZ[LJFD", c) != nullptr; }

}  // namespace

char cp_field_sigtype(ClassClass* cb, ExecEnv* ee, int index) {
  reference_names names = readField(cb, ee, index);
  jit_debug_printf("*** FIELD INFO: return_TYPR=%c\n", names.signature[0]);
  return names.signature[0];
}

const char* cp_field_signature(ClassClass* cb, ExecEnv* ee, int index) {
  reference_names names = readField(cb, ee, index);
  jit_debug_printf("*** FIELD INFO: return_TYPE=%s\n", names.signature);
  return names.signature;
}

const char* cp_nat_signature(ClassClass* cb, ExecEnv* ee, int natIndex) {
  checkIndex(cb, natIndex);
  JIT_CHECK(jvm::cp_tag(cb->constantpool, natIndex) == jvm::CONSTANT_NameAndType);
  jvmMonitorEnter(ee, cb);
  const char* descriptor = utf8At(cb, CPGET2ND(cb->constantpool, natIndex));
  jvmMonitorExit(ee, cb);
  return descriptor;
}

void cp_member_names(ClassClass* cb, ExecEnv* ee, int index, const char** name, const char** signature,
                     const char** className) {
  uint8_t tag = jvm::cp_tag(cb->constantpool, index);
  reference_names names = tag == jvm::CONSTANT_Fieldref ? readField(cb, ee, index) : readMethod(cb, ee, index);
  *name = names.name;
  *signature = names.signature;
  *className = names.className;
}

void cp_fieldref_names(ClassClass* cb, ExecEnv* ee, int index, const char** className, const char** name,
                       const char** signature) {
  reference_names names = readField(cb, ee, index);
  *className = names.className;
  *name = names.name;
  *signature = names.signature;
}

void cp_methodref_names(ClassClass* cb, ExecEnv* ee, int index, const char** className, const char** name,
                        const char** signature) {
  reference_names names = readMethod(cb, ee, index);
  *className = names.className;
  *name = names.name;
  *signature = names.signature;
}

void preresolve_table_clear(prt_table* table) { memset(table, 0, sizeof *table); }

void preresolve_table_free(prt_table* table) {
  if (table->pool) jit_wmem_destroy(static_cast<w_pool_ctrl*>(table->pool));
  table->pool = nullptr;
}

void prescan_fieldref(ClassClass* cb, ExecEnv* ee, int index, prt_table* table) {
  reference_names names = readField(cb, ee, index);
  enter(table, table->fieldChains, &cb->constantpool[index], names);
}

void prescan_methodref(ClassClass* cb, ExecEnv* ee, int index, prt_table* table, const char** className,
                       const char** name, const char** signature) {
  reference_names names = readMethod(cb, ee, index);
  enter(table, table->methodChains, &cb->constantpool[index], names);
  *className = names.className;
  *name = names.name;
  *signature = names.signature;
}

const char* resolver_get_field_signature(ClassClass* cb, int index, prt_table* table, bool prescan) {
  checkIndex(cb, index);
  cp_item_type* cp = cb->constantpool;
  JIT_CHECK(jvm::cp_tag(cp, index) == jvm::CONSTANT_Fieldref);
  if (jvm::cp_resolved(cp, index)) return cp[index].fb->signature;
  miurinfo* info = lookup(table->fieldChains, &cp[index]);
  if (!info) {
    JIT_CHECK(prescan);
    return nullptr;
  }
  return info->signature;
}

char resolver_get_field_sigtype(ClassClass* cb, int index, prt_table* table, bool prescan) {
  const char* signature = resolver_get_field_signature(cb, index, table, prescan);
  return signature ? signature[0] : 0;
}

int resolver_get_method_names(ClassClass* cb, int index, prt_table* table, bool prescan, const char** name,
                              const char** signature, const char** className) {
  checkIndex(cb, index);
  cp_item_type* cp = cb->constantpool;
  uint8_t tag = jvm::cp_tag(cp, index);
  JIT_CHECK(tag == jvm::CONSTANT_Methodref || tag == jvm::CONSTANT_InterfaceMethodref);
  if (jvm::cp_resolved(cp, index)) {
    methodblock* mb = cp[index].mb;
    *name = mb->fb.name;
    *signature = mb->fb.signature;
    *className = mb->fb.clazz->name;
    return 0;
  }
  miurinfo* info = lookup(table->methodChains, &cp[index]);
  if (!info) {
    JIT_CHECK(prescan);
    *name = *signature = *className = nullptr;
    return 1;
  }
  *name = info->memberName;
  *signature = info->signature;
  *className = info->className;
  return 0;
}

int cp_field_may_be_volatile(ClassClass* cb, int index) {
  checkIndex(cb, index);
  cp_item_type* cp = cb->constantpool;
  if (!jvm::cp_resolved(cp, index)) return 1;
  JIT_CHECK(jvm::cp_tag(cp, index) == jvm::CONSTANT_Fieldref);
  return (cp[index].fb->access & jvm::ACC_VOLATILE) ? 1 : 0;
}

uint32_t sig_args_size(methodinformation*, const char* signature) {
  JIT_CHECK(signature[0] == '(');
  uint32_t words = 0;
  const char* p = signature + 1;
  while (*p != ')') {
    JIT_CHECK(*p != 0 && *p != 'V');
    if (*p == 'J' || *p == 'D') {
      words += 2;
      ++p;
      continue;
    }
    while (*p == '[') ++p;
    if (*p == 'L') {
      p = strchr(p, ';');
      JIT_CHECK(p != nullptr);
    }
    JIT_CHECK(*p != 0);
    ++p;
    ++words;
  }
  jit_code_printf("sig=%s, ", signature);
  jit_code_printf("size=%d\n", int(words));
  return words & 0xFFFF;
}

uint32_t sig_return_type(const char* signature) {
  JIT_CHECK(signature[0] == '(');
  const char* close = strchr(signature, ')');
  JIT_CHECK(close != nullptr && isSignatureType(close[1]));
  return uint8_t(close[1]);
}

int cb_is_superclass_of(ClassClass* a, ClassClass* b) {
  if (a == b) return 1;
  if (!b->super_name) return 0;
  ClassClass* k = b->superclass;
  while (k && k->superclass && k != a && k != b) k = k->superclass;
  return k == a && a->superclass ? 1 : 0;
}

ClassClass* well_known_class(const char* className) {
  static const char* const names[] = {"Class", "Object", "String", "Throwable", "Exception", "RuntimeException"};
  if (strncmp(className, "java/lang/", 10) != 0) return nullptr;
  for (int i = 0; i < 6; ++i)
    if (strcmp(className + 10, names[i]) == 0)
      return *reinterpret_cast<ClassClass**>(uintptr_t(gInterface.lv[jvm::LV_CLASS_CLASS + i]));
  return nullptr;
}

int cp_is_method_of(ClassClass* caller, int index, const char* className, const char* name, const char* signature,
                    ExecEnv* ee) {
  checkIndex(caller, index);
  cp_item_type* cp = caller->constantpool;
  if (jvm::cp_resolved(cp, index)) return 1;
  if (jvm::cp_tag(cp, index) != jvm::CONSTANT_Methodref) return 0;
  ClassClass* cb = well_known_class(className);
  if (!cb) return 0;
  methodblock* found = nullptr;
  for (int i = 0; i < cb->methods_count && !found; ++i) {
    methodblock* mb = &cb->methods[i];
    if (mb->fb.name[0] == name[0] && mb->fb.signature[0] == signature[0] && strcmp(mb->fb.name, name) == 0 &&
        strcmp(mb->fb.signature, signature) == 0)
      found = mb;
  }
  if (!found) return 0;
  if (jvm::cp_resolved(cp, index)) return 1;
  unresolved_entries_held held(caller, ee);
  if (!jvm::cp_resolved(cp, index)) {
    JIT_CHECK(cp[0].type != nullptr && index >= 0 && index <= 65535);
    cp[index].mb = found;
    jvm::cp_mark_resolved(cp, index);
  }
  return 1;
}

void monitor_exit_with_frame(void* object, ExecEnv* ee, void* frameValue, void* position) {
  jvm::jit_last_frame record;
  jlf_push(ee, &record, position, frameValue);
  lvEntry<int(ExecEnv*, void*)>(jvm::LV_MONITOR_EXIT)(ee, object);
  jlf_pop(ee, &record);
}

}  // namespace torvane
