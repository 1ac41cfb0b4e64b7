// The drop rule of database references over the glasses of a design window.
#include <gtest/gtest.h>

#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

// Each row enters one item over one glass and checks only the decision that comes back. No drop is
// carried out, so a single fixture serves all the rows.
TEST(DatabaseReferenceDrop, FieldsBecomeEntryFieldsWithLabelsWhereTheyMayStand) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  struct Case {
    const char* what;
    const char* rendering;
    const char* items;
    const char* over;
    bool accepted;
    int reason;
    // The two class strings differ in form: this one pairs a count with each class, while
    // translated keeps one word per field and one per label. C00 CITY brings a 0 for its missing
    // label, so four translated words shrink to three pairs here. The trailing blank belongs to
    // both expected values.
    const char* classes;
    const char* into;
    const char* translated;
  };
  const char* const both = "KAPESEntryField KAPESStaticText KAPESEntryField KAPESStaticText ";
  const char* const bothList = "1 KAPESEntryField 1 KAPESStaticText 1 KAPESEntryField 1 KAPESStaticText ";
  const Case cases[] = {
      {"on the client area itself", "KAPESEDBREFITEM", "E01 NAME E01 CITY", "Client", true,
       reason_directTargetAllowsIt, bothList, "Client", both},
      {"on a push button: its parent takes them", "KAPESEDBREFITEM", "E01 NAME E01 CITY", "OKButton", true,
       reason_parentAllowsIt, bothList, "Client", both},
      {"the test rendering is a database reference too", "DB_Multi_Test", "E01 NAME E01 CITY", "Client", true,
       reason_directTargetAllowsIt, bothList, "Client", both},
      {"a combination box without a label", "KAPESEDBREFITEM", "C00 CITY E01 NAME", "Client", true,
       reason_directTargetAllowsIt, "1 KAPESComboBox 1 KAPESEntryField 1 KAPESStaticText ", "Client",
       "KAPESComboBox 0 KAPESEntryField KAPESStaticText "},
      // The part model refuses the pairs: neither the part nor its window.
      {"an unknown field code", "KAPESEDBREFITEM", "X01 NAME", "Client", false,
       reason_partTypeNotAllowedOnParentOrSelf, "", "", ""},
      {"another rendering is none", "DRT_OTHER", "E01 NAME", "Client", false, reason_notVeskoType, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IGlass* over = f.glass(c.over);
    const IDMItem item(c.items, {c.rendering});
    const DropDecision d = over->dropSupport()->enterCheck(item, f.centre(c.over), false);
    // Each enter gets its leave before the next row enters, often over the same glass. The
    // decision is held by value and is read afterwards.
    over->dropSupport()->leave();
    EXPECT_EQ(d.accepted(), c.accepted);
    EXPECT_EQ(d.reason, c.reason);
    EXPECT_EQ(d.classNames, c.classes);
    EXPECT_EQ(d.translatedClassNames, c.translated);
    // A refused row has an empty into, so there is no glass to look up for it.
    if (c.accepted) {
      EXPECT_EQ(d.targetGlass, f.glass(c.into));
    }
  }
}

}  // namespace
