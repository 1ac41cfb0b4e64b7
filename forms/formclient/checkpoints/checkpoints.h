// The checkpoints of the open design's source: their date and time texts,
// the list the restore dialog shows, and the two checkpoint dialogs.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "forms/formshell/basicdialog.h"
#include "forms/formshell/sourcefile.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/win/exports.h"

class IEntryField;

// The file's last change in local time, "YYYY/MM/DD HH:MM"; empty when the
// file cannot be examined.
PLAT_TEST_EXPORT void fileTimeText(const IString& fileName, IString& result);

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
// left out. A user checkpoint whose file is gone is removed from the
// source; one whose file is there but cannot be examined is reported (its
// name and the reason in `unreadable`) and kept, since removing it would
// remove its folder.
struct UnreadableCheckpoint {
  IString name;
  IString reason;
};
PLAT_TEST_EXPORT std::vector<CheckpointItem> checkpointItems(SourceFilex& source,
                                                             std::vector<UnreadableCheckpoint>* unreadable = nullptr);

// The checkpoints of a source as a details list of four columns: name,
// date, time and kind. The list is its own container handler; a change of
// its cursor or selection is passed on to the dialog's function.
class PLAT_TEST_EXPORT CheckpointContainer : public IContainerControl, public IContainerHandler {
 public:
  static constexpr unsigned long kHelpPanel = 28082;
  // The icons of the two kinds: the design's own checkpoints, the user's.
  static constexpr unsigned long kUserIcon = 204, kDesignIcon = 205;
  // What the name column adds to a text's width (the icon and its margin).
  static constexpr unsigned long kIconRoom = 40;
  CheckpointContainer(unsigned long id, IWindow* parent, const IRectangle& rect, SourceFilex& source);
  ~CheckpointContainer() override;
  // Lists the source's checkpoints anew; an unreadable user checkpoint is
  // told in the frame's message line and kept by the source.
  void fill();
  const std::vector<CheckpointItem>& items() const { return items_; }
  // The cursored checkpoint when it is also selected, else null.
  const CheckpointItem* chosen() const;
  unsigned long helpPanel() const { return kHelpPanel; }
  // The widest the name column grows: 38 capital Ms in the list's font.
  unsigned long nameColumnLimit() const;

 private:
  // A column grows to a wider text, the name column no further than its limit.
  void widen(unsigned long column, const IString& text, unsigned long limit);
  // Four column widths across, six rows of the font's height down.
  void resetMinimumSize();
  SourceFilex& source_;
  std::vector<CheckpointItem> items_;
  class Row;
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<std::unique_ptr<IContainerColumn>> columns_;
};

// Takes a name and makes a user checkpoint of it.
class PLAT_TEST_EXPORT CheckpointNameDialog : public BasicDialog {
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
class PLAT_TEST_EXPORT CheckpointListDialog : public BasicDialog {
 public:
  static constexpr unsigned long kDialogId = 1287;
  static constexpr unsigned long kLabel = 1289, kList = 1290, kRestore = 1292, kCancel = 1293, kHelp = 1294;
  CheckpointListDialog(IWindow* owner, SourceFilex& source);
  ~CheckpointListDialog() override;
  const std::vector<CheckpointItem>& items() const { return list_->items(); }
  CheckpointContainer* list() const { return list_.get(); }

 protected:
  bool command(ICommandEvent& event) override;

 private:
  // The list fills the client area between its label and the buttons, which
  // stay at the bottom, keeping their distance from the right edge.
  void layOut(const ISize& client);
  struct Resized : IResizeHandler {
    explicit Resized(CheckpointListDialog& d) : dialog(d) {}
    bool windowResize(IResizeEvent& event) override;
    CheckpointListDialog& dialog;
  } resized_{*this};
  SourceFilex& source_;
  std::unique_ptr<CheckpointContainer> list_;
  // The list's margins to the client's right edge and to the buttons, the
  // buttons' to the bottom edge, as the dialog's resource places them.
  long rightMargin_ = 10, buttonGap_ = 12, bottomMargin_ = 12;
  // The left edges of Restore, Cancel and Help, from the client's right edge.
  long buttonRight_[3] = {300, 205, 110};
};
