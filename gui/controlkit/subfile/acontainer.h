// The subfile grid as a window: a heading band with the column headings,
// the rows of the subfile's records drawn cell by cell below it, the
// navigation strip at the right edge, and a cell editor (a multi-line edit,
// or a combo box for a column with a list of values) laid over the cell
// being edited. The subfile part keeps the records, decides which cell may
// be edited and stores what the user typed; the grid shows them, places the
// editor and hands it the user's keys, clicks and pastes.
#pragma once

#include <QColor>
#include <QFont>
#include <memory>
#include <vector>

#include "gui/controlkit/subfile/subfile.h"
#include "gui/controlkit/subfile/subfiletoolbar.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/idrawnelements.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/ilistboxdraw.h"
#include "platform/classlib/gui/iwindow.h"
#include "platform/win/exports.h"

class QPainter;

namespace controlkit {

class AContainerControl;
class TarsinKeyboardHandler;
class EditWord;
class Validate;

// The order in which the data columns are shown: view position v (from 0)
// shows data column getDataColumn(v).
class PLAT_EXPORT SubfileViewDataMapper {
public:
  SubfileViewDataMapper();
  virtual ~SubfileViewDataMapper() = default;
  // One more column, shown last; answers its number.
  int addColumn();
  int getDataColumn(int view) const;
  int getViewColumn(int data) const;
  void moveRight(int view);
  void moveLeft(int view);
  // Moves data column `data` to view position `view`, the columns between
  // shifting one place toward the gap.
  void mapViewToData(int view, int data);
  int count() const { return count_; }
  // Room for 10 more columns.
  void expandArray();
  int capacity() const { return static_cast<int>(map_.size()); }
private:
  std::vector<int> map_;
  int count_ = 0;
};

// One grid column: heading, widths, alignment, visibility.
class PLAT_EXPORT AContainerColumn {
public:
  enum Alignment { left = 0, centred = 1, right = 2 };
  explicit AContainerColumn(unsigned int number) : number_(number) {}
  virtual ~AContainerColumn() = default;

