// The design page: the records of one group drawn on a character grid (one
// cell per screen position or printed column), with a caret, a selection
// of fields and constants that can be moved and aligned, window borders
// and subfile sample instances. The workbook makes one page that every
// group tab shows, handing it the tab's model.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/formclient/design/designfont.h"
#include "forms/formclient/design/designmessages.h"
#include "forms/formclient/design/designmodel.h"
#include "forms/formclient/design/designtools.h"
#include "forms/formclient/design/designviewers.h"
#include "forms/formclient/design/graphics.h"
#include "forms/formclient/design/notices.h"
#include "forms/formclient/design/texteditor.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formclient/views/room.h"
#include "platform/classlib/gui/itoolbar.h"
#include "forms/formshell/undostack.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/idrawnelements.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/itracking.h"
#include "platform/classlib/iexception.h"
#include "platform/win/exports.h"

class DesignPage;

// The first keyword of a chain with the token (as the open file maps it).
PLAT_TEST_EXPORT ND_Keyword* designKeyword(ND_Keyword* first, tokens token);
// The first numeric parameter of a keyword, or 0.
PLAT_TEST_EXPORT int designNumber(ND_Keyword* keyword);

// The order in which the overlays of a page are drawn (later ones on top),
// as indexes into their list in the group's order. `windowNames` holds each
// overlay's window name (empty for menu bars); windows of one
// name form a chain, from the first one met walking on from `start` (the
// current record, else the last overlay). Chains are drawn walking back from
// the one before `start`, so that start's chain comes last; within a chain
// from its last entry to its head.
// The positions strictly between the last position of one text (a) and
// the first of the next (b) on rows of columns `first` to `last` that go on
// from row to row.
PLAT_TEST_EXPORT unsigned short columnsBetweenText(_ROWCOL a, _ROWCOL b, unsigned short first, unsigned short last);

PLAT_TEST_EXPORT std::vector<size_t> overlayDrawingOrder(const std::vector<std::string>& windowNames, size_t start);

// One page of a subfile laid out in a pull-down from its record's extent
// (rows and columns from 1): a one-row record with a line spacing goes
// side by side, as many across as the display's columns hold (at most the
// records per page); the page's rows follow.
struct SubfilePageExtent {
  int across, bottom, right;
};
PLAT_TEST_EXPORT SubfilePageExtent subfileInPullDown(int top, int left, int bottom, int right, int perPage, int spacing,
                                                     int displayColumns);

// A class-library exception raised where the user acted, shown in the
// frame's message line: the message text of its id, ": " and its text.
void showInFrame(const IException& e);
// Runs an event handler's work; an exception it raises is shown, never
// passed on to the window system. False when it raised one.
template <class Work>
bool guardedHandler(Work&& work) {
  try {
    work();
    return true;
  } catch (const IException& e) {
    showInFrame(e);
    return false;
  }
}

// The undo entry of a field's resize: the length and decimals it had.
// A reference field's new length is kept as its difference to the
// referenced length: none (the referenced length), "+n" or "-n" up to 9999,
// beyond that the length itself; its decimal positions the same way against
// the referenced ones, up to 9. Nothing for other fields.
void markReferenceLength(ND_Field* field, unsigned length);

class LengthUndo : public UndoObject {
 public:
  static constexpr UndoID kLengthUndo = 3;
  explicit LengthUndo(ND_Field* field);
  void undo() override;

 private:
  unsigned length, decimals, width;  // width: the continuation width (CNTFLD)
  // A reference field's length and decimals marks and whether it gave
  // them of its own.
  char marks[2], decimalMarks[2];
  uint8_t ownLength;
  // The edit word and edit mask, which a shrink cuts (empty: none).
  std::string editWord, editMask;
};

// The undo entry of a message constant's resize: its MSGCON length and
// the text it showed (none until the host gives one), in the cells it
// covered.
class MessageLengthUndo : public UndoObject {
 public:
  explicit MessageLengthUndo(ND_Field* field);
  void undo() override;

 private:
  int length;
  bool hadText;
  std::string text;
  int16_t displayLength;
};

// The undo entry of a field's or constant's text changed on the page: the
// text it showed, with the type and size that text gave it.
class TextUndo : public UndoObject {
 public:
  static constexpr UndoID kTextUndo = 5;
  explicit TextUndo(ND_Field* field);
  void undo() override;

 private:
  LengthUndo size;
  unsigned type;
  std::string constant;  // a text constant's own text
  bool hadSample;
  std::string sample;    // a field's first sample and its flags
  uint8_t sampleFlags;
  int16_t displayLength;  // the cells it covered
};

// The undo entry of a field made on the page: undoing takes it away.
class CreationUndo : public UndoObject {
 public:
  static constexpr UndoID kCreationUndo = 4;
  CreationUndo(ND_Field* field, ND_Record* record);
  void undo() override;

 private:
  ND_Record* record;
};

// The undo entry of a field's move: the positions it had before.
class PositionUndo : public UndoObject {
 public:
  static constexpr UndoID kMoveUndo = 2;
  explicit PositionUndo(ND_Field* field);
  void undo() override;

 private:
  FieldPosition before;
};

// The undo entry of a help area's or window's move: moved back by the
// rows and columns it went.
class FrameMoveUndo : public UndoObject {
 public:
  static constexpr UndoID kFrameMoveUndo = 3;
  FrameMoveUndo(anynode* frame, short rows, short columns, short height = 0, short width = 0)
      : UndoObject(frame, kFrameMoveUndo, nullptr), rows(rows), columns(columns), height(height), width(width) {}
  void undo() override;

 private:
  short rows, columns, height, width;
};

// The design colours: 0 the background, 1 to 7 blue, red, pink, green,
// turquoise, yellow and white, 8 to 15 their dark variants, 16 the default
// foreground, 17 a second default, 18 a fixed white. The kind of the area
// made last sets 0, 7, 16 and 17: light on black for a display file, dark
// on white for a printer file.
namespace designcolors {
extern unsigned char designColors[19];
IColor color(unsigned char index);
// The colour of a colour number (as the bundles hold them).
IColor numbered(unsigned char number);
void setKind(bool printer);
}  // namespace designcolors

class DesignRulers;
class LumoFrameClient;

// The designer's context the field checks of the design pages are asked
// with, taken when a page shows its model.
extern PMINFO* designContext;

