// The subfile part: a list of records whose fields sit at fixed positions in
// one record text, shown as rows and columns. Columns are described the way
// a host display file describes a field; the application writes and reads
// whole record texts, the user edits cells in place (Tab, Back Tab, Up and
// Down move between editable cells), and each opening of a cell editor is
// routed as the part event "OPENEDIT".
#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/controlkit/events/eventrouter.h"
#include "gui/controlkit/subfile/subfilesort.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace partrun {
class VSubfile;
}

namespace controlkit {

class ZonedDecimal;
class AContainerControl;
class AGraphicPushButton;
class AContainerColumn;
class ASubfileColumn;
class SubfileViewDataMapper;

// One value for each cell of a row, column indexes 0 to 255: the cells
// given a value of their own from the first up to the last of them, and one
// value for all the others, so that a row of a few columns holds a few
// values (the caller keeps the index within 0 to 255).
template <class T> class RowCells {
public:
  explicit RowCells(T others) : others_(others) {}
  T at(int column) const {
    return static_cast<std::size_t>(column) < cells_.size() ? cells_[static_cast<std::size_t>(column)] : others_;
  }
  void set(int column, T value) {
    const auto n = static_cast<std::size_t>(column);
    if (n >= cells_.size()) {
      if (value == others_) return;
      cells_.resize(n + 1, others_);
    }
    cells_[n] = value;
  }
  // Every cell takes the value.
  void fill(T value) {
    cells_ = std::vector<T>();
    others_ = value;
  }

private:
  std::vector<T> cells_;
  T others_;
};

// A grid row: per-cell colours and edit permissions for column indexes 0
// to 255, and the row's own colours. Colours are palette-relative colour
// values (0x02BBGGRR), -1 for none of its own.
class PLAT_EXPORT AContainerObject {
public:
  static constexpr int kCells = 256;
  virtual ~AContainerObject() = default;
  RowCells<int> allowEdit = RowCells<int>(1);
  // The row's and each cell's foreground (index 0) and background (index 1).
  long rowColor[2] = {-1, -1};
  RowCells<long> cellColor[2] = {RowCells<long>(-1), RowCells<long>(-1)};

