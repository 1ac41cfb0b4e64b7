// The base of the document managers: the process's object-model
// environment, the codes of the last failure, and the one place where a
// MgrException is made. Object-model methods never throw: they record
// "nylException" {class code, reason, object} through setNylException (the
// first failure wins) and answer a neutral value; a manager operation whose
// name ends in _E turns a pending exception, or a failed check of its own,
// into a thrown MgrException. The class lookup by name that creates parts
// and answers class-level questions stands here too.
#pragma once

#include <cstdint>
#include <string>

#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class GUIDO;
class PWindow;

// The number of a manager failure, 1001 to 1232. Any number of that range
// is a valid value; those this file raises are named here, the other
// managers name theirs where they raise them.
enum MgrErrNum : std::uint16_t {
  kMgrNoEnvironment = 1001,
  kMgrLookupIconId = 1003,
  kMgrLookupMakeObject = 1004,
  kMgrOrmelException = 1031,
  kMgrLookupControlType = 1035,
  kMgrLookupCatalogInfo = 1036,
  kMgrLookupInternal = 1038,
  kMgrFrameWindowVP = 1040,
  kMgrNoObjectMade = 1041,
  kMgrLookupCanvasType = 1076,
  kMgrRCDLLNameVP = 1082,
  kMgrLookupFrameWindowType = 1089,
  kMgrLookupSubfileType = 1090,
  kMgrLookupHelpText = 1091,
  kMgrLookupMenuBarType = 1093,
  kMgrLookupNotebookType = 1095,
  kMgrLookupNotebookPageType = 1096,
  kMgrLookupSubmenuType = 1097,
  kMgrLookupMenuItemType = 1098,
  kMgrLookupPopUpMenuType = 1100,
  kMgrLookupSubfileEntryFieldType = 1105,
  kMgrLookupBottomType = 1106,
  kMgrLookupFrameExtensionType = 1107,
  kMgrLookupChildOfFrameWindow = 1128,
  kMgrLookupDefaultRect = 1129,
  kMgrLookupApplicationType = 1131,
  kMgrLookupRCDLLName = 1132,
};

// The class codes of the object-model exception record (word 0): a multiple
// of 1000 naming what failed. The part classes keep theirs with their class.
enum : unsigned long {
  kClassCodeODF = 5000,
  kClassCodeGUIDO = 6000,
  kClassCodePWindow = 7000,
  kClassCodeMPWindow = 15000,
  kClassCodeMRef = 17000,
  kClassCodeMBox = 21000,
  kClassCodeBinaryStreamLookup = 40000,
  kClassCodeMORMELPKAPE = 41000,
  kClassCodeIconLookup = 42000,
  kClassCodeClassLookup = 43000,
  kClassCodeTextStreamLookup = 44000,
  kClassCodeSupport = 45000,
  kClassCodeStreams = 46000,
};

// The reasons the class lookup and the object creation record.
enum : unsigned long {
  kLookupNoClassOfObject = 5,
  kLookupNoIdentifier = 6,
  kLookupNoSuchClass = 8,
  kLookupNothingGiven = 9,
  kLookupRefusedName = 10,
  kCreateNoName = 11,
  kCreateWordCount = 14,
  kCreateNothingMade = 15,
};

// The name of the exception and the module the part classes live in.
inline constexpr const char* kNylException = "nylException";
inline constexpr const char* kPartModule = "partmodel";

// The value of "nylException".
struct NylExceptionRecord {
  std::uint32_t classCode;
  std::uint32_t reason;
  ormel::OrmelObject* object;
};

// Records an object-model failure in the process's environment unless one
// is pending.
PLAT_EXPORT void setNylException(ormel::OrmelObject* object, unsigned long classCode, unsigned long reason);
// The pending "nylException" record; null when none is pending.
PLAT_EXPORT const NylExceptionRecord* pendingNylException(ormel::Environment* ev);

class PLAT_EXPORT MgrException {
public:
  MgrException(MgrErrNum number, unsigned long majorError, unsigned long minorError, unsigned long object,
               GUIDO* document, ormel::Environment* ev);

