// The checkpoints of the open design's source: their date and time texts,
// the list the restore dialog shows, and the two checkpoint dialogs.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "forms/formshell/basicdialog.h"
#include "forms/formsource/sourcefile.h"

class IContainerColumn;
class IContainerControl;
class IEntryField;

// The file's last change in local time, "YYYY/MM/DD HH:MM"; empty when the
// file cannot be examined.
void fileTimeText(const IString& fileName, IString& result);

struct CheckpointItem {
  IString name;       // shown: the kind's text for a standard checkpoint, the stored name for a user one
  IString loadName;   // what loadCheckpoint takes: the file, or the user checkpoint's stored name
  IString dateText;   // YYYY/MM/DD
  IString timeText;   // HH:MM
  IString kindText;
  int kindCode = chkPtFile;
};

// The checkpoints of the source in its order: the initial-load,
// design-edit, edit-design, removed-display-size and automatic ones it has,
// then the user checkpoints. A checkpoint whose file cannot be examined is
// left out; a user checkpoint in that state is reported (its name and the
// reason in `unreadable`) and kept by the source.
struct UnreadableCheckpoint {
  IString name;
  IString reason;
};
std::vector<CheckpointItem> checkpointItems(SourceFilex& source, std::vector<UnreadableCheckpoint>* unreadable = nullptr);

// Takes a name and makes a user checkpoint of it.
class CheckpointNameDialog : public BasicDialog {
 public:
  static constexpr unsigned long kDialogId = 1286;
  static constexpr unsigned long kNameField = 1281, kCreate = 1283, kCancel = 1284, kHelp = 1285;
  static constexpr unsigned long kNameLimit = 50;
  CheckpointNameDialog(IWindow* owner, SourceFilex& source);
  ~CheckpointNameDialog() override;

 protected:
  bool command(ICommandEvent& event) override;

 private:
  SourceFilex& source_;
};

// Lists the checkpoints and restores the chosen one.
class CheckpointListDialog : public BasicDialog {
 public:
  static constexpr unsigned long kDialogId = 1287;
  static constexpr unsigned long kList = 1290, kRestore = 1292, kCancel = 1293, kHelp = 1294;
  // The icons of the two kinds: the design's own checkpoints, the user's.
  static constexpr unsigned long kDesignIcon = 204, kUserIcon = 205;
  CheckpointListDialog(IWindow* owner, SourceFilex& source);
  ~CheckpointListDialog() override;
  const std::vector<CheckpointItem>& items() const { return items_; }
  IContainerControl* list() const;

 protected:
  bool command(ICommandEvent& event) override;

 private:
  void fill();
  void selectionChanged();
  SourceFilex& source_;
  std::vector<CheckpointItem> items_;
  class Row;
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<std::unique_ptr<IContainerColumn>> columns_;
  // A cursored and selected checkpoint enables the restore button.
  struct Selection;
  std::unique_ptr<Selection> selection_;
};