  unsigned int number() const { return number_; }
  // Line feeds separate the heading's lines; the grid hears the line count.
  void setHeadingText(const IString& text);
  const IString& getHeadingText() const { return heading_; }
  int headingRows() const { return rows_; }
  int maxHdgTextWidth() const { return longest_; }
  unsigned long getColumnDataWidth() const { return dataWidth_; }
  unsigned long getDisplayWidthInPixel() const { return displayWidth_; }
  // The column's colours as stored colour values; -1 (not set) leaves the
  // grid's colours to its cells.
  long getBackColor() const { return backColor_; }
  long getForeColor() const { return foreColor_; }
  void setBackColor(long colour) { backColor_ = colour; }
  void setForeColor(long colour) { foreColor_ = colour; }
  void setDisplayWidthInChar(unsigned long characters);
  void setDisplayWidth(unsigned long pixels);
  void setDisplayWidthInPixel(unsigned long pixels);
  // The width in characters alone (the cells' text is cut to it); the
  // width in pixels stays.
  void setDataWidth(unsigned long characters) { dataWidth_ = characters; }
  // Recomputes the pixel width from the width in characters.
  void sizeChanged();
  // h: 0 left, 1 right, 2 centred; anything else changes nothing.
  void justifyData(int h);
  void justifyHeading(int h);
  int getCellTextAlignment() const { return dataAlign_; }
  int getHeadingTextAlignment() const { return headingAlign_; }
  // The separators showSeparators and hideSeparators name.
  static constexpr unsigned long horizontalSeparator = 1, verticalSeparator = 2;
  void showSeparators() { separators_ = 1, refreshOwner(); }
  void hideSeparators() { separators_ = 0, refreshOwner(); }
  int hasSeparators() const { return separators_; }
  bool isVisible() const { return !hidden_; }
  // Whether the column's data may be updated (a read-only column's not).
  bool enableDataUpdate(int = 1) { dataUpdate_ = 1; return true; }
  bool disableDataUpdate() { dataUpdate_ = 0; return true; }
  bool isDataUpdate() const { return dataUpdate_ != 0; }
  void hide();
  void show(int visible);
  void setOwnerCnr(AContainerControl* owner) { owner_ = owner; }
  AContainerControl* ownerCnr() const { return owner_; }
  // The grid draws every cell and heading in one style: these keep nothing.
  void setDefaultDataStyle(unsigned long) {}
  void setDefaultHeadingStyle(unsigned long) {}
  unsigned long defaultDataStyle() const { return 0; }
  unsigned long defaultHeadingStyle() const { return 0; }

protected:
  void setNumber(unsigned int number) { number_ = number; }

private:
  void refreshOwner();
  unsigned int number_;
  IString heading_;
  int rows_ = 1, longest_ = 0;
  long backColor_ = -1, foreColor_ = -1;
  unsigned long dataWidth_ = 0, displayWidth_ = 0, savedWidth_ = 0;
  AContainerControl* owner_ = nullptr;
  int headingAlign_ = left, dataAlign_ = left;
  int hidden_ = 0, dataUpdate_ = 1, separators_ = 1;
};

// A subfile's column as the grid shows it: its number (from 1, the data
// column) and its definition, which the subfile owns; for a numeric column
// also its zoned-decimal converter, its edit word (with an edit code or an
// edit word; none shows plain digits) and its validity check, which the
// column owns and makes anew from each definition it is given.
class PLAT_EXPORT ASubfileColumn : public AContainerColumn {
public:
  ASubfileColumn(unsigned long n, const SubfileColumnSpec* definition);
  ~ASubfileColumn() override;
  ASubfileColumn(const ASubfileColumn&) = delete;
  ASubfileColumn& operator=(const ASubfileColumn&) = delete;
  unsigned long columnNumber() const { return columnNumber_; }
  // The column's place after columns before it came or went.
  void setColumnNumber(unsigned long n);
  const SubfileColumnSpec* definition() const { return definition_; }
  void setDefinition(const SubfileColumnSpec* definition);
  ZonedDecimal* zonedDecimal() const { return zoned_.get(); }
  EditWord* editWord() const { return editWord_.get(); }
  Validate* validityCheck() const { return check_.get(); }

private:
  unsigned long columnNumber_;
  const SubfileColumnSpec* definition_ = nullptr;
  std::unique_ptr<ZonedDecimal> zoned_;
  std::unique_ptr<EditWord> editWord_;
  std::unique_ptr<Validate> check_;
};

// The band above the rows on which the grid paints the column headings.
class PLAT_EXPORT AHeading : public IWindow {
public:
  AHeading(unsigned long id, IWindow* parent, AContainerControl* grid, const IRectangle& rect);
  int textHeight = 10;
  int overhang = 0;
};

// The cell editor's loss of focus and its pastes. A loss of focus goes to
// lostFocus. A paste the subfile's open cell refuses (a number that does
// not fit its column) is told to the subfile, whose run-time part shows its
// message, and taken: nothing is pasted. Any other paste goes on.
class PLAT_EXPORT EFFocusHandler : public IHandler {
public:
  EFFocusHandler() = default;
  explicit EFFocusHandler(ASubfile* subfile) : subfile_(subfile) {}
  bool dispatchHandlerEvent(IEvent& event) override;

protected:
  virtual bool lostFocus(IControlEvent& event) { (void)event; return false; }

private:
  ASubfile* subfile_ = nullptr;
};

class PLAT_EXPORT AContainerControl : public IWindow, public SubfileView, public IListBoxDrawItemHandler {
public:
  // Style and attribute flags.
  enum Style : unsigned long {
    classDefaultStyle = 0, readOnly = 1, autoPosition = 2, extendedSelection = 4, singleSelection = 8,
    multipleSelection = 16, verifyPointers = 32, noSharedObjects = 64
  };
  enum Attribute : unsigned long { readOnlyTitle = 3, detailsViewTitles = 4 };
  // The menu request a right-button click on the rows sends the grid's
  // owner: first parameter the point in the list (x, y), second the list
  // window.
  static constexpr unsigned long popUpMenuEvent = 0x007B;
  // Window ids of the parts.
  static constexpr unsigned long multiLineEditId = 100, headingId = 103, comboBoxId = 104, toolbarId = 106;

