// The container control: objects of the program shown as a tree (each object
// with an icon and a text, opened and closed by the user) or as the rows of a
// details view, whose columns each show one text of every object. The
// control holds the objects, never owns them: the program removes and
// deletes them. What the user does reaches the owner (and its owners) as
// container notifications that an IContainerHandler turns into calls.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/classlib/gui/controls/icontrols.h"
#include "platform/classlib/gui/windows/ihandler.h"
#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/win/exports.h"

class QImage;
class QPainter;
class QPalette;
class QRect;

// Source emphasis as the container draws it: a dotted frame in the text
// colour around `row`, over what the row shows. Trees of a window's own
// frame an item with it the same way.
PLAT_EXPORT void drawSourceEmphasis(QPainter& painter, const QRect& row, const QPalette& palette);

// One object of a container control.
class PLAT_EXPORT IContainerObject {
public:
  explicit IContainerObject(const IString& iconText = IString(), unsigned long iconId = 0);
  virtual ~IContainerObject();
  IContainerObject(const IContainerObject&) = delete;
  IContainerObject& operator=(const IContainerObject&) = delete;

  IString iconText() const { return text_; }
  IContainerObject& setIconText(const IString& text);
  // The icon by resource id; 0 shows none.
  unsigned long iconId() const { return icon_; }
  IContainerObject& setIcon(unsigned long iconId);
  // The icon of a library, which must outlive the object; the library's own
  // picture when it has an icon of that id, else the one of the id alone.
  IContainerObject& setIcon(const IResourceId& iconId);
  const IResourceLibrary* iconLibrary() const { return iconLibrary_; }
  // The text a details column bound to `dataIndex` shows (the icon text
  // unless an object says otherwise).
  virtual IString columnText(unsigned long dataIndex) const;
  // The picture an icon column bound to `dataIndex` shows (none unless an
  // object says otherwise); an icon column bound to iconTextData shows the
  // object's own icon.
  virtual QImage columnIcon(unsigned long dataIndex) const;
  // A picture of the object's own that the tree shows in place of its
  // resource icon (none unless an object says otherwise).
  virtual QImage iconPicture() const;
  virtual unsigned long helpId() const { return 0; }
  // The text shown while the pointer rests on the object (none unless an
  // object says otherwise).
  virtual IString flyOverText() const { return IString(); }
  // Where the part of the icon text begins (0-based) that the tree draws in
  // its second text colour, dark blue (0, 0, 128), while the object is not
  // selected; noSecondText (the default) draws it all in the text colour.
  static constexpr std::size_t noSecondText = ~std::size_t(0);
  virtual std::size_t secondTextFrom() const { return noSecondText; }
  // A new object with this one's values, for a copy the user makes by
  // dragging; null (the default) when the object cannot be copied.
  virtual IContainerObject* objectCopy() const { return nullptr; }

private:
  friend class IContainerControl;
  IString text_;
  unsigned long icon_;
  const IResourceLibrary* iconLibrary_ = nullptr;
  class IContainerControl* holder_ = nullptr;  // the control that shows it, if any
  bool inUse_ = false;
};

// A column of the details view: its heading (a text or a picture) and the
// text or the icon of each object that it shows (IContainerObject's
// columnText or columnIcon of its data index).
class PLAT_EXPORT IContainerColumn {
public:
  static constexpr unsigned long iconTextData = ~0ul;
  // What the column's cells show.
  enum DataSource : unsigned long { icons = 0, texts = 1 };
  explicit IContainerColumn(unsigned long dataIndex = iconTextData, DataSource source = texts);
  ~IContainerColumn();
  IContainerColumn(const IContainerColumn&) = delete;
  IContainerColumn& operator=(const IContainerColumn&) = delete;
  IContainerColumn& setHeadingText(const IString& text);
  IString headingText() const { return heading_; }
  // A picture shown as the heading, before its text (a null picture: none).
  IContainerColumn& setHeadingIcon(const QImage& picture);
  const QImage& headingIcon() const;
  unsigned long dataIndex() const { return data_; }
  // Binds the column to another field of the objects.
  IContainerColumn& setDataIndex(unsigned long dataIndex);
  DataSource dataSource() const { return source_; }
  // Where the cells' texts and icons stand across the column (left at first).
  enum Alignment { left, centred, right };
  IContainerColumn& setDataAlignment(Alignment alignment);
  Alignment dataAlignment() const { return alignment_; }

private:
  friend class IContainerControl;
  unsigned long data_;
  DataSource source_;
  Alignment alignment_ = left;
  IString heading_;
  std::unique_ptr<QImage> headingIcon_;
  class IContainerControl* holder_ = nullptr;
};

