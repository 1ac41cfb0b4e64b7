/*
 * Counts the living instances and ties the loaded list library to that count. The first
 * constructor loads the library and calls its init entry, the last destructor calls the term entry
 * and unloads it, and the instances in between only move the count. Both list questions go through
 * entries(), which prefers a replacement set over the library's own.
 */
#include "gui/partmodel/eventlistmanager.h"

#include <exception>
#include <memory>
#include "platform/win/library.h"

long EventListManager::l_InitRefCount = 0;

namespace {

const EventListEntries* replacedEntries = nullptr;
// The loaded library and its entries, while an instance lives.
std::unique_ptr<plat::Library> listLibrary;
// These pointers lead into listLibrary, so both are set together and cleared together.
EventListEntries libraryEntries{};

const EventListEntries* entries() { return replacedEntries ? replacedEntries : &libraryEntries; }

// Loads "listcontrols" and takes its four entries; false when it cannot.
bool loadListLibrary() {
  if (replacedEntries) return true;
  try {
    // Held locally until all four entries are found; an early return releases it and leaves the
    // shared state untouched.
    auto library = std::make_unique<plat::Library>("listcontrols");
    EventListEntries found{library->proc<long (*)()>("initEvtLstMgr"), library->proc<long (*)()>("termEvtLstMgr"),
                           library->proc<const char* (*)(const char*)>("getEventList"),
                           library->proc<const char* (*)(const char*)>("getAttrList")};
    if (!found.initEvtLstMgr || !found.termEvtLstMgr || !found.getEventList || !found.getAttrList) return false;
    libraryEntries = found;
    listLibrary = std::move(library);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void unloadListLibrary() {
  listLibrary.reset();
  libraryEntries = {};
}

}  // namespace

void EventListManager::useEntries(const EventListEntries* replacement) {
  // Ignored while an instance lives, so that init and term are called on the same set of entries.
  if (l_InitRefCount == 0) replacedEntries = replacement;
}

EventListManager::EventListManager() {
  if (l_InitRefCount == 0) {
    if (!loadListLibrary()) throw EVLMException(EVLMException::initFailed, kListLibraryMissing);
    if (const long result = entries()->initEvtLstMgr(); result != 0) {
      // The destructor does not run for a constructor that throws, so the unloading happens here.
      // The count stays 0 and the next instance starts afresh.
      unloadListLibrary();
      throw EVLMException(EVLMException::initFailed, result);
    }
  }
  ++l_InitRefCount;
}

EventListManager::~EventListManager() noexcept(false) {
  if (--l_InitRefCount != 0) return;
  // The term entry lies in the library, so it is called before the unloading and its result kept
  // for the throw below.
  const long result = entries()->termEvtLstMgr();
  unloadListLibrary();
  if (result != 0 && std::uncaught_exceptions() == 0) throw EVLMException(EVLMException::termFailed, result);
}

const char* EventListManager::getList(const char* className) {
  if (l_InitRefCount == 0) throw EVLMException(EVLMException::notInitialized, 0);
  const char* list = entries()->getEventList(className);
  if (list == nullptr) throw EVLMException(EVLMException::listNotFound, 0);
  return list;
}

IString EventListManager::getAttributeList(const char* className) {
  if (l_InitRefCount == 0) throw EVLMException(EVLMException::notInitialized, 0);
  const char* list = entries()->getAttrList(className);
  if (list == nullptr) throw EVLMException(EVLMException::listNotFound, 0);
  return IString(list);
}
