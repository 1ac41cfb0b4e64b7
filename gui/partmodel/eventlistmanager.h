// EventListManager: the counted front end of the designer's list library
// "listcontrols", which answers the events a part class raises and the
// attributes it has. The first instance initialises the library, the last
// one terminates it; every failure is an EVLMException.
#pragma once

#include <cstdint>
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_EXPORT EVLMException {
public:
  enum EVLMErrors : std::uint8_t { initFailed = 1, termFailed = 2, notInitialized = 3, listNotFound = 4 };
  EVLMException(EVLMErrors code, long returnCode) : code_(code), returnCode_(returnCode) {}
  EVLMErrors errorCode() const { return code_; }
  // The library's answer; 0 when it gave none.
  long returnCode() const { return returnCode_; }

private:
  EVLMErrors code_;
  long returnCode_;
};

// The four entries of the list library. The lists are blank-separated
// words; the library owns their text.
struct EventListEntries {
  long (*initEvtLstMgr)();
  long (*termEvtLstMgr)();
  const char* (*getEventList)(const char* className);
  const char* (*getAttrList)(const char* className);
};

// The return code of an initialisation when the library "listcontrols"
// cannot be loaded or lacks an entry.
inline constexpr long kListLibraryMissing = -1;

class PLAT_EXPORT EventListManager {
public:
  EventListManager();
  // Throws termFailed when the last instance's termination fails, unless
  // another exception is already unwinding.
  ~EventListManager() noexcept(false);
  EventListManager(const EventListManager&) = delete;
  EventListManager& operator=(const EventListManager&) = delete;

  const char* getList(const char* className);
  IString getAttributeList(const char* className);

  // The number of living instances.
  static long l_InitRefCount;
  // Replaces the library's entries (null: the library "listcontrols" again);
  // only while no instance lives.
  static void useEntries(const EventListEntries* entries);
};
