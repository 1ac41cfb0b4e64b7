// The prompt page base and its dispatch: a page is built from its dialog
// template in the prompter resource library, loads its fields from the
// working line, stores them back and runs modally with help.
#include "rpg/rpgparser/prompt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iresourcelibrary.h"
#include "rpg/rpgparser/pages.h"
#include "rpg/rpgparser/promptids.h"
#include "rpg/rpgparser/rpgparser.h"

namespace rpgparser {

// Holds 1 for the large edition and 0 for the small one, as a side effect of
// promptResourceNameFor. attachLinePreview and lostFocus read it, so the edition must have been
// chosen before a page is built; opening the library for the dialog template does that.
std::int16_t largePromptResources = 0;
// Each PromptPage constructor sets this from its session, and nothing here clears it when the page
// closes.
QuilletCONTEXT* promptContext = nullptr;

namespace {

// The free-form begin and end layouts have no button in the selection
// window; their choice numbers stand on either side of the free-form
// calculation's.
constexpr std::uint16_t kFreeBeginChoice = rpid::selectLayout::kFreeFormCalculationCF - 1,
                        kFreeEndChoice = rpid::selectLayout::kFreeFormCalculationCF + 1;

// rows 0-29 by LineLayout; the fields come with each page.
const PromptLayout kLayouts[] = {
    {0, nullptr, 0, 0, 0, 0},
    {rpid::selectLayout::kPage, nullptr, 0, 0, rpid::selectLayout::kWholeLine, 0},
    {rpid::commentLine::kPage, kCommentLineFields, 0, 1, rpid::selectLayout::kComment, 0},
    {rpid::controlSpec::kPage, kControlSpecFields, 'H', 2, rpid::selectLayout::kControlH, 0},
    {rpid::fileSpec::kPage, kFileSpecFields, 'F', 15, rpid::selectLayout::kFileF, 5},
    {rpid::fileKeywords::kPage, kFileKeywordsFields, 'F', 2, rpid::selectLayout::kFileKeywordsFK, 5},
    {rpid::definitionSpec::kPage, kDefinitionSpecFields, 'D', 10, rpid::procedureSpec::kCommentsLabel, 7},
    {rpid::definitionKeywords::kPage, kDefinitionKeywordsFields, 'D', 2, rpid::selectLayout::kDefinitionKeywordsDK, 7},
    {rpid::definitionLongName::kPage, kDefinitionLongNameFields, 'D', 2, rpid::selectLayout::kDefinitionLongNameDX, 8},
    {rpid::procedureSpec::kPage, kProcedureSpecFields, 'P', 4, rpid::selectLayout::kProcedurePR, 10},
    {rpid::procedureLongName::kPage, kProcedureLongNameFields, 'P', 2, rpid::selectLayout::kProcedureLongNamePX, 10},
    {rpid::inputRecord::kPage, kInputRecordFields, 'I', 18, rpid::selectLayout::kInputRecordI, 0},
    {rpid::inputRecordAndOr::kPage, kInputRecordAndOrFields, 'I', 15, rpid::selectLayout::kInputRecordIA, 0},
    {rpid::inputField::kPage, kInputFieldFields, 'I', 14, rpid::selectLayout::kInputFieldJ, 0},
    {rpid::inputExternalRecord::kPage, kInputExternalRecordFields, 'I', 3, rpid::selectLayout::kInputExternalRecordIX,
     0},
    {rpid::inputExternalField::kPage, kInputExternalFieldFields, 'I', 8, rpid::selectLayout::kInputExternalFieldJX, 0},
    {rpid::calcSpec::kPage, kCalcSpecFields, 'C', 12, rpid::selectLayout::kCalculationC, 0},
    {rpid::calcExtended::kPage, kCalcExtendedFields, 'C', 6, rpid::selectLayout::kCalculationExtendedFactor2CX, 18},
    {rpid::calcExtendedContinuation::kPage, kCalcExtendedContinuationFields, 'C', 2,
     rpid::selectLayout::kCalculationContinuationCC, 18},
    {rpid::freeBegin::kPage, kFreeBeginFields, ' ', 2, kFreeBeginChoice, 20},
    {rpid::freeCalc::kPage, kFreeCalcFields, ' ', 1, rpid::selectLayout::kFreeFormCalculationCF, 20},
    {rpid::freeEnd::kPage, kFreeEndFields, ' ', 2, kFreeEndChoice, 0},
    {rpid::outputRecord::kPage, kOutputRecordFields, 'O', 10, rpid::selectLayout::kOutputRecordO, 0},
    {rpid::outputRecordAndOr::kPage, kOutputRecordAndOrFields, 'O', 4, rpid::selectLayout::kOutputRecordOA, 0},
    {rpid::outputField::kPage, kOutputFieldFields, 'O', 8, rpid::selectLayout::kOutputFieldP, 25},
    {rpid::outputFieldContinuation::kPage, kOutputFieldContinuationFields, 'O', 2,
     rpid::selectLayout::kOutputFieldContinuationPC, 25},
    {rpid::outputRecordAddDel::kPage, kOutputRecordAddDelFields, 'O', 6, rpid::selectLayout::kOutputRecordAddDeleteOD,
     0},
    {rpid::wholeLine::kPage, kWholeLineFields, 0, 1, rpid::selectLayout::kWholeLine, 0},
    {rpid::wholeLine::kPage, kWholeLineFields, 0, 1, rpid::selectLayout::kWholeLine, 0},
    {rpid::wholeLine::kPage, kWholeLineFields, 0, 1, rpid::selectLayout::kWholeLine, 0},
    {0xFFFF, nullptr, '\xFF', 0xFFFF, 0xFFFF, 0xFFFF},
};

// The writable copy of kLayouts that callers see, with the variant's changes laid over it by
// promptLayouts.
PromptLayout layoutRows[std::size(kLayouts)];

// A null pointer means that no library is open. The local static is created at first use, so no
// order of start-up between sources matters.
std::unique_ptr<IResourceLibrary>& resourceLibrary() {
  static std::unique_ptr<IResourceLibrary> library;
  return library;
}

}  // namespace

// The table is filled at the first call, through the initializer of a local static, which the
// language runs once even with several threads. Later calls return the same rows.
const PromptLayout* promptLayouts() {
  static const bool filled = [] {
    std::copy(std::begin(kLayouts), std::end(kLayouts), layoutRows);
    for (int i = 0; i < variant.promptFieldCountCount; ++i) {
      // The variant's layout number is used directly as a row index, so it must name a row of
      // kLayouts.
      PromptLayout& row = layoutRows[variant.promptFieldCounts[i].layout];
      row.fieldCount = variant.promptFieldCounts[i].count;
      // A null field list keeps the row's own fields while the count has already been replaced, so
      // such a count must not exceed the length of that field array.
      if (variant.promptFieldCounts[i].fields) row.fields = variant.promptFieldCounts[i].fields;
    }
    return true;
  }();
  (void)filled;
  return layoutRows;
}

// One area serves every prompt. runPromptPage sets its session, layout and help flag anew before
// it builds a window.
PromptArea& promptArea() {
  static PromptArea area;
  return area;
}

// Both dimensions must reach their limit: 1024 by 768 selects the large edition, while 1280 by 720
// selects the small one because 720 is below 768.
const char* promptResourceNameFor(int width, int height) {
  largePromptResources = (height >= 768 && width >= 1024) ? 1 : 0;
  return largePromptResources ? variant.promptResourcesLarge : variant.promptResourcesSmall;
}

const char* promptResourceName() {
  const IRectangle desk = IWindow::desktopRect();
  return promptResourceNameFor(static_cast<int>(desk.width()), static_cast<int>(desk.height()));
}

// Opens the library at the first need. A failure leaves the pointer empty, so the next call tries
// again. The static keeps ownership: callers must not delete the result, nor hold it across a
// LoadPromptResources that may replace the library.
const IResourceLibrary* promptResources() {
  auto& library = resourceLibrary();
  if (!library) {
    try {
      library = std::make_unique<IResourceLibrary>(promptResourceName());
    } catch (const IException&) {
      return nullptr;
    }
  }
  return library.get();
}

// At the first open: the edition for the desktop of now, opened once.
int LoadPromptResources() {
  // Once resourcesLoaded is 1 the call does nothing more. It is set even when the opening failed,
  // and the return value is 0 then too; promptResources makes the next attempt.
  if (resourcesLoaded == 0) {
    auto& library = resourceLibrary();
    const char* name = promptResourceName();
    // A library already open under the wanted name is kept, so pointers to it stay valid.
    if (!library || std::strcmp(library->fileName().str().c_str(), name) != 0) {
      try {
        library = std::make_unique<IResourceLibrary>(name);
      } catch (const IException&) {
        // When the constructor throws, the assignment has not happened and the previous edition
        // would still be held. Dropping it makes promptResources open the right one.
        library.reset();
      }
    }
  }
  resourcesLoaded = 1;
  return 0;
}

void setPromptFont(IWindow* window) {
  if (!window) return;
  // The dialog font's face, two points below the desktop's font, so the
  // prompt's texts sit inside controls the templates size for the dialog
  // font; never below one point.
  const unsigned long desktop = IWindow::desktopWindow()->font().pointSize();
  // A desktop font of 10 points gives 8, 4 gives 2, and 3 or less gives 1. The test comes before
  // the subtraction because the size is unsigned and would wrap round below zero.
  window->setFont(IFont(IFont().name(), desktop > 3 ? desktop - 2 : 1));
  if (window->handle().isValid()) window->refresh();
}

// Throws instead of returning an empty id, so a page whose template cannot be found fails in its
// constructor and runPromptPage reports it.
IResourceId promptResourceId(unsigned long id) {
  const IResourceLibrary* library = promptResources();
  if (!library) ITHROW(IAccessError("the prompter resources are not loaded", id));
  return IResourceId(id, *library);
}

namespace {

IResourceId promptId(unsigned long id) { return promptResourceId(id); }

// The highlight pair of the field with the focus and the normal pair.
const IColor kFocusText(0, 0, 0), kFocusBack(255, 255, 192);
const IColor kNormalText(0, 0, 0), kNormalBack(255, 255, 255);

}  // namespace

bool addPromptHelpFiles(IMerrowHelpWindow& help, IWindow* owner, PromptArea* area) {
  // The flag belongs to the area, so a second window of the same prompt does not add the libraries
  // again.
  if (area->helpLibrariesAdded != 0) return true;
  try {
    help.addLibraries(variant.promptHelpFiles);
    // Needs an open library. The page constructor guarantees that, since promptResourceId has
    // already succeeded for its dialog and help table.
    help.setTitle(promptResources()->loadString(kPromptHelpTitle));
    // Set after both calls have succeeded, so a failure leaves the flag at 0.
    area->helpLibrariesAdded = 1;
    return true;
  } catch (const IException& e) {
    IMessageBox(owner).show(e.text(), IMessageBox::okButton | IMessageBox::errorIcon);
    return false;
  }
}

void setFixedPitchFont(IWindow* window, unsigned long pointSize) {
  if (!window) return;
  IFont font("Monospace", pointSize);
  window->setFont(font);
}

// Both results are cleared first, so every early return leaves them null and callers can test the
// pointer. The large edition fills the preview; the small one closes the gap it leaves.
void attachLinePreview(IFrameWindow& window, const char* line, IStaticText*& label, IEntryField*& preview) {
  label = nullptr;
  preview = nullptr;
  if (largePromptResources != 1) {
    // The small edition has no room for the preview: it goes, and what
    // stood below it moves up into its place.
    long top = 0, bottom = 0;
    for (unsigned long id : {kPreviewLabel, kLinePreview})
      if (IWindow* w = window.windowWithId(id)) {
        const IRectangle r = w->rect();
        // A bottom of 0 means that no preview control has been seen yet, so the first one sets top
        // outright instead of being compared with the initial 0.
        top = bottom == 0 ? r.minY() : std::min(top, r.minY());
        bottom = std::max(bottom, r.maxY());
        w->hide();
      }
    IWindow* canvas = window.client();
    if (bottom == 0 || !canvas) return;
    long below = -1;  // the top of the first control under the preview
    for (IWindow* w : canvas->children())
      if (w->rect().minY() >= bottom && (below < 0 || w->rect().minY() < below)) below = w->rect().minY();
    if (below < 0) return;
    // The band runs from the preview's top to the next control, gap included. With the preview at
    // 40 to 70 and the next control at 78 the band is 38, and that control lands at 40.
    const long band = below - top;
    // A separate pass, because the nearest control below must be known before anything moves.
    for (IWindow* w : canvas->children())
      if (w->rect().minY() >= bottom) w->moveTo(IPoint(w->rect().minX(), w->rect().minY() - band));
    const ISize size = canvas->minimumSize();
    const ISize smaller(size.width(), std::max(1L, size.height() - band));
    // The canvas minimum is lowered by the same band before the window is resized to it; the
    // window keeps its position.
    canvas->setMinimumSize(smaller);
    window.moveSizeToClient(IRectangle(window.rect().position(), smaller));
    return;
  }
  label = dynamic_cast<IStaticText*>(window.windowWithId(kPreviewLabel));
  preview = dynamic_cast<IEntryField*>(window.windowWithId(kLinePreview));
  // A missing control, or one of another type, is null after the cast, and setFixedPitchFont
  // passes over it.
  for (IWindow* w : {static_cast<IWindow*>(label), static_cast<IWindow*>(preview)})
    setFixedPitchFont(w, window.font().pointSize());
  if (preview) {
    preview->setLimit(101);
    preview->setText(IString(line));
  }
}

// The area must already hold its session, which the body reads. The base is built first from the
// dialog template and throws if the library is not open. Loading the fields and naming the first
// one is left to the derived page.
PromptPage::PromptPage(unsigned long dialogId, IWindow* owner, PromptArea* area)
    : IFrameWindow(promptId(dialogId), owner), area_(area), commands_(*this), focus_(*this) {
  help_ = std::make_unique<IMerrowHelpWindow>(promptId(kPromptHelpTable), this);
  addPromptHelpFiles(*help_, owner, area_);
  promptContext = session().context;
  attachLinePreview(*this, session().line, previewLabel_, preview_);
  helpButton_ = dynamic_cast<IPushButton*>(windowWithId(kPromptHelp));
  if (helpButton_) helpButton_->setHelpButton();
  // Outside a Next run the written mark starts afresh. During a run it is kept, because
  // PromptCancelStep uses it to decide whether a line still needs its check.
  if (session().lineRecord && session().lineRecord->nextRun == 0) session().lineRecord->runWritten = 0;
  focus_.handleEventsFor(this);
  commands_.handleEventsFor(this);
}

// The handlers are members and die before the window base does, so they are detached from the
// fields and the page first. A late focus event would otherwise reach storeFields after the
// derived page has gone.
PromptPage::~PromptPage() {
  for (IWindow* field : focusFields_) focus_.stopHandlingEventsFor(field);
  commands_.stopHandlingEventsFor(this);
  focus_.stopHandlingEventsFor(this);
}

// Trailing blanks are dropped so that the user can type at the end of the text: four columns
// holding "AB" and two blanks show as "AB", and blank columns give an empty string. Offset plus
// length must stay within the session's line.
std::string PromptPage::columnsOf(const PromptField& d) const {
  std::string text(session().line + d.offset, d.length);
  const std::size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Text longer than the field is cut, and the columns are blanked first so that a shorter text
// leaves nothing of the old one. No terminator is written, so the neighbouring columns stay
// untouched.
void PromptPage::storeColumns(std::string text, const PromptField& d) {
  if (text.size() > d.length) text.resize(d.length);
  char* columns = session().line + d.offset;
  std::memset(columns, ' ', d.length);
  if (d.alignment == 2) {
    const std::size_t end = text.find_last_not_of(' ');
    // Trailing blanks would otherwise push the value away from the right edge. In a field of 5,
    // "12" followed by a blank is stored as three blanks and "12".
    text.resize(end == std::string::npos ? 0 : end + 1);
    std::memcpy(columns + d.length - text.size(), text.data(), text.size());
  } else {
    std::memcpy(columns, text.data(), text.size());
  }
}

void PromptPage::loadField(IEntryField* field, const PromptField& d) {
  // A field of 20 columns accepts up to 2000 typed characters, but storeColumns still writes no
  // more than the first 20 into the line.
  field->setLimit(d.length == 20 ? 2000 : d.length);
  if (d.alignment == 2) field->setAlignment(IEntryField::right);
  field->setText(IString(columnsOf(d)));
  // Focus comes to the field itself: the page follows it there.
  focus_.handleEventsFor(field);
  // Remembered so that the destructor can detach the focus handler.
  focusFields_.push_back(field);
}

// Works as for an entry field but sets no alignment in the control; storeColumns still follows the
// descriptor's alignment.
void PromptPage::loadField(IComboBox* field, const PromptField& d) {
  field->setLimit(d.length);
  field->setText(IString(columnsOf(d)));
  focus_.handleEventsFor(field);
  focusFields_.push_back(field);
}

void PromptPage::storeField(IEntryField* field, const PromptField& d) { storeColumns(field->text().str(), d); }
void PromptPage::storeField(IComboBox* field, const PromptField& d) { storeColumns(field->text().str(), d); }

// The buttons, the system close command and a modal closeWindow all come here. The result tells
// whether the id was handled.
bool PromptPage::command(unsigned long id) {
  switch (id) {
    case kPromptOk:
      // The fields go into the line first, because the step works on the session and not on the
      // controls.
      storeFields();
      if (PromptOkStep(&session(), static_cast<IWindow*>(this))) dismiss(kPromptOk);
      return true;
    case kPromptNext:
      storeFields();
      PromptNextStep(&session(), static_cast<IWindow*>(this));
      // Unlike OK, Next closes the page whatever its step returns.
      dismiss(kPromptNext);
      return true;
    case kPromptSelectLayout:
      // Leaves the page with the selection mark set, without storing the fields or running a step.
      session().selection = 1;
      dismiss(kPromptSelectLayout);
      return true;
    case kPromptCancel:
    // The id that systemCommand passes for the close command.
    case 2:
      cancelStep();
      dismiss(0);
      if (owner()) owner()->setFocus();
      return true;
    default:
      return false;
  }
}

// A modal page must go through Cancel, so that the cancel step runs and the modal loop ends with
// 0. Otherwise the base closes the window.
void PromptPage::closeWindow() {
  if (isModal()) {
    command(kPromptCancel);
    return;
  }
  IFrameWindow::closeWindow();
}

void PromptPage::cancelStep() { PromptCancelStep(session()); }

void PromptCancelStep(PromptSession& session) {
  PromptLine* line = session.lineRecord;
  FileStruct* file = session.document;
  if (!line || !file) return;
  if (line->nextRun) {
    line->multiLine = 0;
    // Restored before the test below, which therefore follows the saved setting and not the one in
    // force during the run.
    file->autoSyntaxCheck = line->savedSyntaxCheck;
  }
  // With a saved setting of 1 and a line written in the run, the element is checked and the run
  // ends; with a saved setting of 0 no check is made.
  if (line->nextRun && file->autoSyntaxCheck && line->runWritten) {
    SyntaxCheckPart(session.context, line->element, line->element, file);
    line->nextRun = 0;
  }
}

void PromptPage::gotFocus(IWindow* control) {
  if (!control) return;
  control->setForegroundColor(kFocusText);
  control->setBackgroundColor(kFocusBack);
}

// Colours the field at once and remembers it; focusFirstField moves the real keyboard focus there
// later.
void PromptPage::firstFocus(IWindow* control) {
  firstField_ = control;
  gotFocus(control);
}

void PromptPage::focusFirstField() {
  if (firstField_) firstField_->setFocus();
  else setFocus();
}

void PromptPage::lostFocus(IWindow* control) {
  if (control) {
    control->setForegroundColor(kNormalText);
    control->setBackgroundColor(kNormalBack);
  }
  // Stores the whole page, not just the field being left, and does so even for a null control. The
  // preview is refreshed afterwards because it shows the line just written.
  storeFields();
  if (largePromptResources == 1 && preview_) preview_->setText(IString(session().line));
}

bool PromptPage::Commands::command(ICommandEvent& event) { return page_.command(event.commandId()); }

// Takes the close command alone and leaves other system commands unhandled.
bool PromptPage::Commands::systemCommand(ICommandEvent& event) {
  if (event.commandId() != IMessageId::close) return false;
  return page_.command(2);
}

bool PromptPage::Focus::gotFocus(IControlEvent& event) {
  page_.gotFocus(event.window());
  return true;
}

bool PromptPage::Focus::lostFocus(IControlEvent& event) {
  page_.lostFocus(event.window());
  return true;
}

// The view pointer carries a window handle as a number and is never dereferenced. A zero handle,
// or one without a window object, gives the desktop; an exception gives null.
IWindow* promptOwnerWindow(void* view) {
  try {
    const auto handle = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(view));
    if (handle != 0)
      if (IWindow* window = IWindow::windowWithHandle(IWindowHandle(handle))) return window;
    return IWindow::desktopWindow();
  } catch (...) {
    return nullptr;
  }
}

std::int16_t runPromptPage(const PromptLayout* row, PromptSession* session) {
  IWindow* owner = promptOwnerWindow(session->window);
  PromptArea& area = promptArea();
  area.session = session;
  area.layout = row;
  // Every page makes its own help window, so the libraries must be added again for each.
  area.helpLibrariesAdded = 0;
  // Paired with the call after the try block; catching the exception inside lets a failed page
  // reach it too.
  QuilletDialogUp(1);
  std::int16_t result = 0;
  // Cleared here even during a Next run, whereas the page constructor clears it only outside one.
  if (row->dialogId == kLayoutSelectionWindow && session->lineRecord) session->lineRecord->runWritten = 0;
  try {
    if (std::unique_ptr<IFrameWindow> page{makePromptWindow(row->dialogId, owner, &area)}) {
      // The factory may return a window that is not a PromptPage, which then takes the focus
      // itself.
      if (auto* prompt = dynamic_cast<PromptPage*>(page.get())) prompt->focusFirstField();
      else page->setFocus();
      result = static_cast<std::int16_t>(page->showModally() & 0xFFFF);
    }
  } catch (const IException& e) {
    // A window that cannot be built is reported and counts as cancelled.
    IMessageBox(owner).show(e.text(), IMessageBox::okButton | IMessageBox::errorIcon);
    result = 0;
  }
  QuilletDialogUp(0);
  // Any other dismissal value counts as cancelled, so callers need to handle just the three button
  // results and 0.
  if (result != kPromptNext && result != kPromptOk && result != kPromptSelectLayout) result = 0;
  return result;
}

}  // namespace rpgparser
