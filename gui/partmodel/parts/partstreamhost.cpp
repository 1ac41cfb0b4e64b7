/*
 * Carries the object streams' requests over to the object model, casting between StreamedObject
 * and OrmelObject, so a streamed part has to derive from both.
 */
#include "gui/partmodel/parts/partstreamhost.h"

#include "gui/partmodel/ormelmanager.h"

bool PartStreamHost::exceptionPending() const {
  return ormel::ormelGetGlobalEnvironment()->_major != ormel::NO_EXCEPTION;
}

void PartStreamHost::setException(unsigned long first, long reason, StreamedObject* object) {
  setNylException(dynamic_cast<ormel::OrmelObject*>(object), first, static_cast<unsigned long>(reason));
}

StreamedObject* PartStreamHost::createObject(const std::string& className, unsigned long first) {
  ormel::Environment* ev = ormel::ormelGetGlobalEnvironment();
  ormel::OrmelClass* cls = findPartClass(ev, nullptr, className.c_str(), first);
  if (!cls) return nullptr;
  ormel::OrmelObject* object = makePartObject(cls, className.c_str(), first);
  auto* streamed = dynamic_cast<StreamedObject*>(object);
  // An object that is no StreamedObject is freed here, since the caller gets only null and could
  // not free it; when `object` is null, no reason is added here.
  if (object && !streamed) {
    ormel::ormelFree(object, ev);
    setNylException(nullptr, first, kCreateNothingMade);
  }
  return streamed;
}

void PartStreamHost::destroyObject(StreamedObject* object) {
  // A null `object` stays null through the cast.
  ormel::ormelFree(dynamic_cast<ormel::OrmelObject*>(object), ormel::ormelGetGlobalEnvironment());
}
