// The base of a help specification's pages: a page over the page set's
// help specification (not owned).
#pragma once

#include "forms/formmodel/helpnode.h"
#include "forms/sheetpages/props/sheet.h"

class HelpSpecPropertiesPage : public PropertyPage {
 public:
  HelpSpecPropertiesPage(unsigned long pageId, IWindow* parent, HelpNode* help) : PropertyPage(pageId, parent), help(help) {}

 protected:
  HelpNode* help;
};