class PLAT_EXPORT IContainerControl : public IControl {
public:
  // The event of a container notification: first parameter the control id
  // and the code (high half), second the object concerned (or null).
  static constexpr unsigned long notifyEventId = 0x004E;
  enum Code : unsigned short { expanded = 0x0400, collapsed, emphasis, enter, popUpRequest, columnSelected };

  IContainerControl(unsigned long id, IWindow* parent, IWindow* owner = nullptr,
                    const IRectangle& rect = IRectangle());
  ~IContainerControl() override;

  IContainerControl& showTreeView();
  IContainerControl& showDetailsView();
  // The top-level objects alone, each with its icon: open branches close,
  // and none opens while the view is shown.
  IContainerControl& showIconView();
  bool isTreeView() const;
  bool isDetailsView() const;
  bool isIconView() const;

  // Adds the object as the last child of parent (top level for null).
  IContainerControl& addObject(IContainerObject* object, IContainerObject* parent = nullptr);
  // Adds it under parent directly after the sibling `after` (first for null).
  IContainerControl& addObjectAfter(IContainerObject* object, IContainerObject* after,
                                    IContainerObject* parent = nullptr);
  // Puts an object (with what lies below it) under parent directly after
  // the sibling `after` (first for null); a plain drag ends here. False
  // when the object or parent is not in the control, or the parent lies
  // below the object.
  virtual bool moveObjectTo(IContainerObject* object, IContainerObject* after,
                            IContainerObject* parent = nullptr);
  // Adds the object's copy (IContainerObject::objectCopy) under parent
  // directly after `after`; a drag with Ctrl held ends here. The copy, or
  // null when the object is not in the control or cannot be copied. The
  // program deletes the copy, as every object.
  virtual IContainerObject* copyObject(IContainerObject* object, IContainerObject* after,
                                       IContainerObject* parent = nullptr);
  // Lets the user move objects by dragging them, and copy them by
  // dragging with Ctrl held (off at first).
  IContainerControl& enableDragDrop(bool on = true);
  bool isDragDropEnabled() const;
  // Takes the object, and what lies below it, out of the control.
  IContainerControl& removeObject(IContainerObject* object);
  IContainerControl& removeAllObjects();
  bool containsObject(const IContainerObject* object) const;
  // The children of an object in order (the top level for null).
  std::vector<IContainerObject*> childrenOf(const IContainerObject* parent) const;
  // Every object, depth first in display order.
  std::vector<IContainerObject*> allObjects() const;
  IContainerObject* parentOf(const IContainerObject* object) const;
  unsigned long objectCount() const;

  // Opening and closing in the tree: the owners are told as when the user
  // does it.
  bool isExpanded(const IContainerObject* object) const;
  // Whether the object's branch is open, whatever the view shows (the
  // details view shows none; the tree view shows them open again).
  bool isOpen(const IContainerObject* object) const;
  IContainerControl& expand(IContainerObject* object);
  IContainerControl& collapse(IContainerObject* object);

  // Shows the object's current text, icon and column texts.
  IContainerControl& refresh(IContainerObject* object);
  // Redraw off and on (on redraws everything).
  IContainerControl& setRefreshOn(bool on = true);
  bool isRefreshOn() const;

  // The object shown at a point of the control's inside (its pointer
  // events' coordinates), or null over the empty area.
  IContainerObject* objectAt(const IPoint& point) const;
  // True while the control tells of an enter the user gave with the Enter
  // key (false for a double click, whose button is still to be released).
  bool enterFromKeyboard() const;