class PLAT_TEST_EXPORT DesignArea : public ICanvas,
                   public IPaintHandler,
                   public IResizeHandler,
                   public IMouseHandler,
                   public IKeyboardHandler,
                   public DesignUserMessageHandler {
 public:
  // Message of a design font file that cannot be added (%1 its face).
  static constexpr unsigned kMsgNoDesignFont = 24310;
  // Message of a subfile field's move that would push its page off the screen.
  static constexpr unsigned kMsgSubfileDoesNotFit = 24012;
  // Sides of an element: the resize sides and what a move would cross.
  enum Side { top = 1, right = 2, bottom = 4, left = 8 };
  // Interaction modes: idle; the pointer on a resize edge of the current
  // object (a press resizes); resizing it; dragging the selection; moving
  // the selection with the keys (the objects move when the mode ends); a
  // rectangle pulled open from beside the selection (it toggles what it
  // covers) or with Ctrl from a selection (it adds); the rectangle the caret
  // pulls with Ctrl and the arrows; a palette tool placing its object; and
  // the selection dragged with the second button (its pop-up moves or
  // copies it).
  enum Mode : unsigned char {
    idle = 0,
    onEdge = 1,
    resizing = 2,
    moving = 4,
    keyMoving = 5,
    pulling = 7,
    extending = 8,
    keyBand = 9,
    placing = 10,
    transferring = 12
  };
  // The pop-up after the selection was dragged with the second button:
  // move it there, copy it there, or leave it.
  static constexpr unsigned long kTransferMove = 4415, kTransferCopy = 4418, kTransferCancel = 4419;
  // Does what the pop-up chose with the offset dragged; the caret follows.
  int finishDrag(unsigned long command);
  // The offset the last second-button drag let go at (cells).
  int transferRows() const { return transferDr; }
  int transferColumns() const { return transferDc; }
  // Alignment kinds: to the anchor's first column, centred on the anchor,
  // to the anchor's last column, to the anchor's row; centring in the
  // window or screen.
  enum Align { alignLeft = 0, alignCentreOnAnchor = 1, alignRight = 2, alignRow = 3, centre = 4 };

  DesignArea(DesignPage& page, unsigned long id, IWindow* parent);
  ~DesignArea() override;

  // Builds the graphics anew from the page's model; the selection keeps
  // the objects that are still drawn.
  void layout();
  // Takes every graphic away; with `prepare` the area shows whether its
  // page has records (without: another background and no caret; with: the
  // caret at the model's position and the frame's insert mode), repainted
  // with `repaint`.
  void clearArea(int prepare, int repaint);
  int showsNoRecords() const { return withoutRecords; }
  // Brings the elements of one model object up to date after it changed:
  // 1 when only its own elements changed (the others keep theirs), 2 when
  // the change reached other elements too and the whole area was laid out
  // again, 0 when nothing drawn changed.
  int refreshElement(const void* item);
  // A record's items laid out again on the lines after its fields changed:
  // when every element drawn stays in its cells only the lines are renewed
  // (0); otherwise the area is laid out again and shows the record anew (2).
  int recordItemChanged(ND_Record* record);
  // Repaints the cells a graphic covers (with a cell's margin for its
  // outline and handles): at once when `flag` is set, else with the next
  // paint; nothing for no graphic.
  void repaintGraphic(const DesignGraphic* g, int flag);
  // Repaints the whole area; with `withCaret` the caret first goes to the
  // model's current position.
  void refreshArea(int withCaret);
  // Repaints the text being typed at once (nothing while none is typed).
  void refreshEditorRect();
  // Keeps an item's elements in step with a change of the kind the model
  // reported (the element messages' kinds: 7 a move, 1, 3, 4, 6, 8 to 12,
  // 16, 17 and 21 other changes); as refreshElement, 0 for other kinds.
  int itemNotified(void* item, int kind);
  // The same for every piece of the item's text on the lines, from its
  // first part (a continued-entry field's rows, a printed record's sample
  // instances): each item drawn is kept in step once.
  int redrawItems(void* item, int kind);
  // A record, field or help specification got another name: the tool bar
  // follows (other nodes are passed by); 1 always.
  int notifyToolBar(void* node);
  // The option indicators of a field changed: its elements follow the
  // current indicator set (shown, or blanks of its length); 1 when it was
  // drawn.
  int conditioningChanged(void* field);
  // Takes an object's elements away (and out of the selection); 1 when it
  // had some, with `wasSelected` set when one was selected.
  int removeElements(const void* item, int* wasSelected = nullptr);
  // The elements of the object's record on its first row, its own included.
  int elementsOnRowOf(const DesignGraphic& g) const;
  const DesignGraphicList& graphics() const { return *drawn; }
  // The fields, constants, windows and help areas drawn, with their text
  // and first cell, for the UI script player (object name "designarea").
  std::vector<IDrawnElement> drawnElements() const;
  SelectList& selection() { return selected; }
  // The text graphic of a field or constant of the file's kind.
  virtual std::unique_ptr<TextGraphic> createTextGraphic() const { return std::make_unique<DisplayTextGraphic>(); }
  // The graphic of a field or constant at a cell, its text, colour and
  // attributes from the field under the group entry's indicator set.
  std::unique_ptr<TextGraphic> createFieldGraphic(ND_Field* field, ND_Record* record, GroupRecordNode& entry, int row,
                                                  int col, bool sample) const;
  // Adds a field's or constant's graphic to the graphics list, painting its
  // cells at once when `draw` is set; the graphic as added.
  DesignGraphic* addItemGraphic(std::unique_ptr<DesignGraphic> g, int draw);
  // Hands a text and its length to a field's or constant's graphic, which
  // draws it in the area's font.
  void updateGraphicText(TextGraphic& g, const IString& text, int length);
  // A field's continuation width changed: a display file's graphic of the
  // field takes the width in place (the cells it left and the cells it now
  // covers are painted again) and is handed back; null for no field, no
  // graphic or a printer file.
  TextGraphic* replaceFieldGraphic(void* item, TextGraphic* g);
  // The move of a continued-entry field's graphic by dx, dy pixels: 0 when
  // the field keeps to one row (a one-line field moved within its row), else
  // 1 when the columns its last line uses still lie right of the move's
  // left edge (w - last + 1 <= w + columns moved), 0 when not. 1 for a
  // graphic of no continued-entry field.
  int continuedFieldCheck(const DesignGraphic& g, int dx, int dy) const;
  // Whether the selection may hold the graphic.
  virtual int isGraphicValid(const DesignGraphic& g) const { return g.isValidGraphic(); }
  // The topmost selectable object at the cell, or null.
  TextGraphic* graphicAt(int row, int col) const;
  // The same at the cell holding the pixel point (null off the area).
  TextGraphic* graphicAt(const IPoint& p) const;
  // The window whose border ring holds the cell, else a help area drawn
  // over it; null when none. With the pointer's pixel point a help area
  // holds only the ring of 3 pixels inside its edge. Selected, they show
  // their sizes on the tool bar and their properties; moving, deleting and
  // arranging pass them by.
  DesignGraphic* frameAt(int row, int col, const IPoint* at = nullptr) const;
  DesignGraphic* graphicOf(const void* item) const;
  // The caret goes to the object drawn for the item and into sight; 0 when
  // the item has no object that may be selected.
  int showObject(const void* item);
  // The class (textclass) of the character of a field or constant under the
  // pixel point; single-byte (0) past its text, over other objects and over
  // empty cells.
  int charKind(const IPoint& p) const;
  // The text of the row that marks a printed page's break: the text, the
  // page's number and dashes across the page.
  static constexpr unsigned kPageMarkText = 10192;
  // A one-line tip beside the object: below it, or above it when below
  // would leave the area's visible part. The tip window is made on first
  // use and kept.
  void showTip(const DesignGraphic& g, const IString& text);
  void hideTip();
  IStaticText* tip() const { return tipWindow.get(); }
  // Keeps the description of the field or constant the graphic shows (its
  // text, TEXT keyword); nothing for other objects. 1 when there is one.
  int descriptionUnderPointer(const DesignGraphic* g);
  const IString& descriptionKept() const { return pointerDescription; }
  static constexpr unsigned long tipId = 109;

  // Selects the object at the cell: alone, or added to (toggled in) the
  // selection with extend. Moves the caret there and announces the current
  // object for the reason. 1 when an object is there.
  // `at`: the pointer's pixel point in the cell, for a press.
  int selectAtPoint(int row, int col, int extend, unsigned char reason = kSelectionChanged, const IPoint* at = nullptr);
  // Ends a pending in-place edit and selects what stands at the caret.
  void endEditAtCaret();
  // The selection's select at a cell: the objects there that the
  // selection may hold are collected from the top down (only the topmost
  // without `all`); without `add` or `toggle` a selection that holds one of
  // them is marked stale (a sweep of stale entries deselects the rest), one
  // that holds none is cleared. Each collected object is then selected:
  // with `add` appended from the topmost down, else each made the current
  // entry from the bottom up, so that the topmost ends current; with
  // `toggle` one that was selected is marked stale instead. The number
  // collected.
  int selectHere(int row, int col, int add, int toggle, int all, const IPoint* at = nullptr);
  // Selecting at a cell from the keys (the caret's): idle, with the
  // selection's extend flag set the topmost object there is selected
  // (added with `extend`), else with `collect` every object there is
  // toggled in or out (added with `extend`); stale entries are swept; with
  // `extend` and a selection the caret starts pulling a rectangle from the
  // cell (keyBand), else the current object is announced for `reason`.
  // While the caret pulls its rectangle, `extend` takes its corner to the
  // cell, anything else ends it selecting what it covers. 1 when handled,
  // 0 in another mode.
  int selectAtCell(int row, int col, int extend, int collect, unsigned char reason);
  // Ends the caret's rectangle: what lies wholly inside it is added to the
  // selection in row and column order; 0 when none was being pulled.
  int finishKeyBand();
  void selectAll();
  // Shows the record: one of the page's group (or a subfile control record
  // whose subfile is) becomes current, with nothing selected (a printed
  // page's caret goes to one of its lines); the tool bar follows when there
  // was a current record, and the page is redrawn once the queue comes to
  // it. 0 for no record, and for one outside the group while only the
  // active record is shown.
  int showRecord(ND_Record* record);
  // A click with a palette tool: the tool's insert command at the caret,
  // through the client's commands (the tool table of the file's kind); 0
  // when nothing was inserted. The palette goes back to the selection tool.
  int toolSelected(unsigned long tool);
  // A new help area of the current record at the caret, one row and ten
  // columns (a caret beyond the line starts it at the line's last column;
  // in a window, in the window's cells): 1 when made, 0 on a printed page,
  // without a current record or where nothing may start.
  int insertHelpAtCaret();
  // A field came into the model: after a palette tool placed it, what lies
  // where it was placed is selected and announced; 0 when no tool was
  // placing.
  int fieldAdded(ND_Field* field);
  // Deselects every object, the current one kept with keepFirst; each
  // text goes back to its place in the drawing order.
  void deselectAll(int keepFirst = 0);
  // Deselects the object of the key: its graphic goes back to its place in
  // the drawing order and is repainted; 1 when it was selected.
  int deselect(const void* key);
  // Deselects every stale entry (those a click did not take over again).
  int deselectStale();
  // Moves every selected object by the offset as one undo step; refused
  // (sound, nothing moved) when any would leave its screen or window.
  int moveSelection(int rows, int columns);
  // Aligns or centres the selection; 0 when nothing moved.
  int alignSelected(Align kind);
  // Centres each row of the selection in the window or display.
  int centreSelected();
  // Spreads the selected fields of the current record evenly across its
  // width (its window's, else the screen's), in every display size a move
  // covers, as one undo step; 0 when nothing moved.
  // Gives the selected fields and constants the colour or switches the
  // display attribute for them; 0 (a sound) when a field refused it.
  int colourSelected(short color);
  int attributeSelected(unsigned short bit, int on);
  // The same from a command: a field being typed over takes its text and
  // is selected first.
  int applyColourToSelection(short color);
  int setSelectedAttribute(unsigned short bit, int on);
  // Opens the properties window for the first selected object, else the
  // current record, else the group.
  void showSelectionProperties();
  // Moves the selection one cell away: down and right where it fits, else
  // the nearest other diagonal or straight step; 0 (a sound) when none fits.
  int offsetSelection();
  static constexpr unsigned kMsgNothingToSpread = 24455, kMsgSpreadTooWide = 24503;
  int spreadSelected();
  // Deletes the selected fields and constants as one undo step.
  int deleteSelected();
  // Deletes one selected field or constant (undoably, in the running undo
  // step); 0 for other objects, which deleting passes by.
  int deleteSelectedObject(DesignGraphic& g);

  // In-place typing over the field or constant at the caret: characters
  // replace the text from the caret on (extending it at its end), a
  // backspace removes the character before the caret; the edit is taken
  // over by endPendingEdit. 0 (with the refusal sound) when the caret is
  // on no field.
  // `key` is one character in the records' form: a byte of the
  // workstation's code page, or with `doubleByte` the two bytes of a
  // double-byte character, which the typing rules keep between shift
  // markers.
  int typeAtCaret(const std::string& key, bool doubleByte = false);
  int typeAtCaret(char c) { return typeAtCaret(std::string(1, c)); }
  // A character typed (a code point) in the records' form, typed at the
  // caret; one the workstation's pages have no form for is refused with a
  // message.
  int typeCharacter(unsigned long codePoint);
  // A character typed on a window's border ring (the character of that
  // corner or side) or on a menu bar's separator line: 1 when taken, 0
  // when refused, -1 when the caret is on neither.
  int typeBorderCharacter(char c);
  // 1 when a new constant of `cells` cells from column col, typed in front
  // of the next field or constant on its row, leaves that one on the row.
  int fitsInFront(int col, int cells) const;
  // Whether all of the object's cells stay on the screen moved by the offset.
  int onScreen(const DesignGraphic& g, int dRows, int dColumns) const;
  // After a character was typed: the caret goes on by the editor's step
  // (a continued-entry field on at its first column of the next row), and
  // the editor is told when that is another row; 0 when it would leave the
  // page or go below its last row, and the edit then ends.
  int advanceCaretAfterTyping();
  // Whether typing may change the text at the caret: nothing there, or a
  // field or constant that reaches the caret, whose kind may be typed over
  // (not a constant the system fills), that is no choice field and no
  // continued-entry field as wide as its display length.
  int mayChangeTextAtCaret() const;
  int mayChangeTextAt(int row, int col) const;
  int backspaceAtCaret();
  // The Delete key: removes the character under the caret.
  int deleteAtCaret();
  // Message of a locked node that the page may not change (%1 its name).
  static constexpr unsigned kMsgNodeLocked = 24130;
  // Takes the typed text over into the field: 1 when taken, 0 when the
  // field's kind refuses it (the old text stays).
  int endPendingEdit();
  int isEditing() const { return editor.graphic != nullptr; }
  const TextEditor& textEditor() const { return editor; }
  // The cancel key: a running entry is dropped, a drag of the selection ends
  // with nothing moved; a resize or a rectangle that has moved is made as on
  // the release; 1 when something was under way.
  int endInteraction();
  friend class DesignPage;
  // The typed text of a field, taken over: a constant's text; the field's
  // own sample, with a character field's length, a numeric or floating
  // field's length and decimals (an edit word widened or narrowed at
  // `position`); a text the field cannot take is put back and refused.
  // One undo step when taken.
  static int initiateFieldTextChange(ND_Field* field, const std::string& text, short position = 0);
  // The same change with no undo step (an undo's own).
  static int changeFieldText(ND_Field* field, const std::string& text, short position = 0);

  // Makes the selected constants named fields from their texts; a constant
  // at the caret that is not selected is taken alone. 1 when one was made.
  static constexpr unsigned kMsgConstantsConverted = 24096;  // %1 how many
  int convertAtCaret();
  int convertSelected();

  // An empty line of the current record after the line at the page row, or
  // the empty line at the row taken out; the record's lines from there are
  // laid out again (a positioned record's fields renumbered, a spaced
  // record's spacing grown or shrunk by one). 0 and a message when the row
  // does not allow it.
  static constexpr unsigned kMsgNoLineRemoved = 24501, kMsgNoLineAdded = 24502;
  // The question before the only line of a record without fields goes.
  static constexpr unsigned kMsgOnlyLine = 24246;
  int addLine(int row);
  int deleteLine(int row);

  // The caret: row and column from 1; moves wrap at the ends.
  int caretRow() const { return caret.row(); }
  int caretCol() const { return caret.col(); }
  void moveCaret(int row, int col);
  // The caret one step by the rows and columns (wrapping at the ends); a
  // double-byte character is passed over whole, and the caret rests on no
  // shift marker and no second byte. On a printed page a line another
  // record prints on makes that record current.
  int stepCaret(int rows, int columns);
  // Shift with an arrow: the selection's outline and the caret go one step
  // (as far as the selection fits); the objects move, as one undo step,
  // when another key or a press ends the keyboard move (the cancel key
  // drops it). 0 (a sound) when nothing is selected or it would not fit.
  int moveSelectionByKey(int columns, int rows);
  // Ends a keyboard move by moving the selection by its offset; 1 when it moved.
  int applyKeyboardMove();
  // One row up or down: the selection, or with nothing selected the caret,
  // which selects at its new cell as a key does (the topmost object there
  // while the selection's extend flag is set); 0 without a current record
  // or when nothing moved.
  int moveByRow(int up);

  int rows() const;
  int columns() const;

  // Zoom: fit 80 columns, the display's width, or width and height, into
  // the size given; or one step larger or smaller. Each sets the design
  // font, the cell size and the area's size; 1 always.
  int zoomToFit(unsigned char type, int force, int width, int height);
  int zoomStep(unsigned char kind);
  // Takes the zoom font of the cell size when its cells differ from the
  // current ones (the stored zoom font size follows); 1 when it did.
  int takeZoomCell(const CellSize& size);
  // A stepped zoom's cell as the settings hold it, unless the fixed font
  // draws or a drag, move or layout runs; 1 when the cells changed.
  int zoomToWindow();
  // While a drag, a keyboard move or a layout runs, the cells stay.
  int isBusy() const;
  // 1 while the packaged font could not be added and the fixed font draws.
  int usesFixedFont() const { return fixedFont; }
  // The zoom type given (fit 80 columns, the display's width, width and
  // height) for the view port's size; nothing unless `differs`. The type
  // is stored when the zoom took.
  int zoomToStep(int differs, unsigned char step);
  // Applies the stored zoom type again (a fit to the view port; a stepped
  // zoom takes its stored cell); 1 when the cell changed. A display file's area
  // does it only when the display size shown is another than the last
  // time.
  virtual int applyZoomType();
  // The grid lines along the last pixel row and column of every cell: the
  // grid graphic (id 16) at the bottom of the list, once; 1 always.
  int showGrid(int on, int refreshNow);
  // Why the current item is announced: the selection was changed by a
  // command or a click, it was cleared, or the current record or an item
  // placed changed.
  enum Reason : unsigned char { kSelectionChanged = 18, kSelectionCleared = 19, kPlaced = 20 };
  // Announces the selection's current object (the page's announcement);
  // with nothing selected the current record, unless the selection was
  // cleared.
  void announceCurrentItem(unsigned char reason);
  // Ends a pending edit; the next announcements until a mouse press or
  // release do not tell the frame.
  void quietSelection();
  int isQuiet() const { return quiet; }
  // Whether the caret is drawn: from the area's loss of the input focus
  // until it takes it again it is not.
  int caretVisible() const { return caretShown; }
  // The name of the record that holds the current graphic's object, else
  // the model's current record's, else empty.
  IString currentRecordName() const;
  // The pixel point of the caret's cell.
  IPoint caretPoint() const;
  // The pixel point at the middle of the caret's cell: its corner plus half
  // a cell each way, less one, so that it stays inside the cell.
  IPoint caretCentre() const;
  // Sizes the area to its model's rows and columns in cells.
  void sizeToDisplay();

  // The resizable sides of an object (a named field's left and right
  // sides; every side of a window or help area).
  int resizableSides(const DesignGraphic& g) const;
  // The handles of a selected window border or help area.
  void drawFrameHandles(IPaintEvent& event, const DesignGraphic& g) const;
  // The sides of the object whose edge the pixel lies on, anywhere along
  // the edge: within 3 pixels of it inside the object (the left one before
  // the right one, the top before the bottom), or 0.
  int hitResizeEdges(const DesignGraphic& g, const IPoint& p) const;
  // The edges a press there grabs: those hit, where a window's or help
  // area's side alone is grabbed only at its middle handle.
  int resizeZones(const DesignGraphic& g, const IPoint& p) const;
  // The resize edge the pixel is on: of the object under it that may be
  // resized (the one a click there selects), with that object; 0 when none.
  int resizeHandleAt(const IPoint& p, DesignGraphic** on = nullptr) const;
  // The smallest size an object may be dragged to, in cells (columns by
  // rows): a window 5 by 3 with its border, a field its kind's shortest
  // length, anything else 1 by 1.
  ISize minimumSize(const DesignGraphic& g) const;
  // A window or help area resized by dragging its sides: each dragged side
  // moves by the cells (left and right by the columns, top and bottom by
  // the rows) as one undo step; 0 (a sound) when it would leave the screen
  // or fall below its minimum size.
  int resizeFrame(DesignGraphic& g, int sides, int rows, int columns);
  // The cells of the window or help area being resized as the drag has
  // them (empty while none is).
  IRectangle resizedFrameCells() const;
  // The length a field's resize by the columns (rows for a continued-entry
  // field) stands for, as the tip beside the field shows it meanwhile.
  IString sizeText(const DesignGraphic& g, int columnsChange, int rowsChange) const;
  // Changes a field's length as one undo step (0 when it does not fit or
  // its kind has a fixed length): `length` counts the cells the field is
  // to cover, or with `inCells` 0 the field's own length (an edited
  // field's cells hold its edit characters too).
  int resizeField(TextGraphic& g, int length, int inCells = 1);
  // Moves a field's left side by the columns (its end stays), as one undo
  // step; 0 when it does not fit or its kind has a fixed length.
  int resizeFieldLeft(TextGraphic& g, int columns);
  // A continued-entry field's right side moved by the columns: its width
  // changes by them and its length by them on each row it covers, as one
  // undo step; 0 (a sound) when it would not fit.
  int resizeContinuedField(TextGraphic& g, int columns);
  // Writes a checked resize as one undo step: the start moved by the
  // columns (0 keeps it) and the new length, in cells or as the field's.
  int resizeObject(TextGraphic& g, int columns, int length, int inCells = 1);
  // A message constant's MSGCON length made `length` (limited to the
  // lengths a message constant takes), as one undo step.
  int resizeMessageConstant(TextGraphic& g, int length);
  // A printed field a double-byte workstation shows in double-byte form
  // (IGCANKCNV), which is resized and typed in its single-byte form.
  bool showsConverted(ND_Field* field) const;
  // The side being dragged while resizing (right or left).
  int resizingSide() const { return resizeSide; }
  Mode mode() const { return dragMode; }
  // The cells of the selection rectangle being pulled open (rows and
  // columns from 1, corners included), empty when none.
  IRectangle pulledCells() const;
  // Selects the objects that lie wholly inside the cells (added to the
  // selection with extend).
  int selectInside(const IRectangle& cells, int extend);
  // The objects that lie wholly inside the cells, in row and column order.
  std::vector<DesignGraphic*> graphicsInside(const IRectangle& cells) const;
  // The offset of the selection being dragged, in cells.
  int dragRows() const { return dragDr; }
  int dragColumns() const { return dragDc; }

  // On a printed page: the line, or the line it is spaced over from, holds
  // the record's output, is no page's top line nor printed over, and the
  // column is 1 to 255.
  static int canPlaceOnPage(ND_Record* record, ND_Line* line, int col);
  // The mouse pointer of a palette tool (ids 2901 to 3147): the arrow for
  // the selection tool, the cross hair for one that places something; a
  // tool without a pointer of its own, or an id beyond them, has the
  // selection tool's.
  IPointerShape toolPointer(unsigned long tool) const;
 protected:
  bool paintWindow(IPaintEvent& event) override;
  // The view port holding the area took another size: an entry being typed
  // is taken over; a fitting zoom fits the cells to the new size, a stepped
  // one keeps its cell (its font made again); false, so that others see it.
  bool windowResize(IResizeEvent& event) override;
  bool mouseClicked(IMouseClickEvent& event) override;
  bool mouseMoved(IMouseEvent& event) override;
  // The pointer for where it is: on a resize edge of the object under it (or
  // while resizing) the resize pointer of the sides, while the selection
  // is dragged the move pointer, else the current tool's; true.
  bool mousePointerChange(IMousePointerEvent& event) override;
  bool virtualKeyPress(IKeyboardEvent& event) override;
  bool characterKeyPress(IKeyboardEvent& event) override;
  bool keyPressed(IKeyboardEvent& event);
  // The focus came (the palette follows, the selection tells the frame
  // again, the caret shows) or went (the caret goes, a pending edit is
  // taken over and the selection is quiet).
  void userMessage(IEvent& event) override;
  DesignPage& owningPage() const { return page; }

 private:
  // The tools' pointers by id less the first tool's id; an empty slot has none.
  static constexpr unsigned long firstToolId = 2901;
  std::array<std::optional<IPointerShape>, 247> toolPointers{};
  // The graphics and layout lines of the model, built into the lists given.
  void build(std::unique_ptr<DesignGraphicList>& into, ND_Line*& linesInto);
  // A layout into the lists given, beside the area's own; false when typed
  // text was pending and the area was laid out again instead.
  bool buildAside(std::unique_ptr<DesignGraphicList>& fresh, ND_Line*& freshLines);
  // The indexes of the elements drawn in the order the layout built them.
  std::vector<size_t> buildingOrder() const;
  // The text item of a field graphic on the line of its row (and, for a
  // continued-entry field, its further rows' parts on the next lines).
  void addLineText(DesignGraphic& g, ND_Field* field, ND_Fldtext* fieldText, ND_Line* line);
  // A graphics list of the file's kind, in step with the selection.
  virtual std::unique_ptr<DesignGraphicList> newList();
  // The list holds the grid graphic while the setting "Grid" is on.
  static void syncGrid(DesignGraphicList& list);
  void layoutDisplay(DesignModel& model);
  // The records the page shows: all, or the current one alone.
  static bool shows(DesignModel& model, ND_Record* record);
  // A window's border colour, attributes and characters, and its titles
  // on the border, from the record's WDWBORDER and WDWTITLE keywords in
  // effect.
  void decorateWindow(WindowFrameGraphic& border, GroupRecordNode& entry);
  // The help areas of a record's help specifications, in screen cells.
  void addHelpAreas(ND_Record* record, bool current);
  void layoutPrinter(DesignModel& model);
  // One record of the group laid out into the lines for the display size
  // shown, under its entry: on a screen at its rows (a subfile a page of
  // instances, a window's records in it), on a printed page from the line
  // the records before it reached on, by its spacing and skipping.
  void layoutRecordEntry(ND_RecLst* at);
  void layoutScreenRecord(GroupRecordNode& entry);
  void layoutPrintedRecord(GroupRecordNode& entry);
  void addPageMark(int row, int pageNumber);
  // The record's lines laid out again from the line on after a line came
  // or went: a positioned record's fields on them take the lines' numbers
  // (a record of an inserted entry is sorted again), a spaced record's
  // spacing keyword grows or shrinks by `change`.
  void recordRelayout(ND_Record* record, ND_Line* from, const ND_LineRec* spacedBy, int change);
  // The spacing keyword's pair (skip and space, before or after) set again
  // from the lines it passes.
  void respace(ND_Record* record, ND_Keyword* keyword);
  // A menu bar record's separator line across the screen on the row below
  // its choices, unless its MNUBAR says *NOSEPARATOR.
  void addMenuBarSeparator(ND_Record* menuBar);
  // The window a pull-down record opens in: below the menu bar, as large as
  // its fields (a choice field a row per choice). 0 for other records.
  int pullDownWindow(ND_Record* record, _wdw_info_& window) const;
  // The cell of the menu bar choice of the page's records that opens the
  // pull-down record; 0 (the cell left alone) when none does.
  int menuBarChoice(ND_Record* pullDown, int& row, int& col) const;
  // Adds the graphics of a record's fields at the offset; a sample above 0
  // makes ornaments (subfile instances after the first), each showing the
  // fields' sample texts of that instance where the record has them.
  void addFields(ND_Record* record, int rowOrigin, int colOrigin, int rowShift, int sample, GroupRecordNode& entry,
                 int colShift = 0);
  int fits(const DesignGraphic& g, int row, int col) const;
  // A subfile record's page still fits on the screen with the field moved
  // down by the rows (1 for any other record or move).
  int subfileFits(const DesignGraphic& g, int dRows) const;
  // Checks a planned move of an object by the rows before the placement
  // rules: 0 when it may go on, else why not (told to the user with tell).
  virtual int checkGraphicChange(const DesignGraphic&, int, bool) const { return 0; }
  // The messages of a record's window (made, removed or named, resized, its
  // border or title changed), p1 as posted; a printed page has no windows.
  virtual void handleRecordMessage(unsigned long, void*) {}
  // The screen's placement rules for a field moved by the offset or given
  // the length, in the display sizes a move covers: 0, or why it may not.
  // `other`, when given, holds the rows and columns the other size moves by.
  short checkMove(const DesignGraphic& g, int dRows, int dColumns, int length, const int* other = nullptr) const;
  // Moves fields by their offsets as one undo step, when every one fits. A
  // shift with offsets of its own for the other display size moves there by
  // those, else by the offsets of the size shown.
  struct Shift {
    DesignGraphic* graphic;
    int rows, columns;
    bool ownOther = false;
    int otherRows = 0, otherColumns = 0;
    // The column kind the place is stored with; 0 for the field's own.
    char qualifier = 0;
  };
  int shiftFields(const std::vector<Shift>& shifts);
  // The shift of `g` by rows and columns, a wrapping text's start carried
  // over the display's edge onto the row above or below.
  Shift wrappedShift(DesignGraphic* g, int dRows, int dColumns) const;
  // Moves a field by rows and columns: where its graphic is drawn in the
  // display size shown (unless `otherSizeOnly`), and by the same offset in
  // the file's other size unless moves are kept to the size shown.
  void shiftFieldPosition(ND_Field* field, const DesignGraphic& shownAt, int rows, int columns,
                          int otherSizeOnly = 0);
  void shiftInShownSize(ND_Field* field, const DesignGraphic& shownAt, int rows, int columns);
  void shiftInOtherSize(ND_Field* field, int rows, int columns);
  // The column kind a field's place is stored with in display size `size`:
  // "+" for a column written relative to the field before, else "=".
  static char placeQualifier(const ND_Field* field, unsigned short size);
  // Announces a field's move by rows and columns in a display size with
  // one notice of the change id, and to a printed record whose fields
  // follow one another.
  void announceMove(ND_Field* field, unsigned short change, int rows, int columns, unsigned short size);
  // Stores a displayed field's rows and columns as they stand through the
  // layout routines with column kind `qualifier`, so that the field's and
  // its follower's columns stay relative only where they still may.
  void storePlace(ND_Field* field, char qualifier);
  // Copies the fields to their offsets as one undo step (the copies are
  // selected), when every one fits there.
  int copyFields(const std::vector<Shift>& shifts);
  int shiftsAllowed(const std::vector<Shift>& shifts) const;
  int transferDr = 0, transferDc = 0;
  // A page cell as a position of the record: inside its window (or its
  // control record's) the window's own rows and columns.
  void toRecordCell(ND_Record* record, int& row, int& col) const;
  // Whether a field of the current record may start at the page cell: the
  // placement rules of the screen (row 1, column 1 refused with its
  // message), or of the printed page's lines (canPlaceOnPage).
  int canPlaceAt(ND_Record* record, int row, int col, int length) const;
  // Whether the field may stay at the page cell with the length.
  int fitsWhereItIs(ND_Field* field, int row, int col, int length) const;
  // The record's fields on the row from the column on move by `columns`
  // (one undo step; none when one would not fit).
  void shiftFollowing(ND_Field* field, int row, int fromCol, int columns);
  // Typing on an empty cell of the current record starts a new constant
  // there (not with a blank); Enter makes it, Esc drops it.
  int startConstant(const std::string& key, bool doubleByte);
  int commitConstant();
  // Drops the running edit: a new constant goes, a text shows as before.
  void abandonEdit();
  // The field typed in its single-byte form goes back to the form shown.
  void restoreConverted();
  ND_Field* convertedEdit = nullptr;
  // Removes the character at the caret's offset (-1 before it): from the
  // running entry, else from the field or constant there at once.
  int removeTyped(int offset);
  // The last character of a field or constant goes with it (one undo
  // step); a locked node says so and stays.
  int removeLastCharacter(TextGraphic& g);

  // Typing or deleting refused at the caret: the error sound; 0.
  int refuseAtCaret();
  // A double click opens the properties of the object under the pointer.
  void doubleClicked(const IPoint& p);
  // A press of the first button: with `add` (Ctrl) the object there joins
  // the selection and a rectangle pulled from there adds what it covers;
  // with `toggle` (Shift) the object goes in or out of the selection.
  void buttonPressed(const IPoint& p, int add, int toggle);
  void buttonReleased(const IPoint& p, int toggle);
  // The dragged selection or field as it would be at the offset.
  int dragFits(int dr, int dc) const;
  // Whether the drag may step a selection back towards a fitting offset of
  // dr, dc cells: not when a continued-entry field in it answers 0 to
  // continuedFieldCheck.
  int continuedMayAdjust(int dr, int dc) const;

  DesignPage& page;
  IWindow* holder;  // the view port the area lies in
  int fixedFont = 0;
  Mode dragMode = idle;
  int dragStarted = 0;
  IPoint pressPoint;
  int dragDr = 0, dragDc = 0;  // the move's offset, or the resize's change of length
  int resizeSide = 0;          // the side a resize drags
  IPoint pullPoint;            // where the selection rectangle's moving corner is
  int secondButtonPull = 0;  // the rectangle is pulled with the second button
  // While a rectangle is pulled with Ctrl the objects it covers are
  // selected; those it took lose the selection when it leaves them.
  void followExtendingBand();
  std::vector<DesignGraphic*> bandTaken;
  // The cell the caret's rectangle is pulled from, and the caret's cell the
  // last key with Ctrl took it to.
  int bandRow = 0, bandCol = 0, cornerRow = 0, cornerCol = 0;
  // The selection before the graphics: the list takes entries out of it.
  SelectList selected{this};
  std::unique_ptr<DesignGraphicList> drawn;
  int quiet = 0;
  int caretShown = 1;
  int withoutRecords = 0;  // the page has no records to show
  int placingTool = 0;  // a palette tool made its command; its field is on its way
  std::unique_ptr<IStaticText> tipWindow;
  // The pointer over the area while no button is down: with the fly-over
  // help on, the tip shows the description of the field or constant under
  // it (kept while the pointer stays on the same object).
  void showPointerTip(const IPoint& p);
  const DesignGraphic* tipGraphic = nullptr;
  IString pointerDescription;
  // The layout lines being built (the model takes them when done).
  ND_Line* building = nullptr;
  // The line a printed layout has reached.
  ND_Line* laying = nullptr;
  RowCol caret{1, 2};
  // The in-place editor, of the file's kind: the edit graphic and its text.
  std::unique_ptr<TextEditor> editing;
  TextEditor& editor;
};