  // A column outside 0 to 255 reads -1 (or no permission) and stores nothing.
  long getCellForeColor(int column) const { return cell(cellColor[0], column, -1L); }
  long getCellBackColor(int column) const { return cell(cellColor[1], column, -1L); }
  int isAllowEdit(int column) const { return cell(allowEdit, column, 0); }
  // Each repaints the cell, or for the row's colours the row, which also
  // gives every cell that colour.
  void setCellForeColor(int column, long colour);
  void setCellBackColor(int column, long colour);
  void setForeColor(long colour);
  void setBackColor(long colour);
  // The row's colour, else the owning grid's (-1 without a grid).
  long getForeColor() const;
  long getBackColor() const;
  // Every column of the owning grid, or one, except its read-only columns;
  // nothing without a grid.
  void setAllowEdit(int allow);
  void setAllowEdit(int column, int allow);
  void setOwnerCnr(AContainerControl* owner) { owner_ = owner; }
  AContainerControl* ownerCnr() const { return owner_; }
  // Asks the grid to repaint the cell of that column, or with -1 the row.
  bool refresh(int column) const;

private:
  template <class T> static T cell(const RowCells<T>& cells, int column, T none) {
    return column >= 0 && column < kCells ? cells.at(column) : none;
  }
  AContainerControl* owner_ = nullptr;
};

// One column's definition.
struct SubfileColumnSpec {
  IString name;
  IString heading;  // lines separated by line feeds, at most three
  int hidden = 0;
  int readOnly = 0;
  int numeric = 0;  // 1: zoned-decimal field of `length` digits
  unsigned short length = 1;
  unsigned short decimals = 0;
  IString minimum, maximum;  // numeric range check when both are given
  int valueList = 0;         // 1: the cell is chosen from the column's list of values
  IString errorMessage = IString();  // shown for a value the column refuses (empty: the default message)
  int upperCase = 0;   // letters typed into the cell editor become capitals
  int autoSelect = 0;  // the cell editor opens with its whole text selected
  // How a numeric column shows its values: edit type 0 as plain digits, 1
  // through an edit code (with its modifier and currency symbol), 2 through
  // an edit word (with the text standing for the currency symbol in it and
  // the characters standing for the decimal point and thousands mark).
  int editType = 0;
  char editCode = ' ';
  unsigned short editModifier = 0;
  IString editWord = IString(), currencyPlaceholder = IString();
  char decimalMark = '.', thousandsMark = ',';
  IString currencySymbol = IString();
  // A comparison check: a value must compare with comparisonValue as
  // comparisonType says (FieldAttrs::COMPARISONTYPES); numbers compare by
  // value, texts by their characters. The range check above holds for
  // texts too.
  int comparison = 0;
  unsigned short comparisonType = 0;
  IString comparisonValue = IString();
  // Alignments: 0 left, 1 right, 2 centred (anything else left); a data
  // alignment of -1 puts numbers right and texts left.
  int headingAlign = 0;
  int dataAlign = -1;
  // Negative: as wide as the data (or the widest heading line); otherwise
  // pixels, at least 10.
  long width = -1;
  // The list of values the column starts with (a value-list column); a
  // number is given as its digits, the last `decimals` of them the
  // decimals.
  std::vector<IString> values = std::vector<IString>();
};

// A record: one field a column of the subfile.
class PLAT_EXPORT ASubfileRecord : public AContainerObject {
public:
  std::vector<IString> display;  // what the grid shows
  std::vector<IString> data;     // numeric fields as stored (empty for a text field)
  int changed = 0;
  int selected = 0;
};

// The window that shows a subfile: told after every change of records,
// columns, colours, permissions, selection or order, so that it repaints.
class SubfileView {
public:
  virtual ~SubfileView() = default;
  virtual void subfileChanged() = 0;
  // The window the subfile posts its re-open request to (null: none; the
  // editor then re-opens at once).
  virtual IWindow* editRequestWindow() { return nullptr; }
  // Opens the view's editor on the cell (row and data column from 0); the
  // view tells the subfile through beginEdit. False when it has no editor.
  virtual bool editCell(unsigned long row, unsigned long dataColumn) { (void)row, (void)dataColumn; return false; }
  // Gives the keyboard focus to the view's grid of rows.
  virtual void focusGrid() {}
  // The data column (from 0) has a new definition.
  virtual void columnChanged(unsigned long dataColumn) { (void)dataColumn; }
  // Shows or hides the data column (from 0).
  virtual void showColumn(unsigned long dataColumn, int show) { (void)dataColumn, (void)show; }
  // Scrolls the row (from 0) into view.
  virtual void scrollToRow(unsigned long row) { (void)row; }
  // The data column's display width in pixels, and a new one: negative as
  // wide as its data, 0 to 9 ten pixels, else pixels; answers the width the
  // column then has.
  virtual unsigned long columnWidth(unsigned long dataColumn) const { (void)dataColumn; return 0; }
  virtual unsigned long setColumnWidth(unsigned long dataColumn, long width) {
    (void)dataColumn;
    return width < 10 ? 10 : static_cast<unsigned long>(width);
  }
  // The grid the view is (null: none); the subfile's fonts are its fonts.
  virtual AContainerControl* grid() { return nullptr; }
  // The order in which the view shows the columns (null: the data order).
  virtual SubfileViewDataMapper* columnMapper() { return nullptr; }
};

// What the grid tells about its cell editor: the grid, the row and the
// column of the cell.
struct PLAT_EXPORT ACnrEvent {
  AContainerControl* container = nullptr;
  AContainerObject* object = nullptr;
  AContainerColumn* column = nullptr;
};

// The grid's notifications of its cell editor: created over a cell, about
// to hand over its text, going away, help asked for. Each answers whether
// it was handled; here none is.
class PLAT_EXPORT ACnrHandler {
public:
  virtual ~ACnrHandler() = default;
  virtual bool beginEdit(ACnrEvent& event) { (void)event; return false; }
  virtual bool reallocateString(ACnrEvent& event) { (void)event; return false; }
  virtual bool endEdit(ACnrEvent& event) { (void)event; return false; }
  virtual bool help(ACnrEvent& event) { (void)event; return false; }
};

// On the window that shows a subfile: the subfile's re-open request (first
// parameter the record, second the column, both from 0) and the focus
// arriving become calls that answer whether the event is consumed.
class PLAT_EXPORT ASubfileHandler : public IHandler {
public:
  static constexpr unsigned long reopenEditEvent = 2125;
  bool dispatchHandlerEvent(IEvent& event) override;
  virtual bool reopenEdit(IEvent& event) { (void)event; return false; }
  virtual bool gotFocus(IEvent& event) { (void)event; return false; }
};

// The virtual keys the cell editor reacts to.
enum class SubfileKey { Tab, BackTab, Up, Down, Enter, Escape };

class PLAT_EXPORT ASubfile : public SubfileSortOrder, public ASubfileHandler, public ACnrHandler {
public:
  static constexpr unsigned long kMaxColumns = 100;
  static constexpr unsigned long kOpenEditEventId = 0;
  enum SELECTION : unsigned char { single = 0, multiple = 1, extended = 2 };

