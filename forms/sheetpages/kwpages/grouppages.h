// Keyword widget pages that frame their controls in one, two or three group
// boxes (the derived page places the boxes and gives them their captions),
// and the pages of the keywords that have no parameters to edit.
#pragma once

#include <array>
#include <memory>

#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/kwpages/basicspages.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

// Window ids of the kit's sequence for three group boxes, first to third.
inline std::array<unsigned long, 3> nextGroupIds() {
  return {kwWidget::nextWindowId(), kwWidget::nextWindowId(), kwWidget::nextWindowId()};
}

class PLAT_TEST_EXPORT GroupKeywordPage : public KeywordWidgetPage {
 public:
  GroupKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long firstGroupId);
  IGroupBox& firstGroupBox() { return *firstGroup; }

 private:
  std::unique_ptr<IGroupBox> firstGroup;
};

class PLAT_TEST_EXPORT GroupGroupKeywordPage : public GroupKeywordPage {
 public:
  GroupGroupKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long firstGroupId,
                        unsigned long secondGroupId);
  IGroupBox& secondGroupBox() { return *secondGroup; }

 private:
  std::unique_ptr<IGroupBox> secondGroup;
};

class PLAT_TEST_EXPORT GroupGroupGroupKeywordPage : public GroupGroupKeywordPage {
 public:
  GroupGroupGroupKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long firstGroupId,
                             unsigned long secondGroupId, unsigned long thirdGroupId);
  // The three ids as nextGroupIds takes them.
  GroupGroupGroupKeywordPage(IWindow* parent, KeywordNode* keyword, const std::array<unsigned long, 3>& ids)
      : GroupGroupGroupKeywordPage(parent, keyword, ids[0], ids[1], ids[2]) {}
  IGroupBox& thirdGroupBox() { return *thirdGroup; }

 private:
  std::unique_ptr<IGroupBox> thirdGroup;
};

// Keywords whose page shows nothing but the page itself.
class PLAT_TEST_EXPORT REFFLD_KeywordPage : public EmptyKeywordPage {
 public:
  using EmptyKeywordPage::EmptyKeywordPage;
};
class PLAT_TEST_EXPORT PAGSEG_KeywordPage : public EmptyKeywordPage {
 public:
  using EmptyKeywordPage::EmptyKeywordPage;
};
class PLAT_TEST_EXPORT OVERLAY_KeywordPage : public EmptyKeywordPage {
 public:
  using EmptyKeywordPage::EmptyKeywordPage;
};
class PLAT_TEST_EXPORT FNTCHRSET_KeywordPage : public EmptyKeywordPage {
 public:
  using EmptyKeywordPage::EmptyKeywordPage;
};
class PLAT_TEST_EXPORT AUTO_KeywordPage : public EmptyKeywordPage {
 public:
  using EmptyKeywordPage::EmptyKeywordPage;
};
