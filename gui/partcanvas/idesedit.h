// IDesedit: the design editor of one designed window. It lays a glass over
// every part, keeps the cursored glass, the selection and the undo list,
// dispatches the editor commands and carries out the pointer actions on its
// window: selecting, moving (Ctrl copies) and sizing by a handle, the band,
// dropping and creating parts with the pointer.
#pragma once

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/doableoperation.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/glass/glassmaker.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/glass/selection.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/grid/gridsettings.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/ormel.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class GlassMonitor;
class GridPainter;
class InPlaceTextEditor;
class GUIDOManager;
class IDMItem;
class IWindow;
class QWidget;

// The handles of a selection frame, clockwise from the bottom left corner
// (y down on the screen: "bottom" is the larger y).
enum class Handle : int {
  kNone = -1,
  kBottomLeft = 0,
  kLeft = 1,
  kTopLeft = 2,
  kTop = 3,
  kTopRight = 4,
  kRight = 5,
  kBottomRight = 6,
  kBottom = 7,
};

// Edge masks: the edges of a rectangle a sizing moves (y down: "top" is
// the smaller y).
inline constexpr unsigned long kLeftEdge = 1;
inline constexpr unsigned long kRightEdge = 2;
inline constexpr unsigned long kTopEdge = 4;
inline constexpr unsigned long kBottomEdge = 8;
inline constexpr unsigned long kAllEdges = 15;
// The edges a handle moves.
PLAT_EXPORT unsigned long handleEdges(Handle handle);
// `sized` with the edges outside `allowed` put back where `start` has them.
PLAT_EXPORT QRect keepFixedEdges(const QRect& sized, const QRect& start, unsigned long allowed);

// The handle squares drawn inside a part's rectangle.
PLAT_EXPORT QRect handleRect(const QRect& part, Handle handle);
// The handle inside `part` that `point` lies in.
PLAT_EXPORT Handle handleAt(const QRect& part, QPoint point, QSize handle = QSize(7, 7));
// A rectangle sized by dragging `handle` by `delta`; the edges it moves
// stop `least` before the ones that stay.
PLAT_EXPORT QRect sizedByHandle(const QRect& rect, Handle handle, QPoint delta, QSize least = {1, 1});

// How the pointer button goes for the editor.
enum class PointerButton : int { kFirst = 1, kSecond = 2 };
inline constexpr unsigned kModCtrl = 1;
inline constexpr unsigned kModShift = 2;
inline constexpr unsigned kModAlt = 4;

// The bound of a class list: more parts than this at once are refused.
inline constexpr std::size_t kMaxPartsPerList = 100;
// The parts a class list names, one entry per part (a repeat count "3"
// before an entry stands it three times; "KAPES" and three further words
// are one entry). False, leaving `out` as it was, for a malformed list or
// one that names more than `kMaxPartsPerList` parts.
PLAT_EXPORT bool parseClassList(std::vector<std::string>& out, const std::string& classList);

class SelectionFrame;

class PLAT_EXPORT IDesedit : public SaveableWindow, public DGlassMaker, public FrameGeometryOwner {
public:
  // An editor for the existing top-level part `window` of the document of `manager`.
  IDesedit(QWidget* parent, GUIDOManager& manager, PWindow* window, GridSettings& grid);
  ~IDesedit() override;
  IDesedit(const IDesedit&) = delete;
  IDesedit& operator=(const IDesedit&) = delete;

  // The part's windows could not be restored (message 4217 shown): the
  // editor holds nothing and is not listed.
  bool restoreFailed() const { return restoreFailed_; }

