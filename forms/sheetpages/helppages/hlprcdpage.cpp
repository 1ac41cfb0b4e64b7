#include "forms/sheetpages/helppages/hlprcdpage.h"

#include "forms/formshell/settings.h"

HLPRCD_KeywordPage::HLPRCD_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : TextPartsKeywordPage(parent, keyword,
                           {{10676, "Record", 34, 10, IString("?")},
                            {10701, "Library", 33, 10, IString(Settings::defaultHLPRCDLibrary())},
                            {10683, "File", 33, 10, IString(Settings::defaultHLPRCDFile())}},
                           1) {
  setHelpId(28248);
}
