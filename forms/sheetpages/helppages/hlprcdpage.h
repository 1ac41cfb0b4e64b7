// HLPRCD: the help record, and the file that holds it when it is not this
// one (the designer's default help library and file until given).
#pragma once

#include "forms/sheetpages/helppages/helppages.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT HLPRCD_KeywordPage : public TextPartsKeywordPage {
 public:
  HLPRCD_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
