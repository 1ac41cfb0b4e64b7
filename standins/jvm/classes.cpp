// Loading, linking, resolution and initialisation of classes.
#include "standins/jvm/invokers.h"
#include "jit/vmapi/linkvector.h"
#include "standins/jvm/vm.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace jvm {
namespace {

// States of a class's static initialisation (ClassClass::init_state).
enum : uint32_t { kInitNone = 0, kInitRunning = 1, kInitDone = 2, kInitFailed = 3 };

bool readFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool sameNameAndSig(const methodblock* a, const char* name, const char* sig) {
  return strcmp(a->fb.name, name) == 0 && strcmp(a->fb.signature, sig) == 0;
}

bool isVirtual(const methodblock* mb) {
  return !(mb->fb.access & (ACC_STATIC | ACC_PRIVATE)) && mb->fb.name[0] != '<';
}

void addInterface(std::vector<ClassClass*>& list, ClassClass* intf) {
  for (ClassClass* c : list)
    if (c == intf) return;
  list.push_back(intf);
  IMethodTable* t = intf->imethodtable;
  for (int i = 0; t && i < t->icount; ++i) addInterface(list, t->itable[i].classdescriptor);
}

void finishClass(ClassClass* cb) {
  cb->store_check_class = cb;
  cb->flags |= CCF_Loaded | CCF_Linked;
  if (gVm->classClass) cb->header.methods = gVm->classClass->methodtable;
  cb->next = gVm->classList;
  gVm->classList = cb;
  gVm->classes[cb->name] = cb;
}

// Method table: the superclass's slots, overridden where a method of this
// class has the same name and signature, then new slots; for a class, every
// interface method without an implementation gets a slot of its own (the
// interface's default body, or the abstract method itself).
void buildMethodTable(ClassClass* cb, const std::vector<ClassClass*>& interfaces) {
  std::vector<methodblock*> slots;
  if (cb->superclass && !cb_is_interface(cb)) {
    MethodTable* st = cb->superclass->methodtable;
    slots.assign(st->methods, st->methods + cb->superclass->methodtable_size);
  }
  int interfaceIndex = 0;
  for (int i = 0; i < cb->methods_count; ++i) {
    methodblock* mb = &cb->methods[i];
    if (!isVirtual(mb)) continue;
    if (cb_is_interface(cb)) {
      mb->fb.u.offset = uint32_t(interfaceIndex++);
      continue;
    }
    size_t slot = slots.size();
    for (size_t s = 0; s < slots.size(); ++s)
      if (sameNameAndSig(slots[s], mb->fb.name, mb->fb.signature)) slot = s;
    if (slot == slots.size()) slots.push_back(mb);
    slots[slot] = mb;
    mb->fb.u.offset = uint32_t(slot);
  }
  std::vector<uint16_t*> offsets;
  if (!cb_is_interface(cb)) {
    for (ClassClass* intf : interfaces) {
      std::vector<uint16_t> table;
      for (int i = 0; i < intf->methods_count; ++i) {
        methodblock* im = &intf->methods[i];
        if (!isVirtual(im)) continue;
        size_t slot = slots.size();
        for (size_t s = 0; s < slots.size(); ++s)
          if (sameNameAndSig(slots[s], im->fb.name, im->fb.signature)) slot = s;
        if (slot == slots.size()) slots.push_back(im);
        table.push_back(uint16_t(slot));
      }
      auto* t = static_cast<uint16_t*>(vmAlloc(2 * (table.size() + 1)));
      std::copy(table.begin(), table.end(), t);
      offsets.push_back(t);
    }
  }
  auto* mt = static_cast<MethodTable*>(vmAlloc(4 * (slots.size() + 1)));
  mt->classdescriptor = cb;
  std::copy(slots.begin(), slots.end(), mt->methods);
  cb->methodtable = mt;
  cb->methodtable_size = uint16_t(slots.size());
  auto* it = static_cast<IMethodTable*>(vmAlloc(4 + 8 * (interfaces.size() + 1)));
  it->icount = int32_t(interfaces.size());
  for (size_t i = 0; i < interfaces.size(); ++i) {
    it->itable[i].classdescriptor = interfaces[i];
    it->itable[i].offsets = offsets.empty() ? nullptr : offsets[i];
  }
  cb->imethodtable = it;
}

bool linkClass(ExecEnv* ee, ClassClass* cb) {
  if (cb->super_name) {
    ClassClass* super = findClass(ee, cb->super_name);
    if (!super) return false;
    if (cb_is_interface(super)) {
      raiseByName(ee, "java/lang/IncompatibleClassChangeError", (std::string(cb->name) + ": superclass is an interface").c_str());
      return false;
    }
    cb->superclass = super;
  }
  std::vector<ClassClass*> interfaces;
  if (cb->superclass && cb->superclass->imethodtable) {
    IMethodTable* st = cb->superclass->imethodtable;
    for (int i = 0; i < st->icount; ++i) interfaces.push_back(st->itable[i].classdescriptor);
  }
  for (int i = 0; i < cb->implements_count; ++i) {
    ClassClass* intf = findClass(ee, cpClassName(cb->constantpool, cb->implements[i]));
    if (!intf) return false;
    if (!cb_is_interface(intf)) {
      raiseByName(ee, "java/lang/IncompatibleClassChangeError", (std::string(cb->name) + ": implements a class").c_str());
      return false;
    }
    addInterface(interfaces, intf);
  }
  // Instance fields after the superclass's; a long or double 8-aligned. Every
  // field takes at least a 4-byte slot.
  uint32_t size = cb->superclass ? cb->superclass->instance_size : 0;
  for (int i = 0; i < cb->fields_count; ++i) {
    fieldblock& fb = cb->fields[i];
    bool wide = fb.signature[0] == 'J' || fb.signature[0] == 'D';
    if (fb.access & ACC_STATIC) {
      if (wide) fb.u.static_address = vmAlloc(8);
      continue;
    }
    if (wide) size = (size + 7) & ~7u;
    fb.u.offset = size;
    size += wide ? 8 : 4;
  }
  if (size > 0xFFF0) {
    raiseByName(ee, "java/lang/ClassFormatError", (std::string(cb->name) + ": too many fields").c_str());
    return false;
  }
  cb->instance_size = uint16_t(size);
  for (int i = 0; i < cb->methods_count; ++i) {
    methodblock* mb = &cb->methods[i];
    // A native of the boot library keeps its function of the machine's own
    // convention; its JNI entry (the native code) is made when it is bound.
    if (mb->fb.access & ACC_NATIVE) mb->vm_private = reinterpret_cast<void*>(lookupNative(cb, mb));
    mb->invoker = &jvm_interpreter_invoker;
    leaveFirstCallsToInterpreter(mb);
  }
  buildMethodTable(cb, interfaces);
  return true;
}

ClassClass* makeArrayClass(const std::string& name, ClassClass* elem, int typeCode) {
  auto* cb = newClassBlock();
  cb->name = vmStrdup(name.c_str());
  cb->super_name = const_cast<char*>("java/lang/Object");
  cb->superclass = gVm->classObject;
  cb->access = ACC_PUBLIC | ACC_FINAL | ACC_ABSTRACT;
  cb->elem_class = elem;
  cb->type_code = uint16_t(typeCode);
  cb->dims = uint16_t(elem && elem->name[0] == '[' ? elem->dims + 1 : 1);
  cb->methodtable = gVm->classObject->methodtable;
  cb->methodtable_size = gVm->classObject->methodtable_size;
  std::vector<ClassClass*> interfaces;
  for (const char* n : {"java/lang/Cloneable", "java/io/Serializable"}) {
    auto it = gVm->classes.find(n);
    if (it != gVm->classes.end()) interfaces.push_back(it->second);
  }
  auto* t = static_cast<IMethodTable*>(vmAlloc(4 + 8 * (interfaces.size() + 1)));
  t->icount = int32_t(interfaces.size());
  for (size_t i = 0; i < interfaces.size(); ++i) t->itable[i].classdescriptor = interfaces[i];
  cb->imethodtable = t;
  cb->flags = CCF_Initialized;
  cb->init_state = kInitDone;
  finishClass(cb);
  return cb;
}

int primitiveTypeCode(char c) {
  switch (c) {
    case 'Z': return T_BOOLEAN;
    case 'C': return T_CHAR;
    case 'F': return T_FLOAT;
    case 'D': return T_DOUBLE;
    case 'B': return T_BYTE;
    case 'S': return T_SHORT;
    case 'I': return T_INT;
    case 'J': return T_LONG;
    default: return 0;
  }
}

}  // namespace

