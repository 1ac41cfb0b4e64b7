// The common controls and canvases. A control tells its owner (the parent
// when no owner is given, and so on up) of what the user did through command
// events: a push button gives a command, the other controls give
// notifications that the select and edit handlers turn into calls.
#pragma once
#include <functional>
#include <vector>

#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/classlib/gui/windows/iwindow.h"
#include "platform/win/exports.h"

class PLAT_EXPORT IControl : public IWindow {
public:
  // The owner of a control is its parent unless another owner is given.
  IWindow* owner() const { return IWindow::owner() ? IWindow::owner() : parent(); }
  // A control that is no tab stop takes the focus by a click only, never
  // by the Tab key.
  IControl& enableTabStop(bool on = true);
  bool isTabStop() const;
  // A tab stop without click focus leaves the focus where it is when it is
  // clicked; the Tab key still reaches it.
  IControl& enableClickFocus(bool on = true);
protected:
  IControl() : IWindow(NoWidget{}) {}
};

// A plain area that holds child windows at the places they were given.
class PLAT_EXPORT ICanvas : public IControl {
public:
  // Style bits: a canvas made without `visible` starts hidden.
  using Style = unsigned long;
  static constexpr Style noStyle = 0, visible = 0x80000000ul;
  static constexpr Style defaultStyle() { return visible; }
  ICanvas(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
          const IRectangle& rect = IRectangle(), Style style = defaultStyle());
};

// A grid of cells, counted from 1. Rows and columns that hold no window and
// have no size of their own are one default cell (10 by 10 pixels unless
// set otherwise before the cells are filled) big.
class PLAT_EXPORT IMultiCellCanvas : public IControl {
public:
  static constexpr long defaultCellWidth = 10, defaultCellHeight = 10;
  IMultiCellCanvas(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
                   const IRectangle& rect = IRectangle());
  IMultiCellCanvas& addToCell(IWindow* window, unsigned long column, unsigned long row,
                              unsigned long columnCount = 1, unsigned long rowCount = 1);
  IMultiCellCanvas& removeFromCell(IWindow* window);
  IMultiCellCanvas& setColumnWidth(unsigned long column, unsigned long width,
                                   bool expandable = false);
  IMultiCellCanvas& setRowHeight(unsigned long row, unsigned long height, bool expandable = false);
  ISize defaultCell() const;
  // The size of an empty cell of this canvas, for the rows and columns that
  // are filled after it.
  IMultiCellCanvas& setDefaultCell(const ISize& size);
};

// Windows side by side (vertical bars, the default) or one above the other
// (horizontal bars), each window made with the canvas as its parent in the
// order made. The user moves the bars; a window keeps its share of the
// canvas in percent when the canvas changes size.
class PLAT_EXPORT ISplitCanvas : public IControl {
public:
  enum Orientation { verticalSplit, horizontalSplit };
  ISplitCanvas(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
               const IRectangle& rect = IRectangle(), Orientation orientation = verticalSplit);
  // The window's share of the canvas; windows without one share equally
  // what the others leave.
  ISplitCanvas& setSplitWindowPercentage(IWindow* window, unsigned long percentage);
  unsigned long splitWindowPercentage(IWindow* window) const;
  Orientation orientation() const;
};

// A scrolling view of a window larger than the port: the windows made with
// the view port as their parent lie on a view window of the size given,
// which the port scrolls.
class PLAT_EXPORT IViewPort : public IControl {
public:
  IViewPort(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
            const IRectangle& rect = IRectangle());
  IViewPort& setViewWindowSize(const ISize& size);
  ISize viewWindowSize() const;
  // The part of the view window in sight: its top left corner and size.
  IRectangle viewRectangle() const;
  // Scrolls so that the view window's point is the top left corner in sight.
  IViewPort& scrollViewTo(const IPoint& topLeft);
  // Called with the new top left corner in sight whenever the view scrolls.
  IViewPort& onScroll(std::function<void(const IPoint&)> scrolled);
  // How far one step of the scroll bars moves, across and down.
  IViewPort& setScrollIncrements(const ISize& step);
  ISize scrollIncrements() const;
  // The room its scroll bars take when they show: the vertical bar's width
  // and the horizontal bar's height.
  ISize scrollBarExtents() const;
  // A port drawn without its border and background (a strip of controls
  // that scrolls when its room is too narrow shows neither of its own).
  IViewPort& setBorder(bool shown);

private:
  std::function<void(const IPoint&)> scrolled_;
};

