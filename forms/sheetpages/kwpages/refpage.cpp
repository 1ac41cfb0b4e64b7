/*
 * Edits a file name, its library and an optional record format, but holds typed values back until
 * the user presses Apply. refreshPage() loads the entries from the keyword; after that,
 * controlEdited() checks a changed entry and updateApplyButton() decides whether there is anything
 * valid and new to store. browseForFile() only fills the same entries, so a chosen file passes
 * through the same checks as a typed one. applyNames() is where the typed names reach the keyword.
 */
#include "forms/sheetpages/kwpages/refpage.h"

#include <algorithm>

#include "forms/formmodel/keynode.h"
#include "forms/formshell/strings.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/dbbrowser.h"

namespace {

constexpr unsigned long kRefRecordLabelId = 904, kRefRecordEntryId = 905, kRefFileLabelId = 906, kRefFileEntryId = 907,
                        kRefLibraryLabelId = 908, kRefLibraryEntryId = 909;
constexpr unsigned long kRefRecordText = 10676, kRefFileText = 10686, kRefLibraryText = 10701, kRefBrowseText = 10356,
                        kRefApplyText = 10300;
constexpr unsigned long kRefNameLimit = 10;
constexpr par_type kRefFileKind = PAR_QUALIFIED_NAME, kRefRecordKind = PAR_REF_RECORD_NAME;
const char* const kRefNoFileYet = "@";

// A missing keyword, a missing parameter and a parameter without text all give an empty string, so
// callers can compare with an entry without testing for them.
IString refParameterText(KeywordNode* keyword, par_type kind) {
  ND_Parm* p = keyword ? keyword->findParameterOfKind(kind) : nullptr;
  return p && p->parmValue.text ? IString(p->parmValue.text) : IString();
}

IString refStrippedText(const IEntryField& entry) { return IString::strip(entry.text()); }

}  // namespace

REF_KeywordPage::REF_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : KeywordInputPage(parent, keyword),
      libraryLabel(std::make_unique<IStaticText>(kRefLibraryLabelId, this, this)),
      library(std::make_unique<IEntryField>(kRefLibraryEntryId, this, this)),
      fileLabel(std::make_unique<IStaticText>(kRefFileLabelId, this, this)),
      fileName(std::make_unique<IEntryField>(kRefFileEntryId, this, this)),
      recordLabel(std::make_unique<IStaticText>(kRefRecordLabelId, this, this)),
      record(std::make_unique<IEntryField>(kRefRecordEntryId, this, this)),
      browse(std::make_unique<IPushButton>(kBrowseCommand, this, this)),
      apply(std::make_unique<IPushButton>(kwWidget::nextWindowId(), this, this)) {
  // The record format is optional. If an empty entry counted as a fault, updateApplyButton() would
  // keep Apply off for a REF that names only a file.
  recordValidation.setAllowEmpty(1);
  for (IEntryField* entry : {library.get(), fileName.get(), record.get()}) handleEventsFor(entry);
  // The order matters: preparePage() disables both buttons, and refreshPage() then enables those
  // that apply. The other way round they would start disabled whatever the keyword holds.
  preparePage();
  refreshPage(kShowEveryValue, nullptr);
}

REF_KeywordPage::~REF_KeywordPage() {
  // Undoes the constructor's handleEventsFor() calls while the entries still exist; the members
  // are destroyed only after this body has run.
  for (IEntryField* entry : {library.get(), fileName.get(), record.get()}) stopHandlingEventsFor(entry);
}

void REF_KeywordPage::preparePage() {
  recordLabel->setText(kwResourceText(kRefRecordText));
  fileLabel->setText(kwResourceText(kRefFileText));
  libraryLabel->setText(kwResourceText(kRefLibraryText));
  // The text's mnemonic marker is not shown on a page's button.
  browse->setText(IString(kwResourceText(kRefBrowseText)).change("~", ""));
  browse->disable();
  apply->setText(kwResourceText(kRefApplyText));
  apply->disable();
  for (IEntryField* entry : {library.get(), fileName.get(), record.get()}) {
    entry->setLimit(kRefNameLimit);
    // Room for a whole name, as the kit's fields of ten characters have.
    const long wide = static_cast<long>(entry->font().textWidth(IString("WWWWWNNNN")));
    const ISize now = entry->minimumSize();
    // The width is only ever raised to fit the sample text, and the height is left alone.
    entry->setMinimumSize(ISize(std::max(now.width(), wide), now.height()));
  }
  addToCell(libraryLabel.get(), 2, 2);
  addToCell(library.get(), 4, 2);
  addToCell(fileLabel.get(), 2, 3);
  addToCell(fileName.get(), 4, 3);
  addToCell(recordLabel.get(), 2, 4);
  addToCell(record.get(), 4, 4);
  addToCell(browse.get(), 6, 2);
  addToCell(apply.get(), 6, 4);
  setSizes({{1, 7}, {3, 7}, {5, 7}, {7, 7}}, {{1, 7}, {5, 7}});
  fillBeyond(7, 5);
}

