// The part type classes: one class "KAPES" + type per part type of the
// designer, each with its metaclass "M_KAPES" + type, over the bases the
// class tree gives it. The metaclass answers from the part type table of
// the control library; the class answers its font and colour areas, its
// default size, and builds its attribute text.
#pragma once

#include "gui/partmodel/parts/formatwindows.h"
#include "gui/partmodel/parts/pcontainerwindow.h"
#include "gui/partmodel/parts/schema.h"

// The metaclass of a part class: the class-level answers of its type.
class PLAT_EXPORT M_KAPESPart : public M_PWindow {
public:
  ClassEnum type = ClassEnum::NoPartType;
  ClassEnum getControlID(Environment*) const override { return type; }
  void getDefaultRect(Environment* ev, long& left, long& bottom, long& width, long& height) const override;
};

// What every part class shares over its base.
template <class Base>
class PLAT_EXPORT KAPESPart : public Base {
public:
  unsigned long fontAreas(Environment* ev) override;
  unsigned long extraColorAreas(Environment* ev) override;
  bool isTabStopType(Environment* ev) override;
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override;

  // The yes/no questions, answered per part type where the type's class
  // answers other than its base.
  bool mayBecomeParentOrOwner(Environment* ev) override;
  bool mayHaveGrid(Environment* ev) override;
  bool isDirectEditType(Environment* ev) override;
  bool mayMultipleControlsBeAdded(Environment* ev) override;
  bool drawnOnParent(Environment* ev) override;
  bool childrenAreDrawnOn(Environment* ev) override;
  bool hasDefaultChild(Environment* ev) override;
  bool isDeleteWithLastChildType(Environment* ev) override;
  bool isResizeWhenFontOrTextChanges(Environment* ev) override;
  bool doesAutoResizeChildren(Environment* ev) override;
  bool hasValidEvents(Environment* ev) override;
  bool isCurrentlyAccessible(Environment* ev) override;
  bool isInsertDroppedPartsBefore(Environment* ev) override;
  // A notebook page lets no child size itself; a frame window every child
  // but its client area.
  bool isChildAutoResizable(Environment* ev, PWindow* child) override;
  // A notebook page's and a subfile column's new name is shown by the open
  // notebook of their parent.
  void afterSettingName(Environment* ev) override;
};

using KAPESLeafPart = KAPESPart<PWindow>;
using KAPESTextPart = KAPESPart<PTextWindow>;
using KAPESContainerPart = KAPESPart<PContainerWindow>;
using KAPESDBPart = KAPESPart<PDBWindow>;
using KAPESMultTextPart = KAPESPart<PMultTextWindow>;
using KAPESFormatTextPart = KAPESPart<PFormatTextWindow>;
using KAPESFormatEntryPart = KAPESPart<PFormatEntryWindow>;

// The audio part, the model of a part class with an attribute of its own.
class PLAT_EXPORT KAPESAudio : public KAPESLeafPart {
public:
  CONTROLKIT_AUDIO_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  bool hasFile(Environment*) override { return true; }
  const char* getFileName(Environment* ev) override { return _get_s_FileName(ev); }
  void setFileName(Environment* ev, const char* name) override { _set_s_FileName(ev, name); }
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

private:
  CONTROLKIT_AUDIO_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  PARTMODEL_SCHEMA_LINE
};