class PLAT_EXPORT IStaticText : public IControl {
public:
  enum Alignment { left, center, right };
  IStaticText(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
              const IRectangle& rect = IRectangle(), const IString& text = IString());
  IString text() const override;
  IStaticText& setText(const IString& text) override;
  IStaticText& setAlignment(Alignment alignment);
  // Across (up and down as it was: centred until set), and both.
  enum VerticalAlignment { top, middle, bottom };
  IStaticText& setAlignment(Alignment alignment, VerticalAlignment vertical);
  Alignment alignment() const;
  VerticalAlignment verticalAlignment() const;
  // A thin frame round the text; the window's area filled with its
  // background colour; the text drawn greyed.
  IStaticText& enableFrame(bool on = true);
  IStaticText& enableFillBackground(bool on = true);
  IStaticText& enableHalftone(bool on = true);
  // "&" marks the mnemonic, shown underlined (off: shown as it is); a text
  // too long for one line ends in an ellipsis.
  IStaticText& enableMnemonic(bool on = true);
  bool hasMnemonic() const;
  IStaticText& enableEllipsis(bool on = true);
  bool hasEllipsis() const;
  // Longest text kept (0: no limit); a longer text is cut.
  IStaticText& setLimit(unsigned long limit);
  unsigned long limit() const;
  // More than one line: the text wraps.
  IStaticText& setMultiLine(bool multiLine = true);
  bool isMultiLine() const;
private:
  unsigned long limit_ = 0;
};

// A picture (bitmap) of a resource library, shown at its own size.
class PLAT_EXPORT IBitmapControl : public IControl {
public:
  IBitmapControl(unsigned long id, IWindow* parent, IWindow* owner, const IResourceId& bitmapId,
                 const IRectangle& rect = IRectangle());
  // False when the library is missing or has no such picture (nothing is
  // shown then).
  bool hasPicture() const { return hasPicture_; }
  // The picture's size; 0 by 0 without one.
  ISize pictureSize() const { return size_; }
private:
  bool hasPicture_ = false;
  ISize size_;
};

// An icon: one of the program's resource icons (drawn as the containers
// draw them) or the picture of an image file, shown at 32 by 32 pixels.
class PLAT_EXPORT IIconControl : public IControl {
public:
  IIconControl(unsigned long id, IWindow* parent, IWindow* owner = nullptr, const IRectangle& rect = IRectangle());
  IIconControl& setIcon(unsigned long iconId);
  // False, and the icon as it was, when the file holds no readable image.
  bool setIconFromFile(const IString& fileName);
  // The resource icon shown; 0 while a file's picture is shown.
  unsigned long iconId() const { return iconId_; }

private:
  unsigned long iconId_ = 0;
};

class IComboBox;

class PLAT_EXPORT IEntryField : public IControl {
public:
  IEntryField(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
              const IRectangle& rect = IRectangle());
  // The entry field of a combination box (its child window comboEntryId)
  // as a window of its own, below the box; the box keeps the field, which
  // goes with it. Throws IInvalidRequest for a box without one.
  static constexpr unsigned long comboEntryId = 1001;
  explicit IEntryField(IComboBox& box);
  IString text() const override;
  IEntryField& setText(const IString& text) override;
  IEntryField& setLimit(unsigned long limit);
  unsigned long limit() const;
  IEntryField& setReadOnly(bool readOnly = true);
  bool isReadOnly() const;
  // A field for a password: what is typed shows as placeholders.
  IEntryField& setUnreadable(bool unreadable = true);
  bool isUnreadable() const;
  // A field without auto scroll takes no more typed text than its width
  // shows; a text the program sets is shown whole.
  IEntryField& enableAutoScroll(bool on = true);
  bool isAutoScroll() const;
  // A field that shows its letters in capitals: those typed and those of a
  // text the program sets.
  IEntryField& setUpperCase(bool on = true);
  bool isUpperCase() const;
  // The field's border.
  IEntryField& enableBorder(bool on = true);
  bool hasBorder() const;
  // A field that keeps its selection, and shows it, when it loses the
  // focus (else the selection goes with the focus).
  IEntryField& enableSelectionKept(bool on = true);
  bool isSelectionKept() const;
  unsigned long cursorPosition() const;
  IEntryField& setCursorPosition(unsigned long position);
  IEntryField& selectRange(unsigned long start, unsigned long length);
  // Where the selected text starts; -1 when none is selected.
  long selectionStart() const;
  IString selectedText() const;
  // Through the clipboard; clear deletes the selection. A read-only field
  // keeps its text (copy still copies).
  IEntryField& cut();
  IEntryField& copy();
  IEntryField& paste();
  IEntryField& clear();
  // Where the text sits in the field when it is shorter than the field.
  enum Alignment { left, right, center };
  IEntryField& setAlignment(Alignment alignment);
  Alignment alignment() const;
};