  // The grid of `subfile`, which it watches (the subfile's view) until it
  // is destroyed; the subfile outlives it. `buttons` is the navigation strip's mask; `dragColumns`
  // lets the user resize columns by their heading boundaries.
  AContainerControl(unsigned long id, IWindow* parent, IWindow* owner, ASubfile* subfile, const IRectangle& rect,
                    unsigned long style, unsigned long attribute, unsigned long buttons, int dragColumns = 1);
  ~AContainerControl() override;

  ASubfile* subfile() const { return subfile_; }
  SubfileToolbar* getSubfileToolbar() const { return toolbar_.get(); }
  AHeading* heading() const { return heading_.get(); }
  IWindow* listWindow() const { return list_.get(); }
  SubfileViewDataMapper& mapper() { return mapper_; }
  void subfileChanged() override;
  // The subfile's re-open requests come to the grid window; editCell opens
  // the editor on a cell the subfile may edit (row and column from 0).
  IWindow* editRequestWindow() override { return this; }
  bool editCell(unsigned long row, unsigned long dataColumn) override;
  void focusGrid() override;
  void scrollToRow(unsigned long row) override;
  void showColumn(unsigned long dataColumn, int show) override;
  void columnChanged(unsigned long dataColumn) override;
  SubfileViewDataMapper* columnMapper() override { return &mapper_; }
  unsigned long columnWidth(unsigned long dataColumn) const override { return columnWidthAt(int(dataColumn)); }
  unsigned long setColumnWidth(unsigned long dataColumn, long width) override;
  AContainerControl* grid() override { return this; }

  // Whether the user resizes columns by their heading boundaries.
  int isColumnDragging() const { return dragColumns_; }
  int isHeadingsShown() const { return headingsShown_; }

  // Layout and metrics.
  void layoutChildren();
  IRectangle listRect() const { return listRect_; }
  IRectangle headingRect() const { return headingRect_; }
  IRectangle toolbarRect() const { return toolbarRect_; }
  unsigned long headingHeight() const { return headingHeight_; }
  unsigned long rowHeight() const { return rowHeight_; }
  unsigned long charWidth() const { return charWidth_; }
  unsigned long columnSpacing() const { return columnSpacing_; }
  unsigned long textInset() const { return textInset_; }
  unsigned long leadingColumnSpace() const { return leadingSpace_; }
  unsigned long getRecordSize() const { return recordWidth_; }
  void recalcRecordSize();
  void headingRowChanged(unsigned int rows);
  void showDetailsViewTitles(int show);
  void enableLeadingColSpace(int on);
  void setCharWidthAdj(unsigned long percent);
  unsigned long charWidthAdj() const { return widthAdjustment_; }
  void showItemHSeparator(int on);
  void showVerticalSeparator(int on);
  bool isItemHSeparatorVisible() const { return rowSeparators_; }
  bool isVSeparatorVisible() const { return columnSeparators_; }

  // Geometry in the list's client coordinates.
  long getGridPosAt(int viewPosition) const;
  unsigned long columnWidthAt(int dataColumn) const;
  int columnNumberAt(const IPoint& point) const;  // 1-based view position, 0 none
  int objectIndexAt(const IPoint& point) const;   // 1-based row, 0 none
  IRectangle getCellRect(unsigned long viewPosition, unsigned long row) const;
  unsigned long numberOfVisibleRecords() const;
  IRectangle listClientRect() const;
  bool isPageTop() const { return top_ == 0; }
  bool isPageEnd() const;
  unsigned long top() const { return top_; }
  long horizontalOffset() const { return hOffset_; }
  // Makes `row` (from 0) the top row, within what the rows allow.
  void setTop(long row);
  // Scrolls so that the view position's column starts at the left edge
  // and keeps it as the scrolled column (-1 after resetScrolledColumn).
  void scrollToColumn(unsigned long viewPosition);
  long scrolledColumn() const { return scrolledColumn_; }
  void resetScrolledColumn() { scrolledColumn_ = -1; }
  // Container operations this grid keeps only as interface: they do
  // nothing and answer true, the rectangles are empty.
  bool isRefreshOn() const { return true; }
  bool setRefreshOn(int) { return true; }
  bool enableDrawBackground(int) { return true; }
  bool enableDrawItem() { return true; }
  bool setDeleteObjectsOnClose() { return true; }
  bool setDeleteColumnsOnClose() { return true; }
  bool showDetailsView() { return true; }
  IRectangle detailsViewPortOnWindow(int) const { return IRectangle(); }
  IRectangle detailObjectRectangle(const AContainerObject*, const AContainerColumn*) const { return IRectangle(); }
  // Moves the view by pixels (down and right positive, whole rows at a
  // time downward); the next page-top or page-end the keys would report is
  // not reported, since the program moved the rows itself.
  void scroll(long dy, long dx);
  void scrollIfOutOfBoundary(unsigned long row, unsigned long dataColumn);