// The area of a display file's page (screens, windows, choice fields) and
// of a printer file's (printed lines and pages).
class DesignAreaDSPF : public DesignArea {
 public:
  using DesignArea::DesignArea;
  std::unique_ptr<TextGraphic> createTextGraphic() const override { return std::make_unique<DisplayTextGraphic>(); }
  int applyZoomType() override;
  void handleRecordMessage(unsigned long id, void* p1) override;

 protected:
  std::unique_ptr<DesignGraphicList> newList() override { return std::make_unique<DisplayGraphicList>(&selection()); }

 private:
  // The display size the zoom was last applied for.
  unsigned short zoomedSize = 0;
};

class DesignAreaPRTF : public DesignArea {
 public:
  using DesignArea::DesignArea;
  std::unique_ptr<TextGraphic> createTextGraphic() const override { return std::make_unique<PrinterTextGraphic>(); }
  // A printed item moves to another line only when the line is there and
  // does not start a page (else 32), and a record prints on it (else 64,
  // with a message).
  static constexpr int kLineRefused = 32, kNoRecordOnTarget = 64;
  int checkGraphicChange(const DesignGraphic& g, int rows, bool tell) const override;

 protected:
  std::unique_ptr<DesignGraphicList> newList() override { return std::make_unique<PrinterGraphicList>(&selection()); }
};

