// The Java Native Interface of the machine: the function table, local
// references, binding of native methods and the calls between the machine
// and native functions in both directions.
#include "standins/jvm/jvmnative.h"

#include "jit/vmapi/javanames.h"
#include "standins/jvm/execmem.h"
#include "standins/jvm/vm.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace jvm {

extern "C" void jvm_call_machine_code(void* entry, const uint32_t* image, uint32_t nwords, const uint32_t* regs,
                                      uint64_t* result, int kind);

namespace {

inline void* deref(jobject h) { return h ? *h : nullptr; }
inline void* deref(uint32_t h) { return deref(reinterpret_cast<jobject>(uintptr_t(h))); }
inline ExecEnv* eeOf(JNIEnv* env) { return reinterpret_cast<ExecEnv*>(env); }
inline ClassClass* classOf(jobject h) { return static_cast<ClassClass*>(deref(h)); }

// ---------------------------------------------------------------- local references
// A local reference is a cell on the reference list of the environment's
// current frame; the machine returns a frame's cells to the thread's free
// list when the native call it made for that frame ends.
struct LocalRef {
  void* obj;
  LocalRef* next;
};
thread_local LocalRef* tFreeRefs = nullptr;
thread_local LocalRef* tFramelessRefs = nullptr;

jobject newLocalRef(ExecEnv* ee, void* obj) {
  if (!obj) return nullptr;
  LocalRef* cell = tFreeRefs;
  if (cell) tFreeRefs = cell->next;
  else cell = new LocalRef;
  cell->obj = obj;
  LocalRef** list = ee->current_frame ? reinterpret_cast<LocalRef**>(&ee->current_frame->jni_refs) : &tFramelessRefs;
  cell->next = *list;
  *list = cell;
  return &cell->obj;
}

void releaseLocalRefs(void*& list) {
  auto* cell = static_cast<LocalRef*>(list);
  while (cell) {
    LocalRef* next = cell->next;
    cell->obj = nullptr;
    cell->next = tFreeRefs;
    tFreeRefs = cell;
    cell = next;
  }
  list = nullptr;
}

// Argument words of a signature in the machine's order from jvalues.
std::vector<uint32_t> argumentWords(const methodblock* mb, void* receiver, const jvalue* args) {
  std::vector<uint32_t> words;
  if (receiver) words.push_back(uint32_t(uintptr_t(receiver)));
  int k = 0;
  for (const char* p = mb->fb.signature + 1; *p && *p != ')'; ++p, ++k) {
    const char* start = p;
    while (*p == '[') ++p;
    if (*p == 'L') p = strchr(p, ';');
    if (*start == '[' || *start == 'L') {
      words.push_back(uint32_t(uintptr_t(deref(args[k].l))));
    } else if (*start == 'J' || *start == 'D') {
      uint64_t v;
      memcpy(&v, &args[k], 8);
      words.push_back(uint32_t(v >> 32));
      words.push_back(uint32_t(v));
    } else {
      switch (*start) {
        case 'Z': words.push_back(args[k].z); break;
        case 'B': words.push_back(uint32_t(int32_t(args[k].b))); break;
        case 'C': words.push_back(args[k].c); break;
        case 'S': words.push_back(uint32_t(int32_t(args[k].s))); break;
        default: words.push_back(uint32_t(args[k].i)); break;  // I, F: the same four bytes
      }
    }
  }
  return words;
}

jvalue resultValue(ExecEnv* ee, const methodblock* mb, uint64_t r) {
  jvalue v{};
  switch (mb->return_kind) {
    case 'L': case '[': v.l = newLocalRef(ee, reinterpret_cast<void*>(uintptr_t(uint32_t(r)))); break;
    case 'J': case 'D': memcpy(&v, &r, 8); break;
    case 'V': break;
    default: v.i = int32_t(uint32_t(r)); break;
  }
  return v;
}

// ---------------------------------------------------------------- the functions
int32_t JVM_JNICALL jniGetVersion(JNIEnv*) { return kJniVersion; }
jobject JVM_JNICALL jniFindClass(JNIEnv* env, const char* name) {
  ExecEnv* ee = eeOf(env);
  return newLocalRef(ee, findClass(ee, name));
}
jobject JVM_JNICALL jniGetSuperclass(JNIEnv* env, jobject cls) {
  ClassClass* cb = classOf(cls);
  return cb_is_interface(cb) ? nullptr : newLocalRef(eeOf(env), cb->superclass);
}
jobject JVM_JNICALL jniGetObjectClass(JNIEnv* env, jobject obj) { return newLocalRef(eeOf(env), objectClass(deref(obj))); }
uint8_t JVM_JNICALL jniIsInstanceOf(JNIEnv*, jobject obj, jobject cls) {
  return !deref(obj) || isInstanceOf(deref(obj), classOf(cls));
}
uint8_t JVM_JNICALL jniIsSameObject(JNIEnv*, jobject a, jobject b) { return deref(a) == deref(b); }
int32_t JVM_JNICALL jniThrow(JNIEnv* env, jobject throwable) {
  if (!deref(throwable)) return JNI_ERR;
  throwObject(eeOf(env), deref(throwable));
  return JNI_OK;
}
int32_t JVM_JNICALL jniThrowNew(JNIEnv* env, jobject cls, const char* message) {
  ClassClass* cb = classOf(cls);
  if (!cb) return JNI_ERR;
  raiseByName(eeOf(env), cb->name, message);
  return JNI_OK;
}
jobject JVM_JNICALL jniExceptionOccurred(JNIEnv* env) {
  ExecEnv* ee = eeOf(env);
  return exceptionOccurred(ee) ? newLocalRef(ee, ee->exc) : nullptr;
}
void JVM_JNICALL jniExceptionClear(JNIEnv* env) { clearPending(eeOf(env)); }
uint8_t JVM_JNICALL jniExceptionCheck(JNIEnv* env) { return exceptionOccurred(eeOf(env)) ? 1 : 0; }
jobject JVM_JNICALL jniNewLocalRef(JNIEnv* env, jobject ref) { return newLocalRef(eeOf(env), deref(ref)); }
void JVM_JNICALL jniDeleteLocalRef(JNIEnv*, jobject ref) {
  if (ref) *ref = nullptr;
}
jobject JVM_JNICALL jniAllocObject(JNIEnv* env, jobject cls) {
  ExecEnv* ee = eeOf(env);
  ClassClass* cb = classOf(cls);
  if (cb->access & (ACC_INTERFACE | ACC_ABSTRACT)) {
    raiseByName(ee, "java/lang/InstantiationException", cb->name);
    return nullptr;
  }
  if (!initClass(ee, cb)) return nullptr;
  return newLocalRef(ee, allocObject(ee, cb));
}

uint16_t accessOf(const fieldblock* fb) { return fb->access; }
uint16_t accessOf(const methodblock* mb) { return mb->fb.access; }

// The field or method of the class by name and signature, found only when it
// is static as asked (a static one initialises its class first); else the
// error is raised.
template <class Block>
Block* findMember(JNIEnv* env, jobject cls, const char* name, const char* signature, bool isStatic,
                  Block* (*lookup)(ClassClass*, const char*, const char*), const char* error) {
  ExecEnv* ee = eeOf(env);
  ClassClass* cb = classOf(cls);
  if (isStatic && !initClass(ee, cb)) return nullptr;
  Block* member = lookup(cb, name, signature);
  if (!member || ((accessOf(member) & ACC_STATIC) != 0) != isStatic) {
    raiseByName(ee, error, name);
    return nullptr;
  }
  return member;
}
fieldblock* JVM_JNICALL jniGetFieldID(JNIEnv* env, jobject cls, const char* name, const char* signature) {
  return findMember(env, cls, name, signature, false, lookupField, "java/lang/NoSuchFieldError");
}
fieldblock* JVM_JNICALL jniGetStaticFieldID(JNIEnv* env, jobject cls, const char* name, const char* signature) {
  return findMember(env, cls, name, signature, true, lookupField, "java/lang/NoSuchFieldError");
}
void* fieldAddress(jobject obj, fieldblock* fb) { return static_cast<char*>(deref(obj)) + kObjectHeaderSize + fb->u.offset; }
int32_t JVM_JNICALL jniGetIntField(JNIEnv*, jobject obj, fieldblock* fb) { return *static_cast<int32_t*>(fieldAddress(obj, fb)); }
void JVM_JNICALL jniSetIntField(JNIEnv*, jobject obj, fieldblock* fb, int32_t value) {
  *static_cast<int32_t*>(fieldAddress(obj, fb)) = value;
}
jobject JVM_JNICALL jniGetObjectField(JNIEnv* env, jobject obj, fieldblock* fb) {
  return newLocalRef(eeOf(env), *static_cast<void**>(fieldAddress(obj, fb)));
}
void JVM_JNICALL jniSetObjectField(JNIEnv*, jobject obj, fieldblock* fb, jobject value) {
  *static_cast<void**>(fieldAddress(obj, fb)) = deref(value);
}
int32_t JVM_JNICALL jniGetStaticIntField(JNIEnv*, jobject, fieldblock* fb) { return int32_t(fb->u.static_value); }
void JVM_JNICALL jniSetStaticIntField(JNIEnv*, jobject, fieldblock* fb, int32_t value) { fb->u.static_value = uint32_t(value); }

methodblock* JVM_JNICALL jniGetMethodID(JNIEnv* env, jobject cls, const char* name, const char* signature) {
  return findMember(env, cls, name, signature, false, lookupMethod, "java/lang/NoSuchMethodError");
}
methodblock* JVM_JNICALL jniGetStaticMethodID(JNIEnv* env, jobject cls, const char* name, const char* signature) {
  return findMember(env, cls, name, signature, true, lookupMethod, "java/lang/NoSuchMethodError");
}
jvalue JVM_JNICALL jniCallMethodA(JNIEnv* env, jobject obj, methodblock* mb, const jvalue* args) {
  ExecEnv* ee = eeOf(env);
  void* receiver = deref(obj);
  if (!receiver) {
    raiseByName(ee, "java/lang/NullPointerException", nullptr);
    return jvalue{};
  }
  ClassClass* rc = objectClass(receiver);
  methodblock* target = cb_is_interface(mb->fb.clazz) ? interfaceTarget(ee, rc, mb) : virtualTarget(rc, mb);
  if (!target) return jvalue{};
  std::vector<uint32_t> words = argumentWords(mb, receiver, args);
  words.push_back(0);
  return resultValue(ee, mb, invokeMethod(ee, target, words.data()));
}
jvalue JVM_JNICALL jniCallStaticMethodA(JNIEnv* env, jobject, methodblock* mb, const jvalue* args) {
  ExecEnv* ee = eeOf(env);
  std::vector<uint32_t> words = argumentWords(mb, nullptr, args);
  words.push_back(0);
  return resultValue(ee, mb, invokeMethod(ee, mb, words.data()));
}
jobject JVM_JNICALL jniNewStringUTF(JNIEnv* env, const char* text) {
  ExecEnv* ee = eeOf(env);
  return text ? newLocalRef(ee, newStringUtf8(ee, text)) : nullptr;
}
int32_t JVM_JNICALL jniGetStringLength(JNIEnv*, jobject string) { return static_cast<HString*>(deref(string))->count; }
int32_t JVM_JNICALL jniGetStringUTFLength(JNIEnv*, jobject string) { return int32_t(stringToUtf8(deref(string)).size()); }
const char* JVM_JNICALL jniGetStringUTFChars(JNIEnv*, jobject string, uint8_t* isCopy) {
  if (isCopy) *isCopy = 1;
  return strdup(stringToUtf8(deref(string)).c_str());
}
void JVM_JNICALL jniReleaseStringUTFChars(JNIEnv*, jobject, const char* chars) { free(const_cast<char*>(chars)); }
int32_t JVM_JNICALL jniGetArrayLength(JNIEnv*, jobject array) { return array_length(deref(array)); }
jobject JVM_JNICALL jniNewIntArray(JNIEnv* env, int32_t length) {
  ExecEnv* ee = eeOf(env);
  return newLocalRef(ee, allocArray(ee, T_INT, length));
}
bool regionInBounds(ExecEnv* ee, void* array, int32_t start, int32_t length) {
  if (start >= 0 && length >= 0 && int64_t(start) + length <= array_length(array)) return true;
  raiseByName(ee, "java/lang/ArrayIndexOutOfBoundsException", nullptr);
  return false;
}
void JVM_JNICALL jniGetIntArrayRegion(JNIEnv* env, jobject array, int32_t start, int32_t length, int32_t* buffer) {
  if (regionInBounds(eeOf(env), deref(array), start, length))
    memcpy(buffer, array_body<int32_t>(deref(array)) + start, size_t(length) * 4);
}
void JVM_JNICALL jniSetIntArrayRegion(JNIEnv* env, jobject array, int32_t start, int32_t length, const int32_t* buffer) {
  if (regionInBounds(eeOf(env), deref(array), start, length))
    memcpy(array_body<int32_t>(deref(array)) + start, buffer, size_t(length) * 4);
}
jobject JVM_JNICALL jniGetObjectArrayElement(JNIEnv* env, jobject array, int32_t index) {
  ExecEnv* ee = eeOf(env);
  if (!regionInBounds(ee, deref(array), index, 1)) return nullptr;
  return newLocalRef(ee, array_body<void*>(deref(array))[index]);
}
void JVM_JNICALL jniSetObjectArrayElement(JNIEnv* env, jobject array, int32_t index, jobject value) {
  ExecEnv* ee = eeOf(env);
  void* a = deref(array);
  if (!regionInBounds(ee, a, index, 1)) return;
  void* v = deref(value);
  if (v && !isInstanceOf(v, array_elem_class(a))) {
    raiseByName(ee, "java/lang/ArrayStoreException", objectClass(v)->name);
    return;
  }
  array_body<void*>(a)[index] = v;
}
int32_t JVM_JNICALL jniRegisterNatives(JNIEnv* env, jobject cls, const JniNativeMethod* methods, int32_t count) {
  ExecEnv* ee = eeOf(env);
  ClassClass* cb = classOf(cls);
  for (int32_t i = 0; i < count; ++i) {
    methodblock* mb = findDeclaredMethod(cb, methods[i].name, methods[i].signature);
    if (!mb || !(mb->fb.access & ACC_NATIVE) || !methods[i].fnPtr) {
      raiseByName(ee, "java/lang/NoSuchMethodError", methods[i].name);
      return JNI_ERR;
    }
    mb->vm_private = nullptr;  // a registered function replaces the machine's own
    mb->code = static_cast<uint8_t*>(methods[i].fnPtr);
  }
  return JNI_OK;
}
int32_t JVM_JNICALL jniUnregisterNatives(JNIEnv*, jobject cls) {
  ClassClass* cb = classOf(cls);
  for (int i = 0; i < cb->methods_count; ++i) {
    methodblock* mb = &cb->methods[i];
    if ((mb->fb.access & ACC_NATIVE) && !mb->vm_private) mb->code = nullptr;
  }
  return JNI_OK;
}
int32_t JVM_JNICALL jniMonitorEnter(JNIEnv* env, jobject obj) {
  monitorEnter(eeOf(env), deref(obj));
  return JNI_OK;
}
int32_t JVM_JNICALL jniMonitorExit(JNIEnv* env, jobject obj) { return monitorExit(eeOf(env), deref(obj)) ? JNI_OK : JNI_ERR; }

const JniFunctions kFunctions = {
    {nullptr, nullptr, nullptr, nullptr},
    jniGetVersion, jniFindClass, jniGetSuperclass, jniGetObjectClass, jniIsInstanceOf, jniIsSameObject,
    jniThrow, jniThrowNew, jniExceptionOccurred, jniExceptionClear, jniExceptionCheck, jniNewLocalRef,
    jniDeleteLocalRef, jniAllocObject, jniGetFieldID, jniGetStaticFieldID, jniGetIntField, jniSetIntField,
    jniGetObjectField, jniSetObjectField, jniGetStaticIntField, jniSetStaticIntField, jniGetMethodID,
    jniGetStaticMethodID, jniCallMethodA, jniCallStaticMethodA, jniNewStringUTF, jniGetStringLength,
    jniGetStringUTFLength, jniGetStringUTFChars, jniReleaseStringUTFChars, jniGetArrayLength, jniNewIntArray,
    jniGetIntArrayRegion, jniSetIntArrayRegion, jniGetObjectArrayElement, jniSetObjectArrayElement,
    jniRegisterNatives, jniUnregisterNatives, jniMonitorEnter, jniMonitorExit,
};

// ---------------------------------------------------------------- binding
// The exported name of a native function: letters and digits as they are,
// '/' as '_', '_' as "_1", ';' as "_2", '[' as "_3", anything else "_0" and
// four hexadecimal digits of its UTF-16 code.
std::string mangle(const char* text, const char* end = nullptr) {
  std::u16string chars = decodeUtf8(end ? std::string(text, end).c_str() : text);
  std::string out;
  char hex[8];
  for (char16_t c : chars) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.push_back(char(c));
    else if (c == '/') out.push_back('_');
    else if (c == '_') out += "_1";
    else if (c == ';') out += "_2";
    else if (c == '[') out += "_3";
    else {
      snprintf(hex, sizeof hex, "_0%04x", unsigned(c));
      out += hex;
    }
  }
  return out;
}

