/*
 * Creates the group boxes along a chain of page classes: each class adds one box and leaves the
 * earlier ones to its base, so they are created first to third and destroyed in reverse.
 */
#include "forms/sheetpages/kwpages/grouppages.h"

// The page is the box's parent and owner, and firstGroup deletes the box before the base page is
// destroyed.
GroupKeywordPage::GroupKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long firstGroupId)
    : KeywordWidgetPage(parent, keyword), firstGroup(std::make_unique<IGroupBox>(firstGroupId, this, this)) {}

GroupGroupKeywordPage::GroupGroupKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long firstGroupId,
                                             unsigned long secondGroupId)
    : GroupKeywordPage(parent, keyword, firstGroupId),
      secondGroup(std::make_unique<IGroupBox>(secondGroupId, this, this)) {}

GroupGroupGroupKeywordPage::GroupGroupGroupKeywordPage(IWindow* parent, KeywordNode* keyword,
                                                       unsigned long firstGroupId, unsigned long secondGroupId,
                                                       unsigned long thirdGroupId)
    : GroupGroupKeywordPage(parent, keyword, firstGroupId, secondGroupId),
      thirdGroup(std::make_unique<IGroupBox>(thirdGroupId, this, this)) {}