  // `window` is the part window events carry (may be null); `router` the
  // part's event router (may be null: nothing is routed); `owner` the
  // run-time subfile part built on this subfile (may be null).
  ASubfile(IWindow* window, EventRouter* router, partrun::VSubfile* owner = nullptr);
  ~ASubfile() override;
  partrun::VSubfile* getVSubfile() const { return owner_; }

  // The window showing the subfile (null: none); it must outlive the
  // subfile or be taken away first.
  void setView(SubfileView* view) { view_ = view; }
  SubfileView* view() const { return view_; }
  // What a window reads: record n (1-based, null when absent), column n's
  // definition (null when absent) and its list of values, and whether the
  // user may edit that cell.
  ASubfileRecord* recordAt(unsigned long n) const { return record(n); }
  const SubfileColumnSpec* columnSpec(unsigned long n) const;
  // Column n (from 1) as a grid shows it; null when there is none.
  ASubfileColumn* gridColumn(unsigned long n) const;
  // The column's definition applied to it in the grid that shows the
  // subfile: heading, separators, alignments, visibility, updates and width
  // (its converter, edit word and check follow each definition it is given).
  void setColumnAttributes(ASubfileColumn* column);
  std::vector<IString> columnValues(unsigned long n) const;
  bool isCellEditable(unsigned long record, unsigned long column) const { return editable(record, column); }

  // Notifications; empty here.
  virtual void recordsChanged() {}
  virtual void cellChanged(unsigned long column, unsigned long record) { (void)column, (void)record; }
  // A paste into a numeric cell was refused; the run-time part shows its
  // message for it.
  virtual void pasteRefused() {}
  // The line editor of a cell came up over its cell, or went; the
  // run-time part attaches and detaches its own key handler here.
  virtual void editorOpened(IWindow* editor) { (void)editor; }
  virtual void editorClosed(IWindow* editor) { (void)editor; }
  // An edited value was refused (it stays in the editor): the owner shows
  // the column's error message text, or its default message when it is empty.
  virtual void showErrorMessage(const IString& text) { (void)text; }

