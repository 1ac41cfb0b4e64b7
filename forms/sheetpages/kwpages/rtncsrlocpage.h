// RTNCSRLOC: the hidden fields that receive the cursor's location, as the
// record and field names (with the position in the field), or as row and
// column (with the window's row and column), or where the mouse was.
#pragma once

#include <memory>
#include <vector>

#include "forms/sheetpages/kit/hosting.h"
#include "platform/win/exports.h"

class kwRTNCSRLOC_FormGui;
class kwRTNCSRLOC_NameParameterComponent;

class PLAT_TEST_EXPORT RTNCSRLOC_KeywordPage : public KeywordWidgetPage {
 public:
  static constexpr unsigned long helpPanel = 28187;
  RTNCSRLOC_KeywordPage(IWindow* parent, KeywordNode* keyword);
  ~RTNCSRLOC_KeywordPage() override;
  kwRTNCSRLOC_FormGui* formGui() const { return form; }
  // The name components in the order: record, field, position, row,
  // column, window row, window column.
  const std::vector<kwRTNCSRLOC_NameParameterComponent*>& names() const { return nameComponents; }

 private:
  kwRTNCSRLOC_FormGui* form = nullptr;
  std::vector<kwRTNCSRLOC_NameParameterComponent*> nameComponents;
  std::vector<std::unique_ptr<IWindow>> frames;
};