  MgrErrNum errorNumber() const { return number_; }
  unsigned long majorError() const { return major_; }
  unsigned long minorError() const { return minor_; }
  // Empty, the part's name, or the name of its top-level window, "+" and its name.
  const IString& partName() const { return partName_; }
  // The failure as a message shows it: "failure" with its number and the
  // major and minor errors.
  std::string text() const {
    return "failure " + std::to_string(static_cast<unsigned long>(number_)) + " (" + std::to_string(major_) + "/" +
           std::to_string(minor_) + ")";
  }

  // The top-level window of the document that is the part or holds it.
  static PWindow* findTopPWindow(PWindow* part, GUIDO* document, ormel::Environment* ev);

private:
  MgrErrNum number_;
  unsigned long major_;
  unsigned long minor_;
  IString partName_;
};

class PLAT_EXPORT OrmelManager {
public:
  OrmelManager();
  virtual ~OrmelManager();

  virtual GUIDO* getGUIDOObject();

  ormel::Environment* environment() const { return ev_; }
  MgrErrNum lastError() const { return lastError_; }
  unsigned long majorError() const { return majorError_; }
  unsigned long minorError() const { return minorError_; }
  ormel::OrmelObject* errorObject() const { return errorObject_; }

  void setMajorError(unsigned long code) { majorError_ = code; }
  void setMinorError(unsigned long code) { minorError_ = code; }
  [[noreturn]] void setError(MgrErrNum number);
  // Traces a pending exception of any kind and raises `number`; false when none is pending.
  bool checkOrmelError(MgrErrNum number);
  bool queryOrmelException() { return checkOrmelError(kMgrOrmelException); }
  void traceOrmelException();
  void resetOrmelException();

  ormel::OrmelObject* makeOrmelObject_E(const char* className);

  // Class-level questions of a part's class, or of the class named when no
  // part is given; a class that cannot be found throws the question's number.
  unsigned long getApplicationType_E(PWindow* part, const char* className);
  // Left, bottom, width and height, the smaller coordinates first.
  void getDefaultRect_E(PWindow* part, const char* className, long& left, long& bottom, long& width,
                        long& height);
  bool mustBeChildOfFrameWindowType_E(PWindow* part, const char* className);
  bool isFrameExtensionType_E(PWindow* part, const char* className);
  bool isControlBottomType_E(PWindow* part, const char* className);
  bool isControlSubfileType_E(PWindow* part, const char* className);
  bool isControlSubfileEntryFieldType_E(PWindow* part, const char* className);
  bool isControlPopUpMenuType_E(PWindow* part, const char* className);
  bool isControlMenuItemType_E(PWindow* part, const char* className);
  bool isControlSubmenuType_E(PWindow* part, const char* className);
  bool isControlNotebookPageType_E(PWindow* part, const char* className);
  bool isControlNotebookType_E(PWindow* part, const char* className);
  bool isControlMenuBarType_E(PWindow* part, const char* className);
  bool hasControlHelpText_E(PWindow* part, const char* className);
  bool isControlCanvasType_E(PWindow* part, const char* className);
  bool isControlInternal_E(PWindow* part, const char* className);
  unsigned long getCatalogInfo_E(PWindow* part, const char* className);
  unsigned long getControlType_E(PWindow* part, const char* className);
  unsigned long getIconId_E(PWindow* part, const char* className);
  IString getRCDLLName_E(PWindow* part, const char* className);
  bool isControlFrameWindowType_E(PWindow* part, const char* className);

protected:
  ormel::OrmelClass* classObject_ = nullptr;  // set by the derived managers

private:
  ormel::Environment* ev_ = nullptr;
  MgrErrNum lastError_ = MgrErrNum(0);
  unsigned long majorError_ = 0;
  unsigned long minorError_ = 0;
  ormel::OrmelObject* errorObject_ = nullptr;
};

// The class object of the part, or of the class named (one word, or "KAPES"
// and a second word); failures are recorded under `classCode`.
PLAT_EXPORT ormel::OrmelClass* findPartClass(ormel::Environment* ev, ormel::OrmelObject* part,
                                             const char* className, unsigned long classCode);
// A new object of the class; the name must hold one or four words.
PLAT_EXPORT ormel::OrmelObject* makePartObject(ormel::OrmelClass* cls, const char* className,
                                               unsigned long classCode);