class PLAT_EXPORT IMultiLineEdit : public IControl {
public:
  IMultiLineEdit(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
                 const IRectangle& rect = IRectangle());
  IString text() const override;
  IMultiLineEdit& setText(const IString& text) override;
  IMultiLineEdit& addLineAsLast(const IString& line);
  // Adds the text at the end as it is (no line break of its own). A view
  // that shows the end follows it; a view the user scrolled elsewhere stays.
  IMultiLineEdit& addAsLast(const IString& text);
  unsigned long numberOfLines() const;
  IMultiLineEdit& setReadOnly(bool readOnly = true);
  bool isReadOnly() const;
  IMultiLineEdit& setWordWrap(bool wrap = true);
  // The edit's border; Tab moving the focus on instead of typing a tab;
  // the vertical scroll bar never shown, always, or while the text is
  // taller than the edit.
  IMultiLineEdit& enableBorder(bool on = true);
  IMultiLineEdit& setTabsIgnored(bool ignored = true);
  enum ScrollBarShown { never, always, asNeeded };
  IMultiLineEdit& setVerticalScrollBar(ScrollBarShown shown);
  // The most characters the text takes (0: no limit); what goes beyond is
  // cut off as it comes.
  IMultiLineEdit& setLimit(unsigned long limit);
  unsigned long limit() const { return limit_; }
  // The selection: from `start` to `end` (character positions; endOfText
  // for the end), and the text selected now.
  static constexpr unsigned long endOfText = ~0ul;
  IMultiLineEdit& selectRange(unsigned long start, unsigned long end);
  IString selectedText() const;
  // Where the selected text starts; -1 when none is selected.
  long selectionStart() const;

  // Lines, the cursor and the edit operations (imultilineedit.cpp). Lines
  // and character positions count from 0.
  // Replaces the text of the line; a line past the last is added after it.
  IMultiLineEdit& setLineText(unsigned long line, const IString& text);
  // Inserts the text before the character at the position (at the end for
  // a position past it).
  IMultiLineEdit& insertText(unsigned long position, const IString& text);
  unsigned long cursorPosition() const;
  IMultiLineEdit& setCursorPosition(unsigned long position);
  // The first line in sight, and the line that holds the cursor; setting
  // the cursor's line puts the cursor at its start (the end of the text for
  // a line past the last).
  unsigned long topLine() const;
  IMultiLineEdit& setTopLine(unsigned long line);
  unsigned long cursorLine() const;
  IMultiLineEdit& setCursorLine(unsigned long line);
  bool hasSelection() const;
  // Through the clipboard; clear deletes the selection.
  IMultiLineEdit& cut();
  IMultiLineEdit& copy();
  IMultiLineEdit& paste();
  IMultiLineEdit& clear();
  // Takes back the last change the user or an edit operation made.
  IMultiLineEdit& undo();
  bool isUndoable() const;

private:
  void keepLimit();
  unsigned long limit_ = 0;
};

class PLAT_EXPORT IPushButton : public IControl {
public:
  IPushButton(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
              const IRectangle& rect = IRectangle(), const IString& text = IString());
  // The text as given ("~" marking the mnemonic); the window shows it in
  // its own form.
  IString text() const override;
  IPushButton& setText(const IString& text) override;
  // As if the user pressed it.
  IPushButton& click();
  // A help button takes no focus, and pressing it (after its command has
  // gone to the owner) shows the help for the active window through the
  // help window of its frame.
  IPushButton& setHelpButton(bool help = true);
  bool isHelpButton() const { return helpButton_; }
  // The default button of its frame: Enter presses it while it has the
  // focus, and in a dialog also when no other control takes the key.
  IPushButton& setDefault(bool isDefault = true);
  bool isDefault() const;
  // A button without its border draws its face flat.
  IPushButton& enableBorder(bool border = true);
  bool hasBorder() const;
  // A bitmap button: the picture shows in place of the text (kept as the
  // button's name). A library without the bitmap leaves the text showing.
  IPushButton& setBitmap(const IResourceId& bitmapId);
  bool hasBitmap() const;

private:
  bool helpButton_ = false;
};

