// The description (TEXT) row of the node pages: a label and an entry of 50
// characters in a small canvas of its own, bound to the node's description.
#pragma once

#include "forms/formmodel/anynode.h"
#include "platform/classlib/gui/icontrols.h"

class pngNodeComponent;
class pngTextGui;

class TextGuiCanvas : public IMultiCellCanvas {
 public:
  // readOnly: the entry shows the text only.
  TextGuiCanvas(IWindow* page, AnyNodeWithDescription* node, int readOnly);
  // The text of the node's own TEXT keyword (a file's, which is not its
  // description).
  TextGuiCanvas(IWindow* page, AnyNodeWithKeywords* node, tokens textKeyword);
  ~TextGuiCanvas() override;
  void placeGuis();
  void refresh();
  pngTextGui* gui() const;

 private:
  void build(int readOnly);
  pngNodeComponent* component;
};
