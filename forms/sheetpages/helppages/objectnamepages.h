// The keyword pages that name host objects: a message and its file, a help
// panel group, a help document.
#pragma once

#include "forms/sheetpages/helppages/helppages.h"
#include "platform/win/exports.h"

// CHKMSGID: the message shown when the field's check fails, its file and
// the program field that fills the message's data.
class PLAT_TEST_EXPORT CHKMSGID_KeywordPage : public TextPartsKeywordPage {
 public:
  CHKMSGID_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class PLAT_TEST_EXPORT ERRMSGID_KeywordPage : public MessageIdKeywordPage {
 public:
  ERRMSGID_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

class PLAT_TEST_EXPORT SFLMSGID_KeywordPage : public MessageIdKeywordPage {
 public:
  SFLMSGID_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// HLPPNLGRP: the help module and its panel group; an entry left empty
// writes the designer's default (the module "?").
class PLAT_TEST_EXPORT HLPPNLGRP_KeywordPage : public TextPartsKeywordPage {
 public:
  HLPPNLGRP_KeywordPage(IWindow* parent, KeywordNode* keyword);
};

// HLPDOC: the help label, the document and its folder.
class PLAT_TEST_EXPORT HLPDOC_KeywordPage : public TextPartsKeywordPage {
 public:
  HLPDOC_KeywordPage(IWindow* parent, KeywordNode* keyword);
};
