/*
 * Configures OptionKeywordPage for keywords that take one value out of a few. Each constructor
 * passes up a component that writes the value, a default, the choices and a flag for radio buttons
 * or a list; the base constructor builds, places and loads the page. Column widths and the group
 * box are adjusted afterwards, on the finished layout. For token choices, the component's tokens
 * and the choices' values come from the same sources and have to agree.
 */
#include "forms/sheetpages/kwpages/optionchoices.h"

#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kwpages/configured.h"

using kwpages::valueToken;

namespace {

constexpr par_type kRotation = parameterKind(39), kCharactersPerInch = parameterKind(45),
                   kLinesPerInch = parameterKind(40);

// The number of a fixed kind the choice writes, created first when missing.
pngComponent* firstNumber(KeywordNode* keyword, par_type kind) { return new NumericKindComponent(keyword, kind); }

// The quality choices the printer file's vocabulary has, in list order.
std::vector<OptionKeywordPage::Choice> qualityChoices(KeywordNode* keyword) {
  // Without a keyword the printer file's PRTQLTY id still gives the token lookup something to work
  // with.
  const tokens id = keyword ? keyword->keywordId() : TK_PRTF_PRTQLTY;
  std::vector<OptionKeywordPage::Choice> choices;
  // A name for which valueToken gives 0 is left out, so the list can be shorter than four, or
  // empty.
  for (const char* name : {"*STD", "*DRAFT", "*NLQ", "*FASTDRAFT"})
    if (const tokens t = valueToken(id, name)) choices.push_back({t, 0, name});
  return choices;
}

// Derived from the choices themselves, so the component accepts exactly the tokens the list
// offers, in the same order.
std::vector<tokens> qualityTokens(KeywordNode* keyword) {
  std::vector<tokens> found;
  for (const OptionKeywordPage::Choice& c : qualityChoices(keyword)) found.push_back(static_cast<tokens>(c.value));
  return found;
}

// A physical file's precision values are its own; a logical file's are the display file's.
bool physicalFile() { return DDSModel::ddsType() == DDS_PF; }
// The file type is asked at each call, so the component, the default and the buttons agree only
// while that type stays the same during construction.
tokens singlePrecision() { return physicalFile() ? TK_PF_STAR_SINGLE : TK_STAR_SINGLE; }
tokens doublePrecision() { return physicalFile() ? TK_PF_STAR_DOUBLE : TK_STAR_DOUBLE; }

}  // namespace

// The choice value is the angle itself: "90 degrees" carries 90. Here 0 is a real choice and also
// the default, not a mark for a missing value.
RotationKeywordPage::RotationKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel)
    : OptionKeywordPage(parent, keyword, firstNumber(keyword, kRotation), 0,
                        {{0, 10663, "0 degrees"},
                         {90, 10664, "90 degrees"},
                         {180, 10665, "180 degrees"},
                         {270, 10666, "270 degrees"}},
                        0, 0, helpPanel) {}

TXTRTT_KeywordPage::TXTRTT_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : RotationKeywordPage(parent, keyword, 28210) {}

PAGRTT_KeywordPage::PAGRTT_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : RotationKeywordPage(parent, keyword, 28208) {}

CPI_KeywordPage::CPI_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : OptionKeywordPage(parent, keyword, firstNumber(keyword, kCharactersPerInch), 10,
                        {{10, 10697, "10 characters an inch"}, {15, 10698, "15 characters an inch"}}, 0, 0, 28204) {
  // Narrows the gaps on both sides of the buttons in column 4 from the base's 14 to 7; columns 1
  // and 7 keep 14.
  setColumnWidths({{3, 7}, {5, 7}});
}

LPI_KeywordPage::LPI_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : OptionKeywordPage(parent, keyword, firstNumber(keyword, kLinesPerInch), 4,
                        {{4, 0, "4"}, {6, 0, "6"}, {8, 0, "8"}, {9, 0, "9"}, {12, 0, "12"}}, 1, 10696, 28207) {
  // The list form's group box covers columns 2 to 8, so column 9 is the margin to its right. The
  // base gives that column no width.
  setColumnWidths({{3, 7}, {5, 7}, {7, 7}, {9, 14}});
}

// The first available quality is the default; the empty() test is needed because front() on an
// empty vector is undefined.
PRTQLTY_KeywordPage::PRTQLTY_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : OptionKeywordPage(parent, keyword, new kwTokenListComponent(keyword, qualityTokens(keyword)),
                        qualityTokens(keyword).empty() ? 0 : qualityTokens(keyword).front(), qualityChoices(keyword),
                        1, 10695, 28209) {
  setColumnWidths({{3, 7}, {5, 7}, {7, 7}, {9, 14}});
}

DATE_KeywordPage::DATE_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : OptionKeywordPage(parent, keyword, new kwTokenListComponent(keyword, {TK_STAR_JOB, TK_STAR_SYS}), TK_STAR_JOB,
                        {{TK_STAR_JOB, 10352, "*JOB"}, {TK_STAR_SYS, 10353, "*SYS"}}, 0, 0, 0) {
  // Must follow the base constructor, which has already put the box into its cells.
  withoutGroupBox();
}

FLTPCN_KeywordPage::FLTPCN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : OptionKeywordPage(parent, keyword, new kwTokenListComponent(keyword, {singlePrecision(), doublePrecision()}),
                        singlePrecision(),
                        {{singlePrecision(), 10324, "Single precision"}, {doublePrecision(), 10325, "Double precision"}},
                        0, 0, 0) {
  setColumnWidths({{1, 7}, {3, 7}, {5, 7}, {7, 7}});
}
