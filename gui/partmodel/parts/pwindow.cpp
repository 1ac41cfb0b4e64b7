/*
 * Runs the life of a part: its attributes, its place in the part tree and its live widget, which
 * the OmnuiControls singleton builds and changes for it. M_PWindow, the class object, answers what
 * kind of part a class makes from a row of the part type table, and PWindow asks it through
 * metaclassObject. Building goes from makeIWindow through the parent's addChildPWindow to
 * restorePWindow, which gets the widget and then colours and places it; deleteIWindow ends it. The
 * pointers parent_, topParent_ and guido_ have three states, the unattached marker, null and a
 * real object, so the marker has to be ruled out before one is followed. Failures are recorded
 * with setNylException, and callers look for them with checkException before the next step. A part
 * read from a stream first gets its tree links in ormelpActivatedBeforeRead, then its fields, and
 * last its links and name are registered.
 */
#include "gui/partmodel/parts/pwindow.h"

#include <cstdio>
#include <sstream>

#include "gui/partmodel/builder/room.h"
#include "gui/partmodel/ormelmanager.h"

using ormel::OrmelObject;

namespace {

constexpr const char* kModule = "control\\common\\pwindow";

// Reasons reported together with kPWindowGroup. The numbers are written out, so a new reason does
// not shift the others.
enum PWindowReason : unsigned long {
  kNullName = 1,
  kNullEventNames = 2,
  kNullSubroutineNames = 3,
  kNullChildClass = 5,
  kChildNotMade = 9,
  kChildNoObject = 10,
  kNullOPName = 13,
  kParentNoObject = 14,
  kParentUnattached = 15,
  kParentNotObject = 16,
  kNoPartValue = 20,
  kParentIdUnattached = 44,
  kNullColorAreas = 46,
  kNullTooltip = 47,
  kDocumentUnattached = 48,
  kNoDocument = 49,
};

// Null for a type without a row; the callers turn that into their own fallback.
const controlkit::PartType* rowOf(ClassEnum type) { return controlkit::partType(type); }

// The part tree as the document's methods see it: by name, so that any
// document class that offers them will do.
template <class R, class... A>
R callDocument(GUIDO* document, Environment* ev, const char* method, R fallback, A... args) {
  // The GUIDO pointer is taken as an OrmelObject pointer without any adjustment, so it has to hold
  // that base's address; ormelpActivatedBeforeRead stores it in just that form.
  auto* object = reinterpret_cast<OrmelObject*>(document);
  // The marker and null are ruled out before ormelIsObj gets the pointer. A part without a
  // document thus gets the fallback and no exception, which lets names and links be passed on
  // before a part is attached.
  if (!document || document == unattached<GUIDO>() || !ormel::ormelIsObj(object)) return fallback;
  ormel::Method impl = ormel::ormelResolveByName(object, method);
  // A document class that does not offer the method also yields the fallback. The lookup by name
  // cannot check argument types, which are deduced at the call: addLink therefore passes 1L and
  // not 1.
  return impl ? ormel::ormelCall<R>(impl, object, ev, args...) : fallback;
}

}  // namespace

// Eight upper-case digits, so 0xFF becomes "000000FF". The mask matters where unsigned long has 64
// bits: without it a larger value would need more digits than the nine-byte buffer holds.
std::string hex8(unsigned long value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08lX", value & 0xFFFFFFFFul);
  return text;
}

