/*
 * Manages a design document that stands alone as the root of its own file, by supplying the hooks
 * that the create, restore and save steps of the base class work with. The document pointer itself
 * is kept in GUIDOManager and reached through getGUIDOObject and setDocument. This class owns the
 * document: it frees it on deletion, on replacement and in the destructor.
 */
#include "gui/partmodel/iguidomanager.h"

#include <algorithm>
#include <fstream>
#include <string>
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/partdefinition.h"

namespace {

// Start value for the search for the lowest edges; window edges have to lie below it to be found.
constexpr long kFarEdge = 100000;

const char* orNull(const IString& text) { return text.str().empty() ? nullptr : text.c_str(); }

}  // namespace

IGUIDOManager::IGUIDOManager() { classObject_ = GUIDONewClass(0, 0); }

IGUIDOManager::IGUIDOManager(const char* path) : IGUIDOManager() {
  if (path == nullptr) setError(MgrErrNum(kMgrStandAloneNoPath));
  restoreObject_E(path);
}

// The delegated constructor has finished by this point, so if creating or restoring throws, the
// destructor still runs and frees a document already set.
IGUIDOManager::IGUIDOManager(const char* directory, const char* fileName) : IGUIDOManager() {
  if (fileName == nullptr)
    createObject_E(directory, nullptr, 0);
  else
    restoreObject_E(directory, fileName);
}

IGUIDOManager::~IGUIDOManager() {
  try {
    deleteIOGObject();
  } catch (const MgrException&) {
    resetOrmelException();  // a destructor reports nothing
  }
}

ORMELPKAPE* IGUIDOManager::getIOGObject() { return getGUIDOObject(); }

void IGUIDOManager::setIOGObject(ORMELPKAPE* object) {
  const char* name = object ? ormel::ormelGetClassName(object) : nullptr;
  // The class name is compared first because the static_cast below checks nothing; a null object
  // is refused too.
  if (name == nullptr || std::string(name) != "GUIDO") setError(MgrErrNum(kMgrStandAloneWrongRoot));
  setDocument(static_cast<GUIDO*>(object));
}

void IGUIDOManager::makeNewIOGObject_E() {
  // A document made anew replaces the one held, which is the manager's.
  if (GUIDO* old = getGUIDOObject()) ormel::ormelFree(old, environment());
  // Cleared before the new document is made, so a failure there cannot leave the freed one to be
  // freed again.
  setDocument(nullptr);
  makeGUIDO_E();
}

void IGUIDOManager::deleteIOGObject() {
  if (GUIDO* document = getGUIDOObject()) ormel::ormelFree(document, environment());
  setDocument(nullptr);
  checkOrmelError(MgrErrNum(kMgrStandAloneDeleted));
}

void IGUIDOManager::beforeSave_E() {
  GUIDO* document = getGUIDOObject();
  if (document == nullptr) setError(MgrErrNum(kMgrStandAloneNoDocument));
  Environment* ev = environment();
  // Left edges of 30 and 80 become 0 and 50. Left and bottom are handled separately, so the two
  // minimums may come from different windows.
  long minLeft = kFarEdge, minBottom = kFarEdge;
  for (PWindow* w : document->windows()) {
    minLeft = std::min(minLeft, w->_get_l_Left(ev));
    minBottom = std::min(minBottom, w->_get_l_Bottom(ev));
  }
  for (PWindow* w : document->windows()) {
    w->_set_l_Left(ev, w->_get_l_Left(ev) - minLeft);
    w->_set_l_Bottom(ev, w->_get_l_Bottom(ev) - minBottom);
  }
}

void IGUIDOManager::createGUIDOFromFile_E(const IString& textDirectory, const IString& textFile,
                                          const IString& documentDirectory, const IString& documentFile) {
  if (getGUIDOObject() != nullptr) setError(MgrErrNum(kMgrStandAloneHasDocument));
  if (textFile.str().empty()) setError(MgrErrNum(kMgrStandAloneNoTextFile));
  const std::string path = textDirectory.str() + textFile.str();
  // The document has to exist first, because the reader fills the one this manager holds.
  createObject_E(orNull(documentDirectory), orNull(documentFile), 0);
  std::ifstream in = openPartDefinitionText(*this, path);
  PartDefinitionText reader(*this, in, false);
  reader.read(getGUIDOObject());
}