// The scrolling view of the design area; the page's rulers follow each
// scroll.
class DesignViewPort : public IViewPort {
 public:
  DesignViewPort(unsigned long id, DesignPage& page);
};

// The strip across the top of the page that holds its tool bar: the bar
// takes the strip's width but never less than its controls need, so a page
// narrower than the bar scrolls it sideways (the scroll bar under it) rather
// than widening the frame past the screen.
class DesignToolStrip : public IViewPort, public IResizeHandler {
 public:
  DesignToolStrip(unsigned long id, DesignPage& page);
  ~DesignToolStrip() override;
  // Sizes the bar in the strip (its kind's controls below the others where
  // the strip is too narrow for one row) and gives the page's row the
  // bar's height, with the scroll bar's when the bar is cut.
  void fit(DesignToolBar* bar);

 protected:
  bool windowResize(IResizeEvent& event) override;

 private:
  DesignPage& page_;
  DesignToolBar* bar_ = nullptr;
  long rowHeight_ = -1;
};

// The page watches the open file itself, and the shown group through its
// group viewer.
class PLAT_TEST_EXPORT DesignPage : public UtilityNotebookPage, public UserMessageHandler, public DesignFileViewer {
 public:
  static DesignPage* currentDesignPage;
  // Typing inserts rather than overwrites (the Insert key switches it).
  static int fInsertMode;
  static int isInsertMode() { return fInsertMode; }
  // Switches insert mode on or off; the frame shows the mode.
  static void setInsertMode(int on);
  DesignPage(unsigned long id, IWindow* parent, IWindow* owner, DesignModel* model);
  ~DesignPage() override;