  // --- the editor list and the active editor
  static std::vector<IDesedit*>& xAllDesignEditors();
  // 0 for a null editor, else 1. Removing the active editor makes the first
  // other editor whose frame shows the active one (none when none shows).
  static int AddDesignEditor(IDesedit* editor);
  static int RemoveDesignEditor(IDesedit* editor);
  static unsigned NumDesignEditors() { return static_cast<unsigned>(xAllDesignEditors().size()); }
  static IDesedit* ActiveDesignEditor();
  static IDesedit* SetActiveDesignEditor(IDesedit* editor, int force);
  // Every editor but `keep` lets go of its selection; the active one then
  // has its design glass selected.
  static void DeselectAllOtherDEs(IDesedit* keep);
  // The windows of the pop-up menu parts of the window shown (1) or hidden.
  void showPopups(int show);
  // The editor became the active one (its frame shown active; with `force`
  // on top of the others, its window shown and its design glass selected
  // when nothing is); the others let go of their selections.
  void NowActiveDesignEditor(int force);
  void NoLongerActiveDesignEditor();
  static IDesedit* DEDragSource();
  static void setDEDragSource(IDesedit* editor);

  // --- SaveableWindow
  IDesedit* editor() override { return this; }
  void activate() override { setActive(1); }
  void deactivate() override;
  PWindow* topPart() const override { return desPWindow_; }

  // --- DGlassMaker
  void makeGlassForPWindow(PWindow* part) override;
  void deleteMonitor(IWindowMonitor* monitor) override;
  PWindow* pcursoredPWindow() const override;
  // While the part model runs something modal the sizing frame takes no
  // input, and nothing may be made or dropped in the window.
  void disableFrame() override;
  void enableFrame() override;
  void setActive(int) override { SetActiveDesignEditor(this, 1); }
  int currentlyActive() const override { return ActiveDesignEditor() == this ? 1 : 0; }
  unsigned long windowID() const override;
  PWindow* getPWindow() const override { return desPWindow_; }
  void partsToActOn(std::vector<PWindow*>& parts) const override;
  // The parts added since `keepPartsInPlace` (the topmost of each branch)
  // become the selection and move, as one undo entry, so that the anchor
  // (the cursored part when selected) stands at the database-reference
  // click point; pop-up menus move one by one.
  void adjustSelectedPartsPos() override;
  // The same, the anchor going to `click` (design-window coordinates).
  void adjustSelectedPartsTo(QPoint click);
  // The parts there are now stay where they are in `adjustSelectedPartsPos`.
  void keepPartsInPlace();
  // The settings of the selection frame of the glass's part, made with the
  // defaults of its kind when first asked for; they stay with the part.
  SelectionFrame& selectionFrameOf(const IGlass* glass) const;
  void selectedParts(std::vector<PWindow*>& parts) const override;
  int createPartsAt(const std::string& classNames, QPoint position, int flag) override;
  int pastePartsAt(const std::string& fileName, QPoint position, int flag) override;
  int canUndo() const override { return undoList_.canUndo(); }
  int canRedo() const override { return undoList_.canRedo(); }
  int isGridOn() const override { return grid_.getGridState(); }
  int isSnapToGridOn() const override { return grid_.getSnapControlsToGrid(); }
  // The grid drawn again as the grid settings now say (they hold the on or
  // off state; the argument is not used).
  void setGridOn(int) { refreshGrid(); }
  // The design window drawn again, not at once but with the next paint.
  void refreshGrid();
  void refreshGlasses() override;
  // The live window's own title strip stays empty: the caption shows the title.
  void keepTitleInCaption();
  int isFrameDisabled() const override { return frameDisabled_; }
  // Where Paste puts parts, on the screen: where the last pop-up menu was
  // opened, or the pointer at a Paste from the menu bar; (3000, 0), off the
  // window, until then.
  QPoint pastePoint() const { return pastePoint_; }
  void setPastePoint(QPoint screen) { pastePoint_ = screen; }
  void clearDolist() override { undoList_.clear(); }
  void setptargetPW(PWindow* part) override;

