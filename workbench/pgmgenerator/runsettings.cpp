/*
 * Runs a modal notebook of three pages on which the user sets run defaults and batch job names.
 * The constructor fills the controls from the caller's switches and batch record. OK checks the
 * batch page, writes a new record and submit command into the caller's two strings and ends with
 * result 1; Cancel ends with 2 and leaves both strings alone.
 * ProgramGeneratorWin::showRunSettings() surrounds this: it reads the selected system's settings,
 * shows the notebook and stores the outcome on result 1 only.
 */
#include "workbench/pgmgenerator/runsettings.h"

#include <cctype>

#include "platform/classlib/gui/iapp.h"
#include "workbench/pgmgenerator/generatorwin.h"
#include "workbench/pgmgenerator/langtable.h"
#include "workbench/pgmgenerator/generatorids.h"

namespace {

constexpr unsigned long kButtonRow = 430;
// The one system command PgDialog acts on. systemCommand() treats it as Cancel, so leaving the
// frame this way also sets result 2.
constexpr unsigned long kClose = 0x8004;

// One row of the batch page. The constructor builds the controls from it, showRecord() fills the
// list, and validateBatchPage() checks the entry against it.
struct NameBox {
  unsigned long id;
  unsigned long label;   // text of the label in front of it
  unsigned long message; // refused name
  // Replaces a blank entry during validation. It is not the text shown at first, which comes from
  // the batch record.
  const char* defaultValue;
  // A value that matches one of these exactly is accepted without isValidHostName().
  std::vector<const char*> choices;
};

// The order matters. showRecord() pairs entry i with the i-th of four record fields, and
// validateBatchPage() takes entries 1 and 3 as the libraries of the objects at 0 and 2. A new
// entry needs the arrays of four in both methods extended as well.
const NameBox kNameBoxes[] = {
    {rsid::kJobDescription, gentext::kJobDescription, gentext::kBadJobDescription, "*USRPRF", {"*CMDDFT", "*USRPRF"}},
    {rsid::kJobDescriptionLibrary,
     gentext::kLibrary,
     gentext::kBadJobDescriptionLibrary,
     "*CMDDFT",
     {"*CMDDFT", "*LIBL", "*CURLIB"}},
    {rsid::kJobQueue, gentext::kJobQueue, gentext::kBadJobQueue, "*CMDDFT", {"*CMDDFT", "*JOBD"}},
    {rsid::kJobQueueLibrary,
     gentext::kLibrary,
     gentext::kBadJobQueueLibrary,
     "*CMDDFT",
     {"*CMDDFT", "*LIBL", "*CURLIB"}},
};

}  // namespace

// ---------------------------------------------------------------------------

PgDialog::PgDialog(unsigned long resourceId, IWindow* owner) : IFrameWindow(IResourceId(resourceId), owner) {
  infoArea_ = std::make_unique<myInfoArea>(this, 0);
  client_ = std::make_unique<IMultiCellCanvas>(0x8008, this, this);
  setClient(client_.get());
  addExtension(infoArea_.get(), belowClient);
  ICommandHandler::handleEventsFor(this);
  handleNotificationsFor(*this);
}

PgDialog::~PgDialog() {
  stopHandlingNotificationsFor(*this);
  ICommandHandler::stopHandlingEventsFor(this);
}

// The first show only sets shown_, so a text put in the information area before it stays readable.
// A show event that arrives while the frame is not visible counts as no show at all.
IObserver& PgDialog::dispatchNotificationEvent(const INotificationEvent& event) {
  if (event.notificationId() != IWindow::showId || !isVisible()) return *this;
  if (shown_) infoArea_->setText(IString());
  shown_ = true;
  return *this;
}

void PgDialog::cancel() { finish(2); }

// The result is kept in result_ for both ways of ending, because close() carries no value and
// callers ask result() afterwards.
void PgDialog::finish(int result) {
  result_ = result;
  if (isModal()) dismiss(static_cast<unsigned long>(result));
  else close();
}

