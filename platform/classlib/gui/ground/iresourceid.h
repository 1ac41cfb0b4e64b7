// A resource by number in a resource library: by default the application's
// user resource library (IApplication::setUserResourceLibrary).
#pragma once
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IResourceId {
public:
  explicit IResourceId(unsigned long id) : id_(id), library_(nullptr) {}
  IResourceId(unsigned long id, const IResourceLibrary& library) : id_(id), library_(&library) {}
  unsigned long id() const { return id_; }
  // IAccessError when no library was given and the application has none.
  const IResourceLibrary& resourceLibrary() const;
  operator unsigned long() const { return id_; }
private:
  unsigned long id_;
  const IResourceLibrary* library_;
};