class PLAT_EXPORT IRadioButton : public IControl {
public:
  // Radio buttons with the same parent and the same group number form one
  // group: selecting one deselects the others. Every button starts in
  // group 0.
  IRadioButton(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
               const IRectangle& rect = IRectangle(), const IString& text = IString());
  IString text() const override;
  IRadioButton& setText(const IString& text) override;
  IRadioButton& select(bool selected = true);
  IRadioButton& deselect() { return select(false); }
  bool isSelected() const;
  IRadioButton& click();
  // Moves the button into another group of its parent; a selected button
  // stays selected and deselects the selected one of its new group.
  IRadioButton& setGroup(unsigned long group);
  unsigned long group() const { return group_; }

private:
  unsigned long group_ = 0;
};

class PLAT_EXPORT ICheckBox : public IControl {
public:
  ICheckBox(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
            const IRectangle& rect = IRectangle(), const IString& text = IString());
  IString text() const override;
  ICheckBox& setText(const IString& text) override;
  ICheckBox& select(bool selected = true);
  ICheckBox& deselect() { return select(false); }
  bool isSelected() const;
  ICheckBox& click();
  // A box of three states: a click goes on from checked to half-checked
  // (which counts as not selected) before it clears the box.
  ICheckBox& enableThreeStates(bool on = true);
  bool hasThreeStates() const;
  // A help-enabled box, once the user has clicked it (after the click's
  // notification), shows the help for the active window, as a help button
  // does.
  ICheckBox& enableHelp(bool on = true);
  bool isHelpEnabled() const { return help_; }

private:
  bool help_ = false;
};

// A check box with a third, half-checked state (neither on nor off).
class PLAT_EXPORT I3StateCheckBox : public IControl {
public:
  I3StateCheckBox(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
                  const IRectangle& rect = IRectangle(), const IString& text = IString());
  IString text() const override;
  I3StateCheckBox& setText(const IString& text) override;
  I3StateCheckBox& select(bool selected = true);
  I3StateCheckBox& setHalftone();
  bool isSelected() const;
  bool isHalftone() const;
  I3StateCheckBox& click();
};

class PLAT_EXPORT IGroupBox : public IControl {
public:
  IGroupBox(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
            const IRectangle& rect = IRectangle(), const IString& text = IString());
  IString text() const override;
  IGroupBox& setText(const IString& text) override;
};

// A rectangular outline drawn in the window's foreground colour round an
// inside that shows its parent; it takes no input. Its style: a second
// outline inside the first, a line two pixels wide, a shadow below and to
// the right, rounded corners.
class PLAT_EXPORT IOutlineBox : public IControl {
public:
  using Style = unsigned long;
  static constexpr Style kInner = 0x0001, kThick = 0x0002, kShadow = 0x0004, kRounded = 0x0008;
  IOutlineBox(unsigned long id, IWindow* parent, IWindow* owner = nullptr, const IRectangle& rect = IRectangle(),
              Style style = 0);
  Style outlineStyle() const;
};

// Shared list operations of list boxes and combination boxes.
class PLAT_EXPORT IBaseListControl : public IControl {
public:
  static constexpr unsigned long notFound = 0xFFFFFFFFul;
  unsigned long addAsLast(const IString& text);
  unsigned long addAsFirst(const IString& text);
  unsigned long add(unsigned long index, const IString& text);
  // Self-ordering adds: the item goes after the last item whose text is not
  // above (ascending) or not below (descending) its own, by character
  // codes; the index where it landed.
  unsigned long addAscending(const IString& text);
  unsigned long addDescending(const IString& text);
  IBaseListControl& remove(unsigned long index);
  IBaseListControl& removeAll();
  unsigned long count() const;
  IString itemText(unsigned long index) const;
  IBaseListControl& setItemText(unsigned long index, const IString& text);
  // The item's picture: the bitmap of the id in the user resource library
  // (none when it has no such bitmap); 0 takes the picture away.
  IBaseListControl& setItemBitmap(unsigned long index, unsigned long bitmapId);
  // Selecting an item notifies the owner as the user's choice would.
  IBaseListControl& select(unsigned long index, bool selected = true);
  // The height in pixels of one item as the list draws it, and the height
  // of the place the items are drawn in.
  unsigned long itemHeight() const;
  unsigned long itemAreaHeight() const;
  IBaseListControl& deselectAll();
  bool isSelected(unsigned long index) const;
  // The selected item, or notFound.
  unsigned long selection() const;
  // The first item from startIndex whose text equals text, or notFound.
  unsigned long locateText(const IString& text, bool caseSensitive = true,
                           unsigned long startIndex = 0) const;
};