// Ids 1 and 2 are those of the OK and Cancel push buttons. The command counts as handled even when
// ok() refuses the input and the dialog stays open.
bool PgDialog::command(ICommandEvent& event) {
  if (event.commandId() == 1) {
    ok();
    return true;
  }
  if (event.commandId() == 2) {
    cancel();
    return true;
  }
  return false;
}

bool PgDialog::systemCommand(ICommandEvent& event) {
  if (event.commandId() != kClose) return false;
  cancel();
  return true;
}

// ---------------------------------------------------------------------------

RunSettingsNotebook::RunSettingsNotebook(IWindow* owner, bool interactive, bool notify, bool compileAndBind,
                                         std::string& record, std::string& submitCommand)
    : PgDialog(rsid::kFrame, owner), record_(record), submit_(submitCommand) {
  // Hands each new control to owned_, which deletes it with the notebook. The plain pointers in
  // the class only refer to these controls.
  auto make = [this](auto* window) {
    owned_.emplace_back(window);
    return window;
  };
  IMultiCellCanvas& c = *client_;
  notebook_ = std::make_unique<INotebook>(rsid::kNotebook, &c, &c);

  runPage_ = std::make_unique<IMultiCellCanvas>(rsid::kRunPage, notebook_.get(), this);
  IMultiCellCanvas& run = *runPage_;
  run.addToCell(make(new IGroupBox(rsid::kRunGroup, &run, &run, IRectangle(), text(gentext::kRunGroup))), 2, 2, 3, 5);
  interactive_ = make(new IRadioButton(rsid::kInteractive, &run, &run, IRectangle(), text(gentext::kInteractively)));
  batch_ = make(new IRadioButton(rsid::kBatch, &run, &run, IRectangle(), text(gentext::kAsBatchJob)));
  notify_ = make(new ICheckBox(rsid::kNotify, &run, &run, IRectangle(), text(gentext::kNotify)));
  run.addToCell(interactive_, 3, 3).addToCell(batch_, 3, 4).addToCell(notify_, 3, 6);

  batchPage_ = std::make_unique<IMultiCellCanvas>(rsid::kBatchPage, notebook_.get(), this);
  IMultiCellCanvas& b = *batchPage_;
  b.addToCell(make(new IGroupBox(rsid::kBatchGroup, &b, &b, IRectangle(), text(gentext::kBatchGroup))), 2, 2, 5, 7);
  unsigned long row = 3;
  for (const NameBox& n : kNameBoxes) {
    // Each box has its label in front (the job description's has an id of
    // its own).
    const unsigned long labelId = n.id == rsid::kJobDescription ? 426 : n.id - 1;
    auto* label = make(new IStaticText(labelId, &b, &b, IRectangle(), text(n.label)));
    auto* box = make(new IComboBox(n.id, &b, &b, IRectangle(), IComboBox::dropDown));
    box->setLimit(10);
    b.addToCell(label, 3, row).addToCell(box, 5, row);
    ++row;
  }
  additional_ = make(new IEntryField(rsid::kAdditional, &b, &b));
  additional_->setLimit(256);
  // The four boxes took rows 3 to 6, so row is 7 here.
  b.addToCell(make(new IStaticText(418, &b, &b, IRectangle(), text(gentext::kAdditional))), 3, row)
      .addToCell(additional_, 5, row);
  b.setColumnWidth(5, 0, true);

  creationPage_ = std::make_unique<IMultiCellCanvas>(rsid::kCreationPage, notebook_.get(), this);
  IMultiCellCanvas& p = *creationPage_;
  p.addToCell(make(new IGroupBox(rsid::kCreationGroup, &p, &p, IRectangle(), text(gentext::kCreationGroup))), 2, 2, 3,
              4);
  compileOnly_ = make(new IRadioButton(rsid::kCompileOnly, &p, &p, IRectangle(), text(gentext::kCompileOnly)));
  compileAndBind_ = make(new IRadioButton(rsid::kCompileAndBind, &p, &p, IRectangle(), text(gentext::kCompileAndBind)));
  explanation_ = make(new IStaticText(rsid::kExplanation, &p, &p));
  explanation_->setMultiLine();
  p.addToCell(compileOnly_, 3, 3).addToCell(compileAndBind_, 3, 4).addToCell(explanation_, 2, 7, 3, 1);
  p.setColumnWidth(3, 0, true);

  notebook_->addLastPage({text(gentext::kRunTab), IString()}, runPage_.get());
  // validateBatchPage() brings this page up by number with turnToPage(1), so the order of the
  // pages must not change without it.
  notebook_->addLastPage({text(gentext::kBatchTab), IString()}, batchPage_.get());
  notebook_->addLastPage({text(gentext::kCreationTab), IString()}, creationPage_.get());

  buttons_ = std::make_unique<IMultiCellCanvas>(kButtonRow, &c, &c);
  auto* okButton = make(new IPushButton(1, buttons_.get(), this, IRectangle(), text(gentext::kOk)));
  auto* cancelButton = make(new IPushButton(2, buttons_.get(), this, IRectangle(), text(gentext::kCancel)));
  auto* third = make(new IPushButton(rsid::kThirdButton, buttons_.get(), this, IRectangle(), text(gentext::kHelp)));
  third->setHelpButton();
  buttons_->addToCell(okButton, 1, 1).addToCell(cancelButton, 3, 1).addToCell(third, 5, 1);
  c.addToCell(notebook_.get(), 2, 2).addToCell(buttons_.get(), 2, 4);
  c.setColumnWidth(2, 0, true).setRowHeight(2, 0, true);
  c.setFont(UtilGetGUIDialogFont(&c));
  setDefaultButton(okButton);
  ITitle(this, text(gentext::kHelpTitle), text(gentext::kRunSettingsTitle));

  (interactive ? interactive_ : batch_)->select();
  notify_->select(notify);
  (compileAndBind ? compileAndBind_ : compileOnly_)->select();
  showExplanation();
  // A record that cannot be parsed shows the defaults. record_ itself stays as it was until OK is
  // accepted.
  BatchRecord r;
  if (!parseBatchRecord(record_, r)) r = defaultBatchRecord();
  showRecord(r);
  // Attached after the radio buttons are preset, so those selections do not reach selected();
  // showExplanation() is therefore called directly above.
  ISelectHandler::handleEventsFor(creationPage_.get());
}