  unsigned char pageType() override { return 7; }
  anynode* currentPNode() override;
  bool commandToExecute(unsigned long command) override;
  bool updateEditMenu(IMenu& menu) override;
  FieldPosition* newFieldPosition(ND_Record*& record) override;

  // Shows another group's model (the page keeps no model of its own): a
  // display area takes the file's display size and the page is redrawn, the
  // item at the caret selected. The page's construction only lays its first model
  // out (firstShown 1).
  void associateModel(DesignModel* model, int firstShown = 0);
  DesignModel* model() const { return shown; }
  DesignArea& area() { return *drawing; }
  DesignRulers* rulers() { return rulerPair.get(); }
  IViewPort& viewPort() { return *port; }
  IViewPort* viewPortIfAny() const { return port.get(); }
  DesignToolBar& toolBar() { return *tools; }
  DesignPalette& palette() { return *picker; }
  DesignPalette* paletteIfAny() const { return picker.get(); }
  // The palette's tool; the selection tool while the page has no palette.
  unsigned long currentTool() const;
  // 0 when a tool bar, palette or the rulers could not be made: the page
  // goes on without them.
  int isConstructed() const { return constructed; }
  // Shows or hides the tool bar and the palette (building them first);
  // the settings keep the choice. 1 when shown.
  int showToolBar(int show, int relayout);
  int showPalette(int show, int relayout);
  // The tool bar's and palette's fly-over help follows the setting
  // "Tooltip Options": 0 none, 2 the long texts joined to the short ones.
  void showTooltips();
  void settingsChanged(unsigned short) override { showTooltips(); }
  IFlyOverHelpHandler& flyOverHelp() { return *flyOver; }
  int tooltipsShown() const { return tooltipsOn; }
  // The selection or the current record changed: the tool bar and the
  // palette follow.
  void selectionChanged();
  // Announces the element as the one in focus: unless the area is quiet,
  // the focus notice hands the properties window and the lower pages the
  // group viewer's viewer of its field, help specification or window's
  // record (with no element, of the current record when withRecord is 1);
  // then the tool bar and the palette follow.
  void announceSelection(DesignGraphic* element, int withRecord);
  // The frame's client this page lies in, or null.
  LumoFrameClient* frameClient();
  // 1 while the frame's client holds a connection to a host server.
  int serverActive();
  // Copy (cut 0) or Cut (cut 1) of the selected fields or help areas (the
  // first one's kind; a mix is told), or of the current record when
  // nothing is selected; 1 when the clipboard took it.
  static constexpr unsigned kMsgOnlyFieldsCopied = 24199, kMsgOnlyHelpCopied = 24524;
  int copy(int cut);
  // Pastes what the clipboard holds at the caret: beside the selection,
  // else into the current record (fields, help) or the group (records).
  int paste();
  // Shows or hides the rulers (1 when shown); relayout lays the page out again.
  int showRuler(int show, int relayout);
  // Makes the record before (previous set) or after the current one
  // current; 0 when there is no other record.
  int previousOrNextRecord(int previous);
  // Adds the page's View items: parent 0 for the View pull-down (the tool
  // bar and palette switches among them), else under that submenu of a pop-up.
  void designPageViewMenuItems(IMenu& menu, unsigned long parent);
  bool updateViewMenu(IMenu& menu) override;
  bool updateSelectedMenu(IMenu& menu) override;
  // The Insert pull-down: the new fields and help go to the current record.
  bool updateInsertMenu(IMenu& menu) override;
  // Display files: the items the current record's kind cannot take, and the
  // message subfile record, disabled.
  void disableMenuItems(IMenu& menu);
  // The arrangement, colour and attribute items for the selection of
  // `count` fields and constants, and the conversion item when text
  // constants are among them: 1 when that item was added.
  int designPageSelectedMenuItems(IMenu& menu, unsigned long count, int textConstants, int separatorFirst);
  // Cut and Copy (available with `selected`), Paste when the clipboard
  // holds fields, or help specifications the current display record may
  // take, then Delete and Delete all; 1 always.
  int designPageEditMenuItems(IMenu& menu, int selected, int flag);
  // The pop-up of the selection, or of the page at an empty place.
  void fillPopUp(IMenu& menu);
  // The pop-ups of a help area, of a window's border, of an empty place of
  // a page with records, and of a page without records.
  void designAreaHelpSpecPopUp(IMenu& menu);
  // The pop-up of a field or constant: `count` fields and constants
  // selected, `groupB` of them text constants (which may be made fields).
  void designAreaFieldPopUp(IMenu& menu, unsigned long count, int groupB, int groupC);
  void designAreaWindowPopUp(IMenu& menu);
  // `full` 1 adds the printer lines, cut, copy and paste, 2 all but paste;
  // the area's pop-up is the short one (0).
  void designPagePopUp(IMenu& menu, int full = 0);
  void designPageNoRecordsPopUp(IMenu& menu);
  // Shows the pop-up at the point of the design area.
  void showPopUp(const IPoint& at = IPoint());
  // Move here, Copy here and Cancel after a second-button drag; Copy here
  // is the default item when copyIsDefault is not 0, else Move here.
  void showTransferPopUp(const IPoint& at = IPoint(), int copyIsDefault = 0);
  IPopUpMenu* lastPopUp() const { return popUp.get(); }
  // The display attribute bit of a command (0 for none).
  unsigned short attributeOfCommand(unsigned long command) const;
  // Scrolls the view port so that the area's rectangle is in sight (the
  // tests in the order top, bottom, left, right; one scroll at most).
  void keepInView(const IRectangle& r);
  // The area's size and position changed: the rulers follow.
  void areaChanged();
  // How far one step of the view port's scroll bars moves, across and down.
  void setScrollBarIncrements(unsigned long x, unsigned long y);