void* findExportedNative(const methodblock* mb) {
  std::string shortName = "Java_" + mangle(mb->fb.clazz->name) + "_" + mangle(mb->fb.name);
  if (void* fn = dlsym(RTLD_DEFAULT, shortName.c_str())) return fn;
  const char* sig = mb->fb.signature;
  std::string longName = shortName + "__" + mangle(sig + 1, strchr(sig, ')'));
  return dlsym(RTLD_DEFAULT, longName.c_str());
}

// Arguments of a native function of the boot library from the words a JNI
// caller pushed: the environment, the class or receiver handle, then the Java
// words (a long or double low word first).
std::vector<uint32_t> bootArguments(const methodblock* mb, const uint32_t* jni) {
  std::vector<uint32_t> args;
  int w = 2;
  if (!(mb->fb.access & ACC_STATIC)) args.push_back(uint32_t(uintptr_t(deref(jni[1]))));
  for (const char* p = mb->fb.signature + 1; *p && *p != ')'; ++p) {
    const char* start = p;
    while (*p == '[') ++p;
    if (*p == 'L') p = strchr(p, ';');
    if (*start == '[' || *start == 'L') {
      args.push_back(uint32_t(uintptr_t(deref(jni[w++]))));
    } else if (*start == 'J' || *start == 'D') {
      args.push_back(jni[w + 1]);
      args.push_back(jni[w]);
      w += 2;
    } else {
      args.push_back(jni[w++]);
    }
  }
  args.push_back(0);
  return args;
}