namespace {

// The word of an entry that is not resolved yet (name or class and
// name-and-type indexes), read under the class lock: resolution overwrites
// that word with its result, so an unlocked read racing another thread's
// resolution could take a pointer for an index. False once resolved.
bool unresolvedWord(cp_item_type* cp, int index, uint32_t* word) {
  std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
  if (cp_resolved(cp, index)) return false;
  *word = cp[index].u;
  return true;
}

}  // namespace

const char* cpClassName(cp_item_type* cp, int index) {
  uint32_t word;
  if (!unresolvedWord(cp, index, &word)) return cp[index].clazz->name;
  return cp[word & 0xFFFF].cp;
}

ClassClass* findClass(ExecEnv* ee, const char* name) {
  std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
  auto it = gVm->classes.find(name);
  if (it != gVm->classes.end()) return it->second;
  if (name[0] == '[') {
    int type = primitiveTypeCode(name[1]);
    if (type && name[2] == 0) {
      if (!gVm->primitiveArrays[type]) gVm->primitiveArrays[type] = makeArrayClass(name, nullptr, type);
      return gVm->primitiveArrays[type];
    }
    ClassClass* elem = classForDescriptor(ee, name + 1);
    return elem ? arrayClassOf(ee, elem) : nullptr;
  }
  std::vector<uint8_t> bytes;
  std::string path;
  bool trusted = false;
  for (const std::string& folder : gVm->options.classPath) {
    if (readFile(folder + "/" + name + ".class", &bytes)) {
      path = folder + "/" + name + ".class";
      // The boot library is the machine's own; classes of the user's class
      // path are verified.
      trusted = &folder == &gVm->options.classPath.front();
      break;
    }
  }
  if (path.empty()) {
    raiseByName(ee, "java/lang/NoClassDefFoundError", name);
    return nullptr;
  }
  std::string error;
  ClassClass* cb = parseClassFile(name, bytes, &error);
  if (!cb) {
    raiseByName(ee, "java/lang/ClassFormatError", (path + ": " + error).c_str());
    return nullptr;
  }
  if (!trusted && !verifyClass(cb, &error)) {
    raiseByName(ee, "java/lang/VerifyError", error.c_str());
    return nullptr;
  }
  // Registered before linking so that a class may name itself; a failed link
  // takes it out again.
  gVm->classes[cb->name] = cb;
  if (!linkClass(ee, cb)) {
    gVm->classes.erase(cb->name);
    return nullptr;
  }
  finishClass(cb);
  // A compiler that attached prepares every class loaded after it (the
  // callback it wrote behind link word 101).
  if (uint32_t prepare = compilerHooks().written[LV_CLASS_PREPARE])
    reinterpret_cast<void (*)(ClassClass*)>(uintptr_t(prepare))(cb);
  return cb;
}