  // The visible columns in view order: the next one's width (reset: from
  // the first), 0 when none is left; getNextDspColIdx its view position.
  unsigned long getNextDspWidth(int reset);
  int getNextDspColIdx() const { return displayCursor_ - 1; }
  // The grid height that shows the whole rows that fit now.
  unsigned long integralHeight() const;

  // The platform handles of the parts; 0 for a navigation button that is
  // absent (the strip's button index names it).
  IWindowHandle listBoxHandle() const { return list_->handle(); }
  IWindowHandle headingHandle() const { return heading_->handle(); }
  IWindowHandle toolbarHandle() const { return toolbar_->handle(); }
  IWindowHandle navButtonHandle() const;

  // Rows and columns (indexes from 0; rows in display order).
  unsigned long objectCount() const { return subfile_->recordCount(); }
  AContainerObject* objectAt(unsigned long index) const { return subfile_->recordAt(index + 1); }
  long getIndexOfObject(const AContainerObject* row) const;
  unsigned long columnCount() const { return static_cast<unsigned long>(columns_.size()); }
  AContainerColumn* columnAt(unsigned long index) const;
  // The data index of the column, -1 when it is none of the grid's.
  long getIndexOfCol(const AContainerColumn* column) const;
  unsigned long caretIndex() const { return caret_; }
  // The 1-based indexes of the selected rows, six digits each.
  IString selectionList() const;
  // A null row selects or deselects them all; 0 when the row is not here.
  int setSelected(const AContainerObject* row, int select);
  bool isSelected(const AContainerObject* row) const;
  unsigned long numberOfSelections() const;
  // The first selected row (from 0), -1 none.
  long selection() const;
  // Makes the row the top one; false when it is not here.
  bool scrollToObject(const AContainerObject* row);
  // The list's selection switches: multiple selection off (extended
  // selection stays as it was), multiple selection on, extended selection
  // on; extended selection wins over multiple. Each answers true.
  bool setSingleSelection();
  bool setMultipleSelection();
  bool setExtendedSelection();

  // Walks the rows in display order; changing the rows invalidates nothing,
  // but isValid compares with the rows there are now.
  class PLAT_EXPORT ObjectCursor {
  public:
    explicit ObjectCursor(const AContainerControl& grid) : grid_(grid) {}
    bool first() { return moveTo(0); }
    bool last() { return moveTo(static_cast<long>(grid_.objectCount()) - 1); }
    bool next() { return index_ == -1 ? first() : moveTo(index_ + 1); }
    bool previous() { return index_ == -1 ? last() : moveTo(index_ - 1); }
    void setCurrent(const AContainerObject* row);
    bool isValid() const { return index_ != -1 && index_ < static_cast<long>(grid_.objectCount()); }
    AContainerObject* current() const { return isValid() ? grid_.objectAt(static_cast<unsigned long>(index_)) : nullptr; }
    void invalidate() { index_ = -1; }
  private:
    bool moveTo(long index);
    const AContainerControl& grid_;
    long index_ = -1;
  };
  // Walks the columns in the order they were added (positions from 1).
  class PLAT_EXPORT ColumnCursor {
  public:
    explicit ColumnCursor(const AContainerControl& grid) : grid_(grid) {}
    bool first() { return moveTo(1); }
    bool last() { return moveTo(static_cast<long>(grid_.columnCount())); }
    bool next() { return position_ == -1 ? first() : moveTo(position_ + 1); }
    bool previous() { return position_ == -1 ? last() : moveTo(position_ - 1); }
    void setCurrent(const AContainerColumn* column);
    bool isValid() const { return position_ >= 1 && position_ <= static_cast<long>(grid_.columnCount()); }
    AContainerColumn* current() const {
      return isValid() ? grid_.columnAt(static_cast<unsigned long>(position_ - 1)) : nullptr;
    }
    long currentIndex() const { return position_; }
    void invalidate() { position_ = -1; }
  private:
    bool moveTo(long position);
    const AContainerControl& grid_;
    long position_ = -1;
  };

