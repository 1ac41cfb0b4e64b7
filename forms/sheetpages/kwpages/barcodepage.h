// BARCODE of a printer file's field: the bar-code type (the ones the
// field's data type and length allow), its height, the asterisks of Code
// 3 of 9, orientation, the human-readable line, a check digit, the bar
// width and the ratio of wide to narrow bars.
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kwpages/grouppages.h"
#include "platform/win/exports.h"

class kwComboBox;
class kwSelectionParameterGui;
class kwWidget;

class PLAT_TEST_EXPORT BARCODE_KeywordPage : public GroupGroupGroupKeywordPage {
 public:
  static constexpr unsigned long helpPanel = 28202;
  BARCODE_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~BARCODE_KeywordPage() override;
  // The type list (empty when the field allows no bar code).
  kwComboBox* typeList() const { return types; }
  // The GUI of the asterisk choice, usable with Code 3 of 9 only.
  pngGui* asteriskGui() const { return asterisks; }
  const std::vector<kwWidget*>& controls() const { return widgets; }

 private:
  kwComboBox* types = nullptr;
  pngGui* asterisks = nullptr;
  std::vector<kwWidget*> widgets;
  std::vector<std::unique_ptr<IWindow>> frames;
};
