// The object model of the designer's parts and documents: a thin reflective
// layer over C++ classes. A class is built once from its static information
// (name, parent, metaclass, the methods it introduces in release order and
// the ones it overrides by name); its class data record holds the class
// object and one method token per introduced method, so that other modules
// call a method through the record and `ormelResolve` without linking the
// C++ class. Objects are made by their class object (`ormelNew`), which runs
// the per-class init of every class from the root down, and freed by
// `ormelFree`, which runs the per-class uninit from the leaf up. Failures are
// not thrown: they stand as an exception in the process's environment.
//
// Everything runs on the designer's one user-interface thread; the class
// manager and the instance registry still take a lock, so that a test
// thread that only asks questions sees a whole answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win/exports.h"

namespace ormel {

// ---------------------------------------------------------------------------
// The environment and its exception

enum ExceptionKind : std::uint8_t { NO_EXCEPTION = 0, USER_EXCEPTION = 1, SYSTEM_EXCEPTION = 2 };

struct Environment {
  std::uint8_t _major = NO_EXCEPTION;  // first: the kind of the pending exception
  std::string exceptionId;             // the exception's name ("nylException")
  void* exceptionValue = nullptr;      // from OrmelMalloc; the environment owns it
};

// The process's one environment.
PLAT_EXPORT Environment* ormelGetGlobalEnvironment();

// Sets the exception, freeing a value that was pending. `value` comes from
// OrmelMalloc (or is null) and is owned by the environment from now on.
PLAT_EXPORT void ormelSetException(Environment* ev, std::uint8_t kind, const char* name, void* value);
PLAT_EXPORT void* ormelExceptionValue(Environment* ev);
PLAT_EXPORT const char* ormelExceptionId(Environment* ev);
// Frees the value and clears the exception.
PLAT_EXPORT void ormelExceptionFree(Environment* ev);

// The run time's allocator: zeroed memory, freed with OrmelFree (null is ignored).
PLAT_EXPORT void* OrmelMalloc(std::size_t size);
PLAT_EXPORT void OrmelFree(void* memory);
// A heap copy of a text made with OrmelMalloc; null for null.
PLAT_EXPORT char* ormelStrdup(const char* text);

// ---------------------------------------------------------------------------
// Objects, classes and methods

class OrmelClass;
struct MethodRecord;
struct ClassInfo;
struct ClassData;
struct CClassData;

// A method token of a class data record: names one introduced method.
using MethodToken = const MethodRecord*;
// A method's implementation as stored; the caller casts it back to
// R (*)(OrmelObject*, Environment*, arguments...).
using Method = void (*)();

// The root of every object of the model, class objects included.
class PLAT_EXPORT OrmelObject {
public:
  OrmelObject() = default;
  virtual ~OrmelObject();
  OrmelObject(const OrmelObject&) = delete;
  OrmelObject& operator=(const OrmelObject&) = delete;

  // The class this object was made by; null for an object made outside ormelNew.
  OrmelClass* ormelGetClass() const { return class_; }

private:
  friend class OrmelClass;
  friend OrmelClass* ormelBuildClass(int, const ClassInfo&, ClassData*, CClassData*, long, long);
  OrmelClass* class_ = nullptr;
};

struct MethodSpec {
  const char* name;
  Method impl;  // null: declared, with no implementation in this class
};

// Builds the class object of a class on first call and answers it.
using NewClassFunction = OrmelClass* (*)(long major, long minor);

// The static information of a class. `make` answers a new C++ object of the
// class (its fields at their zero values); `init` and `uninit` touch only
// the fields this class introduced.
struct ClassInfo {
  const char* name;
  const char* module;
  NewClassFunction parent;     // null: the root (OrmelObject)
  NewClassFunction metaclass;  // null: the parent's metaclass
  OrmelObject* (*make)();      // null: the class makes no instances of its own
  void (*init)(OrmelObject* self, Environment* ev);
  void (*uninit)(OrmelObject* self, Environment* ev);
  std::vector<MethodSpec> introduced;  // release order
  std::vector<MethodSpec> overrides;   // by the name of an inherited method
  unsigned long minorVersion;          // the class's current layout version
};

// The exported class data record: the class object, then one token per
// introduced method in release order.
struct ClassData {
  OrmelClass* classObject = nullptr;
  std::vector<MethodToken> tokens;
};

// The auxiliary record: the parent's class object and the map from an
// object to the part of it that this class introduced.
struct CClassData {
  OrmelClass* parentClass = nullptr;
  void* (*instanceData)(OrmelObject* object) = nullptr;
};

struct MethodRecord {
  std::string name;
  const OrmelClass* introducer;
  std::size_t slot;  // position in the introducer's release order
};

// A class object. Metaclasses derive from it; the class object of a class is
// an instance of the class's metaclass, so its virtual answers are the
// class-level answers of that class.
class PLAT_EXPORT OrmelClass : public OrmelObject {
public:
  OrmelClass();
  ~OrmelClass() override;

