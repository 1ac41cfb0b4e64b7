// The support-information applet through its entry, over a private
// registry: the report it shows, what Copy puts on the clipboard, and the
// error boxes that end it.
#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iclipboard.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/registry.h"
#include "tools/supportinfo/supportinfo.h"

namespace {

using plat::RegKey;
using plat::RegRoot;

class SupportInfoTest : public ::testing::Test {
 protected:
  // The answers are free functions' state, not the fixture's, so they would outlast the test. Both
  // are emptied here because the lambdas hold references to locals of the test body that set them.
  ~SupportInfoTest() override {
    setModalAnswer({});
    setMessageBoxAnswer({});
  }
  static void set(const std::string& key, const std::string& name, const std::string& value) {
    RegKey::create(RegRoot::LocalMachine, key).setValue(name, value);
  }
  // A null level makes the key and leaves the value out, which is how a component that is
  // installed but has no level looks in the registry.
  static void setComponent(const std::string& component, const char* level) {
    RegKey key = RegKey::create(RegRoot::LocalMachine, supportinfo::kComponentsKey + component);
    if (level) key.setValue("ServicePackLevel", std::string(level));
  }
  // What the dialog shows, and what Copy puts on the clipboard, once OK ends it.
  struct Shown {
    int result = -1;
    std::string product, components, clipboard;
  };
  // Plays the user of one run. The answer is called while runApplet is inside its modal dialog, so
  // everything of interest is copied into shown there; the frame belongs to that call and is not
  // used after it.
  Shown runAndCopy(const char* picture = nullptr) {
    Shown shown;
    setModalAnswer([&](IFrameWindow& frame) {
      shown.product = std::string(dynamic_cast<IStaticText*>(frame.windowWithId(supportinfo::kProductText))->text());
      shown.components =
          std::string(dynamic_cast<IMultiLineEdit*>(frame.windowWithId(supportinfo::kComponentList))->text());
      if (picture) {
        EXPECT_TRUE(saveWindowAsPng(frame, IString(std::string(TEST_OUTPUT_DIR) + "/" + picture)));
      }
      // Copy comes before OK because the clipboard is opened with the frame's handle, and OK ends
      // the dialog.
      dynamic_cast<IPushButton*>(frame.windowWithId(supportinfo::kCopy))->click();
      shown.clipboard = std::string(IClipboard(frame.handle()).text());
      dynamic_cast<IPushButton*>(frame.windowWithId(supportinfo::kOk))->click();
    });
    shown.result = supportinfo::runApplet();
    return shown;
  }

