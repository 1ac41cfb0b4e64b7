// PWindow, the base of every part of a designed window, and its metaclass
// M_PWindow. A part holds the attributes every part has (geometry, styles,
// identifier, name, colour areas, link, event links, tooltip), its place in
// the part tree (parent, top parent, document), the pointers to its live
// design-time window and the design editor's objects, and it writes and
// reads its attributes to the design document stream under their labels.
// Failures are recorded as "nylException" (group 7000) and never thrown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "gui/partmodel/objectstream.h"
#include "gui/partmodel/ormel.h"
#include "gui/partmodel/parts/schema.h"
#include "gui/partmodel/persistent.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class DGlassMaker;
class GUIDO;
class PWindow;
class QWidget;

using ormel::Environment;
using controlkit::ClassEnum;

// The part value the stream reading leaves on a graph stored in its older
// layout, for the graph's own reader.
inline constexpr unsigned long kOlderGraphMark = 0x89ABCDEF;

// The value of the document, parent and top-parent fields of a part that was
// made but not yet attached.
template <class T>
inline T* unattached() {
  return reinterpret_cast<T*>(~std::uintptr_t(0));
}

// A value as eight upper-case hexadecimal digits, and the blank-separated
// words of a text (none for null), as the part texts and colour lists use them.
PLAT_EXPORT std::string hex8(unsigned long value);
PLAT_EXPORT std::vector<std::string> blankWords(const char* text);

// The design editor's watcher of a part (window monitor). A part without one
// (null) tells nobody.
class PLAT_EXPORT IWindowMonitor {
public:
  virtual ~IWindowMonitor();
  virtual void nameChanged(PWindow* part) = 0;
  virtual void textChanged(const IString& oldText, const IString& newText) = 0;
  virtual void liveWindowBuilt(PWindow* part, QWidget* window) = 0;
  virtual void liveWindowGoing(PWindow* part) = 0;
  // The part leaves the model (deleted or cut, not rebuilt): told while it
  // is whole, after its descendants went; by default nothing happens.
  virtual void partGoing(PWindow* part) {}
  virtual void settingsNotebookClosed() = 0;
  virtual void childChanged(PWindow* child, unsigned long code) = 0;  // 1 renamed, 2 added, 4 deleted
  virtual void refresh() = 0;
  // The part model moved or sized the part's live window itself (a
  // combination box grown to the least height of its new font) to the
  // rectangle given (left, bottom, width, height, as stored). With `record`
  // set the monitor keeps it in the part and may record the change; false
  // when it took nothing, and the part model keeps the rectangle itself.
  virtual bool windowRectChanged(int, long, long, long, long, int) { return false; }
  // Asked, with (1, 1), to activate the part's window when its editor goes
  // and no other editor can become active; by default nothing happens.
  virtual void activate(int frame, int window) {}
  // The design editor that made the monitor and makes the glasses of the
  // parts it shows; null for a monitor of no editor's.
  virtual DGlassMaker* glassMaker() const { return nullptr; }
  // The design editor of `glassMaker` lets the part's glass go, with the
  // glasses under it; by default nothing happens.
  virtual void deleteByGlassMaker() {}
};

// The reader of a part-definition text: each read answers true for the token
// "D" (the current value stays) and false after a "V" and its value, which
// stands in the reader's value cells. A token that is neither is counted
// (`badTokens`) and read as "V".
class PLAT_EXPORT PartDefinitionReader {
public:
  virtual ~PartDefinitionReader();
  virtual bool readDefinitionLong() = 0;
  virtual bool readDefinitionString() = 0;
  virtual bool readDefinitionHexLong() = 0;
  virtual bool readDefinitionChar() = 0;
  // The next value without a "D" or "V" token (entries of value lists).
  virtual void readDefinitionWord() = 0;

  long longValue = 0;
  unsigned long hexValue = 0;
  std::string textValue;  // with 0x1F still in place of blanks
  char charValue = 0;     // 0x1F already turned into a blank
  unsigned long badTokens = 0;
  // The text value just read with every 0x1F turned back into a blank.
  std::string restoreDefinitionBlanks() const;
  // The character value just read (0x1F given as a blank).
  char definitionValueChar() const { return charValue; }
};