  // --- the objects of the editor
  ormel::Environment* environment() const { return ev_; }
  GUIDOManager& manager() const { return manager_; }
  GridSettings& grid() const { return grid_; }
  SelectionList& selection() { return selection_; }
  const SelectionList& selection() const { return selection_; }
  UndoList& undoList() { return undoList_; }
  // The sizing frame the designed window lives in, and the designed window.
  SizingFrameWindow* sizingFrame() const;
  QWidget* getDesWin() const;
  // The window a pasted or copied part is built in: the designed window for
  // a part that must stand on the frame or extends it, else `target`.
  // Throws MgrException when the class cannot be asked.
  QWidget* liveParentFor(PWindow* part, QWidget* target) const;
  // The overlay that takes the pointer and draws the marks.
  GlassPane* pane() const { return pane_; }
  // The editor's grid paint requests, merged per window.
  GridPainter& gridPainter() const { return *gridPainter_; }
  IGlass* pdesignGlassAsGlass() const { return designGlass_; }
  IGlass* pclientAreaGlass() const { return clientAreaGlass_; }
  // The glasses the grid is drawn on while it is on: the client area's and
  // every shown part's that may have a grid (a canvas in the client area).
  std::vector<IGlass*> gridGlasses() const;
  IGlass* cursoredGlass() const { return cursoredGlass_; }
  // The font of the parts' pop-up menus, and its name (size "." face).
  const QFont& popupFont() const { return popupFont_; }
  std::string getPopupFontName() const;
  // The cursor to a glass (the design glass for null). A new cursored glass
  // sets the region it lies in (0 frame, 1 frame extension, 2 menu, 3 client
  // area), is remembered as its region's last part and as its parent's
  // default child. The move makes the editor the active one (`force` as
  // for SetActiveDesignEditor), places the part among its siblings (a
  // menu's left alone while an unforced move finds the frame hidden) and
  // names it in the information area.
  void setcursoredGlass(IGlass* glass, int force);
  int currentRegion() const { return region_; }
  // The part last cursored in a region (1-3); null when none or gone.
  PWindow* rememberedPart(int region) const;
  // The child of `part` that was cursored last; null when none or gone.
  PWindow* defaultChildOf(const PWindow* part) const;
  const std::vector<std::unique_ptr<IGlass>>& glasses() const { return glasses_; }
  IGlass* glassOf(const PWindow* part) const;
  // The part of the designed window with that ID; null when none.
  PWindow* partWithId(unsigned long id) const;
  // The deepest glass at a point of the design window; the design glass
  // when no part lies there.
  IGlass* glassAt(QPoint point) const;
  // The glass whose window a part dropped or created at `point` goes into.
  IGlass* targetGlass() const { return targetGlass_; }
  void setptargetGlass(IGlass* glass) { targetGlass_ = glass; }
  // 1 while the editor fills in parts it makes itself: their texts set then
  // record nothing of their own.
  int creatingANewControl() const { return creatingANewControl_; }
  void setcreatingANewControl(int on) { creatingANewControl_ = on; }
  // True while the editor makes parts from a class list: they keep their
  // place among their siblings.
  bool holdsSiblingOrder() const { return holdingSiblingOrder_; }
  void setcreationIndex(unsigned long index) { creationIndex_ = index; }
  // The parts made next go in `into` at the place of `droppedOn` when that
  // is one of its menu items (dropped on an item, they go before it).
  void insertAtMenuItem(PWindow* droppedOn, PWindow* into);

  // --- selection (the selection moves like one glass)
  void selectGlass(IGlass* glass, int exclusive);
  void deselectGlass(IGlass* glass);
  void deselectAll();
  void selectedControlPWindowList(std::vector<PWindow*>& parts) const;
  // 1 when more than one glass is selected.
  int areMultipleWindowsSelected() const;
  // The live window of the client-area glass; null without one.
  QWidget* getClientArea() const;

  // --- permissions: may a part of the class be made under the glass's
  // part (or its children), or directly as its child
  int mayBeCreatedAsChild(const std::string& className, IGlass* glass) const;
  int mayBeCreatedAsDirectChild(const std::string& className, IGlass* glass) const;
  // The creation check of the listed classes in `*target` (which may move
  // to its parent); nothing may be made while the frame is disabled.
  int mayClassesBeCreated(IString& names, PWindow** target, int translate) const;
  // May the parts selected in `source` move onto `target`.
  int isMoveValid(IGlass* target, IDesedit* source, int) const;
  // The drop-to-parent flag of the last check.
  int dropToParent() const { return dropToParent_; }
  void setDropToParent(int flag) { dropToParent_ = flag; }

