// Keyword pages that choose tokens: a check box per token (UNLOCK,
// PULLDOWN, MNUBAR, MDTOFF, ERASEINP), one command key by its number
// (MNUBARSW, ALTHELP, ALTPAGEUP, ALTPAGEDWN), and a colour with display
// attributes (CHCAVAIL, CHCSLT, CHCUNAVAIL, ENTFLDATR).
#pragma once

#include "forms/sheetpages/kwpages/colorpage.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "platform/win/exports.h"

class kw3StatesGui;

// UNLOCK: *ERASE and *MDTOFF, either or both.
class UNLOCK_KeywordPage : public TokenBoxesKeywordPage {
 public:
  UNLOCK_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// PULLDOWN: *SLTIND or *NOSLTIND, and *RSTCSR or *NORSTCSR.
class PULLDOWN_KeywordPage : public TokenBoxesKeywordPage {
 public:
  PULLDOWN_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// MNUBAR: *SEPARATOR or *NOSEPARATOR.
class MNUBAR_KeywordPage : public TokenBoxesKeywordPage {
 public:
  MNUBAR_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// MDTOFF: *UNPR or *ALL.
class MDTOFF_KeywordPage : public TokenBoxesKeywordPage {
 public:
  MDTOFF_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// ERASEINP: *MDTON or *ALL.
class ERASEINP_KeywordPage : public TokenBoxesKeywordPage {
 public:
  ERASEINP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// The command-key pages: key n of CA is the keyword token 13 + n (CA01 =
// 14), of CF 37 + n (CF01 = 38).
class MNUBARSW_KeywordPage : public CommandKeyKeywordPage {
 public:
  MNUBARSW_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class ALTHELP_KeywordPage : public CommandKeyKeywordPage {
 public:
  ALTHELP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class ALTPAGEUP_KeywordPage : public CommandKeyKeywordPage {
 public:
  ALTPAGEUP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class ALTPAGEDWN_KeywordPage : public CommandKeyKeywordPage {
 public:
  ALTPAGEDWN_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// The colour of available choices, green unless given.
class CHCAVAIL_KeywordPage : public ColorAttributeKeywordPage {
 public:
  CHCAVAIL_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// The colour of the selected choice, white unless given.
class CHCSLT_KeywordPage : public ColorAttributeKeywordPage {
 public:
  CHCSLT_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// The colour of unavailable choices, blue unless given.
class CHCUNAVAIL_KeywordPage : public ColorAttributeKeywordPage {
 public:
  CHCUNAVAIL_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// ENTFLDATR: the colour and attributes of the field the cursor is in, and
// whether the cursor shows there (*CURSOR, *NOCURSOR or neither, which
// reads as *CURSOR).
class PLAT_TEST_EXPORT ENTFLDATR_KeywordPage : public ColorAttributeKeywordPage {
 public:
  ENTFLDATR_KeywordPage(IWindow* parent, KeywordNode* keyword);
  kw3StatesGui& cursorChoice() const { return *cursor; }

 private:
  kw3StatesGui* cursor;
};
