// Conditions of fields and keywords as editable nodes: option-indicator
// conditions (up to nine or-ed rows of up to nine and-ed indicators) and
// display-size conditions; named indicator sets; the reference information
// of a field.
#pragma once

#include <utility>

#include "forms/formmodel/anynode.h"
#include "platform/win/exports.h"

class ConditionIndicatorNode;

class PLAT_EXPORT IndicatorNode : public AnyNode {
 public:
  // One cell of a condition: negation (blank or 'N') and two digits.
  struct ConditionIndicator {
    ConditionIndicator() = default;
    // Normalised: "n5" becomes "N", "0", "5"; anything invalid all blanks.
    ConditionIndicator(const char* number, char negate);
    char negate = ' ';
    char number[2] = {' ', ' '};
    bool isBlank() const { return number[0] == ' '; }
  };
  enum DisplaySize : uint8_t { kFirstSize = 0, kSecondSize = 1, kPrimarySize = 2 };
  struct DisplaysizeIndicator {
    explicit DisplaysizeIndicator(DisplaySize size);
    // The pair (columns, rows).
    std::pair<int, int> size() const { return {columns, rows}; }
    DisplaySize displaySize() const { return value; }
    void setDisplaySize(DisplaySize size) { value = size; }
    int columns = 0;
    int rows = 0;

   private:
    DisplaySize value;
  };

  IndicatorNode(anynode* node, anynode* parent, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                int autoDelete = 0);
  short nodeType() override { return NT_IND; }
  IString name() override { return IString(); }
  anynode* pnode() const override { return indNode; }
  virtual int indType() { return 0; }
  virtual void setIndicatorsToKeyword(ND_Keyword*) {}
  virtual void setIndicatorsToField(ND_Field*) {}
  virtual void setIndicatorsToParent(anynode*) {}

 protected:
  anynode* indNode;
  anynode* indParent;
};

class PLAT_EXPORT ConditionIndicatorNode : public IndicatorNode {
 public:
  ConditionIndicatorNode(ND_Ind* record, anynode* parent, AnynodeObserver* observer = nullptr,
                         UndoStack* undo = nullptr, int autoDelete = 0);
  int indType() override { return 1; }
  operator ND_Ind*() const { return reinterpret_cast<ND_Ind*>(indNode); }
  // A new indicator record in the current file with the given entries.
  static ConditionIndicatorNode* createIndicatorNode(unsigned count, char* entries);

  // Unpacks the record into the grid; throws a text when a condition has
  // more than nine indicators or there are more than nine conditions.
  void expand();
  void compress();
  IString asString() override;
  // 1 when the condition holds under the set (or there is none).
  int evaluate(ND_IndSet* set);
  ConditionIndicator conditionIndicator(unsigned row, unsigned cell);
  int setConditionIndicator(unsigned row, unsigned cell, ConditionIndicator& indicator);
  // Writes the grid back into the record (removing it when empty) and
  // hands it to the parent field or keyword.
  void setIndicatorsToParent(anynode* parent) override;
  void setIndicatorsToField(ND_Field* field) override;
  void setIndicatorsToKeyword(ND_Keyword* keyword) override;
  unsigned entries() const { return entryCount; }

 private:
  int expanded = 0;
  int compressed = 0;
  unsigned entryCount = 0;
  ConditionIndicator grid[9][9];
  char packed[81 * 3];
};

class PLAT_EXPORT KwdDSZIndicatorNode : public IndicatorNode {
 public:
  KwdDSZIndicatorNode(unsigned displaySize, anynode* parent, AnynodeObserver* observer = nullptr,
                      UndoStack* undo = nullptr, int autoDelete = 0);
  int indType() override { return 3; }
  IString asString() override;
  DisplaysizeIndicator displaysizeIndicator() { return DisplaysizeIndicator(kPrimarySize); }
  int setDisplaysizeIndicator(DisplaysizeIndicator&) { return 0; }
  void setIndicatorsToKeyword(ND_Keyword* keyword) override;
  operator unsigned() const { return size; }

 private:
  unsigned size;
};

// The display-size condition of a DSPSIZ record.
class DSZIndicatorNode : public IndicatorNode {
 public:
  DSZIndicatorNode(ND_DspSiz* record, anynode* parent, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                   int autoDelete = 0)
      : IndicatorNode(reinterpret_cast<anynode*>(record), parent, observer, undo, autoDelete) {}
  short nodeType() override { return 14; }
  int indType() override { return 2; }
  IString asString() override { return IString("*DSZ"); }
  operator ND_DspSiz*() const { return reinterpret_cast<ND_DspSiz*>(indNode); }
};

// A named set of option indicators the design page previews records under.
class PLAT_EXPORT IndicatorSetNode : public AnyNode {
 public:
  struct IndicatorSet {
    int defaultOn = 0;
    char states[99] = {};  // 1: the indicator is listed
  };

  explicit IndicatorSetNode(ND_IndSet* set, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                            int autoDelete = 0);
  short nodeType() override { return NT_INDSET; }
  IString name() override;
  anynode* parentNode() override { return reinterpret_cast<anynode*>(currentFile()); }
  anynode* pnode() const override { return reinterpret_cast<anynode*>(indSet); }
  void notifyWithData(MNotifier::ChangeId change, void* data, int notifyMyself) override;

  static ND_IndSet* createIndicatorSetNode(IString name, IndicatorSet set, int staged);
  // The set's indicators; with `staged`, the staged list when there is one.
  // In the result a state of 1 always means the indicator is on.
  IndicatorSet getInds(int staged);
  // Stores the marked indicators; 0 when memory ran out (message 24021).
  int setInds(IndicatorSet& set, int staged);
  ConditionIndicatorNode* getFirstIndicator();
  static ND_IndSet* current();
  int setCurrent(ND_IndSet* set);
  int isCurrent();
  int isUsed();
  void markRemoved();
  static int processAllInds(int discard);

 private:
  IndicatorSet indicators;
  ND_IndSet* indSet;
};

// The reference information of a field: what it refers to.
class PLAT_EXPORT ReferenceNode : public AnyNode {
 public:
  explicit ReferenceNode(ND_Ref* ref, AnynodeObserver* observer = nullptr, UndoStack* undo = nullptr,
                         int autoDelete = 0);
  short nodeType() override { return NT_REF; }
  IString name() override { return field(); }
  anynode* pnode() const override { return reinterpret_cast<anynode*>(ref); }
  IString asString() override;
  operator ND_Ref*() const { return ref; }
  IString field() const;
  IString record() const;
  IString file() const;
  IString library() const;
  int isSourceReference() const { return ref && (ref->refFlags & REF_FROM_SOURCE) ? 1 : 0; }

 private:
  ND_Ref* ref;
};

// The design page's state, bound by name from the page renderer when it is
// loaded; without it there is no current entry or group.
struct DesignPageState {
  ND_RecLst* (*currentRls)() = nullptr;
  ND_Group* (*group)() = nullptr;
  unsigned (*displaySize)() = nullptr;
  int (*ignoreConditioning)() = nullptr;
};
const DesignPageState& designPage();