// Designer flag bits of every part (ul_TolqaStyles).
enum TolqaFlag : unsigned long {
  kFlagEnabled = 0x1,
  kFlagVisible = 0x2,
  kFlagLinksAllowed = 0x40,
  kFlagClientArea = 0x80,
  kFlagFrameExtension = 0x100,
  kFlagDragEnabled = 0x400,
  kFlagDropEnabled = 0x800,
  kFlagNewOrUpgraded = 0x4000000,
  kFlagExtensionPlacement = 0x20000000,
};
inline constexpr unsigned long kDefaultTolqaStyles = kFlagNewOrUpgraded | kFlagVisible | kFlagEnabled;

// Layout versions of the stored attributes.
inline constexpr unsigned long kPWindowMinorVersion = 0x40000;
inline constexpr unsigned long kOldestNewLayout = 0x40000;
// The failure group of PWindow.
inline constexpr unsigned long kPWindowGroup = 7000;

// The metaclass: the class-level answers of a part class. The part classes'
// metaclasses answer from the part type table of the control library.
class PLAT_EXPORT M_PWindow : public M_ORMELPKAPE {
public:
  // The part type whose row answers for this class; NoPartType for the base.
  virtual ClassEnum getControlID(Environment* ev) const;

  void getStringResource(Environment* ev, IString& out, unsigned long number, bool absolute,
                         unsigned long partValue) const;
  unsigned long getPageNameMsgNum(Environment* ev, unsigned long partValue) const;
  unsigned long getIconID(Environment* ev, unsigned long partValue) const;
  const char* getDLLName(Environment* ev, unsigned long partValue) const;
  bool isInternal(Environment* ev) const;
  bool isFrameWindowType(Environment* ev, unsigned long partValue) const;
  unsigned long getControlNameMsgNum(Environment* ev) const;
  bool hasHelpText(Environment* ev) const;
  bool isMenuBarType(Environment* ev) const;
  bool isSubmenuType(Environment* ev) const;
  bool isMenuItemType(Environment* ev) const;
  bool isSubfileType(Environment* ev) const;
  bool isSubfileEntryFieldType(Environment* ev) const;
  bool isBottomType(Environment* ev) const;
  bool isFrameExtensionType(Environment* ev) const;
  bool isCanvasType(Environment* ev) const;
  bool mayBecomeClientArea(Environment* ev, unsigned long partValue) const;
  bool mustBeChildOfFrameWindowType(Environment* ev) const;
  bool mayBecomeAChildOfCanvas(Environment* ev, unsigned long partValue) const;
  bool isNotebookType(Environment* ev) const;
  bool isNotebookPageType(Environment* ev) const;
  bool isPopUpMenuType(Environment* ev) const;
  unsigned long getNameID(Environment* ev, unsigned long partValue) const;
  bool isContainerControlType(Environment* ev) const;
  bool isTopMenuType(Environment* ev) const;
  bool isNonVisiualType(Environment* ev) const;
  unsigned long getCatalogInfo(Environment* ev) const;
  virtual void getDefaultRect(Environment* ev, long& left, long& bottom, long& width, long& height) const;
  unsigned long getApplicationType(Environment* ev) const;
  const char* getRCDLLName(Environment* ev, unsigned long partValue) const;
  void getControlRealName(Environment* ev, IString& out, unsigned long value) const;

private:
  bool hasKind(Environment* ev, std::uint32_t kind) const;
};

class PLAT_EXPORT PWindow : public ORMELPKAPE {
public:
  PWindow();
  ~PWindow() override;

  // --- the persistent base's questions
  bool isPWindow(Environment*) override { return true; }
  unsigned long getMinorVersion(Environment*) override { return kPWindowMinorVersion; }
  // Marks the document of the part's top part changed.
  void makeObjectDirty(Environment* ev) override;
  // The document of the part's tree, and its change mark for a change made
  // by the part model itself: a tree outside every document marks nothing.
  GUIDO* documentOfTree(Environment* ev) const;
  void markTreeChanged(Environment* ev);

  // --- attributes
  CONTROLKIT_PWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  GUIDO* _get_p_GUIDO(Environment* ev) const;
  void _set_p_GUIDO(Environment* ev, GUIDO* document);