class PLAT_EXPORT IListBox : public IBaseListControl {
public:
  IListBox(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
           const IRectangle& rect = IRectangle());
  // The user confirms an item (double click or Enter): an enter notification.
  IListBox& enterItem(unsigned long index);
  // Several items selected at once (select adds to the selection); one
  // only while off (the default).
  IListBox& setMultipleSelection(bool on = true);
  // A click selects one item, with Shift a range and with Ctrl one more
  // (select adds to the selection); off: one only.
  IListBox& setExtendedSelection(bool on = true);
  // The horizontal scroll bar, shown while an item is wider than the list.
  IListBox& enableHorizontalScroll(bool on = true);
  // The width the items span, in pixels: the list scrolls across it while
  // it is narrower (0, the default: as wide as the first item).
  IListBox& setHorizontalExtent(unsigned long pixels);
  // Tabs in the items' texts stop every so many dialog units (a quarter of
  // the list font's mean letter width each); 0 the default stops. The
  // distance in pixels, 0 while the default stops stand.
  IListBox& setTabStops(unsigned long dialogUnits);
  unsigned long tabStopPixels() const;
  // The item under a point of the list's inside (its pointer events'
  // coordinates), notFound where there is none (icontrolops.cpp).
  unsigned long itemAt(const IPoint& point) const;
  // The first item in sight, and scrolling an item to the top.
  unsigned long topIndex() const;
  IListBox& setTopIndex(unsigned long index);
};

class PLAT_EXPORT IComboBox : public IBaseListControl {
public:
  enum Kind { simple, dropDown, readOnlyDropDown };
  IComboBox(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
            const IRectangle& rect = IRectangle(), Kind kind = dropDown);
  // The text of the entry field.
  IString text() const override;
  IComboBox& setText(const IString& text) override;
  IComboBox& setLimit(unsigned long limit);
  unsigned long cursorPosition() const;
  IComboBox& setCursorPosition(unsigned long position);
  // The entry field's selection (nothing for a box without one).
  IComboBox& selectRange(unsigned long start, unsigned long length);
  IString selectedText() const;
  // The user presses Enter in the entry field: an enter notification.
  IComboBox& enter();
  // A read-only entry field takes no typing; the list still chooses.
  IComboBox& setEntryReadOnly(bool on);
  bool isEntryReadOnly() const;
  // Opens the list as the user's click on the arrow does: the owner gets a
  // listShown notification first (a simple box shows its list always and
  // never tells).
  IComboBox& showList();
  Kind kind() const;
  // How many items the open list shows at most; a list of whole items
  // (integral height) shows as many as fit in the place of its window.
  IComboBox& setIntegralHeight(bool on);
  bool isIntegralHeight() const;
  // The entry field's text limit; 0 without a limit or an entry field.
  unsigned long limit() const;
  // The open list shows the item first (nothing for an item not there).
  IComboBox& setTopItem(unsigned long index);
  // A box with field exit takes the focus that a field exit hands on.
  IComboBox& setFieldExit(bool on);
  bool isFieldExit() const;
  // The field exit from this box: the first following window of the tab
  // order that is an entry field, or a combination box with field exit,
  // gets the focus. False when none follows.
  bool moveFocusToNextField();
};