  // Columns. Adding a column first removes every record (the record
  // layout changes); `position` 0 (or beyond the last) appends; nothing
  // past 100. With sample data shown three sample records come back.
  void addColumn(const SubfileColumnSpec& spec, unsigned long position = 0);
  // The same from a host field's description: the one-byte fields take the
  // low byte of theirs; `values` (may be null) the column's first values.
  void addColumn(const char* name, const char* heading, int hidden, int readOnly, unsigned short headingAlign,
                 unsigned short dataAlign, unsigned short dataType, unsigned short length, unsigned short decimals,
                 unsigned short editType, char editCode, unsigned short editCodeModifier, const char* editWord,
                 const char* currencyPlaceholder, char decimalMark, char thousandsMark, const char* currencySymbol,
                 unsigned short validityType, unsigned short comparisonType, const char* comparisonValue,
                 const char* rangeMinimum, const char* rangeMaximum, unsigned long position,
                 const char* errorMessage, long width, const std::vector<IString>* values);
  void changeColumn(unsigned long n, const char* name, const char* heading, int hidden, int readOnly,
                    unsigned short headingAlign, unsigned short dataAlign, unsigned short dataType,
                    unsigned short length, unsigned short decimals, unsigned short editType, char editCode,
                    unsigned short editCodeModifier, const char* editWord, const char* currencyPlaceholder,
                    char decimalMark, char thousandsMark, const char* currencySymbol, unsigned short validityType,
                    unsigned short comparisonType, const char* comparisonValue, const char* rangeMinimum,
                    const char* rangeMaximum);
  // The column's length, and its display width in pixels (0 the last
  // column, no current column or a column that does not exist: 0). The
  // width set: negative as wide as the data, 0 to 9 ten pixels, else
  // pixels; it is kept in the definition (nothing for column 0 or one
  // that does not exist).
  unsigned long getColumnDataWidth(unsigned long n) const;
  unsigned long getColumnWidth(unsigned long n) const;
  unsigned long getColumnWidth() const { return column_ ? getColumnWidth(column_) : 0; }
  void setColumnWidth(unsigned long n, long width);
  void setColumnWidth(long width) {
    if (column_) setColumnWidth(column_, width);
  }
  // The pixel width the grid gave column n (its boundary dragged, say),
  // kept in the definition as the column's width.
  void recordColumnWidth(unsigned long n, unsigned long pixels);
  // How many characters a value of column n shows at most.
  unsigned long displayLength(unsigned long n) const;

  // Sample data: switched on, three sample records (nines for a number,
  // blanks for a text); switched off, no records.
  void showSampleData(int on);
  int isSampleData() const { return sampleData_; }
  void addSampleRecord(unsigned long count);

  // Fonts of the grid showing the subfile (nothing without one): the
  // heading font (heading non-zero) or the data font set, no longer the
  // default; reset to the default; setFont gives the data and then the
  // heading font a font, each only while it is the default. name is the
  // face of the grid's current font area; setName takes a face, blanks
  // around it dropped.
  void setSfFont(const IFont& font, int heading);
  void resetFont(int heading);
  void setFont(const IFont& font);
  IString name() const;
  void setName(const char* face);
  // "Courier" 12 points, fixed pitch; for the languages "jpn", "kor",
  // "cht" and "chs" the 10-point font of that language.
  static IFont getDefaultFont();
  // The face of the user's language's font ("jpn", "kor", "cht", "chs"),
  // empty for any other language.
  static IString languageFontFace();
  // Column n (1-based) takes a new definition (its list of values goes);
  // the records keep their texts. Nothing for a column that does not exist.
  void changeColumn(unsigned long n, const SubfileColumnSpec& spec);
  // Removes every record, then column n when it exists.
  void deleteColumn(unsigned long n);
  unsigned long columnCount() const { return static_cast<unsigned long>(columns_.size()); }
  unsigned long getColumnNumber(const IString& name) const;
  // The flags of the current column, or of column n (0: the last column);
  // no such column: false, nothing set.
  int isConvertToUpperCase() const { return columnFlag(&SubfileColumnSpec::upperCase); }
  void setConvertToUpperCase(int on);
  void setConvertToUpperCase(int on, unsigned long column) {
    setColumnFlag(&SubfileColumnSpec::upperCase, on, column);
  }
  int isAutoSelect() const { return columnFlag(&SubfileColumnSpec::autoSelect); }
  void setAutoSelect(int on);
  void setAutoSelect(int on, unsigned long column) { setColumnFlag(&SubfileColumnSpec::autoSelect, on, column); }
  // The current column shown or hidden; the grid follows.
  int isCurrentColumnVisible() const;
  void showCurrentColumn(int show);
  // The view's column order: the view position (from 0) of the current
  // column, the data column (from 0) shown at the stored view position, and
  // the current column moved to that position (-1 or nothing without a
  // view). setViewColumn takes 1 to the number of columns (stores n - 1).
  int getViewColumn() const;
  int getDataColumn() const;
  void mapViewToData();
  int setViewColumn(unsigned long n);
  void convertRecordToFields(const IString& record, std::vector<IString>& fields) const;
  void convertFieldsToRecord(const std::vector<IString>& fields, IString& record) const;

