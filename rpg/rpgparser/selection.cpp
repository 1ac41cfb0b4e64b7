// The layout selection window (which page prompts a line) and its twin, the
// format-line selection window (which format line becomes the ruler or is
// inserted). Both preset one radio button and report the layout chosen.
#include "rpg/rpgparser/selection.h"

#include "platform/classlib/gui/imsgbox.h"
#include "rpg/rpgparser/promptids.h"

namespace rpgparser {

namespace {

// Buttons in the order they are made and tested; 15911/15912 (and
// 15941/15942) are crossed on purpose.
const std::vector<LayoutChoice>& layoutButtons() {
  // Built once, at the first call, and shared by all later windows. The variant must therefore be
  // set before the first window opens; a later change of freeCalcChoice does not reach the table.
  static const std::vector<LayoutChoice> table = [] {
    std::vector<LayoutChoice> t = {
        {rpid::selectLayout::kControlH, ControlSpec},
        {rpid::selectLayout::kFileF, FileSpec},
        {rpid::selectLayout::kFileKeywordsFK, FileKeywords},
        {rpid::selectLayout::kDefinitionD, DefinitionSpec},
        {rpid::selectLayout::kDefinitionKeywordsDK, DefinitionKeywords},
        {rpid::selectLayout::kDefinitionLongNameDX, DefinitionLongName},
        {rpid::selectLayout::kProcedurePR, ProcedureSpec},
        {rpid::selectLayout::kProcedureLongNamePX, ProcedureLongName},
        {rpid::selectLayout::kInputRecordI, InputRecord},
        {rpid::selectLayout::kInputRecordIA, InputRecordAndOr},
        {rpid::selectLayout::kInputExternalRecordIX, InputExternalRecord},
        {rpid::selectLayout::kInputFieldJ, InputField},
        {rpid::selectLayout::kInputExternalFieldJX, InputExternalField},
        {rpid::selectLayout::kCalculationC, CalcSpec},
        {rpid::selectLayout::kCalculationExtendedFactor2CX, CalcExtended},
        {rpid::selectLayout::kCalculationContinuationCC, CalcExtendedContinuation},
        {rpid::selectLayout::kFreeFormCalculationCF, FreeCalc},
        {rpid::selectLayout::kOutputRecordO, OutputRecord},
        {rpid::selectLayout::kOutputRecordOA, OutputRecordAndOr},
        {rpid::selectLayout::kOutputFieldP, OutputField},
        {rpid::selectLayout::kOutputFieldContinuationPC, OutputFieldContinuation},
        {rpid::selectLayout::kOutputRecordAddDeleteOD, OutputRecordAddDel},
        {rpid::selectLayout::kComment, CommentLine},
        {rpid::selectLayout::kWholeLine, CompileTimeData},
    };
    // Without the free-form choice the entry is removed, not just hidden, so the layout can be
    // neither preset nor reported.
    if (!variant.freeCalcChoice) std::erase_if(t, [](const LayoutChoice& c) { return c.layout == FreeCalc; });
    return t;
  }();
  return table;
}

// Runs parallel to layoutButtons, but its last entry is the column ruler, reported as UnknownLine,
// where the other table offers the whole line as CompileTimeData. FreeBegin and FreeEnd appear in
// neither table.
const std::vector<LayoutChoice>& formatLineButtons() {
  static const std::vector<LayoutChoice> table = [] {
    std::vector<LayoutChoice> t = {
        {rpid::selectFormatLine::kControlH, ControlSpec},
        {rpid::selectFormatLine::kFileF, FileSpec},
        {rpid::selectFormatLine::kFileKeywordsFK, FileKeywords},
        {rpid::selectFormatLine::kDefinitionD, DefinitionSpec},
        {rpid::selectFormatLine::kDefinitionKeywordsDK, DefinitionKeywords},
        {rpid::selectFormatLine::kDefinitionLongNameDX, DefinitionLongName},
        {rpid::selectFormatLine::kProcedurePR, ProcedureSpec},
        {rpid::selectFormatLine::kProcedureLongNamePX, ProcedureLongName},
        {rpid::selectFormatLine::kInputRecordI, InputRecord},
        {rpid::selectFormatLine::kInputRecordIA, InputRecordAndOr},
        {rpid::selectFormatLine::kInputExternalRecordIX, InputExternalRecord},
        {rpid::selectFormatLine::kInputFieldJ, InputField},
        {rpid::selectFormatLine::kInputExternalFieldJX, InputExternalField},
        {rpid::selectFormatLine::kCalculationC, CalcSpec},
        {rpid::selectFormatLine::kCalculationExtendedFactor2CX, CalcExtended},
        {rpid::selectFormatLine::kCalculationContinuationCC, CalcExtendedContinuation},
        {rpid::selectFormatLine::kFreeFormCalculationCF, FreeCalc},
        {rpid::selectFormatLine::kOutputRecordO, OutputRecord},
        {rpid::selectFormatLine::kOutputRecordOA, OutputRecordAndOr},
        {rpid::selectFormatLine::kOutputFieldP, OutputField},
        {rpid::selectFormatLine::kOutputFieldContinuationPC, OutputFieldContinuation},
        {rpid::selectFormatLine::kOutputRecordAddDeleteOD, OutputRecordAddDel},
        {rpid::selectFormatLine::kComment, CommentLine},
        {rpid::selectFormatLine::kColumnRuler, UnknownLine},
    };
    if (!variant.freeCalcChoice) std::erase_if(t, [](const LayoutChoice& c) { return c.layout == FreeCalc; });
    return t;
  }();
  return table;
}

}  // namespace

// Takes its buttons from the dialog resource and keeps those that the table names. The event
// handler is attached last, so no command arrives before the button list is complete.
LayoutChoiceWindow::LayoutChoiceWindow(unsigned long dialogId, IWindow* owner, PromptArea* area,
                                       const std::vector<LayoutChoice>& table, std::uint16_t preset)
    : IFrameWindow(promptResourceId(dialogId), owner), area_(area), commands_(*this) {
  help_ = std::make_unique<IMerrowHelpWindow>(promptResourceId(kPromptHelpTable), this);
  // Without its help the window offers nothing to choose; it can still be
  // closed and then reports no layout.
  if (addPromptHelpFiles(*help_, owner, area_)) {
    for (const LayoutChoice& c : table) {
      // An id that the dialog lacks, or that is not a radio button, is skipped and so can never be
      // chosen.
      auto* radio = dynamic_cast<IRadioButton*>(windowWithId(c.button));
      if (!radio) continue;
      // Every button is set explicitly, which clears a default from the resource. If the preset
      // matches no entry, nothing is selected and OK reports no choice of its own.
      radio->select(c.button == preset);
      buttons_.emplace_back(radio, c.layout);
    }
    // The dialogs serve both builds: a build without free-form calculations
    // does not show that button.
    if (!variant.freeCalcChoice)
      if (IWindow* freeCalc =
              windowWithId(dialogId == kFormatLineWindow ? rpid::selectFormatLine::kFreeFormCalculationCF
                                                         : rpid::selectLayout::kFreeFormCalculationCF))
        freeCalc->hide();
    built_ = true;
  }
  if (auto* helpButton = dynamic_cast<IPushButton*>(windowWithId(kPromptHelp))) helpButton->setHelpButton();
  commands_.handleEventsFor(this);
}

// The handler is a member and is destroyed after this body has run, so it must be detached here
// while it still exists.
LayoutChoiceWindow::~LayoutChoiceWindow() { commands_.stopHandlingEventsFor(this); }

// Finds buttons from the table only and returns null for other ids. The pointer belongs to the
// window and is valid no longer than it.
IRadioButton* LayoutChoiceWindow::button(std::uint16_t id) const {
  for (const auto& [radio, layout] : buttons_)
    if (radio->id() == id) return radio;
  return nullptr;
}

// Returns true for a handled command and false to let it pass on. The choice is stored before
// dismiss, because the code that opened the window reads it as soon as the modal loop ends.
bool LayoutChoiceWindow::command(unsigned long id) {
  switch (id) {
    case kPromptOk:
      for (const auto& [radio, layout] : buttons_)
        if (radio->isSelected()) {
          chosen(layout);
          break;
        }
      // A window without buttons answers 0 even for OK, so its caller treats it like a cancel.
      dismiss(built_ ? kPromptOk : 0);
      return true;
    case kPromptCancel:
    case 2:
      // The derived class is told first, while the window is still up; then the window closes and
      // the focus goes back to the owner, if there is one.
      cancelled();
      dismiss(0);
      if (owner()) owner()->setFocus();
      return true;
    default:
      return false;
  }
}

// Goes through command() so that the close box runs the cancelled() step as well. Calling the base
// class directly would leave the session without that step.
void LayoutChoiceWindow::closeWindow() {
  if (isModal()) {
    command(kPromptCancel);
    return;
  }
  IFrameWindow::closeWindow();
}

// On entry session->selection holds a button id, put there by PromptOneLine as the preset; after
// OK it holds a layout number. PromptOneLine tells them apart by range: a value of kLayoutCount or
// more counts as no choice.
LayoutSelectionWindow::LayoutSelectionWindow(IWindow* owner, PromptArea* area)
    : LayoutChoiceWindow(kLayoutSelectionWindow, owner, area, layoutButtons(),
                         static_cast<std::uint16_t>(area->session->selection)) {
  // The line preview is attached only to a window that has its buttons; otherwise previewLabel_
  // and preview_ stay null, and so does linePreview().
  if (built_) attachLinePreview(*this, area_->session->line, previewLabel_, preview_);
  setPromptFont(this);
}

void LayoutSelectionWindow::chosen(LineLayout layout) { area_->session->selection = layout; }

void LayoutSelectionWindow::cancelled() { PromptCancelStep(*area_->session); }

// Reads its preset from area->choice, the same field that chosen() later overwrites, so the field
// must be filled before construction.
FormatLineSelectionWindow::FormatLineSelectionWindow(IWindow* owner, PromptArea* area)
    : LayoutChoiceWindow(kFormatLineWindow, owner, area, formatLineButtons(), static_cast<std::uint16_t>(area->choice)) {
  setPromptFont(this);
}

void FormatLineSelectionWindow::chosen(LineLayout layout) { area_->choice = layout; }

// Runs the window modally and returns the layout, or NoLayout after a cancel, a failed set-up or
// an IException, which is shown to the user.
LineLayout RunFormatLineWindow(void* view, std::uint16_t preselected) {
  IWindow* owner = promptOwnerWindow(view);
  PromptArea& area = promptArea();
  // The prompt area is shared between windows, so the count left by an earlier one is reset before
  // this window adds its help files.
  area.helpLibrariesAdded = 0;
  area.choice = static_cast<std::int16_t>(preselected);
  // Paired with the call with 0 below. Catching the exception inside the function lets that second
  // call run after a failed window too.
  QuilletDialogUp(1);
  LineLayout result = NoLayout;
  try {
    FormatLineSelectionWindow window(owner, &area);
    window.setFocus();
    // The range test rejects a preset that was never replaced: if OK is pressed with no button
    // selected, choice still holds an item such as 15954, far above the layout numbers, and the
    // result stays NoLayout.
    if ((window.showModally() & 0xFFFF) == kPromptOk && area.choice >= 1 && area.choice < kLayoutCount)
      result = static_cast<LineLayout>(area.choice);
  } catch (const IException& e) {
    IMessageBox(owner).show(e.text(), IMessageBox::okButton | IMessageBox::errorIcon);
  }
  QuilletDialogUp(0);
  return result;
}

}  // namespace rpgparser
