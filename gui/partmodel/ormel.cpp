/*
 * Implements the run time that builds classes from static descriptions, makes and frees their
 * objects, and finds methods and classes by name. Creation functions are registered at load time,
 * and a class is built when its function is first called, parent first, with a method table copied
 * from the parent and then extended. Objects made from a class enter a locked registry of live
 * objects, which freeing and the instance queries consult. Class objects are in that registry too.
 * Failures are kept in an environment record, and trace output goes to a replaceable sink.
 */
#include "gui/partmodel/ormel.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace ormel {

// ---------------------------------------------------------------------------
// Environment and memory

Environment* ormelGetGlobalEnvironment() {
  static Environment environment;
  return &environment;
}

void ormelSetException(Environment* ev, std::uint8_t kind, const char* name, void* value) {
  if (!ev) return;
  // Setting the same value again must not free it, since the environment goes on holding that
  // pointer.
  if (ev->exceptionValue && ev->exceptionValue != value) OrmelFree(ev->exceptionValue);
  ev->_major = kind;
  ev->exceptionId = name ? name : "";
  ev->exceptionValue = value;
}

void* ormelExceptionValue(Environment* ev) { return ev ? ev->exceptionValue : nullptr; }

const char* ormelExceptionId(Environment* ev) {
  // The answer points into the environment's own string, so it holds only until the exception is
  // next set or freed.
  return ev && ev->_major != NO_EXCEPTION ? ev->exceptionId.c_str() : nullptr;
}

void ormelExceptionFree(Environment* ev) {
  if (!ev) return;
  OrmelFree(ev->exceptionValue);
  ev->exceptionValue = nullptr;
  ev->exceptionId.clear();
  ev->_major = NO_EXCEPTION;
}

// A request for 0 bytes becomes 1, so null from here means that the allocation failed, not that
// the size was zero.
void* OrmelMalloc(std::size_t size) { return std::calloc(1, size ? size : 1); }

void OrmelFree(void* memory) { std::free(memory); }

char* ormelStrdup(const char* text) {
  if (!text) return nullptr;
  const std::size_t length = std::strlen(text);
  char* copy = static_cast<char*>(OrmelMalloc(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// ---------------------------------------------------------------------------
// The registry of live objects

namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<const void*, std::uint64_t> live;  // object -> order of making
  std::uint64_t made = 0;
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives every object freed at exit
  return *r;
}

void addLive(const OrmelObject* object) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.live[object] = ++r.made;
}

}  // namespace

// The base destructor runs after those of derived classes, so an object still counts as live while
// they run. Erasing an object that was never registered does nothing.
OrmelObject::~OrmelObject() {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.live.erase(this);
}

// Only the address is compared and the pointer is never followed, so a pointer to a freed object
// may be asked about. If a newer object has taken that address, the answer is true.
bool ormelIsObj(const void* pointer) {
  if (!pointer) return false;
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.live.count(pointer) != 0;
}

OrmelClass* ormelGetClass(const OrmelObject* object) { return object ? object->ormelGetClass() : nullptr; }

const char* ormelGetClassName(const OrmelObject* object) {
  const OrmelClass* cls = ormelGetClass(object);
  return cls ? cls->name().c_str() : nullptr;
}

// ---------------------------------------------------------------------------
// Classes

OrmelClass::OrmelClass() = default;

// Tables of derived classes and the class data record hold these records as raw tokens, so a class
// object must outlive both.
OrmelClass::~OrmelClass() {
  for (MethodRecord* record : introduced_) delete record;
}

bool OrmelClass::isSubclassOf(const OrmelClass* other) const {
  for (const OrmelClass* c = this; c; c = c->parent_)
    if (c == other) return true;
  return false;
}

// The search runs from this class up to the root, so a name introduced again in a derived class
// hides the parent's token of that name.
MethodToken OrmelClass::tokenOf(std::string_view method) const {
  for (const OrmelClass* c = this; c; c = c->parent_)
    for (const MethodRecord* record : c->introduced_)
      if (record->name == method) return record;
  return nullptr;
}

// The table already holds the inherited entries, so one lookup is enough. Null means either an
// unknown token or a method declared without an implementation.
Method OrmelClass::resolve(MethodToken token) const {
  const auto found = table_.find(token);
  return found == table_.end() ? nullptr : found->second;
}

