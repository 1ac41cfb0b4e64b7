/*
 * Creates, restores, saves and renames design documents held in memory. IOGManager fixes the order
 * of the steps, and ODFManager supplies the root object and the manager of the document inside it.
 * Object calls leave failures in the environment, where they are checked and turned into
 * MgrException with a number for the step that failed. Two process-wide slots make the current
 * managers reachable from elsewhere, and slot 0 also provides the document used by the attribute
 * texts.
 */
#include "gui/partmodel/documentmanager.h"

#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/parts/room.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

#include <exception>

namespace {

// Slot 0 holds the project's manager; any other slot number means the second entry. The pointers
// do not own the managers.
ODFManager* managerSlots[2] = {nullptr, nullptr};
int slotIndex(int slot) { return slot == 0 ? 0 : 1; }

// Looks the document up at each call, so it follows whichever manager holds slot 0 at that moment.
GUIDO* projectDocument() {
  ODFManager* m = managerSlots[0];
  return m ? m->getGUIDOObject() : nullptr;
}

}  // namespace

void showDocumentInfoText(unsigned long textId) {
  std::string text;
  try {
    text = IResourceLibrary("kapectrr").loadString(textId).str();
  } catch (const IException&) {
    return;  // a missing text leaves the information area as it is
  }
  NylGlobal::setInfoText(text);
}

// ---- IOGManager

IOGManager::IOGManager() {
  GUIDONewClass(0, 0);
  checkOrmelError(MgrErrNum(kMgrNoDocumentClass));
}

IOGManager::~IOGManager() = default;

M_ORMELPKAPE* IOGManager::fileClass() const { return dynamic_cast<M_ORMELPKAPE*>(classObject_); }

// Design files are named relative to the document's directory; a record
// without a directory names them in the current one.
std::string IOGManager::filePath() const { return documentFile_ ? documentFile_->path() : std::string(); }

// An existing root is marked dirty because a change of form alone alters the file. The form takes
// effect at the next save.
void IOGManager::setPersistenceType(PersistenceType type) {
  persistenceType_ = type;
  if (ORMELPKAPE* root = getIOGObject()) root->makeObjectDirty(environment());
}

// A form chosen beforehand is kept; otherwise the new document is binary. On failure the
// unfinished root is freed and the environment cleared before the exception goes on, so that the
// next call does not find the old failure.
void IOGManager::createObject_E(int save) {
  try {
    makeNewIOGObject_E();
    if (persistenceType_ == NotYetCreated) persistenceType_ = Binary;
    initalizeCreatedObject_E();
    if (save == 1) saveObjectPrivate_E(getIOGObject());
  } catch (const MgrException&) {
    deleteIOGObject();
    resetOrmelException();
    throw;
  }
}

// The new record replaces the earlier one and, unlike in a restore, takes a missing name from the
// counter in its own directory.
void IOGManager::createObject_E(const char* path, int save) {
  documentFile_ = std::make_unique<DocumentFile>(this, path, true);
  createObject_E(save);
}

void IOGManager::createObject_E(const char* directory, const char* fileName, int save) {
  documentFile_ = std::make_unique<DocumentFile>(this, directory, fileName, true);
  createObject_E(save);
}

void IOGManager::restoreObject_E(const char* path) {
  documentFile_ = std::make_unique<DocumentFile>(this, path, false);
  // A record without a file name is named from the counter of the current
  // directory, not of the record's own.
  documentFile_->ensureFileName(true);
  restoreObject_E();
}

void IOGManager::restoreObject_E(const char* directory, const char* fileName) {
  documentFile_ = std::make_unique<DocumentFile>(this, directory, fileName, false);
  documentFile_->ensureFileName(true);
  restoreObject_E();
}

// Reads the root, takes over the form of its file, installs the root and then sets up the managers
// around it. The layout version is judged last, since it is read from the installed object.
void IOGManager::restoreObject_E() {
  showDocumentInfoText(kInfoReadingParts);
  try {
    M_ORMELPKAPE* cls = fileClass();
    ORMELPKAPE* root = cls ? cls->ormelpRestoreObject(environment(), filePath().c_str()) : nullptr;
    // Both tests are needed: a read that fails partway can still return an object. That object is
    // not yet installed, so it has to be freed here.
    if (environment()->_major != ormel::NO_EXCEPTION || root == nullptr) {
      if (root) ormel::ormelFree(root, environment());
      traceOrmelException();
      setError(MgrErrNum(kMgrRestoreFailed));
    }
    // Restoring sets the process-wide form to that of the file; it is copied here so that the next
    // save writes the same form.
    persistenceType_ = cls->getObjectType(environment()) == 'A' ? Text : Binary;
    setIOGObject(root);
    initalizeRestoredObject_E();
    unsigned long minor = 0;
    // In group 1 the root is itself the GUIDO; otherwise an ODF root carries the version. For any
    // other root it stays 0.
    if (getIOGroupType() == 1) {
      minor = static_cast<GUIDO*>(root)->_get_ul_MinorVersion(environment());
    } else if (auto* odf = dynamic_cast<ODF*>(root)) {
      minor = odf->_get_ul_MinorVersion(environment());
    }
    if (minor < kOldestAcceptedLayout) {
      showDocumentInfoText(kInfoOlderRelease);
      setError(MgrErrNum(kMgrDocumentTooOld));
    }
  } catch (const MgrException&) {
    throw;
  } catch (const std::exception&) {
    setError(MgrErrNum(kMgrDocumentTooOld));
  }
}

