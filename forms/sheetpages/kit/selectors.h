// Component selectors: a check box or radio button that puts a set of
// components in force (their parameters written, their GUIs editable) and
// takes them out of force again. Keyword selectors nest and form groups of
// alternatives under an owning component; node selectors ask the node.
#pragma once

#include <vector>

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"
#include "platform/win/exports.h"

class IMultiCellCanvas;
class KeywordNode;
class kwSelectionWidget;

class PLAT_TEST_EXPORT kwComponentSelector : public kwParameterGui {
  KW_ISA(kwComponentSelector, kwParameterGui)
 public:
  // kind 0 a check box, 1 a radio button, 2 a radio button that begins a
  // group; any other kind makes no control.
  kwComponentSelector(IMultiCellCanvas* canvas, unsigned long textId, int column, int row, int columnSpan,
                      int rowSpan, char kind);
  kwComponentSelector(IMultiCellCanvas* canvas, const char* text, int column, int row, int columnSpan,
                      int rowSpan, char kind);
  ~kwComponentSelector() override;

  void addComponent(pngComponent* component);
  void addSubSelector(kwComponentSelector* selector);
  void setOwnerComponent(pngComponent* component) { ownerComponent = component; }
  // 0: the selector leaves its check box's enabled state and marking alone.
  void setBoxFollowsEnabled(int flag) { boxFollowsEnabled = flag; }
  void setAvailable(int on, int quiet);
  void switchComponents(int on, int quiet);
  void enableBox(int on);
  // Binds every component, here and in the sub-selectors, to keyword.
  void bindKeyword(KeywordNode* keyword);
  // 1 when gui is this selector, a GUI of one of its components or of a
  // sub-selector.
  int handlesGui(pngGui* gui);

  void place() override;
  void refresh(ND_Parm* value, int forced) override;
  int validateWidget(kwWidget*) override { return 0; }
  ND_Parm* value() override { return valueRecord_; }
  void selected(long value) override;
  void deselected(long value) override;

  kwSelectionWidget* control() const { return control_; }
  const std::vector<pngComponent*>& components() const { return components_; }
  const std::vector<kwComponentSelector*>& subSelectors() const { return subSelectors_; }

 protected:
  // The first component's parameter stands in the keyword.
  int firstParameterPresent();
  kwSelectionWidget* control_ = nullptr;
  std::vector<pngComponent*> components_;
  pngComponent* ownerComponent = nullptr;
  std::vector<kwComponentSelector*> subSelectors_;
  int boxFollowsEnabled = 1;

 private:
  void createSelectorControl(IMultiCellCanvas* canvas, const IString& text, int column, int row, int columnSpan,
                             int rowSpan, char kind);
};

// The two selectors of MSGID: a form in force strips the keyword and writes
// its own parameters; the state shown comes from the first component.
class kwMSGID_ComponentSelector : public kwComponentSelector {
 public:
  kwMSGID_ComponentSelector(IMultiCellCanvas* canvas, const char* text, int column, int row,
                            KeywordNode* keyword);
  kwMSGID_ComponentSelector(IMultiCellCanvas* canvas, unsigned long textId, int column, int row,
                            KeywordNode* keyword);
  void refresh(ND_Parm* value, int forced) override;
  void selected(long value) override;
  void deselected(long) override {}

 private:
  KeywordNode* keyword;
};

class pngComponentSelector : public pngGui {
  KW_ISA(pngComponentSelector, pngGui)
 public:
  explicit pngComponentSelector(kwSelectionWidget* selectorWidget, kwSelectionWidget* oppositeWidget = nullptr);
  ~pngComponentSelector() override;

  void addComponent(pngComponent* component);
  void switchComponents(int on, int quiet);
  void showState();
  virtual int isInForce() = 0;

  void place() override;
  void refresh(ND_Parm* value, int forced) override;
  void showValue(ND_Parm*) override {}
  int validateWidget(kwWidget*) override { return 0; }
  ND_Parm* sourceValue() override { return nullptr; }
  ND_Parm* value() override { return nullptr; }
  void setEnabled(int on) override;
  void selected(long value) override;
  void deselected(long value) override;

  kwSelectionWidget* selectorWidget() const { return selector; }
  const std::vector<pngComponent*>& components() const { return components_; }

 protected:
  kwSelectionWidget* selector;
  kwSelectionWidget* opposite;
  std::vector<pngComponent*> components_;
};