  // --- the commands of menus, keys and tool bars
  // A command comes from the editor's own menus and keys unless the main
  // window marked it as its own (setcommandWasFromBuilder(1)) just before.
  bool command(unsigned long id);
  int isCommandValid(unsigned long id) const;
  // The editor's parent window (the designer's main window) shown, raised
  // and given the focus; nothing without one.
  void focusParentWindow();
  // The command of a menu text ("Undo", "Align left", ...); 0 when none.
  static unsigned long commandNamed(const std::string& text);
  // Commands carried out by other parts of the library: a handler answers
  // true when it took the command; its menu texts name it for scripts.
  using CommandHandler = bool (*)(IDesedit& editor, unsigned long id, bool fromEditor);
  static void addCommandHandler(CommandHandler handler);
  static void addCommandName(const std::string& text, unsigned long id);
  // The pop-up menu of a glass, asked for with the second button at a
  // point of the design window; without a handler nothing opens.
  using PopupHandler = void (*)(IDesedit& editor, IGlass* glass, QPoint point);
  // Answers the handler it replaces.
  static PopupHandler setPopupHandler(PopupHandler handler);
  // The parts of a part file pasted at a point under a glass's part; the
  // parts made, or none. Without a paster `pastePartsAt` makes nothing.
  using PartFilePaster = std::vector<PWindow*> (*)(IDesedit& editor, const std::string& file, IGlass* target,
                                                  QPoint point, int flag);
  static void setPartFilePaster(PartFilePaster paster);
  // Where the pointer was at the last press on a glass (design window coordinates).
  QPoint lastClickPosition() const { return lastClick_; }
  // The parts the commands act on deleted at once, as one undo entry (the
  // Delete command asks first): from the editor's own menus and keys the
  // cursored part or, when it is selected, the selection; from the main
  // window the selection.
  void deleteActedOnParts(bool fromEditor);
  // The designed window itself goes: the editor closes (message 1225) and
  // the window leaves the document, to the clipboard when `cut`; the main
  // window hears of it (message 1224).
  void removeDesignPart(bool cut);
  // Whether the designed window holds its one message subfile (a frame
  // extension) already.
  bool messageSubfileDropped() const;
  // The glass of the window's message subfile (its frame extension); null when none.
  IGlass* messageSubfileGlass() const;
  void addDoableOperation(std::unique_ptr<DoableOperation> op);
  int undo();
  int redo();

