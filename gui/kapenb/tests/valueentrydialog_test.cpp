// The value entry dialog: OK only while the field holds a text, the value
// taken on OK and left on Cancel, keyboard rules only with a length.
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/kapenb/common/valueentrydialog.h"
#include "gui/kapenb/pageids.h"
#include "gui/kapenb/tests/notebookfixture.h"
#include "gui/partmodel/designglobals.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihelpwin.h"

namespace {

using namespace pagetest;
using kapenb::ValueEntryDialog;

// Runs the value entry dialog over a timer part's notebook and watches the caller's string, which
// the dialog changes on OK and leaves alone on Cancel. The same string goes into a second dialog,
// so what the first one took is what the second one starts with. Closing without OK is played by a
// driver set for modal dialogs, which has to be taken away again after use.
class ValueEntry : public PageTest {};

TEST_F(ValueEntry, OkTakesTheTextCancelLeavesTheValue) {
  PartPtr part = makePart("KAPESTimer");
  auto notebook = open(part.get());
  std::string value;
  {
    ValueEntryDialog dialog(*notebook, nbtext::kAddTickText, value, 0, 1, 0);
    EXPECT_EQ(std::string(dialog.frame().text()), "Settings - " + std::string(notebook->text(nbtext::kAddTickText)));
    EXPECT_FALSE(dialog.hasKeyboardRules());
    EXPECT_FALSE(dialog.control(kapenb::kValueEntryOk)->isEnabled()) << "nothing typed: no OK";
    dialog.control(ValueEntryDialog::kField)->setText("42");
    EXPECT_TRUE(dialog.control(kapenb::kValueEntryOk)->isEnabled());
    // Clearing the field must disable OK again, so the button follows the text both ways and does
    // not just react to the first input.
    dialog.control(ValueEntryDialog::kField)->setText("");
    EXPECT_FALSE(dialog.control(kapenb::kValueEntryOk)->isEnabled());
    dialog.control(ValueEntryDialog::kField)->setText("42");
    ASSERT_TRUE(dialog.ok());
    EXPECT_EQ(dialog.result(), kapenb::kValueEntryOk);
  }
  EXPECT_EQ(value, "42");
  {
    // A length of 5 switches the keyboard rules on; the 0 of the first dialog left them off.
    ValueEntryDialog dialog(*notebook, nbtext::kAddTickText, value, 5, 0, 0);
    EXPECT_TRUE(dialog.hasKeyboardRules());
    EXPECT_EQ(std::string(dialog.control(ValueEntryDialog::kField)->text()), "42");
    EXPECT_TRUE(dialog.control(kapenb::kValueEntryOk)->isEnabled());
    dialog.control(ValueEntryDialog::kField)->setText("7");
    // The empty driver returns at once without pressing a button, and run() reports that as
    // Cancel.
    kapenb::PageModalDialog::setDriver([](kapenb::PageModalDialog&) {});  // closed without OK
    EXPECT_EQ(dialog.run(), kapenb::kValueEntryCancel);
    // The driver is set on the class, not on this dialog, so it would still act on later dialogs
    // if it stayed.
    kapenb::PageModalDialog::setDriver(nullptr);
  }
  EXPECT_EQ(value, "42") << "Cancel leaves the value";
}

// The dialog belongs to the notebook's frame, and F1 in it reaches the
// designer's help window.
TEST_F(ValueEntry, OwnedByTheNotebookAndServedByTheDesignersHelp) {
  DesignerHelp designer("valueentryhelp.hlp");
  PartPtr part = makePart("KAPESTimer");
  auto notebook = open(part.get());
  std::string value;
  {
    ValueEntryDialog dialog(*notebook, nbtext::kAddTickText, value, 0, 1, 0);
    EXPECT_EQ(dialog.frame().owner(), &notebook->frame());
    // The lookup starts from the entry field, not the frame, as that is where the user presses F1.
    IHTMLHelpWindow* served = IHTMLHelpWindow::helpWindow(dialog.control(ValueEntryDialog::kField));
    ASSERT_NE(served, nullptr);
    served->showActiveHelp();
    EXPECT_EQ(designer.help.shownPanel(), 700u);
  }
}

}  // namespace
