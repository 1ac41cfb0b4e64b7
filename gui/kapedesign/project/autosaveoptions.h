// The autosave options dialog: the interval, the folder of the copies and
// whether autosave is on. It edits the caller's three values, which it
// writes back only on OK; storing and restarting the timer are the caller's.
#pragma once

#include <memory>
#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/classlibgui.h"

class AutosaveOptionsDialog : public IFrameWindow, public ICommandHandler {
public:
  static constexpr unsigned long kDialogId = kapeid::autosaveDialog::kPage;
  static constexpr unsigned long kIntervalId = kapeid::autosaveDialog::kSaveMinutesSpin,
                                 kDirectoryId = kapeid::autosaveDialog::kAutosaveDirectoryField,
                                 kOnId = kapeid::autosaveDialog::kAutosave,
                                 kHelpId = kapeid::autosaveDialog::kHelpButton;
  static constexpr unsigned long kOk = 1, kCancel = 2;
  static constexpr unsigned long kBadInterval = kapetext::kAutosaveIntervalNumberMinutes131999;
  static constexpr long kLongestInterval = 31999;
  static constexpr const char* kPositionKey = "Autosave\\Options dialog position";

  // The interval spin button gets the focus when `focusInterval`.
  AutosaveOptionsDialog(IWindow* owner, unsigned long& interval, IString& directory, bool& on, bool focusInterval);
  // Keeps the dialog's place in the profile, whichever way it ended.
  ~AutosaveOptionsDialog() override;
  // 1 after OK, 0 after Cancel or a close.
  unsigned long run();

protected:
  bool command(ICommandEvent& event) override;

private:
  bool apply();
  void savePosition();
  unsigned long& interval_;
  IString& directory_;
  bool& on_;
};