  QWidget* get_pIWindow(Environment*) const { return iWindow_; }
  void set_pIWindow(Environment*, QWidget* window) { iWindow_ = window; }
  QWidget* get_pIWOwner(Environment*) const { return iwOwner_; }
  void set_pIWOwner(Environment*, QWidget* window) { iwOwner_ = window; }
  void* get_pSettings(Environment*) const { return settings_; }
  void set_pSettings(Environment*, void* notebook) { settings_ = notebook; }
  IWindowMonitor* get_pIWindowMonitor(Environment*) const { return monitor_; }
  void set_pIWindowMonitor(Environment*, IWindowMonitor* monitor) { monitor_ = monitor; }
  long get_l_TabOrderIndex(Environment*) const { return tabOrderIndex_; }
  void set_l_TabOrderIndex(Environment*, long index) { tabOrderIndex_ = index; }
  unsigned long get_ulVP(Environment*) const { return vp_; }
  void set_ulVP(Environment*, unsigned long value) { vp_ = value; }
  unsigned long get_ulVP_E(Environment* ev) const;

  // --- the part tree
  PWindow* get_pPWParent(Environment* ev) const;
  PWindow* get_pPWParentNoExceptions(Environment*) const { return parent_; }
  void set_pPWParent(Environment*, PWindow* parent) { parent_ = parent; }
  PWindow* getTopParent(Environment*) const { return topParent_; }
  PWindow* getTopParentNoException(Environment*) const { return topParent_; }
  void setTopParent(Environment*, PWindow* top) { topParent_ = top; }
  unsigned long getParentID(Environment* ev) const;
  // The children are the containers'; a leaf has none.
  virtual unsigned long getPWindowCount(Environment* ev, unsigned long flag);
  virtual PWindow* getNextShallowPWindow(Environment* ev, bool next, unsigned long flag);
  virtual PWindow* getNextDeepPWindow(Environment* ev, bool next, unsigned long flag);
  virtual long getIndexOfPWindow(Environment* ev, PWindow* child);
  virtual void addChildPWindow(Environment* ev, PWindow* child, long index);
  virtual void addName(Environment* ev, const char* name);
  virtual void removeName(Environment* ev, const char* name);
  bool isSelfOrDescendant(Environment* ev, PWindow* other, unsigned long flag);
  // Calls visit(part, depth) for the part and its subtree; 2 ends the walk,
  // 3 restarts the children of the part being walked.
  using Visitor = int (*)(void* context, PWindow* part, long depth);
  int traversePWindowObjects(Environment* ev, Visitor visit, void* context, long depth, unsigned long flag);

  // --- class-kind questions
  virtual bool isTextType(Environment*) { return false; }
  virtual bool mayHaveChildren(Environment*) { return false; }
  virtual bool isTabStopType(Environment*) { return false; }
  virtual bool hasFile(Environment*) { return false; }
  virtual bool isStylesType(Environment* ev);
  virtual bool isTranslucentType(Environment* ev);
  virtual bool isTooltipType(Environment* ev);
  virtual ClassEnum queryControlType(Environment* ev);
  virtual unsigned long sizingDirections(Environment* ev);
  virtual bool isMoveable(Environment* ev);
  virtual unsigned long numberOfIDsRequired(Environment*) { return 1; }
  virtual unsigned long maxTextLength(Environment*) { return 255; }
  virtual const char* queryWindowText(Environment*) { return nullptr; }
  virtual const char* getFileName(Environment*) { return nullptr; }
  virtual void setFileName(Environment*, const char*) {}
  virtual unsigned long extraColorAreas(Environment*) { return 0; }
  virtual unsigned long fontAreas(Environment*) { return 0; }
  bool get_b_IAmClientArea(Environment* ev) const;
  const char* get_s_ClassName(Environment* ev) const;

