// Address questions and link-vector callbacks.
#include "jit/torvane/vm/jitrt.h"

#include "jit/torvane/vm/arraycopy.h"
#include "jit/torvane/vm/field_sites.h"
#include "jit/torvane/vm/fpswitch.h"
#include "jit/torvane/vm/frame_operations.h"
#include "jit/torvane/vm/gates.h"
#include "jit/torvane/vm/invoke_binding.h"
#include "jit/torvane/vm/invoke_sites.h"
#include "jit/torvane/vm/jit_compctrl.h"
#include "jit/torvane/vm/jit_debug.h"
#include "jit/torvane/vm/longarith.h"
#include "jit/torvane/vm/monitors.h"
#include "jit/torvane/vm/register_committed_code.h"
#include "jit/torvane/vm/throwers.h"

#include <cstring>
#include <string>

namespace torvane {

int PCinCompiledCode(void* address, methodblock* mb) {
  committed_code* cc = find_committed_code(address);
  bool found = cc && cc->mb == mb;
  jit_rt_printf("PCinCompiledCode: pc=%8x, code=%8x, mb=%s/%s is %s\n", unsigned(uintptr_t(address)),
                unsigned(uintptr_t(mb->CompiledCode)), mb->fb.clazz->name, mb->fb.name, found ? "FOUND" : "NOT FOUND");
  return found ? 1 : 0;
}

void* CompiledCodePC(void* frame, methodblock* mb) {
  void* pc = static_cast<void**>(frame)[6];
  jit_rt_printf("CompiledCodePC: frame=%8x, mb=%s/%s, ret=%8x\n", unsigned(uintptr_t(frame)), mb->fb.clazz->name,
                mb->fb.name, unsigned(uintptr_t(pc)));
  return pc;
}

namespace {

using jvm::cp_item_type;

constexpr int kHelperNewObject = 20;

void raise(ExecEnv* ee, const char* className, const char* message) {
  lvEntry<void(ExecEnv*, const char*, const char*)>(jvm::LV_RAISE_ERROR)(ee, className, message);
}

// The exception names the length, as the interpreter's does.
void raiseNegativeSize(ExecEnv* ee, int32_t length) {
  char text[16];
  snprintf(text, sizeof text, "%d", int(length));
  raise(ee, "java/lang/NegativeArraySizeException", text);
}

ClassClass* classOfObject(void* object) {
  auto* mt = static_cast<jvm::MethodTable*>(static_cast<jvm::HObject*>(object)->methods);
  return mt->classdescriptor;
}

// An object's text for the traces: a String's characters, else its class.
const char* objectText(void* object, char* buffer, size_t size) {
  if (!object) return "NULL";
  ClassClass* stringClass = *reinterpret_cast<ClassClass**>(uintptr_t(gInterface.lv[jvm::LV_CLASS_STRING]));
  if (!jvm::obj_is_array(object) && classOfObject(object) == stringClass) {
    if (const char* text = jvmStringText(object)) return text;
  }
  snprintf(buffer, size, "%s", jvm::obj_is_array(object) ? "array" : classOfObject(object)->name);
  return buffer;
}

const char* currentMethodName(ExecEnv* ee) {
  return ee->current_frame && ee->current_frame->current_method ? ee->current_frame->current_method->fb.name : "?";
}

void externalName(const char* name, char* buffer, int size) {
  lvEntry<void(const char*, char*, int)>(jvm::LV_EXTERNAL_NAME)(name, buffer, size);
}

// Resolves a class entry of a constant pool (with initialisation); false
// with an exception pending.
bool resolveClassEntry(cp_item_type* cp, int index, ExecEnv* ee, void* frameValue, void* position) {
  if (jvm::cp_resolved(cp, index)) return true;
  helper_frame frame(ee, frameValue, position);
  lvEntry<int(cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(cp, index, ee, 128, 1);
  return !jvm::exceptionOccurred(ee);
}

const char* typeLetter(int typeCode) {
  switch (typeCode) {
    case jvm::T_BOOLEAN: return "Z";
    case jvm::T_CHAR: return "C";
    case jvm::T_FLOAT: return "F";
    case jvm::T_DOUBLE: return "D";
    case jvm::T_BYTE: return "B";
    case jvm::T_SHORT: return "S";
    case jvm::T_INT: return "I";
    case jvm::T_LONG: return "J";
    default: return "?";
  }
}

}  // namespace

extern "C" {

void* ofs_jit_newobject(ClassClass* cb, void* frameValue, void* position) {
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  void* object = lvEntry<void*(ExecEnv*, ClassClass*)>(jvm::LV_ALLOC_OBJECT)(ee, cb);
  if (!object) {
    char name[128];
    externalName(cb->name, name, int(sizeof name));
    raise(ee, "java/lang/OutOfMemoryError", name);
    return nullptr;
  }
  char text[128];
  jit_rt_printf("\tObjAlloc %s %s => %s (0x%x)\n", cb->name, currentMethodName(ee), objectText(object, text, sizeof text),
                unsigned(uintptr_t(object)));
  return object;
}

void* jit_new_with_checks(int index, uint32_t, cp_item_type* cp, ClassClass* current, void* frameValue,
                          void* position) {
  JIT_CHECK(position != nullptr);
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  bool ready = jvm::cp_resolved(cp, index) && (cp[index].clazz->flags & jvm::CCF_Linked);
  if (!ready) {
    lvEntry<int(cp_item_type*, int, ExecEnv*, uint32_t, int)>(jvm::LV_RESOLVE_CONSTANT)(cp, index, ee, 128, 1);
    if (jvm::exceptionOccurred(ee)) return nullptr;
  }
  ClassClass* cb = cp[index].clazz;
  if (cb->access & (jvm::ACC_INTERFACE | jvm::ACC_ABSTRACT)) {
    raise(ee, "java/lang/InstantiationError", cb->name);
    return nullptr;
  }
  if (!lvEntry<int(ClassClass*, ClassClass*, int)>(jvm::LV_ACCESS_CHECK)(current, cb, 1)) {
    raise(ee, "java/lang/IllegalAccessError", cb->name);
    return nullptr;
  }
  if (!(cb->flags & jvm::CCF_Initialized)) lvEntry<int(ClassClass*)>(jvm::LV_INIT_CLASS)(cb);
  if (jvm::exceptionOccurred(ee)) return nullptr;
  void* object = ofs_jit_newobject(cb, frameValue, position);
  char text[128];
  if (object)
    jit_rt_printf("\tnew %s => %s (0x%x)\n", cb->name, objectText(object, text, sizeof text), unsigned(uintptr_t(object)));
  return object;
}

// An object's class name as Java code sees it ("java.lang.String"): an
// array's is its descriptor ("[I", "[Ljava.lang.String;").
static std::string externalClassName(void* object) {
  std::string name;
  if (!jvm::obj_is_array(object)) {
    name = classOfObject(object)->name;
  } else if (jvm::obj_type_code(object) == jvm::T_CLASS) {
    const ClassClass* element = jvm::array_elem_class(object);
    name = element->name[0] == '[' ? std::string("[") + element->name : std::string("[L") + element->name + ";";
  } else {
    static const char kCodes[] = "????ZCFDBSIJ";
    const int code = jvm::obj_type_code(object);
    name = std::string("[") + (code >= 4 && code <= 11 ? kCodes[code] : '?');
  }
  char text[256];
  externalName(name.c_str(), text, int(sizeof text));
  return text;
}

void* jit_array_store_error(void* object, void* frameValue, void* position) {
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  raise(ee, "java/lang/ArrayStoreException", externalClassName(object).c_str());
  return nullptr;
}

void* ofs_jit_newarray(int typeCode, int32_t length, void* frameValue, void* position) {
  ExecEnv* ee = jit_current_env();
  uint32_t size = length >= 0 ? lvEntry<uint32_t(int, int)>(jvm::LV_ARRAY_BODY_SIZE)(typeCode, length) : 0;
  helper_frame frame(ee, frameValue, position);
  if (length < 0) {
    raiseNegativeSize(ee, length);
    return nullptr;
  }
  JIT_CHECK(typeCode >= jvm::T_CLASS && typeCode < 16);
  void* array = lvEntry<void*(ExecEnv*, int, int)>(jvm::LV_ALLOC_ARRAY)(ee, typeCode, length);
  if (!array) {
    jit_rt_printf("\tnewarray %d %d : OutOfMemoryError\n", length, int(size));
    if (!jvm::exceptionOccurred(ee)) raise(ee, "java/lang/OutOfMemoryError", nullptr);
    return nullptr;
  }
  char text[128];
  jit_rt_printf("\tnewarray %d %d => %s (0x%x)\n", length, int(size), objectText(array, text, sizeof text),
                unsigned(uintptr_t(array)));
  return array;
}

void* ofs_jit_anewarray(int index, int32_t length, ClassClass* caller, void* frameValue, void* position) {
  ExecEnv* ee = jit_current_env();
  if (!resolveClassEntry(caller->constantpool, index, ee, frameValue, position)) return nullptr;
  return ofs_jit_anewarray_quick(index, length, caller, frameValue, position);
}

void* ofs_jit_anewarray_quick(int index, int32_t length, ClassClass* caller, void* frameValue, void* position) {
  ExecEnv* ee = jit_current_env();
  ClassClass* element = caller->constantpool[index].clazz;
  helper_frame frame(ee, frameValue, position);
  jit_rt_printf("\tEntering anewarray(_quick) array_cb=%s size=%d\n", element->name, length);
  if (length < 0) {
    raiseNegativeSize(ee, length);
    return nullptr;
  }
  void* array = lvEntry<void*(ExecEnv*, int, int)>(jvm::LV_ALLOC_ARRAY)(ee, jvm::T_CLASS, length);
  if (!array) {
    if (!jvm::exceptionOccurred(ee)) raise(ee, "java/lang/OutOfMemoryError", nullptr);
    return nullptr;
  }
  jvm::array_elem_class(array) = element;
  char text[128];
  jit_rt_printf("\tanewarray(_quick) %s[%d] => %s (0x%x)\n", element->name, length, objectText(array, text, sizeof text),
                unsigned(uintptr_t(array)));
  return array;
}

void* ofs_jit_multianewarray(int index, int dimensions, jvm::cp_item_type* pool, int32_t* optop, void* frameValue,
                             void* position) {
  ExecEnv* ee = jit_current_env();
  jit_rt_printf("\tmultianewarray ee=%x, index=%d, dim=%d, optop=%x\n", unsigned(uintptr_t(ee)), index, dimensions,
                unsigned(uintptr_t(optop)));
  if (!resolveClassEntry(pool, index, ee, frameValue, position)) return nullptr;
  return ofs_jit_multianewarray_quick(index, dimensions, pool, optop, frameValue, position);
}

void* ofs_jit_multianewarray_quick(int index, int dimensions, jvm::cp_item_type* pool, int32_t* optop, void* frameValue,
                                   void* position) {
  ExecEnv* ee = jit_current_env();
  ClassClass* arrayClass = pool[index].clazz;
  helper_frame frame(ee, frameValue, position);
  jit_rt_printf("\tmultianewarray(_quick) ee=%x, array_cb=%s, dim=%d, optop=%x\n", unsigned(uintptr_t(ee)),
                arrayClass->name, dimensions, unsigned(uintptr_t(optop)));
  JIT_CHECK(dimensions >= 1 && dimensions <= 255);
  // The first dimension lies deepest on the operand stack; the machine
  // takes the lengths outermost first at increasing addresses.
  int32_t lengths[255];
  for (int i = 0; i < dimensions; ++i) {
    lengths[i] = optop[dimensions - 1 - i];
    jit_rt_printf("dim[%i]=%d,", i, lengths[i]);
    if (lengths[i] < 0) {
      raiseNegativeSize(ee, lengths[i]);
      return nullptr;
    }
  }
  void* array = lvEntry<void*(int, ClassClass*, int32_t*)>(jvm::LV_ALLOC_MULTI_ARRAY)(dimensions, arrayClass, lengths);
  if (!array) {
    if (!jvm::exceptionOccurred(ee)) raise(ee, "java/lang/OutOfMemoryError", nullptr);
    return nullptr;
  }
  char text[128];
  jit_rt_printf("\tmultianewarray_quick %s, dimensions %d => %s\n", arrayClass->name, dimensions,
                objectText(array, text, sizeof text));
  return array;
}

int ofs_jit_is_instance_of(void* object, ClassClass* cb) {
  if (!object) {
    jit_rt_printf("\t%s is_instance_of %s\n", "NULL", cb->name);
    return 0;
  }
  if (jvm::obj_is_array(object)) {
    int type = jvm::obj_type_code(object);
    jit_rt_printf("\t%s is_instance_of %s\n", type == jvm::T_CLASS ? jvm::array_elem_class(object)->name : typeLetter(type),
                  cb->name);
  } else {
    jit_rt_printf("\t%s is_instance_of %s\n", classOfObject(object)->name, cb->name);
  }
  return lvEntry<int(void*, ClassClass*, ExecEnv*)>(jvm::LV_IS_INSTANCE)(object, cb, jit_current_env());
}

int ofs_jit_checkcast(void* object, ClassClass* cb, void* frameValue, void* position) {
  if (!object) return 1;
  ExecEnv* ee = jit_current_env();
  if (int result = lvEntry<int(void*, ClassClass*, ExecEnv*)>(jvm::LV_IS_INSTANCE)(object, cb, ee)) {
    jit_rt_printf("\tcheckcast %s from %x\n", cb->name, unsigned(uintptr_t(object)));
    return result;
  }
  helper_frame frame(ee, frameValue, position);
  // The interpreter's text: "java.lang.Integer cannot be cast to java.lang.String".
  char target[256];
  externalName(cb->name, target, int(sizeof target));
  raise(ee, "java/lang/ClassCastException", (externalClassName(object) + " cannot be cast to " + target).c_str());
  return 0;
}

ClassClass* jit_gate_resolve_class(cp_item_type* cp, int index, void* frameValue, void* position) {
  return resolveClassEntry(cp, index, jit_current_env(), frameValue, position) ? cp[index].clazz : nullptr;
}

int ofs_daru_exe_static_init(ClassClass* cb, void* frameValue, void* position) {
  JIT_CHECK(position != nullptr);
  ExecEnv* ee = jit_current_env();
  helper_frame frame(ee, frameValue, position);
  return lvEntry<int(ClassClass*)>(jvm::LV_INIT_CLASS)(cb);
}

}  // extern "C"

asm(R"(
    .text
    .intel_syntax noprefix
    .globl jit_current_env
    .type jit_current_env, @function
jit_current_env:
    mov eax, fs:[0]
    mov eax, [eax-4]
    ret
    .size jit_current_env, .-jit_current_env
    .att_syntax prefix
)");

template <typename F>
constexpr uint32_t helperAddress(F* fn) {
  return uint32_t(uintptr_t(reinterpret_cast<void*>(fn)));
}

const char* const jit_helper_names[kHelperSlots] = {
    "ofs_ldc",
    "ofs_lookupswitch",
    "ofs_getstatic",
    "ofs_putstatic",
    "ofs_getfield",
    "ofs_putfield",
    "ofs_invokevirtual",
    "ofs_invokenonvirtual",
    "ofs_invokestatic",
    "ofs_invokeinterface",
    "ofs_new",
    "ofs_checkcast",
    "ofs_instanceof",
    "ofs_invokeinterface_quick",
    "ofs_new_quick",
    "ofs_checkcast_quick",
    "ofs_instanceof_quick",
    "ofs_jit_fast_compile",
    "ofs_jit_is_instance_of",
    "ofs_jit_checkcast",
    "ofs_jit_newobject",
    "ofs_jit_newarray",
    "ofs_jit_anewarray",
    "ofs_jit_anewarray_quick",
    "ofs_jit_multianewarray",
    "ofs_jit_multianewarray_quick",
    "ofs_ll_mul",
    "ofs_ll_div",
    "ofs_ll_rem",
    "ofs_li_div",
    "ofs_li_rem",
    "ofs_powerof",
    "ofs_logof",
    "ofs_expof",
    "ofs_maxof",
    "ofs_minof",
    "ofs_floorof",
    "ofs_ceilof",
    "ofs_get_correct_f2i",
    "ofs_get_invokeinterf_mb_and_set_guess",
    "ofs_athrow",
    "ofs_exc_abstractmethod",
    "ofs_exc_array_outofbounds",
    "ofs_exc_arraystore",
    "ofs_exc_checkcast",
    "ofs_exc_getputfield",
    "ofs_exc_getputstatic",
    "ofs_exc_incompatible_class_change_field",
    "ofs_exc_incompatible_class_change_static",
    "ofs_exc_incompatible_class_change_invokevirtual",
    "ofs_exc_incompatible_class_change_invokestatic",
    "ofs_exc_incompatible_class_change_invokeinterface",
    "ofs_exc_interface_found",
    "ofs_exc_invokeinterface",
    "ofs_exc_invokestatic",
    "ofs_exc_invokevirtual",
    "ofs_exc_linkerror",
    "ofs_exc_null_pointer",
    "ofs_exc_thrown",
    "ofs_exc_div0",
    "ofs_exc_negative_arraysize",
    "ofs_exc_outof_memory",
    "ofs_exc_illegal_access",
    "ofs_enter_sync_method_int01_fp0",
    "ofs_enter_sync_method_int2_fp0",
    "ofs_enter_sync_method_int3_fp0",
    "ofs_enter_sync_method_int01_fp1",
    "ofs_enter_sync_method_int2_fp1",
    "ofs_enter_sync_method_int3_fp1",
    "ofs_enter_sync_method_int01_fp2",
    "ofs_enter_sync_method_int2_fp2",
    "ofs_enter_sync_method_int3_fp2",
    "ofs_enter_sync_method_int01_fp3",
    "ofs_enter_sync_method_int2_fp3",
    "ofs_enter_sync_method_int3_fp3",
    "ofs_enter_sync_method_int01_fp4",
    "ofs_enter_sync_method_int2_fp4",
    "ofs_enter_sync_method_int3_fp4",
    "ofs_enter_sync_method_with_try_int01_fp0",
    "ofs_enter_sync_method_with_try_int2_fp0",
    "ofs_enter_sync_method_with_try_int3_fp0",
    "ofs_enter_sync_method_with_try_int01_fp1",
    "ofs_enter_sync_method_with_try_int2_fp1",
    "ofs_enter_sync_method_with_try_int3_fp1",
    "ofs_enter_sync_method_with_try_int01_fp2",
    "ofs_enter_sync_method_with_try_int2_fp2",
    "ofs_enter_sync_method_with_try_int3_fp2",
    "ofs_enter_sync_method_with_try_int01_fp3",
    "ofs_enter_sync_method_with_try_int2_fp3",
    "ofs_enter_sync_method_with_try_int3_fp3",
    "ofs_enter_sync_method_with_try_int01_fp4",
    "ofs_enter_sync_method_with_try_int2_fp4",
    "ofs_enter_sync_method_with_try_int3_fp4",
    "ofs_enter_sync_method_mp_int01_fp0",
    "ofs_enter_sync_method_mp_int2_fp0",
    "ofs_enter_sync_method_mp_int3_fp0",
    "ofs_enter_sync_method_mp_int01_fp1",
    "ofs_enter_sync_method_mp_int2_fp1",
    "ofs_enter_sync_method_mp_int3_fp1",
    "ofs_enter_sync_method_mp_int01_fp2",
    "ofs_enter_sync_method_mp_int2_fp2",
    "ofs_enter_sync_method_mp_int3_fp2",
    "ofs_enter_sync_method_mp_int01_fp3",
    "ofs_enter_sync_method_mp_int2_fp3",
    "ofs_enter_sync_method_mp_int3_fp3",
    "ofs_enter_sync_method_mp_int01_fp4",
    "ofs_enter_sync_method_mp_int2_fp4",
    "ofs_enter_sync_method_mp_int3_fp4",
    "ofs_enter_sync_method_mp_with_try_int01_fp0",
    "ofs_enter_sync_method_mp_with_try_int2_fp0",
    "ofs_enter_sync_method_mp_with_try_int3_fp0",
    "ofs_enter_sync_method_mp_with_try_int01_fp1",
    "ofs_enter_sync_method_mp_with_try_int2_fp1",
    "ofs_enter_sync_method_mp_with_try_int3_fp1",
    "ofs_enter_sync_method_mp_with_try_int01_fp2",
    "ofs_enter_sync_method_mp_with_try_int2_fp2",
    "ofs_enter_sync_method_mp_with_try_int3_fp2",
    "ofs_enter_sync_method_mp_with_try_int01_fp3",
    "ofs_enter_sync_method_mp_with_try_int2_fp3",
    "ofs_enter_sync_method_mp_with_try_int3_fp3",
    "ofs_enter_sync_method_mp_with_try_int01_fp4",
    "ofs_enter_sync_method_mp_with_try_int2_fp4",
    "ofs_enter_sync_method_mp_with_try_int3_fp4",
    "ofs_exit_sync_method",
    "ofs_exit_sync_method_int",
    "ofs_exit_sync_method_long",
    "ofs_exit_sync_method_fp",
    "ofs_exit_sync_method_with_try",
    "ofs_exit_sync_method_with_try_int",
    "ofs_exit_sync_method_with_try_long",
    "ofs_exit_sync_method_with_try_fp",
    "ofs_exit_sync_method_mp",
    "ofs_exit_sync_method_mp_int",
    "ofs_exit_sync_method_mp_long",
    "ofs_exit_sync_method_mp_fp",
    "ofs_exit_sync_method_mp_with_try",
    "ofs_exit_sync_method_mp_with_try_int",
    "ofs_exit_sync_method_mp_with_try_long",
    "ofs_exit_sync_method_mp_with_try_fp",
    "ofs_system_arraycopy_1byte",
    "ofs_system_arraycopy_2byte",
    "ofs_system_arraycopy_4byte",
    "ofs_system_arraycopy_8byte",
    "ofs_system_arraycopy_1byte_r",
    "ofs_system_arraycopy_2byte_r",
    "ofs_system_arraycopy_4byte_r",
    "ofs_system_arraycopy_8byte_r",
    "ofs_gate_code",
    "ofs_bp_gate_code",
    "ofs_backpatch_invocation",
    "ofs_invokestatic_initial_target",
    "ofs_invokevirtual_initial_target",
    "ofs_correct_direct_binding",
    "ofs_execute_clinit",
    "ofs_checkcast_quick_quick",
    "ofs_instanceof_quick_quick",
    "ofs_daru_exe_static_init",
    "ofs_check_invokevirtual",
};

namespace {
// Fills the slots of the helpers the library holds.
struct helper_table_setup {
  helper_table_setup() {
    // Slot 17, the compile of a method from compiled code, is compile
    // control's, which fills it (kHelperFastCompile).
    jit_helper_table[18] = helperAddress(&ofs_jit_is_instance_of);
    jit_helper_table[19] = helperAddress(&ofs_jit_checkcast);
    jit_helper_table[kHelperNewObject] = helperAddress(&ofs_jit_newobject);
    jit_helper_table[21] = helperAddress(&ofs_jit_newarray);
    jit_helper_table[22] = helperAddress(&ofs_jit_anewarray);
    jit_helper_table[23] = helperAddress(&ofs_jit_anewarray_quick);
    jit_helper_table[24] = helperAddress(&ofs_jit_multianewarray);
    jit_helper_table[25] = helperAddress(&ofs_jit_multianewarray_quick);
    jit_helper_table[1] = helperAddress(&ofs_lookupswitch);
    jit_helper_table[26] = helperAddress(&ofs_ll_mul);
    jit_helper_table[27] = helperAddress(&ofs_ll_div);
    jit_helper_table[28] = helperAddress(&ofs_ll_rem);
    jit_helper_table[29] = helperAddress(&ofs_li_div);
    jit_helper_table[30] = helperAddress(&ofs_li_rem);
    jit_helper_table[31] = helperAddress(&ofs_powerof);
    jit_helper_table[32] = helperAddress(&ofs_logof);
    jit_helper_table[33] = helperAddress(&ofs_expof);
    jit_helper_table[34] = helperAddress(&ofs_maxof);
    jit_helper_table[35] = helperAddress(&ofs_minof);
    jit_helper_table[36] = helperAddress(&ofs_floorof);
    jit_helper_table[37] = helperAddress(&ofs_ceilof);
    jit_helper_table[38] = helperAddress(&ofs_get_correct_f2i);
    jit_helper_table[139] = helperAddress(&ofs_system_arraycopy_1byte);
    jit_helper_table[140] = helperAddress(&ofs_system_arraycopy_2byte);
    jit_helper_table[141] = helperAddress(&ofs_system_arraycopy_4byte);
    jit_helper_table[142] = helperAddress(&ofs_system_arraycopy_8byte);
    jit_helper_table[143] = helperAddress(&ofs_system_arraycopy_1byte_r);
    jit_helper_table[144] = helperAddress(&ofs_system_arraycopy_2byte_r);
    jit_helper_table[145] = helperAddress(&ofs_system_arraycopy_4byte_r);
    jit_helper_table[146] = helperAddress(&ofs_system_arraycopy_8byte_r);
    jit_helper_table[156] = helperAddress(&ofs_daru_exe_static_init);
    jit_helper_table[157] = helperAddress(&ofs_check_invokevirtual);
    jit_helper_table[0] = helperAddress(&ofs_ldc);
    jit_helper_table[2] = helperAddress(&ofs_getstatic);
    jit_helper_table[3] = helperAddress(&ofs_putstatic);
    jit_helper_table[4] = helperAddress(&ofs_getfield);
    jit_helper_table[5] = helperAddress(&ofs_putfield);
    jit_helper_table[7] = helperAddress(&ofs_invokestatic);  // non-virtual invocations share it
    jit_helper_table[8] = helperAddress(&ofs_invokestatic);
    jit_helper_table[10] = helperAddress(&ofs_new);
    jit_helper_table[11] = helperAddress(&ofs_checkcast);
    jit_helper_table[12] = helperAddress(&ofs_instanceof);
    jit_helper_table[14] = helperAddress(&ofs_new_quick);
    jit_helper_table[15] = helperAddress(&ofs_checkcast_quick);
    jit_helper_table[16] = helperAddress(&ofs_instanceof_quick);
    jit_helper_table[6] = helperAddress(&ofs_invokevirtual);
    jit_helper_table[9] = helperAddress(&ofs_invokeinterface);
    jit_helper_table[13] = helperAddress(&ofs_invokeinterface_quick);
    jit_helper_table[39] = helperAddress(&ofs_get_invokeinterf_mb_and_set_guess);
    jit_helper_table[147] = helperAddress(&ofs_gate_code);
    jit_helper_table[148] = helperAddress(&ofs_bp_gate_code);
    jit_helper_table[149] = helperAddress(&ofs_backpatch_invocation);
    jit_helper_table[150] = helperAddress(&ofs_invokestatic_initial_target);
    jit_helper_table[151] = helperAddress(&ofs_invokevirtual_initial_target);
    jit_helper_table[152] = helperAddress(&ofs_correct_direct_binding);
    jit_helper_table[153] = helperAddress(&ofs_execute_clinit);
    jit_helper_table[154] = helperAddress(&ofs_checkcast_quick_quick);
    jit_helper_table[155] = helperAddress(&ofs_instanceof_quick_quick);
    for (int i = 0; i < kThrowerCount; ++i) jit_helper_table[kThrowerFirstSlot + i] = jit_thrower_addresses[i];
    for (int i = 0; i < kSyncHelperCount; ++i) jit_helper_table[kSyncEnterFirstSlot + i] = jit_sync_helper_addresses[i];
  }
} gHelperTableSetup;
}  // namespace

int callback_answer_zero() { return 0; }
int callback_answer_minus_one() { return -1; }
void callback_nothing() {}

}  // namespace torvane
