// The document managers: IOGManager, the life cycle of one stored object
// tree in its design file (create, restore, save, save a copy, the choice
// of form), and ODFManager, which owns a project's design document, its
// design file object and the document inside, registered in one of two
// slots. Failures are thrown as MgrException.
#pragma once

#include <memory>
#include <string>
#include "gui/partmodel/documentfile.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/odf/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "platform/win/exports.h"

// The failures of creating, restoring and saving documents.
enum : std::uint16_t {
  kMgrRestoreFailed = 1008,
  kMgrNewRootNotMade = 1012,
  kMgrStoreFailed = 1018,
  kMgrNewDocumentNotAttached = 1037,
  kMgrSecondGUIDOManager = 1054,
  kMgrNoGUIDOManager = 1060,
  kMgrNoDocumentClass = 1062,
  kMgrCopyWithoutDirectory = 1068,
  kMgrRenameNull = 1087,
  kMgrRenameEmpty = 1088,
  kMgrConvertFailed = 1108,
  kMgrDocumentTooOld = 1109,
  kMgrNoMessageBoxes = 1121,
  kMgrMessageBoxesNotAdded = 1122,
  kMgrNoMessageRefs = 1123,
  kMgrMessageRefsNotAdded = 1124,
  kMgrRenameWithoutDocument = 1207,
  kMgrCopyMergeFailed = 1026,
  kMgrCopyNoFileRecord = 1069,
  kMgrCopyNoDirectory = 1071,
  kMgrCopyNoName = 1072,
  kMgrCopyNoSuchWindow = 1199,
  kMgrClassSetUp = 1217,
  kMgrWrongRootClass = 1232,
};

// The failures of the class-name questions, the document read from a
// part-definition text and the reset of a main window.
enum : std::uint16_t {
  kMgrPageNameClass = 1005,
  kMgrControlNameClass = 1009,
  kMgrPageNameText = 1043,
  kMgrResetCopyNotRead = 1099,
  kMgrResetNotReplaced = 1100,
  kMgrResetNotMainWindow = 1102,
  kMgrResetNeverStored = 1103,
  kMgrResetNoCopy = 1107,
  kMgrDefinitionHasDocument = 1115,
  kMgrDefinitionNoFile = 1116,
  kMgrResetNoFileRecord = 1198,
  kMgrResetNoSuchWindow = 1199,
  kMgrResetNotTaken = 1200,
  kMgrResetCopyFailed = 1202,
  kMgrResetNoWindow = 1214,
};

// The copy of the design file a window reset reads, in the document's
// directory; it is left there.
inline constexpr const char* kResetCopyName = "KAPETMP.TMP";

// The oldest document layout the managers accept.
inline constexpr unsigned long kOldestAcceptedLayout = 0x50000;

// The texts of the part model's resource library that the designer's
// information area shows while a document is read.
enum : unsigned long {
  kInfoOlderRelease = 3006,
  kInfoReadingParts = 3007,
};
// Shows that text in the designer's information area; nothing when the
// resource library does not have it.
void showDocumentInfoText(unsigned long textId);

class PLAT_EXPORT IOGManager : public virtual OrmelManager {
public:
  enum PersistenceType : std::uint8_t { Text = 0, Binary = 1, NotYetCreated = 2 };

  IOGManager();
  ~IOGManager() override;

  // 1: the root is a document (GUIDO); any other value: a design file object.
  virtual int getIOGroupType() = 0;
  virtual ORMELPKAPE* getIOGObject() = 0;
  virtual void setIOGObject(ORMELPKAPE* object) = 0;
  virtual void initalizeRestoredObject_E() = 0;
  virtual void initalizeCreatedObject_E() = 0;
  virtual void makeNewIOGObject_E() = 0;
  virtual void deleteIOGObject() = 0;
  // The object whose file version a save advanced, or null.
  virtual ORMELPKAPE* incrementFileVersion() { return nullptr; }
  virtual void beforeSave_E() {}

  PersistenceType getPersistenceType() const { return persistenceType_; }
  void setPersistenceType(PersistenceType type);
  const DocumentFile* documentFile() const { return documentFile_.get(); }

