// ResourceDialog: the designer's small modal question dialog, built from a
// dialog template of the resource module, with up to four answers and a
// help button. runModal answers 0, 1 or 2 for the three answers (buttons
// 16104, 16105, 16110) and 3 for a cancel (16107, the cancel command 2,
// Escape, or closing the frame).
#pragma once

#include <memory>

#include "gui/kapedesign/mainids.h"
#include "platform/classlib/gui/iframe.h"

class IHandler;

class ResourceDialog : public IFrameWindow {
public:
  static constexpr unsigned long kFirstAnswer = kapeid::saveNewProjectDialog::kSaveButton;
  static constexpr unsigned long kSecondAnswer = kapeid::saveNewProjectDialog::kDoNotSaveButton;
  static constexpr unsigned long kHelp = kapeid::saveNewProjectDialog::kHelpButton;
  static constexpr unsigned long kCancel = kapeid::saveNewProjectDialog::kCancelButton;
  static constexpr unsigned long kThirdAnswer = kapeid::saveBeforeBuildDialog::kBuildWithoutSavingButton;

  ResourceDialog(unsigned long templateId, IWindow* owner);
  ~ResourceDialog() override;

  // Tells the owner 1315 before and 1316 after the modal run.
  unsigned long runModal();
  // The result of a command; -1 for a command the dialog leaves alone.
  static long resultOf(unsigned long commandId);

private:
  IWindow* owner_;
  std::unique_ptr<IHandler> handler_;
};
