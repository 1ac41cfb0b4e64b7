// GUIDOManager: the part operations on one design document. It makes parts
// with their IDs and names, attaches them and builds their windows through
// the part model, clones them (inside a design, to and from the clipboard,
// and when windows of another design are merged in), moves and deletes
// them, and answers questions about the main windows. Failures are thrown
// as MgrException; the document keeps what the completed steps did.
#pragma once

#include <memory>
#include <string>
#include "gui/partmodel/managersupport.h"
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
  kMgrBuildAtPosition = 1067,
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
  kMgrMoveDropWindow = 1206,
};

// The failures of the link, name, lookup and message operations.
enum : std::uint16_t {
  kMgrLinkAdd = 1009,
  kMgrNameCheck = 1009,
  kMgrPairListOdd = 1014,
  kMgrPairRefused = 1016,
  kMgrNameNull = 1018,
  kMgrLinkRemove = 1019,
  kMgrLinkRemoveAll = 1065,
  kMgrMessageRefGet = 1065,
  kMgrMessageBoxDelete = 1066,
  kMgrMessageBoxMake = 1068,
  kMgrMessageRefMake = 1084,
  kMgrMessageBoxGet = 1085,
  kMgrMessageRefDelete = 1086,
  kMgrNoSuchMainWindow = 1094,
  kMgrMessageLabelSet = 1120,
  kMgrNameUnique = 1156,
};

// The answers of the part-name check.
enum : int { kPartNameValid = 0, kPartNameSyntax = 18072, kPartNameUsed = 18074 };

struct MBox_MessageBox;
struct MRef_MessageRef;
class MBox;
class MRef;

class PLAT_EXPORT GUIDOManager : public virtual OrmelManager {
public:
  GUIDOManager();
  // With a null document it makes a new one.
  GUIDOManager(GUIDO* document, ODF* designFile);
  ~GUIDOManager() override;

  GUIDO* getGUIDOObject() override { return document_; }
  void makeGUIDO_E();
  void initializeGUIDO_E();
  // The document keeps no application type: every document is for both
  // kinds of application, and a type handed to it is not kept.
  static unsigned long getApplicationType_E() { return 3; }
  static void setApplicationType_E(unsigned long /*types*/) {}

  PWindow* makePWindow_E(const char* className);
  void initializeUniqueAttributes_E(PWindow* part, bool assignIDs, bool assignName);
  // `passOnFlag` reaches the part's makeIWindow: 1 makes the implicit child
  // of a new part whose class has one; with `checkImplicitChild` such a part
  // left without a child is error 1159.
  void makeIWindow_E(PWindow* part, PWindow* parent, QWidget* parentWindow, bool makeLiveWindow, bool initDefaults,
                     bool addToParent, long position, bool checkImplicitChild, long passOnFlag = 0);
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

  // --- event links
  void addLink_E(PWindow* part, const char* event, const char* subroutine);
  void removeLink_E(PWindow* part, const char* event);
  // Removes the part's links in the order of its events; the removals
  // before a failing one stay done.
  void removeAllLinks_E(PWindow* part);
  // "WINDOW+PART+EVENT " for each part event linked to the subroutine.
  IString getLinkedPartEvents_E(const char* subroutine);
  // The parts with event links in document order: 0 starts the walk anew,
  // 1 continues it; null after the last (and for 1 before any 0).
  PWindow* getNextPWindowWithActionLink_E(OrmelSequence sequence);

  // --- names
  // 0, 18072 (not 1 to 10 of A-Z 0-9 $ # @ _, no digit or _ first) or
  // 18074 (used). A part's own current name is valid for it.
  int isPartNameValid_E(PWindow* part, const char* name);
  bool isNameUniqueForRPG_E(PWindow* part, const char* name, PWindow* parent, int useGivenParent);

  // --- lookups
  // The part named `partName` in the main window `windowName` (the window
  // itself when the names are equal), or null; 1094 when no such window.
  PWindow* getPWindowFromTopParentChildName_E(const IString& windowName, const IString& partName);
  // The part classes the container makes for each database field of the
  // pairs of words (description and field); 1014 for an odd or empty list.
  IString translateClassNames_E(const IString& pairs, PWindow* container);

  // --- message boxes and message references
  MBox* getMBox();
  MRef* getMRef();
  void makeNewMessageBox_E(unsigned short id, unsigned long resId, unsigned long messageType,
                           unsigned short responseButton, int moveable, unsigned short defButton, const char* alias);
  MBox_MessageBox* getMessageBoxWithMessageID_E(unsigned short id);
  void deleteMessageBoxWithMessageID_E(unsigned short id);
  void makeNewMessageRef_E(unsigned short id, const char* label);
  MRef_MessageRef* getMessageRefWithMessageID_E(unsigned short id);
  void deleteMessageRefWithMessageID_E(unsigned short id);
  void set_sLabel(MRef_MessageRef* reference, const char* label);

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
  std::unique_ptr<PartWalker> actionWalker_;
};

// Adds a message label ("^" text) to the merge record's references.
PLAT_EXPORT void addMessageRef(const char* text, TRUManager* merge);