OrmelObject* OrmelClass::ormelNew(Environment* ev) {
  if (!info_ || !info_->make) return nullptr;
  OrmelObject* object = info_->make();
  if (!object) return nullptr;
  // The class pointer and the registry entry are set before any init runs, so an init can already
  // resolve methods on the object.
  object->class_ = this;
  addLive(object);
  std::vector<const OrmelClass*> chain;
  for (const OrmelClass* c = this; c; c = c->parent_) chain.push_back(c);
  // The chain was collected leaf first; walking it backwards lets each init rely on the fields its
  // parents have set.
  for (auto c = chain.rbegin(); c != chain.rend(); ++c)
    if ((*c)->info_ && (*c)->info_->init) (*c)->info_->init(object, ev);
  return object;
}

OrmelClass* ormelBuildClass(int kind, const ClassInfo& info, ClassData* data, CClassData* cdata, long major,
                            long minor) {
  assert(kind == 1);
  (void)kind;
  // The stored class object marks the class as built. On later calls major and minor have no
  // effect; on the first they are only handed on to the parent and metaclass functions.
  if (data->classObject) return data->classObject;
  OrmelClass* parent = info.parent ? info.parent(major, minor) : nullptr;
  OrmelClass* meta = info.metaclass ? info.metaclass(major, minor) : (parent ? parent->metaclass_ : nullptr);
  // The class object comes straight from the metaclass's make, not from ormelNew, so no init runs
  // on it; its class pointer and registry entry are set by hand in this function.
  OrmelObject* made = meta && meta->info_ && meta->info_->make ? meta->info_->make() : new OrmelClass;
  OrmelClass* cls = dynamic_cast<OrmelClass*>(made);
  assert(cls && "a metaclass makes class objects");
  cls->class_ = meta;
  cls->name_ = info.name;
  cls->module_ = info.module ? info.module : "";
  cls->parent_ = parent;
  cls->metaclass_ = meta;
  cls->info_ = &info;
  cls->minorVersion_ = info.minorVersion;
  // This is a copy, so the parent must be complete by now. Own methods add new tokens to it, while
  // overrides replace the implementation under the parent's token, which lets a caller holding
  // that token reach the override.
  if (parent) cls->table_ = parent->table_;
  data->tokens.clear();
  for (std::size_t slot = 0; slot < info.introduced.size(); ++slot) {
    auto* record = new MethodRecord{info.introduced[slot].name, cls, slot};
    cls->introduced_.push_back(record);
    cls->table_[record] = info.introduced[slot].impl;
    data->tokens.push_back(record);
  }
  for (const MethodSpec& spec : info.overrides) {
    // The name is looked up from the parent, so a method this class introduces itself can't also
    // be listed as an override.
    MethodToken token = parent ? parent->tokenOf(spec.name) : nullptr;
    assert(token && "an override names an inherited method");
    if (token) cls->table_[token] = spec.impl;
  }
  data->classObject = cls;
  if (cdata) cdata->parentClass = parent;
  addLive(cls);
  return cls;
}

void ormelFree(OrmelObject* object, Environment* ev) {
  // This check comes before the object is touched, so a second free of the same pointer returns
  // here unless the address is in use again.
  if (!ormelIsObj(object)) return;
  for (const OrmelClass* c = object->ormelGetClass(); c; c = c->parent())
    if (c->info() && c->info()->uninit) c->info()->uninit(object, ev);
  delete object;
}

Method ormelResolve(const OrmelObject* object, MethodToken token) {
  const OrmelClass* cls = ormelGetClass(object);
  return cls && token ? cls->resolve(token) : nullptr;
}

Method ormelParentNumResolve(const OrmelClass* cls, MethodToken token) {
  return cls && cls->parent() && token ? cls->parent()->resolve(token) : nullptr;
}

Method ormelResolveByName(const OrmelObject* object, std::string_view method) {
  const OrmelClass* cls = ormelGetClass(object);
  // An unknown name gives a null token, which is in no table, so the result is null as well.
  return cls ? cls->resolve(cls->tokenOf(method)) : nullptr;
}

// ---------------------------------------------------------------------------
// Identifiers and the class manager

ormelId ormelIdFromString(const char* name) {
  if (!name || !*name) return nullptr;
  for (const char* p = name; *p; ++p) {
    // std::isalnum is undefined for negative values, which a plain char above 127 can have.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (!std::isalnum(c) && c != '_' && c != ':' && c != ' ') return nullptr;
  }
  if (name[0] == ' ') return nullptr;
  return ormelStrdup(name);
}