  // Sorting: by the 1-based data column; a heading click sorts by the
  // column clicked, ascending first and the other way on the next click.
  void sort(int dataColumn, int ascending);
  int sortColumn() const { return sortColumn_; }
  int sortAscending() const { return sortAscending_; }

  // Clicks and editing: a plain click selects the row; a click with Ctrl
  // held, or a double-click, opens the editor on the cell.
  // The row that has the list's caret, from 1.
  int getListFocusIdx() const { return static_cast<int>(caret_) + 1; }
  int listViewIndexClicked() const { return clickedRow_; }
  int listViewColumnClicked() const { return clickedColumn_; }
  void resetListViewClickedIndexColumn() { clickedRow_ = clickedColumn_ = 0; }
  int pressedHeadingColumn() const { return pressedColumn_; }
  // Opens the editor on that cell (from 0); 1 opened, 0 refused.
  int editObject(unsigned long row, unsigned long dataColumn);
  // Places, fills and shows the cell editor over data column `column` of
  // row `row` (both from 0), the rows shown from `topIndex` on: a combo box
  // for a column of listed values, else the line editor; it starts from
  // the cell's text, or from the value the subfile refused.
  void handleOpenEdit(int column, int row, int topIndex);
  // The text the row (from 0) holds for the data column; the row becomes
  // the fetched row, whose edit hands its text back (none: the empty text).
  IString getFieldTextAt(int column, int row);
  // Closes the open edit: the text goes to the subfile unless cancelled.
  int endOpenEdit(int cancel);
  bool isEditing() const { return editing_; }
  // 1 multi-line edit, 2 combo box, 0 no edit open; the editor while open.
  int currentEditCtrlType() const { return editing_ ? editKind_ : 0; }
  IControl* currentEditCtrl() const { return editing_ ? current_ : nullptr; }
  IRectangle editorRect() const { return editorRect_; }
  int getCurrentEditedRowIndex() const { return editRow_; }
  int getCurrentEditedColumnIndex() const { return editColumn_; }
  // The row and column of the open or last edit.
  AContainerObject* currentEditObject() const { return editObject_; }
  AContainerColumn* currentEditColumn() const { return editColumnObject_; }
  // Closes an open edit, handing its text over; 0 when none was open. The
  // subfile's value-accepted flag stays as the hand-over set it, so a value
  // refused here re-opens with the text typed.
  int closeEdit() {
    if (!editing_) return 0;
    normalEnd_ = 0;
    return endOpenEdit(0);
  }

  // Colours and fonts.
  IColor foregroundColor() const;
  IColor backgroundColor() const;
  AContainerControl& setForegroundColor(const IColor& color) override;
  AContainerControl& setBackgroundColor(const IColor& color) override;
  AContainerControl& resetForegroundColor();
  AContainerControl& resetBackgroundColor();
  IColor getHeadingColor(int foreground) const;
  void setHeadingColor(int foreground, const IColor& color);
  void resetColorToDefault(int area);
  // 1 the heading font, 2 the data font.
  void setFontArea(int area) { fontArea_ = area; }
  int getFontArea() const { return fontArea_; }
  const QFont& dataFont() const { return dataFont_; }
  const QFont& headingFont() const { return headingFont_; }
  void setBold(int on);
  void setItalic(int on);
  void setUnderscore(int on);
  void setPointSize(unsigned long points);
  void setStrikeout(int on);
  // A font of that face with the data font's size and styles, in the
  // current area.
  void setName(const IString& face);
  int isBold() const { return currentFont().bold() ? 1 : 0; }
  int isItalic() const { return currentFont().italic() ? 1 : 0; }
  int isStrikeout() const { return currentFont().strikeOut() ? 1 : 0; }
  // The data font's point size, and the width of "a" in it.
  unsigned long pointSize() const { return static_cast<unsigned long>(dataFont_.pointSize()); }
  unsigned long avgCharWidth() const;
  int isUnderscore() const { return currentFont().underline() ? 1 : 0; }
  int isDefaultFont(int area) const { return area == 2 ? dataFontDefault_ : headingFontDefault_; }
  // Marks the data font (area 2) or the heading font (any other area) as
  // not the default; the font stays as it is.
  void setNonDefaultFont(int area) { (area == 2 ? dataFontDefault_ : headingFontDefault_) = 0; }
  void resetFont(int area);
  // Area 1 the heading font, any other the data font; the default marks
  // stay as they are.
  void setFont(const IFont& font, int area);
  // The font of the current font area.
  IFont getCurFont(int = 0) const;

