// The client's road to the properties window: the window belongs to the
// properties notebook library, which the client loads by name on first
// need and never links. Everything the client asks of it goes through
// `PropertiesBinding`, so that the frame (or a test) can put another in
// its place.
#pragma once

#include "forms/formworkspace/nodes.h"
#include "platform/win/exports.h"

class AnynodeViewer;

class PLAT_TEST_EXPORT PropertiesBinding {
 public:
  virtual ~PropertiesBinding() = default;
  // With 0 opens the window for the node; otherwise only replaces the
  // notebook's current viewer (an open window follows, a closed one stays
  // closed).
  virtual void showPropertiesWindow(anynode* node, int onlyFollow) = 0;
  // Turns the notebook to the page with that id.
  virtual void showNotebookPage(unsigned pageId) = 0;
};

// The binding in use: the library's entries "showPropertiesWindow" and
// "showNotebookPage", each bound by name on its first call (a failed bind
// is tried again on the next one), unless another was set.
PropertiesBinding& propertiesBinding();
// Another binding (owned by the caller; null: the library's again).
PLAT_TEST_EXPORT void setPropertiesBinding(PropertiesBinding* binding);

// What the views and pages call. A library or entry that cannot be had is
// shown in the frame's message area; no failure leaves these.
PLAT_TEST_EXPORT void showPropertiesOf(anynode* node, int onlyFollow);
PLAT_TEST_EXPORT void showPropertiesPage(unsigned pageId);
// Opens the window for the viewer's node; 1.
extern "C" PLAT_TEST_EXPORT int startProperties(AnynodeViewer* viewer);
