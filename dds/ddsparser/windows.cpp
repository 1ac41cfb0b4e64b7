/*
 * Runs the parser's two modal dialogs, the ruler choice and the verify options, from creation to
 * the use of their result. Both build on one frame class that takes its texts from a resource
 * library, attaches a help window and hands button ids to the virtual command(). showRulerDialog
 * and showVerifyOptions create their dialog on first use, keep it in the Ruler or Verifier, fill
 * its controls from the present state before showing it, and go on only if the modal loop ends
 * with the confirming button. In the verify dialog, readBack must follow a successful
 * validateOptions, and copyOut then hands the accepted copy to the document.
 */
#include "dds/ddsparser/windows.h"

#include <cstring>
#include <string>
#include <utility>

#include "base/toolbase.h"
#include "dds/ddsparser/listingcheck.h"
#include "dds/ddsparser/parserids.h"
#include "platform/classlib/gui/iresourceid.h"
#include "platform/classlib/idynamiclinklibrary.h"

namespace ddsparser {

namespace {

constexpr unsigned long kOk = parserid::rulerDialog::kOKButton, kCancel = parserid::kCancelButton,
                        kHelpButton = parserid::kHelpButton;
constexpr unsigned long kHelpTable = parserid::helpTable::kPage;
constexpr const char* kDialogHelp = "ZOLSU400.IDM";
constexpr unsigned long kFrameClose = 2;  // the result of a frame closed by the user

// Called while the base class of ParserDialog is being initialised, so the library has to be
// tested here, before it is dereferenced. A null pointer or an unloaded library ends the
// construction with an IAccessError that carries the requested id.
IResourceId dialogId(unsigned long id, DynamicLinkLibrary* resources) {
  if (!resources || !resources->library()) ITHROW(IAccessError("the parser's texts are not loaded", id));
  return IResourceId(id, *resources->library());
}

// General dialog controls.
constexpr unsigned long kListing = parserid::kWriteListing, kExpanded = parserid::kExpandedSourceListing,
                        kWidth = parserid::kLineWidthSpin, kLines = parserid::kLinesPerPageSpin,
                        kDirectory = parserid::kDirectoryField, kPattern = parserid::kFileNameField,
                        kOpenListing = parserid::kOpenListingAfterVerify, kOption5 = parserid::kCacheOption1,
                        kOption6 = parserid::kCacheOption2, kSave = parserid::kSaveTheseOptions;
// applyEnabling switches these together with the kListing box, labels included. kListing itself is
// left out, because clearing it would otherwise disable the one box that can bring the group back.
constexpr unsigned long kListingControls[] = {
    parserid::kExpandedSourceListing,  parserid::kLineWidthSpin,     parserid::kLinesPerPageSpin,
    parserid::kDirectoryField,         parserid::kFileNameField,     parserid::kOpenListingAfterVerify,
    parserid::kLineWidthLabel,         parserid::kLinesPerPageLabel, parserid::kLineWidthRangeLabel,
    parserid::kLinesPerPageRangeLabel, parserid::kDirectoryLabel,    parserid::kFileNameLabel};
// Printer-file controls.
constexpr unsigned long kScs = parserid::printerVerifyOptions::kSCSDevice,
                        kIpds = parserid::printerVerifyOptions::kIpdsDevice,
                        kPageWidth = parserid::printerVerifyOptions::kPageWidthSpin,
                        kPageLength = parserid::printerVerifyOptions::kPageLengthSpin;
constexpr unsigned long kVerify = parserid::kVerifyButton, kReset = parserid::kResetButton,
                        kDefaults = parserid::kDefaultsButton;
constexpr unsigned long kGeneralDialog = parserid::verifyOptions::kPage,
                        kPrinterDialog = parserid::printerVerifyOptions::kPage;
constexpr unsigned long kRulerDialog = parserid::rulerDialog::kPage;
// The settings keep directory and pattern in char[260]. 258 typed characters leave one place for a
// separator that withSeparator may add in readBack and one for the closing null: 258 + 1 + 1 =
// 260.
constexpr std::size_t kEntryLimit = 258;

}  // namespace

// ---------------------------------------------------------------------------
// ParserDialog

std::unique_ptr<IMerrowHelpWindow> makeDialogHelp(IFrameWindow* frame, DynamicLinkLibrary* resources) {
  // The function is public and can be called for a frame that did not go through dialogId, so it
  // makes the same test itself before dereferencing the library.
  if (!resources || !resources->library()) ITHROW(IAccessError("the parser's texts are not loaded", kHelpTable));
  auto help = std::make_unique<IMerrowHelpWindow>(IResourceId(kHelpTable, *resources->library()), frame);
  help->addLibraries(kDialogHelp);
  return help;
}

ParserDialog::ParserDialog(unsigned long windowId, IWindow* owner, DynamicLinkLibrary* resources)
    : IFrameWindow(dialogId(windowId, resources), owner), resources_(resources), commands_(*this) {
  helpWindow_ = makeDialogHelp(this, resources);
  // A dialog without a button of this id is accepted: the cast then gives null and nothing is set.
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(kHelpButton))) help->setHelpButton();
  // The derived part does not exist yet and command() is still pure virtual here, so nothing in
  // this constructor may cause a command to be dispatched once the handler is attached.
  commands_.handleEventsFor(this);
}