  const std::string& name() const { return name_; }
  const std::string& module() const { return module_; }
  OrmelClass* parent() const { return parent_; }
  OrmelClass* metaclass() const { return metaclass_; }
  unsigned long minorVersion() const { return minorVersion_; }
  const ClassInfo* info() const { return info_; }
  // True when this class is `other` or derives from it.
  bool isSubclassOf(const OrmelClass* other) const;

  // The token of the method of that name that this class or a parent
  // introduced; null when there is none.
  MethodToken tokenOf(std::string_view method) const;
  // The implementation of the token for objects of this class; null when
  // the class has none.
  Method resolve(MethodToken token) const;

  // A new object of this class, or null when the class makes none.
  OrmelObject* ormelNew(Environment* ev);

private:
  friend OrmelClass* ormelBuildClass(int, const ClassInfo&, ClassData*, CClassData*, long, long);
  std::string name_;
  std::string module_;
  OrmelClass* parent_ = nullptr;
  OrmelClass* metaclass_ = nullptr;
  const ClassInfo* info_ = nullptr;
  unsigned long minorVersion_ = 0;
  std::vector<MethodRecord*> introduced_;
  std::unordered_map<MethodToken, Method> table_;
};

// Builds the class from its information once (later calls answer the same
// class object), building its parent and metaclass first, and fills its
// records. `kind` is 1 for every class of the designer.
PLAT_EXPORT OrmelClass* ormelBuildClass(int kind, const ClassInfo& info, ClassData* data, CClassData* cdata,
                                        long major, long minor);

PLAT_EXPORT OrmelClass* ormelGetClass(const OrmelObject* object);
PLAT_EXPORT const char* ormelGetClassName(const OrmelObject* object);
// True while `pointer` is an object made by ormelNew and not yet freed.
PLAT_EXPORT bool ormelIsObj(const void* pointer);
// Runs the uninit of every class of the object from the leaf up and deletes
// it; null and pointers that are no live object are ignored.
PLAT_EXPORT void ormelFree(OrmelObject* object, Environment* ev);

PLAT_EXPORT Method ormelResolve(const OrmelObject* object, MethodToken token);
// The implementation the parent of `cls` has for the token (what an override
// that calls its parent runs).
PLAT_EXPORT Method ormelParentNumResolve(const OrmelClass* cls, MethodToken token);
// The implementation of the method of that name for the object; null when
// its class has no such method.
PLAT_EXPORT Method ormelResolveByName(const OrmelObject* object, std::string_view method);

// Calls a resolved method: R (*)(OrmelObject*, Environment*, A...).
template <class R, class... A>
R ormelCall(Method impl, OrmelObject* self, Environment* ev, A... args) {
  return reinterpret_cast<R (*)(OrmelObject*, Environment*, A...)>(impl)(self, ev, args...);
}

// ---------------------------------------------------------------------------
// Lookup by name: identifiers and the class manager

using ormelId = char*;
// An identifier for a name (a copy made with OrmelMalloc, released with
// OrmelFree); null when the name is empty, starts with a blank or holds a
// character other than letters, digits, "_", ":" and blanks.
PLAT_EXPORT ormelId ormelIdFromString(const char* name);

class PLAT_EXPORT OrmelClassMgr {
public:
  // Registers the creation function of a class of a module; the class is
  // built when first looked up.
  void registerClass(const char* module, const char* name, NewClassFunction create);
  // The class of that name in that module (compared without case, as names
  // of modules are), built on demand; null when the module has no such
  // class. A name of several words names the class of its first word.
  OrmelClass* ormelFindClsInFile(ormelId id, long major, long minor, const char* module);
  // The class of that name in any module, built on demand; null when none.
  OrmelClass* findClass(std::string_view name);
  // The names of the classes registered for a module, in registration order.
  std::vector<std::string> classNames(const char* module) const;
  // The live objects whose class is `cls` or derives from it, oldest first.
  std::vector<OrmelObject*> instancesOf(const OrmelClass* cls) const;
};

PLAT_EXPORT OrmelClassMgr* OrmelClassMgrObject();

// Registers a class with the class manager when the library is loaded.
struct PLAT_EXPORT ClassRegistration {
  ClassRegistration(const char* module, const char* name, NewClassFunction create);
};

// ---------------------------------------------------------------------------
// Trace

// Above 0: generated methods print a line of trace as they run.
PLAT_EXPORT extern int Ormel_TraceLevel;
// printf to the trace sink (standard error unless a test set another).
PLAT_EXPORT int ormelPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The method trace line: "module": line:<TAB>In Class:method <LF>, when the
// trace level is above 0.
PLAT_EXPORT void ormelTraceMethod(const char* module, int line, const char* cls, const char* method);
using TraceSink = void (*)(const char* text);
// Sends the trace to `sink` (null: back to standard error); answers the old one.
PLAT_EXPORT TraceSink ormelSetTraceSink(TraceSink sink);

// ---------------------------------------------------------------------------
// Writing a class

// The implementation stored for a member function that takes the
// environment first: a plain function taking the object, the environment,
// then the arguments, calling the member virtually.
template <auto M>
struct Trampoline;
template <class C, class R, class... A, R (C::*M)(Environment*, A...)>
struct Trampoline<M> {
  static R call(OrmelObject* self, Environment* ev, A... args) { return (static_cast<C*>(self)->*M)(ev, args...); }
};
template <class C, class R, class... A, R (C::*M)(Environment*, A...) const>
struct Trampoline<M> {
  static R call(OrmelObject* self, Environment* ev, A... args) {
    return (static_cast<const C*>(self)->*M)(ev, args...);
  }
};
template <auto M>
Method methodOf() {
  return reinterpret_cast<Method>(&Trampoline<M>::call);
}

}  // namespace ormel