  // --- class-kind questions the part classes answer (the base answers here)
  virtual bool mayBecomeParentOrOwner(Environment*) { return false; }
  virtual bool isDBRefFieldType(Environment*) { return false; }
  virtual bool mayHaveGrid(Environment*) { return false; }
  virtual bool isDirectEditType(Environment*) { return false; }
  virtual bool mayMultipleControlsBeAdded(Environment*) { return false; }
  virtual bool drawnOnParent(Environment*) { return false; }
  virtual bool childrenAreDrawnOn(Environment*) { return false; }
  virtual bool hasDefaultChild(Environment*) { return false; }
  virtual bool isDeleteWithLastChildType(Environment*) { return false; }
  virtual bool isResizeWhenFontOrTextChanges(Environment*) { return false; }
  virtual bool doesAutoResizeChildren(Environment*) { return false; }
  virtual bool hasValidEvents(Environment*) { return true; }
  virtual bool isCurrentlyAccessible(Environment*) { return true; }
  virtual bool isInsertDroppedPartsBefore(Environment*) { return true; }
  virtual bool isChildAutoResizable(Environment*, PWindow*) { return true; }
  // A child's new geometry offered to its parent: true when the parent
  // placed the child's window itself. Most parts leave it to the child.
  virtual bool setChildSizeAndPosition(Environment*, PWindow*, long, long, long, long) { return false; }
  virtual bool mayPWindowBeAdded(Environment*, PWindow*, const char*, bool, bool) { return false; }
  virtual PWindow* getClientAreaPWindow(Environment*, unsigned long) { return nullptr; }
  virtual const char* defaultChildClass(Environment*) { return ""; }
  // The part's trace line and the tab order of the children: nothing here.
  virtual void tracePWindow(Environment*) {}
  virtual void sortWithTabOrderIndex(Environment*) {}
  virtual unsigned long extraColorAreaStartID(Environment*) { return 0; }
  virtual unsigned long extraFontAreaStartID(Environment*) { return 0; }
  // 0 when the parent does not let the part size itself, else its
  // sizing directions.
  unsigned long isAutoResizable(Environment* ev);
  // The window the live control is made in and its identifier, and those it
  // is destroyed with: the window passed in and the part identifier.
  virtual QWidget* getConstructorControlOwner(Environment*, QWidget* window) { return window; }
  virtual QWidget* getDestructorControlOwner(Environment*, QWidget* window) { return window; }
  virtual unsigned long getConstructorID(Environment*) { return id_; }
  virtual unsigned long getDestructorID(Environment*) { return id_; }
  // The parent's live window; without a parent the desktop (null) for a
  // frame window type, else null; null while not attached.
  QWidget* get_pIWParent(Environment* ev);
  // The live window's handle: 0 without a live window, and for the types
  // that have none of their own (menu items, subfile columns).
  virtual unsigned long getHWND(Environment* ev);
  M_PWindow* metaclassObject() const;

  // --- colours (areas count from 0)
  unsigned long getRGB(Environment* ev, unsigned long area) const;
  unsigned long getRed(Environment* ev, unsigned long area) const { return (getRGB(ev, area) >> 16) & 0xFF; }
  unsigned long getGreen(Environment* ev, unsigned long area) const { return (getRGB(ev, area) >> 8) & 0xFF; }
  unsigned long getBlue(Environment* ev, unsigned long area) const { return getRGB(ev, area) & 0xFF; }
  bool isColorAreaDefault(Environment* ev, unsigned long area) const;
  void setColorAreaDefault(Environment* ev, unsigned long area, bool isDefault);
  virtual void setColor(Environment* ev, unsigned long area, unsigned long red, unsigned long green, unsigned long blue,
                bool isDefault, bool updateWindow);
  long getColorAreaIndex(Environment* ev, unsigned long which);
  // Applies the colour areas to the live window when `update`.
  void setIWindowColor(Environment* ev, bool update);

  // --- defaults, names, copy
  virtual void initDefaultAttributes(Environment* ev);
  const char* initializeName(Environment* ev, unsigned long id);
  virtual void copyAttributes(Environment* ev, PWindow* target, bool flag);
  // Frames and menus change their live windows in their own ways.
  virtual void setStyles(Environment* ev, unsigned long styles, unsigned long extStyles);
  virtual void setTolqaStyles(Environment* ev, unsigned long value);