uint64_t callBootNative(const methodblock* mb, const uint32_t* jni) {
  auto* ee = reinterpret_cast<ExecEnv*>(uintptr_t(jni[0]));
  std::vector<uint32_t> args = bootArguments(mb, jni);
  uint64_t r = reinterpret_cast<native_fn>(mb->vm_private)(ee, args.data());
  if (exceptionOccurred(ee)) return 0;
  if (mb->return_kind == 'L' || mb->return_kind == '[')
    return uint32_t(uintptr_t(newLocalRef(ee, reinterpret_cast<void*>(uintptr_t(uint32_t(r))))));
  return r;
}

std::mutex gBindLock;

}  // namespace

// The JNI entries of boot-library natives: generated stubs call these with
// the method block and the address of the JNI caller's first word.
extern "C" uint64_t jvm_boot_native_int(const methodblock* mb, const uint32_t* jni) { return callBootNative(mb, jni); }
extern "C" float jvm_boot_native_float(const methodblock* mb, const uint32_t* jni) {
  uint32_t bits = uint32_t(callBootNative(mb, jni));
  float f;
  memcpy(&f, &bits, 4);
  return f;
}
extern "C" double jvm_boot_native_double(const methodblock* mb, const uint32_t* jni) {
  uint64_t bits = callBootNative(mb, jni);
  double d;
  memcpy(&d, &bits, 8);
  return d;
}