  IContainerObject* cursoredObject() const;
  IContainerControl& setCursor(IContainerObject* object);
  // The object drawn as the source of an open pop-up menu, a dotted frame
  // round its row; null for none.
  IContainerControl& setSourceEmphasis(IContainerObject* object);
  IContainerObject* sourceEmphasis() const;
  bool isSelected(const IContainerObject* object) const;
  IContainerControl& setSelected(IContainerObject* object, bool selected = true);
  IContainerControl& deselectAll();
  // In-use emphasis: the object stands for something that is open
  // elsewhere (a window in design); it shows on a hatched background.
  IContainerControl& setInUse(IContainerObject* object, bool inUse = true);
  bool isInUse(const IContainerObject* object) const;
  // Several objects may be selected at once in every view; off, the view
  // decides (one in the tree, a range in the details view).
  IContainerControl& setMultipleSelection(bool on = true);
  bool isMultipleSelection() const;
  // Scrolls the container until the object is in sight.
  IContainerControl& scrollToObject(IContainerObject* object);
  // As the user's right click on the object (null: on the empty area).
  IContainerControl& requestPopUp(IContainerObject* object, const IPoint& where = IPoint());
  IPoint popUpPosition() const;
  // Where the object's icon and its text are drawn, in the control's
  // coordinates; empty for an object out of sight or without an icon.
  IRectangle iconRectangle(const IContainerObject* object) const;
  IRectangle textRectangle(const IContainerObject* object) const;

  // Columns of the details view, in the order added.
  IContainerControl& addColumn(IContainerColumn* column);
  IContainerControl& removeColumn(IContainerColumn* column);
  unsigned long numberOfColumns() const;
  IContainerColumn* columnAt(unsigned long index) const;
  unsigned long columnWidth(unsigned long index) const;
  IContainerControl& setColumnWidth(unsigned long index, unsigned long width);
  // The width one object's cell of a column needs, at least the heading's
  // (0 for a column the container does not have or an object it does not hold).
  unsigned long cellWidth(const IContainerObject* object, unsigned long index) const;
  // Widens or narrows a column (all of them) to its contents and heading.
  IContainerControl& fitColumn(unsigned long index);
  IContainerControl& fitAllColumns();

  // In-place editing of an object's text: an entry field over its row
  // holds the text of one shown column (0 the first); the program reads
  // the field and applies what it holds. One edit at a time: a new one,
  // or removing objects, ends the last.
  IContainerControl& editObject(IContainerObject* object, unsigned long column = 0);
  // The entry field of the edit under way, or null.
  IEntryField* editField() const;
  IContainerObject* editedObject() const;
  IContainerControl& endEdit();

  IContainerControl& setTitle(const IString& title);
  IString title() const;

  // Pixels added below every row (0 at first), and how far each level of
  // the tree stands in from the one above it; at most 1000 each.
  IContainerControl& setLineSpacing(unsigned long pixels);
  unsigned long lineSpacing() const;
  IContainerControl& setTreeIndent(unsigned long pixels);
  unsigned long treeIndent() const;

  struct Data;
private:
  friend class IContainerObject;
  friend class IContainerColumn;
  void forget(IContainerObject* object);
  void forgetColumn(IContainerColumn* column);
  std::unique_ptr<Data> d_;
};

// A container notification as a handler sees it.
class PLAT_EXPORT IContainerEvent : public IControlEvent {
public:
  explicit IContainerEvent(const IEvent& event) : IControlEvent(event) {}
  IContainerObject* object() const { return static_cast<IContainerObject*>(parameter2().asPointer()); }
  // Of a column selection: the column's number, from 1, in the order added.
  unsigned long columnNumber() const { return parameter2().asUnsignedLong(); }
  IContainerControl* container() const;
};

// Turns container notifications into calls; true ends their travel.
class PLAT_EXPORT IContainerHandler : public IHandler {
public:
  bool dispatchHandlerEvent(IEvent& event) override;
protected:
  virtual bool treeExpanded(IContainerEvent&) { return false; }
  virtual bool treeCollapsed(IContainerEvent&) { return false; }
  // The cursor or the selection moved; the object is the cursored one.
  virtual bool selectedChanged(IContainerEvent&) { return false; }
  virtual bool enter(IContainerEvent&) { return false; }
  virtual bool popUpMenuRequest(IContainerEvent&) { return false; }
  // The user chose a column of the details view by its heading.
  virtual bool columnSelected(IContainerEvent&) { return false; }
};