// commands_ is a member and is destroyed before the IFrameWindow base, so the window has to let go
// of the handler first or it would keep a pointer to a dead object.
ParserDialog::~ParserDialog() { commands_.stopHandlingEventsFor(this); }

bool ParserDialog::Commands::command(ICommandEvent& event) { return dialog.command(event.commandId()); }

// Closing the frame ends the dialog with the same result as the Cancel button. It does not pass
// through command(), so a derived class does not get to see it.
bool ParserDialog::Commands::systemCommand(ICommandEvent& event) {
  if (event.commandId() != IMessageId::close) return false;
  dialog.dismiss(kCancel);
  return true;
}

void ParserDialog::placeFrame() {
  const IRectangle desktop = IWindow::desktopRect();
  const IRectangle r = rect();
  const bool inside = r.minX() >= desktop.minX() && r.minY() >= desktop.minY() && r.maxX() <= desktop.maxX() &&
                      r.maxY() <= desktop.maxY();
  if (inside) return;
  // The centre is taken from both edges, so a desktop that does not start at 0 works too. For a
  // desktop from 0 to 1023 and a width of 400, x is 511 - 200 = 311.
  const long x = (desktop.minX() + desktop.maxX()) / 2 - (r.width() + 1) / 2;
  const long y = (desktop.minY() + desktop.maxY()) / 2 - (r.height() + 1) / 2;
  moveTo(IPoint(x, y));
}

// The dialogs are kept between uses, so position and focus are set anew at each showing. The
// result kFrameClose is turned into kCancel, which leaves callers one value for a dialog that was
// given up.
unsigned long ParserDialog::showDialog() {
  placeFrame();
  focusInitial();
  const unsigned long result = showModally();
  return result == kFrameClose ? kCancel : result;
}

// ---------------------------------------------------------------------------
// Ruler selection

namespace {

struct Choice {
  unsigned long button;
  int kind;  // given to setRuler
};
// The way back from a button is coarser than buttonFor: five line kinds share the second button,
// and confirming it hands 5 to setRuler whichever of the five was shown.
constexpr Choice kChoices[] = {
    {parserid::rulerDialog::kFieldsFileType, -1}, {parserid::rulerDialog::kRecordHelpKeyJoinSelect, 5},
    {parserid::rulerDialog::kFieldLine, 7},       {parserid::rulerDialog::kKeywordLine, 8},
    {parserid::rulerDialog::kCommentLine, 2},     {parserid::rulerDialog::kNoStatement, -3}};

// Any kind without a case of its own goes to kNoStatement. The result is therefore one of the
// buttons in kChoices, which lets selectRuler find a button for whatever it is given.
unsigned long buttonFor(int shownKind) {
  switch (shownKind) {
    case kFieldRuler:
      return parserid::rulerDialog::kFieldsFileType;
    case LINE_REC:
    case LINE_HELP:
    case LINE_KEY:
    case LINE_JOIN:
    case LINE_SELO:
      return parserid::rulerDialog::kRecordHelpKeyJoinSelect;
    case LINE_FLD:
      return parserid::rulerDialog::kFieldLine;
    case LINE_FILEKWD: case LINE_RECKWD: case LINE_FLDKWD: case LINE_HELPKWD: case LINE_KEYKWD: case LINE_JOINKWD:
      return parserid::rulerDialog::kKeywordLine;
    case LINE_COMMENT:
    case LINE_SPECIAL_COMMENT:
      return parserid::rulerDialog::kCommentLine;
    default:
      return parserid::rulerDialog::kNoStatement;
  }
}

}  // namespace