// Declares the exported records and creation function of a class:
//   PWindowClassData, PWindowCClassData, PWindowNewClass(major, minor).
#define ORMEL_DECLARE_CLASS(Cls)                            \
  PLAT_EXPORT extern ormel::ClassData Cls##ClassData;       \
  PLAT_EXPORT extern ormel::CClassData Cls##CClassData;     \
  PLAT_EXPORT ormel::OrmelClass* Cls##NewClass(long major, long minor)

// Defines them for the C++ class `Type`: `infoFunction` answers the class's
// ClassInfo (a function, so that the information is made when the class is
// first built). The class registers with the class manager under `module`.
#define ORMEL_DEFINE_CLASS(Cls, Type, module, infoFunction)                                        \
  ormel::ClassData Cls##ClassData;                                                                 \
  ormel::CClassData Cls##CClassData;                                                               \
  ormel::OrmelClass* Cls##NewClass(long major, long minor) {                                       \
    static const ormel::ClassInfo info = infoFunction();                                           \
    Cls##CClassData.instanceData = [](ormel::OrmelObject* o) -> void* { return dynamic_cast<Type*>(o); }; \
    return ormel::ormelBuildClass(1, info, &Cls##ClassData, &Cls##CClassData, major, minor);       \
  }                                                                                                \
  static const ormel::ClassRegistration Cls##Registration(module, #Cls, &Cls##NewClass)

// Names the member function of a class as an introduced method or an override.
#define ORMEL_METHOD(Cls, member) \
  ormel::MethodSpec { #member, ormel::methodOf<&Cls::member>() }