// Without a directory the record's own is used. A given directory stays in the record for later
// saves, in contrast to saveObjectAndKeepItDirty_E.
void IOGManager::saveObject_E(const char* directory) {
  if (directory) {
    if (!documentFile_) documentFile_ = std::make_unique<DocumentFile>(this, directory, nullptr, false);
    documentFile_->setDirectory(directory);
  }
  saveObjectPrivate_E(getIOGObject());
}

// Saves a copy elsewhere: the directory is swapped for the store alone, and both it and the dirty
// flag are put back on success and on a manager failure. The document therefore still counts as
// unsaved in its own place if it did before.
void IOGManager::saveObjectAndKeepItDirty_E(const char* directory) {
  if (!directory) setError(MgrErrNum(kMgrCopyWithoutDirectory));
  if (!documentFile_) documentFile_ = std::make_unique<DocumentFile>(this, nullptr, nullptr, true);
  const std::string oldDirectory = documentFile_->directory();
  GUIDO* document = getGUIDOObject();
  const bool dirty = document ? document->_get_b_Dirty(environment()) : true;
  documentFile_->setDirectory(directory);
  try {
    saveObjectPrivate_E(getIOGObject());
  } catch (const MgrException&) {
    documentFile_->setDirectory(oldDirectory.c_str());
    if (document) document->_set_b_Dirty(environment(), dirty);
    throw;
  }
  documentFile_->setDirectory(oldDirectory.c_str());
  if (document) document->_set_b_Dirty(environment(), dirty);
}

void IOGManager::saveObjectPrivate_E(ORMELPKAPE* root) {
  if (!documentFile_) documentFile_ = std::make_unique<DocumentFile>(this, nullptr, nullptr, true);
  // The version is raised before the store so that the file contains the new number. A null answer
  // means there was no root to count on, and beforeSave_E runs instead.
  if (incrementFileVersion() == nullptr) beforeSave_E();
  M_ORMELPKAPE* cls = fileClass();
  // The form is process-wide and may have been changed by another file since, so it is set again
  // right before each store.
  cls->setObjectType(environment(), persistenceType_ == Text ? 'A' : 'B');
  // The whole file is built first and replaces the old one only once it is
  // written: a failed save leaves the earlier file as it was.
  cls->ormelpStoreObject(environment(), root, filePath().c_str());
  if (environment()->_major != ormel::NO_EXCEPTION) {
    traceOrmelException();
    setError(MgrErrNum(kMgrStoreFailed));
  }
}

// Leading dots and separators are dropped: "..\A.ODF" gives "A.ODF", and a name made up of nothing
// else gives an empty string.
void IOGManager::getIOGObjectName_E(std::string& name) const {
  name = documentFile_ ? documentFile_->fileName() : std::string();
  const std::size_t start = name.find_first_not_of(".\\/");
  name = start == std::string::npos ? std::string() : name.substr(start);
}

// ---- ODFManager

ODFManager::ODFManager(int slot) : slot_(slot) { initODFMgrObject_E(); }

// A constructor that throws runs no destructor: the slot is cleared here.
ODFManager::ODFManager(const char* path, int slot) : slot_(slot) {
  initODFMgrObject_E();
  try {
    restoreObject_E(path);
  } catch (...) {
    unregister();
    throw;
  }
}

ODFManager::ODFManager(const char* directory, const char* fileName, int slot) : slot_(slot) {
  initODFMgrObject_E();
  try {
    restoreObject_E(directory, fileName);
  } catch (...) {
    unregister();
    throw;
  }
}

// The document is deleted first, because deleteIOGObject checks that this manager still holds the
// slot. The slot is cleared just when it does, so a manager registered later keeps its place.
void ODFManager::unregister() {
  deleteODFObject();
  if (managerSlots[slotIndex(slot_)] == this) managerSlots[slotIndex(slot_)] = nullptr;
}

ODFManager::~ODFManager() {
  deleteODFObject();
  managerSlots[slotIndex(slot_)] = nullptr;  // whichever manager it holds
}

// The slot is taken after the class checks, so a failed set-up leaves the previous manager
// registered. A later manager for the same slot simply takes it over.
void ODFManager::initODFMgrObject_E() {
  classObject_ = ODFNewClass(0, 0);
  checkOrmelError(MgrErrNum(kMgrClassSetUp));
  if (classObject_ == nullptr) setError(MgrErrNum(kMgrClassSetUp));
  managerSlots[slotIndex(slot_)] = this;
  // The attribute texts number action subroutines in the project's document.
  setMainDocumentLookup(&projectDocument);
}

// The class is checked before the assignment, so a root of the wrong class leaves odf_ unchanged.
void ODFManager::setIOGObject(ORMELPKAPE* object) {
  auto* odf = dynamic_cast<ODF*>(object);
  if (odf == nullptr) setError(MgrErrNum(kMgrWrongRootClass));
  odf_ = odf;
}

