// AContainer: how the designer shows a container part of a designed window:
// the class library's container in its details view with the columns the
// designer defines (text and icon columns) and, on request, three sample
// records. It holds no application data.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <array>

#include "gui/controlkit/media/aimage.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

namespace controlkit {

class PLAT_EXPORT AContainer : public IContainerControl {
public:
  static constexpr unsigned long kTextColumn = 1;
  static constexpr unsigned long kIconColumn = 2;
  static constexpr unsigned long kTextSlots = 15;
  static constexpr unsigned long kIconSlots = 5;
  static constexpr unsigned long kSampleRecords = 3;
  // The heading style bit that asks for a text heading; without it the
  // heading is the file name of an icon.
  static constexpr unsigned long kTextHeading = 1;

  // The data index an icon column's slot k is shown through.
  static constexpr unsigned long kIconData = 100;

  // The data style's horizontal alignment across the column: its centred
  // (0x20) or right (0x40) bit, else left.
  static IContainerColumn::Alignment dataAlignmentOf(unsigned long dataStyle);

  // A sample record: its own icon and text, the texts of the text columns
  // and the icons of the icon columns after the first (which shows the
  // record's own icon); the slots start empty.
  class PLAT_EXPORT ContainerRecord : public IContainerObject {
  public:
    ContainerRecord(const IString& text, unsigned long icon) : IContainerObject(text, icon) {}
    IString columnText(unsigned long dataIndex) const override;
    QImage columnIcon(unsigned long dataIndex) const override;
    void setText(unsigned long slot, const IString& text);
    // Slot k's icon from an icon file; false, and the slot as it was, when
    // the file holds none.
    bool setIconFile(unsigned long slot, const IString& fileName);

  private:
    std::array<AIcon, kIconSlots> icons_;
    std::array<QImage, kIconSlots> iconHandles_;
    std::array<IString, kTextSlots> texts_;
  };

  // A column showing a text slot or an icon slot, headed by a text or by
  // the icon of a file.
  class PLAT_EXPORT AContainerColumn : public IContainerColumn {
  public:
    AContainerColumn(IContainerColumn::DataSource source, unsigned long headingStyle, unsigned long dataStyle,
                     const IString& heading, unsigned long width);
    unsigned long width() const { return width_; }
    unsigned long dataStyle() const { return dataStyle_; }

  private:
    AIcon icon_;
    unsigned long width_;
    unsigned long dataStyle_;
  };

  AContainer(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& rect);
  ~AContainer() override;

  // Kind 1 a text column, 2 an icon column, any other nothing.
  void addCnrColumn(unsigned long kind, const IString& heading, unsigned long width, unsigned long headingStyle,
                    unsigned long dataStyle);
  void showSampleData(int show);
  void addSampleRecord(unsigned long count, IContainerControl* container);
  int isSampleDataShown() const { return sampleData_; }
  const IString& columnKinds() const { return kinds_; }
  void setRecordPrefix(const IString& prefix) { prefix_ = prefix; }

  // The title band above the records: the container's title, with a line
  // under it when `separator`; hideTitle takes it away.
  void showTitle(int separator);
  void hideTitle();
  int isTitleShown() const;
  int isTitleSeparatorShown() const { return isTitleShown() && separator_; }
  // Lays out `size`: the title band, when shown, and the records below it.
  void layoutIn(const ISize& size);
  // The column headings above the records, shown (the details view's) or not.
  void showColumnHeadings(int show);
  int areColumnHeadingsShown() const;

private:
  void removeRecords();

  QPointer<QLabel> title_;  // in the container's parent window
  int separator_ = 0;

  int sampleData_ = 0;
  IString prefix_;
  unsigned long textColumns_ = 0;
  unsigned long iconColumns_ = 0;
  IString kinds_;
};

}  // namespace controlkit