class PLAT_EXPORT ISpinButton : public IControl {
public:
  ISpinButton(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
              const IRectangle& rect = IRectangle());
  ISpinButton& setRange(long lower, long upper);
  long lower() const;
  long upper() const;
  long value() const;
  ISpinButton& spinTo(long value);
  // Shows the value even outside the range: the field widens to take it
  // (the arrows still stop at the range's limits) until the next setRange.
  ISpinButton& spinToUnchecked(long value);
  // Values the user may type beyond the range (the arrows still stop at
  // its limits), so that a page can name the bad value instead of having
  // it changed behind the user's back. Off (lowest = highest = 0): the
  // range bounds what can be typed too.
  ISpinButton& setTypedRange(long lowest, long highest);
  // The arrows stay live at the limits: a step there keeps the value and
  // is still told (spinUp, spinDown), so that the owner can answer it.
  ISpinButton& setArrowsPastLimits(bool on);
  // How many characters the user may type into the field (0: no limit).
  ISpinButton& setLimit(unsigned long limit);
  unsigned long limit() const;
  // The value lies within lower() to upper().
  bool isInRange() const;
  // A read-only field takes no typing; the arrows still spin (icontrolops.cpp).
  ISpinButton& setReadOnly(bool readOnly = true);
  bool isReadOnly() const;
  enum Alignment { left, centered, right };
  ISpinButton& setAlignment(Alignment alignment);
  Alignment alignment() const;
};

// Two arrows, one above the other, without a field of their own: a press
// of the upper arrow tells the owner spinUp, of the lower one spinDown
// (the notifications of a spin button's arrows), which a spin handler
// takes.
class PLAT_EXPORT IUpDown : public IControl {
public:
  enum Arrow { upArrow, downArrow };
  IUpDown(unsigned long id, IWindow* parent, IWindow* owner = nullptr, const IRectangle& rect = IRectangle());
  // As if the user pressed the arrow.
  IUpDown& press(Arrow arrow);
};

// A spin button that spins through a list of texts (from position 0); its
// field may also be given a text of its own.
class PLAT_EXPORT ITextSpinButton : public IControl {
public:
  ITextSpinButton(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
                  const IRectangle& rect = IRectangle());
  IString text() const override;
  ITextSpinButton& setText(const IString& text) override;
  ITextSpinButton& addText(const IString& text);
  unsigned long count() const;
  IString textAt(unsigned long position) const;
  // Takes the text at `position` out of the list; false (nothing changed)
  // when there is none.
  bool removeTextAt(unsigned long position);
  ITextSpinButton& removeAll();
  // Shows the text at `position` (the last one for a position past it).
  ITextSpinButton& spinToPosition(unsigned long position);
  unsigned long currentPosition() const;
  ITextSpinButton& setReadOnly(bool readOnly = true);
  bool isReadOnly() const;
  enum Alignment { left, centered, right };
  ITextSpinButton& setAlignment(Alignment alignment);
  Alignment alignment() const;
};

class PLAT_EXPORT ISlider : public IControl {
public:
  ISlider(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
          const IRectangle& rect = IRectangle(), unsigned long numberOfTicks = 11);
  unsigned long numberOfTicks() const;
  unsigned long armTickOffset() const;
  ISlider& moveArmToTick(unsigned long tick);
  // A text written under the tick (counted from 0); an empty text takes
  // the tick's text away.
  ISlider& setTickText(unsigned long tick, const IString& text);
  IString tickText(unsigned long tick) const;
  // The pixels each increment takes at least (0 at first: the scale spans
  // the window): a window too short for them grows to what they need.
  ISlider& setIncrementSpacing(unsigned long pixels);
  unsigned long incrementSpacing() const;
};

// A scroll bar: a scroll box moving over a range of positions; the visible
// item count is the box's size and its page step, a line step is 1.
class PLAT_EXPORT IScrollBar : public IControl {
public:
  IScrollBar(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect, bool vertical,
             unsigned long rangeEnd, unsigned long visibleCount, unsigned long position = 1);
  bool isVertical() const;
  // The range runs from `first` to `last`; the position is kept within it.
  IScrollBar& setScrollableRange(unsigned long first, unsigned long last);
  unsigned long rangeFirst() const;
  unsigned long rangeLast() const;
  IScrollBar& setVisibleCount(unsigned long count);
  unsigned long visibleCount() const;
  unsigned long pageStep() const { return visibleCount(); }
  IScrollBar& moveScrollBoxTo(unsigned long position);
  unsigned long scrollBoxPosition() const;
  // A tab stop takes the focus by the Tab key and a click; otherwise the
  // bar takes no focus.
  IScrollBar& enableTabStop(bool on = true);
  bool isTabStop() const;
};

class PLAT_EXPORT IProgressIndicator : public IControl {
public:
  IProgressIndicator(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
                     const IRectangle& rect = IRectangle(), unsigned long maximum = 100);
  IProgressIndicator& setMaximum(unsigned long maximum);
  unsigned long maximum() const;
  IProgressIndicator& setValue(unsigned long value);
  unsigned long value() const;
};

