// The design-time container view.
#include "gui/controlkit/media/designcontainer.h"

#include <QTreeView>

#include <algorithm>
#include <vector>

namespace controlkit {
namespace {

// The predefined information icon's resource id (IDI_INFORMATION).
constexpr unsigned long kInformationIcon = 32516;
// The column style bits of a centred and of a right alignment across the
// column (those the designer's column page writes; left is 0x10).
constexpr unsigned long kCentredData = 0x20, kRightData = 0x40;

}  // namespace

// Centred is tested first, so 0x60 counts as centred.
IContainerColumn::Alignment AContainer::dataAlignmentOf(unsigned long dataStyle) {
  if (dataStyle & kCentredData) return IContainerColumn::centred;
  if (dataStyle & kRightData) return IContainerColumn::right;
  return IContainerColumn::left;
}

IString AContainer::ContainerRecord::columnText(unsigned long dataIndex) const {
  return dataIndex < kTextSlots ? texts_[dataIndex] : IString();
}

// Indices 100 to 104 reach slots 0 to 4; any other gives a null image.
QImage AContainer::ContainerRecord::columnIcon(unsigned long dataIndex) const {
  return dataIndex >= kIconData && dataIndex - kIconData < kIconSlots ? iconHandles_[dataIndex - kIconData] : QImage();
}

void AContainer::ContainerRecord::setText(unsigned long slot, const IString& text) {
  if (slot < kTextSlots) texts_[slot] = text;
}

bool AContainer::ContainerRecord::setIconFile(unsigned long slot, const IString& fileName) {
  return slot < kIconSlots && icons_[slot].setFileName(fileName, iconHandles_[slot]) == 1;
}

// The width is only remembered here; addCnrColumn applies it to the view once the column is in.
AContainer::AContainerColumn::AContainerColumn(IContainerColumn::DataSource source, unsigned long headingStyle,
                                               unsigned long dataStyle, const IString& heading, unsigned long width)
    : IContainerColumn(IContainerColumn::iconTextData, source), width_(width), dataStyle_(dataStyle) {
  setDataAlignment(dataAlignmentOf(dataStyle));
  // Otherwise the heading names an icon file: its icon heads the column
  // when it loads, and nothing does when it does not.
  if (headingStyle & kTextHeading) {
    setHeadingText(heading);
  } else {
    QImage picture;
    if (icon_.setFileName(heading, picture)) setHeadingIcon(picture);
  }
}

AContainer::AContainer(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect)
    : IContainerControl(id, parent, owner, rect) {
  showDetailsView();
}

AContainer::~AContainer() {
  // The label belongs to the parent window, which may have deleted it already; the QPointer is
  // then null and the delete does nothing.
  delete title_;
  removeRecords();
  // Every column is one of this view's own, deleted as what it is.
  while (numberOfColumns() > 0) {
    auto* column = static_cast<AContainerColumn*>(columnAt(0));
    removeColumn(column);
    delete column;
  }
}

// May be called again to change the text or the line. The records' y is the band already taken, so
// adding it back restores the full height: 180 high at y 20 is laid out as 200 again, not shrunk
// twice.
void AContainer::showTitle(int separator) {
  QWidget* records = ownWidget();
  if (!records) return;
  if (!title_) {
    title_ = new QLabel(records->parentWidget());
    title_->setObjectName("containertitle");
    title_->setAlignment(Qt::AlignCenter);
  }
  separator_ = separator;
  title_->setText(QString::fromLocal8Bit(title().c_str()));
  title_->setStyleSheet(separator ? QStringLiteral("border-bottom: 1px solid palette(dark);") : QString());
  title_->show();
  layoutIn(ISize(records->width(), records->height() + (records->y() > 0 ? records->y() : 0)));
}

void AContainer::hideTitle() {
  if (!title_ || title_->isHidden()) return;
  QWidget* records = ownWidget();
  const int band = records ? records->y() : 0;
  title_->hide();
  // Must follow the hide: layoutIn asks isTitleShown, and now gives the band's height back to the
  // records.
  if (records) layoutIn(ISize(records->width(), records->height() + band));
}

// Asks isHidden rather than isVisible, so a title shown in a window not yet on screen counts as
// shown.
int AContainer::isTitleShown() const { return title_ && !title_->isHidden() ? 1 : 0; }

void AContainer::layoutIn(const ISize& size) {
  const long width = static_cast<long>(size.width()), height = static_cast<long>(size.height());
  long band = 0;
  if (isTitleShown()) {
    // The separator adds one pixel. The band is capped at the height so that the records never get
    // a negative one: a 20-pixel title in 10 pixels leaves them 0.
    band = std::min<long>(title_->sizeHint().height() + (separator_ ? 1 : 0), height);
    title_->setGeometry(0, 0, static_cast<int>(width), static_cast<int>(band));
    title_->raise();
  }
  moveSizeTo(IRectangle(IPoint(0, band), ISize(width, height - band)));
}

void AContainer::showColumnHeadings(int show) {
  // Does nothing unless the container's widget is a tree view.
  if (auto* records = qobject_cast<QTreeView*>(ownWidget())) records->setHeaderHidden(!show);
}

int AContainer::areColumnHeadingsShown() const {
  auto* records = qobject_cast<QTreeView*>(ownWidget());
  return records && !records->isHeaderHidden() ? 1 : 0;
}

void AContainer::removeRecords() {
  // The container shows the records; this view owns them.
  const std::vector<IContainerObject*> records = allObjects();
  // The list is copied before this empties the container, and the records are deleted only after
  // it has let go of them. Every record must therefore come from new.
  removeAllObjects();
  for (IContainerObject* record : records) delete record;
}

// Text and icon columns are numbered separately, so kinds text, icon, text get text slots 0 and 1
// and the record's own icon. An unknown kind returns before any counter changes. A 16th text
// column would get index 15, past the slots, and show empty cells.
void AContainer::addCnrColumn(unsigned long kind, const IString& heading, unsigned long width,
                              unsigned long headingStyle, unsigned long dataStyle) {
  AContainerColumn* column = nullptr;
  if (kind == kTextColumn) {
    column = new AContainerColumn(IContainerColumn::texts, headingStyle, dataStyle, heading, width);
    column->setDataIndex(textColumns_++);
    kinds_ += "T";
  } else if (kind == kIconColumn) {
    // The first icon column shows the record's own icon, a later one the
    // record's icon slot of its number.
    column = new AContainerColumn(IContainerColumn::icons, headingStyle, dataStyle, heading, width);
    // The second icon column gets 101, so slot 0 is not used by columns made here.
    column->setDataIndex(iconColumns_ ? kIconData + iconColumns_ : IContainerColumn::iconTextData);
    ++iconColumns_;
    kinds_ += "I";
  } else {
    return;
  }
  addColumn(column);
  // The new column is the last one, hence count minus one.
  setColumnWidth(numberOfColumns() - 1, width);
  if (sampleData_) {
    // Without this the sample records would pile up, three more for each column added.
    removeRecords();
    addSampleRecord(kSampleRecords, this);
  }
}

// Without columns the request is dropped, not remembered for later.
void AContainer::showSampleData(int show) {
  if (numberOfColumns() == 0 || show == sampleData_) return;
  sampleData_ = show;
  if (show)
    addSampleRecord(kSampleRecords, this);
  else
    removeRecords();
}

// Fills all text slots, whatever columns exist: record 2 shows "23" in slot 3, and its own text is
// the prefix followed by 2. Icon slots stay empty, so only the first icon column shows a picture.
void AContainer::addSampleRecord(unsigned long count, IContainerControl* container) {
  for (unsigned long r = 1; r <= count; ++r) {
    auto* record = new ContainerRecord(prefix_ + IString(r), kInformationIcon);
    for (unsigned long i = 0; i < kTextSlots; ++i) record->setText(i, IString(r) + IString(i));
    container->addObject(record);
  }
  container->IWindow::refresh();
}

}  // namespace controlkit