  // A click of the right mouse button on the rows (its release): the grid
  // has no menu of its own; the request goes on to the grid's owner as
  // popUpMenuEvent, whose handler may show its pop-up menu there. An open
  // edit ends first. Answers false.
  bool makePopUpMenu(IMouseClickEvent& event);

  // The cells the rows' window shows now, as drawn elements ("cell", the
  // text shown, the cell's place in the rows' window, record and data
  // column from 1), for the UI script player; empty cells are left out.
  std::vector<IDrawnElement> shownCells() const;

  // The rows are the items of an owner-drawn list: every item is the
  // record's width wide and a row high; an item is drawn as the event
  // says, selected or not selected (an item without its row is not drawn).
  bool setItemSize(IListBoxSizeItemEvent& event) override;
  bool drawItem(IListBoxDrawItemEvent& event) override;
  bool selectItem(IListBoxDrawItemEvent& event) override;
  bool deselectItem(IListBoxDrawItemEvent& event) override;
  // One row (index from 0) on a drawing surface, its rectangle moved left
  // by the leading column space: the cells, then the grid lines. 0 when
  // the list has no rows.
  int drawItem(IPresSpaceHandle ps, IRectangle& rect, int index, AContainerObject* row, int selected);
  // The row's background across the record's width, and every visible cell.
  void displayItemTextAt(IPresSpaceHandle ps, IRectangle& rect, AContainerObject* row, int index, int selected);
  // With row separators, a line under every row place of the list.
  void drawItemHSeparator(IPresSpaceHandle ps);
  // The background below the last row, then the lines between the columns.
  // Where the vertical grid lines stand, in the list's coordinates (none
  // without the separators flag).
  std::vector<int> verticalGridLines() const;
  void drawVerticalGrid(IPresSpaceHandle ps);
  void cleanUpLastDraw(IPresSpaceHandle ps);
  // The heading band: asks for its repaint (answers 0), or paints it on a
  // surface (1 when headings are shown over columns).
  int refreshHeading();
  int refreshHeading(IPresSpaceHandle ps);
  void displayHeadingColText(IPresSpaceHandle ps, IRectangle& rect);
  // While headings are shown, a line from (x, y) `length` long.
  void drawColHSeparator(IPresSpaceHandle ps, int x, int y, unsigned long length);
  // The list's paint: the rows' band, each row shown through drawItem.
  void paintList(QPainter& painter, const IRectangle& area);
  // Every paint of the list, before its rows: the background below the
  // last row and the lines between the columns (drawVerticalGrid).
  void listPaintWindow(IPaintEvent& event);

protected:
  // The navigation events nobody handled: the grid moves through its rows,
  // or sorts by the selected column.
  bool defaultProcessing(IEvent& event) override;

private:
  class ListHandlers;
  class EditorHandlers;
  class AGridDragHandler;
  class APageHandler;
  class AListPaintHandler;
  friend class ListHandlers;
  friend class EditorHandlers;
  friend class AGridDragHandler;
  friend class APageHandler;
  friend class AListPaintHandler;

