/*
 * Describes the persistent classes to the object model and connects the metaclass's store and
 * restore methods to the stream functions. A store or restore makes an OrmelStreamHost on the
 * stack and hands it to the free function of the same name, which works through that host. The
 * host's check for a pending exception, its class lookup and its frees use the global environment,
 * not the one passed to the metaclass method.
 */
#include "gui/partmodel/persistent.h"

#include "gui/partmodel/designfile.h"
#include "gui/partmodel/ormelmanager.h"

using ormel::ClassInfo;
using ormel::Environment;
using ormel::OrmelObject;

namespace {

ClassInfo poInfo() {
  return {"CosPersistencePO::PO", kDocumentModule, nullptr, nullptr, nullptr, nullptr, nullptr,
          {{"externalize_to_stream", nullptr}, {"internalize_from_stream", nullptr}}, {}, 0};
}

ClassInfo metaInfo() {
  return {"M_ORMELPKAPE",
          kDocumentModule,
          nullptr,
          nullptr,
          [] { return static_cast<OrmelObject*>(new M_ORMELPKAPE); },
          nullptr,
          nullptr,
          {ORMEL_METHOD(M_ORMELPKAPE, ormelpStoreObject), ORMEL_METHOD(M_ORMELPKAPE, ormelpRestoreObject),
           ORMEL_METHOD(M_ORMELPKAPE, getObjectType), ORMEL_METHOD(M_ORMELPKAPE, setObjectType)},
          {},
          0};
}

ClassInfo baseInfo() {
  return {"ORMELPKAPE",
          kDocumentModule,
          &CosPersistencePO_PONewClass,
          &M_ORMELPKAPENewClass,
          nullptr,
          nullptr,
          nullptr,
          {ORMEL_METHOD(ORMELPKAPE, checkException), ORMEL_METHOD(ORMELPKAPE, isAdded),
           ORMEL_METHOD(ORMELPKAPE, makeObjectDirty), ORMEL_METHOD(ORMELPKAPE, isPWindow),
           ORMEL_METHOD(ORMELPKAPE, getMinorVersion), {"ormelpActivated", nullptr}, ORMEL_METHOD(ORMELPKAPE, isDirty),
           {"ormelpActivatedBeforeRead", nullptr}},
          {},
          0};
}

}  // namespace

ORMEL_DEFINE_CLASS(CosPersistencePO_PO, CosPersistencePO_PO, kDocumentModule, poInfo);
ORMEL_DEFINE_CLASS(M_ORMELPKAPE, M_ORMELPKAPE, kDocumentModule, metaInfo);
ORMEL_DEFINE_CLASS(ORMELPKAPE, ORMELPKAPE, kDocumentModule, baseInfo);

std::string CosPersistencePO_PO::streamClassName() const {
  // A null class name becomes an empty string, since a std::string must not be built from null.
  const char* name = ormel::ormelGetClassName(this);
  return name ? name : "";
}

void CosPersistencePO_POexternalize_to_stream(CosPersistencePO_PO*, Environment*, CosPersistenceStream::Stream*) {}
void CosPersistencePO_POinternalize_from_stream(CosPersistencePO_PO*, Environment*, CosPersistenceStream::Stream*) {}

bool ORMELPKAPE::checkException(Environment* ev) { return ev && ev->_major != ormel::NO_EXCEPTION; }

bool M_ORMELPKAPE::ormelpStoreObject(Environment*, ORMELPKAPE* root, const char* fileName) {
  OrmelStreamHost host;
  // Tested before root is dereferenced for the reference parameter below; a null root is recorded
  // as a failure with no object attached.
  if (root == nullptr) {
    host.setException(kDesignFileFault, designfilereason::kStoreNoName, nullptr);
    return false;
  }
  // The leading :: reaches the free function, which the member of the same name hides here.
  return ::ormelpStoreObject(host, *root, fileName ? fileName : "");
}

ORMELPKAPE* M_ORMELPKAPE::ormelpRestoreObject(Environment*, const char* fileName) {
  OrmelStreamHost host;
  StreamedObject* root = ::ormelpRestoreObject(host, name(), fileName ? fileName : "");
  auto* stored = dynamic_cast<ORMELPKAPE*>(root);
  // An object was made but is no ORMELPKAPE. The caller gets null and could not free it, so it is
  // destroyed here.
  if (root && !stored) host.destroyObject(root);
  return stored;
}

char M_ORMELPKAPE::getObjectType(Environment*) { return ::getObjectType(); }
void M_ORMELPKAPE::setObjectType(Environment*, char type) { ::setObjectType(type); }

bool OrmelStreamHost::exceptionPending() const {
  const Environment* ev = ormel::ormelGetGlobalEnvironment();
  return ev->_major != ormel::NO_EXCEPTION;
}

void OrmelStreamHost::setException(unsigned long first, long reason, StreamedObject* object) {
  // StreamedObject and OrmelObject are separate bases of a stored class, so it takes a
  // dynamic_cast to cross from one to the other; a null object stays null.
  setNylException(dynamic_cast<OrmelObject*>(object), first, static_cast<unsigned long>(reason));
}

StreamedObject* OrmelStreamHost::createObject(const std::string& className, unsigned long first) {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  ormel::OrmelClass* cls = findPartClass(ev, nullptr, className.c_str(), first);
  if (cls == nullptr) return nullptr;
  OrmelObject* object = makePartObject(cls, className.c_str(), first);
  auto* streamed = dynamic_cast<StreamedObject*>(object);
  // No object gives null with nothing recorded here, a stored class gives its stream side, and an
  // object of another class is freed and recorded as kCreateNothingMade.
  if (object && !streamed) {
    // A class that is no stored class cannot be read from a stream.
    ormel::ormelFree(object, ev);
    setNylException(nullptr, first, kCreateNothingMade);
  }
  return streamed;
}

void OrmelStreamHost::destroyObject(StreamedObject* object) {
  ormel::ormelFree(dynamic_cast<OrmelObject*>(object), ormel::ormelGetGlobalEnvironment());
}