  // --- building the part in its tree and its live window
  virtual bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart);
  // `passOn` 1 marks a new part: a class that makes a child of its own
  // (`createsImplictChild`) makes it once the part is attached.
  virtual void makeIWindow(Environment* ev, PWindow* parentPart, QWidget* owner, bool makeLive, bool initDefaults,
                           bool addToParent, long passOn = 0);
  // The class of the child a new part of this class makes of its own (a
  // menu's first item, the canvas of a frame or a page with a canvas);
  // null for a class that makes none.
  virtual const char* implicitChildClass(Environment*) { return nullptr; }
  bool createsImplictChild(Environment* ev) { return implicitChildClass(ev) != nullptr; }
  // Makes the implicit child of `className` below this part, with the
  // identifier one below the part's and its default name from that number:
  // reason 5 for a null class name, 9 when no object was made, 10 when it is
  // no object of the model; the class lookup raises its own.
  void makePWindowObject_I(Environment* ev, const char* className, bool makeLive);
  // The same at child position `index` of the parent: added there first,
  // then made (`internal` passed on as the pass-on value), its live window
  // built when `makeLive`; a canvas parent then refreshes its font.
  virtual void makeIWindowWithIndex(Environment* ev, PWindow* parentPart, bool makeLive, bool initDefaults,
                                    bool refreshFont, long index, long internal);
  // Builds the live control (and those of the children) in `parentWindow`.
  virtual void restorePWindow(Environment* ev, QWidget* parentWindow, long index);
  // Builds the live window anew at the part's place among its parent's
  // children; a frame at the end of its parent window.
  virtual void restoreExistingPWindow(Environment* ev);
  // Stacks the live window among its siblings (`where` 0 on top, 1 or 2 at
  // the bottom) after its parent, or for a menu item or submenu its top
  // menu: reason 24 when the builder cannot place it, 23 of group 26000
  // for an item without a top menu.
  void positionWRTSiblings(Environment* ev, unsigned long where);
  // The nearest ancestor that is a top menu (menu bar, pop-up menu); null
  // when none.
  PWindow* findPWindowParentOfTopMenuType(Environment* ev);
  // Whether the design editor lays a glass over the part's live window
  // (a subfile column has none).
  virtual bool hasGlass(Environment* ev);
  // The resource script of the part through the code library: false for a
  // subfile column; containers go on with their children, frames end it.
  virtual bool generateRC(Environment* ev, unsigned long a, unsigned long b, unsigned long c);
  virtual const char* getRCIconFileName(Environment*) { return nullptr; }
  // The open settings notebook shows its page `page` anew.
  void refreshSettingsNotebook(Environment* ev, const char* page);
  // The open settings notebook takes input when `notebook` is 1 and none
  // otherwise, the live window when `window` is 1 (as far as the part's own
  // enabled flag lets it) and none otherwise; with `alone` 0 the parts
  // below do the same first.
  void enableNotebook(Environment* ev, long notebook, long window, long alone);
  QWidget* getIWindowParent(Environment* ev, PWindow* parentPart);
  virtual void deleteIWindow(Environment* ev);
  // A new live control after a change it cannot take: unless `windowGone`,
  // a part without a live window is left alone; else the old control is
  // hidden and deleted, the new one built at the part's place among its
  // parent's children and shown.
  void destroyThenRecreateIWindow(Environment* ev, bool windowGone);
  // The settings that are no style bits reach the live control; the
  // builder's refusal is raised as the reason.
  void setNonOmnuiAttributes(Environment* ev);
  // Whether the part is shown by a live window (a subfile column: whether
  // its subfile has one).
  virtual bool isIWindowInstantiated(Environment*) const { return iWindow_ != nullptr; }
  // Opens the part's settings notebook, or brings the open one to the front.
  void showSettingsNotebook(Environment* ev, QWidget* owner);
  // The notebook closes: the monitor is told, and unless it closes itself
  // (`keep`) the notebook library is left to close it; the part forgets it.
  virtual void notifyCloseSettingsNotebook(Environment* ev, bool keep);
  // The open notebook comes to the front.
  void surfaceNotebook(Environment* ev);
  void show(Environment* ev, bool noActivate);
  void hide(Environment* ev);
  // The child part whose item lies under the point (y up from the bottom);
  // null for a type without such items.
  PWindow* childAtPosition(Environment* ev, long x, long y);
  // The rectangle of the live control that holds its text, y up from its
  // bottom edge.
  void queryTextRectangle(Environment* ev, long& x1, long& y1, long& x2, long& y2);
  // The builder's style answers and the tab-stop or group style, forwarded.
  unsigned long activeStyles(Environment* ev);
  bool getSetTabGroup(Environment* ev, bool set, bool tabStop, bool on);
  // A canvas parent refreshes its font after a duplicate or a new part.
  void refreshParentFontAfterDuplicateOrCreateAnother(Environment* ev);
  // The window monitor learns that the name changed; a part without one
  // tells its parent's.
  virtual void afterSettingName(Environment* ev);
  void getSize(Environment* ev, long& width, long& height);
  void getPosition(Environment* ev, long& x, long& y);
  // Store the new values and move or size the live window with them.
  void setPosition(Environment* ev, long x, long y);
  void setSize(Environment* ev, long width, long height);
  void setSizeAndPosition(Environment* ev, long width, long height, long left, long bottom);
  // The frame the part stands on was sized: a status bar lays out its
  // panes again; the builder's refusal is raised as the reason.
  void parentFrameResized(Environment* ev);
  // After the user moved (bit 2) or sized (bit 1) the live window: its
  // place and size back into the attributes; the document is marked changed.
  // With `alone` 0 a container copies its children's as well.
  virtual void copyAttributesPM2Ormel(Environment* ev, unsigned long what, long alone = 1);

  // --- operations the text, format and style classes answer (nothing, 0
  // or "" here): the text stored and shown, the fonts of the live control
  // (`noAdjust` leaves the part's size as it is), the format's flags
  // ("type length decimals symbol-code") with the text, and the class's
  // main style word.
  virtual void setText(Environment*, const char*) {}
  virtual void setIWindowFont(Environment*, bool noAdjust = false) {}
  virtual std::string getValidationFlags(Environment*) { return std::string(); }
  virtual void setTextAndValidationFlags(Environment*, const char*, const char*) {}
  virtual unsigned long getAttributes(Environment*) { return 0; }
  virtual void setAttributes(Environment*, unsigned long) {}

  // --- the text as shown and typed (the builder's text operations)
  unsigned long isTextValid(Environment* ev, const char* text, bool checkWords, bool skipFormat);
  std::string getExternalText(Environment* ev, unsigned long which);
  void setExternalText(Environment* ev, const char* text, bool update);

  // --- attribute text and persistence
  virtual IString getAttributesAsString(Environment*) { return IString(); }
  virtual void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader);
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void ormelpActivatedBeforeRead(StreamedObject* owner) override;

  // The minor version the stream held, before any class raised it.
  unsigned long storedMinorVersion() const { return storedMinorVersion_; }

  // Each attribute as "name=value" in stream order (what `designdoc dump` shows).
  virtual void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out);

