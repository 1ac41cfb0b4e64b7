// The named indicator dialog: the file's named indicator sets (a name and
// an on/off value for each of the option indicators 01 to 99), created,
// renamed, deleted and edited as pending changes of the model, and the set
// the design page draws its records with. OK and Apply commit every pending
// change and make the selected set the current one; Cancel discards them.
#pragma once

#include <memory>
#include <vector>

#include "forms/formmodel/indicatornodes.h"
#include "forms/formshell/basicdialog.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT NamedIndicatorDialog : public BasicDialog, public ISelectHandler, public IEditHandler,
    public IFocusHandler {
 public:
  static constexpr unsigned long kDialogId = 1338, kHelpId = 28083;
  enum Control : unsigned long {
    heading = 1339, modeText = 1341, modeCanvas = 1347, modeAll = 1348, modeInverse = 1349, nameCanvas = 1350,
    nameText = 1340, nameField = 1351, setList = 1352, setButtons = 1353, addButton = 1354, markModified = 1355,
    renameButton = 1356, deleteButton = 1357, endButtons = 1358, okButton = 1359, applyButton = 1360,
    cancelButton = 1361, helpButton = 1362, firstIndicator = 1364, lastIndicator = 1462
  };

  NamedIndicatorDialog(unsigned long id, IWindow* owner, unsigned long titleId);
  ~NamedIndicatorDialog() override;

  // The check box of indicator k (1 to 99).
  ICheckBox& indicator(int k) const { return *indicators[size_t(k - 1)]; }
  IListBox& list() const { return *sets; }
  IEntryField& name() const { return *nameEntry; }
  IPushButton& button(unsigned long id) const;
  int isModified() const { return modified; }

  // The name typed may become a new set's name.
  int nameTest() const;
  // The selected entry is a named set that no record uses.
  int deleteTest() const;
  // There is something to apply: an edit, or a set chosen that is not the
  // current one.
  int selectionDiffers() const;
  // The entry selected is a named set (the first two entries are not).
  int namedSetSelected() const;
  // Enables and disables the controls by the dialog's state.
  void refreshControls();

  // The buttons' work (the commands of Add, Rename, Delete, Apply, Cancel).
  void addSet();
  void renameSet();
  void deleteSet();
  void applyIndicators();
  void cancel();

 protected:
  bool command(ICommandEvent& event) override;
  bool selected(IControlEvent& event) override;
  bool edit(IControlEvent& event) override;
  bool gotFocus(IControlEvent& event) override;
  bool lostFocus(IControlEvent& event) override;

 private:
  void showSet();
  void storeOnSet();
  void clearIndicators();
  ND_IndSet* setOfEntry(unsigned long entry) const;
  unsigned long selectedEntry() const;

  std::unique_ptr<IMultiCellCanvas> canvas, modes, naming, setCommands, endCommands;
  std::unique_ptr<IStaticText> headingText, modeLabel, nameLabel;
  std::vector<std::unique_ptr<ICheckBox>> indicators;
  std::unique_ptr<IRadioButton> allMode, inverseMode;
  std::unique_ptr<IEntryField> nameEntry;
  std::unique_ptr<IListBox> sets;
  std::vector<std::unique_ptr<IPushButton>> buttons;
  IndicatorSetNode::IndicatorSet values;
  ND_IndSet* chosen = nullptr;
  int modified = 0;
  int filling = 0;
};
