// The keyword pages of one number, or of a number and a text: the spacing
// and skipping keywords of printer files (a line count within the page) and
// the display-file keywords of a response indicator with its text.
#pragma once

#include "forms/sheetpages/kwpages/inputpage.h"
#include "platform/win/exports.h"

// SPACEB, SPACEA, SKIPB, SKIPA: lines before or after, bounded by the
// printer file's page length.
class PLAT_TEST_EXPORT PrinterLinesKeywordPage : public SpinKeywordPage {
 public:
  PrinterLinesKeywordPage(IWindow* parent, KeywordNode* keyword, int lowest, unsigned long labelText,
                          int parameterKind, unsigned long helpPanel);
};

class SPACEB_KeywordPage : public PrinterLinesKeywordPage {
 public:
  SPACEB_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class SPACEA_KeywordPage : public PrinterLinesKeywordPage {
 public:
  SPACEA_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class SKIPB_KeywordPage : public PrinterLinesKeywordPage {
 public:
  SKIPB_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class SKIPA_KeywordPage : public PrinterLinesKeywordPage {
 public:
  SKIPA_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// A response indicator (01-99) and its quoted text of up to 50 characters.
class IndicatorTextKeywordPage : public SpinTextKeywordPage {
 public:
  IndicatorTextKeywordPage(IWindow* parent, KeywordNode* keyword);
};

// VLDCMDKEY, SETOFF, SETOF: the indicator always, the text optional.
class VLDCMDKEY_KeywordPage : public IndicatorTextKeywordPage {
 public:
  VLDCMDKEY_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class SETOFF_KeywordPage : public IndicatorTextKeywordPage {
 public:
  SETOFF_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class SETOF_KeywordPage : public IndicatorTextKeywordPage {
 public:
  SETOF_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// ROLLDOWN, ROLLUP: indicator and text both optional; opening the page adds
// nothing.
class ROLLDOWN_KeywordPage : public IndicatorTextKeywordPage {
 public:
  ROLLDOWN_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class ROLLUP_KeywordPage : public IndicatorTextKeywordPage {
 public:
  ROLLUP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// SFLMSG: the message text, blanks kept, and an optional indicator.
class SFLMSG_KeywordPage : public TextNumberKeywordPage {
 public:
  SFLMSG_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
