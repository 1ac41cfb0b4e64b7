// DFNCHR of a printer file: the characters it defines, each a code of two
// hexadecimal digits and a dot pattern of nine bytes (eighteen digits),
// listed as rows of a container and edited in a grid of 9 columns by 8
// dots; the New, Change and Delete buttons write the keyword.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/lists.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/win/exports.h"

class kwDFNCHR_Component;

// The parameter GUI of DFNCHR: the container of the characters the keyword
// defines (a row for each, its code and its pattern), the code and pattern
// entries and the grid of 9 x 8 dots (column
// i is byte i of the pattern, row j its bit 0x80 >> (j - 1)). It shows the
// keyword's pairs of hexadecimal literals and writes them back; a value
// that does not pass is answered with its message and the entry it is in.
class kwDFNCHR_ParameterGui {
 public:
  static constexpr int kColumns = 9, kDots = 8;
  static constexpr unsigned long kMessageCodeTaken = 24041;
  struct Fault {
    unsigned long message = 0;
    IEntryField* entry = nullptr;
    IString text;
  };
  // The dots are made on the grid canvas, owned by `owner`. The code and
  // the pattern are read as their controls give them to the source: padded
  // with zeros to their full number of digits.
  kwDFNCHR_ParameterGui(KeywordNode*& keyword, kwRecordContainer& list, kwDFNCHR_TextControl& code,
                        kwDFNCHR_TextControl& pattern, IMultiCellCanvas& grid, IWindow* owner);
  ~kwDFNCHR_ParameterGui();

  ICheckBox& dot(int column, int row) { return *dots[static_cast<size_t>((column - 1) * kDots + row - 1)]; }
  bool isDot(const IWindow* control) const;
  // Lists the keyword's characters and shows the selected one.
  void show();
  // Shows the character selected in the container.
  void showSelected();
  // The row of the selected character (npos for none), and a row selected.
  size_t selectedAt() const;
  void select(size_t at);
  size_t count() const { return list.records().size(); }
  // The grid follows a changed dot: the pattern entry shows it.
  void dotChanged();
  // The check while typing in the code or the pattern entry (the grid
  // follows a good pattern).
  unsigned long edited(IEntryField& entry);
  // Both the code and the pattern typed pass their checks.
  bool typedIsValid();
  // Called after a character chosen in the container is shown.
  void onShown(std::function<void()> then) { shownHook = std::move(then); }
  // The list's three buttons: 0 when the keyword was changed, else why not
  // (a fault without message: nothing to do).
  Fault addCharacter();
  Fault changeCharacter();
  Fault deleteCharacter();
  int isShowing() const { return showing; }

 private:
  struct Definition {
    ND_Parm* code;
    ND_Parm* pattern;
  };
  // A character chosen in the container is shown.
  class Selection : public IContainerHandler {
   public:
    explicit Selection(kwDFNCHR_ParameterGui& gui) : gui(gui) {}

   protected:
    bool selectedChanged(IContainerEvent&) override;

   private:
    kwDFNCHR_ParameterGui& gui;
  };
  std::vector<Definition> definitions();
  void showPattern(const IString& digits);
  // The dots of a typed pattern, where all its digits are hexadecimal.
  void showDots(const IString& text);
  IString gridDigits() const;
  // The typed code and pattern when both pass.
  Fault typedDefinition(IString& codeDigits, IString& patternDigits);
  IString shown(const ND_Parm* value);
  IString written(const IString& digits);

  KeywordNode*& keyword;
  kwRecordContainer& list;
  kwDFNCHR_TextControl &codeControl, &patternControl;
  IEntryField &code, &pattern;
  std::vector<std::unique_ptr<ICheckBox>> dots;
  kwHexStringValidation codeCheck{1, 2}, patternCheck{9, 2};
  kwHexLiteralConverter literal;
  // Writes a changed definition, a code and its pattern, into the keyword.
  std::unique_ptr<kwDFNCHR_Component> definitionWriter;
  Selection selection{*this};
  std::function<void()> shownHook;
  int showing = 0;
};

class PLAT_TEST_EXPORT DFNCHR_KeywordPage : public KeywordInputPage {
 public:
  static constexpr unsigned long helpPanel = 28211;
  static constexpr int kColumns = kwDFNCHR_ParameterGui::kColumns, kDots = kwDFNCHR_ParameterGui::kDots;
  static constexpr unsigned long kMessageCodeTaken = kwDFNCHR_ParameterGui::kMessageCodeTaken;
  DFNCHR_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~DFNCHR_KeywordPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  kwRecordContainer& characterList() { return *characters; }
  // A character's row chosen, as a click on it chooses it.
  void selectCharacter(size_t at);
  IStaticText& characterListLabel() { return *listLabel; }
  IEntryField& codeEntry() { return *code; }
  IEntryField& patternEntry() { return *pattern; }
  // The dot of a column (1 to 9) and a row (1 to 8, the top dot 1).
  ICheckBox& dot(int column, int row) { return gui->dot(column, row); }
  IPushButton& newButton() { return *buttons[0]; }
  IPushButton& changeButton() { return *buttons[1]; }
  IPushButton& deleteButton() { return *buttons[2]; }

 protected:
  void controlEdited(IWindow* control) override;
  void controlSelected(IWindow* control) override;
  void controlCommand(unsigned long command) override;

 private:
  // The container's keys: Insert adds, Delete deletes.
  struct Keys : IKeyboardHandler {
    explicit Keys(DFNCHR_KeywordPage& page) : page(page) {}
    bool virtualKeyPress(IKeyboardEvent& event) override;
    DFNCHR_KeywordPage& page;
  };
  // New and Change are offered while the code and the pattern pass.
  void updateButtons();

  std::unique_ptr<IStaticText> listLabel, codeLabel, patternLabel;
  std::unique_ptr<kwRecordContainer> characters;
  std::unique_ptr<kwDFNCHR_TextControl> codeControl, patternControl;
  IEntryField *code, *pattern;  // the controls' entries
  std::unique_ptr<IGroupBox> group;
  std::unique_ptr<IMultiCellCanvas> grid, buttonCanvas;
  std::array<std::unique_ptr<IPushButton>, 3> buttons;
  std::unique_ptr<kwDFNCHR_ParameterGui> gui;
  Keys keys{*this};
};
