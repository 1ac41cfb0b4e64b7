// HLPSHELF: the bookshelf the help searches, named (8 characters at most)
// or the user's list (*LIST).
#pragma once

#include "forms/sheetpages/kwpages/optionpages.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT HLPSHELF_KeywordPage : public ValueOrTokenChoicePage {
 public:
  static constexpr unsigned long helpPanel = 28250;
  HLPSHELF_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kwRadioButton& namedButton() { return choice(0); }
  kwRadioButton& listButton() { return choice(1); }
  kwTextControl& nameEntry() { return *name; }

 private:
  kwTextControl* name;
};
