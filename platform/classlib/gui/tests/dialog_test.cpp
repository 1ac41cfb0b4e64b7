// Dialogs, menus and accelerator tables from resource libraries.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/classlib/gui/classlibgui.h"
#include "platform/testsupport/pictures.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/resourcefile.h"
#include "platform/win/resourcescript.h"
#include "recorders.h"

namespace {

// Both the menu and the accelerator table have id 100, so a lookup has to go by resource type as
// well as number. A tilde marks the mnemonic letter of a menu text, while the ampersand in "Save &
// close" is literal; the menu test checks that the two come out differently.
const char* const kScript = R"(
STRINGTABLE {
  324 "Do not show this message again"
}
DIALOG 8500 "ZOL2178I" 40, 30, 360, 170 {
  STATIC        8502 "The server SRV1 was registered."  10, 10, 340, 40
  CHECKBOX      8503 "Do not show this message again"   10, 60, 340, 24
  ENTRYFIELD    8010 "QPGMR"                            10, 90, 120, 24
  COMBOBOX      8006 "SYSA"                             140, 90, 120, 24
  DEFPUSHBUTTON 8504 "OK"                               10, 130, 90, 28
  PUSHBUTTON    8507 "Help"                             110, 130, 90, 28
}
MENU 100 {
  SUBMENU 10 "~File" {
    ITEM 11 "~Open"
    SEPARATOR
    ITEM 12 "E~xit" DISABLED
  }
  ITEM 20 "Save & close" CHECKED
}
ACCELERATORS 100 {
  "Ctrl+O" 11
  "F3"     12
}
)";

// Compiles kScript into a resource file before each test, so every test opens its own library from
// its own directory.
class ResourceDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    plat::writeResourceFile(library_, plat::compileResourceScript(kScript, "GUITEST.rc", dir_));
  }
  // Declaration order matters here: dir_ refers into tempDir_, and library_ is built from dir_, so
  // each must be initialised after the one before it.
  testsupport::TempDir tempDir_{"classgui_dialogs"};
  const std::filesystem::path& dir_ = tempDir_.path();
  const std::filesystem::path library_ = dir_ / "GUITEST.res";
};