  // --- pointer and keys, in design window coordinates
  void pointerPress(QPoint point, PointerButton button, unsigned modifiers);
  void pointerMove(QPoint point, unsigned modifiers);
  void pointerRelease(QPoint point, PointerButton button, unsigned modifiers);
  // The pointer's capture went (the window lost the activation, or the grab
  // ended) before the release, or Escape was pressed: a band, a move or a
  // handle drag ends cancelled.
  void cancelPointerAction();
  void key(const std::string& name, unsigned modifiers);
  // An item dropped at a point: the drop rules of the glass under it
  // decide, and an accepted drop is carried out (creation, copy) when the
  // editor's message 1047 arrives, after the drop's event has returned; the
  // decision is answered at once.
  DropDecision drop(const IDMItem& item, QPoint point, bool rightButton = false);
  // Carries out the pending drop (message 1047); 1.
  int _carryOutDrop();
  // What a drag of the selection out of the design window carries: a
  // transfer of the selected parts, the copy asked for with Ctrl; nullopt
  // while the pointer moves them inside the window or nothing can go. The
  // editor becomes the drag source.
  std::optional<IDMItem> transferItem();
  // The selected parts of `source` dropped here: copied (`copy`) or moved
  // under `target`, before its child `before` when given, with the cursored
  // part's corner at `point` (design coordinates) less the drag's hot spot.
  void carryOutTransfer(IDesedit& source, IGlass* target, PWindow* before, QPoint point, bool copy);
  // A part class loaded on the pointer: the next first-button click makes one.
  void loadPointer(const std::string& classNames) { loadedClasses_ = classNames; }
  const std::string& loadedPointer() const { return loadedClasses_; }
  // Sticky creation: while the designer keeps a part class loaded
  // (NylGlobal's sticky state), or Shift and Ctrl are held down with
  // something on the pointer, every first-button click on the window makes
  // one in the part under the pointer, and the pointer shows over each
  // glass whether one may be made there. Never while a glass's pop-up menu
  // shows.
  int stickyReady() const;
  // 1 while a glass's pop-up menu shows (process-wide).
  static int popupShowing;
  // Whether the loaded class may be made at the point (the last hover's
  // answer is kept for the pointer shape).
  int stickyCreationAllowed(QPoint point);
  int lastStickyDecision() const { return creation_.allowed; }
  // The creation in progress with the loaded pointer: the last pointer
  // move's decision, which the click that follows reads.
  struct CreationUnderPointer {
    // 1 when the loaded part may be made under the pointer.
    int allowed = 0;
    // The glass that made the decision; null once that glass goes.
    IGlass* glass = nullptr;
    // The class list the decision tested for a loaded palette part.
    std::string className;
    // The parts the loaded part or database reference becomes there, as a
    // class list ("1 CLASS " for each).
    std::string partList;
    // The classes a database reference becomes under its target, one word
    // per part of each database item, "0" for a part the target does not take.
    std::string translatedClassNames;
    // The click handed to the last database-reference creation.
    QPoint click;
  };
  const CreationUnderPointer& creationUnderPointer() const { return creation_; }
  // The band being drawn (design coordinates); empty when none.
  QRect band() const { return band_; }
  // The glass a band is drawn over; null when no band is drawn.
  IGlass* bandGlass() const { return action_ == Action::kBand ? actionGlass_ : nullptr; }
  // The outlines of the parts being moved or sized; none when idle.
  std::vector<QRect> trackedOutlines() const;

  // In-place text editing of a text part: the entry over it, committed or
  // cancelled through the editor's messages 1049 and 1048.
  bool editText(IGlass* glass);
  // Opens the part's settings notebook (brings an open one to the front),
  // keeping its text and validation flags so that the changes made there
  // are one undo entry when it closes.
  void editSettings(IGlass* glass);
  void _commitEditedText();
  void _cancelTextEditing();
  // Drops an open text editor without applying its text or moving the
  // cursor: the editor is being emptied.
  void discardTextEditing();
  InPlaceTextEditor* textEditor() const { return textEditor_; }
  // The editor's own posted messages (1044 to 1049); false for any other.
  bool handleMessage(unsigned long message);
  // The same with the two parameters: 1044 and 1045 show message `number`
  // in a box owned by `owner` (the editor's frame when null), `detail` in
  // brackets after it.
  bool handleMessage(unsigned long message, unsigned long number, QWidget* owner, const std::string& detail = {});

  // Messages of the editor, as their resource texts (shown in a message box
  // unless quiet, and always kept for the caller).
  void showMessage(unsigned long textId, const std::string& detail);
  // The same box without an editor (owned by the main window, else by
  // `owner`); the text shown.
  static std::string showMessageBox(unsigned long textId, const std::string& detail, QWidget* owner);
  const std::vector<std::string>& messages() const { return messages_; }
  // The commands handed on to the designer's main window, in order.
  const std::vector<unsigned long>& sentToMainWindow() const { return sentToMainWindow_; }
  static void setQuietMessages(bool quiet);

