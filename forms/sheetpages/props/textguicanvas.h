// The description (TEXT) row of the node pages: a label and an entry of 50
// characters in a small canvas of its own, bound to the node's description.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/win/exports.h"

class pngNodeComponent;
class pngTextGui;

class PLAT_TEST_EXPORT DescriptionGroup : public IMultiCellCanvas {
 public:
  // readOnly: the entry shows the text only.
  DescriptionGroup(IWindow* page, AnyNodeWithDescription* node, int readOnly);
  // The text of the node's own TEXT keyword (a file's, which is not its
  // description).
  DescriptionGroup(IWindow* page, AnyNodeWithKeywords* node, tokens textKeyword);
  ~DescriptionGroup() override;
  void placeGuis();
  void refresh();
  pngTextGui* gui() const;

 private:
  void build(int readOnly);
  pngNodeComponent* component;
};