  using DesignFileViewer::update;
  void update() override { postEvent(designnotice::kRepaint); }
  // Posts what a change of a watched node asks of the drawing, once per
  // object and kind of update.
  void postNotice(const designnotice::Notice& notice);
  // The viewers of the shown group's records, fields and help; null until
  // a model is shown.
  DesignGroupViewer* groupViewer() { return groupWatch.get(); }
  // Whether a message of the id waits for the page.
  int isMessageOnQueue(unsigned long id) const;
  // Lays the whole page out again; the messages waiting for the old
  // elements go. With showWait under the wait pointer; with updateCaret
  // what stands at the caret is selected afterwards.
  void redraw(int showWait = 0, int updateCaret = 0);
  // After a new layout: the area's current item is announced (the frame
  // is told unless the area is quiet), or with updateCaret and a current
  // record the item at the caret is selected; the palette follows, and the
  // area takes the focus unless it is quiet or another page is the focused
  // one.
  void updateAfterRedraw(int updateCaret = 0);
  // After its current record changed: where the caret goes (it stays in
  // the base).
  virtual void followCurrentRecord() {}
  // A setting that changes the drawing changed: the page lays itself out
  // again, keeping the selection with keepSelection, else clearing it.
  void redrawAfterSettingsChange(int keepSelection);
  // A subfile keyword (its token and display-size condition) changed: the
  // palette shows the new values and SFLLIN and SFLPAG repaint the page.
  void reactToSubfileChange(unsigned token, unsigned condition);

