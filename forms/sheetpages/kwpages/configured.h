// Keyword pages that are configured generic pages: each maker builds the
// generic page with the labels, parameter kinds, limits, flags and help
// panel of its keyword.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "forms/sheetpages/kwpages/commandkeypages.h"
#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

namespace kwpages {

// POSITION of printer files: a line and a position, each a number or a field.
PropertiesPage* makePositionPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeMenuCancelPage(IWindow* parent, KeywordNode* keyword);
PropertiesPage* makeDoubleByteConversionPage(IWindow* parent, KeywordNode* keyword);
// The token a keyword's vocabulary gives a value name ("*UNPR"); 0 none.
tokens valueToken(tokens keyword, const char* name);

}  // namespace kwpages

// The frames of the boxes: two boxes each, framed from column 2 over
// five columns and `rows` rows, one frame under the other (a gap of one
// row), the boxes in column 4 on the frame's fourth and fifth rows; then
// the widths of the columns 1, 3, 5 and 7 and the heights of the rows.
// No frames: the boxes stand in the grid of `columns` columns.
struct TokenBoxFrames {
  unsigned long count = 0, rows = 0;
  unsigned long outerWidth = 0, innerWidth = 0;
  std::vector<std::pair<unsigned long, unsigned long>> rowHeights;
};

// Keywords whose parameters are tokens, one check box each: CHGINPDFT
// (any of nine attributes), UNLOCK (either or both), and pairs of which one
// at a time stands (MDTOFF, ERASEINP, MNUBAR, PULLDOWN).
class PLAT_TEST_EXPORT TokenBoxesKeywordPage : public CheckBoxKeywordPage {
 public:
  struct Box {
    unsigned long textId;
    const char* name;  // the token's name, also the box's text without a resource
  };
  using Frames = TokenBoxFrames;
  TokenBoxesKeywordPage(IWindow* parent, KeywordNode* keyword, std::vector<Box> boxes, int pairs, int columns,
                        const Frames& frames = Frames());
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;
  tokens tokenOf(int box) const { return tokenList[static_cast<size_t>(box)]; }

 protected:
  void controlSelected(IWindow* control) override;

 private:
  std::vector<Box> given;
  std::vector<tokens> tokenList;
  void frameBoxes(const Frames& frames);
  int pairs;
  std::vector<std::unique_ptr<IGroupBox>> frameBoxes_;
};

// The POSITION page's kinds: a number (digits and a decimal point) or a
// program field name.
class POSITION_KeywordPage : public TwoTextKeywordPage {
 public:
  static constexpr par_type kNumber = static_cast<par_type>(89), kField = static_cast<par_type>(33);
  POSITION_KeywordPage(IWindow* parent, KeywordNode* keyword);
  par_type parameterType(int index) override;
  par_type parameterTypeFor(const IString& text, int index) override;
};