// The class of a field descriptor ("I", "Ljava/lang/String;", "[J").
ClassClass* classForDescriptor(ExecEnv* ee, const char* descriptor) {
  if (descriptor[0] == 'L') {
    std::string name(descriptor + 1);
    if (name.empty() || name.back() != ';') {
      raiseByName(ee, "java/lang/NoClassDefFoundError", descriptor);
      return nullptr;
    }
    name.pop_back();
    return findClass(ee, name.c_str());
  }
  if (descriptor[0] == '[') return findClass(ee, descriptor);
  raiseByName(ee, "java/lang/NoClassDefFoundError", descriptor);
  return nullptr;
}

ClassClass* arrayClassOf(ExecEnv* ee, ClassClass* elem) {
  if (elem->array_class) return elem->array_class;
  std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
  if (!elem->array_class) {
    std::string name = elem->name[0] == '[' ? std::string("[") + elem->name : std::string("[L") + elem->name + ";";
    elem->array_class = makeArrayClass(name, elem, T_CLASS);
  }
  return elem->array_class;
}

void forEachClass(const std::function<void(ClassClass*)>& fn) {
  std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
  for (ClassClass* cb = gVm->classList; cb; cb = cb->next) fn(cb);
}

bool isSubclassOf(ClassClass* c, ClassClass* target) {
  if (c == target) return true;
  if (cb_is_interface(target)) {
    IMethodTable* t = c->imethodtable;
    for (int i = 0; t && i < t->icount; ++i)
      if (t->itable[i].classdescriptor == target) return true;
    return false;
  }
  if (c->name[0] == '[') {
    if (target == gVm->classObject) return true;
    if (target->name[0] != '[') return false;
    if (!c->elem_class || !target->elem_class) return false;  // distinct primitive arrays
    return isSubclassOf(c->elem_class, target->elem_class);
  }
  for (ClassClass* s = c->superclass; s; s = s->superclass)
    if (s == target) return true;
  return false;
}