// Null and all-blank text give an empty list. Runs of blanks count as one separator, so an empty
// entry cannot be expressed: "a  b" is two words, not three. Lists that are matched by position
// depend on this.
std::vector<std::string> blankWords(const char* text) {
  std::vector<std::string> out;
  if (!text) return out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

IWindowMonitor::~IWindowMonitor() = default;
PartDefinitionReader::~PartDefinitionReader() = default;

// Inside a definition's string the character 0x1F stands for a blank. The change is made in a
// copy, so textValue keeps what was read.
std::string PartDefinitionReader::restoreDefinitionBlanks() const {
  std::string text = textValue;
  for (char& c : text)
    if (c == '\x1F') c = ' ';
  return text;
}

namespace documentcalls {
void addName(GUIDO* document, Environment* ev, const char* name) {
  callDocument<void*>(document, ev, "addName", nullptr, name);
}
void removeName(GUIDO* document, Environment* ev, const char* name) {
  callDocument<void*>(document, ev, "removeName", nullptr, name);
}
void addLink(GUIDO* document, Environment* ev, PWindow* part, const char* event, const char* subroutine) {
  callDocument<void*>(document, ev, "addLink", nullptr, part, event, subroutine, 1L);
}
// Event and subroutine names are matched by position in their two lists. With events "Click Close"
// and subroutines "OnClick", Click is linked to OnClick and Close to an empty name; subroutine
// names beyond the last event are ignored.
void addLinksOf(GUIDO* document, Environment* ev, PWindow* part) {
  const std::vector<std::string> events = blankWords(part->_get_s_EventName(ev));
  const std::vector<std::string> subroutines = blankWords(part->_get_s_ActionSubroutineName(ev));
  for (std::size_t i = 0; i < events.size(); ++i)
    addLink(document, ev, part, events[i].c_str(), i < subroutines.size() ? subroutines[i].c_str() : "");
}
void makeObjectDirty(GUIDO* document, Environment* ev) {
  callDocument<void*>(document, ev, "makeObjectDirty", nullptr);
}
void removeLinkedPWindow(GUIDO* document, Environment* ev, PWindow* part) {
  callDocument<void*>(document, ev, "removeLinkedPWindow", nullptr, part);
}
// False also when there is no document or it does not offer the accessor.
bool isStandAlone(GUIDO* document, Environment* ev) {
  return callDocument<bool>(document, ev, "_get_b_IGUIDO", false);
}
// -1 is also the answer when no document could be asked.
long getActionSubroutineIndex(GUIDO* document, Environment* ev, const char* name) {
  return callDocument<long>(document, ev, "getActionSubroutineIndex", -1L, name);
}
}  // namespace documentcalls

// ---------------------------------------------------------------------------
// M_PWindow

ClassEnum M_PWindow::getControlID(Environment*) const { return ClassEnum::NoPartType; }

// A type without a row has no kind at all. The plain tests below then answer false, while the
// negated ones (hasHelpText, mayBecomeClientArea, mayBecomeAChildOfCanvas) answer true.
bool M_PWindow::hasKind(Environment* ev, std::uint32_t kind) const {
  const controlkit::PartType* row = rowOf(getControlID(ev));
  return row && (row->kinds & kind) != 0;
}

// With `absolute` the number is used as it is; otherwise it is an offset from the class's type
// number. A failed load is reported with no object, under the metaclass's own class code, and the
// caller has to look for it with checkException.
void M_PWindow::getStringResource(Environment* ev, IString& out, unsigned long number, bool absolute,
                                  unsigned long partValue) const {
  const unsigned long n = absolute ? number : static_cast<unsigned long>(getControlID(ev)) + number;
  const unsigned long code = OmnuiControls::loadStringResource(out, n, getRCDLLName(ev, partValue));
  if (code != 0) setNylException(nullptr, kClassCodeMPWindow, code);
}

// 4000 is the message number for a type that has no row.
unsigned long M_PWindow::getPageNameMsgNum(Environment* ev, unsigned long) const {
  const controlkit::PartType* row = rowOf(getControlID(ev));
  return row ? row->pageNameMsg : 4000;
}
unsigned long M_PWindow::getIconID(Environment* ev, unsigned long) const {
  return static_cast<unsigned long>(getControlID(ev)) + 1000;
}
const char* M_PWindow::getDLLName(Environment*, unsigned long) const { return kPartModule; }
bool M_PWindow::isInternal(Environment* ev) const { return hasKind(ev, controlkit::kInternal); }
bool M_PWindow::isFrameWindowType(Environment* ev, unsigned long) const {
  return hasKind(ev, controlkit::kFrameWindow);
}
// The type number is already added in here, so the result must go to getStringResource as an
// absolute number.
unsigned long M_PWindow::getControlNameMsgNum(Environment* ev) const {
  return static_cast<unsigned long>(getControlID(ev)) + kControlNameBase;
}
// The kind bit marks the exception: a part class has help text unless its row says otherwise.
bool M_PWindow::hasHelpText(Environment* ev) const { return !hasKind(ev, controlkit::kNoHelpText); }
bool M_PWindow::isMenuBarType(Environment* ev) const { return hasKind(ev, controlkit::kMenuBar); }
bool M_PWindow::isSubmenuType(Environment* ev) const { return hasKind(ev, controlkit::kSubmenu); }
bool M_PWindow::isMenuItemType(Environment* ev) const { return hasKind(ev, controlkit::kMenuItem); }
bool M_PWindow::isSubfileType(Environment* ev) const { return hasKind(ev, controlkit::kSubfile); }
bool M_PWindow::isSubfileEntryFieldType(Environment* ev) const {
  return hasKind(ev, controlkit::kSubfileEntryField);
}
bool M_PWindow::isBottomType(Environment* ev) const { return hasKind(ev, controlkit::kBottom); }
bool M_PWindow::isFrameExtensionType(Environment* ev) const { return hasKind(ev, controlkit::kFrameExtension); }
bool M_PWindow::isCanvasType(Environment* ev) const { return hasKind(ev, controlkit::kCanvas); }
bool M_PWindow::mayBecomeClientArea(Environment* ev, unsigned long) const {
  return !hasKind(ev, controlkit::kNotClientArea);
}
bool M_PWindow::mustBeChildOfFrameWindowType(Environment* ev) const {
  return hasKind(ev, controlkit::kMustBeChildOfFrame);
}
bool M_PWindow::mayBecomeAChildOfCanvas(Environment* ev, unsigned long) const {
  return !hasKind(ev, controlkit::kNotChildOfCanvas);
}
bool M_PWindow::isNotebookType(Environment* ev) const { return hasKind(ev, controlkit::kNotebook); }
bool M_PWindow::isNotebookPageType(Environment* ev) const { return hasKind(ev, controlkit::kNotebookPage); }
bool M_PWindow::isPopUpMenuType(Environment* ev) const { return hasKind(ev, controlkit::kPopUpMenu); }
// Already holds the type number, like getControlNameMsgNum; initializeName therefore asks for the
// text with `absolute` true.
unsigned long M_PWindow::getNameID(Environment* ev, unsigned long) const {
  return static_cast<unsigned long>(getControlID(ev)) + kNameTextBase;
}
bool M_PWindow::isContainerControlType(Environment* ev) const {
  return hasKind(ev, controlkit::kContainerControl);
}
bool M_PWindow::isTopMenuType(Environment* ev) const { return hasKind(ev, controlkit::kTopMenu); }
bool M_PWindow::isNonVisiualType(Environment* ev) const { return hasKind(ev, controlkit::kNonVisual); }
unsigned long M_PWindow::getCatalogInfo(Environment* ev) const {
  const controlkit::PartType* row = rowOf(getControlID(ev));
  return row ? row->catalogInfo : 3;
}
void M_PWindow::getDefaultRect(Environment*, long& left, long& bottom, long& width, long& height) const {
  left = bottom = width = height = 0;
}
unsigned long M_PWindow::getApplicationType(Environment*) const { return 3; }
const char* M_PWindow::getRCDLLName(Environment*, unsigned long) const { return "kapectrr"; }
// `absolute` is true because the message number includes the type number; as a relative number it
// would have that added twice.
void M_PWindow::getControlRealName(Environment* ev, IString& out, unsigned long) const {
  getStringResource(ev, out, getControlNameMsgNum(ev), true, 0);
}

namespace {
// Describes M_PWindow to the object model: its parent class, the function that makes an instance,
// and the methods it introduces. A method to be found by name needs an entry in this list.
ormel::ClassInfo mPWindowInfo() {
  ormel::ClassInfo info{"M_PWindow", kPartModule, &M_ORMELPKAPENewClass, nullptr,
                        [] { return static_cast<OrmelObject*>(new M_PWindow); }, nullptr, nullptr, {}, {}, 0};
  info.introduced = {
      ORMEL_METHOD(M_PWindow, getStringResource),   ORMEL_METHOD(M_PWindow, getPageNameMsgNum),
      ORMEL_METHOD(M_PWindow, getIconID),           ORMEL_METHOD(M_PWindow, getControlID),
      ORMEL_METHOD(M_PWindow, getDLLName),          ORMEL_METHOD(M_PWindow, isInternal),
      ORMEL_METHOD(M_PWindow, isFrameWindowType),   ORMEL_METHOD(M_PWindow, getControlNameMsgNum),
      ORMEL_METHOD(M_PWindow, hasHelpText),         ORMEL_METHOD(M_PWindow, isMenuBarType),
      ORMEL_METHOD(M_PWindow, isSubmenuType),       ORMEL_METHOD(M_PWindow, isMenuItemType),
      ORMEL_METHOD(M_PWindow, isSubfileType),       ORMEL_METHOD(M_PWindow, isSubfileEntryFieldType),
      ORMEL_METHOD(M_PWindow, isBottomType),        ORMEL_METHOD(M_PWindow, isFrameExtensionType),
      ORMEL_METHOD(M_PWindow, isCanvasType),        ORMEL_METHOD(M_PWindow, mayBecomeClientArea),
      ORMEL_METHOD(M_PWindow, mustBeChildOfFrameWindowType),
      ORMEL_METHOD(M_PWindow, mayBecomeAChildOfCanvas),
      ORMEL_METHOD(M_PWindow, isNotebookType),      ORMEL_METHOD(M_PWindow, isNotebookPageType),
      ORMEL_METHOD(M_PWindow, isPopUpMenuType),     ORMEL_METHOD(M_PWindow, getNameID),
      ORMEL_METHOD(M_PWindow, isContainerControlType),
      ORMEL_METHOD(M_PWindow, isTopMenuType),       ORMEL_METHOD(M_PWindow, isNonVisiualType),
      ORMEL_METHOD(M_PWindow, getCatalogInfo),      ORMEL_METHOD(M_PWindow, getDefaultRect),
      ORMEL_METHOD(M_PWindow, getApplicationType),  ORMEL_METHOD(M_PWindow, getRCDLLName),
      ORMEL_METHOD(M_PWindow, getControlRealName),
  };
  return info;
}

// PWindow's operations but the accessors of its attribute list, in the
// release order of its class data record (the accessors take the slots
// their rows give, these the others in turn); those the object model
// offers by name carry their implementation.
const char* const kPWindowOtherMethods[] = {
    "makeIWindow", "restorePWindow", "getNextDeepPWindow", "copyAttributesPM2Ormel", "addChildPWindow",
    "showSettingsNotebook", "getNextShallowPWindow", "isTextType", "queryWindowText", "set_pIWindow",
    "get_pIWindow", "isAutoResizable", "queryTextRectangle", "mayHaveChildren", "copyAttributes",
    "tracePWindow", "getPWindowCount", "setStyles", "initDefaultAttributes", "set_pSettings", "get_pSettings",
    "notifyCloseSettingsNotebook", "queryControlType", "getClientAreaPWindow", "get_pIWParent", "get_pPWParent",
    "set_pPWParent", "mayBecomeParentOrOwner", "initializeName", "isMoveable", "initRestorePWindow",
    "getConstructorControlOwner", "getConstructorID", "deleteIWindow", "get_pIWindowMonitor",
    "set_pIWindowMonitor", "numberOfIDsRequired", "isStylesType", "traversePWindowObjects",
    "restoreExistingPWindow", "checkMakeIWindowPreconditions", "setNonOmnuiAttributes", "makeIWindowWithIndex",
    "makePWindowObject_I", "getRed", "getGreen", "getBlue", "setColor", "setIWindowColor",
    "getDestructorControlOwner", "getDestructorID", "isTabStopType", "mayPWindowBeAdded", "isDBRefFieldType",
    "destroyThenRecreateIWindow", "hasValidEvents", "getAttributesAsString", "initializeAttributesFromFile",
    "getPosition", "setPosition", "getSize", "setSize", "hide", "show", "mayHaveGrid", "getTopParent",
    "getHWND", "get_l_TabOrderIndex", "set_l_TabOrderIndex", "maxTextLength", "setSizeAndPosition",
    "setChildSizeAndPosition", "isTranslucentType", "enableNotebook", "surfaceNotebook", "positionWRTSiblings",
    "isDirectEditType", "refreshSettingsNotebook", "isTextValid", "getValidationFlags",
    "setTextAndValidationFlags", "getExternalText", "setExternalText", "createsImplictChild", "hasGlass",
    "mayMultipleControlsBeAdded", "isSelfOrDescendant", "getIWindowParent", "isChildAutoResizable",
    "sizingDirections", "findPWindowParentOfTopMenuType", "isCurrentlyAccessible", "childrenAreDrawnOn",
    "drawnOnParent", "childAtPosition", "hasDefaultChild", "defaultChildClass", "getIndexOfPWindow",
    "isIWindowInstantiated", "isInsertDroppedPartsBefore", "isDeleteWithLastChildType",
    "isResizeWhenFontOrTextChanges", "generateRC", "getRCIconFileName", "doesAutoResizeChildren",
    "getSetTabGroup", "setText", "sortWithTabOrderIndex", "setAttributes", "get_s_ClassName", "getAttributes",
    "get_pIWOwner", "afterSettingName", "get_pPWParentNoExceptions", "set_ulVP", "get_ulVP", "get_ulVP_E",
    "hasFile", "getFileName", "setFileName", "setIWindowFont", "activeStyles", "set_pIWOwner", "getParentID",
    "get_b_IAmClientArea", "getColorAreaIndex", "isColorAreaDefault", "setColorAreaDefault", "getRGB",
    "extraColorAreas", "isTooltipType", "_get_p_GUIDO", "_set_p_GUIDO", "extraColorAreaStartID", "fontAreas",
    "extraFontAreaStartID", "setTolqaStyles", "setTopParent", "addName", "removeName",
    "getTopParentNoException", "refreshParentFontAfterDuplicateOrCreateAnother", "parentFrameResized",
};

// Joins two lists by method name: kPWindowOtherMethods fixes the order, `offered` supplies the
// implementations in any order. A method to be reached by name has to stand in both, since an
// entry of `offered` that the first list lacks is dropped without notice.
ormel::ClassInfo pWindowInfo() {
  const std::vector<ormel::MethodSpec> offered = {
      ORMEL_METHOD(PWindow, getNextDeepPWindow), ORMEL_METHOD(PWindow, addChildPWindow),
      ORMEL_METHOD(PWindow, getNextShallowPWindow), ORMEL_METHOD(PWindow, isTextType),
      ORMEL_METHOD(PWindow, queryWindowText), ORMEL_METHOD(PWindow, get_pIWindow),
      ORMEL_METHOD(PWindow, mayHaveChildren), ORMEL_METHOD(PWindow, copyAttributes),
      ORMEL_METHOD(PWindow, getPWindowCount), ORMEL_METHOD(PWindow, setStyles),
      ORMEL_METHOD(PWindow, initDefaultAttributes), ORMEL_METHOD(PWindow, queryControlType),
      ORMEL_METHOD(PWindow, get_pPWParent), ORMEL_METHOD(PWindow, set_pPWParent),
      ORMEL_METHOD(PWindow, initializeName), ORMEL_METHOD(PWindow, isMoveable),
      ORMEL_METHOD(PWindow, numberOfIDsRequired), ORMEL_METHOD(PWindow, isStylesType),
      ORMEL_METHOD(PWindow, getRed), ORMEL_METHOD(PWindow, getGreen), ORMEL_METHOD(PWindow, getBlue),
      ORMEL_METHOD(PWindow, setColor), ORMEL_METHOD(PWindow, isTabStopType),
      ORMEL_METHOD(PWindow, getAttributesAsString), ORMEL_METHOD(PWindow, getTopParent),
      ORMEL_METHOD(PWindow, get_l_TabOrderIndex), ORMEL_METHOD(PWindow, set_l_TabOrderIndex),
      ORMEL_METHOD(PWindow, maxTextLength), ORMEL_METHOD(PWindow, isTranslucentType),
      ORMEL_METHOD(PWindow, isSelfOrDescendant), ORMEL_METHOD(PWindow, sizingDirections),
      ORMEL_METHOD(PWindow, getIndexOfPWindow), ORMEL_METHOD(PWindow, isIWindowInstantiated),
      ORMEL_METHOD(PWindow, get_s_ClassName), ORMEL_METHOD(PWindow, get_pPWParentNoExceptions),
      ORMEL_METHOD(PWindow, set_ulVP), ORMEL_METHOD(PWindow, get_ulVP), ORMEL_METHOD(PWindow, get_ulVP_E),
      ORMEL_METHOD(PWindow, hasFile), ORMEL_METHOD(PWindow, getFileName), ORMEL_METHOD(PWindow, setFileName),
      ORMEL_METHOD(PWindow, getParentID), ORMEL_METHOD(PWindow, get_b_IAmClientArea),
      ORMEL_METHOD(PWindow, getColorAreaIndex), ORMEL_METHOD(PWindow, isColorAreaDefault),
      ORMEL_METHOD(PWindow, setColorAreaDefault), ORMEL_METHOD(PWindow, getRGB),
      ORMEL_METHOD(PWindow, extraColorAreas), ORMEL_METHOD(PWindow, isTooltipType),
      ORMEL_METHOD(PWindow, _get_p_GUIDO), ORMEL_METHOD(PWindow, _set_p_GUIDO),
      ORMEL_METHOD(PWindow, fontAreas), ORMEL_METHOD(PWindow, setTolqaStyles),
      ORMEL_METHOD(PWindow, setTopParent), ORMEL_METHOD(PWindow, addName), ORMEL_METHOD(PWindow, removeName),
      ORMEL_METHOD(PWindow, getTopParentNoException), ORMEL_METHOD(PWindow, makeIWindow),
      ORMEL_METHOD(PWindow, makeIWindowWithIndex), ORMEL_METHOD(PWindow, makePWindowObject_I),
      ORMEL_METHOD(PWindow, createsImplictChild), ORMEL_METHOD(PWindow, restoreExistingPWindow),
      ORMEL_METHOD(PWindow, positionWRTSiblings), ORMEL_METHOD(PWindow, findPWindowParentOfTopMenuType),
      ORMEL_METHOD(PWindow, hasGlass), ORMEL_METHOD(PWindow, generateRC),
      ORMEL_METHOD(PWindow, getRCIconFileName), ORMEL_METHOD(PWindow, refreshSettingsNotebook),
      ORMEL_METHOD(PWindow, isAutoResizable), ORMEL_METHOD(PWindow, queryTextRectangle),
      ORMEL_METHOD(PWindow, getClientAreaPWindow), ORMEL_METHOD(PWindow, get_pIWParent),
      ORMEL_METHOD(PWindow, mayBecomeParentOrOwner), ORMEL_METHOD(PWindow, getConstructorControlOwner),
      ORMEL_METHOD(PWindow, getConstructorID), ORMEL_METHOD(PWindow, getDestructorControlOwner),
      ORMEL_METHOD(PWindow, getDestructorID), ORMEL_METHOD(PWindow, mayPWindowBeAdded),
      ORMEL_METHOD(PWindow, isDBRefFieldType), ORMEL_METHOD(PWindow, hasValidEvents),
      ORMEL_METHOD(PWindow, mayHaveGrid), ORMEL_METHOD(PWindow, getHWND), ORMEL_METHOD(PWindow, enableNotebook),
      ORMEL_METHOD(PWindow, surfaceNotebook), ORMEL_METHOD(PWindow, isDirectEditType),
      ORMEL_METHOD(PWindow, mayMultipleControlsBeAdded), ORMEL_METHOD(PWindow, isChildAutoResizable),
      ORMEL_METHOD(PWindow, isCurrentlyAccessible), ORMEL_METHOD(PWindow, childrenAreDrawnOn),
      ORMEL_METHOD(PWindow, drawnOnParent), ORMEL_METHOD(PWindow, childAtPosition),
      ORMEL_METHOD(PWindow, hasDefaultChild), ORMEL_METHOD(PWindow, defaultChildClass),
      ORMEL_METHOD(PWindow, isInsertDroppedPartsBefore), ORMEL_METHOD(PWindow, isDeleteWithLastChildType),
      ORMEL_METHOD(PWindow, isResizeWhenFontOrTextChanges), ORMEL_METHOD(PWindow, doesAutoResizeChildren),
      ORMEL_METHOD(PWindow, getSetTabGroup), ORMEL_METHOD(PWindow, activeStyles),
      ORMEL_METHOD(PWindow, afterSettingName), ORMEL_METHOD(PWindow, extraColorAreaStartID),
      ORMEL_METHOD(PWindow, extraFontAreaStartID),
      ORMEL_METHOD(PWindow, refreshParentFontAfterDuplicateOrCreateAnother),
      ORMEL_METHOD(PWindow, setSizeAndPosition), ORMEL_METHOD(PWindow, parentFrameResized),
      ORMEL_METHOD(PWindow, tracePWindow), ORMEL_METHOD(PWindow, sortWithTabOrderIndex),
      ORMEL_METHOD(PWindow, setText), ORMEL_METHOD(PWindow, setIWindowFont),
      ORMEL_METHOD(PWindow, getValidationFlags), ORMEL_METHOD(PWindow, setTextAndValidationFlags),
      ORMEL_METHOD(PWindow, getAttributes), ORMEL_METHOD(PWindow, setAttributes),
  };
  // A part that goes while its settings notebook is open takes the notebook
  // with it, while the part is still whole for the notebook's pages.
  auto uninit = [](OrmelObject* self, Environment* ev) {
    // The notebook is told to close (keep = false), which also clears settings_, so nothing is
    // left pointing at the part that goes.
    auto* part = dynamic_cast<PWindow*>(self);
    if (part && part->get_pSettings(ev)) part->notifyCloseSettingsNotebook(ev, false);
  };
  // Naming M_PWindowNewClass here is what lets metaclassObject find an M_PWindow behind a part. No
  // creating function is given, unlike in mPWindowInfo.
  ormel::ClassInfo info{"PWindow", kPartModule, &ORMELPKAPENewClass, &M_PWindowNewClass, nullptr, nullptr, uninit, {}, {},
                        kPWindowMinorVersion};
  info.overrides = {ORMEL_METHOD(PWindow, isPWindow), ORMEL_METHOD(PWindow, getMinorVersion),
                    ORMEL_METHOD(PWindow, makeObjectDirty)};
  std::vector<ormel::MethodSpec> others;
  for (const char* name : kPWindowOtherMethods) {
    // A name without an implementation still gets its entry, with null, so the names after it keep
    // their places.
    ormel::Method impl = nullptr;
    for (const ormel::MethodSpec& spec : offered)
      if (std::string(spec.name) == name) impl = spec.impl;
    others.push_back({name, impl});
  }
  // The accessors come from the rows of the attribute list and `others` fills in around them, so a
  // new row there can change the class data record as well.
  info.introduced = schemaSlots({CONTROLKIT_PWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_SLOT, PWindow)}, others);
  return info;
}
}  // namespace