  // The part's live window and glass tree made again after a part change
  // the model did not report (an undo, a redo).
  void rebuildGlasses();
  // The parts moved into new rectangles in their parents (design
  // coordinates), as one undo entry.
  void moveParts(const std::vector<std::pair<IGlass*, QRect>>& moves);
  // The glasses' parts (under one parent) taken into `target`'s part, each
  // at its rectangle moved by `delta`; one undo entry. False, changing
  // nothing, when the target may not hold them.
  bool moveIntoParent(const std::vector<IGlass*>& glasses, IGlass* target, QPoint delta, long index = -1);
  // The glass a move of the selection released at `point` goes into: the
  // nearest glass there, outside the selection, that holds children.
  IGlass* moveTargetAt(QPoint point) const;
  // The glasses' parts copied under `target` moved by `delta`; one entry.
  // The glasses may be another editor's; `index` places the copies among
  // the target's children (-1: at the end); each copy gets its own copy of
  // the help text of the part it copies.
  // The copy of `cursored` (of the first part when it is not among them)
  // becomes the cursored glass.
  void copyParts(const std::vector<IGlass*>& glasses, IGlass* target, QPoint delta, long index = -1,
                 const IGlass* cursored = nullptr);

  // --- glass removal: the glasses of parts whose live windows go. The
  // glasses of a part's descendants go before its own; each glass removed
  // by `recursiveDeleteGlass` tells the main window (message 1224, kind 1).
  void recursiveDeleteGlass(IGlass* glass, int flag);
  // The glasses (of a copy of the sequence) that the editor holds, and
  // those of their descendants, taken from the editor without notices;
  // deleted when `deleteFlag` is non-zero, else handed to the caller.
  std::vector<std::unique_ptr<IGlass>> removeAllGlasses(std::vector<IGlass*> glasses, int deleteFlag);
  // Commits text editing and empties the selection; the glasses stay.
  void removeAllSelGlasses();
  // The glass of the part that `monitor` watches; null when none.
  IGlass* glassOfMonitor(const IWindowMonitor* monitor) const;

  // --- the designed window's own commands
  // Hides the designed window.
  void hideRequested(int fromEditor);
  // Empties the editor at once (text editing, selection, glasses), lets the
  // part model destroy the live windows, and posts the designer message
  // 1225: its receiver deletes the editor afterwards.
  void closeRequested(int fromEditor);
  // 1 when the designed window has the desktop's rectangle.
  int maximized() const;
  // --- FrameGeometryOwner: the sizing frame's geometry is the designed
  // window's stored rectangle; each change is one move record.
  void frameRectangleChanged(const PartRect& rect) override;
  PartRect frameClientRectangle() const override;
  // A sizing of the frame by the window system sizes the window as the Size
  // command does (not while it is maximized).
  bool frameMaySize() const override;
  void frameSized(QSize clientSize) override;
  // The settings notebooks and live windows of the window's parts take
  // input (1) or none (0), while the designer runs something long.
  void enableNotebooks(int enable);
  // The designed window moved on the desktop by `delta` (y down), as one
  // undo entry; nothing while it is maximized.
  void moveDesignedWindowBy(QPoint delta);
  using CloseReceiver = void (*)(IDesedit* editor);
  static void setCloseReceiver(CloseReceiver receiver);
  // Told whenever a design window opens or closes (its glasses are made or
  // gone), so that views of the design show which windows are open.
  using EditorsReceiver = void (*)();
  static void setEditorsReceiver(EditorsReceiver receiver);
  static void tellEditorsChanged();

  // The sizing frame and the pane follow the designed window's size; a
  // new rectangle of the window is told to the notice window (event 1228).
  void fitSizingFrame();
  // A new designed window's place on the desktop: its frame at `at`. The
  // window's stored place is its own (the frame does not follow it either).
  void placeNewWindow(QPoint at);
  // The window told of each move and size of the designed window; none: nobody.
  void setNotifyWindow(IWindow* window) { notifyWindow_ = window; }
  IWindow* notifyWindow() const { return notifyWindow_; }