RunSettingsNotebook::~RunSettingsNotebook() { ISelectHandler::stopHandlingEventsFor(creationPage_.get()); }

// A text that cannot be loaded becomes an empty string, so a missing resource leaves a blank label
// and does not break off the constructor.
IString RunSettingsNotebook::text(unsigned long id) const {
  try {
    return IApplication::current().userResourceLibrary().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

// Valid just for the ids of combo boxes the constructor has made, since the reference is taken
// straight from the cast.
IComboBox& RunSettingsNotebook::nameBox(unsigned long id) { return *dynamic_cast<IComboBox*>(windowWithId(id)); }

void RunSettingsNotebook::showExplanation() {
  explanation_->setText(
      text(compileAndBind_->isSelected() ? gentext::kCompileAndBindExplained : gentext::kCompileOnlyExplained));
}

// The text follows the state of compileAndBind_, not the id in the event, so either radio button
// may report the change.
bool RunSettingsNotebook::selected(IControlEvent& event) {
  if (event.controlId() != rsid::kCompileOnly && event.controlId() != rsid::kCompileAndBind) return false;
  showExplanation();
  return true;
}

void RunSettingsNotebook::showRecord(const BatchRecord& record) {
  const std::string* values[] = {&record.jobDescription, &record.jobDescriptionLibrary, &record.jobQueue,
                                 &record.jobQueueLibrary};
  for (std::size_t i = 0; i < std::size(kNameBoxes); ++i) {
    IComboBox& box = nameBox(kNameBoxes[i].id);
    // Choices go into an empty list only; a second call would otherwise add them twice.
    if (box.count() == 0)
      for (const char* choice : kNameBoxes[i].choices) box.addAsLast(choice);
    box.setText(IString(*values[i]));
  }
  additional_->setText(IString(record.additional));
}

// Goes through the boxes from top to bottom and stops at the first refusal. Accepted values are
// written back into their boxes, where ok() reads them; after a refusal the boxes already passed
// keep their completed text.
bool RunSettingsNotebook::validateBatchPage() {
  std::string accepted[4];
  for (std::size_t i = 0; i < std::size(kNameBoxes); ++i) {
    const NameBox& n = kNameBoxes[i];
    IComboBox& box = nameBox(n.id);
    std::string value = trimBlanks(box.text().c_str());
    bool listed = false;
    if (value.empty()) {
      value = n.defaultValue;
    } else {
      // The comparison is exact. A special value typed in another case is not listed and has to
      // pass isValidHostName().
      for (unsigned long k = 0; k < box.count(); ++k)
        if (std::string(box.itemText(k).c_str()) == value) listed = true;
      if (!listed && !isValidHostName(value)) {
        notebook_->turnToPage(1);
        pgMessage(n.message, this);
        box.setFocus();
        return false;
      }
      if (!(listed && n.id == rsid::kJobDescription)) value = upperText(value);
    }
    // A library beside the default object names nothing.
    if ((i == 1 || i == 3) && value != "*CMDDFT" && accepted[i - 1] == "*CMDDFT") {
      // A blank queue has become *CMDDFT by now, so library QGPL beside it is refused and the
      // library box gets the focus. With queue Q1 the same library passes. This works because the
      // object is checked before its library.
      notebook_->turnToPage(1);
      pgMessage(n.message, this);
      box.setFocus();
      return false;
    }
    accepted[i] = value;
    box.setText(IString(value));
  }
  return true;
}

// The boxes are read only after validation has completed them. Both of the caller's strings are
// set before finish(), so result 1 means that they belong together.
void RunSettingsNotebook::ok() {
  if (!validateBatchPage()) return;
  BatchRecord r;
  r.jobDescription = trimBlanks(nameBox(rsid::kJobDescription).text().c_str());
  r.jobDescriptionLibrary = trimBlanks(nameBox(rsid::kJobDescriptionLibrary).text().c_str());
  r.jobQueue = trimBlanks(nameBox(rsid::kJobQueue).text().c_str());
  r.jobQueueLibrary = trimBlanks(nameBox(rsid::kJobQueueLibrary).text().c_str());
  // Unlike the four names, this text is taken as typed, blanks included.
  r.additional = additional_->text().c_str();
  record_ = batchRecordText(r);
  submit_ = makeSubmitCommand(r, notify_->isSelected());
  finish(1);
}

// ---------------------------------------------------------------------------

void ProgramGeneratorWin::showRunSettings() {
  const std::string system = selectedSystem();
  PgBatchProfile store;
  std::string opt, ops;
  readBatchSettings(store, system, opt, ops);
  // Any other length, an opt left empty among them, gives way to the default record.
  if (opt.size() != kBatchRecordSize) opt = batchRecordText(defaultBatchRecord());
  // The notebook keeps references to opt and ops, so both must outlive it.
  RunSettingsNotebook notebook(this, interactiveDefault_ != 0, notify_ != 0, compileBindDefault_ != 0, opt, ops);
  notebook.showModally();
  if (notebook.result() != 1) return;
  // The record and the submit command are stored by system; the three switches below belong to the
  // window and go into one setting.
  saveBatchSettings(store, system, opt, ops);
  interactiveDefault_ = interactive_ = notebook.interactive() ? 1 : 0;
  compileBindDefault_ = notebook.compileAndBind() ? 1 : 0;
  notify_ = notebook.notify() ? 1 : 0;
  // Each switch must be 0 or 1 to keep to its own bit. Batch with compile and bind and
  // notification gives 0 + 2 + 4 = 6.
  const int bits = interactiveDefault_ + 2 * compileBindDefault_ + 4 * notify_;
  UtilSetEnv(kPgDefaultsSetting, std::to_string(bits).c_str());
}
