// The pieces every node page header shares: the page messages, the summary
// page, the apostrophe converter and the marks of refused values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/formmodel/constants.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/formmodel/namedfield.h"
#include "forms/formmodel/recordnode.h"
#include "forms/formshell/basicdialog.h"
#include "forms/formshell/nodesettings.h"
#include "forms/sheetpages/kit/colorbuttons.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/paramguis/entryfields.h"
#include "forms/sheetpages/paramguis/pagespin.h"
#include "forms/sheetpages/props/constantbasics.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/itoolbar.h"
#include "platform/win/exports.h"

class kwNumberComponent;
class kwVARLEN_LengthGui;
class kwREFSHIFT_ParameterGui;

class CcsidGroup;
class DefaultValueGroup;
class DescriptionGroup;
class FieldSwitches;
class kwKeywordSelector;
class pngNodeComponent;
class pngTextGui;
class kwCheckBox;
class kwComboBox;
class FieldNameGroup;
class kwPairComponent;
class kwRANGE_ParameterGui;
class kwTextControl;

// Message ids of the pages.
namespace pagemsg {
enum : unsigned long { emptyName = 24017, notInRange = 24025, atOrigin = 24027,
                       colorExists = 24277, emptyText = 24958, oddHexDigits = 24956, notHexDigit = 24957,
                       notInThisFile = 24105, noRecordName = 24009 };
}

// Doubles the apostrophes inside a literal's text for the source and halves
// them for display, so that a text with an apostrophe stays one literal.
class PLAT_TEST_EXPORT kwApostropheConverter : public kwValueConverter {
 public:
  void toSource(IString& text) override;
  void toDisplay(IString& text) override;
  using kwValueConverter::toDisplay;
  using kwValueConverter::toSource;
};

// The error look of a control whose value is refused (off: the plain look).
void showMarked(IWindow* control, bool marked);
// Shows or hides a window of a page; shown it takes the room it needs,
// hidden next to none, so that a fitted page does not keep room for it.
void showWithMinimumSize(IWindow& window, bool shown);