TEST_F(ResourceDialogs, DialogShowsItsControlsWithTheirIdsAndTexts) {
  IResourceLibrary lib(library_.c_str());
  IFrameWindow dialog(IResourceId(8500, lib));
  EXPECT_EQ(dialog.id(), 8500u);
  EXPECT_EQ(std::string(dialog.text()), "ZOL2178I");

  struct Expect {
    unsigned long id;
    const char* text;
  };
  const Expect controls[] = {{8502, "The server SRV1 was registered."},
                             {8503, "Do not show this message again"},
                             {8010, "QPGMR"},
                             {8006, "SYSA"},
                             {8504, "OK"},
                             {8507, "Help"}};
  for (const Expect& c : controls) {
    SCOPED_TRACE(c.id);
    IWindow* w = dialog.windowWithId(c.id);
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::string(w->text()), c.text);
  }
  // The casts check that each script keyword produced its own control class, which id and text
  // alone would not show.
  EXPECT_NE(dynamic_cast<ICheckBox*>(dialog.windowWithId(8503)), nullptr);
  EXPECT_NE(dynamic_cast<IEntryField*>(dialog.windowWithId(8010)), nullptr);
  EXPECT_NE(dynamic_cast<IComboBox*>(dialog.windowWithId(8006)), nullptr);
  auto* ok = dynamic_cast<IPushButton*>(dialog.windowWithId(8504));
  ASSERT_NE(ok, nullptr);
  // Template numbers are laid out for a font with 6-pixel letters; they grow
  // with a wider dialog font and never shrink, so every text fits.
  EXPECT_GE(ok->rect().minX(), 10);
  EXPECT_GE(ok->rect().width(), 90);
  // The template has x 10 and width 90, a ratio of 1 to 9. Scaled by 1.5 they would be 15 and 135,
  // and 135 / 9 is 15 again; the tolerance of 1 leaves room for rounding to whole pixels.
  EXPECT_NEAR(ok->rect().width() / 9.0, double(ok->rect().minX()), 1.0);  // 10 : 90 kept
  for (unsigned long id : {8502ul, 8503ul, 8504ul}) {
    SCOPED_TRACE(id);
    IWindow* w = dialog.windowWithId(id);
    EXPECT_GE(long(w->size().width()), long(IFont().textWidth(w->text())));
  }

  // The buttons of the template reach the dialog's command handler.
  struct Commands : ICommandHandler {
    // Must be set before a command arrives, since command() dereferences it without a check.
    IFrameWindow* frame = nullptr;
    bool command(ICommandEvent& e) override {
      frame->dismiss(e.commandId());
      return true;
    }
  } commands;
  commands.frame = &dialog;
  commands.handleEventsFor(&dialog);
  // Stands in for the user while the dialog is modal, so it has to be installed before
  // showModally(). The click on 8507 becomes a command event, command() dismisses the frame with
  // that id, and showModally() returns it.
  setModalAnswer([](IFrameWindow& f) {
    static_cast<IPushButton*>(f.windowWithId(8507))->click();
  });
  EXPECT_EQ(dialog.showModally(), 8507u);
  // The answer is not tied to this dialog, so it is cleared to keep it from acting on later modal
  // windows.
  setModalAnswer(nullptr);

  dialog.show();
  const auto picture = dir_ / "dialog8500.png";
  ASSERT_TRUE(saveWindowAsPng(dialog, IString(picture.string())));
  testsupport::expectWindowPicture(picture, int(dialog.size().width()), int(dialog.size().height()));
  // With the variable set, a copy of the picture outlives the test in that directory. Overwriting
  // lets repeated runs reuse it; without that option copy_file would throw on an existing file.
  if (const char* keep = std::getenv("CLASSGUI_KEEP_PICTURES"))
    std::filesystem::copy_file(picture, std::filesystem::path(keep) / picture.filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(ResourceDialogs, UserResourceLibraryIsTheDefault) {
  // This setting belongs to the application, not the fixture, so it must be reset before the test
  // ends. The checks in between are non-fatal, so a failed one still reaches the reset.
  IApplication::current().setUserResourceLibrary(library_.c_str());
  IFrameWindow dialog{IResourceId(8500)};
  EXPECT_NE(dialog.windowWithId(8504), nullptr);
  // The library is found but holds no dialog 8599; after the reset below, even 8500 can no longer
  // be found.
  EXPECT_THROW(IFrameWindow{IResourceId(8599)}, IAccessError);
  IApplication::current().setUserResourceLibrary(nullptr);
  EXPECT_THROW(IFrameWindow{IResourceId(8500)}, IAccessError);
}

TEST_F(ResourceDialogs, MenuAndAcceleratorsFromTheLibrary) {
  IResourceLibrary lib(library_.c_str());
  IFrameWindow frame(IString("menu"), 100);
  IMenuBar menu(IResourceId(100, lib), &frame);
  // The tilde comes back as an ampersand, so a literal ampersand has to be doubled to stay
  // distinct from a mnemonic.
  EXPECT_EQ(std::string(menu.itemText(11)), "&Open");
  EXPECT_EQ(std::string(menu.itemText(20)), "Save && close");
  EXPECT_FALSE(menu.isItemEnabled(12));
  EXPECT_TRUE(menu.isItemChecked(20));

  IAccelerator keys(IResourceId(100, lib), &frame);
  EXPECT_EQ(keys.count(), 2u);
  // Key names match regardless of case: the script spells this one "Ctrl+O".
  EXPECT_EQ(keys.commandFor(IString("ctrl+o")), 11u);
  CommandRecorder commands;
  commands.handleEventsFor(&frame);
  // F3 maps to command 12, whose menu item is disabled, yet the command is still expected in the
  // recorder below: the accelerator does not depend on the menu item's state.
  EXPECT_TRUE(keys.press(IString("F3")));
  EXPECT_FALSE(keys.press(IString("F4")));
  menu.selectItem(11);
  EXPECT_EQ(commands.ids, (std::vector<unsigned long>{12, 11}));
  EXPECT_EQ(commands.sources, (std::vector<ICommandEvent::Source>{ICommandEvent::acceleratorSource,
                                                                  ICommandEvent::menuSource}));
}

// A pop-up menu's items in order (0 for a separator).
std::vector<unsigned long> itemsOf(const IMenu& menu, unsigned long submenu = 0) {
  std::vector<unsigned long> ids;
  // Submenu 0 stands for the top level; any other value is the id of the item that opens the
  // submenu.
  for (unsigned long i = 0; i < menu.numberOfItems(submenu); ++i) ids.push_back(menu.itemIdAt(i, submenu));
  return ids;
}

TEST_F(ResourceDialogs, PopUpMenusWithResourceSubmenusAndADefaultItem) {
  IResourceLibrary lib(library_.c_str());
  IFrameWindow frame(IString("popup"), 100);
  IPopUpMenu menu(&frame);
  menu.addText(30, IString("Insert"));
  menu.addSeparator();
  menu.addText(31, IString("Properties"));
  // Hangs the whole resource menu 100 under item 30. Its nested submenu stays addressable by its
  // own id, so 10 lists 11, a separator and 12.
  menu.setSubmenu(30, IResourceId(100, lib));
  EXPECT_EQ(itemsOf(menu), (std::vector<unsigned long>{30, 0, 31}));
  EXPECT_EQ(itemsOf(menu, 30), (std::vector<unsigned long>{10, 20}));
  EXPECT_EQ(itemsOf(menu, 10), (std::vector<unsigned long>{11, 0, 12}));
  menu.setSubmenu(31);  // an empty one
  EXPECT_EQ(menu.numberOfItems(31), 0u);
  menu.addText(32, IString("More"), 31);
  EXPECT_EQ(itemsOf(menu, 31), std::vector<unsigned long>{32});

  EXPECT_EQ(menu.defaultItem(), 0u);
  menu.setDefaultItem(31);
  // Replaces 31 as the default, as there is one default at a time. Deleting that item afterwards
  // leaves none, reported as 0.
  menu.setDefaultItem(30);
  EXPECT_EQ(menu.defaultItem(), 30u);
  menu.deleteItem(30);
  EXPECT_EQ(menu.defaultItem(), 0u);
  EXPECT_THROW(menu.setDefaultItem(99), IInvalidParameter);
  // With 30 deleted, only the separator and 31 remain at the top level, so index 5 is out of
  // range.
  EXPECT_THROW(menu.itemIdAt(5), IInvalidParameter);
  EXPECT_THROW(menu.setSubmenu(31, IResourceId(999, lib)), IAccessError);

  CommandRecorder commands;
  commands.handleEventsFor(&frame);
  // Item 32 sits inside submenu 31, so selection reaches nested items, and the submenu still works
  // after the failed attempt to replace it.
  menu.selectItem(32);
  EXPECT_EQ(commands.ids, std::vector<unsigned long>{32});
}

TEST_F(ResourceDialogs, FaultyScriptsNameTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"DIALOG 1 \"t\" 0, 0, 10, 10 {\n  BUTTON 2 \"x\" 0, 0, 1, 1\n}", "t.rc:2: unknown control type \"BUTTON\""},
      {"DIALOG 1 \"t\" 0, 0, 10, 10 {\n STATIC 2 \"a\" 0,0,1,1\n STATIC 2 \"b\" 0,0,1,1\n}", "t.rc:3: control id 2 is used twice"},
      {"DIALOG 1 \"t\" 0, 0, -5, 10 {\n}", "t.rc:1: width and height must not be negative"},
      {"MENU 1 {\n ITEM 2 \"a\"\n ENTRY 3 \"b\"\n}", "t.rc:3: expected ITEM, SUBMENU or SEPARATOR"},
      {"ACCELERATORS 1 {\n \"\" 5\n}", "t.rc:2: an accelerator key must not be empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string error =
        testsupport::errorOf<plat::Error>([&] { plat::compileResourceScript(c.script, "t.rc", dir_); });
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(ResourceDialogs, DamagedTemplateIsRefusedWithItsName) {
  plat::ResourceSet set;
  // The explicit length of 8 is needed because the data contains zero bytes, at which the plain
  // string constructor would stop. The offset 8 expected in the error is the end of this data.
  set[{plat::ResourceType::Dialog, 7}] = std::string("\x01\x00\x00\x00\xff\xff\xff\x7f", 8);
  plat::writeResourceFile(dir_ / "BROKEN.res", set);
  IResourceLibrary lib((dir_ / "BROKEN.res").c_str());
  // Caught by hand rather than with EXPECT_THROW so that the message can be examined as well as
  // the type.
  try {
    IFrameWindow dialog(IResourceId(7, lib));
    ADD_FAILURE() << "no error";
  } catch (const IAccessError& e) {
    EXPECT_NE(std::string(e.text()).find("damaged dialog template at offset 8 (dialog 7 of"), std::string::npos)
        << e.text();
  }
}

}  // namespace
