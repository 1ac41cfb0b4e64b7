// Compile-time reading of constant-pool references: names and signatures of
// field and method references straight from the pool, the pre-resolution
// table filled before the compile lock is taken, signature helpers and a
// few well-known classes.
#pragma once

#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

struct methodinformation;

// One pre-scanned reference (20 bytes from the table's pool).
struct miurinfo {
  miurinfo* next;
  jvm::cp_item_type* slot;
  const char* className;
  const char* memberName;
  const char* signature;
};
static_assert(sizeof(miurinfo) == 20);

char cp_field_sigtype(ClassClass* cb, ExecEnv* ee, int index);
const char* cp_field_signature(ClassClass* cb, ExecEnv* ee, int index);
const char* cp_nat_signature(ClassClass* cb, ExecEnv* ee, int natIndex);
void cp_member_names(ClassClass* cb, ExecEnv* ee, int index, const char** name, const char** signature,
                     const char** className);
void cp_fieldref_names(ClassClass* cb, ExecEnv* ee, int index, const char** className, const char** name,
                       const char** signature);
void cp_methodref_names(ClassClass* cb, ExecEnv* ee, int index, const char** className, const char** name,
                        const char** signature);

void preresolve_table_clear(prt_table* table);
void preresolve_table_free(prt_table* table);
void prescan_fieldref(ClassClass* cb, ExecEnv* ee, int index, prt_table* table);
void prescan_methodref(ClassClass* cb, ExecEnv* ee, int index, prt_table* table, const char** className,
                       const char** name, const char** signature);

char resolver_get_field_sigtype(ClassClass* cb, int index, prt_table* table, bool prescan);
const char* resolver_get_field_signature(ClassClass* cb, int index, prt_table* table, bool prescan);
int resolver_get_method_names(ClassClass* cb, int index, prt_table* table, bool prescan, const char** name,
                              const char** signature, const char** className);

int cp_field_may_be_volatile(ClassClass* cb, int index);
uint32_t sig_args_size(methodinformation* minfo, const char* signature);
uint32_t sig_return_type(const char* signature);
int cb_is_superclass_of(ClassClass* a, ClassClass* b);
int cp_is_method_of(ClassClass* caller, int index, const char* className, const char* name, const char* signature,
                    ExecEnv* ee);
ClassClass* well_known_class(const char* className);
void monitor_exit_with_frame(void* object, ExecEnv* ee, void* frameValue, void* position);

}  // namespace torvane
