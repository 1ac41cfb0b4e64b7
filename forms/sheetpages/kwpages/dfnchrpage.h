// DFNCHR of a printer file: the characters it defines, each a code of two
// hexadecimal digits and a dot pattern of nine bytes (eighteen digits),
// edited in a grid of 9 columns by 8 dots; the list's New, Change and
// Delete buttons write the keyword.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kwpages/inputpage.h"

class DFNCHR_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long helpPanel = 28211;
  static constexpr int kColumns = 9, kDots = 8;
  static constexpr unsigned long kMessageCodeTaken = 24041;
  DFNCHR_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~DFNCHR_KeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  IListBox& characterList() { return *characters; }
  IEntryField& codeEntry() { return *code; }
  IEntryField& patternEntry() { return *pattern; }
  // The dot of a column (1 to 9) and a row (1 to 8, the top dot 1).
  ICheckBox& dot(int column, int row) { return *dots[static_cast<size_t>((column - 1) * kDots + row - 1)]; }
  IPushButton& newButton() { return *buttons[0]; }
  IPushButton& changeButton() { return *buttons[1]; }
  IPushButton& deleteButton() { return *buttons[2]; }

 protected:
  void controlEdited(IWindow* control) override;
  void controlSelected(IWindow* control) override;
  void controlCommand(unsigned long command) override;

 private:
  struct Definition {
    ND_Parm* code;
    ND_Parm* pattern;
  };
  std::vector<Definition> definitions();
  void showPattern(const IString& digits);
  IString gridDigits() const;
  // The typed code and pattern when both pass; the message otherwise.
  bool typedDefinition(IString& codeDigits, IString& patternDigits);
  void addDefinition();
  void changeDefinition();
  void deleteDefinition();

  std::unique_ptr<IStaticText> listLabel, codeLabel, patternLabel;
  std::unique_ptr<IListBox> characters;
  std::unique_ptr<IEntryField> code, pattern;
  std::unique_ptr<IGroupBox> group;
  std::unique_ptr<IMultiCellCanvas> grid, buttonCanvas;
  std::array<std::unique_ptr<IPushButton>, 3> buttons;
  std::vector<std::unique_ptr<ICheckBox>> dots;
  kwHexStringValidation codeCheck{1, 2}, patternCheck{9, 2};
  int showing = 0;
};
