// FLDCSRPRG: the field the cursor goes to next, named from the record's
// input and both-way fields.
#pragma once

#include "forms/sheetpages/kit/hosting.h"
#include "platform/win/exports.h"

class IGroupBox;
class kwTextComboBox;

class PLAT_TEST_EXPORT FLDCSRPRG_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28176;
  FLDCSRPRG_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~FLDCSRPRG_KeywordPage() override;
  kwTextComboBox& fieldEntry() const { return *entry; }

 private:
  IGroupBox* group;
  kwTextComboBox* entry;
};
