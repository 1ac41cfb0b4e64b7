// PRINT: no parameter, a printer file (library and file), the program's
// choice (*PGM), or a response indicator with an optional message text;
// choosing a form writes its parameters in place of the others.
#pragma once

#include <memory>

#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT PRINT_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long helpPanel = 28184;
  PRINT_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~PRINT_KeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IRadioButton& noneButton() { return *none; }
  IRadioButton& fileButton() { return *fileForm; }
  IRadioButton& choiceButton() { return *choice; }
  IRadioButton& programButton() { return *program; }
  IRadioButton& indicatorButton() { return *indicator; }
  IEntryField& libraryEntry() { return *library; }
  IEntryField& fileEntry() { return *printerFile; }
  ISpinButton& indicatorSpin() { return *spin; }
  ICheckBox& textBox() { return *withText; }
  IEntryField& textEntry() { return *text; }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlSelected(IWindow* control) override;
  void controlEdited(IWindow* control) override;

 private:
  enum class Form { none, file, program, indicator };
  void write(Form form);
  Form shownForm() const;
  void enableForms(Form form);
  tokens programToken() const;
  // 0, or the message id of what is wrong with the name in the entry.
  unsigned long nameFault(IWindow* control) const;
  std::unique_ptr<IGroupBox> fileGroup, choiceGroup;
  std::unique_ptr<IMultiCellCanvas> fileCanvas, choiceCanvas;
  std::unique_ptr<IRadioButton> none, fileForm, choice, program, indicator;
  std::unique_ptr<IEntryField> library, printerFile, text;
  std::unique_ptr<ISpinButton> spin;
  std::unique_ptr<ICheckBox> withText;
};

namespace kwpages {
PropertiesPage* makePrintPage(IWindow* parent, KeywordNode* keyword);
}