  // Positions (1-based, 0 none).
  void setIndex(unsigned long n) { index_ = n, lastRecord_ = n; }
  unsigned long getIndex() const { return index_; }
  int setFieldNumber(unsigned long n);
  unsigned long getFieldNumber() const { return column_; }
  void setHeadingIndex(unsigned long n) { headingLine_ = n; }
  unsigned long getHeadingIndex() const { return headingLine_; }
  void setReadChangeIndex(unsigned long n) { readChangeStart_ = n; }
  std::int32_t isByteOrderSort() const override { return byteOrder_; }
  void setByteOrderSort(int flag) { byteOrder_ = flag; }

  // Records.
  const IString& addRecord(const IString& text);
  const IString& updateRecord(const IString& text);
  const IString& readRecord();
  const IString& readChange();
  // The first selected record; with multiple or extended selection it is
  // deselected, so each comes back once.
  const IString& readSelected();
  // n 0 addresses every record; 0 when record n does not exist. With single
  // selection selecting a record deselects the others.
  int selectRecord(unsigned long n, int select);
  int isRecordSelected() const;
  void setSelectionMode(SELECTION mode) { selection_ = mode; }
  SELECTION selectionMode() const { return selection_; }
  int isMultSelect() const { return selection_ == multiple; }
  int isExtSelect() const { return selection_ == extended; }
  void deleteRecord();
  void deleteAllRecord();
  unsigned long recordCount() const { return static_cast<unsigned long>(records_.size()); }
  int isChanged() const;
  void setChanged();
  // Scrolls record n into view when it exists.
  void scrollRecord(unsigned long n);
  IString fieldTextByRowColumn(unsigned long record, unsigned long column) const;
  int sort(unsigned long column, int ascending);
  // 1 done, 0 an unknown code; IInvalidParameter for a position out of range.
  int setAllowEdit(unsigned long code);

  // Colours; `fore` non-zero the foreground, zero the background. The
  // current column, record or cell (last cell for getCellColorNew) must
  // exist, else IInvalidParameter.
  void setColumnColor(int fore, const IColor& color);
  IColor getColumnColor(int fore) const;
  void setRowColor(int fore, const IColor& color);
  IColor getRowColor(int fore) const;
  void setCellColor(int fore, const IColor& color);
  IColor getCellColor(int fore) const;
  IColor getCellColorNew(int fore) const;

  // The current column's list of values (a value-list column only).
  // appendFldValue answers 1 when the value is refused: a text longer than
  // the column, or a number that does not fit its digits and decimals.
  int appendFldValue(IString value);
  void removeFldValueAt(long position);
  void removeAllFldValues();
  unsigned long getNumOfItems() const;
  IString fldValueAt(unsigned long position) const;

  // Heading lines of the current column (current heading line 1 to 3).
  IString getHeadingText() const;
  void setHeadingText(IString text);

  // Change record written before each recordsChanged: kind 0 added,
  // 1 updated, 2 deleted, 3 all removed, 4 cell edited.
  struct Change {
    unsigned char kind = 0;
    unsigned long record = 0, column = 0;
  };
  const Change& lastChange() const { return change_; }

