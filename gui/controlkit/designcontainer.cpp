// The design-time container view.
#include "gui/controlkit/designcontainer.h"

#include <vector>

namespace controlkit {
namespace {

// The predefined information icon's resource id (IDI_INFORMATION).
constexpr unsigned long kInformationIcon = 32516;

}  // namespace

// An index at or beyond kTextSlots gives an empty text instead of reading past texts_.
IString AContainer::ContainerRecord::columnText(unsigned long dataIndex) const {
  return dataIndex < kTextSlots ? texts_[dataIndex] : IString();
}

// A slot at or beyond kTextSlots is ignored, so the bounds match those of columnText.
void AContainer::ContainerRecord::setText(unsigned long slot, const IString& text) {
  if (slot < kTextSlots) texts_[slot] = text;
}

AContainer::AContainerColumn::AContainerColumn(unsigned long dataIndex, unsigned long headingStyle,
                                               unsigned long dataStyle, const IString& heading, unsigned long width)
    : IContainerColumn(dataIndex), width_(width), dataStyle_(dataStyle) {
  // An icon heading names an icon file; the details view shows text
  // headings only, so such a column has none.
  if (headingStyle & kTextHeading) setHeadingText(heading);
}

AContainer::AContainer(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect)
    : IContainerControl(id, parent, owner, rect) {
  showDetailsView();
}

// Records go before the columns. Column 0 is taken each time because the count shrinks with every
// removal, and a column is unhooked before it is deleted.
AContainer::~AContainer() {
  removeRecords();
  while (numberOfColumns() > 0) {
    IContainerColumn* column = columnAt(0);
    removeColumn(column);
    delete column;
  }
}

void AContainer::removeRecords() {
  // The container shows the records; this view owns them.
  const std::vector<IContainerObject*> records = allObjects();
  // The pointers were copied beforehand because this call empties the container. Deleting follows
  // it, so the container never holds a pointer to a deleted record.
  removeAllObjects();
  for (IContainerObject* record : records) delete record;
}

// Text and icon columns are numbered apart, so icon columns use up no text slots. With both
// counters at 0, text, icon, text gives the data indexes 0, kIconData, 1 and adds "TIT" to kinds_.
// A kind that is neither adds nothing.
void AContainer::addCnrColumn(unsigned long kind, const IString& heading, unsigned long width,
                              unsigned long headingStyle, unsigned long dataStyle) {
  unsigned long data = 0;
  if (kind == kTextColumn) {
    data = textColumns_++;
    kinds_ += "T";
  } else if (kind == kIconColumn) {
    data = kIconData + iconColumns_++;
    kinds_ += "I";
  } else {
    return;
  }
  auto* column = new AContainerColumn(data, headingStyle, dataStyle, heading, width);
  addColumn(column);
  // The width goes to the last index, where the column just added is taken to stand.
  setColumnWidth(numberOfColumns() - 1, width);
  if (sampleData_) {
    removeRecords();
    addSampleRecord(kSampleRecords, this);
  }
}

void AContainer::showSampleData(int show) {
  // A view without columns ignores the request and leaves sampleData_ as it was; repeating the
  // current value adds no second set.
  if (numberOfColumns() == 0 || show == sampleData_) return;
  sampleData_ = show;
  if (show)
    addSampleRecord(kSampleRecords, this);
  else
    removeRecords();
}

// Each text is the record number followed by the slot number, so record 2 shows "20" in slot 0 and
// "21" in slot 1.
void AContainer::addSampleRecord(unsigned long count, IContainerControl* container) {
  for (unsigned long r = 1; r <= count; ++r) {
    auto* record = new ContainerRecord(prefix_ + IString(r), kInformationIcon);
    for (unsigned long i = 0; i < kTextSlots; ++i) record->setText(i, IString(r) + IString(i));
    container->addObject(record);
  }
  container->IWindow::refresh();
}

}  // namespace controlkit
