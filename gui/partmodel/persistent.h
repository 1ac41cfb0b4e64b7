// The persistent base of every object a design document stores, and its
// metaclass, which writes and reads whole design files. A stored class
// derives from ORMELPKAPE and overrides what it needs: the stream
// operations, the questions the managers ask (dirty, added, part or not,
// minor version) and the two hooks the reading streams call.
#pragma once

#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/ormel.h"
#include "platform/win/exports.h"

// The persistent object of the object model ("CosPersistencePO::PO"): its
// two stream operations do nothing.
class PLAT_EXPORT CosPersistencePO_PO : public ormel::OrmelObject, public StreamedObject {
public:
  std::string streamClassName() const override;
  void externalize_to_stream(CosPersistenceStream::Stream&) override {}
  void internalize_from_stream(CosPersistenceStream::Stream&) override {}
};

// The persistent object's two stream operations as plain functions; they do
// nothing.
PLAT_EXPORT void CosPersistencePO_POexternalize_to_stream(CosPersistencePO_PO* self, ormel::Environment* ev,
                                                          CosPersistenceStream::Stream* stream);
PLAT_EXPORT void CosPersistencePO_POinternalize_from_stream(CosPersistencePO_PO* self, ormel::Environment* ev,
                                                            CosPersistenceStream::Stream* stream);

class PLAT_EXPORT ORMELPKAPE : public CosPersistencePO_PO {
public:
  virtual bool checkException(ormel::Environment* ev);
  virtual bool isAdded(ormel::Environment*) { return true; }
  virtual void makeObjectDirty(ormel::Environment*) {}
  virtual bool isPWindow(ormel::Environment*) { return false; }
  virtual unsigned long getMinorVersion(ormel::Environment*) { return 0xFFFFFFFFul; }
  virtual bool isDirty(ormel::Environment*) { return true; }
};

// The class of stored classes: design files of a root object.
class PLAT_EXPORT M_ORMELPKAPE : public ormel::OrmelClass {
public:
  // Writes `root` to the file in the process-wide form; false with the
  // failure in the environment.
  virtual bool ormelpStoreObject(ormel::Environment* ev, ORMELPKAPE* root, const char* fileName);
  // A new object of this class read from the file, or null with the failure
  // in the environment.
  virtual ORMELPKAPE* ormelpRestoreObject(ormel::Environment* ev, const char* fileName);
  virtual char getObjectType(ormel::Environment* ev);
  virtual void setObjectType(ormel::Environment* ev, char type);
};

// The object model as the object streams see it: the pending exception of
// the process's environment, failures recorded as "nylException", objects
// made by class name through the class manager and freed by the model.
class PLAT_EXPORT OrmelStreamHost : public StreamHost {
public:
  bool exceptionPending() const override;
  void setException(unsigned long first, long reason, StreamedObject* object) override;
  StreamedObject* createObject(const std::string& className, unsigned long first) override;
  void destroyObject(StreamedObject* object) override;
};

ORMEL_DECLARE_CLASS(CosPersistencePO_PO);
ORMEL_DECLARE_CLASS(ORMELPKAPE);
ORMEL_DECLARE_CLASS(M_ORMELPKAPE);

// The module the document classes are registered under.
inline constexpr const char* kDocumentModule = "partmodel";
