// The part-class questions of the document managers: the class of the part,
// or of the class named, is asked through its metaclass.
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/parts/room.h"

namespace {

// The metaclass object of the class found; null after the lookup recorded
// its failure.
const M_PWindow* metaOf(ormel::Environment* ev, PWindow* part, const char* className, unsigned long classCode) {
  // Null has two causes: the lookup failed and left a record pending, or a class was found whose
  // class object is not an M_PWindow, which leaves no record. Callers therefore test both the
  // environment and the pointer.
  return dynamic_cast<const M_PWindow*>(findPartClass(ev, part, className, classCode));
}

}  // namespace

// The order of the two tests matters. checkOrmelError takes the lookup's class code and reason
// into the exception and empties the environment; the test of `meta` then catches a class of the
// wrong kind, for which nothing was recorded. Both throw the same number, so a caller can tell
// which question failed. An exception that was pending before the call is thrown here too.
#define PARTMODEL_CLASS_QUESTION(Result, member, question, number)                     \
  Result OrmelManager::member(PWindow* part, const char* className) {                  \
    const M_PWindow* meta = metaOf(environment(), part, className, kClassCodeClassLookup); \
    checkOrmelError(number);                                                            \
    if (!meta) setError(number);                                                        \
    return meta->question(environment());                                               \
  }
// With neither part nor name, the lookup records class code 43000 and reason 9, and this question
// throws 1131; the exception's text() is then "failure 1131 (43000/9)".
PARTMODEL_CLASS_QUESTION(unsigned long, getApplicationType_E, getApplicationType, kMgrLookupApplicationType)
PARTMODEL_CLASS_QUESTION(bool, mustBeChildOfFrameWindowType_E, mustBeChildOfFrameWindowType,
                         kMgrLookupChildOfFrameWindow)
PARTMODEL_CLASS_QUESTION(bool, isFrameExtensionType_E, isFrameExtensionType, kMgrLookupFrameExtensionType)
PARTMODEL_CLASS_QUESTION(bool, isControlBottomType_E, isBottomType, kMgrLookupBottomType)
PARTMODEL_CLASS_QUESTION(bool, isControlSubfileType_E, isSubfileType, kMgrLookupSubfileType)
PARTMODEL_CLASS_QUESTION(bool, isControlSubfileEntryFieldType_E, isSubfileEntryFieldType,
                         kMgrLookupSubfileEntryFieldType)
PARTMODEL_CLASS_QUESTION(bool, isControlPopUpMenuType_E, isPopUpMenuType, kMgrLookupPopUpMenuType)
PARTMODEL_CLASS_QUESTION(bool, isControlMenuItemType_E, isMenuItemType, kMgrLookupMenuItemType)
PARTMODEL_CLASS_QUESTION(bool, isControlSubmenuType_E, isSubmenuType, kMgrLookupSubmenuType)
PARTMODEL_CLASS_QUESTION(bool, isControlNotebookPageType_E, isNotebookPageType, kMgrLookupNotebookPageType)
PARTMODEL_CLASS_QUESTION(bool, isControlNotebookType_E, isNotebookType, kMgrLookupNotebookType)
PARTMODEL_CLASS_QUESTION(bool, isControlMenuBarType_E, isMenuBarType, kMgrLookupMenuBarType)
PARTMODEL_CLASS_QUESTION(bool, hasControlHelpText_E, hasHelpText, kMgrLookupHelpText)
PARTMODEL_CLASS_QUESTION(bool, isControlCanvasType_E, isCanvasType, kMgrLookupCanvasType)
PARTMODEL_CLASS_QUESTION(bool, isControlInternal_E, isInternal, kMgrLookupInternal)
PARTMODEL_CLASS_QUESTION(unsigned long, getCatalogInfo_E, getCatalogInfo, kMgrLookupCatalogInfo)
#undef PARTMODEL_CLASS_QUESTION

unsigned long OrmelManager::getControlType_E(PWindow* part, const char* className) {
  const M_PWindow* meta = metaOf(environment(), part, className, kClassCodeClassLookup);
  checkOrmelError(kMgrLookupControlType);
  if (!meta) setError(kMgrLookupControlType);
  return static_cast<unsigned long>(meta->getControlID(environment()));
}

void OrmelManager::getDefaultRect_E(PWindow* part, const char* className, long& left, long& bottom, long& width,
                                    long& height) {
  // The caller's four variables are written only after the lookup has succeeded, so they keep
  // their values when this throws.
  const M_PWindow* meta = metaOf(environment(), part, className, kClassCodeClassLookup);
  checkOrmelError(kMgrLookupDefaultRect);
  if (!meta) setError(kMgrLookupDefaultRect);
  long l = 0, b = 0, w = 0, h = 0;
  meta->getDefaultRect(environment(), l, b, w, h);
  // A negative width or height means the rectangle extends to the left or downwards from its
  // origin. For l = 100 and w = -40 the edges are 100 and 60, so left becomes 60 and width 100 -
  // 60 = 40. For l = 10 and w = 30 nothing changes. The width is taken from the locals and needs
  // `left` to be settled first; bottom and height work alike.
  left = std::min(l, l + w);
  bottom = std::min(b, b + h);
  width = std::max(l, l + w) - left;
  height = std::max(b, b + h) - bottom;
}

unsigned long OrmelManager::getIconId_E(PWindow* part, const char* className) {
  // Failures are recorded under 42000 here, where the other questions use 43000.
  const M_PWindow* meta = metaOf(environment(), part, className, kClassCodeIconLookup);
  checkOrmelError(kMgrLookupIconId);
  if (!meta) setError(kMgrLookupIconId);
  // A question asked by name alone has no part to read the value from, so 0 is passed.
  return meta->getIconID(environment(), part ? part->get_ulVP(environment()) : 0);
}

IString OrmelManager::getRCDLLName_E(PWindow* part, const char* className) {
  const M_PWindow* meta = metaOf(environment(), part, className, kClassCodeClassLookup);
  checkOrmelError(kMgrLookupRCDLLName);
  if (!meta) setError(kMgrLookupRCDLLName);
  const unsigned long vp = part ? part->get_ulVP(environment()) : 0;
  // Reading the value from the part can leave an exception of its own. It is checked separately,
  // so that 1082 means the part failed and 1132 that its class was not found.
  checkOrmelError(kMgrRCDLLNameVP);
  return IString(meta->getRCDLLName(environment(), vp));
}

bool OrmelManager::isControlFrameWindowType_E(PWindow* part, const char* className) {
  const M_PWindow* meta = metaOf(environment(), part, className, kClassCodeClassLookup);
  checkOrmelError(kMgrLookupFrameWindowType);
  if (!meta) setError(kMgrLookupFrameWindowType);
  const unsigned long vp = part ? part->get_ulVP(environment()) : 0;
  // Same two stages as in getRCDLLName_E: 1089 for the lookup, 1040 for reading the value from the
  // part.
  checkOrmelError(kMgrFrameWindowVP);
  return meta->isFrameWindowType(environment(), vp);
}
