// GUIs of single keywords built on the kit's list widgets: ERASE (record
// names moved between an available and a chosen list, up to a limit) and
// MAPVAL (the value pairs in their grid, with add and delete buttons).
#pragma once

#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/gui.h"

class AnyNodeWithKeywords;
class kwERASE_AvailableListBox;
class kwERASE_ListBox;
class kwMAPVAL_DisplayList;
class kwPushButton;

class kwERASE_ParameterGui : public kwParameterGui {
 public:
  static constexpr unsigned long kNoRecordChosen = 24009;
  kwERASE_ParameterGui(pngComponent* owner, int limit, kwERASE_AvailableListBox* available, kwERASE_ListBox* chosen,
                       kwPushButton* addButton, kwPushButton* removeButton);
  void showValue(ND_Parm* value) override;
  int validateWidget(kwWidget*) override { return 0; }
  ND_Parm* sourceValue() override { return nullptr; }
  ND_Parm* value() override { return nullptr; }
  // ">>" moves selected available names (no more than the limit allows),
  // "<<" gives selected chosen names back; the keyword is written then.
  void buttonPressed(kwWidget* button) override;
  kwERASE_AvailableListBox* availableList() const { return available; }
  kwERASE_ListBox* chosenList() const { return chosen; }

 private:
  int limit;
  kwERASE_AvailableListBox* available;
  kwERASE_ListBox* chosen;
  kwPushButton* addButton;
  kwPushButton* removeButton;
};

// Writes the chosen record names as the keyword's parameters, in order.
class kwERASE_Component : public kwParameterComponent {
 public:
  kwERASE_Component(KeywordNode* keyword, par_type kind) : kwParameterComponent(keyword, kind) {}
  void setGui(kwERASE_ParameterGui* g) {
    gui = g;
    add(g);
  }
  int store(pngGui* gui) override;
  ND_Parm* createParameter() override { return nullptr; }
  ND_Parm* findOrCreateParameter() override { return findParameter(1); }

 private:
  kwERASE_ParameterGui* gui = nullptr;
};

class kwMAPVAL_ParameterGui : public pngGui {
 public:
  kwMAPVAL_ParameterGui(pngComponent* owner, kwMAPVAL_DisplayList* list, kwPushButton* addButton,
                        kwPushButton* deleteButton, kwValidation* validation);
  void place() override;
  // The node's pairs; a MAPVAL without any first gets *CUR *CUR.
  void showNode(AnyNodeWithKeywords* node);
  void showValue(ND_Parm*) override {}
  void changed(kwWidget* widget, int reason) override;
  void selected(long value) override;
  int validateWidget(kwWidget* widget) override;
  ND_Parm* sourceValue() override { return nullptr; }
  ND_Parm* value() override { return nullptr; }
  void buttonPressed(kwWidget* button) override;

 private:
  void refreshButtons();
  kwMAPVAL_DisplayList* displayList;
  kwPushButton* addButton;
  kwPushButton* deleteButton;
};
