// The object model as the object streams see it: the pending exception of
// the process's environment, failures recorded as "nylException", and the
// objects of a stream made by class name through the class manager.
#pragma once

#include "gui/partmodel/objectstream.h"
#include "platform/win/exports.h"

class PLAT_EXPORT PartStreamHost : public StreamHost {
public:
  bool exceptionPending() const override;
  void setException(unsigned long first, long reason, StreamedObject* object) override;
  StreamedObject* createObject(const std::string& className, unsigned long first) override;
  void destroyObject(StreamedObject* object) override;
};
