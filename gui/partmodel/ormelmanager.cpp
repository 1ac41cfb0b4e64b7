/*
 * Carries a failure from object-model methods, which only record it, to C++ callers, who get an
 * exception. The record waits in the process's environment until a manager checks for it; the
 * manager then copies its codes, empties the environment and throws. The thrown object works out
 * the name of the failing part by walking the document's windows. The class lookup and the object
 * creation at the end report through the same pending record, so a null answer from them says
 * nothing of the reason by itself.
 */
#include "gui/partmodel/ormelmanager.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using ormel::Environment;
using ormel::OrmelClass;
using ormel::OrmelObject;

void setNylException(OrmelObject* object, unsigned long classCode, unsigned long reason) {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // A failure already pending is kept, because a later one is often just its consequence: a lookup
  // that finds no class is followed by a creation that makes nothing, and the lookup's reason
  // should survive.
  if (ev->_major != ormel::NO_EXCEPTION) return;
  // The record has to outlive this call, since pendingNylException reads it back from the
  // environment later; a local would not do.
  auto* record = static_cast<NylExceptionRecord*>(ormel::OrmelMalloc(sizeof(NylExceptionRecord)));
  record->classCode = static_cast<std::uint32_t>(classCode);
  record->reason = static_cast<std::uint32_t>(reason);
  record->object = object;
  ormel::ormelSetException(ev, ormel::USER_EXCEPTION, kNylException, record);
}

const NylExceptionRecord* pendingNylException(Environment* ev) {
  if (!ev || ev->_major != ormel::USER_EXCEPTION || ev->exceptionId != kNylException) return nullptr;
  return static_cast<const NylExceptionRecord*>(ev->exceptionValue);
}

// ---------------------------------------------------------------------------
// MgrException

namespace {

// The part tree is walked through the methods of the part and document
// classes by name, so that the error state needs neither class.
const char* partNameOf(OrmelObject* part, Environment* ev) {
  // A part whose class lacks the method counts as unnamed.
  ormel::Method get = ormel::ormelResolveByName(part, "_get_s_Name");
  return get ? ormel::ormelCall<const char*>(get, part, ev) : nullptr;
}

OrmelObject* nextTopWindow(OrmelObject* document, Environment* ev, bool next) {
  ormel::Method get = ormel::ormelResolveByName(document, "getNextPWindow");
  return get ? ormel::ormelCall<OrmelObject*>(get, document, ev, next) : nullptr;
}

OrmelObject* nextDeepPart(OrmelObject* part, Environment* ev, bool next) {
  ormel::Method get = ormel::ormelResolveByName(part, "getNextDeepPWindow");
  return get ? ormel::ormelCall<OrmelObject*>(get, part, ev, next, false) : nullptr;
}

}  // namespace

// Leaves partName() empty when the object is null or not recognised as an object. Otherwise it
// holds the part's own name, with the window's name in front if the document has the part: "OK"
// inside "Main" gives "Main+OK", and the window "Main" itself gives "Main+Main".
MgrException::MgrException(MgrErrNum number, unsigned long majorError, unsigned long minorError,
                           unsigned long object, GUIDO* document, Environment* ev)
    : number_(number), major_(majorError), minor_(minorError) {
  auto* part = reinterpret_cast<OrmelObject*>(object);
  if (!part || !ormel::ormelIsObj(part)) return;
  const char* name = partNameOf(part, ev);
  const std::string own = name ? name : "";
  partName_ = own;
  PWindow* top = findTopPWindow(reinterpret_cast<PWindow*>(part), document, ev);
  if (top) {
    const char* topName = partNameOf(reinterpret_cast<OrmelObject*>(top), ev);
    partName_ = std::string(topName ? topName : "") + "+" + own;
  }
}

