// The design-time list box: the live window of a list box part. Unless its
// styles hold the exact-size style it shows whole items only, so its height
// is its extra height (frame and border) and a whole number of items.
#pragma once

#include <QListWidget>

#include "platform/win/exports.h"

class PLAT_TEST_EXPORT DesignListBox : public QListWidget {
public:
  DesignListBox(unsigned long styles, QWidget* parent);

  bool wholeItems() const { return wholeItems_; }
  long itemHeight() const { return itemHeight_; }
  long extraHeight() const { return extraHeight_; }
  // The item height of the list box's font, after a font change.
  void measureItems();
  // The least height of whole items at or above `height`: the extra height
  // and at least one item.
  static long wholeItemsHeight(long height, long itemHeight, long extraHeight);

private:
  bool wholeItems_;
  long itemHeight_ = 0;
  long extraHeight_ = 0;
};