ORMEL_DEFINE_CLASS(M_PWindow, M_PWindow, kPartModule, mPWindowInfo);
ORMEL_DEFINE_CLASS(PWindow, PWindow, kPartModule, pWindowInfo);

// ---------------------------------------------------------------------------
// PWindow

PWindow::PWindow() = default;
// Derived parts are already gone here, so calls made from this point reach PWindow's own versions.
// deleteIWindow does nothing when the live window was removed before.
PWindow::~PWindow() { deleteIWindow(ormel::ormelGetGlobalEnvironment()); }

void PWindow::traceAccessor(const char* method, int line) const {
  ormel::ormelTraceMethod(kModule, line, "PWindow", method);
}

// The document of the top part is the one that counts; the part's own guido_ is used only while no
// top part is known. A missing document is an exception here, with one reason for the marker and
// another for null; markTreeChanged is the quiet form.
void PWindow::makeObjectDirty(Environment* ev) {
  GUIDO* document = topParent_ && topParent_ != unattached<PWindow>() ? topParent_->guido_ : guido_;
  if (document == unattached<GUIDO>()) {
    setNylException(this, kPWindowGroup, kDocumentUnattached);
    return;
  }
  if (!document) {
    setNylException(this, kPWindowGroup, kNoDocument);
    return;
  }
  documentcalls::makeObjectDirty(document, ev);
}

