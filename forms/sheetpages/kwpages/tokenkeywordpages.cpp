/*
 * Configures three families of keyword pages: check boxes that each stand for a token, a choice of
 * one command key, and colour with attributes. Nearly all the constructors only pass tokens, key
 * ranges or a colour to their base class and then set the help panel. ENTFLDATR goes further and
 * adds a cursor setting of its own to the extra canvas of the colour page.
 */
#include "forms/sheetpages/kwpages/tokenkeywordpages.h"

#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/choicecomponents.h"

// ---- one check box per token -------------------------------------------------------

UNLOCK_KeywordPage::UNLOCK_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TokenBoxesKeywordPage(parent, keyword, {{10974, "*ERASE"}, {10975, "*MDTOFF"}}, 0, 1,
                            {1, 7, 21, 14, {{1, 14}, {4, 7}, {7, 7}, {9, 14}}}) {
  // The 0 after the tokens differs from the 1 on the four check box pages below: *ERASE and
  // *MDTOFF are not alternatives and may be given together.
  setHelpId(28192);
}

PULLDOWN_KeywordPage::PULLDOWN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TokenBoxesKeywordPage(parent, keyword,
                            {{10609, "*NOSLTIND"}, {10608, "*SLTIND"}, {10610, "*NORSTCSR"}, {10611, "*RSTCSR"}}, 1, 1,
                            {2, 7, 14, 14, {{1, 7}, {4, 7}, {7, 7}, {12, 7}, {15, 7}, {17, 7}}}) {
  // The tokens form two independent pairs, one for the selection indicators and one for the cursor
  // restriction.
  setHelpId(28186);
}

MNUBAR_KeywordPage::MNUBAR_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TokenBoxesKeywordPage(parent, keyword, {{10591, "*SEPARATOR"}, {10592, "*NOSEPARATOR"}}, 1, 1,
                            {1, 6, 14, 14, {{1, 14}, {4, 7}, {7, 7}, {9, 14}}}) {
  setHelpId(28179);
}

MDTOFF_KeywordPage::MDTOFF_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TokenBoxesKeywordPage(parent, keyword, {{10689, "*UNPR"}, {10688, "*ALL"}}, 1, 1,
                            {1, 7, 14, 14, {{1, 14}, {4, 7}, {7, 7}, {9, 14}}}) {
  setHelpId(28177);
}

ERASEINP_KeywordPage::ERASEINP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TokenBoxesKeywordPage(parent, keyword, {{10687, "*MDTON"}, {10688, "*ALL"}}, 1, 1,
                            {1, 7, 21, 14, {{1, 14}, {4, 7}, {7, 7}, {9, 14}}}) {
  setHelpId(28175);
}

// ---- one command key -------------------------------------------------------------------

namespace {
// The offsets lie 24 apart, as many as there are keys from 1 to 24, so the CA and CF ranges
// counted from them do not overlap: 13 + 24 = 37.
constexpr int kFirstKey = 1, kLastKey = 24, kAttentionOffset = 13, kFunctionOffset = 37;
}

// The number before the offset is the keyword's usual key, here CA10. Prefix and offset belong
// together: "CA:" goes with 13 and "CF:" with 37.
MNUBARSW_KeywordPage::MNUBARSW_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : CommandKeyKeywordPage(parent, keyword, PAR_TOKEN, "CA:", kFirstKey, kLastKey, 10, kAttentionOffset) {
  setHelpId(28183);
}

ALTHELP_KeywordPage::ALTHELP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : CommandKeyKeywordPage(parent, keyword, PAR_TOKEN, "CA:", kFirstKey, kLastKey, 1, kAttentionOffset) {
  setHelpId(28162);
}

ALTPAGEUP_KeywordPage::ALTPAGEUP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : CommandKeyKeywordPage(parent, keyword, PAR_TOKEN, "CF:", kFirstKey, kLastKey, 7, kFunctionOffset) {
  setHelpId(28164);
}

ALTPAGEDWN_KeywordPage::ALTPAGEDWN_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : CommandKeyKeywordPage(parent, keyword, PAR_TOKEN, "CF:", kFirstKey, kLastKey, 8, kFunctionOffset) {
  setHelpId(28163);
}

// ---- colour and attributes ---------------------------------------------------------------

CHCAVAIL_KeywordPage::CHCAVAIL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ColorAttributeKeywordPage(parent, keyword, TK_VAL_GRN) {
  // The three choice pages differ only in their help panel and in this colour token: green, white
  // and blue.
  setHelpId(28166);
}

CHCSLT_KeywordPage::CHCSLT_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ColorAttributeKeywordPage(parent, keyword, TK_VAL_WHT) {
  setHelpId(28167);
}

CHCUNAVAIL_KeywordPage::CHCUNAVAIL_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ColorAttributeKeywordPage(parent, keyword, TK_VAL_BLU) {
  setHelpId(28168);
}

namespace {
constexpr unsigned long kCursorText = 11033, kCursorShownText = 10023, kCursorHiddenText = 10024;
}

ENTFLDATR_KeywordPage::ENTFLDATR_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : ColorAttributeKeywordPage(parent, keyword, TK_VAL_WHT) {
  setHelpId(28173);
  // A page may be built without a keyword; the id is then 0 instead of being read through a null
  // pointer.
  const tokens id = keyword ? keyword->keywordId() : static_cast<tokens>(0);
  auto* component =
      new ChoiceValueComponent(keyword, kwpages::valueToken(id, "*CURSOR"), kwpages::valueToken(id, "*NOCURSOR"));
  auto* box = new kw3StateCheckBox(kwResourceText(kCursorText), extraCanvas(), 2, 1);
  auto* state = new kwStaticText(kwResourceText(kCursorShownText), extraCanvas(), 4, 1);
  // Neither token reads as *CURSOR: the cursor shows unless told not to.
  cursor = new kw3StatesGui(component, box, state, kCursorShownText, kCursorShownText, kCursorHiddenText);
  // Component and gui refer to each other. The gui needs the component when it is constructed, so
  // the link back can only be set now, before the component is registered with the page.
  component->setGui(cursor);
  addParameterGui(nullptr, component);
  // Columns 1 and 3 are spacers 7 wide; the box sits in column 2 and its state text in column 4.
  for (unsigned long c : {1ul, 3ul}) extraCanvas()->setColumnWidth(c, 7);
  addToCell(extraCanvas(), 3, 14, 2, 1);
  extraCanvas()->show();
  setRowHeight(15, 7);
}
