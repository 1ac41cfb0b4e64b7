// Calls of the numeric methods of java/lang/Math replaced by one arithmetic
// code attribute while a method is translated (see inline_native.h).
#include "jit/torvane/frontend/inline_native.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/opb_codes.h"

#include <cstring>

namespace torvane {

namespace {

struct MathRow {
  const char* name;
  const char* signature;
  uint32_t opcode;
  uint16_t operation;
  // The inline form gives Java's result bit for bit. The others (the
  // floating abs, max and min with NaN and -0.0, and the transcendental
  // functions the processor computes to its own precision) stay calls.
  bool exact;
};

const MathRow kMathRows[] = {
    {"abs", "(I)I", OPC_IOP1, OPB_ABS, true},    {"max", "(II)I", OPC_IOP2, OPB_MAX, true},
    {"min", "(II)I", OPC_IOP2, OPB_MIN, true},   {"abs", "(J)J", OPC_LOP1, OPB_ABS, true},
    {"max", "(JJ)J", OPC_LOP2, OPB_MAX, true},   {"min", "(JJ)J", OPC_LOP2, OPB_MIN, true},
    {"abs", "(F)F", OPC_FOP1, OPB_ABS, false},   {"max", "(FF)F", OPC_FOP2, OPB_MAX, false},
    {"min", "(FF)F", OPC_FOP2, OPB_MIN, false},  {"abs", "(D)D", OPC_DOP1, OPB_ABS, false},
    {"ceil", "(D)D", OPC_DOP1, OPB_CEIL, true},  {"cos", "(D)D", OPC_DOP1, OPB_COS, false},
    {"exp", "(D)D", OPC_DOP1, OPB_EXP, false},   {"floor", "(D)D", OPC_DOP1, OPB_FLOOR, true},
    {"log", "(D)D", OPC_DOP1, OPB_LOG, false},   {"max", "(DD)D", OPC_DOP2, OPB_MAX, false},
    {"min", "(DD)D", OPC_DOP2, OPB_MIN, false},  {"pow", "(DD)D", OPC_DOP2, OPB_POW, false},
    {"rint", "(D)D", OPC_DOP1, OPB_RINT, true},  {"sin", "(D)D", OPC_DOP1, OPB_SIN, false},
    {"sqrt", "(D)D", OPC_DOP1, OPB_SQRT, true},  {"tan", "(D)D", OPC_DOP1, OPB_TAN, false},
};

const MathRow* mathRow(const char* name, const char* signature) {
  for (const MathRow& r : kMathRows)
    if (strcmp(r.name, name) == 0 && strcmp(r.signature, signature) == 0) return &r;
  return nullptr;
}

}  // namespace

namespace {

int replaceBy(codeattribute* slot, const MathRow* row) {
  if (!row || !row->exact) return 0;
  slot->bc_offset = -1;
  slot->op = row->opcode;
  slot->operand = row->operation;
  return 1;
}

}  // namespace

int try_replace_native_call(codeattribute* slot, const methodblock* target) {
  if (!target || !(target->fb.access & jvm::ACC_STATIC)) return 0;
  const ClassClass* cb = target->fb.clazz;
  // Only the boot class path's Math: a class loader's class of that name is
  // another class.
  if (!cb || cb->loader || strcmp(cb->name, "java/lang/Math") != 0) return 0;
  return replaceBy(slot, mathRow(target->fb.name, target->fb.signature));
}

int replace_math_call_by_name(codeattribute* slot, const char* className, const char* name, const char* signature) {
  // No class loader may define a class of the java/ packages: the name is
  // the boot class path's Math.
  if (!className || !name || !signature || strcmp(className, "java/lang/Math") != 0) return 0;
  return replaceBy(slot, mathRow(name, signature));
}

namespace {

methodblock* firstNamed(ClassClass* cls, const char* name) {
  for (int i = 0; i < cls->methods_count; ++i)
    if (strcmp(cls->methods[i].fb.name, name) == 0) return &cls->methods[i];
  return nullptr;
}

// mb is the first method called `name` of the boot class path's
// java/lang/Class. Recognised by name each time: a method block's address
// names another method once its class is gone.
bool classMethod(const methodblock* mb, const char* name) {
  if (!mb) return false;
  ClassClass* cb = mb->fb.clazz;
  return cb && !cb->loader && strcmp(cb->name, "java/lang/Class") == 0 && firstNamed(cb, name) == mb;
}

}  // namespace

int is_class_forName(const methodblock* mb) { return classMethod(mb, "forName") ? 1 : 0; }

int is_class_newInstance(const methodblock* mb) { return classMethod(mb, "newInstance") ? 1 : 0; }

methodblock* class_forName0_mb(const methodblock* forName) { return firstNamed(forName->fb.clazz, "forName0"); }

methodblock* class_newInstance1_mb(const methodblock* newInstance) {
  return firstNamed(newInstance->fb.clazz, "newInstance1");
}

}  // namespace torvane