// Finds the document as makeObjectDirty does, but through the accessors. The result may still be
// null or the marker, and callers have to test for both.
GUIDO* PWindow::documentOfTree(Environment* ev) const {
  PWindow* top = getTopParent(ev);
  return top && top != unattached<PWindow>() ? top->_get_p_GUIDO(ev) : _get_p_GUIDO(ev);
}

// For changes that may happen before the part belongs to a document: without one nothing is marked
// and nothing is reported.
void PWindow::markTreeChanged(Environment* ev) {
  if (GUIDO* document = documentOfTree(ev); document && document != unattached<GUIDO>())
    documentcalls::makeObjectDirty(document, ev);
}

// These macros expand the attribute lists into the accessors, the stored-field handling and the
// two readers that internalize_from_stream calls. An attribute added to a list therefore also
// reaches the stream layout, and streams already written have to stay readable.
PARTMODEL_SCHEMA_CLASS(PWindow, "control\\common\\pwindow", "PWindow", kPWindowGroup)
PARTMODEL_SCHEMA_DEFINE_ACCESSORS(PWindow, CONTROLKIT_PWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_STORED(PWindow, CONTROLKIT_PWINDOW_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_READ(PWindow, readSchemaHead, CONTROLKIT_PWINDOW_HEAD_ATTRIBUTES)
PARTMODEL_SCHEMA_DEFINE_READ(PWindow, readSchemaCurrent, CONTROLKIT_PWINDOW_CURRENT_ATTRIBUTES)

bool PWindow::setOwnedText(std::string& field, bool& isSet, const char* text, unsigned long group,
                           unsigned long reason) {
  // Null is refused and the old text stays in force. An empty text is accepted and counts as set,
  // which keeps "set to nothing" apart from "not set yet".
  if (!text) {
    setNylException(this, group, reason);
    return false;
  }
  field = text;
  isSet = true;
  return true;
}


// Null means that no name was given yet, which is not the same as an empty name. The pointer is
// into name_ and goes stale with the next change of the name.
const char* PWindow::_get_s_Name(Environment*) const {
  traceAccessor("_get_s_Name");
  return name_.set ? name_.text.c_str() : nullptr;
}

void PWindow::_set_s_Name(Environment* ev, const char* name) {
  traceAccessor("_set_s_Name");
  if (!name) {
    setNylException(this, kPWindowGroup, kNullName);
    return;
  }
  // Only a change of name is registered from here. A first name is stored and announced to the
  // monitor, but no name list hears of it; for a part read from a stream, internalize_from_stream
  // adds it.
  const bool hadName = name_.set;
  // A part with a real parent and a real top part has its name kept by the top part; for other
  // parts the document is told directly.
  const bool attachedBelow = parent_ && parent_ != unattached<PWindow>() && topParent_ &&
                             topParent_ != unattached<PWindow>();
  // The old name has to be withdrawn before name_ is overwritten, as it is read from there.
  // Renaming "OK1" to "OK2" removes "OK1" first and adds "OK2" after the assignment.
  if (hadName) {
    if (attachedBelow)
      topParent_->removeName(ev, name_.text.c_str());
    else
      documentcalls::removeName(guido_, ev, name_.text.c_str());
  }
  name_.text = name;
  name_.set = true;
  if (hadName) {
    if (attachedBelow && topParent_ != this)
      topParent_->addName(ev, name_.text.c_str());
    else
      documentcalls::addName(guido_, ev, name_.text.c_str());
  }
  afterSettingName(ev);
}

// The part's own monitor takes precedence; the parent's monitor hears of the change, with code 1,
// only when the part has none. makeIWindow uses code 2 on the same call for a part being made.
void PWindow::afterSettingName(Environment*) {
  if (monitor_)
    monitor_->nameChanged(this);
  else if (parent_ && parent_ != unattached<PWindow>() && parent_->monitor_)
    parent_->monitor_->childChanged(this, 1);
}

const char* PWindow::_get_s_ColorAreas(Environment*) const {
  traceAccessor("_get_s_ColorAreas");
  return colorAreas_.set ? colorAreas_.text.c_str() : nullptr;
}

void PWindow::_set_s_ColorAreas(Environment*, const char* areas) {
  traceAccessor("_set_s_ColorAreas");
  // The working copy follows every new text, so the colour operations and
  // the attribute text always read what was set last.
  if (setOwnedText(colorAreas_.text, colorAreas_.set, areas, kPWindowGroup, kNullColorAreas)) rebuildColorWorkingCopy();
}

GUIDO* PWindow::_get_p_GUIDO(Environment*) const {
  traceAccessor("_get_p_GUIDO");
  return guido_;
}
void PWindow::_set_p_GUIDO(Environment*, GUIDO* document) {
  traceAccessor("_set_p_GUIDO");
  guido_ = document;
}

// Reports a missing value but still returns the 0, so the caller needs checkException to notice.
// The const_cast is there because the exception names the part as its object.
unsigned long PWindow::get_ulVP_E(Environment*) const {
  if (vp_ == 0) setNylException(const_cast<PWindow*>(this), kPWindowGroup, kNoPartValue);
  return vp_;
}

// The stored pointer is returned even when it was just reported as bad, the marker included.
// Callers must test for an exception before following it; null is a valid answer and reports
// nothing.
PWindow* PWindow::get_pPWParent(Environment*) const {
  if (parent_ == unattached<PWindow>())
    setNylException(const_cast<PWindow*>(this), kPWindowGroup, kParentUnattached);
  else if (parent_ && !ormel::ormelIsObj(parent_))
    setNylException(const_cast<PWindow*>(this), kPWindowGroup, kParentNotObject);
  return parent_;
}

// 0 stands for both "no parent" and "not attached yet"; only the second leaves an exception.
unsigned long PWindow::getParentID(Environment* ev) const {
  if (parent_ == unattached<PWindow>()) {
    setNylException(const_cast<PWindow*>(this), kPWindowGroup, kParentIdUnattached);
    return 0;
  }
  return parent_ ? parent_->_get_ul_ID(ev) : 0;
}

// A plain part is a leaf: no children, no index and no name list. Classes that hold children have
// to override this group together, since the walks below and makeIWindow rely on them; makeIWindow
// does not itself set parent_ when it is given a parent part.
unsigned long PWindow::getPWindowCount(Environment*, unsigned long) { return 0; }
PWindow* PWindow::getNextShallowPWindow(Environment*, bool, unsigned long) { return nullptr; }
PWindow* PWindow::getNextDeepPWindow(Environment*, bool, unsigned long) { return nullptr; }
long PWindow::getIndexOfPWindow(Environment*, PWindow*) { return -1; }
void PWindow::addChildPWindow(Environment*, PWindow*, long) {}
void PWindow::addName(Environment*, const char*) {}
void PWindow::removeName(Environment*, const char*) {}

// True for the part itself as well. The flag false starts the walk and true continues it, and
// since no position is passed, the part being walked has to keep its place between the calls.
bool PWindow::isSelfOrDescendant(Environment* ev, PWindow* other, unsigned long flag) {
  if (other == this) return true;
  for (PWindow* p = getNextDeepPWindow(ev, false, flag); p; p = getNextDeepPWindow(ev, true, flag))
    if (p == other) return true;
  return false;
}

// Visits the part first and its children after it, one level deeper. A visitor's 2 ends the whole
// walk; 3 makes the parent start again at its first child, for a visitor that has changed the
// list. Any other code goes on.
int PWindow::traversePWindowObjects(Environment* ev, Visitor visit, void* context, long depth, unsigned long flag) {
  int code = visit(context, this, depth);
  // The visited part is asked about children right after its visit, so it has to outlive the visit
  // unless the visitor returned 2.
  if (code == 2 || !mayHaveChildren(ev)) return code;
  for (PWindow* child = getNextShallowPWindow(ev, false, flag); child;) {
    code = child->traversePWindowObjects(ev, visit, context, depth + 1, flag);
    if (code == 2) return 2;
    // A visitor that answers 3 must stop doing so at some point, or the restart repeats without
    // end. If the restart finds no child left, the loop ends with code still 3, and the level
    // above starts again too.
    child = code == 3 ? getNextShallowPWindow(ev, false, flag) : getNextShallowPWindow(ev, true, flag);
  }
  return code;
}

// Null when the class object is not an M_PWindow; every caller here tests for that and falls back.
M_PWindow* PWindow::metaclassObject() const { return dynamic_cast<M_PWindow*>(ormelGetClass()); }

// Without a metaclass the part counts as one with styles. This is the exact opposite of
// isTranslucentType.
bool PWindow::isStylesType(Environment* ev) {
  const M_PWindow* meta = metaclassObject();
  return !(meta && meta->isNonVisiualType(ev));
}

bool PWindow::isTranslucentType(Environment* ev) {
  const M_PWindow* meta = metaclassObject();
  return meta && meta->isNonVisiualType(ev);
}

// The types are listed one by one, so a new type gets no tooltip until it is added here.
bool PWindow::isTooltipType(Environment* ev) {
  switch (queryControlType(ev)) {
    case ClassEnum::CheckBox:
    case ClassEnum::ComboBox:
    case ClassEnum::EntryField:
    case ClassEnum::GraphicPushButton:
    case ClassEnum::Image:
    case ClassEnum::ListBox:
    case ClassEnum::MessageSubfile:
    case ClassEnum::MultiLineEdit:
    case ClassEnum::PushButton:
    case ClassEnum::RadioButton:
    case ClassEnum::Slider:
    case ClassEnum::StaticText:
    case ClassEnum::Subfile:
    case ClassEnum::TextSpinButton:
    case ClassEnum::NumericSpinButton:
      return true;
    default:
      return false;
  }
}

ClassEnum PWindow::queryControlType(Environment* ev) {
  const M_PWindow* meta = metaclassObject();
  return meta ? meta->getControlID(ev) : ClassEnum::NoPartType;
}

// A client area is sized by its frame, so it offers no direction of its own.
unsigned long PWindow::sizingDirections(Environment*) { return (tolqaStyles_ & kFlagClientArea) ? 0 : 0x10; }

// A client area and a control on a notebook page are placed by what holds them.
// copyAttributesPM2Ormel asks this before it takes over a position, so such a placement is not
// copied into the part.
bool PWindow::isMoveable(Environment* ev) {
  if (tolqaStyles_ & kFlagClientArea) return false;
  if (parent_ && parent_ != unattached<PWindow>()) {
    const M_PWindow* meta = parent_->metaclassObject();
    if (meta && meta->isNotebookPageType(ev)) return false;
  }
  return true;
}

// The parent can forbid resizing for this child; otherwise the part's own sizing directions are
// the answer, and 0 means not resizable.
unsigned long PWindow::isAutoResizable(Environment* ev) {
  if (parent_ && parent_ != unattached<PWindow>() && !parent_->isChildAutoResizable(ev, this)) return 0;
  return sizingDirections(ev);
}

QWidget* PWindow::get_pIWParent(Environment*) {
  // The desktop is no window of ours: a top-level live window has no parent.
  if (parent_ == unattached<PWindow>() || !parent_) return nullptr;
  // Null also while the parent has no live window yet.
  return parent_->iWindow_;
}

unsigned long PWindow::getHWND(Environment* ev) {
  // The live window's address stands for its handle; menus, their items,
  // notebook pages and subfile columns have no window of their own.
  switch (queryControlType(ev)) {
    case ClassEnum::MenuBar:
    case ClassEnum::MenuItem:
    case ClassEnum::Submenu:
    case ClassEnum::NotebookPage:
    case ClassEnum::PopUpMenu:
    case ClassEnum::NotebookPageCanvas:
    case ClassEnum::SubfileEntryField:
      return 0;
    default:
      break;
  }
  // 0 here means the live window is not built, or was deleted.
  if (!iWindow_) return 0;
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(iWindow_));
}

bool PWindow::get_b_IAmClientArea(Environment*) const { return (tolqaStyles_ & kFlagClientArea) != 0; }

const char* PWindow::get_s_ClassName(Environment*) const { return ormel::ormelGetClassName(this); }

// --- colours

void PWindow::rebuildColorWorkingCopy() {
  // Each word is one area, eight hex digits with the default mark in the top byte. "FF0000FF
  // 00FF8000" gives two areas: area 0 is default, and area 1 is set to red FF, green 80, blue 00.
  // A word that is not hexadecimal reads as 0, which is black and not default.
  colorWorking_.clear();
  for (const std::string& word : blankWords(colorAreas_.text.c_str()))
    colorWorking_.push_back(std::strtoul(word.c_str(), nullptr, 16));
}

// The default mark is cut off. An area that does not exist answers 0, which looks the same as
// black.
unsigned long PWindow::getRGB(Environment*, unsigned long area) const {
  return area < colorWorking_.size() ? colorWorking_[area] & 0xFFFFFF : 0;
}

// Any bit in the top byte makes the area default, so "FFFFFFFF" is a default area with white
// beneath it.
bool PWindow::isColorAreaDefault(Environment*, unsigned long area) const {
  return area < colorWorking_.size() && (colorWorking_[area] & 0xFF000000ul) != 0;
}

// Changes only the working copy. The attribute text is not rewritten here, so a caller that wants
// the mark kept has to store the text afterwards, as setColor does.
void PWindow::setColorAreaDefault(Environment*, unsigned long area, bool isDefault) {
  if (area >= colorWorking_.size()) return;
  colorWorking_[area] = (colorWorking_[area] & 0xFFFFFF) | (isDefault ? 0xFF000000ul : 0);
}

void PWindow::setColor(Environment* ev, unsigned long area, unsigned long red, unsigned long green,
                       unsigned long blue, bool isDefault, bool updateWindow) {
  // An area the part does not have is ignored without an exception.
  if (area >= colorWorking_.size()) return;
  // The channels are packed as RRGGBB and the old default mark is kept for now: red 255, green
  // 128, blue 0 gives 0xFF8000 in the low three bytes.
  colorWorking_[area] = (colorWorking_[area] & 0xFF000000ul) | ((red & 0xFF) << 16) | ((green & 0xFF) << 8) |
                        (blue & 0xFF);
  // Has to be worked out before the next line overwrites the mark. It is true only on the step
  // from set to default; an area that was default already takes the other branch below.
  const bool becomesDefault = isDefault && !isColorAreaDefault(ev, area);
  setColorAreaDefault(ev, area, isDefault);
  std::string text;
  // The whole text is written anew from all areas, one blank between words. The setter then parses
  // it back into the working copy, so text and copy agree.
  for (std::size_t i = 0; i < colorWorking_.size(); ++i) text += (i ? " " : "") + hex8(colorWorking_[i]);
  _set_s_ColorAreas(ev, text.c_str());
  if (becomesDefault) {
    // The control's own colours come back, then the areas still set.
    if (updateWindow) OmnuiControls::instance()->setIWindowColor(ev, this, true);
  } else {
    setIWindowColor(ev, updateWindow);
  }
}

// With `update` false only the stored colours count and the live control is left alone. The
// builder's last argument is false here; setColor passes true when the control's own colours are
// to return.
void PWindow::setIWindowColor(Environment* ev, bool update) {
  if (update) OmnuiControls::instance()->setIWindowColor(ev, this, false);
}

long PWindow::getColorAreaIndex(Environment* ev, unsigned long which) {
  return OmnuiControls::colorAreaIndex(queryControlType(ev), which);
}

// --- defaults, names, copy

void PWindow::initDefaultAttributes(Environment* ev) {
  // The list's defaults go in first, because the lines below replace some of them with values that
  // depend on the part type.
  defaultSchemaAttributes();
  // From here on the part counts as having no parent rather than as not attached, so get_pPWParent
  // no longer reports an exception.
  parent_ = parent_ == unattached<PWindow>() ? nullptr : parent_;
  tabOrderIndex_ = 0;
  const ClassEnum type = queryControlType(ev);
  _set_s_ColorAreas(ev, OmnuiControls::defaultColorAreas(type).c_str());
  // A non-visual part keeps the style words that the list's defaults gave it.
  if (isStylesType(ev)) OmnuiControls::defaultStyles(type, styles_, extStyles_);
  minorVersion_ = getMinorVersion(ev);
  // A name that is already set stays; only a nameless part gets one made from its ID.
  if (!name_.set) initializeName(ev, id_);
}

// The name is the class's name text from the resources plus the ID as seven hex digits: ID 0x1F
// adds "000001F". Only the low 28 bits of the ID are used, so IDs that differ above them get the
// same name. name_ is written directly, so neither a name list nor a monitor is told.
const char* PWindow::initializeName(Environment* ev, unsigned long id) {
  IString text;
  const M_PWindow* meta = metaclassObject();
  if (meta) meta->getStringResource(ev, text, meta->getNameID(ev, vp_), true, vp_);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%07lX", id & 0xFFFFFFFul);
  name_.text = std::string(text) + digits;
  name_.set = true;
  return name_.text.c_str();
}

void PWindow::copyAttributes(Environment* ev, PWindow* target, bool) {
  if (!target) return;
  // The setter refuses null, so a part without a name passes on an empty one. A target that
  // already has a name is properly renamed, with its old name withdrawn.
  target->_set_s_Name(ev, _get_s_Name(ev) ? _get_s_Name(ev) : "");
  copySchemaAttributes(ev, target);
  // A copy has no event links of its own yet.
  target->_set_s_EventName(ev, "");
  target->_set_s_ActionSubroutineName(ev, "");
  target->_set_p_GUIDO(ev, guido_);
}

void PWindow::setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) {
  // A subfile's styles are only stored, and its live control is not changed from here. For the
  // other types the builder gets old and new words; a non-visual part ignores the call and stores
  // nothing.
  if (queryControlType(ev) == ClassEnum::Subfile) {
    styles_ = styles;
    extStyles_ = extStyles;
  } else if (isStylesType(ev)) {
    // Saved before the fields are overwritten, since the builder is handed the previous words as
    // well.
    const unsigned long oldStyles = styles_;
    const unsigned long oldExt = extStyles_;
    styles_ = styles;
    extStyles_ = extStyles;
    OmnuiControls::instance()->setControlStyles(ev, styles, extStyles, oldStyles, oldExt, this);
  }
}