  testsupport::UserDirs dirs_{"supportinfo"};
};

// Gives each kind of entry one example: a full one, one without its level, one with a version, one
// that is a bare key, and several with no key at all.
TEST_F(SupportInfoTest, TheReportNamesTheProductAndEveryComponentAndCopyTakesItWhole) {
  set(supportinfo::kProductKey, "VRM", "V5R1M0");
  set(supportinfo::kProductKey, "ServicePackLevel", "2");
  set(supportinfo::kProductKey, "HexloDirectory", "/opt/ostrin");
  // The key's name and the shown name differ: "Merrow - Designer" is listed as "Component:
  // Merrow", and its level text passes through unchanged.
  setComponent("Merrow - Designer", "SF00123");
  setComponent("Merrow - Skyloom", nullptr);  // a component without its level
  setComponent("SDK", "1");
  set(supportinfo::kDebuggerKey, "CurrentVersion", "4.1");
  set(std::string(supportinfo::kDebuggerKey) + "\\install", "Release Level", "3");
  // The key alone counts as installed, so the list must say "Program Folder: [Unknown]" and not
  // "[Not Installed]".
  RegKey::create(RegRoot::LocalMachine, supportinfo::kHelpSearchKey);  // no Directory value
  // A key without values is enough here for the plain "[Installed]" line.
  RegKey::create(RegRoot::LocalMachine, supportinfo::kBrightloomJavaKey);

  const Shown shown = runAndCopy("supportinfo.png");
  EXPECT_EQ(shown.result, 1);
  // The template has no service-level placeholder; a missing date is unknown.
  EXPECT_EQ(shown.product,
            "Vantrel Glenmar Development Tools for Dovrane\nVersion: V5R1M0\nPathname: /opt/ostrin\n"
            "Installation Date: [Unknown]");
  // The order is the report's own, not the order in which the keys were made: Skyloom was set
  // before the debugger but follows it. Components without a key keep their place as "[Not
  // Installed]", and Skyloom's missing level reads as 0.
  EXPECT_EQ(shown.components,
            "The following list gives the service and configuration levels of each installed product component:\n\n"
            "Component: Merrow\nService Level: SF00123\n\n"
            "Component: Remote Debugger\nVersion: 4.1\nService Level: 3\n\n"
            "Component: Brightloom for Java for Windows\n[Installed]\n\n"
            "Component: Skyloom\nService Level: 0\n\n"
            "Component: Base\n[Not Installed]\n\n"
            "Component: SDK\nService Level: 1\n\n"
            "Component: Kivtel\n[Not Installed]\n\n"
            "Component: Brightloom for RPG\n[Not Installed]\n\n"
            "Component: Glenmar Studio\n[Not Installed]\n\n"
            "Component: Help Search\nProgram Folder: [Unknown]\n\n");
  // The product text has no line end of its own, so the two "\n" finish its last line and make one
  // empty line.
  EXPECT_EQ(shown.clipboard, shown.product + "\n\n" + shown.components);
}

// The product text starts where the list starts, at about two thirds of
// its width (151 of 233 dialog units).
TEST_F(SupportInfoTest, TheProductTextIsTwoThirdsAsWideAsTheList) {
  set(supportinfo::kProductKey, "VRM", "V5R1M0");
  set(supportinfo::kProductKey, "HexloDirectory", "/opt/ostrin");
  // Filled inside the answer, while the controls exist, and compared after the run.
  IRectangle product, list;
  setModalAnswer([&](IFrameWindow& frame) {
    product = frame.windowWithId(supportinfo::kProductText)->rect();
    list = frame.windowWithId(supportinfo::kComponentList)->rect();
    EXPECT_TRUE(saveWindowAsPng(frame, IString(std::string(TEST_OUTPUT_DIR) + "/supportinfo-product.png")));
    dynamic_cast<IPushButton*>(frame.windowWithId(supportinfo::kOk))->click();
  });
  EXPECT_EQ(supportinfo::runApplet(), 1);
  EXPECT_EQ(product.minX(), list.minX());
  // 151 / 233 is about 0.648, so ratios from about 0.638 to 0.658 pass; the margin leaves room for
  // rounding dialog units to whole pixels.
  EXPECT_NEAR(static_cast<double>(product.width()) / static_cast<double>(list.width()), 151.0 / 233.0, 0.01);
}

TEST_F(SupportInfoTest, ALongReportIsCopiedWithoutACut) {
  set(supportinfo::kProductKey, "VRM", "V5R1M0");
  set(supportinfo::kProductKey, "HexloDirectory", "/opt/" + std::string(5000, 'd'));
  // The directory is over 5000 characters long and stands early in the report, so a cut at a fixed
  // length would lose the component list behind it.
  const Shown shown = runAndCopy();
  EXPECT_EQ(shown.result, 1);
  EXPECT_GT(shown.clipboard.size(), 5000u);
  EXPECT_EQ(shown.clipboard, shown.product + "\n\n" + shown.components);
  // Help Search is the last entry of the list, so finding it whole shows that the tail has arrived
  // too.
  EXPECT_NE(shown.clipboard.find("Component: Help Search\n[Not Installed]\n\n"), std::string::npos);
}

// Tells two failures apart: without the product key the product "is not installed"; with the key
// but no VRM value it "was not properly installed".
TEST_F(SupportInfoTest, AMissingOrIncompleteInstallationShowsItsErrorAndEndsWithZero) {
  const struct {
    const char* name;
    bool productKey;
    const char* text;
  } cases[] = {
      {"no product key", false, "Vantrel Glenmar Development Tools for Dovrane is not installed.\nThe program will now exit."},
      {"no version", true,
       "Vantrel Glenmar Development Tools for Dovrane was not properly installed.\nThe program will now exit."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets directories of its own, so no key from the test's or another case's registry
    // decides the outcome.
    testsupport::UserDirs dirs("supportinfo-case");
    if (c.productKey) set(supportinfo::kProductKey, "HexloDirectory", "/opt/ostrin");
    IMessageBoxRequest asked;
    setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
      asked = r;
      return IMessageBox::ok;
    });
    bool dialogShown = false;
    // If the dialog did appear, this would end it with 1 instead of leaving the run waiting, and
    // both checks below would fail.
    setModalAnswer([&](IFrameWindow& frame) {
      dialogShown = true;
      frame.dismiss(1);
    });
    EXPECT_EQ(supportinfo::runApplet(), 0);
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(std::string(asked.title), "Error");
    EXPECT_EQ(std::string(asked.text), c.text);
    EXPECT_EQ(asked.icon, IMessageBox::errorIcon);
  }
}

// A version alone is enough for the dialog to open; the directory is left unset here.
TEST_F(SupportInfoTest, ClosingTheDialogEndsItWithTwo) {
  set(supportinfo::kProductKey, "VRM", "V5R1M0");
  setModalAnswer([](IFrameWindow& frame) { frame.close(); });
  EXPECT_EQ(supportinfo::runApplet(), 2);
}

}  // namespace
