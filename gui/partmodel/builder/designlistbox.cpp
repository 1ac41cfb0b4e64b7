/*
 * Measures the item height and frame on construction, and rounds a height up to whole items from
 * figures passed in.
 */
#include "gui/partmodel/builder/designlistbox.h"

#include <QFontMetrics>

#include "gui/partmodel/builder/omnuic.h"

DesignListBox::DesignListBox(unsigned long styles, QWidget* parent)
    : QListWidget(parent), wholeItems_((styles & partstyle::kListExactSize) == 0) {
  measureItems();
  extraHeight_ = 2 * frameWidth();
}

void DesignListBox::measureItems() { itemHeight_ = QFontMetrics(font()).height(); }

long DesignListBox::wholeItemsHeight(long height, long itemHeight, long extraHeight) {
  if (itemHeight <= 0) return height;
  // Rounds up: with items of 16 and an extra height of 2, height 50 gives 3 items and stays 50,
  // while 51 gives 4 items and 66.
  long items = (height - extraHeight + itemHeight - 1) / itemHeight;
  if (items < 1) items = 1;
  return extraHeight + items * itemHeight;
}