namespace {

// Writes "mov eax, mb; lea edx, [esp+4]; push edx; push eax; call bridge;
// add esp, 8; ret 4 * words": a JNI-convention entry of a boot native.
void* makeBootEntry(methodblock* mb) {
  constexpr int kSize = 22;
  auto* p = static_cast<uint8_t*>(execAlloc(kSize));
  if (!p) return nullptr;
  void* bridge = mb->return_kind == 'F'   ? reinterpret_cast<void*>(&jvm_boot_native_float)
                 : mb->return_kind == 'D' ? reinterpret_cast<void*>(&jvm_boot_native_double)
                                          : reinterpret_cast<void*>(&jvm_boot_native_int);
  uint32_t m = uint32_t(uintptr_t(mb));
  uint16_t popBytes = uint16_t(4 * (mb->args_size + ((mb->fb.access & ACC_STATIC) ? 2 : 1)));
  p[0] = 0xB8;
  memcpy(p + 1, &m, 4);
  const uint8_t middle[] = {0x8D, 0x54, 0x24, 0x04, 0x52, 0x50, 0xE8};
  memcpy(p + 5, middle, sizeof middle);
  int32_t rel = int32_t(uintptr_t(bridge) - uintptr_t(p + 16));
  memcpy(p + 12, &rel, 4);
  const uint8_t tail[] = {0x83, 0xC4, 0x08, 0xC2};
  memcpy(p + 16, tail, sizeof tail);
  memcpy(p + 20, &popBytes, 2);
  return p;
}

}  // namespace

