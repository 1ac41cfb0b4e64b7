// The option indicators dialog and the subfile size page of a subfile
// control record.
#pragma once

#include "forms/sheetpages/props/pagecommon.h"
#include "forms/sheetpages/props/indicatorpages.h"
#include "platform/win/exports.h"

// The option indicators of one node alone in a modal dialog: OK writes
// them and closes, the page's Apply writes them and Reset brings back what
// was written last, Cancel closes without writing.
class PLAT_TEST_EXPORT IndicatorsDialog : public BasicDialog {
 public:
  static constexpr unsigned long dialogId = IndicatorsPage::dialogId, okId = IndicatorsPage::okId,
                                 cancelId = IndicatorsPage::cancelId, helpId = IndicatorsPage::helpButtonId;
  enum Result : unsigned long { accepted = 1, cancelled = 2 };
  IndicatorsDialog(IWindow* owner, anynode* node, IndicatorNode* indicators);
  ~IndicatorsDialog() override;
  IndicatorsPage& page() { return *grid; }
  IPushButton& button(unsigned long id);

 protected:
  bool command(ICommandEvent& event) override;

 private:
  std::unique_ptr<IndicatorsPage> grid;
};

// Runs the dialog on a keyword's option indicators, owned by the
// properties window; nothing without a keyword.
void openIndicatorsDialog(ND_Keyword* keyword);

// The size keywords of a subfile control record: SFLSIZ as a number (with
// a copy of its own for the second display size) or as a program-to-system
// field, SFLPAG and SFLLIN the same way by display size, and SFLDSPCTL. The
// record's cached sizes stay equal to the numbers written.
class PLAT_TEST_EXPORT SubfileSizePage : public PropertyPage {
 public:
  static constexpr unsigned long numberId = 740, sizeId = 737, sizeSecondBoxId = 882, sizeSecondId = 738,
                                 fieldId = 884, fieldNameId = 885, pageSizeId = 739, pageSecondBoxId = 886,
                                 pageSecondId = 887, linesBoxId = 752, linesId = 753, linesSecondBoxId = 754,
                                 linesSecondId = 1210, displayControlId = 742, displayIndicatorsId = 741,
                                 controlIndicatorsId = 743;
  SubfileSizePage(IWindow* parent, RecordNode& control);
  ~SubfileSizePage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  // The number of the first (second 0) or second display size's copy of
  // the keyword; nothing without a copy for that size.
  void setValueForSize(tokens token, par_type kind, short value, int second);
  // Gives the second display size a copy of its own with the value (on),
  // or makes one keyword serve both sizes again (off).
  void setKeywordForSecondSize(tokens token, par_type kind, short value, int on);
  ISpinButton& spin(unsigned long id);
  ICheckBox& box(unsigned long id);
  IRadioButton& numberButton() { return byNumber; }
  IRadioButton& fieldButton() { return byField; }
  IComboBox& fieldName() { return fieldList; }
  IPushButton& button(unsigned long id) { return id == displayIndicatorsId ? displayIndicators : controlIndicators; }
  // The captions of the subfile's size (page 0) and of its page (1).
  IStaticText& caption(int page) { return page ? pageCaption : sizeCaption; }

 private:
  struct Row {
    tokens token;
    par_type kind;
    std::unique_ptr<ICheckBox> present;  // SFLLIN only: the keyword is there
    std::unique_ptr<ISpinButton> first;
    std::unique_ptr<ICheckBox> second;
    std::unique_ptr<ISpinButton> secondValue;
  };
  Row* rowOf(IWindow* control);
  void show();
  // The record's five-digit zoned program fields, the typed name kept.
  void fillFieldList();
  // One copy of SFLSIZ (a number or a program-to-system field), SFLPAG or
  // SFLLIN into its row: the second size's copy checks its box.
  void showSubfileSize(ND_Keyword* size);
  void showPageSize(ND_Keyword* page);
  void showLines(ND_Keyword* lines);
  void enableRows();
  // SFLLIN's spins and second-size box follow its check box.
  void enableLineControls();
  // The end of a spin (or leaving it): its value written to its display
  // size's copy unless it is more than the screen and the subfile hold;
  // the SFLSIZ field's name written once it passes its check.
  void spinChanged(IWindow* control);
  // SFLPAG's and SFLLIN's spins range over what the screen and the subfile
  // hold now.
  void updateSpinRanges();
  void setSizeMode();
  // 0 when the typed field name may be written, else its message (shown).
  unsigned long checkFieldName();
  // Writes SFLSIZ of the primary display size: the first spin's number
  // (numberMode 1; a size field the page made goes), or the typed program
  // field once its name passes its check (0; made when the record lacks it).
  void applySubfileSize(int numberMode);
  // Takes away the size field the page made, when there is one.
  void dropMadeSizeField();
  void writePresence(Row& row);
  void writeDisplayControl();
  void cache(tokens token, unsigned size, short value);
  unsigned short primary() const;
 public:
  // The largest value a spin of the page takes now: a page of the subfile
  // fits the screen's rows (times the columns its lines leave when SFLLIN
  // folds them) and the subfile's size; lines fit the screen's width.
  long mostAllowed(tokens token, int second);

 private:
  RecordNode& control;
  // The sizes (SFLSIZ and SFLPAG) and what is shown (SFLDSP, SFLDSPCTL and
  // SFLLIN), each a group of its own; their controls go before them.
  IMultiCellCanvas sizesGroup, showGroup;
  std::vector<Row> rows;
  IStaticText sizeCaption, pageCaption, displayLabel;
  IRadioButton byNumber, byField;
  IComboBox fieldList;
  ICheckBox displayControl;
  IPushButton displayIndicators, controlIndicators;
  std::unique_ptr<kwFieldNameValidation> nameCheck;
  // The control record's name and description (TEXT).
  std::unique_ptr<pngNodeComponent> recordName;
  std::unique_ptr<DescriptionGroup> description;
  ND_Field* madeSizeField = nullptr;  // the size field the page made, if any
  int updating = 0;
  // The size field's list checks each typed character.
  FieldNameKeyCheck nameKeys;

 public:
  void placeGuis() override;
  pngTextGui* recordNameGui() const;
  DescriptionGroup* descriptionGroup() const { return description.get(); }
};