protected:
  // Replaces an owned text; a null `text` records `reason` and keeps the old one.
  bool setOwnedText(std::string& field, bool& isSet, const char* text, unsigned long group, unsigned long reason);
  // The colour working copy: one value per area.
  void rebuildColorWorkingCopy();
  // The colour text of the older layouts and the part-definition text.
  std::string convertedColors(Environment* ev, unsigned long first, unsigned long second, bool firstDefault,
                              bool secondDefault, bool fromStream);
  // The trace line of an accessor, with the line it is called from (both
  // compilers give the caller's line to a default argument of __builtin_LINE).
  void traceAccessor(const char* method, int line = __builtin_LINE()) const;

private:
  CONTROLKIT_PWINDOW_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  void readSchemaHead(CosPersistenceStream::Stream& s);
  void readSchemaCurrent(CosPersistenceStream::Stream& s);
  // The layouts before kOldestNewLayout, after the head.
  void readOlderLayout(CosPersistenceStream::Stream& s);
  unsigned long storedMinorVersion_ = 0;
  GUIDO* guido_ = unattached<GUIDO>();
  QWidget* iWindow_ = nullptr;
  QWidget* iwOwner_ = nullptr;
  void* settings_ = nullptr;
  IWindowMonitor* monitor_ = nullptr;
  PWindow* parent_ = unattached<PWindow>();
  PWindow* topParent_ = unattached<PWindow>();
  long tabOrderIndex_ = 0;
  unsigned long vp_ = 0;
  std::vector<unsigned long> colorWorking_;
};

ORMEL_DECLARE_CLASS(M_PWindow);
ORMEL_DECLARE_CLASS(PWindow);

// The methods of the document a part calls, reached by name so that the
// part model does not depend on the document class.
namespace documentcalls {
PLAT_EXPORT void addName(GUIDO* document, Environment* ev, const char* name);
PLAT_EXPORT void removeName(GUIDO* document, Environment* ev, const char* name);
PLAT_EXPORT void addLink(GUIDO* document, Environment* ev, PWindow* part, const char* event, const char* subroutine);
// Enters every event link the part's own lists hold in the document's
// link table (a part read or put back without its document).
PLAT_EXPORT void addLinksOf(GUIDO* document, Environment* ev, PWindow* part);
PLAT_EXPORT void makeObjectDirty(GUIDO* document, Environment* ev);
PLAT_EXPORT void removeLinkedPWindow(GUIDO* document, Environment* ev, PWindow* part);
// A stand-alone document (one no design file holds); false for none.
PLAT_EXPORT bool isStandAlone(GUIDO* document, Environment* ev);
PLAT_EXPORT long getActionSubroutineIndex(GUIDO* document, Environment* ev, const char* name);
}  // namespace documentcalls