RulerDialog::RulerDialog(IWindow* owner, DynamicLinkLibrary* resources)
    : ParserDialog(kRulerDialog, owner, resources) {}

// Buttons that do not match are cleared explicitly, because the dialog is reused and may still
// show the choice of its last use. chosen_ is then read back from the buttons.
void RulerDialog::selectRuler(int shownKind) {
  const unsigned long button = buttonFor(shownKind);
  for (const Choice& c : kChoices)
    if (auto* radio = control<IRadioButton>(c.button)) radio->select(c.button == button);
  chosenRuler();
}

// Without a selected button chosen_ stays -1, the same value that the first choice gives, so the
// caller cannot tell the two apart.
void RulerDialog::chosenRuler() {
  chosen_ = -1;
  for (const Choice& c : kChoices)
    if (auto* radio = control<IRadioButton>(c.button); radio && radio->isSelected())
      chosen_ = static_cast<std::int16_t>(c.kind);
}

bool RulerDialog::command(unsigned long id) {
  if (id == kOk) {
    // A refused OK leaves the dialog open but still counts as handled.
    if (!isValid()) return true;
    chosenRuler();
    dismiss(kOk);
    return true;
  }
  if (id == kCancel) {
    dismiss(kCancel);
    return true;
  }
  return false;
}

int showRulerDialog(Ruler* ruler, QuilletCONTEXT* context, DocumentState* state) {
  try {
    // The pointer is assigned after the constructor has finished. If that throws, for instance
    // because the texts are not loaded, ruler->dialog stays null and the next call tries again.
    if (!ruler->dialog) ruler->dialog = new RulerDialog(state->ownerWindow, state->resources);
  } catch (...) {
    showParserMessage(state->ownerWindow, text::kMsgTokenFile, "zolslxut", __LINE__, "A window");
    return 0;
  }
  ruler->dialog->selectRuler(ruler->shownKind);
  if (ruler->dialog->showDialog() != kOk) return 0;
  setRuler(ruler, context, nullptr, ruler->dialog->chosen(), state);
  return 1;
}

// Deleting null is allowed, so this may also be called for a ruler whose dialog was not opened.
void deleteRulerDialog(RulerDialog* dialog) { delete dialog; }

// ---------------------------------------------------------------------------
// Verify options

VerifyOptionsDialog::VerifyOptionsDialog(IWindow* owner, DynamicLinkLibrary* resources, QuilletCONTEXT* context,
                                         bool printerFile)
    : ParserDialog(printerFile ? kPrinterDialog : kGeneralDialog, owner, resources),
      selections_(*this),
      context_(context),
      printerFile_(printerFile) {
  // The page controls are looked up in both dialogs, though the general one makes no use of them.
  // A lookup that finds nothing gives null and its range is passed over.
  for (const auto& [id, range] : {std::pair{kWidth, kListingWidthRange}, std::pair{kLines, kListingLinesRange},
                                  std::pair{kPageWidth, kPageWidthRange}, std::pair{kPageLength, kPageLengthRange}})
    if (auto* spin = control<ISpinButton>(id)) spin->setRange(range.low, range.high);
  // A number typed beyond a field's range stays as typed, so that Verify
  // names it (with the range) instead of going on with the last valid one.
  for (unsigned long id : {kWidth, kLines, kPageWidth, kPageLength})
    if (auto* spin = control<ISpinButton>(id)) spin->setTypedRange(0, 9999);
  for (unsigned long id : {kDirectory, kPattern})
    if (auto* e = control<IEntryField>(id)) e->setLimit(kEntryLimit);
  // These two boxes decide whether other controls are enabled, so a click on either has to reach
  // applyEnabling.
  for (unsigned long id : {kListing, kOption5})
    if (auto* box = control<ICheckBox>(id)) selections_.handleEventsFor(box);
}

// selections_ is destroyed before the base frame, so the boxes must be released from it here.
VerifyOptionsDialog::~VerifyOptionsDialog() {
  for (unsigned long id : {kListing, kOption5})
    if (auto* box = control<ICheckBox>(id)) selections_.stopHandlingEventsFor(box);
}

bool VerifyOptionsDialog::Selections::selected(IControlEvent&) {
  dialog.applyEnabling();
  return false;
}