  // The stored rectangle of a part for a rectangle in design coordinates
  // inside its parent glass, and back.
  PartRect storedRect(const IGlass* parent, const QRect& inDesign) const;
  QRect designRect(const IGlass* parent, const PartRect& rect) const;
  // A point rounded to the grid of a glass when snapping is on.
  QPoint snapped(QPoint point, const IGlass* within) const;
  // 1 when the grid is shown and parts snap to it.
  int isSnapToGrid() const { return isGridOn() && isSnapToGridOn() ? 1 : 0; }
  // How far new parts move as a group so that their anchor (its corner at
  // `anchor`, design coordinates) lies on the grid of `parent`: nothing
  // unless the editor snaps and the parent's part takes a grid.
  QPoint anchorSnapOffset(QPoint anchor, const IGlass* parent) const;
  // Whether a new part keeps the place its holder gives it (a menu bar, a
  // submenu, a page); one on a notebook page goes where it is made.
  bool keepsItsPlace(PWindow* part) const;
  // A pop-up menu stands on the desktop: at `point` of `window`.
  void placeOnDesktop(PWindow* part, const QWidget* window, QPoint point) const;

  // A move of selected glasses (under one parent), by the mouse or the
  // Move command: where their rectangle stands before (`from`) and where
  // the move starts (`start`), the area of their parent they stay in
  // (design coordinates; null without a parent) and the step of the move.
  // They snap when the grid snaps and their parent is a canvas: the start
  // then has the anchor (the cursored glass when it is one of them, else
  // the first) on the grid, the group inside the area as far as the grid
  // allows, and the moves go by whole cells.
  struct SelectionMove {
    QRect from;
    QRect start;
    QRect limit;
    QSize cell{1, 1};
    bool snaps = false;
  };
  SelectionMove selectionMoveStart(const std::vector<IGlass*>& glasses) const;
  // The group's rectangle after the pointer moved by `delta`: the start
  // moved by it (snapping: rounded to whole cells, cut by cells while it
  // would leave the area; otherwise stopped at the area's edges, a group
  // larger than the area keeping its first corner inside).
  static QRect selectionMovedBy(const SelectionMove& move, QPoint delta);

private:
  void buildGlassTree();
  IGlass* buildGlass(PWindow* part, IGlass* parent);
  void dropGlasses();
  // Takes one glass out of the list and the editor's pointers to it.
  std::unique_ptr<IGlass> takeGlass(IGlass* glass);
  void beginMoveOrSize(QPoint point, unsigned modifiers);
  void finishMove(QPoint point, unsigned modifiers);
  void finishSize(QPoint point);
  // The glass's part in front of its siblings (a notebook page turned to).
  void restack(IGlass* glass);
  // The handle of a selected glass that may be sized at `point`, and its
  // glass; none when no handle lies there.
  Handle handleUnder(QPoint point, IGlass** glass) const;
public:
  // Whether a selected glass shows handles that size its part: only the
  // sole selected glass, of a part that may be sized now; any other
  // selected glass shows an outline.
  bool showsHandles(const IGlass* glass) const;

private:
  // The rectangle of the glass being sized by its handle with the pointer at `point`.
  QRect sizedGlassRect(QPoint point) const;
  void finishBand();
  void createWithPointer(QPoint point, const std::string& classes);
  void createSticky(QPoint point);
  PWindow* createPartsFromClassList(const std::string& classList, QPoint point, int showMessages);
  void removeParts(const std::vector<PWindow*>& parts);
  int undoOrRedo(bool forward);
  void requestPopup(IGlass* glass, QPoint point);
  // Shift+F10: the pop-up menu of the cursored glass (the design glass's
  // without one).
  void showPopUpMenuFromKeyboard();
  // A key while a handle is dragged: Escape cancels the sizing, Enter
  // completes it, the arrow keys move the pointer and the sizing follows;
  // false when no sizing runs.
  bool sizingKey(const std::string& name, unsigned modifiers);

