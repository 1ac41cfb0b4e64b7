/*
 * Fills the dialog's controls from the caller's three variables and, on OK, checks the entries and
 * writes them back through the references it holds. Those variables must therefore outlive the
 * dialog. The constructor loads the controls, run() shows them modally, and command() closes the
 * dialog once apply() accepts the input or on Cancel.
 */
#include "gui/kapedesign/project/autosaveoptions.h"

#include "base/text.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/windowimpl.h"

namespace {

// The id must name a window of type Control: the cast yields null for another type, and the result
// is dereferenced at once.
template <class Control>
Control& control(IFrameWindow& frame, unsigned long id) {
  return *dynamic_cast<Control*>(frame.windowWithId(id));
}

}  // namespace

AutosaveOptionsDialog::AutosaveOptionsDialog(IWindow* owner, unsigned long& interval, IString& directory, bool& on,
                                             bool focusInterval)
    : IFrameWindow(IResourceId(kDialogId, kapedesign::resourceModule()), owner),
      interval_(interval),
      directory_(directory),
      on_(on) {
  setObjectName("autosaveoptions");
  // The spin button's range starts at 1, so an interval of 0 is raised before it is shown.
  if (interval_ == 0) interval_ = 1;
  ISpinButton& spin = control<ISpinButton>(*this, kIntervalId);
  spin.setRange(1, kLongestInterval);
  // A number typed beyond the range is told, not changed behind the user.
  spin.setTypedRange(0, 999999);
  spin.spinTo(static_cast<long>(interval_));
  IEntryField& folder = control<IEntryField>(*this, kDirectoryId);
  folder.setText(directory_);
  folder.selectRange(0, directory_.length());
  control<ICheckBox>(*this, kOnId).select(on_);
  control<IPushButton>(*this, kHelpId).setHelpButton();
  if (focusInterval) spin.setFocus();
  kapedesign::placeDialog(*this, kPositionKey);
  NylGlobal::setNiceFont(impl().widget);
  ICommandHandler::handleEventsFor(this);
}

AutosaveOptionsDialog::~AutosaveOptionsDialog() {
  ICommandHandler::stopHandlingEventsFor(this);
  savePosition();
}

unsigned long AutosaveOptionsDialog::run() { return showModally() == kOk ? 1 : 0; }

void AutosaveOptionsDialog::savePosition() { kapedesign::keepDialogPlace(*this, kPositionKey); }

bool AutosaveOptionsDialog::apply() {
  ISpinButton& spin = control<ISpinButton>(*this, kIntervalId);
  // Checked before anything is assigned: 40000, which the typed range admits, exceeds 31999, so
  // the message appears, the caller's values stay untouched and false keeps the dialog open.
  if (!spin.isInRange() || spin.value() < 1 || spin.value() > kLongestInterval) {
    NylMessageBox(std::string(), impl().widget).show(kBadInterval, NylMessageBox::kErrorWithHelp, 1);
    spin.setFocus();
    return false;
  }
  interval_ = static_cast<unsigned long>(spin.value());
  std::string folder = toolbase::strip(control<IEntryField>(*this, kDirectoryId).text().str());
  // An entry left empty after stripping selects the default directory.
  if (folder.empty()) folder = getDefaultAutosaveDirectory().str();
  directory_ = folder;
  on_ = control<ICheckBox>(*this, kOnId).isSelected();
  return true;
}

bool AutosaveOptionsDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kOk:
      if (apply()) dismiss(kOk);
      return true;
    case kCancel:
      dismiss(kCancel);
      return true;
    default:
      return false;
  }
}