// The designer flags hold settings the live control shows (a check mark, a
// tiled picture ...): it follows the new word.
void PWindow::setTolqaStyles(Environment* ev, unsigned long value) {
  // The new word has to be in place before the call, because the builder is handed the part and
  // not the flags.
  tolqaStyles_ = value;
  setNonOmnuiAttributes(ev);
}

// --- building

bool PWindow::checkMakeIWindowPreconditions(Environment*, PWindow* parentPart) {
  // Expects a parent part that is not null; makeIWindow calls it only for one.
  if (ormel::ormelIsObj(parentPart)) return true;
  setNylException(this, kPWindowGroup, kParentNoObject);
  return false;
}

// Runs in a fixed order: defaults, attaching to the parent, telling the parent's monitor, the live
// window, the canvas fonts and last the implicit child. An exception from attaching stops it
// before anything is built.
void PWindow::makeIWindow(Environment* ev, PWindow* parentPart, QWidget* owner, bool makeLive, bool initDefaults,
                          bool addToParent, long passOn) {
  if (parentPart && !checkMakeIWindowPreconditions(ev, parentPart)) return;
  // Done before the parent gets the part, so that addChildPWindow is handed one with its name,
  // colours and styles in place.
  if (initDefaults) initDefaultAttributes(ev);
  // A parent part with addToParent false changes no links at all: makeIWindowWithIndex has
  // attached the part by then. Without a parent part, this one becomes a root and, unless it has a
  // top part already, its own top part.
  if (parentPart && addToParent) {
    parentPart->addChildPWindow(ev, this, -1);
    if (checkException(ev)) return;
  } else if (!parentPart) {
    parent_ = nullptr;
    if (topParent_ == unattached<PWindow>()) topParent_ = this;
  }
  // Code 2 tells the parent's monitor of a part being made; a part with a monitor of its own is
  // not announced this way.
  if (!monitor_ && parentPart && parentPart->monitor_) parentPart->monitor_->childChanged(this, 2);
  iwOwner_ = owner;
  if (makeLive) restorePWindow(ev, getIWindowParent(ev, parentPart), -1);
  // Attaching a child makes a canvas set its fonts again, without adjusting.
  if (parentPart && addToParent && parentPart->queryControlType(ev) == ClassEnum::Canvas)
    parentPart->setIWindowFont(ev, true);
  // Only a passOn of exactly 1 makes the implicit child, and only if the part itself was made
  // without an exception.
  if (passOn == 1 && !checkException(ev) && createsImplictChild(ev))
    makePWindowObject_I(ev, implicitChildClass(ev), makeLive);
}