  // In-place editing of cell (current record, current column).
  void openEdit();
  bool isEditing() const { return editRecord_ != 0; }
  unsigned long editedRecord() const { return editRecord_; }
  unsigned long editedColumn() const { return editColumn_; }
  unsigned long editIndex() const { return editRecord_; }
  unsigned long editColumn() const { return editColumn_; }
  const IString& editorText() const { return editorText_; }
  // Whether the edited column is numeric, and whether the editor's text
  // (stripped) passes its check; a character column always does.
  int isCurrentColumnNumeric() const;
  int isMLEValueValid() const;
  // The 1-based position of the record, or of the grid column, in the
  // order shown; 0 when it is not there.
  unsigned long findRecordNumber(const ASubfileRecord* r) const;
  unsigned long findColumnNumber(const AContainerColumn* c) const;
  // The cell the editor moves to from (record, column) on Tab or Back Tab:
  // the next (previous) column shown that the record lets the user edit,
  // in the order the grid shows the columns, hidden columns skipped, going
  // on with the next (previous) record and wrapping round; Down and Up: the
  // next (previous) record, wrapping round, that lets the user edit the
  // data column (from 1). A start that is no cell changes nothing.
  void nextEditFieldByTabKey(ASubfileRecord*& record, ASubfileColumn*& column) const;
  void nextEditFieldByBackTabKey(ASubfileRecord*& record, ASubfileColumn*& column) const;
  void nextEditFieldByDownKey(ASubfileRecord*& record, int column) const;
  void nextEditFieldByUpKey(ASubfileRecord*& record, int column) const;
  // The editor's text, and whether keys were let through to the editor.
  void setEditorText(const IString& text, bool keysChanged = false) {
    editorText_ = text;
    editorKeysChanged_ = keysChanged;
  }
  // The editor's key; true when consumed. Tab, Back Tab, Up and Down store
  // the text and move on (a refused number stays), Enter stores it (a
  // refused number re-opens it), Escape drops it; the editor re-opens
  // through the re-open request posted to the view's window.
  bool virtualKeyPress(SubfileKey key);
  // The grid's notifications: the editor opened over a cell (refused while
  // another cell is being edited), its text handed over (stored, or refused
  // for a number the column does not take), the editor gone (without a
  // text handed over the cell shows its text again).
  bool beginEdit(ACnrEvent& event) override;
  bool reallocateString(ACnrEvent& event) override;
  bool endEdit(ACnrEvent& event) override;
  // The re-open request: the view opens its editor on that cell.
  bool reopenEdit(IEvent& event) override;
  // The clipboard's text as the open editor takes it, in pasted: a text cell
  // takes it as it is, a numeric cell the number read out of it as out of a
  // typed value (blanks, thousands marks and currency dropped, "CR" or a
  // trailing minus kept as the sign); text with no number in it is refused
  // (pasteRefused). The user's clipboard is never changed. False when no
  // editor is open or the paste is refused.
  bool paste(IString& pasted);
  // Whether paste would refuse the clipboard's text; false with no
  // editor open and for a text cell.
  bool refusesPaste() const;
  // The value-accepted flag of the last edited value.
  int isValueAccepted() const { return accepted_; }
  // After an edit the grid ended itself (the editor lost the focus), the
  // next edit starts from the cell's text again.
  void editEndedNormally() { accepted_ = 1; }

  // With the tab stop enabled the focus the subfile's window receives goes
  // on to the view's grid; not consumed either way.
  void enableTabStop() { tabStop_ = 1; }
  int isTabStop() const { return tabStop_; }
  bool gotFocus(IEvent& event) override;

  // The grid as it is drawn: headings, the vertical separators, the rows
  // (the edited cell framed).
  QImage render(int width, int rowsShown) const;

  // The grid of this subfile as a child of parent, placed at rect:
  // the selection mode's style; headings shown (with their read-only
  // attribute) unless `headings` is 0; `gridValue` the navigation strip's
  // button mask and `gridInt` the grid's column dragging (both handed on
  // unchanged); `gridFlag` whether the grid window takes input; shown
  // when `visible` is 1. The subfile keeps the headings and separators
  // settings and the selection mode.
  std::unique_ptr<AContainerControl> makeGrid(unsigned long id, IWindow* parent, IWindow* owner,
                                              const IRectangle& rect, unsigned long gridValue, SELECTION selection,
                                              int visible, int gridFlag, int headings, int separators, int gridInt);
  // The same settings for the grid showing the subfile now: its selection
  // mode, shown or hidden, gridFlag, its column headings; every column's
  // definition applied again (with headings shown, the columns' separators
  // follow `separators`) and the grid refreshed. Without a grid only the
  // settings are kept.
  void setSubfileAttributes(SELECTION selection, int visible, int gridFlag, int headings, int separators);
  int isHeadings() const { return headings_; }
  int isHeadingSeparators() const { return separators_; }

