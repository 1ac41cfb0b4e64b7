// DSPMOD: the display size a record is shown in, one of the sizes the file
// names.
#pragma once

#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/kit/hosting.h"
#include "forms/sheetpages/kit/widgets.h"
#include "platform/win/exports.h"

class IComboBox;
class IGroupBox;

// The file's display sizes by name, primary first (a size without a
// condition name by its standard one); the value is the chosen name.
class PLAT_TEST_EXPORT kwDisplaySizeList : public kwComboBox {
 public:
  kwDisplaySizeList(IMultiCellCanvas* canvas, uint32_t column, uint32_t row);
  IComboBox* combo() const;
  void showParameter(ND_Parm* value, kwValueConverter* converter) override;
  void storeParameter(ND_Parm* value, kwValueConverter* converter) override;
  IString valueAsText() override;
};

// The size's name chosen from the list; the default is the primary size's
// name.
class PLAT_TEST_EXPORT DSPMOD_Gui : public kwTextParameterGui {
 public:
  DSPMOD_Gui(pngComponent* owner, kwWidget* label, kwDisplaySizeList* sizes);
  kwDisplaySizeList& sizeList() const;
};

class PLAT_TEST_EXPORT DSPMOD_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28136;
  DSPMOD_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~DSPMOD_KeywordPage() override;
  DSPMOD_Gui& sizeGui() { return *gui; }

 private:
  IGroupBox* group;
  DSPMOD_Gui* gui;
};
