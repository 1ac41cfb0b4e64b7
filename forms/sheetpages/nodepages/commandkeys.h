// The command-key editor of the command-keys page: the CAnn or CFnn
// keyword of one function key (none, attention or function), its optional
// response indicator, its text and its option indicators.
#pragma once

#include <memory>

#include "forms/formmodel/anynode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

class kwValueConverter;

class PLAT_TEST_EXPORT CommandKeyEditor : public IMultiCellCanvas, public ISelectHandler,
    public ICommandHandler {
 public:
  static constexpr unsigned long noKeyButton = 7057, attentionButton = 7056, functionButton = 7055,
                                 indicatorsButton = 338;
  // The texts of the three key buttons.
  static constexpr unsigned long noKeyText = 11020, attentionText = 11021, functionText = 11022;
  CommandKeyEditor(IWindow* parent, AnyNodeWithKeywords* node);
  ~CommandKeyEditor() override;
  // Shows the keyword of the key (index 0 to 23).
  void showKey(int index);
  int key() const { return keyIndex; }
  // The CA or CF keyword of the shown key, or null.
  ND_Keyword* keyKeyword() const;
  // Makes the keyword of the id from the editor's values: a response
  // indicator only while its box is selected, a text only with it.
  ND_Keyword* createKeyword(tokens id);
  // The key becomes keyword `keep` and loses `drop`, keeping its response
  // indicator and text; a key that has `keep` already stays as it is.
  ND_Keyword* chooseKeyword(tokens keep, tokens drop);
  // The spin's indicator and the field's text into the key's keyword, when
  // their boxes are selected and they differ.
  void writeIndicator();
  void writeText();

  IGroupBox& keyGroup() { return keyBox; }
  ILatchButton& keyButton(unsigned long id);
  ICheckBox& indicatorBox() { return indicatorSwitch; }
  ISpinButton& indicatorSpin() { return indicator; }
  ICheckBox& textBox() { return textSwitch; }
  IEntryField& textField() { return text; }
  IPushButton& indicatorsKeyButton() { return indicatorsKey; }
  IEntryField& indicatorsField() { return indicators; }
  // 0 none, 1 attention (CA), 2 function (CF).
  int latchedKind() const { return kind; }

 protected:
  bool selected(IControlEvent& event) override;
  bool command(ICommandEvent& event) override;

 private:
  void latch(int shownKind);
  void enableParameters(bool keyword, bool parameters, bool withText);
  IString sourceText();
  AnyNodeWithKeywords* node;
  int keyIndex = -1;
  int kind = 0;
  int refreshing = 0;
  IMultiCellCanvas keyCanvas;
  IGroupBox keyBox;
  ILatchButton none, attention, function;
  IMultiCellCanvas secondCanvas;
  IGroupBox indicatorsBox;
  IPushButton indicatorsKey;
  IEntryField indicators;
  IMultiCellCanvas parameterCanvas;
  IGroupBox parameterBox;
  ICheckBox indicatorSwitch;
  IMultiCellCanvas rowCanvas;
  IStaticText indicatorLabel;
  ISpinButton indicator;
  ICheckBox textSwitch;
  IEntryField text;
  // The text as the source holds it: quoted, apostrophes doubled.
  std::unique_ptr<kwValueConverter> quote;
  // Focus loss, Enter and the end of a spin write what was typed.
  ControlRelay relay;
};
