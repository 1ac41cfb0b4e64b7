// ODFManager: the class-name questions, a document read from a
// part-definition text, and a main window reset to its saved state.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/odf/common/odf.h"
#include "gui/partmodel/partdefinition.h"
#include "gui/partmodel/partsequence.h"

namespace {

// An empty directory or file name reaches createObject_E as a null pointer, not as "".
const char* nullWhenEmpty(const IString& text) { return text.str().empty() ? nullptr : text.c_str(); }

}  // namespace

void ODFManager::getControlNameFromClassName_E(const char* className, IString& name) {
  // The cast gives null both when no class is found and when the class is not an M_PWindow. A
  // failure recorded by the lookup is checked first; the null test then catches a miss that
  // recorded nothing. Both end in 1009.
  auto* cls = dynamic_cast<M_PWindow*>(findPartClass(environment(), nullptr, className, kClassCodeIconLookup));
  checkOrmelError(MgrErrNum(kMgrControlNameClass));
  if (cls == nullptr) setError(MgrErrNum(kMgrControlNameClass));
  cls->getControlRealName(environment(), name, vpOfClassName(className));
}

// Works in two steps: the class turns the name's value into a message number, then that number
// into text. An unknown class is 1005, a text that cannot be fetched 1043.
void ODFManager::getPageNameFromClassName_E(const char* className, IString& name) {
  auto* cls = dynamic_cast<M_PWindow*>(findPartClass(environment(), nullptr, className, kClassCodeIconLookup));
  checkOrmelError(MgrErrNum(kMgrPageNameClass));
  if (cls == nullptr) setError(MgrErrNum(kMgrPageNameClass));
  const unsigned long value = vpOfClassName(className);
  cls->getStringResource(environment(), name, cls->getPageNameMsgNum(environment(), value), true, value);
  checkOrmelError(MgrErrNum(kMgrPageNameText));
}

void ODFManager::createODFFromFile_E(const IString& definitionDirectory, const IString& definitionFile,
                                     const IString& directory, const IString& fileName) {
  if (odf_ != nullptr) setError(MgrErrNum(kMgrDefinitionHasDocument));
  if (definitionFile.str().empty()) setError(MgrErrNum(kMgrDefinitionNoFile));
  // The two parts are joined as they stand, so definitionDirectory must bring its own trailing
  // separator: "C:\DEFS\" and "A.TXT" give "C:\DEFS\A.TXT".
  const std::string path = definitionDirectory.str() + definitionFile.str();
  createObject_E(nullWhenEmpty(directory), nullWhenEmpty(fileName), 0);
  std::ifstream in = openPartDefinitionText(*this, path);
  PartDefinitionText reader(*this, in, true);
  // Needs createObject_E to have run, since the text is read into the document made there.
  reader.read(getGUIDOObject());
}

void ODFManager::resetPWindow_E(PWindow* window) {
  Environment* ev = environment();
  if (window == nullptr) setError(MgrErrNum(kMgrResetNoWindow));
  if (window->get_pPWParentNoExceptions(ev) != nullptr) setError(MgrErrNum(kMgrResetNotMainWindow));
  if (window->isAdded(ev)) setError(MgrErrNum(kMgrResetNeverStored));
  if (!documentFile_) setError(MgrErrNum(kMgrResetNoFileRecord));

  // The manager joins the document's directory and the file names instead
  // of changing the current directory.
  const std::filesystem::path copy = std::filesystem::path(documentFile_->directory()) / kResetCopyName;
  // With an error_code the copy does not throw a filesystem exception; the system's code is stored
  // as the major error before setError leaves the method.
  std::error_code error;
  std::filesystem::copy_file(documentFile_->path(), copy, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    setMajorError(static_cast<unsigned long>(error.value()));
    setError(MgrErrNum(kMgrResetCopyFailed));
  }
  M_ORMELPKAPE* cls = fileClass();
  ORMELPKAPE* root = cls->ormelpRestoreObject(ev, copy.string().c_str());
  if (ev->_major != ormel::NO_EXCEPTION) {
    traceOrmelException();
    // A failed restore can still hand back a root. It is freed before setError, because nothing
    // after the throw would do it.
    if (root) ormel::ormelFree(root, ev);
    setError(MgrErrNum(kMgrResetCopyNotRead));
  }
  auto* saved = dynamic_cast<ODF*>(root);
  GUIDO* savedDocument = saved ? dynamic_cast<GUIDO*>(saved->_get_guido(ev)) : nullptr;
  if (savedDocument == nullptr) {
    if (root) ormel::ormelFree(root, ev);
    setError(MgrErrNum(kMgrResetNoCopy));
  }
  PWindow* found = nullptr;
  // Windows are matched by ID, not by name, so a window renamed since the last save is still
  // found.
  for (PWindow* w : savedDocument->windows())
    if (w->_get_ul_ID(ev) == window->_get_ul_ID(ev)) found = w;
  if (found == nullptr) {
    ormel::ormelFree(root, ev);
    setError(MgrErrNum(kMgrResetNoSuchWindow));
  }
  getGUIDOObject()->replacePWindow(ev, window, found);
  if (ev->_major != ormel::NO_EXCEPTION) {
    traceOrmelException();
    ormel::ormelFree(root, ev);
    setError(MgrErrNum(kMgrResetNotReplaced));
  }
  // The found window now stands in the open document, so it has to leave savedDocument before root
  // is freed with everything it still holds.
  savedDocument->removePWindow(ev, found);
  checkOrmelError(MgrErrNum(kMgrResetNotTaken));
  ormel::ormelFree(root, ev);
  // The replaced window goes last; the caller's pointer must not be used after this.
  ormel::ormelFree(window, ev);
}