PWindow* MgrException::findTopPWindow(PWindow* part, GUIDO* document, Environment* ev) {
  if (!document) return nullptr;
  auto* doc = reinterpret_cast<OrmelObject*>(document);
  auto* wanted = reinterpret_cast<OrmelObject*>(part);
  if (!ormel::ormelIsObj(doc)) return nullptr;
  // Passing false starts a walk and true continues it. No position is passed, so the object asked
  // keeps it: the document for the outer walk, the window w for the inner one. That is why the
  // inner calls all go to w and not to d.
  for (OrmelObject* w = nextTopWindow(doc, ev, false); w; w = nextTopWindow(doc, ev, true)) {
    if (w == wanted) return reinterpret_cast<PWindow*>(w);
    for (OrmelObject* d = nextDeepPart(w, ev, false); d; d = nextDeepPart(w, ev, true))
      if (d == wanted) return reinterpret_cast<PWindow*>(w);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// OrmelManager

OrmelManager::OrmelManager() {
  ev_ = ormel::ormelGetGlobalEnvironment();
  // During construction the virtual call in setError reaches this class's own getGUIDOObject, so
  // the exception carries no document and no part name.
  if (!ev_) setError(kMgrNoEnvironment);
}

OrmelManager::~OrmelManager() = default;

GUIDO* OrmelManager::getGUIDOObject() { return nullptr; }

void OrmelManager::setError(MgrErrNum number) {
  // Stored before the throw, so that lastError() still answers once the exception has been caught.
  lastError_ = number;
  GUIDO* document = getGUIDOObject();
  throw MgrException(number, majorError_, minorError_, reinterpret_cast<unsigned long>(errorObject_), document,
                     ev_);
}

bool OrmelManager::checkOrmelError(MgrErrNum number) {
  if (!ev_ || ev_->_major == ormel::NO_EXCEPTION) return false;
  // Tracing comes first: setError throws with the codes that tracing copies out of the record.
  traceOrmelException();
  setError(number);
}

void OrmelManager::traceOrmelException() {
  if (!ev_) return;
  // The fields are copied before ormelExceptionFree below, which ends the pending state the record
  // belongs to.
  if (const NylExceptionRecord* record = pendingNylException(ev_)) {
    majorError_ = record->classCode;
    minorError_ = record->reason;
    errorObject_ = record->object && ormel::ormelIsObj(record->object) ? record->object : nullptr;
  } else {
    // An exception of another kind has no class code or reason, so its major value fills both.
    majorError_ = ev_->_major;
    minorError_ = ev_->_major;
    errorObject_ = nullptr;
  }
  ormel::ormelExceptionFree(ev_);
}

// Drops the pending exception without reading it; the codes of the last traced failure stay as
// they were.
void OrmelManager::resetOrmelException() { ormel::ormelExceptionFree(ev_); }

OrmelObject* OrmelManager::makeOrmelObject_E(const char* className) {
  OrmelClass* cls = findPartClass(ev_, nullptr, className, kClassCodeClassLookup);
  // Checked before the creation, so that an unknown class is reported as 1004 with the lookup's
  // reason and not as 1041.
  checkOrmelError(kMgrLookupMakeObject);
  OrmelObject* object = makePartObject(cls, className, kClassCodeClassLookup);
  if (!object) setError(kMgrNoObjectMade);
  return object;
}

// ---------------------------------------------------------------------------
// Class lookup

namespace {

std::vector<std::string> wordsOf(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

// A given part decides alone and the name is then ignored. Failures go to the global environment
// whatever `ev` is, which suits the managers because theirs is the same one.
OrmelClass* findPartClass(Environment* ev, OrmelObject* part, const char* className, unsigned long classCode) {
  (void)ev;
  if (part) {
    OrmelClass* cls = ormel::ormelGetClass(part);
    if (!cls) setNylException(part, classCode, kLookupNoClassOfObject);
    return cls;
  }
  if (!className) {
    setNylException(nullptr, classCode, kLookupNothingGiven);
    return nullptr;
  }
  std::string name = className;
  const std::vector<std::string> words = wordsOf(className);
  // Only the first two words count here: "KAPES VantrelSimpleGraphSample" is looked up as
  // "KAPESGraph", while "KAPES" alone or with another second word is refused. Any other name is
  // looked up whole, blanks included.
  if (!words.empty() && words[0] == "KAPES") {
    if (words.size() > 1 && words[1] == "VantrelSimpleGraphSample") {
      name = "KAPESGraph";
    } else {
      setNylException(nullptr, classCode, kLookupRefusedName);
      return nullptr;
    }
  }
  ormel::ormelId id = ormel::ormelIdFromString(name.c_str());
  if (!id) {
    setNylException(nullptr, classCode, kLookupNoIdentifier);
    return nullptr;
  }
  OrmelClass* cls = ormel::OrmelClassMgrObject()->ormelFindClsInFile(id, 0, 0, kPartModule);
  if (!cls) setNylException(nullptr, classCode, kLookupNoSuchClass);
  ormel::OrmelFree(id);
  return cls;
}

OrmelObject* makePartObject(OrmelClass* cls, const char* className, unsigned long classCode) {
  if (!className) {
    setNylException(nullptr, classCode, kCreateNoName);
    return nullptr;
  }
  // The words are counted in the name as given, not as the lookup replaced it, so a name of two
  // words is refused here even when its class was found.
  const std::size_t words = wordsOf(className).size();
  if (words != 1 && words != 4) {
    setNylException(nullptr, classCode, kCreateWordCount);
    return nullptr;
  }
  OrmelObject* object = cls ? cls->ormelNew(ormel::ormelGetGlobalEnvironment()) : nullptr;
  if (!object) setNylException(nullptr, classCode, kCreateNothingMade);
  return object;
}