// A page of a notebook: not a window of its own but a page of its
// notebook's live control, which is its live window; its children's live
// windows are put on the page.
class PLAT_EXPORT KAPESNotebookPagePart : public KAPESContainerPart {
public:
  unsigned long getMinorVersion(Environment*) override { return 0x60000; }
  unsigned long get_ulPageId(Environment*) const { return pageId_; }
  void set_ulPageId(Environment*, unsigned long id) { pageId_ = id; }
  bool isMoveable(Environment*) override { return false; }
  // The page with a canvas makes its canvas when new, with the first of its
  // two identifiers.
  const char* implicitChildClass(Environment* ev) override {
    return queryControlType(ev) == ClassEnum::NotebookPageCanvas ? "KAPESCanvas" : nullptr;
  }
  unsigned long numberOfIDsRequired(Environment* ev) override { return implicitChildClass(ev) ? 2 : 1; }
  // The page's tab text and its format go to the builder.
  void setTextAndValidationFlags(Environment* ev, const char* text, const char* flags) override;
  // The live notebook turns to the page and the page's monitor refreshes.
  void surfaceNotebookPage(Environment* ev);
  // The design editor whose monitor watches `part` (the notebook a new page
  // goes into): reason 10 of group 37000 when `part` is no object of the
  // model, 11 when it has no monitor.
  DGlassMaker* getGlassMaker(Environment* ev, PWindow* part);
  // Before the page is deleted: the editor that made the page's monitor
  // lets the page's glasses go (reason 12 of group 37000 when the monitor
  // has no editor), and the parent's monitor hears of a deleted child.
  void deleteMonitor(Environment* ev);
  // A page stands in a notebook (reason 1 of group 37000) and holds one
  // part at most, one that may stand on a canvas or is one, may be a client
  // area and is no notebook (reason 2 when it may stand on a canvas, else 3,
  // unless `quiet`).
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  // A changed tab text is laid out anew in the live notebook, whose
  // monitor then refreshes its glasses.
  void afterSettingText(Environment* ev) override;
  unsigned long sizingDirections(Environment*) override { return 0; }
  // New styles rebuild the page; the page on top stays on top and the
  // glasses on the page refresh.
  void setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) override;
  // A page built while it is not yet in its live notebook has the glasses
  // on it refresh, and is in it from then on; one built anew is not.
  void restorePWindow(Environment* ev, QWidget* parentWindow, long index) override;
  // A page added to its notebook with its live window made: the notebook's
  // glasses refresh and the page counts as in it, laid out after the add.
  void makeIWindow(Environment* ev, PWindow* parentPart, QWidget* owner, bool makeLive, bool initDefaults,
                   bool addToParent, long passOn = 0) override;
  void makeIWindowWithIndex(Environment* ev, PWindow* parentPart, bool makeLive, bool initDefaults, bool refreshFont,
                            long index, long internal) override;
  // Whether the page has been put into its live notebook, and whether the
  // notebook is to be laid out again after it was added.
  void set_bUpdateNBAfterNewNBPAdded(Environment*, bool flag) { inserted_ = updateAfterInsert_ = flag; }
  bool isInsertedInNotebook() const { return inserted_; }
  bool updatesNotebookAfterInsert() const { return updateAfterInsert_; }
  // A new page's tab text: the resource module's text for new pages.
  void initDefaultText(Environment* ev) override;
  // The page's placement, tab text and page settings.
  IString getAttributesAsString(Environment* ev) override;

private:
  unsigned long pageId_ = 0;
  bool inserted_ = true;
  bool updateAfterInsert_ = true;
};

// The notebook: its older layouts kept four numbers of their own after the
// container's fields; a page added and not yet laid out is flagged.
class PLAT_EXPORT KAPESNotebookPart : public KAPESContainerPart {
public:
  CONTROLKIT_NOTEBOOK_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  unsigned long getMinorVersion(Environment*) override { return 0x60000; }
  void initDefaultAttributes(Environment* ev) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  // The notebook's placement, styles, colours and font.
  IString getAttributesAsString(Environment* ev) override;

