// The command-key dialog: the command keys (CA01 to CA24, CF01 to CF24) a
// node does not define yet, to choose from. A key defined in either form is
// offered in neither; a free key is offered in both.
#pragma once

#include <string>
#include <vector>

#include "forms/formworkspace/nodes.h"
#include "forms/formshell/basicdialog.h"
#include "platform/win/exports.h"

class IListBox;

// "CA01" ... "CA24", then "CF01" ... "CF24", for the keys the node lacks.
PLAT_TEST_EXPORT std::vector<std::string> freeCommandKeys(anynode* node);
// The keyword of a key's text ("CA05" gives CA05), or 0.
unsigned short commandKeyToken(const std::string& text);

class CommandKeyDialog : public BasicDialog {
 public:
  static constexpr unsigned long kDialogId = 1523, kList = 1524, kTake = 1526, kCancel = 1527, kNothing = 1528;
  static constexpr unsigned long kTitleText = 10157, kHelpPanel = 28036;
  CommandKeyDialog(IWindow* owner, anynode* node);
  ~CommandKeyDialog() override;
  // The chosen entries, each followed by one blank; empty when cancelled.
  IString selectedKeys() const { return result; }
  IListBox* list() const;

 protected:
  bool command(ICommandEvent& event) override;

 private:
  IString result;
};

// Runs the dialog for the node and answers the keywords chosen.
PLAT_TEST_EXPORT std::vector<unsigned short> chooseCommandKeysFor(IWindow* owner, anynode* node);
