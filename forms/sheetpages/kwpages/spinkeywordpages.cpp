/*
 * Configures the spin-button keyword pages: each constructor hands the number's digits and range
 * to its base class, fills in labels, parameter kinds and help panel, then calls preparePage. That
 * call comes last, once the settings it is to work with are in place. Two shared constructors
 * carry the common settings, one for printer line counts and one for an indicator with its text.
 */
#include "forms/sheetpages/kwpages/spinkeywordpages.h"

#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"

namespace {
// The 255 stands only while the printer file gives no page length.
constexpr int kLineDigits = 3, kMostLines = 255;
constexpr int kIndicatorDigits = 2, kLowestIndicator = 1, kHighestIndicator = 99;
constexpr unsigned long kIndicatorLabel = 11399, kTextLabel = 10351;
constexpr unsigned short kIndicatorTextLimit = 50;
constexpr int kIndicatorKind = 23, kTextKind = 6;
constexpr int kSpacingKind = 43, kSkippingKind = 44;
}  // namespace

PrinterLinesKeywordPage::PrinterLinesKeywordPage(IWindow* parent, KeywordNode* keyword, int lowest,
                                                 unsigned long labelText, int kind, unsigned long helpPanel)
    : SpinKeywordPage(parent, keyword, kLineDigits, lowest, kMostLines, lowest) {
  labelId = labelText;
  // The argument is called kind here because the header's name for it, parameterKind, would hide
  // the function called on this line.
  parmType = parameterKind(kind);
  setHelpId(helpPanel);
  // No more lines than the printer's page has.
  if (const unsigned long length = FileNode(DDSModel::filePtr()).printerPageLength())
    upperLimit = static_cast<int>(length);
  // Must follow the limit above: with a page length of 66 the range is lowest to 66, with a length
  // of 0 it stays lowest to 255.
  preparePage();
}

SPACEB_KeywordPage::SPACEB_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : PrinterLinesKeywordPage(parent, keyword, 0, 10670, kSpacingKind, 28078) {}

SPACEA_KeywordPage::SPACEA_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : PrinterLinesKeywordPage(parent, keyword, 0, 10669, kSpacingKind, 28077) {}

// Skipping starts at 1, where spacing also accepts 0.
SKIPB_KeywordPage::SKIPB_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : PrinterLinesKeywordPage(parent, keyword, 1, 10668, kSkippingKind, 28080) {}

SKIPA_KeywordPage::SKIPA_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : PrinterLinesKeywordPage(parent, keyword, 1, 10667, kSkippingKind, 28079) {}

// Leaves preparePage to the derived constructors, which still have to say what may be left out.
IndicatorTextKeywordPage::IndicatorTextKeywordPage(IWindow* parent, KeywordNode* keyword)
    : SpinTextKeywordPage(parent, keyword, kIndicatorDigits, kLowestIndicator, kHighestIndicator, 1) {
  spinLabelId = kIndicatorLabel;
  spinParmType = parameterKind(kIndicatorKind);
  labelId = kTextLabel;
  parmType = parameterKind(kTextKind);
  textLimit = kIndicatorTextLimit;
  quoted = 1;
}

VLDCMDKEY_KeywordPage::VLDCMDKEY_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : IndicatorTextKeywordPage(parent, keyword) {
  parmRequired = 0;
  setHelpId(28154);
  preparePage();
}

SETOFF_KeywordPage::SETOFF_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : IndicatorTextKeywordPage(parent, keyword) {
  parmRequired = 0;
  setHelpId(28151);
  preparePage();
}

// Has the same settings as SETOFF, help panel included.
SETOF_KeywordPage::SETOF_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : IndicatorTextKeywordPage(parent, keyword) {
  parmRequired = 0;
  setHelpId(28151);
  preparePage();
}

ROLLDOWN_KeywordPage::ROLLDOWN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : IndicatorTextKeywordPage(parent, keyword) {
  // Covers the indicator as well as the text, unlike parmRequired on the pages above.
  parametersRequired = 0;
  preparePage();
}

ROLLUP_KeywordPage::ROLLUP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : IndicatorTextKeywordPage(parent, keyword) {
  parametersRequired = 0;
  preparePage();
}

// Repeats the indicator and text settings because its base is TextNumberKeywordPage, not the
// shared indicator page.
SFLMSG_KeywordPage::SFLMSG_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TextNumberKeywordPage(parent, keyword, kIndicatorDigits, kLowestIndicator, kHighestIndicator, 1) {
  labelId = kTextLabel;
  parmType = parameterKind(kTextKind);
  textLimit = kIndicatorTextLimit;
  quoted = 1;
  stripBlanks = 0;
  spinLabelId = kIndicatorLabel;
  spinParmType = parameterKind(kIndicatorKind);
  setHelpId(28152);
  preparePage();
}
