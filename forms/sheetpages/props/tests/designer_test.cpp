// The properties window reached the way a user reaches it in the designer,
// headless: the client binds the notebook library by name itself (no road
// put in its place), the design page's clicks and the outline's selection
// move the window, and values changed on its pages reach the model, the
// design page's drawing and the regenerated source, which verifies again.
// (The designs are the corpus of DDS_CORPUS; SHEETPAGES_DIR holds the
// notebook library.)
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/sheetpages/props/tests/designclick.h"
#include "forms/sheetpages/props/tests/propsfixture.h"

namespace {

class DesignerPropertiesTest : public DesignerWindowTest {
 protected:
  void SetUp() override {
    DesignerWindowTest::SetUp();
    // The client installs its own binding when nobody else gave one.
    ClientServices::showProperties = nullptr;
    ClientServices::showPage = nullptr;
  }
  static void click(DesignArea& area, int row, int col) { clickDesignCell(area, row, col); }
  anynode* shown() {
    PropertiesWindow* w = PropertiesWindow::propWindow();
    return w ? w->shownRecord() : nullptr;
  }
  const DesignGraphic* drawnOf(DesignArea& area, const void* item) {
    for (const auto& g : area.graphics())
      if (g->item == item) return g.get();
    return nullptr;
  }
};

TEST_F(DesignerPropertiesTest, TheDesignPageAndTheOutlineOpenAndMoveTheWindowAndItsChangesReachTheSource) {
  open("dspf/ORDHDR.dds");
  DesignPage& design = designPageOf("HEADER");
  DesignArea& area = design.area();
  ND_Field* reqby = field("HEADER", "REQBY");  // 20A B 12 22, COLOR(YLW) under 43
  ND_Field* custno = field("HEADER", "CUSTNO");

  // A click selects the field; the page's Properties command opens the
  // window on it through the client's own binding.
  click(area, 12, 22);
  ASSERT_EQ(PropertiesWindow::propWindow(), nullptr);
  EXPECT_EQ(client->pageToExecuteThis(viewcmd::properties), 1);
  pump();
  ASSERT_NE(PropertiesWindow::propWindow(), nullptr);
  EXPECT_EQ(shown(), reinterpret_cast<anynode*>(reqby));
  EXPECT_EQ(tabs(), (Ids{10, 11, 12, 25}));
  pump();
  picture(window(), "designer-props-field.png");

  // The window follows the design page's selection: another field, then
  // empty space (the current record).
  click(area, 5, 22);
  EXPECT_EQ(shown(), reinterpret_cast<anynode*>(custno));
  click(area, 20, 70);
  EXPECT_EQ(shown(), reinterpret_cast<anynode*>(record("HEADER")));
  EXPECT_EQ(tabs(), (Ids{3, 37, 25}));

  // And the outline's: the file at its root, then a field of the record.
  IContainerControl& outline = client->treePage()->container();
  auto select = [&](AnynodeContainer* item) {
    outline.setSelected(item, false);
    outline.setCursor(item);
    outline.setSelected(item);
    pump();
  };
  AnynodeContainer* root = client->treePage()->rootContainer();
  ASSERT_NE(root, nullptr);
  select(root);
  EXPECT_EQ(shown(), reinterpret_cast<anynode*>(file));
  EXPECT_EQ(tabs(), (Ids{1, 900, 8, 37}));
  outline.expand(root);
  AnynodeContainer* header = root->findContainer(reinterpret_cast<anynode*>(record("HEADER")));
  ASSERT_NE(header, nullptr);
  outline.expand(header);
  pump();
  AnynodeContainer* whse = header->findContainer(reinterpret_cast<anynode*>(field("HEADER", "WHSE")));
  ASSERT_NE(whse, nullptr);
  select(whse);
  EXPECT_EQ(shown(), reinterpret_cast<anynode*>(field("HEADER", "WHSE")));
  picture(*frame, "designer-outline.png");

  // Back on the design page: the length and the colour changed on the
  // field's pages.
  turnToGroup(*client->rightUpper(), design.model()->groupNode());
  click(area, 12, 22);
  ASSERT_EQ(shown(), reinterpret_cast<anynode*>(reqby));
  auto* general = page<BasicsFieldPage>(pageid::namedField);
  ASSERT_NE(general, nullptr);
  general->lengthGroup().length().spinTo(24);
  leave(general->lengthGroup().length());
  EXPECT_EQ(FieldNode(reqby).length(), 24u);
  auto* colors = page<FieldColorPage>(pageid::colors);
  ASSERT_NE(colors, nullptr);
  ASSERT_EQ(colors->list().count(), 1u);
  colors->list().select(0);
  colors->latch(4);  // GRN
  pump();
  ASSERT_TRUE(colors->button(FieldColorPage::changeId).isEnabled());
  colors->button(FieldColorPage::changeId).click();
  pump();

  // The design page redrew the field with both.
  const DesignGraphic* drawn = drawnOf(area, reqby);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->length, 24);
  EXPECT_EQ(drawn->color, designcolor::green);
  picture(design, "designer-design-after.png");

  const std::string written = source();
  EXPECT_NE(linesWith(written, "REQBY").find("24A  B 12 22"), std::string::npos) << written;
  EXPECT_NE(written.find(" 43                                  COLOR(GRN)"), std::string::npos) << written;
  closeWindow();
  client.reset();
  loadText(written, kDisplay);  // verifies with no error
  EXPECT_EQ(FieldNode(field("HEADER", "REQBY")).length(), 24u);
}

}  // namespace