bool isInstanceOf(void* obj, ClassClass* cb) { return obj && isSubclassOf(objectClass(obj), cb); }

methodblock* findDeclaredMethod(ClassClass* cb, const char* name, const char* signature) {
  for (int i = 0; i < cb->methods_count; ++i)
    if (sameNameAndSig(&cb->methods[i], name, signature)) return &cb->methods[i];
  return nullptr;
}

methodblock* lookupMethod(ClassClass* cb, const char* name, const char* signature) {
  for (ClassClass* c = cb; c; c = c->superclass)
    if (methodblock* mb = findDeclaredMethod(c, name, signature)) return mb;
  IMethodTable* t = cb->imethodtable;
  for (int i = 0; t && i < t->icount; ++i)
    if (methodblock* mb = findDeclaredMethod(t->itable[i].classdescriptor, name, signature)) return mb;
  if (cb_is_interface(cb) && gVm->classObject) return findDeclaredMethod(gVm->classObject, name, signature);
  return nullptr;
}

fieldblock* lookupField(ClassClass* cb, const char* name, const char* signature) {
  for (ClassClass* c = cb; c; c = c->superclass) {
    for (int i = 0; i < c->fields_count; ++i) {
      fieldblock* fb = &c->fields[i];
      if (strcmp(fb->name, name) == 0 && strcmp(fb->signature, signature) == 0) return fb;
    }
    IMethodTable* t = c->imethodtable;
    for (int i = 0; t && i < t->icount; ++i) {
      ClassClass* intf = t->itable[i].classdescriptor;
      for (int f = 0; f < intf->fields_count; ++f) {
        fieldblock* fb = &intf->fields[f];
        if (strcmp(fb->name, name) == 0 && strcmp(fb->signature, signature) == 0) return fb;
      }
    }
  }
  return nullptr;
}

methodblock* virtualTarget(ClassClass* receiverClass, methodblock* resolved) {
  if (!isVirtual(resolved)) return resolved;
  uint32_t slot = resolved->fb.u.offset;
  if (cb_is_interface(resolved->fb.clazz)) return nullptr;
  if (slot >= receiverClass->methodtable_size) return resolved;
  return receiverClass->methodtable->methods[slot];
}

methodblock* interfaceTarget(ExecEnv* ee, ClassClass* receiverClass, methodblock* resolved) {
  ClassClass* intf = resolved->fb.clazz;
  if (!cb_is_interface(intf)) return virtualTarget(receiverClass, resolved);  // a method of Object
  IMethodTable* t = receiverClass->imethodtable;
  for (int i = 0; t && i < t->icount; ++i) {
    if (t->itable[i].classdescriptor != intf) continue;
    if (!t->itable[i].offsets) break;  // arrays implement no methods
    return receiverClass->methodtable->methods[t->itable[i].offsets[resolved->fb.u.offset]];
  }
  std::string message = std::string("class ") + receiverClass->name + " does not implement interface " + intf->name;
  raiseByName(ee, "java/lang/IncompatibleClassChangeError", message.c_str());
  return nullptr;
}