  // The child page whose page handle is `handle`; null when none, and
  // then, with `report`, reason 4 of group 33000.
  KAPESNotebookPagePart* getNotebookPagePWindowWithPageHandle(Environment* ev, unsigned long handle, bool report);
  // True while the live notebook and its pages are being built.
  bool areNBPsBeingAdded(Environment*) const { return pagesBeingAdded_; }
  // A page added marks the notebook to be laid out again when shown, and
  // an open settings notebook shows the new list of pages; so do a move
  // and a deletion.
  void addChildPWindow(Environment* ev, PWindow* child, long index) override;
  void moveChildPWindow(Environment* ev, long from, long to) override;
  // A colour made default again is the live notebook's own only once the
  // notebook is built anew.
  void setColor(Environment* ev, unsigned long area, unsigned long red, unsigned long green, unsigned long blue,
                bool isDefault, bool updateWindow) override;
  void deleteChild(Environment* ev, PWindow* child) override;
  // A notebook stands on a canvas, a frame window of a part type or a
  // notebook page (reason 1 of group 33000), and holds notebook pages only
  // (reason 2 unless `quiet`).
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  // Builds the live notebook with its pages, then moves it one unit in and
  // out again so that it lays its pages out.
  void restorePWindow(Environment* ev, QWidget* parentWindow, long index) override;

private:
  CONTROLKIT_NOTEBOOK_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
  bool pagesBeingAdded_ = false;
};

inline constexpr unsigned long kAudioGroup = 18000;

// The part classes: type, and the base their instances are made of.
#define PARTMODEL_PART_CLASSES(X)                                                                                   \
  X(Audio, KAPESAudio) X(Canvas, KAPESCanvas) X(CheckBox, KAPESCheckBox) X(ComboBox, KAPESComboBox)          \
  X(ContainerControl, KAPESContainerControl) X(DDEClient, KAPESDDEClient) X(EntryField, KAPESEntryField)                      \
  X(FrameWindow, KAPESFramePart) X(FrameWindowCanvas, KAPESFramePart)                                       \
  X(GraphicPushButton, KAPESGraphicPushButton) X(GroupBox, KAPESGroupBox) X(Image, KAPESImage) X(ListBox, KAPESListBox)   \
  X(MediaPanel, KAPESMediaPanel) X(MenuBar, KAPESMenuBar) X(MenuItem, KAPESMenuItem)                       \
  X(MessageSubfile, KAPESMessageSubfile) X(MultiLineEdit, KAPESMultiLineEdit) X(Notebook, KAPESNotebookPart)                  \
  X(OutlineBox, KAPESOutlineBox) X(PushButton, KAPESPushButton) X(RadioButton, KAPESRadioButton) X(Slider, KAPESSlider)   \
  X(SpinButton, KAPESSpinButton) X(StaticText, KAPESStaticText) X(Subfile, KAPESSubfile)                          \
  X(SubfileEntryField, KAPESSubfileEntryField) X(Submenu, KAPESSubmenu) X(Timer, KAPESTimer)                        \
  X(NotebookPage, KAPESNotebookPagePart) X(PopUpMenu, KAPESPopUpMenu) X(NotebookPageCanvas, KAPESNotebookPagePart)    \
  X(VComponentReference, KAPESVComponentReference) X(Graph, KAPESGraph) X(Calendar, KAPESCalendar)                          \
  X(ODBCInterface, KAPESODBCInterface) X(AnimationControl, KAPESAnimationControl) X(ProgressBar, KAPESProgressBar)                  \
  X(OCX, KAPESOCX) X(StatusBar, KAPESStatusBar) X(VScrollBar, KAPESScrollBar) X(HScrollBar, KAPESScrollBar)       \
  X(JavaBean, KAPESJavaBean)

#define PARTMODEL_DECLARE_PART_CLASS(T, Type) \
  ORMEL_DECLARE_CLASS(M_KAPES##T);            \
  ORMEL_DECLARE_CLASS(KAPES##T);
PARTMODEL_PART_CLASSES(PARTMODEL_DECLARE_PART_CLASS)
#undef PARTMODEL_DECLARE_PART_CLASS

// Builds every part class (the class manager builds them on lookup too).
PLAT_EXPORT void buildPartClasses();