  QFont& currentFont() { return fontArea_ == 1 ? headingFont_ : dataFont_; }
  const QFont& currentFont() const { return fontArea_ == 1 ? headingFont_ : dataFont_; }
  void fontChanged(int area);
  void updateTextMetrics();
  void syncColumns();
  void sizeColumn(unsigned long dataColumn, long width);
  unsigned long naturalWidth(unsigned long dataColumn) const;
  IString cellText(const ASubfileRecord& r, std::size_t dataColumn) const;
  void applyColumnSpec(unsigned long dataColumn);
  void syncScrollBars();
  void repaint();
  // The combo box editor's list: the column's values, stripped, empty ones left out.
  void loadCombxList(ASubfileColumn* column);
  void hideEditor();
  void placeEditor(unsigned long topIndex);
  IString editorText() const;
  bool editorKey(IKeyboardEvent& event);
  bool editorLostFocus();
  bool pasteIntoEditor();
  bool listClicked(IMouseClickEvent& event);
  bool listKey(IKeyboardEvent& event);
  bool listCharacter(IKeyboardEvent& event);
  // Tells the grid window, as a list tells its owner, of a selection the
  // user made or of the enter action (IControlEvent::select or ::enter).
  void notifyList(unsigned short code);
  void moveCaret(long row);
  // Scrolls just enough to show the row (from 0).
  void showRow(unsigned long row);
  QColor rowColor(const ASubfileRecord& r, unsigned long column, int fore) const;
  bool drawRow(IListBoxDrawItemEvent& event, int selected);
  template <class F> void walkShownColumns(int x, F f) const;
  void drawDragLine(IPresSpaceHandle ps, long height);
  long headingOffset_ = 0;  // the scroll offset the headings were last painted at

  ASubfile* subfile_;
  // Cleared by closeEdit for the one edit end it causes.
  int normalEnd_ = 1;
  IWindow* owner_;
  unsigned long style_, attribute_;
  SubfileViewDataMapper mapper_;
  // The subfile's columns, which the subfile owns, in data order.
  std::vector<AContainerColumn*> columns_;
  std::unique_ptr<AHeading> heading_;
  std::unique_ptr<IWindow> list_;
  std::unique_ptr<SubfileToolbar> toolbar_;
  std::unique_ptr<IMultiLineEdit> lineEditor_;
  std::unique_ptr<IComboBox> comboEditor_;
  std::unique_ptr<ListHandlers> listHandlers_;
  std::unique_ptr<EditorHandlers> editorHandlers_;
  // The host keyboard rules of the column under the line editor.
  std::unique_ptr<TarsinKeyboardHandler> editRules_;
  void dropEditRules();
  std::unique_ptr<AGridDragHandler> dragHandler_;
  std::unique_ptr<APageHandler> pageHandler_;
  std::unique_ptr<AListPaintHandler> listPaintHandler_;
  IControl* current_ = nullptr;
  QFont dataFont_, headingFont_;
  int dataFontDefault_ = 1, headingFontDefault_ = 1, fontArea_ = 2;
  unsigned long charWidth_ = 8, dataFontHeight_ = 16, rowHeight_ = 16;
  unsigned long headingRows_ = 1, headingHeight_ = 3;
  unsigned long columnSpacing_ = 24, textInset_ = 12, leadingSpace_ = 8, widthAdjustment_ = 100;
  unsigned long recordWidth_ = 0;
  int headingsShown_;
  int leadingFlag_ = 1, columnSeparators_ = 1, rowSeparators_ = 0;
  IRectangle headingRect_, listRect_, toolbarRect_, editorRect_;
  QColor background_, foreground_, headingBackground_, headingForeground_, selection_, selectionText_;
  unsigned long top_ = 0, caret_ = 0, anchor_ = 0;
  long hOffset_ = 0;
  int editing_ = 0, editKind_ = 0, editRow_ = -1, editColumn_ = -1;
  int ending_ = 0, destroying_ = 0, suppressPageEvent_ = 0;
  int clickedRow_ = 0, clickedColumn_ = 0, pressedColumn_ = -1, displayCursor_ = 0;
  AContainerObject* editObject_ = nullptr;
  AContainerObject* fetchedRow_ = nullptr;
  AContainerColumn* editColumnObject_ = nullptr;
  int sortColumn_ = 0, sortAscending_ = 1;
  int multipleSelection_ = 0, extendedSelection_ = 0;
  int dragColumns_;
  long scrolledColumn_ = -1;
};

}  // namespace controlkit
