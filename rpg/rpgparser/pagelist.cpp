// The window of each dialog id that the prompt session can show.
#include "rpg/rpgparser/pages.h"
#include "rpg/rpgparser/selection.h"

namespace rpgparser {

// Picks the class by dialog id alone and hands the same owner and area to whichever constructor
// runs. The result is a raw pointer to a newly allocated window, typed as the common frame base,
// so the selection window and the prompt pages go back through one return type. The ids are case
// labels and must stay distinct, since two pages with the same id would not compile. A new page
// needs its own case here besides its class and id constant.
IFrameWindow* makePromptWindow(unsigned long dialogId, IWindow* owner, PromptArea* area) {
  switch (dialogId) {
    case kLayoutSelectionWindow: return new LayoutSelectionWindow(owner, area);
    case kCommentLinePage: return new CommentLinePage(owner, area);
    case kWholeLinePage: return new WholeLinePage(owner, area);
    case kControlSpecPage: return new ControlSpecPage(owner, area);
    case kFileSpecPage: return new FileSpecPage(owner, area);
    case kFileKeywordsPage: return new FileKeywordsPage(owner, area);
    case kDefinitionSpecPage: return new DefinitionSpecPage(owner, area);
    case kDefinitionKeywordsPage: return new DefinitionKeywordsPage(owner, area);
    case kDefinitionLongNamePage: return new DefinitionLongNamePage(owner, area);
    case kInputRecordPage: return new InputRecordPage(owner, area);
    case kInputRecordAndOrPage: return new InputRecordAndOrPage(owner, area);
    case kInputFieldPage: return new InputFieldPage(owner, area);
    case kInputExternalRecordPage: return new InputExternalRecordPage(owner, area);
    case kInputExternalFieldPage: return new InputExternalFieldPage(owner, area);
    case kOutputRecordPage: return new OutputRecordPage(owner, area);
    case kOutputRecordAndOrPage: return new OutputRecordAndOrPage(owner, area);
    case kOutputFieldPage: return new OutputFieldPage(owner, area);
    case kOutputFieldContinuationPage: return new OutputFieldContinuationPage(owner, area);
    case kOutputRecordAddDelPage: return new OutputRecordAddDelPage(owner, area);
    case kCalcSpecPage: return new CalcSpecPage(owner, area);
    case kCalcExtendedPage: return new CalcExtendedPage(owner, area);
    case kCalcExtendedContinuationPage: return new CalcExtendedContinuationPage(owner, area);
    case kFreeBeginPage: return new FreeBeginPage(owner, area);
    case kFreeCalcPage: return new FreeCalcPage(owner, area);
    case kFreeEndPage: return new FreeEndPage(owner, area);
    case kProcedureSpecPage: return new ProcedureSpecPage(owner, area);
    case kProcedureLongNamePage: return new ProcedureLongNamePage(owner, area);
    // An id without a case creates nothing and gives null, so the result has to be tested before
    // it is used as a window.
    default: return nullptr;
  }
}

}  // namespace rpgparser