 protected:
  bool userMessage(IEvent& event) override;

 private:
  DesignModel* shown = nullptr;
  // The window that holds the area (the area keeps its size of cells in it).
  std::unique_ptr<IViewPort> port;
  std::unique_ptr<DesignArea> drawing;
  std::unique_ptr<DesignRulers> rulerPair;
  std::unique_ptr<DesignToolStrip> toolStrip;
  std::unique_ptr<DesignToolBar> tools;
  std::unique_ptr<DesignPalette> picker;
  std::unique_ptr<IPopUpMenu> popUp;  // the last pop-up; it goes with the next one
  std::unique_ptr<IFlyOverHelpHandler> flyOver;
  int tooltipsOn = 0;
  int constructed = 1;
  // Puts a built window into the page's cells (column, row, columns and
  // rows spanned as a rectangle's corners) or takes it out, and stores the
  // choice.
  int showInCell(IWindow* window, int built, void (*store)(int), int show, int relayout, const IRectangle& cells);
  bool pageCommand(unsigned long command);
  // The properties submenu: the file's, the group's and (withRecord) the
  // current record's.
  void propertiesSubmenu(IMenu& menu, int withRecord);
  // A new pop-up menu in place of the last one.
  void newPopUp();
  // What the node clipboard holds (ClipBoardNode's object type), 0 when
  // nothing of the designer's; whether help specifications of that kind go
  // into the current record (a display file's plain or subfile control record).
  uint8_t clipboardHolds();
  bool takesHelpSpecs(uint8_t held) const;
  // Whether Edit > Paste pastes what the clipboard holds onto the page:
  // records, fields, or help specifications the current record takes.
  bool pastesOntoPage(uint8_t held) const;
  bool currentRecordIsRelativePRTF() const;
  static bool knownCommand(unsigned long command);
  std::unique_ptr<DesignGroupViewer> groupWatch;
  void watchRecords();
  void fieldRemoved(ND_Field* field);
};

