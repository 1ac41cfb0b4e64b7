// The keyword pages that are generic text, spin and check-box pages set up
// for one keyword each: the labels, parameter kinds, limits, flags and help
// panel of the keyword, and the few checks of its own a keyword has.
#pragma once

#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kwpages/configured.h"
#include "forms/sheetpages/kwpages/namepages.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "platform/win/exports.h"

// A response indicator from 1 to 99 and its text of up to 50 characters,
// quoted: the command keys and the keywords that look like them.
// parametersRequired 0: both go together behind the check box; textRequired
// 0: the text may be left out.
class PLAT_TEST_EXPORT ResponseIndicatorKeywordPage : public SpinTextKeywordPage {
 public:
  ResponseIndicatorKeywordPage(IWindow* parent, KeywordNode* keyword, int parametersRequired, int textRequired,
                               unsigned long help);
};

// The indicator and text both optional together.
class PLAT_TEST_EXPORT PAGEUP_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  PAGEUP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT PAGEDOWN_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  PAGEDOWN_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT HLPRTN_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  HLPRTN_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT HELP_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  HELP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT DUP_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  DUP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT CLEAR_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  CLEAR_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT HOME_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  HOME_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
// CA01-CA24 and CF01-CF24; no help panel of their own.
class PLAT_TEST_EXPORT CACF_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  CACF_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
// The indicator required, the text optional.
class PLAT_TEST_EXPORT CHANGE_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  CHANGE_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT BLANKS_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  BLANKS_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
// Both required.
class PLAT_TEST_EXPORT INDTXT_KeywordPage : public ResponseIndicatorKeywordPage {
 public:
  INDTXT_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// MSGLOC: the message line, 1 to 28.
class PLAT_TEST_EXPORT MSGLOC_KeywordPage : public SpinKeywordPage {
 public:
  MSGLOC_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// HLPTITLE: a quoted title of up to 55 characters.
class PLAT_TEST_EXPORT HLPTITLE_KeywordPage : public TextKeywordPage {
 public:
  HLPTITLE_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// A message text (quoted, up to 50) and an optional response indicator
// (ERRMSG, SFLMSG).
class PLAT_TEST_EXPORT MessageTextKeywordPage : public TextNumberKeywordPage {
 public:
  MessageTextKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long help);
};
class PLAT_TEST_EXPORT ERRMSG_KeywordPage : public MessageTextKeywordPage {
 public:
  ERRMSG_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// DFT and DFTVAL: a quoted value as long as the keyword's field; without a
// field, the fallback. The entry itself takes up to entryLimit characters,
// so a value longer than the field is named while it is typed.
class PLAT_TEST_EXPORT FieldDefaultValueKeywordPage : public DefaultValueKeywordPage {
 public:
  FieldDefaultValueKeywordPage(IWindow* parent, KeywordNode* keyword, unsigned long fallback,
                               unsigned long entryLimit, unsigned long help);
  void preparePage() override;
  const unsigned long entryLimit;
};
class PLAT_TEST_EXPORT DFT_KeywordPage : public FieldDefaultValueKeywordPage {
 public:
  DFT_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
class PLAT_TEST_EXPORT DFTVAL_KeywordPage : public FieldDefaultValueKeywordPage {
 public:
  DFTVAL_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// CHGINPDFT: any of its nine attributes, one check box each, two columns.
class PLAT_TEST_EXPORT CHGINPDFT_KeywordPage : public TokenBoxesKeywordPage {
 public:
  CHGINPDFT_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// HLPSCHIDX: the search index, its library optional.
class PLAT_TEST_EXPORT HLPSCHIDX_KeywordPage : public QualifiedNameKeywordPage {
 public:
  HLPSCHIDX_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
// CDEFNT: the coded font with its library.
class PLAT_TEST_EXPORT CDEFNT_KeywordPage : public QualifiedNameKeywordPage {
 public:
  CDEFNT_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// The entries of the ALIAS and ALTNAME names: only the characters such a
// name has get in, upper case, at most 30 and 8 of them.
class PLAT_TEST_EXPORT AliasEntryField : public CharFilterEntryField {
 public:
  AliasEntryField(unsigned long id, IWindow* parent);

 protected:
  int acceptsCharacter(char character, long position) override;
};
class PLAT_TEST_EXPORT AltnameEntryField : public CharFilterEntryField {
 public:
  AltnameEntryField(unsigned long id, IWindow* parent);

 protected:
  int acceptsCharacter(char character, long position) override;
};

// ALIAS: an alternative name of a field (or a record), unique among the
// holder's siblings; a malformed one is an error, a taken one a warning.
class PLAT_TEST_EXPORT ALIAS_KeywordPage : public AliasKeywordPage {
 public:
  ALIAS_KeywordPage(IWindow* parent, KeywordNode* keyword);

 protected:
  IWindow* createTextControl() override;
  void* firstOfNames(anynode* holder) override;
  int isWellFormed(const IString& name) override { return nameValidation::valid_ALIAS_name(name); }
};
// ALTNAME: a record's alternative name, quoted, unique among the file's
// records.
class PLAT_TEST_EXPORT ALTNAME_KeywordPage : public AliasKeywordPage {
 public:
  ALTNAME_KeywordPage(IWindow* parent, KeywordNode* keyword);

 protected:
  IWindow* createTextControl() override;
  void* firstOfNames(anynode* holder) override;
  int isWellFormed(const IString& name) override { return nameValidation::valid_ALTNAME_name(name); }
};
