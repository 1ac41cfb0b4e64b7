// IGUIDOManager: the manager of a stand-alone design document, a GUIDO that
// is the root of a design file of its own (the clipboard's, a created
// part's, a display-file import's). It joins the life cycle of IOGManager
// with the part operations of GUIDOManager, and reads a document from a
// part-definition text.
#pragma once

#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/win/exports.h"

// The failures of stand-alone documents.
enum : std::uint16_t {
  kMgrStandAloneNoDocument = 1032,
  kMgrStandAloneNoPath = 1084,
  kMgrStandAloneDeleted = 1009,
  kMgrStandAloneHasDocument = 1133,
  kMgrStandAloneNoTextFile = 1134,
  kMgrStandAloneWrongRoot = 1231,
};

class PLAT_EXPORT IGUIDOManager : public virtual IOGManager, public GUIDOManager {
public:
  // No document yet.
  IGUIDOManager();
  // Restores the design file; 1084 for a null path.
  explicit IGUIDOManager(const char* path);
  // A new, unsaved document with a generated file name when `fileName` is
  // null; else the design file restored.
  IGUIDOManager(const char* directory, const char* fileName);
  ~IGUIDOManager() override;

  int getIOGroupType() override { return 1; }
  ORMELPKAPE* getIOGObject() override;
  void setIOGObject(ORMELPKAPE* object) override;
  void initalizeRestoredObject_E() override {}
  void initalizeCreatedObject_E() override { initializeGUIDO_E(); }
  void makeNewIOGObject_E() override;
  void deleteIOGObject() override;
  // Moves the main windows together so that the lowest left and bottom
  // edges are 0; their distances stay.
  void beforeSave_E() override;

  // A new document read from the part-definition text textDirectory +
  // textFile (joined as they are), in the stand-alone form; the caller
  // saves it. Empty document names are taken as none.
  void createGUIDOFromFile_E(const IString& textDirectory, const IString& textFile,
                             const IString& documentDirectory, const IString& documentFile);
};
