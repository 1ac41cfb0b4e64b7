// IProfile: the class library's profile, a per-user store of named
// applications (sections) that hold keys with text, integer or byte values.
//
// A profile is opened by name; the name and the application names may have
// several levels separated by "\", and the levels form one tree, so the
// profile "A" with the application "B\C" and the profile "A\B" with the
// application "C" address the same keys. The applications of a profile are
// the names one level below it. The store is the user's registry
// (platform/win/registry.h) under "Software\<profile name>": names match
// without regard to case and keep the case they were written with, every
// change re-reads and replaces the store under a lock (two processes writing
// at once lose nothing), and a store that cannot be read raises IAccessError
// naming the file and line and is never written over.
//
// Every operation that takes an application name uses the default
// application when it is given null. Reading a key that does not exist
// raises IAccessError; deleting one that does not exist does nothing.
#pragma once

#include <vector>

#include "platform/classlib/iexception.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IProfile {
public:
  // Walks the applications of a profile, or the keys of one application, as
  // they were when setToFirst was called, in the store's order.
  class Cursor {
  public:
    explicit Cursor(const IProfile& profile);
    Cursor(const IProfile& profile, const char* applicationName);
    bool setToFirst();
    bool setToNext();
    bool isValid() const { return position_ < names_.size(); }
    void invalidate() { position_ = names_.size(); }

  private:
    friend class IProfile;
    const IProfile& profile_;
    bool keys_;
    IString application_;
    std::vector<IString> names_;
    size_t position_ = 0;
  };

  explicit IProfile(const char* profileName);
  virtual ~IProfile();
  IProfile(const IProfile&) = default;

  IString name() const { return name_; }
  IProfile& setDefaultApplicationName(const char* applicationName);
  IString defaultApplicationName() const { return defaultApplication_; }

  bool containsApplication(const char* applicationName = nullptr) const;
  bool containsKeyName(const char* keyName, const char* applicationName = nullptr) const;
  unsigned long numberOfApplications() const;
  unsigned long numberOfKeys(const char* applicationName = nullptr) const;

  // The value as text: a text or byte value as stored (any bytes), an
  // integer in decimal.
  IString elementWithKey(const char* keyName, const char* applicationName = nullptr) const;
  // An integer value, or a text that is a decimal integer; anything else
  // raises IAccessError.
  long integerWithKey(const char* keyName, const char* applicationName = nullptr) const;

  IProfile& addOrReplaceElementWithKey(const char* keyName, const IString& data,
                                       const char* applicationName = nullptr);
  // Integers are 32-bit: a value outside -2147483648 to 4294967295 raises
  // IInvalidParameter; one above 2147483647 reads back as its 32-bit
  // negative.
  IProfile& addOrReplaceElementWithKey(const char* keyName, long long data, const char* applicationName = nullptr);
  IProfile& deleteElementWithKey(const char* keyName, const char* applicationName = nullptr);
  // Deletes the application with its keys and everything below it.
  IProfile& deleteElementWithApplication(const char* applicationName = nullptr);

  IString applicationOrKeyAt(const Cursor& cursor) const;

private:
  // Registry path of the application (the profile itself for an empty one).
  std::string pathOf(const char* applicationName) const;

  IString name_;
  IString defaultApplication_;
  std::string base_;  // "Software\<profile name>"
};
