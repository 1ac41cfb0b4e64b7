// HLPSHELF: the bookshelf the help searches, named (8 characters at most)
// or the user's list (*LIST).
#pragma once

#include <memory>

#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kwpages/inputpage.h"

class HLPSHELF_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long helpPanel = 28250;
  static constexpr unsigned long kNameLimit = 8;
  HLPSHELF_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~HLPSHELF_KeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  IRadioButton& namedButton() { return *named; }
  IRadioButton& listButton() { return *list; }
  IEntryField& nameEntry() { return *name; }

 protected:
  void controlLeft(IWindow* control, Leave why) override;
  void controlEdited(IWindow* control) override;
  void controlSelected(IWindow* control) override;

 private:
  void writeName();
  void writeList();
  std::unique_ptr<IGroupBox> group;
  std::unique_ptr<IRadioButton> named, list;
  std::unique_ptr<IEntryField> name;
  kwGeneralNameValidation check{static_cast<int>(kNameLimit), 0, nullptr};
};