namespace {

struct Registered {
  std::string module;
  std::string name;
  NewClassFunction create;
};

struct ClassTable {
  mutable std::mutex lock;
  std::vector<Registered> classes;
};

// Registrations run during static initialisation, in no fixed order between source files; a table
// made on first use exists for whichever comes first.
ClassTable& classTable() {
  static ClassTable* table = new ClassTable;
  return *table;
}

bool sameModule(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The first registration of a name wins, and a null module matches every module. Only the function
// is returned, so the lock is released before the caller builds the class.
NewClassFunction findCreate(std::string_view name, const char* module) {
  ClassTable& table = classTable();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const Registered& r : table.classes)
    if (r.name == name && (!module || sameModule(r.module, module))) return r.create;
  return nullptr;
}

}  // namespace

void OrmelClassMgr::registerClass(const char* module, const char* name, NewClassFunction create) {
  ClassTable& table = classTable();
  std::lock_guard<std::mutex> guard(table.lock);
  table.classes.push_back({module ? module : "", name, create});
}

OrmelClass* OrmelClassMgr::ormelFindClsInFile(ormelId id, long major, long minor, const char* module) {
  if (!id || !module) return nullptr;
  // A name of several words names the class of its first word.
  const std::string_view name(id);
  // "ODF main" looks up "ODF"; without a blank, find answers npos and substr keeps the whole name.
  const NewClassFunction create = findCreate(name.substr(0, name.find(' ')), module);
  return create ? create(major, minor) : nullptr;
}

OrmelClass* OrmelClassMgr::findClass(std::string_view name) {
  const NewClassFunction create = findCreate(name, nullptr);
  return create ? create(0, 0) : nullptr;
}

std::vector<std::string> OrmelClassMgr::classNames(const char* module) const {
  ClassTable& table = classTable();
  std::lock_guard<std::mutex> guard(table.lock);
  std::vector<std::string> names;
  for (const Registered& r : table.classes)
    if (module && sameModule(r.module, module)) names.push_back(r.name);
  return names;
}

std::vector<OrmelObject*> OrmelClassMgr::instancesOf(const OrmelClass* cls) const {
  std::vector<std::pair<std::uint64_t, OrmelObject*>> found;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const auto& [pointer, order] : r.live) {
      auto* object = const_cast<OrmelObject*>(static_cast<const OrmelObject*>(pointer));
      const OrmelClass* c = object->ormelGetClass();
      if (c && c->isSubclassOf(cls)) found.emplace_back(order, object);
    }
  }
  // The map has no order of its own. The making numbers are unique, so they alone decide the sort,
  // oldest first.
  std::sort(found.begin(), found.end());
  std::vector<OrmelObject*> objects;
  for (const auto& entry : found) objects.push_back(entry.second);
  return objects;
}

OrmelClassMgr* OrmelClassMgrObject() {
  static OrmelClassMgr manager;
  return &manager;
}

ClassRegistration::ClassRegistration(const char* module, const char* name, NewClassFunction create) {
  OrmelClassMgrObject()->registerClass(module, name, create);
}

// ---------------------------------------------------------------------------
// Trace

namespace {

// The level a run starts with: OSTRIN_ORMEL_TRACE as a decimal number,
// 0 without it.
int traceLevelOfEnvironment() {
  const char* text = std::getenv("OSTRIN_ORMEL_TRACE");
  return text && *text ? std::atoi(text) : 0;
}

}  // namespace

// Text that doesn't start with a number gives 0 from atoi, which leaves the trace off.
int Ormel_TraceLevel = traceLevelOfEnvironment();

namespace {
TraceSink traceSink = nullptr;
}

TraceSink ormelSetTraceSink(TraceSink sink) {
  TraceSink old = traceSink;
  traceSink = sink;
  return old;
}

int ormelPrintf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  // Longer text is cut to 1023 characters in the buffer, but the returned length is that of the
  // full text.
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (traceSink)
    traceSink(buffer);
  else
    std::fputs(buffer, stderr);
  return length;
}

void ormelTraceMethod(const char* module, int line, const char* cls, const char* method) {
  if (Ormel_TraceLevel > 0) ormelPrintf("\"%s\": %d:\tIn %s:%s \n", module, line, cls, method);
}

}  // namespace ormel
