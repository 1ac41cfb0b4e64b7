#include "forms/sheetpages/helppages/objectnamepages.h"

#include "forms/formshell/settings.h"

CHKMSGID_KeywordPage::CHKMSGID_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TextPartsKeywordPage(parent, keyword, messageIdParts(31), 1, 1, true, 1, true) {
  createDataField(5, false);
  refreshPage(kShowEveryValue, nullptr);
  setHelpId(28169);
}

ERRMSGID_KeywordPage::ERRMSGID_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : MessageIdKeywordPage(parent, keyword) {
  setHelpId(28195);
}

SFLMSGID_KeywordPage::SFLMSGID_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : MessageIdKeywordPage(parent, keyword) {
  setHelpId(28188);
}

// The defaults are the settings' when the page is made.
HLPPNLGRP_KeywordPage::HLPPNLGRP_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TextPartsKeywordPage(parent, keyword,
                           {{10716, "Help module", 29, 32, IString("?")},
                            {10701, "Library", 31, 10, IString(Settings::defaultHLPPNLGRPLibrary())},
                            {10717, "Panel group", 31, 10, IString(Settings::defaultHLPPNLGRPPanelGroup())}},
                           1, 0, true, 1, true) {
  setHelpId(28249);
}

HLPDOC_KeywordPage::HLPDOC_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TextPartsKeywordPage(parent, keyword,
                           {{10690, "Help label", 74, 12, IString("?")},
                            {10692, "Document", 75, 14, IString(Settings::defaultHLPDOCDocument())},
                            {10691, "Folder", 78, 65, IString(Settings::defaultHLPDOCFolder())}},
                           -1) {
  setHelpId(28247);
}