bool resolveConstant(ExecEnv* ee, ClassClass* current, int index, uint32_t mask) {
  cp_item_type* cp = current->constantpool;
  if (index <= 0 || index >= current->constantpool_count) {
    raiseByName(ee, "java/lang/ClassFormatError", "constant-pool index out of range");
    return false;
  }
  uint8_t tag = cp_tag(cp, index);
  if (!(mask & (1u << tag))) {
    raiseByName(ee, "java/lang/IncompatibleClassChangeError", "constant-pool entry of the wrong kind");
    return false;
  }
  uint32_t word;
  if (!unresolvedWord(cp, index, &word)) return true;
  switch (tag) {
    case CONSTANT_Class: {
      ClassClass* cb = findClass(ee, cp[word & 0xFFFF].cp);
      if (!cb) return false;
      std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
      if (!cp_resolved(cp, index)) {
        cp[index].clazz = cb;
        cp_mark_resolved(cp, index);
      }
      return true;
    }
    case CONSTANT_String: {
      // The interned string when there is one: a constant costs no heap twice.
      std::u16string chars = decodeUtf8(cp[word & 0xFFFF].cp);
      void* s = findInterned(chars.data(), chars.size());
      if (!s) s = internString(ee, newString(ee, chars.data(), int32_t(chars.size())));
      if (!s) return false;
      std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
      if (!cp_resolved(cp, index)) {
        cp[index].p = s;
        cp_mark_resolved(cp, index);
      }
      return true;
    }
    case CONSTANT_Integer:
    case CONSTANT_Float:
    case CONSTANT_Long:
    case CONSTANT_Double:
      return true;
    case CONSTANT_Fieldref:
    case CONSTANT_Methodref:
    case CONSTANT_InterfaceMethodref: {
      int classIndex = int(word >> 16);
      if (!resolveConstant(ee, current, classIndex, 1u << CONSTANT_Class)) return false;
      ClassClass* cb = cp[classIndex].clazz;
      uint32_t nt = cp[word & 0xFFFF].u;
      const char* name = cp[nt >> 16].cp;
      const char* sig = cp[nt & 0xFFFF].cp;
      void* target = nullptr;
      if (tag == CONSTANT_Fieldref) {
        target = lookupField(cb, name, sig);
        if (!target) {
          raiseByName(ee, "java/lang/NoSuchFieldError", name);
          return false;
        }
      } else {
        if ((tag == CONSTANT_InterfaceMethodref) != cb_is_interface(cb)) {
          raiseByName(ee, "java/lang/IncompatibleClassChangeError", cb->name);
          return false;
        }
        target = lookupMethod(cb, name, sig);
        if (!target) {
          raiseByName(ee, "java/lang/NoSuchMethodError", (std::string(cb->name) + "." + name + sig).c_str());
          return false;
        }
      }
      std::lock_guard<std::recursive_mutex> lock(gVm->classLock);
      if (!cp_resolved(cp, index)) {
        cp[index].p = target;
        cp_mark_resolved(cp, index);
      }
      return true;
    }
    default:
      raiseByName(ee, "java/lang/InternalError", "unsupported constant kind");
      return false;
  }
}

// Static initialisation: the superclass first, then the constant values,
// then <clinit>. A class whose initialiser failed stays unusable. Each class
// has its own state: a thread that finds another thread initialising the
// class waits for that one class, and runs no lock while it initialises, so
// that an initialiser may wait for threads that initialise other classes.
bool initClass(ExecEnv* ee, ClassClass* cb) {
  if (cb->flags & CCF_Initialized) return true;
  {
    std::unique_lock<std::mutex> lock(gVm->initLock);
    while (cb->init_state == kInitRunning && cb->init_thread != ee) gVm->initDone.wait(lock);
    if (cb->init_state == kInitDone || cb->init_thread == ee) return true;
    if (cb->init_state == kInitFailed) {
      lock.unlock();
      raiseByName(ee, "java/lang/NoClassDefFoundError", (std::string("Could not initialize class ") + cb->name).c_str());
      return false;
    }
    cb->init_thread = ee;
    cb->init_state = kInitRunning;
  }
  bool ok = !cb->superclass || initClass(ee, cb->superclass);
  for (int i = 0; ok && i < cb->fields_count; ++i) {
    fieldblock& fb = cb->fields[i];
    if (!(fb.access & ACC_STATIC) || !fb.fb_flags) continue;
    cp_item_type* cp = cb->constantpool;
    int index = fb.fb_flags;
    switch (cp_tag(cp, index)) {
      case CONSTANT_Integer:
      case CONSTANT_Float: fb.u.static_value = cp[index].u; break;
      case CONSTANT_Long:
      case CONSTANT_Double: {
        uint64_t v = (uint64_t(cp[index].u) << 32) | cp[index + 1].u;
        memcpy(fb.u.static_address, &v, 8);
        break;
      }
      case CONSTANT_String:
        ok = resolveConstant(ee, cb, index, 1u << CONSTANT_String);
        if (ok) fb.u.static_value = cp[index].u;
        break;
      default: break;
    }
  }
  if (ok) {
    if (methodblock* clinit = findDeclaredMethod(cb, "<clinit>", "()V")) {
      invokeMethod(ee, clinit, nullptr);
      if (exceptionOccurred(ee)) {
        void* exc = ee->exc;
        ClassClass* errorClass = findClass(ee, "java/lang/Error");
        if (errorClass && !isInstanceOf(exc, errorClass)) {
          clearPending(ee);
          ClassClass* eiie = findClass(ee, "java/lang/ExceptionInInitializerError");
          void* wrapper = eiie ? allocObject(ee, eiie) : nullptr;
          methodblock* ctor = eiie ? findDeclaredMethod(eiie, "<init>", "(Ljava/lang/Throwable;)V") : nullptr;
          if (wrapper && ctor) {
            uint32_t args[2] = {uint32_t(uintptr_t(wrapper)), uint32_t(uintptr_t(exc))};
            invokeMethod(ee, ctor, args);
            if (!exceptionOccurred(ee)) throwObject(ee, wrapper);
          }
        }
        ok = false;
      }
    }
  }
  {
    std::lock_guard<std::mutex> lock(gVm->initLock);
    cb->init_thread = nullptr;
    cb->init_state = ok ? kInitDone : kInitFailed;
    if (ok) cb->flags |= CCF_Initialized;
  }
  gVm->initDone.notify_all();
  return ok;
}

