// The key field page of a database file's key: the sequence (DESCEND or
// ascending), NOALTSEQ, and one sign keyword of ABSVAL, DIGIT, SIGNED,
// UNSIGNED and ZONE, offered by the field's data type.
#pragma once

#include <array>
#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keynode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/exports.h"

class kwKeywordSelector;
class kwKeywordComponentGroup;

class PLAT_TEST_EXPORT KeyFieldPage : public PropertyPage, public ISelectHandler {
 public:
  static constexpr unsigned long pageId = 34;
  // The sign keywords in the order of their list items.
  enum Sign { absval, digit, sign, unsign, zone, signCount };
  KeyFieldPage(IWindow* parent, FieldNode* field);
  ~KeyFieldPage() override;
  void placeGuis() override;
  int refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) override;

  ICheckBox& signBox() { return signSwitch; }
  IComboBox& signList() { return signs; }
  kwKeywordSelector* sequenceSelector() const { return descend; }
  kwKeywordSelector* alternateSequenceSelector() const { return noAltSeq; }
  KeyNode* keyNode() const { return key.get(); }

 protected:
  bool selected(IControlEvent& event) override;

 private:
  void fillSigns();
  void makeCurrent(kwKeywordComponentGroup* next);
  IGroupBox sequenceBox;
  std::unique_ptr<KeyNode> key;
  kwKeywordSelector* noAltSeq;
  kwKeywordSelector* descend;
  ICheckBox signSwitch;
  IComboBox signs;
  std::array<kwKeywordComponentGroup*, signCount> signGroups{};
  kwKeywordComponentGroup* current = nullptr;
  std::array<unsigned long, signCount> positions{};
  FieldNode* field;
};
