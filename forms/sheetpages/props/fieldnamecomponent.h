// The name of a field as its pages edit it: a program-to-system field that
// is renamed takes the parameters that name it along.
#pragma once

#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/sheetpages/paramguis/nodetext.h"

class FieldNameComponent : public pngNameComponent {
 public:
  explicit FieldNameComponent(FieldNode* field) : pngNameComponent(field) {}
  int store(pngGui* gui) override;
  // Writes the value as the field's name; 1 when the name changed (the
  // parameters that named the field then name it anew).
  int updateFromGui(const IString& value);
  // Every parameter of the record's fields that names a renamed
  // program-to-system field ("&OLD", also between apostrophes) names the
  // new name; other fields are named by their own keywords only.
  static void followFieldRename(ND_Field* renamed, const std::string& before, const std::string& after);
};
