// The run-time helpers of compiled code that are ordinary functions
// (allocation, casts, instance tests, class initialisation), the helper
// table, the address questions the machine asks about compiled code and the
// small callbacks attachment writes into the link vector.
#pragma once

#include "jit/torvane/vm/jit_interface.h"

namespace torvane {

int PCinCompiledCode(void* address, methodblock* mb);
void* CompiledCodePC(void* frame, methodblock* mb);
int callback_answer_zero();
int callback_answer_minus_one();
void callback_nothing();

constexpr int kHelperSlots = 158;
// The slot of compile control's compile of a method called from compiled
// code, which compile control fills when the library loads.
constexpr int kHelperFastCompile = 17;

// The helper table compiled code calls through (slot n holds helper n; a
// slot whose helper is not part of the library yet holds 0), preceded by
// the floating-point constants of compiled code (gates.cpp), and the names
// of the slots for the code listing.
extern "C" uint32_t jit_helper_table[kHelperSlots];
extern const char* const jit_helper_names[kHelperSlots];

// The current environment as hand-written code finds it: the word just
// below the thread's newest exception-registration record.
extern "C" ExecEnv* jit_current_env();

extern "C" {
void* ofs_jit_newobject(ClassClass* cb, void* frameValue, void* position);
void* jit_new_with_checks(int index, uint32_t ignored, jvm::cp_item_type* cp, ClassClass* current, void* frameValue,
                          void* position);
void* ofs_jit_newarray(int typeCode, int32_t length, void* frameValue, void* position);
// Raises ArrayStoreException for a refused object, named by its class as
// the interpreter names it; answers 0.
void* jit_array_store_error(void* object, void* frameValue, void* position);
void* ofs_jit_anewarray(int index, int32_t length, ClassClass* caller, void* frameValue, void* position);
void* ofs_jit_anewarray_quick(int index, int32_t length, ClassClass* caller, void* frameValue, void* position);
void* ofs_jit_multianewarray(int index, int dimensions, jvm::cp_item_type* pool, int32_t* optop, void* frameValue,
                             void* position);
void* ofs_jit_multianewarray_quick(int index, int dimensions, jvm::cp_item_type* pool, int32_t* optop, void* frameValue,
                                   void* position);
int ofs_jit_is_instance_of(void* object, ClassClass* cb);
int ofs_jit_checkcast(void* object, ClassClass* cb, void* frameValue, void* position);
int ofs_daru_exe_static_init(ClassClass* cb, void* frameValue, void* position);
// The class entry of a constant pool resolved for the class gates (with the
// caller marked); 0 with an exception pending.
ClassClass* jit_gate_resolve_class(jvm::cp_item_type* cp, int index, void* frameValue, void* position);
}

}  // namespace torvane