// Disabling leaves the contents of a control alone, and readBack reads disabled controls as well.
// A directory typed before the listing was switched off is thus still stored. A missing box counts
// as not selected.
void VerifyOptionsDialog::applyEnabling() {
  const bool listing = control<ICheckBox>(kListing) && control<ICheckBox>(kListing)->isSelected();
  for (unsigned long id : kListingControls)
    if (IWindow* w = windowWithId(id)) w->enable(listing);
  const bool option5 = control<ICheckBox>(kOption5) && control<ICheckBox>(kOption5)->isSelected();
  if (IWindow* w = windowWithId(kOption6)) w->enable(option5);
}

// keepCopy is true when the dialog opens, which makes copy_ the state that Reset returns to. Reset
// and Defaults pass false: with a line width of 100 at opening, Defaults may show another one, and
// Reset brings back the 100.
void VerifyOptionsDialog::fillFromSettings(const VerifySettings& s, bool keepCopy) {
  if (printerFile_) {
    // A device type other than '1' and '2' leaves both buttons clear, and readBack then keeps the
    // type that is already in copy_.
    control<IRadioButton>(kScs)->select(s.deviceType == '1');
    control<IRadioButton>(kIpds)->select(s.deviceType == '2');
    control<ISpinButton>(kPageWidth)->spinTo(s.pageWidth);
    control<ISpinButton>(kPageLength)->spinTo(s.pageLength);
  }
  control<ICheckBox>(kListing)->select(s.listing != 0);
  control<ICheckBox>(kExpanded)->select(s.expanded != 0);
  control<ISpinButton>(kWidth)->spinTo(s.lineWidth);
  control<ISpinButton>(kLines)->spinTo(s.linesPerPage);
  // The array need not contain a closing null, so the length is taken with a bound of 260 bytes.
  control<IEntryField>(kDirectory)->setText(IString(std::string(s.directory, ::strnlen(s.directory, 260))));
  control<IEntryField>(kPattern)->setText(IString(std::string(s.namePattern, ::strnlen(s.namePattern, 260))));
  control<ICheckBox>(kOpenListing)->select(s.openListing != 0);
  control<ICheckBox>(kOption5)->select(s.option5 != 0);
  control<ICheckBox>(kOption6)->select(s.option6 != 0);
  // Saving has to be asked for at each use; the flag in the settings is not shown.
  control<ICheckBox>(kSave)->select(false);
  // Called directly, so the enabling does not depend on whether select() raises a selection event.
  applyEnabling();
  if (keepCopy) copy_ = s;
}

// Stops at the first wrong entry, shows its message, moves the focus there and returns 0; 1 means
// that readBack may follow. The page size of a printer file is tested before the listing fields.
int VerifyOptionsDialog::validateOptions() {
  if (printerFile_) {
    auto* width = control<ISpinButton>(kPageWidth);
    // The constructor lets numbers from 0 to 9999 be typed whatever the real range is, so the
    // range has to be tested here.
    if (!width->isInRange()) {
      showParserMessage(this, text::kMsgPageWidth, "zolslxvd", __LINE__, std::to_string(kPageWidthRange.low),
                        std::to_string(kPageWidthRange.high));
      width->setFocus();
      return 0;
    }
    auto* length = control<ISpinButton>(kPageLength);
    if (!length->isInRange()) {
      showParserMessage(this, text::kMsgPageLength, "zolslxvd", __LINE__, std::to_string(kPageLengthRange.low),
                        std::to_string(kPageLengthRange.high));
      length->setFocus();
      return 0;
    }
  }
  ListingFields fields;
  fields.listing = control<ICheckBox>(kListing)->isSelected();
  fields.width = control<ISpinButton>(kWidth)->value();
  fields.lines = control<ISpinButton>(kLines)->value();
  fields.directory = control<IEntryField>(kDirectory)->text().str();
  fields.pattern = control<IEntryField>(kPattern)->text().str();
  const ListingCheck check = checkListingOptions(context_, fields);
  if (check.message == 0) return 1;
  showParserMessage(this, check.message, "zolslxvd", __LINE__, check.insert1, check.insert2);
  switch (check.focus) {
    case ListingCheck::Width: control<ISpinButton>(kWidth)->setFocus(); break;
    case ListingCheck::Lines: control<ISpinButton>(kLines)->setFocus(); break;
    case ListingCheck::Directory: control<IEntryField>(kDirectory)->setFocus(); break;
    default: control<IEntryField>(kPattern)->setFocus(); break;
  }
  return 0;
}

