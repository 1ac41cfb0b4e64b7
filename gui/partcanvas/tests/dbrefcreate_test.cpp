// Parts from an accepted database-reference drop: an entry field and a
// label per field, the library's texts, the form layout, and undo.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

#include "gui/partcanvas/dbref/dbrefcreate.h"
#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/glass/dropsupport.h"
#include "gui/partcanvas/tests/editorfixture.h"
#include "platform/classlib/gui/idragitem.h"
#include "platform/classlib/iexception.h"

namespace {

struct Stored {
  std::string cls, text;
  long left, bottom, width, height;
};

Stored stored(ormel::Environment* ev, PWindow* p) {
  const char* text = p->queryWindowText(ev);
  return {p->get_s_ClassName(ev), text ? text : "", p->_get_l_Left(ev), p->_get_l_Bottom(ev), p->_get_l_Width(ev),
          p->_get_l_Height(ev)};
}

TEST(DatabaseReferenceCreation, FieldsAndLabelsMadeNamedAndLaidOutAsAForm) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DBREFERENCE);
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  const IDMItem item("E01 NAME E01 CITY", {kDatabaseReferenceRendering});
  const QPoint at(30, 120);
  const DropDecision d = f.glass("Client")->dropSupport()->enterCheck(item, at, false);
  ASSERT_TRUE(d.accepted());

  const std::vector<PWindow*> made = createFromDatabaseReference(f.editor(), d, at, &item);
  ASSERT_EQ(made.size(), 4u);
  std::vector<Stored> parts;
  for (PWindow* p : made) parts.push_back(stored(f.ev(), p));
  // Field, label, field, label; the library gives both parts of a field
  // the field's name from the dropped item's text.
  EXPECT_EQ(parts[0].cls, "KAPESEntryField");
  EXPECT_EQ(parts[1].cls, "KAPESStaticText");
  EXPECT_EQ(parts[2].cls, "KAPESEntryField");
  EXPECT_EQ(parts[1].text, "NAME");
  EXPECT_EQ(parts[3].text, "CITY");
  // The fields stand in one column 2 right of the widest label edge; each
  // label is centred on its field (the signed half of the difference).
  const long widest = std::max(parts[1].left + parts[1].width, parts[3].left + parts[3].width);
  for (int field : {0, 2}) {
    const Stored& fld = parts[field];
    const Stored& label = parts[field + 1];
    EXPECT_EQ(fld.left, widest + 2) << field;
    EXPECT_EQ(label.bottom, fld.bottom + (fld.height - label.height) / 2) << field;
  }

  // The layout and the creation are an undo entry each.
  ASSERT_TRUE(f.editor().undo());
  EXPECT_NE(stored(f.ev(), f.editor().partWithId(made[0]->_get_ul_ID(f.ev()))).left, widest + 2);
  ASSERT_TRUE(f.editor().undo());
  EXPECT_EQ(f.childCount("Client"), 2u);
}

TEST(DatabaseReferenceCreation, ADropOnTheWindowMakesTheFieldsAndTheirLabels) {
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DBREFERENCE);
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  const std::size_t before = f.childCount("Client");
  const DropDecision d =
      f.editor().drop(IDMItem("E01 NAME E01 CITY", {kDatabaseReferenceRendering}), QPoint(30, 120), false);
  QApplication::processEvents();  // the drop is carried out by its posted message
  ASSERT_TRUE(d.accepted());
  EXPECT_EQ(f.childCount("Client"), before + 4);
  // One undo takes the layout back, the next the parts.
  ASSERT_TRUE(f.editor().undo());
  ASSERT_TRUE(f.editor().undo());
  EXPECT_EQ(f.childCount("Client"), before);
}

TEST(DatabaseReferenceCreation, RefusedDecisionMakesNothing) {
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  const IDMItem item("NAME", {"DRT_OTHER"});
  const DropDecision d = f.glass("Client")->dropSupport()->enterCheck(item, QPoint(30, 120), false);
  EXPECT_TRUE(createFromDatabaseReference(f.editor(), d, QPoint(30, 120), &item).empty());
  EXPECT_EQ(f.childCount("Client"), 2u);
}

// A click hands the library no texts; without the library the creation
// throws and the parts made stay where they were made, not laid out.
TEST(DatabaseReferenceCreation, AClickGivesNoTextsAndAMissingLibraryLeavesThePartsAsMade) {
  const IDMItem item("E01 NAME E01 CITY", {kDatabaseReferenceRendering});
  const QPoint at(30, 120);
  {
    testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", DBREFERENCE);
    canvastest::EditorFixture f("ORDERS.ODF", "Orders");
    const DropDecision d = f.glass("Client")->dropSupport()->enterCheck(item, at, false);
    const std::vector<PWindow*> made = createFromDatabaseReference(f.editor(), d, at, nullptr);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_NE(stored(f.ev(), made[1]).text, "NAME");
  }
  testsupport::ScopedEnv path("OSTRIN_LIBRARY_PATH", "/nonexistent");
  canvastest::EditorFixture f("ORDERS.ODF", "Orders");
  const DropDecision d = f.glass("Client")->dropSupport()->enterCheck(item, at, false);
  EXPECT_THROW(createFromDatabaseReference(f.editor(), d, at, &item), IAccessError);
  EXPECT_EQ(f.childCount("Client"), 6u);
  // Creation leaves its parts selected: they stand where creation put them,
  // one above the other, not the fields in a column right of the labels.
  std::vector<PWindow*> made;
  for (IGlass* g : f.editor().selection().glasses()) made.push_back(g->part());
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(stored(f.ev(), made[0]).left, stored(f.ev(), made[1]).left);
}

}  // namespace
