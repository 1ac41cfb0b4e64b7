// The base of a help specification's pages: a page over the page set's
// help specification (not owned).
#pragma once

#include "forms/formmodel/helpnode.h"
#include "forms/sheetpages/props/sheet.h"
#include "platform/win/trace.h"

class HelpSpecPropertiesPage : public PropertyPage {
 public:
  // Both help pages share the window id of the help specification's page.
  static constexpr unsigned long windowId = 811;
  HelpSpecPropertiesPage(IWindow* parent, HelpNode* help) : PropertyPage(windowId, parent), help(help) {}
  // The pages show the specification themselves; the base only traces.
  int refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) override {
    plat::traceFlow("HelpSpecPropertiesPage::refreshPage(MNotifier::ChangeId,MNotifier::MNotificationData*)");
    return 1;
  }

 protected:
  HelpNode* help;
};