void ODFManager::makeNewIOGObject_E() {
  deleteIOGObject();
  guidoManager_.reset();
  odf_ = static_cast<ODF*>(classObject_->ormelNew(environment()));
  if (odf_ == nullptr) setError(MgrErrNum(kMgrNewRootNotMade));
}

// The attribute texts let go of the document before the root is freed, or they would keep a
// pointer into it. This is done just by the holder of slot 0, so the second slot's manager does
// not disturb the project's texts.
void ODFManager::deleteIOGObject() {
  if (odf_ && slotIndex(slot_) == 0 && managerSlots[0] == this) setAttributeTextDocument(nullptr);
  if (odf_) ormel::ormelFree(odf_, environment());
  odf_ = nullptr;
}

void ODFManager::documentOpened() {
  if (slotIndex(slot_) == 0 && managerSlots[0] == this) setAttributeTextDocument(getGUIDOObject());
}

GUIDOManager* ODFManager::getGUIDOMgrObject() {
  if (!guidoManager_) setError(MgrErrNum(kMgrNoGUIDOManager));
  return guidoManager_.get();
}

// A null argument lets the GUIDOManager provide a new document, which is then added to the root; a
// given document is merely wrapped. An existing manager must be reset first, as a second one is
// refused.
void ODFManager::makeGUIDOManager_E(GUIDO* guido) {
  if (guidoManager_) setError(MgrErrNum(kMgrSecondGUIDOManager));
  guidoManager_ = std::make_unique<GUIDOManager>(guido, odf_);
  if (guido == nullptr) {
    GUIDO* document = guidoManager_->getGUIDOObject();
    odf_->addGUIDO(environment(), document);
    if (environment()->_major != ormel::NO_EXCEPTION) {
      traceOrmelException();
      // The root did not take the document, so it is freed here. Dropping the manager as well lets
      // a later attempt start afresh.
      ormel::ormelFree(document, environment());
      guidoManager_.reset();
      setError(MgrErrNum(kMgrNewDocumentNotAttached));
    }
  }
}

// The document must exist before the two lists can be added to it, and it is announced to the
// attribute texts once both are in place.
void ODFManager::initalizeCreatedObject_E() {
  odf_->initDefaultAttributes(environment());
  makeGUIDOManager_E(nullptr);
  GUIDO* document = getGUIDOObject();
  // Every new design document starts with one list of each.
  auto* boxes = static_cast<MBox*>(MBoxNewClass(0, 0)->ormelNew(environment()));
  if (boxes == nullptr) setError(MgrErrNum(kMgrNoMessageBoxes));
  document->addMBox(environment(), boxes);
  checkOrmelError(MgrErrNum(kMgrMessageBoxesNotAdded));
  auto* refs = static_cast<MRef*>(MRefNewClass(0, 0)->ormelNew(environment()));
  if (refs == nullptr) setError(MgrErrNum(kMgrNoMessageRefs));
  document->addMRef(environment(), refs);
  checkOrmelError(MgrErrNum(kMgrMessageRefsNotAdded));
  documentOpened();
}

// A restored root without a document passes null on and so receives a new, empty one.
void ODFManager::initalizeRestoredObject_E() {
  guidoManager_.reset();
  makeGUIDOManager_E(getGUIDOObject());
  documentOpened();
}

ORMELPKAPE* ODFManager::incrementFileVersion() {
  if (odf_) odf_->incrementFileVersion(environment());
  return odf_;
}

GUIDO* ODFManager::getGUIDOObject() { return odf_ ? dynamic_cast<GUIDO*>(odf_->_get_guido(environment())) : nullptr; }

// The GUIDO manager goes first, since it was built with a pointer to the root freed next.
void ODFManager::deleteODFObject() {
  guidoManager_.reset();
  deleteIOGObject();
}

// With no document there is nothing to save, so the answer is false.
bool ODFManager::isObjectModified_E() {
  GUIDO* document = getGUIDOObject();
  return document ? document->isDirty(environment()) : false;
}

unsigned long ODFManager::getFileVersion_E() { return odf_ ? odf_->_get_ul_FileVersion(environment()) : 0; }

// Changes just the name in the record; no file on disk is touched, and the next save writes under
// the new name. The null test has to come before the first character is read.
void ODFManager::renameODFObject_E(const char* newName) {
  if (newName == nullptr) setError(MgrErrNum(kMgrRenameNull));
  if (*newName == '\0') setError(MgrErrNum(kMgrRenameEmpty));
  if (odf_ == nullptr) setError(MgrErrNum(kMgrRenameWithoutDocument));
  if (!documentFile_) documentFile_ = std::make_unique<DocumentFile>(this, nullptr, nullptr, false);
  documentFile_->setFileName(newName);  // kept in upper case
}

// Null when no manager holds the slot. Every n other than 0 asks for the second slot, so 1 and 5
// give the same answer.
ODFManager* getODFMgrObject(int n) { return managerSlots[slotIndex(n)]; }
