// The designer's user road in one walk on a fresh account, every step
// through the staged program's windows: a new project saved under a name,
// parts dropped from the palette, a part's settings changed in its
// notebook opened from the Selected menu, its event linked to an action
// subroutine, the project saved, the designer ended, started again and the
// project reopened from the recent projects with everything in place; and
// the Edit menu's commands on the parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/kapedesign/tests/rpglines.h"
#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

testsupport::ScriptStart designerRun(const testsupport::FreshAccount& account, const std::string& run,
                                     std::vector<std::string> arguments = {}) {
  return designerStart(account, run, std::move(arguments), 150);
}

std::string picture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// The palette's rows in its default order: the entry field first, the
// push button the fourteenth; a click in the middle of a row picks it.
std::string pickPaletteRow(int row) { return "click AT 30 " + std::to_string(10 + 18 * row) + " IN palette\n"; }

std::string designDump(const testsupport::FreshAccount& account, const fs::path& design) {
  const testsupport::ScriptRun dumped = testsupport::runScript(account.start(DESIGNDOC, {"dump", design.string()}), "");
  return dumped.out;
}

TEST(KapedesignMenusRoad, ANewProjectIsDesignedThroughTheMenusSavedAndReopened) {
  testsupport::FreshAccount account("kapedesign-menus-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  // The tree of the new window opened item by item from its first row.
  const std::string expand =
      "click WIN000000B FrameWindowCanvas\nkey Right\nkey Down\nkey Right\n";
  const auto retype = [](const std::string& field, const std::string& text) {
    return "click " + field + "\nkey Ctrl+A\ntype " + text + "\n";
  };
  // The day's product picture first; two parts dropped from the palette,
  // the project saved under its name; the window and the button renamed
  // and the button's text changed in their notebooks, opened from the
  // Selected menu; the button's press linked to its action subroutine,
  // which the source editor shows; saved.
  const testsupport::ScriptRun first = testsupport::runScript(
      designerRun(account, "first"),
      "wait 3500\nexpect Untitled\n" + pickPaletteRow(0) + "drag palette to glasspane AT 40 300\nwait 300\n" +
          pickPaletteRow(13) + "drag palette to glasspane AT 40 350\nwait 300\n"
          "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
          "\nkey Enter\nexpect shop.ivg\n" + expand +
          "click WIN000000B FrameWindowCanvas\nmenu Selected > Settings\nexpect Name:\n" +
          retype("WIN000000B", "ORDERS") + "click Size\nclick General\nkey Alt+O\nexpect-not Frame Window Settings\nexpect ORDERS FrameWindowCanvas\n" +
          "click PSB000000E PushButton\nmenu Selected\nshot " + picture("kapedesign-selected-menu.png") +
          "\nkey Escape\nmenu Selected > Settings\nexpect Push Button Settings\n" +
          retype("PSB000000E", "OKBUTTON") + retype("PushButton", "Order") +
          "click Size\nclick General\nshot " + picture("kapedesign-button-settings.png") +
          "\nkey Alt+O\nexpect-not Push Button Settings\nexpect OKBUTTON Order\n"
          "click OKBUTTON Order\nmenu Selected > Events > PRESS\nexpect " + actionLine("OKBUTTON", "PRESS", "ORDERS") + "\n"
          "click OKBUTTON Order\nmenu Project > Save\nexpect The project was saved\n"
          // The notice passes after three seconds.
          "wait 3500\nexpect-not The project was saved\nquit\n");
  ASSERT_EQ(first.status, 0) << first.err << first.out;
  EXPECT_FALSE(fs::exists(account.work() / "SHOP.$LK"));

  // Started again: the project from the recent projects, the parts as they
  // were saved, the event's item checked; the entry field duplicated and
  // the copy deleted again from the Edit menu.
  const testsupport::ScriptRun second = testsupport::runScript(
      designerRun(account, "second"),
      "expect Untitled\nclick WIN000000B FrameWindowCanvas\nmenu Project > 1 " + shop +
          "\nexpect shop.ivg\nwait 500\nclick ORDERS FrameWindowCanvas\nkey Right\nkey Down\nkey Right\n"
          "expect OKBUTTON Order\nclick OKBUTTON Order\nmenu Selected > Events\ndump\nkey Escape\nkey Escape\n"
          "click ENT000000D\nmenu Edit\nshot " + picture("kapedesign-edit-menu.png") +
          "\nkey Escape\nmenu Edit > Duplicate\nwait 300\ndump\nmenu Edit > Delete\nexpect Delete\nclick Yes\n"
          "wait 300\ndump\nshot " + picture("kapedesign-reopened-menus.png") +
          "\nmenu Plug-ins > Plug-in information...\nexpect No plug-ins are installed.\nclick OK\n"
          "click ORDERS FrameWindowCanvas\nmenu Project > Save\nwait 300\nquit\n");
  ASSERT_EQ(second.status, 0) << second.err << second.out;
  EXPECT_NE(second.out.find("menu \"PRESS\" checked"), std::string::npos) << second.out;

  const std::string design = designDump(account, account.work() / "SHOP.ODF");
  EXPECT_NE(design.find("PartName=ORDERS"), std::string::npos) << design;
  EXPECT_NE(design.find("PartName=OKBUTTON"), std::string::npos) << design;
  EXPECT_NE(design.find("EventNames=PRESS"), std::string::npos) << design;
  EXPECT_NE(design.find("ActionSubroutineNames=OKBUTTON+PRESS+ORDERS"), std::string::npos) << design;
  const std::string source = testsupport::readFile(account.work() / "SHOP.WZN");
  EXPECT_NE(source.find(actionLine("OKBUTTON", "PRESS", "ORDERS")), std::string::npos) << source;
  // The duplicate went again: one entry field is left.
  std::size_t fields = 0;
  for (std::size_t at = design.find("KAPESEntryField\n"); at != std::string::npos;
       at = design.find("KAPESEntryField\n", at + 1))
    ++fields;
  EXPECT_EQ(fields, 1u) << design;
}

// The window's Selected menu offers "Design window" only once the project
// is no longer the temporary one the designer starts with: the menu asks
// the main window.
TEST(KapedesignMenusRoad, ATemporaryProjectOffersNoDesignWindowCommand) {
  testsupport::FreshAccount account("kapedesign-temporary-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerRun(account, "temporary"),
      "wait 3500\nexpect Untitled\nclick WIN000000B FrameWindowCanvas\nmenu Selected\nexpect Settings\n"
      "expect-not Design window\ndump\nkey Escape\n"
      "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop + "\nkey Enter\nexpect shop.ivg\n"
      "click WIN000000B FrameWindowCanvas\nmenu Selected\nexpect Design window\ndump\nkey Escape\nquit\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // Both dumps list the open menu; only the second has the command.
  const std::size_t second = run.out.find("shop.ivg");
  ASSERT_NE(second, std::string::npos) << run.out;
  const std::string temporary = run.out.substr(0, second), saved = run.out.substr(second);
  EXPECT_NE(temporary.find("Settings"), std::string::npos) << temporary;
  EXPECT_EQ(temporary.find("Design window"), std::string::npos) << temporary;
  EXPECT_NE(saved.find("Design window"), std::string::npos) << saved;
}

}  // namespace

namespace {

// Deleting or cutting the window itself closes its design window and takes
// the window out of the project and the parts list.
TEST(KapedesignMenusRoad, DeletingOrCuttingTheWindowClosesIt) {
  struct Case {
    const char* name;
    const char* command;
  };
  const Case cases[] = {{"delete", "menu Edit > Delete\nexpect Delete\nclick Yes\n"}, {"cut", "menu Edit > Cut\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account(std::string("kapedesign-window-") + c.name);
    const testsupport::ScriptRun run = testsupport::runScript(
        designerRun(account, c.name),
        std::string("wait 3500\nexpect Untitled\nclick WIN000000B FrameWindowCanvas\n") + c.command +
            "wait 800\nexpect-not FrameWindowCanvas\n"
            // The project has changed: its end asks about saving.
            "menu Project > Exit\nexpect has changed\nclick Do not save\n");
    EXPECT_EQ(run.status, 0) << run.err << run.out;
  }
}

}  // namespace

namespace {

// The window's pop-up menu follows its design window: after the caption's
// Maximize it offers Restore and no Maximize, and Restore chosen there
// brings Maximize back.
TEST(KapedesignMenusRoad, ThePopupOffersRestoreOnlyWhileTheDesignWindowIsMaximized) {
  testsupport::FreshAccount account("kapedesign-maximize-road");
  const std::string popup = "click WIN000000B FrameWindowCanvas\nkey Shift+F10\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      designerRun(account, "maximize"),
      "wait 3500\nexpect Untitled\nclick Maximize\nwait 500\n" + popup + "expect Restore\ndump\nmenu Restore\nwait 500\n" +
          popup + "expect Close\ndump\nkey Escape\n"
          "click WIN000000B FrameWindowCanvas\nmenu Project > Exit\nexpect has changed\nclick Do not save\n");
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // Each dump lists the open pop-up after the main window.
  const std::size_t first = run.out.find("QMenu ");
  const std::size_t second = run.out.find("QMenu ", first + 1);
  ASSERT_NE(second, std::string::npos) << run.out;
  const std::string maximized = run.out.substr(first, second - first), restored = run.out.substr(second);
  EXPECT_NE(maximized.find("- menu \"Restore\""), std::string::npos) << maximized;
  EXPECT_EQ(maximized.find("- menu \"Maximize\""), std::string::npos) << maximized;
  EXPECT_NE(restored.find("- menu \"Maximize\""), std::string::npos) << restored;
  EXPECT_EQ(restored.find("- menu \"Restore\""), std::string::npos) << restored;
}

}  // namespace