// ---------------------------------------------------------------- errors

void throwObject(ExecEnv* ee, void* exc) {
  ee->exc = exc;
  ee->exceptionKind = 1;
}

void clearPending(ExecEnv* ee) {
  ee->exc = nullptr;
  ee->exceptionKind = 0;
}

void* newStackOverflow(ExecEnv* ee) {
  void* start = gVm->stackOverflow;
  ClassClass* cb = objectClass(start);
  // A copy of the start-up error (its fields as its constructor left them)
  // that is its own cause, with the frames of now.
  void* error = heapAllocate(nullptr, kObjectHeaderSize + cb->instance_size);
  void* frames = error ? captureBacktrace(ee) : nullptr;
  if (!frames) {
    clearPending(ee);
    return start;
  }
  memcpy(error, start, kObjectHeaderSize + cb->instance_size);
  static_cast<HObject*>(error)->locknflags = 0;
  auto setField = [&](const char* name, const char* signature, void* value) {
    if (fieldblock* fb = lookupField(cb, name, signature))
      *reinterpret_cast<void**>(static_cast<char*>(error) + kObjectHeaderSize + fb->u.offset) = value;
  };
  setField("cause", "Ljava/lang/Throwable;", error);
  setField("backtrace", "[Ljava/lang/String;", frames);
  setField("stackTrace", "[Ljava/lang/StackTraceElement;", nullptr);
  return error;
}

void raiseByName(ExecEnv* ee, const char* className, const char* message) {
  if (!ee) return;
  if (!gVm->classThread) {
    // Nothing can be thrown before the boot classes are in.
    fprintf(stderr, "jvm: cannot start: %s: %s\n", className, message ? message : "");
    abort();
  }
  // An exception already pending while this one is made wins: it tells the
  // first failure.
  clearPending(ee);
  ClassClass* cb = findClass(ee, className);
  if (!cb) return;
  if (!initClass(ee, cb)) return;
  void* exc = allocObject(ee, cb);
  if (!exc) return;
  void* text = nullptr;
  if (message) {
    text = newStringUtf8(ee, message);
    if (!text) return;
  }
  methodblock* ctor = findDeclaredMethod(cb, "<init>", "(Ljava/lang/String;)V");
  if (!ctor) {
    fprintf(stderr, "jvm: %s has no (String) constructor\n", className);
    abort();
  }
  uint32_t args[2] = {uint32_t(uintptr_t(exc)), uint32_t(uintptr_t(text))};
  invokeMethod(ee, ctor, args);
  if (!exceptionOccurred(ee)) throwObject(ee, exc);
}

std::string describeThrowable(ExecEnv* ee, void* exc) {
  ClassClass* cb = objectClass(exc);
  methodblock* toString = lookupMethod(cb, "toString", "()Ljava/lang/String;");
  std::string text;
  if (toString) {
    uint32_t args[1] = {uint32_t(uintptr_t(exc))};
    uint64_t r = invokeMethod(ee, toString, args);
    if (!exceptionOccurred(ee)) return stringToUtf8(reinterpret_cast<void*>(uintptr_t(uint32_t(r))));
    clearPending(ee);
  }
  text = cb->name;
  for (char& c : text)
    if (c == '/') c = '.';
  return text;
}

}  // namespace jvm