// The page of a display file's group and of a printer file's.
class PLAT_TEST_EXPORT DesignPageDSPF : public DesignPage {
 public:
  using DesignPage::DesignPage;
};

class PLAT_TEST_EXPORT DesignPagePRTF : public DesignPage {
 public:
  using DesignPage::DesignPage;
  // A new field of the current record at the caret: on a line the record
  // prints or spaces over (else message 24500 and a sound), at the
  // record's own line (a spaced record's field gets none), after the
  // record's field before the caret in print order.
  FieldPosition* newFieldPosition(ND_Record*& record) override;
  // The same placement for an item of the record starting at the page's
  // cell (row, col): a constant typed on the page goes through it too.
  FieldPosition* positionOnPage(ND_Record*& record, int row, int col);
  // The caret goes to the record's page row.
  void followCurrentRecord() override;
};

// The rulers above and (for a display file) left of the design area: the
// column scale and the row numbers in the design font, each with a marker
// on the caret's column or row.
class PLAT_TEST_EXPORT DesignRuler : public ICanvas, public IPaintHandler {
 public:
  DesignRuler(unsigned long id, IWindow* parent, bool horizontal);
  ~DesignRuler() override;
  // The scale's texts: the column scale's first n characters (blanks past
  // its 380), or the row numbers right-justified to two characters.
  static std::string columnScale(int columns);
  static std::string rowNumber(int row);
  void setExtent(int cells);
  // The position marker goes to the cell (the caret's column or row) and
  // the ruler is drawn again.
  // The marker covers the caret's cell, two cells on a double-byte
  // character.
  void moveMarker(int cell, bool wide = false);
  int marker() const { return markerAt; }
  bool isMarkerWide() const { return markerWide; }
  int extent() const { return cells; }
  // How far the view is scrolled along the ruler, in pixels.
  void scrollTo(long pixels);
  long offset() const { return scrolled; }

 protected:
  bool paintWindow(IPaintEvent& event) override;

 private:
  bool horizontal;
  int cells = 0;
  int markerAt = 1;
  bool markerWide = false;
  long scrolled = 0;
};

// The column scale above the area and the row numbers left of it.
class HorizontalRuler : public DesignRuler {
 public:
  HorizontalRuler(unsigned long id, IWindow* parent) : DesignRuler(id, parent, true) {}
};

class VerticalRuler : public DesignRuler {
 public:
  VerticalRuler(unsigned long id, IWindow* parent) : DesignRuler(id, parent, false) {}
};

class DesignRulers {
 public:
  DesignRulers(IWindow* parent, bool withRows);
  DesignRuler& columns() { return *across; }
  DesignRuler* rows() { return down.get(); }
  // wide: the caret stands on a double-byte character, whose first column
  // is caretColumn.
  void update(int rows, int columns, int caretRow, int caretColumn, bool wide = false);
  // The view scrolled: both rulers keep in step.
  void scroll(const IPoint& topLeft);

 private:
  std::unique_ptr<DesignRuler> across, down;
};
