// The groups of the field pages of a database file: the name with the
// field's alias (ALIAS), the key-field and null-value (ALWNULL) switches,
// and the default value (DFT) of fields of every file kind.
#pragma once

#include <array>
#include <memory>

#include "forms/formmodel/fieldnode.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class kwKeywordSelector;
class kwCheckBox;
class kwDFT_ParameterGui;
class kwKeyFieldComponent;
class kwTextControl;
class pngNodeComponent;
class pngTextGui;

// Names and values are typed in the fixed font where the device has
// single-byte characters only.
void useFixedFont(IWindow& control);

// The name row (a field name of 10, checked and written when left) and,
// where the file kind has the keyword, the alias row (30 characters; an
// empty alias takes the keyword away).
class PLAT_TEST_EXPORT FieldNameGroup : public IMultiCellCanvas {
 public:
  // With the ALIAS row: its keyword and the kind its name is written as.
  FieldNameGroup(IWindow* parent, tokens aliasKeyword, par_type aliasKind, FieldNode* field,
                 unsigned long nameLabelId);
  // The name row only.
  FieldNameGroup(IWindow* parent, FieldNode* field, unsigned long nameLabelId);
  // The group for the open file's kind: with ALIAS where it has one.
  static std::unique_ptr<FieldNameGroup> forFile(IWindow* parent, FieldNode* field, unsigned long nameLabelId);
  ~FieldNameGroup() override;
  void placeGuis();
  void refresh();
  kwTextControl* nameField() const;
  // Null without the ALIAS row.
  kwTextControl* aliasField() const;

 private:
  pngNodeComponent* name;
  pngNodeComponent* alias = nullptr;
};

// Whether the field is a key of its record, and whether it takes null
// values; both switches go into the page's cells.
class FieldSwitches {
 public:
  FieldSwitches(IMultiCellCanvas* page, FieldNode* field, unsigned long column, unsigned long keyRow,
                unsigned long nullRow);
  ~FieldSwitches();
  FieldSwitches(const FieldSwitches&) = delete;
  FieldSwitches& operator=(const FieldSwitches&) = delete;
  void place();
  void refreshKey();
  void refreshNull();
  kwCheckBox* keyBox() const { return keyed; }
  kwCheckBox* nullBox() const { return nulls; }
  kwKeyFieldComponent* keyComponent() const { return key; }
  // Keeps DFT(*NULL) with ALWNULL: a field that takes null values and has
  // no default gets back a DFT(*NULL) dropped before; one that takes none
  // loses a default of *NULL.
  static void keepNullDefault(FieldNode& field);

 private:
  kwCheckBox* keyed;
  kwCheckBox* nulls;
  kwKeyFieldComponent* key;
  kwKeywordSelector* keySelector;
  kwKeywordSelector* nullSelector;
};

// DFT switched by a check box, its value of the kind its buttons choose:
// *NULL, a text, hexadecimal digits or a number, and for date, time and
// timestamp fields their own text.
class DefaultValueGroup : public IMultiCellCanvas {
 public:
  // The kinds offered, in that order, one button each.
  using Kinds = std::array<bool, 7>;
  DefaultValueGroup(IWindow* page, FieldNode* field, const Kinds& kinds);
  // allKinds 0 offers the first four.
  DefaultValueGroup(IWindow* page, FieldNode* field, int allKinds)
      : DefaultValueGroup(page, field, Kinds{true, true, true, true, allKinds != 0, allKinds != 0, allKinds != 0}) {}
  ~DefaultValueGroup() override;
  void placeGuis();
  void refresh();
  kwCheckBox* box() const { return present; }
  kwTextControl* valueField() const { return entry; }
  kwDFT_ParameterGui* gui() const { return valueGui; }

 private:
  kwCheckBox* present;
  kwTextControl* entry;
  kwDFT_ParameterGui* valueGui;
  kwKeywordSelector* selector;
  FieldNode* field;
};