  void createObject_E(int save);
  void createObject_E(const char* path, int save);
  void createObject_E(const char* directory, const char* fileName, int save);
  void restoreObject_E();
  void restoreObject_E(const char* path);
  void restoreObject_E(const char* directory, const char* fileName);
  // With a directory, it becomes the document's; then the document is saved.
  void saveObject_E(const char* directory = nullptr);
  // Writes the document into `directory` under its own name; the document
  // keeps its directory and whether it is dirty.
  void saveObjectAndKeepItDirty_E(const char* directory);
  void saveObjectPrivate_E(ORMELPKAPE* root);
  void getIOGObjectName_E(std::string& name) const;
  // Takes a document of the older release level to the newer conventions:
  // each main window's bottom counted from the desktop's top, its canvas
  // children's from the canvas's top, and the style bits that moved (push,
  // check, radio and graphic push buttons, entry fields, menu items, static
  // texts, spin buttons). Any failure is 1108.
  void convertV3R7V4R2(GUIDO* guido);

protected:
  M_ORMELPKAPE* fileClass() const;
  std::unique_ptr<DocumentFile> documentFile_;

private:
  std::string filePath() const;
  PersistenceType persistenceType_ = NotYetCreated;
};

class PLAT_EXPORT ODFManager : public IOGManager {
public:
  explicit ODFManager(int slot);
  ODFManager(const char* path, int slot);
  ODFManager(const char* directory, const char* fileName, int slot);
  ~ODFManager() override;

  int getIOGroupType() override { return 0; }
  ORMELPKAPE* getIOGObject() override { return odf_; }
  void setIOGObject(ORMELPKAPE* object) override;
  void initalizeRestoredObject_E() override;
  void initalizeCreatedObject_E() override;
  void makeNewIOGObject_E() override;
  void deleteIOGObject() override;
  ORMELPKAPE* incrementFileVersion() override;

  ODF* getODFObject() const { return odf_; }
  // The manager of the document's parts; throws 1060 when there is none.
  GUIDOManager* getGUIDOMgrObject();
  // Makes the part manager of `guido`, or of a new document given to the
  // design file object; throws 1054 when there is one already.
  void makeGUIDOManager_E(GUIDO* guido);
  GUIDO* getGUIDOObject() override;
  void deleteODFObject();
  bool isObjectModified_E();
  unsigned long getFileVersion_E();
  // The document's file becomes ".\NAME" (upper case) in its directory; the
  // next save writes it, and the old file stays.
  void renameODFObject_E(const char* newName);
  // Copies windows of the design OTHERDIRECTORY/OTHERNAME.ODF (every main
  // window, or the parts named "WINDOW.PART" in `windows`) under `target`
  // (null: as main windows), with their help, notebook texts and action
  // subroutines, logged in this document's ".MRG". 0 when done; 14308, or
  // 14309 for a failure of the document itself, when it failed, and then
  // the design, its help source and its program source are as before.
  int copyPWindowsFromOtherODF_E(const std::string& otherDirectory, const std::string& otherName,
                                 const std::string& windows, PWindow* target);
  // The display name of a part class and the name of its settings page.
  void getControlNameFromClassName_E(const char* className, IString& name);
  void getPageNameFromClassName_E(const char* className, IString& name);
  // A new document read from the part-definition text definitionDirectory +
  // definitionFile in the design-file form (parts start with "W" only,
  // children end with "X", the names record is required); not saved.
  void createODFFromFile_E(const IString& definitionDirectory, const IString& definitionFile,
                           const IString& directory, const IString& fileName);
  // Replaces a main window by its state in the saved design file, read from
  // a copy "KAPETMP.TMP" beside it; the old window object is freed.
  void resetPWindow_E(PWindow* window);
  static long getTolqaVersion_E() { return 600; }
  static long getLanguage_E() { return 170; }

private:
  void initODFMgrObject_E();
  // The project's manager tells the attribute texts which document is open.
  void documentOpened();
  void unregister();
  ODF* odf_ = nullptr;
  std::unique_ptr<GUIDOManager> guidoManager_;
  int slot_;
};

// The manager registered in slot 0 (n == 0) or in the second slot.
PLAT_EXPORT ODFManager* getODFMgrObject(int n);
