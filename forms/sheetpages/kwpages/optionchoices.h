// The keyword pages of one value among a few, chosen by radio buttons or
// from a list: rotations, characters and lines an inch, print quality, the
// printer date's source and the precision of floating-point fields.
#pragma once

#include "forms/sheetpages/kwpages/optionpages.h"
#include "platform/win/exports.h"

// TXTRTT and PAGRTT: 0, 90, 180 or 270 degrees, the keyword's first
// parameter.
class PLAT_TEST_EXPORT RotationKeywordPage : public OptionKeywordPage {
 public:
  RotationKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long helpPanel);
};
class PLAT_TEST_EXPORT TXTRTT_KeywordPage : public RotationKeywordPage {
 public:
  TXTRTT_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT PAGRTT_KeywordPage : public RotationKeywordPage {
 public:
  PAGRTT_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// CPI: 10 or 15 characters an inch.
class PLAT_TEST_EXPORT CPI_KeywordPage : public OptionKeywordPage {
 public:
  CPI_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// LPI: 4, 6, 8, 9 or 12 lines an inch, from a list.
class PLAT_TEST_EXPORT LPI_KeywordPage : public OptionKeywordPage {
 public:
  LPI_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// PRTQLTY: standard, draft, near-letter or fast-draft quality, from a list.
class PLAT_TEST_EXPORT PRTQLTY_KeywordPage : public OptionKeywordPage {
 public:
  PRTQLTY_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// The printer file's DATE: the job's date or the system's.
class PLAT_TEST_EXPORT DATE_KeywordPage : public OptionKeywordPage {
 public:
  DATE_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// FLTPCN: single or double precision (the database files' tokens in
// physical and logical files).
class PLAT_TEST_EXPORT FLTPCN_KeywordPage : public OptionKeywordPage {
 public:
  FLTPCN_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
