// The help text page of a help specification: where its help comes from,
// one of record help (HLPRCD), document help (HLPDOC) and panel-group help
// (HLPPNLGRP), with the name, object and container of each, and the HLPBDY
// and HLPEXCLD options.
#pragma once

#include <array>

#include "forms/formmodel/helpnode.h"
#include "forms/sheetpages/nodepages/helpspecpage.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

// Kind index 0, 1, 2 to help type 1, 2, 3 and to the help keyword; other
// indexes to type 0 and the unknown keyword.
PLAT_TEST_EXPORT int helpTypeFromIndex(signed char index);
PLAT_TEST_EXPORT tokens helpKeywordFromIndex(signed char index);

class PLAT_TEST_EXPORT HelpTextPage : public HelpSpecPropertiesPage, public ISelectHandler, public IEditHandler {
 public:
  static constexpr unsigned long pageId = 26, kindListId = 822, containerId = 823, objectId = 824, nameId = 825,
                                 indicatorsId = 338, bodyId = 827, excludedId = 828;
  HelpTextPage(IWindow* parent, HelpNode* help);
  ~HelpTextPage() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  void setHelpKind(signed char kind);
  void setHelpType(int type);
  void buildLocalData();
  void showKindValues();
  signed char kindIndex() const { return kind; }

  IComboBox& kindList() { return kinds; }
  IEntryField& containerEntry() { return container; }
  IEntryField& objectEntry() { return object; }
  IEntryField& nameEntry() { return name; }
  ICheckBox& bodyBox() { return body; }
  ICheckBox& excludedBox() { return excluded; }
  IPushButton& indicatorsButton() { return indicators; }
  // The option indicators of the help keyword, in their dialog; nothing
  // without a help keyword.
  void editIndicators();

 protected:
  bool selected(IControlEvent& event) override;
  // A typed name, object or container is written into the help keyword.
  bool edit(IControlEvent& event) override;

 private:
  struct KindValues {
    IString name, object, container;
    ND_Keyword* keyword = nullptr;
  };
  // The labels' texts and the entries' limits of a kind (index 0 to 2),
  // the entries emptied.
  void applyLayout(int index);
  void setDefaults(int index);
  // The keyword's parameters made again from the kind's texts.
  void writeParameters(int index, ND_Keyword* keyword);
  void notifyKeywordChange(ND_Keyword* keyword);
  IStaticText kindLabel;
  IComboBox kinds;
  IStaticText containerLabel, objectLabel, nameLabel;
  IEntryField container, object, name;
  ICheckBox body, excluded;
  IPushButton indicators;
  signed char kind = -1;
  std::array<KindValues, 3> values;
};