// Inserts the part at a given place among its siblings. The parent part is required: it is used at
// once, without the null case that makeIWindow allows.
void PWindow::makeIWindowWithIndex(Environment* ev, PWindow* parentPart, bool makeLive, bool initDefaults,
                                   bool refreshFont, long index, long internal) {
  if (initDefaults) initDefaultAttributes(ev);
  parentPart->addChildPWindow(ev, this, index);
  if (checkException(ev)) return;
  // Attaching and defaults are done, so all three switches are false and the call is left with the
  // monitor and the implicit child. That child is made before this part's live window and gets no
  // live window of its own from the call.
  makeIWindow(ev, parentPart, nullptr, false, false, false, internal);
  if (checkException(ev)) return;
  if (makeLive) restorePWindow(ev, getIWindowParent(ev, parentPart), index);
  // The canvas gets its fonts again only on request, whereas makeIWindow does it whenever it
  // attaches a part to one.
  if (refreshFont && parentPart->queryControlType(ev) == ClassEnum::Canvas)
    parentPart->setIWindowFont(ev, true);
}

// Makes the child that comes with some parts, from its class name. The new object is freed if it
// turns out not to be a part, so nothing is left over from a wrong class.
void PWindow::makePWindowObject_I(Environment* ev, const char* className, bool makeLive) {
  if (!className) return setNylException(this, kPWindowGroup, kNullChildClass);
  ormel::OrmelClass* cls = findPartClass(ev, nullptr, className, kPWindowGroup);
  if (!cls || checkException(ev)) return;
  OrmelObject* made = cls->ormelNew(ev);
  if (!made) return setNylException(this, kPWindowGroup, kChildNotMade);
  auto* child = dynamic_cast<PWindow*>(made);
  if (!ormel::ormelIsObj(made) || !child) {
    ormel::ormelFree(made, ev);
    return setNylException(this, kPWindowGroup, kChildNoObject);
  }
  // The child takes the ID just below this part's, so that number must have been kept free: a part
  // with ID 0x20 gets a child with ID 0x1F and a name ending in "000001F".
  child->_set_ul_ID(ev, id_ - 1);
  child->initializeName(ev, id_ - 1);
  // The final 1 is passOn, so a child whose class has an implicit child too makes that one in
  // turn.
  child->makeIWindow(ev, this, nullptr, makeLive, true, true, 1);
}

// A notebook page has no window of its own, so what stands on a page gets the notebook's live
// window as parent. restorePWindow puts it on the right page afterwards.
QWidget* PWindow::getIWindowParent(Environment* ev, PWindow* parentPart) {
  if (!parentPart) return nullptr;
  const M_PWindow* meta = parentPart->metaclassObject();
  if (meta && meta->isNotebookPageType(ev)) {
    PWindow* grand = parentPart->parent_;
    return grand && grand != unattached<PWindow>() ? grand->iWindow_ : nullptr;
  }
  return parentPart->iWindow_;
}

void PWindow::restorePWindow(Environment* ev, QWidget* parentWindow, long) {
  // An owner given by makeIWindow stays; only a part without one asks for the owner its class
  // prescribes. Since it is kept, a rebuilt window gets the same owner.
  if (!iwOwner_) iwOwner_ = getConstructorControlOwner(ev, parentWindow);
  if (checkException(ev)) return;
  QWidget* window = OmnuiControls::instance()->buildIWindow(ev, this, parentWindow);
  // On an exception iWindow_ is not touched and nothing below runs. A null window without an
  // exception is possible too, and the steps below that need a window test for it.
  if (checkException(ev)) return;
  iWindow_ = window;
  const M_PWindow* ownMeta = metaclassObject();
  // An internal part keeps the colours its control was built with.
  if (window && !(ownMeta && ownMeta->isInternal(ev))) setIWindowColor(ev, true);
  // The settings that are no style bits, as the control is made: a check
  // box's or radio button's checked state, a field's text limit, an image's
  // flags.
  switch (window ? queryControlType(ev) : ClassEnum::NoPartType) {
    case ClassEnum::CheckBox:
    case ClassEnum::RadioButton:
    case ClassEnum::EntryField:
    case ClassEnum::StaticText:
    case ClassEnum::Image:
      // A refusal is not reported while the control is being built; PWindow's own
      // setNonOmnuiAttributes turns the same answer into an exception.
      OmnuiControls::instance()->setNonOmnuiAttributes(ev, this);
      break;
    default:
      break;
  }
  // A child of a notebook page stands on that page; a frame's client area
  // and its frame extensions are laid out by their frame.
  if (parent_ && parent_ != unattached<PWindow>() && window) {
    const M_PWindow* meta = parent_->metaclassObject();
    // The page is tested first, so a control on a page is put on that page even if it carries the
    // client area flag. The frame extension flag is looked at on its own, after either case.
    if (meta && meta->isNotebookPageType(ev))
      OmnuiControls::instance()->setNotebookPageControl(ev, parent_, window);
    else if (tolqaStyles_ & kFlagClientArea)
      OmnuiControls::setFrameClient(parent_->get_pIWindow(ev), window);
    if (checkException(ev)) return;
    if (tolqaStyles_ & kFlagFrameExtension)
      OmnuiControls::addFrameExtension(queryControlType(ev), parent_->get_pIWindow(ev), window, height_,
                                       (tolqaStyles_ & kFlagExtensionPlacement) != 0);
  }
  // Told last, when the window is coloured and placed, so a monitor sees it finished.
  if (monitor_ && window) monitor_->liveWindowBuilt(this, window);
  if (settings_) OmnuiControls::instance()->surfaceSettingsNotebook(settings_);
}

// Builds the live window for a part that is already in the tree. Its place among the siblings
// comes from the parent; a part without one passes -1 and no parent window.
void PWindow::restoreExistingPWindow(Environment* ev) {
  PWindow* parentPart = parent_ != unattached<PWindow>() ? parent_ : nullptr;
  long index = -1;
  if (parentPart) {
    index = parentPart->getIndexOfPWindow(ev, this);
    if (checkException(ev)) return;
  }
  restorePWindow(ev, getIWindowParent(ev, parentPart), index);
}

// Starts at the parent, so a top menu does not find itself. Null means that there is none on the
// way up.
PWindow* PWindow::findPWindowParentOfTopMenuType(Environment* ev) {
  for (PWindow* p = parent_; p && p != unattached<PWindow>(); p = p->parent_) {
    const M_PWindow* meta = p->metaclassObject();
    if (meta && meta->isTopMenuType(ev)) return p;
  }
  return nullptr;
}

