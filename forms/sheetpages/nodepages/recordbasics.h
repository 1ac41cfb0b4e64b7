// The basics page of a record: its name (editable), kind, date and number
// of fields, and by file and record kind the window switch, the SFLNXTCHG
// switch with its indicator button, and the record's description.
#pragma once

#include <memory>

#include "forms/formmodel/recordnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class DescriptionGroup;
class FormatKeywordGroup;
class pngNameComponent;
class pngTextGui;

class PLAT_TEST_EXPORT BasicsRecordPage : public PropertyPage, public ISelectHandler, public ICommandHandler {
 public:
  static constexpr unsigned long pageId = 3, indicatorButtonId = 743;
  // control: the subfile control record of a subfile record's page set, or
  // null; the window switch acts on it when given.
  BasicsRecordPage(IWindow* parent, RecordNode* record, RecordNode* control);
  BasicsRecordPage(IWindow* parent, RecordNode& record, RecordNode* control = nullptr)
      : BasicsRecordPage(parent, &record, control) {}
  ~BasicsRecordPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // A database record that shares another file's format (FORMAT) takes
  // that file's name and hides its own fields and keys; without FORMAT it
  // gets its name back and the fields and keys hidden for it.
  void applyFormatState(bool hasFormat);

  pngTextGui* nameGui() const;
  IEntryField* kindEntry() const { return kind.get(); }
  IEntryField* dateEntry() const { return date.get(); }
  IEntryField* fieldCountEntry() const { return fieldCount.get(); }
  ICheckBox* windowBox() const { return window.get(); }
  ICheckBox* nextChangeBox() const { return nextChange.get(); }
  IPushButton* indicatorButton() const { return indicators.get(); }
  DescriptionGroup* descriptionGroup() const { return description.get(); }
  // Physical files: the file whose record format the record shares.
  FormatKeywordGroup* formatGroup() const { return format.get(); }

 protected:
  bool selected(IControlEvent& event) override;
  bool command(ICommandEvent& event) override;

 private:
  RecordNode* inCharge() const { return control ? control : record; }
  // A database record sharing another file's format.
  bool sharesFormat() const;
  void showKind();
  void showNextChange();
  void showWindowState();
  IEntryField* readOnlyEntry(unsigned long limit);
  RecordNode* record;
  RecordNode* control;
  pngNameComponent* name;
  IString shownName, initialName;
  IString formatFile;  // the file of the last FORMAT seen
  std::unique_ptr<IStaticText> kindLabel, dateLabel, fieldCountLabel;
  std::unique_ptr<IEntryField> kind, date, fieldCount;
  std::unique_ptr<ICheckBox> window;
  std::unique_ptr<IMultiCellCanvas> nextChangeCanvas;
  std::unique_ptr<ICheckBox> nextChange;
  std::unique_ptr<IPushButton> indicators;
  std::unique_ptr<DescriptionGroup> description;
  std::unique_ptr<FormatKeywordGroup> format;
};
