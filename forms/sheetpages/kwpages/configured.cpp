/*
 * Makes the pages for several keywords and implements two of them: a page of check boxes that each
 * stand for a token, and a page of two texts for a position. The check box page turns value names
 * into tokens once, in its constructor, and afterwards works by box index. The keyword is the
 * master copy: a refresh sets the boxes from its parameters, and a click adds or deletes a
 * parameter and then announces the change. The position page sets up its fields in the constructor
 * and is prepared by its factory function.
 */
#include "forms/sheetpages/kwpages/configured.h"

#include "forms/sheetpages/kwpages/textpages.h"

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/filenode.h"
#include <string>

#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/sheetpages/kit/widgets.h"

namespace kwpages {

PropertiesPage* makePositionPage(IWindow* parent, KeywordNode* keyword) {
  auto* page = new POSITION_KeywordPage(parent, keyword);
  // Called on the finished object, when the constructor has set the labels, types and limits and
  // the page's own overrides are in force; a call from a base constructor would reach neither.
  page->preparePage();
  return page;
}

// Tries the values 1 to 1023 and takes the first whose name matches exactly; values without a name
// are passed over. The result 0 means not found, and the box code treats it as no token. The name
// must not be null.
tokens valueToken(tokens keyword, const char* name) {
  for (unsigned v = 1; v < 1024; ++v)
    if (const char* known = keywordValueName(keyword, v))
      if (std::string(known) == name) return static_cast<tokens>(v);
  return static_cast<tokens>(0);
}

PropertiesPage* makeMenuCancelPage(IWindow* parent, KeywordNode* keyword) {
  return new MNUCNL_KeywordPage(parent, keyword);
}

}  // namespace kwpages

PropertiesPage* kwpages::makeDoubleByteConversionPage(IWindow* parent, KeywordNode* keyword) {
  return new IGCCNV_KeywordPage(parent, keyword);
}

// ---- token check boxes ------------------------------------------------------------

TokenBoxesKeywordPage::TokenBoxesKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Box> boxes,
                                             int pairs, int columns, const Frames& frames)
    : CheckBoxKeywordPage(parent, keyword), given(std::move(boxes)), pairs(pairs) {
  // The frames are made first: they lie under the boxes they frame.
  for (unsigned long f = 0; f < frames.count; ++f)
    frameBoxes_.push_back(std::make_unique<IGroupBox>(kwWidget::nextWindowId(), this, this));
  // The count, columns, text ids and tokens are filled in before preparePage(), and stay parallel
  // to the given boxes. Without a keyword the tokens are 0, so the boxes appear but stand for
  // nothing.
  boxCount = static_cast<int>(given.size());
  this->columns = columns;
  for (const Box& b : given) {
    boxTextIds.push_back(b.textId);
    tokenList.push_back(keyword ? kwpages::valueToken(keyword->keywordId(), b.name) : static_cast<tokens>(0));
  }
  preparePage();
  if (frames.count) frameBoxes(frames);
  // A box without a resource text shows the token's name.
  for (int i = 0; i < boxCount; ++i)
    if (!box(i)->text().length()) box(i)->setText(IString(given[static_cast<size_t>(i)].name));
}

