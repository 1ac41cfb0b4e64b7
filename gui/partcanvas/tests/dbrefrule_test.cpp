// The drop rule of database references over the glasses of a design window.
#include <gtest/gtest.h>

#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/idragitem.h"

namespace {

TEST(DatabaseReferenceDrop, FieldsBecomeEntryFieldsWithLabelsWhereTheyMayStand) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  struct Case {
    const char* what;
    const char* rendering;
    const char* over;
    bool accepted;
    int reason;
    const char* classes;
    const char* into;
    const char* translated;
  };
  const Case cases[] = {
      {"on the client area itself", "KAPESEDBREFITEM", "Client", true, reason_directTargetAllowsIt,
       "1 KAPESEntryField 1 KAPESStaticText 1 KAPESEntryField 1 KAPESStaticText ", "Client",
       "KAPESEntryField KAPESStaticText KAPESEntryField KAPESStaticText "},
      {"on a push button: its parent takes them", "KAPESEDBREFITEM", "OKButton", true, reason_parentAllowsIt,
       "1 KAPESEntryField 1 KAPESStaticText 1 KAPESEntryField 1 KAPESStaticText ", "Client",
       "KAPESEntryField KAPESStaticText KAPESEntryField KAPESStaticText "},
      {"a test rendering is no database reference", "DB_Multi_Test", "Client", false, reason_notVeskoType, "", "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IGlass* over = f.glass(c.over);
    const IDMItem item("CUSTOMER.NAME CUSTOMER.CITY", {c.rendering});
    const DropDecision d = over->dropSupport()->enterCheck(item, f.centre(c.over), false);
    over->dropSupport()->leave();
    EXPECT_EQ(d.accepted(), c.accepted);
    EXPECT_EQ(d.reason, c.reason);
    EXPECT_EQ(d.classNames, c.classes);
    EXPECT_EQ(d.translatedClassNames, c.translated);
    if (c.accepted) {
      EXPECT_EQ(d.targetGlass, f.glass(c.into));
    }
  }
}

}  // namespace