int REF_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (!keyword || refreshing) return 1;
  refreshing = 1;
  // Browsing is offered only when at least one alias is known.
  browse->enable(QryNbrAliases() != 0);
  if (keyword->findParameterOfKind(kRefFileKind)) {
    const TarsinFileName name(refParameterText(keyword, kRefFileKind).c_str());
    fileName->setText(name.fileName());
    library->setText(name.library());
  } else {
    // A new REF names no file yet: a placeholder the user replaces.
    keyword->createParameter(kRefFileKind, kRefNoFileYet, 0);
    fileName->setText(IString(kRefNoFileYet));
    // The flag is lowered so that a refresh set off by the announcement is not turned away. The
    // file parameter exists by now, so such a call takes the branch above and cannot create a
    // second one.
    refreshing = 0;
    notifyKeywordChange();
    refreshing = 1;
  }
  loadTextParameter(record.get(), kRefRecordKind, 0, 0, 1, 0);
  // Needs all three entries loaded, because it compares them with the stored parameters.
  updateApplyButton();
  refreshing = 0;
  return 1;
}

// Gives null for other controls and for a null pointer, which callers take as nothing to check.
kwValidation* REF_KeywordPage::validationFor(IWindow* control) {
  if (control == library.get()) return &libraryValidation;
  if (control == fileName.get()) return &fileValidation;
  if (control == record.get()) return &recordValidation;
  return nullptr;
}

bool REF_KeywordPage::characterKeyPress(IKeyboardEvent& event) {
  return guarded([&] {
    // If the window is no entry field the cast gives null, validationFor() then finds no
    // validation, and the key passes on before entry is used.
    auto* entry = dynamic_cast<IEntryField*>(event.window());
    kwValidation* validation = validationFor(entry);
    if (!validation) return 0;
    // The key is judged as a capital because controlEdited() raises the text afterwards: an "a" is
    // checked as "A". The mask keeps the value in the range that toupper accepts.
    const char typed = static_cast<char>(std::toupper(static_cast<int>(event.character() & 0xFF)));
    const int code = validation->validateKeyPress(typed, static_cast<long>(entry->cursorPosition()));
    if (PropertiesWindow* window = PropertiesWindow::propWindow())
      window->showValidationMessage(static_cast<unsigned long>(code), entry->text());
    // A refused key is reported as handled, which keeps it from the entry.
    return code != 0 ? 1 : 0;
  }) != 0;
}

void REF_KeywordPage::controlEdited(IWindow* control) {
  kwValidation* validation = validationFor(control);
  if (!validation) return;
  // Raised before the check, so that lower case alone is never reported as a fault.
  raiseToUpperCase(control);
  const unsigned long code = validation->validate(control->text());
  kwShowMarkColours(control, code != 0 ? 1 : 0);
  if (PropertiesWindow* window = PropertiesWindow::propWindow())
    window->showValidationMessage(code, control->text());
  updateApplyButton();
}

IString REF_KeywordPage::typedFileName() const {
  return TarsinFileName(refStrippedText(*fileName).c_str(), refStrippedText(*library).c_str());
}

// Apply needs three names that pass and at least one difference from the keyword. With the file
// unchanged, no record stored and the record entry empty, it stays off; typing a valid record name
// turns it on.
void REF_KeywordPage::updateApplyButton() {
  for (IEntryField* entry : {library.get(), fileName.get(), record.get()}) {
    kwValidation* validation = validationFor(entry);
    if (validation && validation->validate(entry->text())) {
      apply->disable();
      return;
    }
  }
  const bool differs = typedFileName() != refParameterText(keyword, kRefFileKind) ||
                       refStrippedText(*record) != refParameterText(keyword, kRefRecordKind);
  apply->enable(differs);
}

void REF_KeywordPage::controlCommand(unsigned long command) {
  if (command == kBrowseCommand)
    browseForFile();
  else if (command == apply->id())
    applyNames();
}

void REF_KeywordPage::browseForFile() {
  const auto& host = dbBrowser::services();
  if (!host.selectFile) return;
  const IString chosen = host.selectFile(kBrowseMode, PropertiesWindow::propWindow());
  if (!chosen.length()) return;
  IString alias, libraryPart, filePart, recordPart, fieldPart;
  // The alias and the field are parsed but not used. A choice without a record format clears the
  // record entry, so an old format does not stay with a new file; a choice with none of the three
  // parts changes nothing.
  DBName(chosen).parse(alias, libraryPart, filePart, recordPart, fieldPart);
  if (!libraryPart.length() && !filePart.length() && !recordPart.length()) return;
  // Each text change runs the checks and decides on the Apply button.
  record->setText(recordPart);
  fileName->setText(filePart);
  library->setText(libraryPart);
}

void REF_KeywordPage::applyNames() {
  // The button's state stands for the checks made in updateApplyButton(), so the names are not
  // validated again here.
  if (!keyword || !apply->isEnabled()) return;
  keyword->changeREFParameter(typedFileName(), refStrippedText(*record), 0);
  notifyKeywordChange();
  // The focus moves away first, so that it is not left on a button about to be disabled.
  library->setFocus();
  apply->disable();
}