// Pages with tabs, counted from 0. Turning to a page notifies the owner with
// a select notification.
class PLAT_EXPORT INotebook : public IControl {
public:
  // The attribute bits of a page's settings: its status line, its size
  // following the notebook's, and the kind of its tab (a page without
  // either tab kind has none).
  static constexpr unsigned long kPageStatusTextOn = 0x0001;
  static constexpr unsigned long kPageMajorTab = 0x0040;
  static constexpr unsigned long kPageMinorTab = 0x0080;
  static constexpr unsigned long kPageAutoSize = 0x0100;
  struct PageSettings {
    IString tabText;
    IString statusText;
    unsigned long attributes = kPageMajorTab;
  };
  INotebook(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
            const IRectangle& rect = IRectangle());
  // The page window shows on the page; without one the page is empty.
  unsigned long addLastPage(const PageSettings& settings, IWindow* page = nullptr);
  // Inserts a page before the page at index (at the end for an index past
  // the last); the new page's index.
  unsigned long insertPage(unsigned long index, const PageSettings& settings, IWindow* page = nullptr);
  INotebook& setPageWindow(unsigned long index, IWindow* page);
  IWindow* pageWindow(unsigned long index) const;
  INotebook& removePage(unsigned long index);
  unsigned long totalPages() const;
  INotebook& turnToPage(unsigned long index);
  unsigned long topPage() const;
  IString tabText(unsigned long index) const;
  // The page's status text (shown over its tab); empty: none.
  IString statusText(unsigned long index) const;
  INotebook& setTabText(unsigned long index, const IString& text);
  // False for a page whose settings gave it neither kind of tab.
  bool hasTab(unsigned long index) const;
  // The picture of a bitmap or icon file beside the tab's text, as high as
  // a line of the notebook's font; an empty name takes it away. False (the
  // tab unchanged) for a file that gives no picture.
  bool setTabImage(unsigned long index, const IString& fileName);
  bool hasTabImage(unsigned long index) const;
  // The size of a notebook whose pages have the size: the tabs and the
  // frame around the page added.
  ISize notebookSizeFor(const ISize& pageSize) const;
  // The size of a page: the notebook's without the tabs and the frame.
  ISize pageSize() const;
  // Keeps the page's window at most this high when the notebook lays out
  // its page (which otherwise fills the page).
  INotebook& limitPageHeight(unsigned long index, long height);
  // A word of the owner's kept with each page (its user data), following
  // the page when others are inserted or removed; null for none.
  INotebook& setPageData(unsigned long index, void* data);
  void* pageData(unsigned long index) const;
  // A disabled page's tab cannot be chosen with the mouse or the keyboard.
  INotebook& enablePage(unsigned long index, bool enabled = true);
  bool isPageEnabled(unsigned long index) const;
  // The tabs' two three-valued settings: the row of tabs at the left (0),
  // in the middle (1) or at the right (2); square (0), rounded (1) or
  // slanted (2) tabs (Qt draws the first two alike). A value above 2
  // changes nothing.
  enum TabSetting : unsigned { kSettingFirst = 0, kSettingSecond = 1, kSettingThird = 2 };
  INotebook& setTabAlignment(unsigned setting);
  unsigned tabAlignment() const { return tabAlignment_; }
  INotebook& setTabShape(unsigned setting);
  unsigned tabShape() const { return tabShape_; }
  // The style that keeps every tab in sight: the tabs share the row (their
  // texts shortened when they must be) instead of scrolling.
  static constexpr unsigned long kAllTabsShown = 0x1000;
  INotebook& showAllTabs(bool on = true);
  bool areAllTabsShown() const;
  // The binding style of the pages (kept with the control; drawn alike).
  INotebook& setBinding(bool on) {
    binding_ = on;
    return *this;
  }
  bool hasBinding() const { return binding_; }
  // On: the notebook's least height is that of the page on top, the pages
  // under it count for none until they come on top; off (the default): the
  // highest page's.
  INotebook& sizeByTopPage(bool on = true);
private:
  // The pages' vertical policies for the page on top (all their own with `restore`).
  void applyTopPageSizing(bool restore = false);
  std::vector<IWindow*> pages_;
  std::vector<void*> data_;
  unsigned tabAlignment_ = 0, tabShape_ = 0;
  bool binding_ = false;
  bool topPageSizing_ = false;
};