// Works from the top down: the call first climbs to the top menu for menu items and submenus, or
// to the parent for other parts, and each places itself on the way back. For a button on a canvas
// in a frame the order is frame, canvas, button. An exception higher up keeps the lower parts from
// being placed.
void PWindow::positionWRTSiblings(Environment* ev, unsigned long where) {
  constexpr unsigned long kNoTopMenu = 23, kNotPlaced = 24, kSubmenuGroup = 26000;
  const M_PWindow* meta = metaclassObject();
  if (meta && (meta->isMenuItemType(ev) || meta->isSubmenuType(ev))) {
    PWindow* top = findPWindowParentOfTopMenuType(ev);
    if (!top) return setNylException(this, kSubmenuGroup, kNoTopMenu);
    top->positionWRTSiblings(ev, where);
  } else if (parent_ && parent_ != unattached<PWindow>()) {
    parent_->positionWRTSiblings(ev, where);
  }
  if (checkException(ev)) return;
  if (!OmnuiControls::instance()->positionWRTSiblings(ev, where, this))
    setNylException(this, kPWindowGroup, kNotPlaced);
}

bool PWindow::hasGlass(Environment* ev) { return queryControlType(ev) != ClassEnum::SubfileEntryField; }

// False means that nothing was written: a subfile's entry field takes no part in the resources.
bool PWindow::generateRC(Environment* ev, unsigned long a, unsigned long b, unsigned long c) {
  const ClassEnum type = queryControlType(ev);
  if (type == ClassEnum::SubfileEntryField) return false;
  OmnuiControls::instance()->generateRC(type, id_, getRCIconFileName(ev), name_.text.c_str(), shortcutKey_, a, b, c);
  return true;
}

void PWindow::refreshSettingsNotebook(Environment*, const char* page) {
  // settings_ is stored under a more general type, so only a SettingsNotebook may ever be put
  // there.
  if (settings_) static_cast<SettingsNotebook*>(settings_)->refresh(page);
}

// With `alone` 0 the whole subtree is handled, children before the part itself; any other value
// means just this part. `notebook` and `window` enable only at exactly 1, so any other number
// disables.
void PWindow::enableNotebook(Environment* ev, long notebook, long window, long alone) {
  if (alone == 0)
    for (PWindow* child = getNextShallowPWindow(ev, false, 0); child; child = getNextShallowPWindow(ev, true, 0))
      child->enableNotebook(ev, notebook, window, 0);
  OmnuiControls::instance()->enableNotebook(notebook == 1, window == 1, this, ev);
}

// The monitor is told while the window still exists, and iWindow_ is cleared after the builder is
// done, since the builder gets only the part. A second call does nothing.
void PWindow::deleteIWindow(Environment* ev) {
  if (!iWindow_) return;
  if (monitor_) monitor_->liveWindowGoing(this);
  OmnuiControls::instance()->deleteIWindow(ev, this);
  iWindow_ = nullptr;
}

// Gives the part a fresh live window, for changes that an existing control cannot take. With
// `windowGone` the caller has already removed the old one; otherwise a part without a live window
// is left as it is.
void PWindow::destroyThenRecreateIWindow(Environment* ev, bool windowGone) {
  // The wait pointer while the live window is built anew.
  const OmnuiControls::WaitPointer wait;
  OmnuiControls* builder = OmnuiControls::instance();
  if (settings_) builder->surfaceSettingsNotebook(settings_);
  if (!windowGone) {
    if (!iWindow_) return;
    // Marks the part for the builder from before the hiding until the new window exists. Both ways
    // out below must clear it, or the builder would go on treating the part as being rebuilt.
    builder->partBeingRebuilt = this;
    hide(ev);
    deleteIWindow(ev);
  }
  PWindow* parentPart = parent_ != unattached<PWindow>() ? parent_ : nullptr;
  restoreExistingPWindow(ev);
  if (checkException(ev)) {
    builder->partBeingRebuilt = nullptr;
    return;
  }
  // Only a marked part is shown again, to match the hide above. When the caller removed the
  // window, nothing was marked here and usually nothing is shown.
  if (builder->partBeingRebuilt) {
    builder->partBeingRebuilt = nullptr;
    show(ev, false);
  }
  // The new control on a canvas needs its fonts again. A caller that removed the window itself
  // also has to see to this.
  if (!windowGone && parentPart && parentPart->queryControlType(ev) == ClassEnum::Canvas)
    parentPart->setIWindowFont(ev, true);
  if (settings_) builder->surfaceSettingsNotebook(settings_);
}

// The builder answers 0 for success; any other value becomes the reason of the exception.
void PWindow::setNonOmnuiAttributes(Environment* ev) {
  if (const unsigned long refused = OmnuiControls::instance()->setNonOmnuiAttributes(ev, this))
    setNylException(this, kPWindowGroup, refused);
}

unsigned long PWindow::isTextValid(Environment* ev, const char* text, bool checkWords, bool skipFormat) {
  return OmnuiControls::isTextValid(ev, text, this, checkWords, skipFormat);
}
std::string PWindow::getExternalText(Environment* ev, unsigned long which) {
  return OmnuiControls::getExternalText(ev, this, which);
}
void PWindow::setExternalText(Environment* ev, const char* text, bool update) {
  OmnuiControls::instance()->setExternalText(ev, text, this, update);
}

// A part has at most one open notebook, so a second request brings the open one to the front.
// settings_ is not set here.
void PWindow::showSettingsNotebook(Environment* ev, QWidget* owner) {
  if (settings_)
    OmnuiControls::instance()->surfaceSettingsNotebook(settings_);
  else
    OmnuiControls::instance()->openSettingsNotebook(ev, this, owner);
}

// With `keep` the notebook window is not closed, but the part forgets it all the same, so the next
// showSettingsNotebook opens a new one.
void PWindow::notifyCloseSettingsNotebook(Environment* ev, bool keep) {
  // While the designer closes, its editors and their monitors are going too.
  if (monitor_ && !OmnuiControls::instance()->isBuilderClosing()) monitor_->settingsNotebookClosed();
  // Comes before settings_ is cleared, because the builder is given the part and not the notebook.
  if (!keep) OmnuiControls::instance()->closeSettingsNotebook(ev, this);
  settings_ = nullptr;
}

void PWindow::surfaceNotebook(Environment*) {
  if (settings_) OmnuiControls::instance()->surfaceSettingsNotebook(settings_);
}

PWindow* PWindow::childAtPosition(Environment* ev, long x, long y) {
  return OmnuiControls::instance()->childAtPosition(ev, this, x, y);
}

void PWindow::queryTextRectangle(Environment* ev, long& x1, long& y1, long& x2, long& y2) {
  OmnuiControls::instance()->queryTextRectangle(ev, this, x1, y1, x2, y2);
}

unsigned long PWindow::activeStyles(Environment* ev) {
  return OmnuiControls::activeStyles(styles_, queryControlType(ev), extStyles_);
}

bool PWindow::getSetTabGroup(Environment* ev, bool set, bool tabStop, bool on) {
  return OmnuiControls::getSetTabGroup(ev, this, set, tabStop, on);
}

// For a part that came onto a canvas by copying and so did not pass the font step of makeIWindow.
// Only the direct parent counts.
void PWindow::refreshParentFontAfterDuplicateOrCreateAnother(Environment* ev) {
  if (parent_ && parent_ != unattached<PWindow>() && parent_->queryControlType(ev) == ClassEnum::Canvas)
    parent_->setIWindowFont(ev, true);
}

void PWindow::show(Environment* ev, bool noActivate) { OmnuiControls::instance()->showIWindow(ev, this, noActivate); }
void PWindow::hide(Environment* ev) { OmnuiControls::instance()->hideIWindow(ev, this, false); }
void PWindow::getSize(Environment* ev, long& width, long& height) {
  OmnuiControls::instance()->getIWindowSize(ev, this, width, height);
}
void PWindow::getPosition(Environment* ev, long& x, long& y) {
  OmnuiControls::instance()->getIWindowPosition(ev, this, x, y);
}

void PWindow::setPosition(Environment* ev, long x, long y) {
  // Stored first, since placeIWindow gets no coordinates and has to take them from the part.
  // setSize works the same way, while setSizeAndPosition hands the values over and leaves the
  // fields to the builder. None of the three marks the document changed itself.
  left_ = x;
  bottom_ = y;
  OmnuiControls::instance()->placeIWindow(ev, this);
}

void PWindow::setSize(Environment* ev, long width, long height) {
  width_ = width;
  height_ = height;
  OmnuiControls::instance()->sizeIWindow(ev, this);
}

void PWindow::setSizeAndPosition(Environment* ev, long width, long height, long left, long bottom) {
  OmnuiControls::instance()->setSizeAndPosition(ev, this, width, height, left, bottom);
}

void PWindow::parentFrameResized(Environment* ev) {
  // 0 is success here as well; any other answer is passed on as the exception's reason.
  if (const long refused = OmnuiControls::instance()->parentFrameResized(ev, this))
    setNylException(this, kPWindowGroup, static_cast<unsigned long>(refused));
}

