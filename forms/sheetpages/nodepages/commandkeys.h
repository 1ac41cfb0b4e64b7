// The command-key editor of the command-keys page: the CAnn or CFnn
// keyword of one function key (none, attention or function), its response
// indicator and its text.
#pragma once

#include <memory>

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class kwQuoteConverter;

class PLAT_TEST_EXPORT CommandKeyEditor : public IMultiCellCanvas, public ISelectHandler,
    public ICommandHandler, public IEditHandler {
 public:
  static constexpr unsigned long noKeyButton = 7057, attentionButton = 7056, functionButton = 7055,
                                 indicatorsButton = 338;
  CommandKeyEditor(IWindow* parent, AnyNodeWithKeywords* node);
  ~CommandKeyEditor() override;
  // Shows the keyword of the key (index 0 to 23).
  void showKey(int index);
  // The CA or CF keyword of the shown key, or null.
  ND_Keyword* keyKeyword() const;
  // Makes the keyword of the id from the editor's values.
  ND_Keyword* createKeyword(tokens id);

  IGroupBox& keyGroup() { return keyBox; }
  IPushButton& keyButton(unsigned long id);
  ICheckBox& indicatorBox() { return indicatorSwitch; }
  ISpinButton& indicatorSpin() { return indicator; }
  ICheckBox& textBox() { return textSwitch; }
  IEntryField& textField() { return text; }
  IEntryField& indicatorsField() { return indicators; }
  // 0 none, 1 attention (CA), 2 function (CF).
  int latchedKind() const { return kind; }

 protected:
  bool selected(IControlEvent& event) override;
  bool command(ICommandEvent& event) override;
  // A changed indicator or text is written into the keyword.
  bool edit(IControlEvent& event) override;

 private:
  void writeText();
  AnyNodeWithKeywords* node;
  int keyIndex = -1;
  int kind = 0;
  int refreshing = 0;
  IGroupBox keyBox;
  IPushButton none, attention, function;
  IGroupBox indicatorsBox;
  IPushButton indicatorsKey;
  IEntryField indicators;
  ICheckBox indicatorSwitch;
  IStaticText indicatorLabel;
  ISpinButton indicator;
  ICheckBox textSwitch;
  IEntryField text;
  std::unique_ptr<kwQuoteConverter> quote;
};