namespace {

// Taking the array by reference makes sizeof give 260 and not the size of a pointer. At most 259
// characters are copied, so the last byte stays null; a text of 300 characters is cut.
void copyField(char (&field)[260], const std::string& text) {
  std::memset(field, 0, sizeof field);
  std::strncpy(field, text.c_str(), sizeof field - 1);
}

}  // namespace

// Must follow a successful validateOptions, since nothing is tested here. The page sizes fit the
// 16-bit fields, as 9999 is the largest number that can be typed.
void VerifyOptionsDialog::readBack() {
  VerifySettings& s = copy_;
  if (printerFile_) {
    if (control<IRadioButton>(kScs)->isSelected()) s.deviceType = '1';
    else if (control<IRadioButton>(kIpds)->isSelected()) s.deviceType = '2';
    s.pageWidth = static_cast<std::int16_t>(control<ISpinButton>(kPageWidth)->value());
    s.pageLength = static_cast<std::int16_t>(control<ISpinButton>(kPageLength)->value());
    s.inches = 1;
  }
  s.listing = control<ICheckBox>(kListing)->isSelected();
  s.expanded = control<ICheckBox>(kExpanded)->isSelected();
  s.lineWidth = static_cast<std::int32_t>(control<ISpinButton>(kWidth)->value());
  s.linesPerPage = static_cast<std::int32_t>(control<ISpinButton>(kLines)->value());
  copyField(s.directory, withSeparator(trimDirectory(control<IEntryField>(kDirectory)->text().str())));
  copyField(s.namePattern, control<IEntryField>(kPattern)->text().str());
  s.openListing = control<ICheckBox>(kOpenListing)->isSelected();
  s.option5 = control<ICheckBox>(kOption5)->isSelected();
  s.option6 = control<ICheckBox>(kOption6)->isSelected();
  s.save = control<ICheckBox>(kSave)->isSelected();
}

bool VerifyOptionsDialog::command(unsigned long id) {
  switch (id) {
    case kCancel: dismiss(kCancel); return true;
    case kVerify:
      if (validateOptions()) {
        readBack();
        dismiss(kVerify);
      }
      return true;
    case kReset: fillFromSettings(copy_, false); return true;
    // Changes the controls and nothing else: copy_ and the document's settings keep their values
    // until Verify is accepted.
    case kDefaults: {
      VerifySettings defaults;
      defaultVerifySettings(&defaults);
      fillFromSettings(defaults, false);
      return true;
    }
    default: return false;
  }
}

void VerifyOptionsDialog::focusInitial() {
  if (IWindow* w = windowWithId(printerFile_ ? kScs : kListing)) w->setFocus();
}

int showVerifyOptions(QuilletCONTEXT* context, DocumentState* state) {
  Verifier* v = state->verifier;
  try {
    if (!v->dialog) {
      const int type = state->sourceType();
      // The file kind selects the dialog's layout and is looked at once, at creation. Later
      // showings reuse the dialog without asking sourceType() again.
      v->dialog = new VerifyOptionsDialog(state->ownerWindow, state->resources, context,
                                          type == kPrinterFile || type == kPrinterFile + 5);
    }
  } catch (...) {
    showParserMessage(state->ownerWindow, text::kMsgTokenFile, "zolslxut", __LINE__, "A window");
    return 0;
  }
  // Has to come before the next line, which dereferences state->verifySettings.
  ensureSettingsLoaded(state);
  v->dialog->fillFromSettings(*state->verifySettings, true);
  // Cancel and a closed frame leave here, before copyOut, so the document's settings remain as
  // they were.
  if (v->dialog->showDialog() != kVerify) return 0;
  v->dialog->copyOut(*state->verifySettings);
  if (state->verifySettings->save) saveVerifySettings(state->verifySettings);
  state->readOnly = isReadOnly(context);
  std::string submit = "READ STOP \"%1\" ZOLSLX X";
  // The two characters %1 give way to the message text, which ends up between the quotes of the
  // command.
  submit.replace(submit.find("%1"), 2, resourceText(state->resources, text::kVerifySubmitted));
  EditInvokeCommand(context, nullptr, "SUBMIT", submit.c_str());
  return 1;
}

void deleteVerifyOptions(VerifyOptionsDialog* dialog) { delete dialog; }

}  // namespace ddsparser