  GUIDOManager& manager_;
  int creatingANewControl_ = 0;
  bool holdingSiblingOrder_ = false;
  ormel::Environment* ev_;
  GridSettings& grid_;
  QWidget* parent_;
  PWindow* desPWindow_;
  // The window monitors of the parts, one per part ever seen; they outlive
  // the undo list and the glasses, whose parts may still tell them.
  std::map<const PWindow*, std::unique_ptr<GlassMonitor>> monitors_;
  std::unique_ptr<SizingFrameWindow> frame_;
  IWindow* notifyWindow_ = nullptr;
  // The designed window's stored rectangle at the last notice.
  PartRect notifiedRect_;
  // The frame glass on the designed window: its pane, the sizing frame's
  // client and the caption, again whenever the window is built anew.
  void attachDesignWindow(QWidget* live);
  QPointer<GlassPane> pane_;
  std::unique_ptr<GridPainter> gridPainter_;
  std::vector<std::unique_ptr<IGlass>> glasses_;
  std::map<const PWindow*, IGlass*> glassOfPart_;
  IGlass* designGlass_ = nullptr;
  IGlass* clientAreaGlass_ = nullptr;
  IGlass* cursoredGlass_ = nullptr;
  IGlass* targetGlass_ = nullptr;
  int region_ = 0;
  bool restoreFailed_ = false;
  // The font of the parts' pop-up menus: the default font.
  QFont popupFont_;
  // Parts by ID, which outlive the glasses of a rebuilt tree.
  unsigned long rememberedInRegion_[4] = {0, 0, 0, 0};
  std::map<unsigned long, unsigned long> defaultChild_;
  unsigned long creationIndex_ = ~0ul;
  SelectionList selection_;
  UndoList undoList_;
  CreationUnderPointer creation_;
  int frameDisabled_ = 0;
  QPoint pastePoint_{3000, 0};
  // While the frame is disabled it takes no focus and is never activated.
  QueryFocusChainEater focusChainEater_;
  int dropToParent_ = 0;
  std::string loadedClasses_;
  // The modifier keys of the last pointer event.
  unsigned heldModifiers_ = 0;
  // Shift and Ctrl held down without a palette part loaded: what is on the
  // pointer is taken as a database reference.
  bool databaseReferenceLoaded() const;
  InPlaceTextEditor* textEditor_ = nullptr;
  std::vector<std::string> messages_;
  std::vector<unsigned long> sentToMainWindow_;
  // Hands a command on to the designer's main window (and keeps it in
  // sentToMainWindow_).
  void sendToMainWindow(unsigned long id);
  // Creation mode off: the designer's main window is told (15344) and
  // nothing stays on the pointer.
  void unloadPointer();
  // An arrow or page key while the band is drawn or a handle dragged: the
  // pointer moves by a step (with Ctrl a larger one) and the action
  // follows; false for another key.
  bool movePointerByKey(const std::string& name, unsigned modifiers);
  // Closes the window once the key event that asked for it is done.
  void closeAfterTheKey();
  // The owner of the editor's message boxes: the designer's main window,
  // else the editor's frame.
  QWidget* messageBoxOwner() const;
  // The n-th main window of the document: its open design window is
  // activated, else the main window is asked (1325) to open one.
  void showListedMainWindow(unsigned long n);

  // The pointer action under way.
  // kCreate: a creation click is making its parts (the editor is busy).
  enum class Action : unsigned char { kNone, kMove, kSize, kBand, kCreate };
  Action action_ = Action::kNone;
  QPoint pressPoint_;
  // Where a drag of the selection out of the window took the cursored part,
  // from its top left corner.
  QPoint dragHotSpot_;
  mutable std::map<unsigned long, std::unique_ptr<SelectionFrame>> selectionFrames_;
  // The IDs of the parts `adjustSelectedPartsPos` leaves in place.
  std::vector<unsigned long> keptInPlace_;
  // A press with Shift: the click that ends it edits the text of the part
  // of this ID (0: none).
  unsigned long clickEditsText_ = 0;
  // A plain press on a part selected with others: the click that ends it
  // leaves the part of this ID selected alone (0: none).
  unsigned long clickSelectsAlone_ = 0;
  QPoint lastClick_;
  QPoint lastPoint_;
  Handle handle_ = Handle::kNone;
  IGlass* actionGlass_ = nullptr;
  QRect band_;

  friend class GlassPane;
};