const JniFunctions* jniFunctionTable() { return &kFunctions; }

void* linkNativeMethod(methodblock* mb, uint32_t* isJni) {
  bool native = (mb->fb.access & ACC_NATIVE) != 0;
  if (isJni) *isJni = native ? 1 : 0;
  if (!native) return nullptr;
  if (mb->code) return mb->code;
  std::lock_guard<std::mutex> lock(gBindLock);
  if (!mb->code) mb->code = static_cast<uint8_t*>(mb->vm_private ? makeBootEntry(mb) : findExportedNative(mb));
  return mb->code;
}

// Runs a native method that has no function of the machine's own: binds it
// on its first call, then calls it by the JNI convention inside a frame of
// its own whose local references end with the call.
uint64_t callJniNative(ExecEnv* ee, methodblock* mb, uint32_t* args) {
  void* fn = linkNativeMethod(mb, nullptr);
  if (!fn) {
    raiseByName(ee, "java/lang/UnsatisfiedLinkError",
                javaMethodText(mb->fb.clazz->name, mb->fb.name, mb->fb.signature).c_str());
    return 0;
  }
  bool isStatic = (mb->fb.access & ACC_STATIC) != 0;
  // References live in `held`; the words pass handles to them.
  std::vector<void*> held(mb->args_size + 1u);
  std::vector<uint32_t> jni;
  jni.push_back(uint32_t(uintptr_t(ee)));
  auto handle = [&](size_t slot, void* obj) -> uint32_t {
    held[slot] = obj;
    return obj ? uint32_t(uintptr_t(&held[slot])) : 0;
  };
  uint32_t w = 0;
  if (isStatic) {
    jni.push_back(handle(mb->args_size, mb->fb.clazz));
  } else {
    jni.push_back(handle(0, reinterpret_cast<void*>(uintptr_t(args[0]))));
    w = 1;
  }
  for (const char* p = mb->fb.signature + 1; *p && *p != ')'; ++p) {
    const char* start = p;
    while (*p == '[') ++p;
    if (*p == 'L') p = strchr(p, ';');
    if (*start == '[' || *start == 'L') {
      jni.push_back(handle(w, reinterpret_cast<void*>(uintptr_t(args[w]))));
      ++w;
    } else if (*start == 'J' || *start == 'D') {
      jni.push_back(args[w + 1]);
      jni.push_back(args[w]);
      w += 2;
    } else {
      jni.push_back(args[w++]);
    }
  }
  // The environment lies at the lowest address, as a caller pushing the words
  // from the last to the first leaves them.
  std::vector<uint32_t> image(jni.begin(), jni.end());
  JavaFrame frame{};
  frame.prev = ee->current_frame;
  frame.current_method = mb;
  ee->current_frame = &frame;
  const uint32_t regs[4] = {0, 0, 0, 0};
  uint64_t r = 0;
  jvm_call_machine_code(fn, image.data(), uint32_t(image.size()), regs, &r, mb->return_kind);
  switch (mb->return_kind) {
    case 'L': case '[': r = uint32_t(uintptr_t(deref(uint32_t(r)))); break;
    case 'Z': r = r & 0xFF; break;
    case 'B': r = uint32_t(int32_t(int8_t(r))); break;
    case 'C': r = r & 0xFFFF; break;
    case 'S': r = uint32_t(int32_t(int16_t(r))); break;
    case 'I': case 'F': r = uint32_t(r); break;
    case 'V': r = 0; break;
    default: break;
  }
  releaseLocalRefs(frame.jni_refs);
  ee->current_frame = frame.prev;
  return exceptionOccurred(ee) ? 0 : r;
}

}  // namespace jvm