void TokenBoxesKeywordPage::frameBoxes(const Frames& frames) {
  for (unsigned long f = 0; f < frames.count; ++f) {
    // With frames of 5 rows, the first starts at row 2 and the second at row 8, leaving one row
    // between them. Boxes 0 and 1 then go to rows 5 and 6, boxes 2 and 3 to rows 11 and 12. With
    // an odd number of boxes the last frame gets just one.
    const unsigned long top = 2 + f * (frames.rows + 1);
    addToCell(frameBoxes_[f].get(), 2, top, 5, frames.rows);
    for (unsigned long b = 2 * f; b < 2 * f + 2 && b < boxes.size(); ++b) {
      removeFromCell(box(static_cast<int>(b)));
      addToCell(box(static_cast<int>(b)), 4, top + 3 + (b - 2 * f));
    }
  }
  // The grid's own sizes give way to the frames'; the room beyond the
  // frames stays empty, so the boxes keep their sizes.
  const unsigned long last = std::max(1 + frames.count * (frames.rows + 1),
                                      frames.rowHeights.empty() ? 0ul : frames.rowHeights.back().first);
  // Everything up to one row past the last is zeroed first, so the sizes set next are the ones
  // that count. Two frames of 5 rows make the last row 13. A row height list can extend that, but
  // just its final entry is looked at, so it must end with its highest row.
  for (unsigned long column = 1; column <= 8; ++column) setColumnWidth(column, 0);
  for (unsigned long row = 1; row <= last + 1; ++row) setRowHeight(row, 0);
  for (unsigned long column : {1ul, 7ul}) setColumnWidth(column, frames.outerWidth);
  for (unsigned long column : {3ul, 5ul}) setColumnWidth(column, frames.innerWidth);
  for (const auto& [row, height] : frames.rowHeights) setRowHeight(row, height);
  fillBeyond(7, last);
}

int TokenBoxesKeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !keyword || boxes.empty()) return 1;
  // While the flag is up, a refresh set off by these selections returns at once.
  refreshing = 1;
  for (int i = 0; i < boxCount; ++i) box(i)->select(tokenOf(i) && keyword->findParameter(tokenOf(i)) != nullptr);
  refreshing = 0;
  return 1;
}

void TokenBoxesKeywordPage::controlSelected(IWindow* control) {
  if (!keyword) return;
  for (int i = 0; i < boxCount; ++i) {
    if (box(i) != control || !tokenOf(i)) continue;
    const tokens token = tokenOf(i);
    // The box's new state is compared with the keyword; where they already agree, nothing is
    // changed or announced.
    const bool on = box(i)->isSelected();
    ND_Parm* present = keyword->findParameter(token);
    if (on && !present) {
      // Of a pair only one stands: the other goes.
      const int partner = i ^ 1;
      // Flipping the lowest bit pairs 0 with 1 and 2 with 3. The bound check covers a last box
      // without a partner.
      if (pairs && partner < boxCount && keyword->findParameter(tokenOf(partner))) {
        keyword->deleteParameter(tokenOf(partner), 0);
        refreshing = 1;
        box(partner)->select(false);
        refreshing = 0;
      }
      // Follows the partner's deletion, so the two never stand together, and the swap is announced
      // once, after both steps.
      keyword->createParameter(token, 0, 0);
    } else if (!on && present) {
      keyword->deleteParameter(token, 0);
    } else {
      return;
    }
    notifyKeywordChange();
    return;
  }
}

// ---- POSITION ----------------------------------------------------------------

POSITION_KeywordPage::POSITION_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TwoTextKeywordPage(parent, keyword) {
  labelId = 10703;
  parmType = kField;
  textLimit = 10;
  secondLabelId = 10704;
  secondParmType = kField;
  secondTextLimit = 10;
  setHelpId(28149);
}

// A parameter already in the keyword keeps its own type; the base decides when there is no keyword
// or no such parameter.
par_type POSITION_KeywordPage::parameterType(int index) {
  if (ND_Parm* p = keyword ? keyword->findParameter(static_cast<unsigned short>(index)) : nullptr)
    return p->parmType;
  return TwoTextKeywordPage::parameterType(index);
}

// Digits and points make a number, any other character a field name: 12.5 gives kNumber, ROW1
// gives kField. Empty text has nothing to judge by, so the base's type is used.
par_type POSITION_KeywordPage::parameterTypeFor(const IString& text, int index) {
  if (!text.length()) return TwoTextKeywordPage::parameterType(index);
  for (const char c : std::string(text.c_str(), text.length()))
    if (!(c >= '0' && c <= '9') && c != '.') return kField;
  return kNumber;
}
