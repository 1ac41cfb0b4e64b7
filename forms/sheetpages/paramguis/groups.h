// Keyword component groups: a component that stands for one keyword of a
// node. Switching it on finds, undeletes or creates the keyword and binds
// the registered components to it; switching it off deletes the keyword
// logically, so its values stay shown and come back when switched on.
#pragma once

#include <vector>

#include "forms/formmodel/anynode.h"
#include "forms/sheetpages/kit/hosting.h"

class kwKeywordComponentGroup : public pngComponent, public kwComponentRegistry {
 public:
  kwKeywordComponentGroup(AnyNodeWithKeywords* node, tokens keywordToken);
  ~kwKeywordComponentGroup() override;

  void place() override;
  int store(pngGui* gui) override;
  void load(pngGui* gui) override;
  MNotifier::ChangeId changeId() override { return changeid::kKeywordChanged; }
  void setActive(int on, int keep) override;
  virtual ND_Keyword* findKeyword(int includeDeleted);
  virtual ND_Keyword* findStoredKeyword();

  void setKeywordRecord(ND_Keyword* record);
  void switchAll(int on, int keep);
  void setSwitchGui(pngGui* gui) { switchGui = gui; }
  KeywordNode* boundKeyword() const { return bound; }
  tokens token() const { return keywordToken; }
  AnyNodeWithKeywords* node() const { return owner; }

 protected:
  // Switching on without a keyword; switching off with one bound.
  virtual void switchOn();
  virtual void removeBound();
  void createAndBind(tokens parameterToken);
  void bind(pngComponent* component) override;
  void bind(kwComponentSelector* selector) override;
  AnyNodeWithKeywords* owner;
  tokens keywordToken;
  KeywordNode* bound = nullptr;
  pngGui* switchGui = nullptr;
};

// CHECK groups: the keyword that carries one of the group's values, never
// undeleted (each switch-on writes a new one).
class kwCHECK_ComponentGroup : public kwKeywordComponentGroup {
 public:
  // The values that stand for the group, in the order they are looked for;
  // createToken (0: none) is written into a new keyword.
  kwCHECK_ComponentGroup(AnyNodeWithKeywords* node, std::vector<tokens> values, tokens createToken);
  ND_Keyword* findKeyword(int) override;
  ND_Keyword* findStoredKeyword() override { return nullptr; }

 protected:
  void switchOn() override { createAndBind(createToken); }
  void removeBound() override;

 private:
  std::vector<tokens> values;
  tokens createToken;
};

// CHECK(VN) or CHECK(VNE).
kwCHECK_ComponentGroup* kwCHECK_NameGroup(AnyNodeWithKeywords* node);
// CHECK(M10), (M10F), (M11) or (M11F).
kwCHECK_ComponentGroup* kwCHECK_ModulusGroup(AnyNodeWithKeywords* node);
// CHECK with one value, created with it.
kwCHECK_ComponentGroup* kwCHECK_SingleValueGroup(AnyNodeWithKeywords* node, tokens value);