// Copies the live window's place and size back into the part. Bit 2 of `what` asks for the
// position, bit 1 for the size, so 3 takes both. Without a live window there is nothing to copy.
void PWindow::copyAttributesPM2Ormel(Environment* ev, unsigned long what, long) {
  if (!iWindow_) return;
  OmnuiControls* builder = OmnuiControls::instance();
  bool changed = false;
  if ((what & 2) && isMoveable(ev)) changed = builder->copyPositionPM2SOM(ev, this);
  // A client area answers 0 to isAutoResizable, yet its size is wanted, so it is let through by
  // its flag. Its position is not, since isMoveable refuses it.
  if ((what & 1) && (isAutoResizable(ev) != 0 || (tolqaStyles_ & kFlagClientArea)))
    changed = builder->copySizePM2SOM(ev, this) || changed;
  // The document is marked only for a real difference, so a plain refresh leaves it as saved.
  if (changed) makeObjectDirty(ev);
}

// --- persistence

void PWindow::ormelpActivatedBeforeRead(StreamedObject* owner) {
  // The tree links have to be in place before the fields are read, since internalize_from_stream
  // registers links with guido_ and the name with topParent_. A part as owner becomes the parent
  // and hands down its top part and document; any other owner makes this a top part.
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  auto* ownerPart = dynamic_cast<PWindow*>(owner);
  if (ownerPart) {
    parent_ = ownerPart;
    topParent_ = ownerPart->getTopParent(ev);
    guido_ = ownerPart->_get_p_GUIDO(ev);
  } else {
    parent_ = nullptr;
    topParent_ = this;
    // An owner that is no part is taken as the document. The step through OrmelObject gives the
    // address that callDocument expects; a null owner leaves the part without a document.
    guido_ = reinterpret_cast<GUIDO*>(dynamic_cast<OrmelObject*>(owner));
  }
}

void PWindow::externalize_to_stream(CosPersistenceStream::Stream& s) {
  // A part attached without its defaults has no layout version yet; its
  // fields are written in its class's layout, so that version is recorded.
  const unsigned long recorded = minorVersion_;
  if (!minorVersion_) minorVersion_ = getMinorVersion(ormel::ormelGetGlobalEnvironment());
  writeSchemaAttributes(s);
  // Put back so that saving leaves the part itself unchanged.
  minorVersion_ = recorded;
}

// Turns the two colours of the older layouts and of definitions into the area text. The second
// colour comes first in the result: for a subfile with first 0x0000FF set and second 0xFFFFFF
// default it is "FFFFFFFF 000000FF FFFFFFFF FFFFFFFF". A default colour gets FF in its top byte,
// as isColorAreaDefault expects.
std::string PWindow::convertedColors(Environment* ev, unsigned long first, unsigned long second,
                                     bool firstDefault, bool secondDefault, bool fromStream) {
  if (firstDefault) first |= 0xFF000000ul;
  if (secondDefault) second |= 0xFF000000ul;
  const ClassEnum type = queryControlType(ev);
  if (type == ClassEnum::Subfile) return hex8(second) + " " + hex8(first) + " FFFFFFFF FFFFFFFF";
  // Only a graph from a stream is marked and given eight default areas; one from a definition goes
  // on to the general case.
  if (type == ClassEnum::Graph && fromStream) {
    vp_ = kOlderGraphMark;  // the graph's own reader converts its old data by this mark
    return "FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF";
  }
  // The indexes only tell whether the type has the area: -1 drops that colour. The extra blanks at
  // the end of the text do no harm, as blankWords skips them.
  const long area0 = OmnuiControls::colorAreaIndex(type, 0);
  const long area1 = OmnuiControls::colorAreaIndex(type, 1);
  std::string text;
  if (area0 != -1) text += hex8(second) + " ";
  if (area1 != -1) text += hex8(first) + " ";
  if (area0 != -1 && area1 == -1) text += " ";
  // A part whose colours are all areas of its own (the calendar, a graph
  // read from a definition) keeps them default, as a new part has them: an
  // empty text would leave the colour page no area to set.
  return text.empty() ? OmnuiControls::defaultColorAreas(type) : text;
}

void PWindow::internalize_from_stream(CosPersistenceStream::Stream& s) {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  // The root of a design file is read without an owner: it is a top part.
  if (topParent_ == unattached<PWindow>()) {
    parent_ = nullptr;
    topParent_ = this;
  }
  // The head holds the layout version, so it has to be read before the choice of reader below.
  readSchemaHead(s);
  // Kept apart because readOlderLayout raises minorVersion_ to the current value; this field still
  // tells later readers which layout the stream has.
  storedMinorVersion_ = minorVersion_;
  if (storedMinorVersion_ >= kOldestNewLayout)
    readSchemaCurrent(s);
  else
    readOlderLayout(s);
  // The readers fill the colour text without its setter, so the working copy has to be brought up
  // to date here.
  rebuildColorWorkingCopy();
  // Needs the event and subroutine names just read. Without a document the links are not
  // registered, and no exception follows.
  documentcalls::addLinksOf(guido_, ev, this);
  // A root does not register its own name; only the parts below it are entered with the top part.
  if (topParent_ != this && topParent_ && topParent_ != unattached<PWindow>()) topParent_->addName(ev, name_.text.c_str());
}

// Reads the fields in the exact order of the older streams. Values that are no longer kept must
// still be read, or every later field would be taken from the wrong place.
void PWindow::readOlderLayout(CosPersistenceStream::Stream& s) {
  Environment* ev = ormel::ormelGetGlobalEnvironment();
  const unsigned long stored = minorVersion_;
  // The older layout had a boolean for each setting, and they are gathered into one flag word
  // here.
  tolqaStyles_ = kFlagNewOrUpgraded;
  if (s.read_boolean()) tolqaStyles_ |= kFlagEnabled;
  if (s.read_boolean()) tolqaStyles_ |= kFlagVisible;
  schemaRead(s, name_, controlkit::StoredForm::Dec);
  const unsigned long firstColor = s.read_unsigned_long_hex();
  const unsigned long secondColor = s.read_unsigned_long_hex();
  const bool firstDefault = s.read_boolean();
  const bool secondDefault = s.read_boolean();
  schemaAssign(colorAreas_, convertedColors(ev, firstColor, secondColor, firstDefault, secondDefault, true).c_str());
  shortcutKey_ = s.read_unsigned_long();
  if (s.read_boolean()) tolqaStyles_ |= kFlagLinksAllowed;
  schemaRead(s, opName_, controlkit::StoredForm::Dec);
  s.read_unsigned_short();  // dropped
  if (s.read_boolean()) tolqaStyles_ |= kFlagClientArea;
  if (s.read_boolean()) tolqaStyles_ |= kFlagFrameExtension;
  // One more number stands here in streams up to 0x20000: version 0x20000 itself has it, 0x20001
  // does not.
  if (stored <= 0x20000) s.read_unsigned_long();  // dropped
  schemaRead(s, eventNames_, controlkit::StoredForm::Dec);
  schemaRead(s, subroutineNames_, controlkit::StoredForm::Dec);
  extStyles_ = s.read_unsigned_long_hex();
  schemaAssign(tooltip_, "");
  // The part now has the current form, and the next save writes it in the current layout.
  minorVersion_ = kPWindowMinorVersion;
}

void PWindow::initializeAttributesFromFile(Environment* ev, PartDefinitionReader& r) {
  CONTROLKIT_PWINDOW_DEFINITION(PARTMODEL_DEFINITION_READ, _)
  unsigned long flags = tolqaStyles_;
  // The readers return true for a field left at its default, hence the negation. Such a field
  // keeps the flag as it was; a given 0 clears it and any other number sets it.
  if (!r.readDefinitionLong()) flags = r.longValue ? flags | kFlagEnabled : flags & ~kFlagEnabled;
  if (!r.readDefinitionLong()) flags = r.longValue ? flags | kFlagVisible : flags & ~kFlagVisible;
  _set_ul_TolqaStyles(ev, flags);
  if (!r.readDefinitionString()) {
    // Written directly and not through the setter, so reading a definition registers no name and
    // tells no monitor.
    name_.text = r.restoreDefinitionBlanks();
    name_.set = true;
  }
  // A "D" leaves a colour's area at the class's default colour.
  bool firstDefault = true, secondDefault = true;
  // Both start as default and white. If a definition gives 0 for the mark but leaves out the
  // colour, the value stays 0xFFFFFFFF, whose top byte still makes the area default.
  unsigned long first = 0xFFFFFFFFul, second = 0xFFFFFFFFul;
  if (!r.readDefinitionLong()) firstDefault = r.longValue != 0;
  if (!r.readDefinitionHexLong()) first = r.hexValue;
  if (!r.readDefinitionLong()) secondDefault = r.longValue != 0;
  if (!r.readDefinitionHexLong()) second = r.hexValue;
  const std::string colors = convertedColors(ev, first, second, firstDefault, secondDefault, false);
  colorAreas_.set = false;
  _set_s_ColorAreas(ev, colors.c_str());
  rebuildColorWorkingCopy();
  if (!r.readDefinitionLong()) shortcutKey_ = static_cast<unsigned long>(r.longValue);
  // Unlike the two flags above, a 0 here clears nothing: the flag can only be added.
  if (!r.readDefinitionLong() && r.longValue != 0) tolqaStyles_ |= kFlagLinksAllowed;
  if (!r.readDefinitionString()) _set_s_OPName(ev, r.restoreDefinitionBlanks().c_str());
}

void PWindow::describeAttributes(Environment*, std::vector<std::pair<std::string, std::string>>& out) {
  describeSchemaAttributes(out);
}
