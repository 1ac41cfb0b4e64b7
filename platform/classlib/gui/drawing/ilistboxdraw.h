// An owner-drawn list: the list asks its owner for the size of its items
// and has the owner draw each item, plainly, selected or not selected.
#pragma once

#include "platform/classlib/gui/drawing/igraphic.h"
#include "platform/classlib/gui/ground/igraphics.h"

// One item to draw: its index, its rectangle in the list, the drawing
// surface, the item's handle (the owner's object; null for none) and
// whether the list shows it selected.
class IListBoxDrawItemEvent {
public:
  IListBoxDrawItemEvent(long index, const IRectangle& rect, IPresSpaceHandle surface, void* itemHandle,
                        bool selected)
      : index_(index), rect_(rect), surface_(surface), item_(itemHandle), selected_(selected) {}
  long itemIndex() const { return index_; }
  const IRectangle& itemRect() const { return rect_; }
  IPresSpaceHandle itemPresSpaceHandle() const { return surface_; }
  void* itemHandle() const { return item_; }
  bool isSelected() const { return selected_; }

private:
  long index_;
  IRectangle rect_;
  IPresSpaceHandle surface_;
  void* item_;
  bool selected_;
};

// The size the owner gives every item.
class IListBoxSizeItemEvent {
public:
  void setItemSize(const ISize& size) { size_ = size; }
  const ISize& itemSize() const { return size_; }

private:
  ISize size_;
};

// The owner's side: each answers whether it handled the request.
class IListBoxDrawItemHandler {
public:
  virtual ~IListBoxDrawItemHandler() = default;
  virtual bool setItemSize(IListBoxSizeItemEvent& event) = 0;
  virtual bool drawItem(IListBoxDrawItemEvent& event) = 0;
  virtual bool selectItem(IListBoxDrawItemEvent& event) = 0;
  virtual bool deselectItem(IListBoxDrawItemEvent& event) = 0;
  virtual bool highlight(IListBoxDrawItemEvent&) { return false; }
  virtual bool unhighlight(IListBoxDrawItemEvent&) { return false; }
};
