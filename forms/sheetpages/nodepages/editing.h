// The editing page of numeric fields and constants: no editing, an edit
// code with its modifier chosen from the table of codes, or an edit word,
// and in display files the edit mask that goes with it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/kit/editcodes.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

// The edit codes that take a modifier ($ or *): 1-4, A-D and J-Q.
PLAT_TEST_EXPORT bool editCodeTakesModifier(char code);

// The table of edit codes of the editing page: the kit's list of codes,
// with the cursor and selection the page moves.
class PLAT_TEST_EXPORT EditCodeTable : public EditCodeContainer {
 public:
  static constexpr unsigned long tableId = EditCodeContainer::kWindowId;
  EditCodeTable(IWindow* parent, IWindow* owner);
  // The code of the row with the cursor, blank for none.
  char currentCode() const;
  void showCode(char code);
};

class PLAT_TEST_EXPORT FieldEditPage : public PropertyPage, public IContainerHandler {
 public:
  static constexpr unsigned long pageId = 13, noEditingId = 855, editCodeId = 856, editWordId = 858,
                                 wordEntryId = 859, maskSwitchId = 860, maskEntryId = 861, exampleId = 862,
                                 modifierId = 863;
  FieldEditPage(IWindow* parent, FieldNode* field);
  FieldEditPage(IWindow* parent, FieldNode& field) : FieldEditPage(parent, &field) {}
  ~FieldEditPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  // The EDTMSK text for the edit word or edit code shown: a blank for each
  // position a digit goes to, "&" for the others; empty without either.
  IString editMaskText();
  // That mask in apostrophes, empty when the editing gives none.
  IString derivedMask();
  // A mask in use is derived again from the editing and written when it
  // differs.
  void deriveMaskAgain();
  // Blanks for the field's length with "." before its decimal positions,
  // in apostrophes.
  static IString sampleEditWord(unsigned length, unsigned decimals);
  // The text of an edit word entry as the keyword's parameter: blanks
  // outside the apostrophes go, then the apostrophes; the blanks inside
  // stay.
  static std::string editWordOf(const IString& typed);
  // A literal's body as the source holds it: an apostrophe typed alone is
  // doubled, a doubled one stays, so the literal ends where it should.
  static std::string literalBody(const std::string& body);
  // The unedited value a field of the type shows: digits of its usage (3
  // input, 9 both, 6 output), the decimal symbol before its decimals and a
  // sign; empty for a type that takes no editing.
  static std::string buildSample(unsigned fieldType, char usage, unsigned length, unsigned decimals);
  // The field's sample as built above; it shows unedited when no editing is
  // chosen.
  const std::string& sample() const { return sampleShown; }

  IRadioButton& choice(unsigned long id) { return id == noEditingId ? noEditing : id == editCodeId ? editCode : editWord; }
  EditCodeTable& table() { return *codes; }
  IComboBox& modifier() { return modifiers; }
  IEntryField& wordEntry() { return word; }
  IEntryField& example() { return exampleField; }
  ICheckBox* maskSwitch() { return maskBox.get(); }
  IEntryField* maskEntry() { return mask.get(); }

 protected:
  bool selectedChanged(IContainerEvent& event) override;

 private:
  void selected(IWindow* control);
  void left(IWindow* control);
  void enableMask(bool allowed);
  void applyEditCode();
  void applyEditWord();
  void applyEditMask(const IString& text);
  // The mask entry shows the mask (in apostrophes).
  void showEditMask(const IString& text);
  void showExample();
  char modifierChar() const;
  FieldNode* field;
  IRadioButton noEditing, editCode, editWord;
  IStaticText exampleLabel, modifierLabel;
  IEntryField exampleField;
  IMultiCellCanvas codeGroup;
  std::unique_ptr<EditCodeTable> codes;
  IComboBox modifiers;
  QuotedEntryField word;
  std::unique_ptr<ICheckBox> maskBox;
  std::unique_ptr<EditMaskEntryField> mask;
  IString maskWritten;
  std::string sampleShown, sampleDigits;
};
