/*
 * Asks for one value in a modal dialog and writes it to the caller's string when OK is accepted.
 * The constructor fills the field and attaches the handlers, each edit then switches the OK
 * button, and the destructor takes the handlers off. The string is held by reference, so it must
 * outlive the dialog.
 */
#include "gui/kapenb/common/valueentrydialog.h"

#include "gui/controlkit/fields/keyboardhandler.h"
#include "gui/kapenb/pageids.h"

namespace kapenb {

ValueEntryDialog::ValueEntryDialog(CommonNotebook& notebook, unsigned long titleTextId, std::string& value,
                                   unsigned short length, unsigned char dataType, unsigned short decimals)
    : PageModalDialog(notebook, nbid::valueEntryDialog::kPage, titleTextId, {kValueEntryOk, kValueEntryCancel}, true),
      value_(value) {
  auto* field = dynamic_cast<IEntryField*>(control(kField));
  if (!field) return;
  field->setLimit(255);
  field->setText(IString(value_.c_str()));
  if (!value_.empty()) field->selectRange(0, static_cast<unsigned long>(value_.size()));
  if (length != 0) {
    keys_ = std::make_unique<controlkit::TarsinKeyboardHandler>(
        field, controlkit::TarsinKeyboardHandler::ENTRYFIELD, static_cast<controlkit::FieldAttrs::DATATYPES>(dataType),
        controlkit::FieldAttrs::NOEDIT, length, decimals, 1, 1);
    keys_->handleEventsFor(field);
  }
  // The text was set before edits_ was attached, so the OK button gets its first state here.
  okOnlyWithText();
  edits_.handleEventsFor(field);
  selectOnFocus_.handleEventsFor(field);
  field->setFocus();
}

ValueEntryDialog::~ValueEntryDialog() {
  // The handlers are members and go before the base class does, so they come off the field first.
  if (IWindow* field = control(kField)) {
    edits_.stopHandlingEventsFor(field);
    selectOnFocus_.stopHandlingEventsFor(field);
    if (keys_) keys_->stopHandlingEventsFor(field);
  }
}

// OK is there only while the field holds a text.
void ValueEntryDialog::okOnlyWithText() const {
  IWindow* field = control(kField);
  if (IWindow* okButton = control(kValueEntryOk)) okButton->enable(field && !std::string(field->text()).empty());
}

bool ValueEntryDialog::ok() {
  IWindow* field = control(kField);
  // Checked here too, whatever the button's state; false leaves value_ as it was.
  if (!field || std::string(field->text()).empty()) return false;
  value_ = std::string(field->text());
  end(kValueEntryOk);
  return true;
}

}  // namespace kapenb
