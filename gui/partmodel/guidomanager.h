// GUIDOManager: the part operations on one design document. It makes parts
// with their IDs and names, attaches them and builds their windows through
// the part model, clones them (inside a design, to and from the clipboard,
// and when windows of another design are merged in), moves and deletes
// them, and answers questions about the main windows. Failures are thrown
// as MgrException; the document keeps what the completed steps did.
#pragma once

#include "gui/partmodel/odf/room.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/trumanager.h"
#include "platform/win/exports.h"

class QWidget;

enum CloneType : std::uint8_t { CloneInEditor = 0, CloneForPaste = 1, CloneForClipboard = 2, CloneForMerge = 3 };
// 0: the part with all its descendants.
using OrmelTree = int;
// 0: the first element again; 1: the next one.
using OrmelSequence = int;

// Sees every clone, the deepest first; 0 rejects it.
class PLAT_EXPORT CloneManipulator {
public:
  virtual ~CloneManipulator();
  virtual int updateClone(PWindow* source, PWindow* clone) = 0;
};

// The failures of the part operations.
enum : std::uint16_t {
  kMgrBadPositionWithoutAdd = 1015,
  kMgrDeleteMainWindow = 1021,
  kMgrMergeCloneMade = 1020,
  kMgrMergeCloneAttached = 1022,
  kMgrDeleteParentNoChildren = 1023,
  kMgrDeleteChild = 1024,
  kMgrParentOfIndex = 1027,
  kMgrCloneParentNoChildren = 1030,
  kMgrNoDocumentMade = 1031,
  kMgrCloneAttached = 1033,
  kMgrUniqueAttributes = 1034,
  kMgrDocumentDefaults = 1039,
  kMgrBuildWindow = 1042,
  kMgrIndexInParent = 1056,
  kMgrAddToDocument = 1059,
  kMgrIndexInDocument = 1070,
  kMgrCloneMade = 1081,
  kMgrCloneRejected = 1137,
  kMgrFrameOfChild = 1158,
  kMgrImplicitChildMissing = 1159,
  kMgrMoveIndexRead = 1171,
  kMgrMoveChildAtIndex = 1172,
  kMgrMoveInParent = 1173,
  kMgrMoveToOther = 1174,
  kMgrMoveRebuild = 1175,
  kMgrMoveNewParentNoChildren = 1176,
  kMgrMoveOldParentNoChildren = 1177,
};

class PLAT_EXPORT GUIDOManager : public virtual OrmelManager {
public:
  GUIDOManager();
  // With a null document it makes a new one.
  GUIDOManager(GUIDO* document, ODF* designFile);
  ~GUIDOManager() override;

  GUIDO* getGUIDOObject() override { return document_; }
  void makeGUIDO_E();
  void initializeGUIDO_E();
  static unsigned long getApplicationType_E() { return 3; }

  PWindow* makePWindow_E(const char* className);
  void initializeUniqueAttributes_E(PWindow* part, bool assignIDs, bool assignName);
  void makeIWindow_E(PWindow* part, PWindow* parent, QWidget* parentWindow, bool makeLiveWindow, bool initDefaults,
                     bool addToParent, long position, bool checkImplicitChild);
  PWindow* clonePWindow_E(PWindow* source, PWindow* newParent, QWidget* parentWindow, CloneType type,
                          OrmelTree tree, GUIDOManager* target, long position, CloneManipulator* manipulator);
  // The clone of a window merged in from another design: one new ID, the
  // copied name (made unique by the document), and action subroutines
  // renamed where they would collide; the renames go to the merge record.
  PWindow* clonePWindowCM_E(PWindow* source, PWindow* newParent, GUIDOManager* target, GUIDO* sourceDocument,
                            TRUManager* merge);
  void movePWindow_E(PWindow* part, long index, bool byIndex, PWindow* parent, PWindow* newParent, long newIndex,
                     bool rebuild);
  void deletePWindow_E(PWindow* part, PWindow* parent);

  PWindow* getNextMainWindow_E(OrmelSequence sequence);
  long getNumberOfMainWindows_E();
  PWindow* getFrameWindowOfChildPWindow_E(PWindow* part);
  long getIndexOfPWindow_E(PWindow* part);

protected:
  void setDocument(GUIDO* document) { document_ = document; }

private:
  PWindow* clonePWindow_I(PWindow* stopMark, PWindow* source, PWindow* newParent, QWidget* parentWindow,
                          CloneType type, OrmelTree tree, GUIDOManager* target, long position,
                          CloneManipulator* manipulator, int depth);
  PWindow* clonePWindowCM_I(PWindow* stopMark, PWindow* source, PWindow* newParent, GUIDOManager* target,
                            GUIDO* sourceDocument, TRUManager* merge, int depth);
  GUIDO* document_ = nullptr;
  ODF* designFile_ = nullptr;
};

// Adds a message label ("^" text) to the merge record's references.
PLAT_EXPORT void addMessageRef(const char* text, TRUManager* merge);
