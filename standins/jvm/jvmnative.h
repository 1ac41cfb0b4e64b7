// Native methods of the machine's Java Native Interface: the function table
// an execution environment carries at its offset 0, the handle form of
// references, and native-method binding.
//
// A native method's function is called with the callee-pops convention and
// receives the environment first (the ExecEnv's own address: its first word
// points at the function table), then for a static method a handle of its
// class, for an instance method a handle of the receiver, then the Java
// arguments in declaration order, a long or double as two words, the low
// word first. A reference travels as a handle: null, or the address of a
// slot holding the reference. A reference result is a handle, too.
//
// A native function is bound by the class's registrations (RegisterNatives),
// else by the exported symbol "Java_" + mangled class + "_" + mangled name,
// else by the same name followed by "__" + the mangled argument descriptor.
#pragma once

#include "jit/vmapi/jvmrecords.h"

#define JVM_JNICALL __attribute__((stdcall))

namespace jvm {

using jobject = void**;
using JNIEnv = const struct JniFunctions*;

union jvalue {
  uint8_t z;
  int8_t b;
  uint16_t c;
  int16_t s;
  int32_t i;
  int64_t j;
  float f;
  double d;
  jobject l;
};

struct JniNativeMethod {
  const char* name;
  const char* signature;
  void* fnPtr;
};

constexpr int32_t kJniVersion = 0x00010008;
constexpr int32_t JNI_OK = 0;
constexpr int32_t JNI_ERR = -1;

// The functions of the table. Every one takes the environment first; field
// and method identifiers are the machine's field and method blocks.
struct JniFunctions {
  void* reserved[4];
  int32_t(JVM_JNICALL* GetVersion)(JNIEnv* env);
  jobject(JVM_JNICALL* FindClass)(JNIEnv* env, const char* name);
  jobject(JVM_JNICALL* GetSuperclass)(JNIEnv* env, jobject cls);
  jobject(JVM_JNICALL* GetObjectClass)(JNIEnv* env, jobject obj);
  uint8_t(JVM_JNICALL* IsInstanceOf)(JNIEnv* env, jobject obj, jobject cls);
  uint8_t(JVM_JNICALL* IsSameObject)(JNIEnv* env, jobject a, jobject b);
  int32_t(JVM_JNICALL* Throw)(JNIEnv* env, jobject throwable);
  int32_t(JVM_JNICALL* ThrowNew)(JNIEnv* env, jobject cls, const char* message);
  jobject(JVM_JNICALL* ExceptionOccurred)(JNIEnv* env);
  void(JVM_JNICALL* ExceptionClear)(JNIEnv* env);
  uint8_t(JVM_JNICALL* ExceptionCheck)(JNIEnv* env);
  jobject(JVM_JNICALL* NewLocalRef)(JNIEnv* env, jobject ref);
  void(JVM_JNICALL* DeleteLocalRef)(JNIEnv* env, jobject ref);
  jobject(JVM_JNICALL* AllocObject)(JNIEnv* env, jobject cls);
  fieldblock*(JVM_JNICALL* GetFieldID)(JNIEnv* env, jobject cls, const char* name, const char* signature);
  fieldblock*(JVM_JNICALL* GetStaticFieldID)(JNIEnv* env, jobject cls, const char* name, const char* signature);
  int32_t(JVM_JNICALL* GetIntField)(JNIEnv* env, jobject obj, fieldblock* field);
  void(JVM_JNICALL* SetIntField)(JNIEnv* env, jobject obj, fieldblock* field, int32_t value);
  jobject(JVM_JNICALL* GetObjectField)(JNIEnv* env, jobject obj, fieldblock* field);
  void(JVM_JNICALL* SetObjectField)(JNIEnv* env, jobject obj, fieldblock* field, jobject value);
  int32_t(JVM_JNICALL* GetStaticIntField)(JNIEnv* env, jobject cls, fieldblock* field);
  void(JVM_JNICALL* SetStaticIntField)(JNIEnv* env, jobject cls, fieldblock* field, int32_t value);
  methodblock*(JVM_JNICALL* GetMethodID)(JNIEnv* env, jobject cls, const char* name, const char* signature);
  methodblock*(JVM_JNICALL* GetStaticMethodID)(JNIEnv* env, jobject cls, const char* name, const char* signature);
  // Calls with the arguments as an array; the result of any kind as a jvalue.
  jvalue(JVM_JNICALL* CallMethodA)(JNIEnv* env, jobject obj, methodblock* method, const jvalue* args);
  jvalue(JVM_JNICALL* CallStaticMethodA)(JNIEnv* env, jobject cls, methodblock* method, const jvalue* args);
  jobject(JVM_JNICALL* NewStringUTF)(JNIEnv* env, const char* text);
  int32_t(JVM_JNICALL* GetStringLength)(JNIEnv* env, jobject string);
  int32_t(JVM_JNICALL* GetStringUTFLength)(JNIEnv* env, jobject string);
  const char*(JVM_JNICALL* GetStringUTFChars)(JNIEnv* env, jobject string, uint8_t* isCopy);
  void(JVM_JNICALL* ReleaseStringUTFChars)(JNIEnv* env, jobject string, const char* chars);
  int32_t(JVM_JNICALL* GetArrayLength)(JNIEnv* env, jobject array);
  jobject(JVM_JNICALL* NewIntArray)(JNIEnv* env, int32_t length);
  void(JVM_JNICALL* GetIntArrayRegion)(JNIEnv* env, jobject array, int32_t start, int32_t length, int32_t* buffer);
  void(JVM_JNICALL* SetIntArrayRegion)(JNIEnv* env, jobject array, int32_t start, int32_t length, const int32_t* buffer);
  jobject(JVM_JNICALL* GetObjectArrayElement)(JNIEnv* env, jobject array, int32_t index);
  void(JVM_JNICALL* SetObjectArrayElement)(JNIEnv* env, jobject array, int32_t index, jobject value);
  int32_t(JVM_JNICALL* RegisterNatives)(JNIEnv* env, jobject cls, const JniNativeMethod* methods, int32_t count);
  int32_t(JVM_JNICALL* UnregisterNatives)(JNIEnv* env, jobject cls);
  int32_t(JVM_JNICALL* MonitorEnter)(JNIEnv* env, jobject obj);
  int32_t(JVM_JNICALL* MonitorExit)(JNIEnv* env, jobject obj);
};

// The table every environment's first word points at.
const JniFunctions* jniFunctionTable();

// Binds a native method: the address of its native function (JNI convention;
// for a native of the boot library an entry that calls it), or 0 when none
// can be found. *isJni receives 1 for every native method, 0 for any other.
// The address is also stored as the method's native code (methodblock::code).
void* linkNativeMethod(methodblock* mb, uint32_t* isJni);

}  // namespace jvm