  // Passed on to the grid showing the subfile (and its navigation strip);
  // without a grid nothing happens and the questions answer 0 (null).
  void changeButtons(unsigned long mask);
  void enableButtonsActivation(int enable);
  int isButtonShown() const;
  void showButtons(int show);
  AGraphicPushButton* getNavButton(unsigned long type) const;
  int isItemHSeparatorVisible() const;
  void showItemHSeparator(int on);
  int isVSeparatorVisible() const;
  void showVerticalSeparator(int on);
  void enableLeadingColSpace(int on);
  void setHeadingColor(int foreground, const IColor& color);
  IColor getHeadingColor(int foreground) const;
  void resetColorToDefault(int area);
  // The colour of area 0 (the background), 1 (the foreground), 2 or 3 (the
  // headings' background and foreground) of the grid showing the subfile.
  void setAreaColor(int area, const IColor& color);
  int isUnderscore() const;
  int isStrikeout() const;
  int isItalic() const;
  int isBold() const;
  unsigned long pointSize() const;
  void setUnderscore(int on);
  void setStrikeout(int on);
  void setPointSize(unsigned long points);
  void setItalic(int on);
  void setBold(int on);
  void resetScrolledColumn();
  // The grid's refresh turned on, and with a non-zero argument the grid
  // repainted; isRepaint answers whether its refresh is on.
  void repaint(int now);
  int isRepaint() const;
  // Scrolls the grid to its column n (from 1).
  void scrollColumn(unsigned long n);

private:
  struct Column;
  AContainerControl* shownGrid() const { return view_ ? view_->grid() : nullptr; }
  ASubfileRecord* record(unsigned long n) const;
  Column* column(unsigned long n) const;
  // The clipboard's text as a paste into the open editor takes it; false
  // when its cell's column refuses it.
  bool clipboardPaste(IString& pasted) const;
  // The columns' numbers after one came or went.
  void renumberColumns();
  static void define(Column& c, const SubfileColumnSpec& spec);
  static int addValue(Column& c, const IString& value);
  void refillSamples();
  void columnsFrom(std::size_t first);
  int columnFlag(int SubfileColumnSpec::*flag) const;
  void setColumnFlag(int SubfileColumnSpec::*flag, int on, unsigned long n);
  void fillRecord(ASubfileRecord& r, const IString& text) const;
  void notify(unsigned char kind, unsigned long record, unsigned long column);
  void changed() const {
    if (view_) view_->subfileChanged();
  }
  void fireOpenEdit(unsigned long record, unsigned long column);
  bool editable(unsigned long record, unsigned long column) const;
  IColor cellColor(int fore, unsigned long record, unsigned long column) const;
  void beginEdit(unsigned long record, unsigned long column);
  bool commitEdit();
  void endEdit(bool handedOver);
  void nextCell(SubfileKey key, unsigned long& record, unsigned long& column) const;
  void reopen(unsigned long record, unsigned long column);
  bool cellOf(const ACnrEvent& event, unsigned long& record, unsigned long& column) const;

  void nextEditField(SubfileKey key, ASubfileRecord*& record, ASubfileColumn*& column) const;
  void nextEditField(SubfileKey key, ASubfileRecord*& record, int column) const;
  IWindow* window_;
  EventRouter* router_;
  partrun::VSubfile* owner_;
  SubfileView* view_ = nullptr;
  std::vector<std::unique_ptr<Column>> columns_;
  std::vector<std::unique_ptr<ASubfileRecord>> records_;
  RowCells<int> columnEditDefaults_ = RowCells<int>(1);  // what a record added next allows
  unsigned long index_ = 0, column_ = 0, headingLine_ = 0, readChangeStart_ = 1, viewColumn_ = 0;
  unsigned long lastRecord_ = 1, lastColumn_ = 1;
  int byteOrder_ = 0;
  SELECTION selection_ = single;
  int headings_ = 1, separators_ = 1;
  IString buffer_;
  Change change_;
  unsigned long editRecord_ = 0, editColumn_ = 0;
  IString editorText_, savedText_;
  bool editorKeysChanged_ = false;
  int accepted_ = 1;
  bool handedOver_ = false;
  int tabStop_ = 0;
  int sampleData_ = 0;
};

}  // namespace controlkit
