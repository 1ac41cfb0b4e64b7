#include <gtest/gtest.h>

#include <string>

#include "base/toolbase.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/tests/shelltestsupport.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/testsupport/testsupport.h"

// The options keep their caches for the process: each test here forgets
// what earlier tests of this program read or wrote (the frame's windows
// store their places, for one) and starts from its own fresh profile.
namespace {

using shelltest::DesignerSection;

class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    IApplication::current();
    forgetDesignerSettings();
  }
  testsupport::UserDirs dirs{"formshell-settings"};
};

TEST_F(SettingsTest, FlagsReadOnlyExactlyOneAndMissingKeysAreNotWritten) {
  {
    DesignerSection section;
    section.addOrReplaceElementWithKey("Grid", 2LL);
    section.addOrReplaceElementWithKey("Palette", 1LL);
  }
  EXPECT_EQ(Settings::isGridOn(), 0);
  EXPECT_EQ(Settings::isPaletteOn(), 1);
  // Defaults of missing keys, and nothing written for them.
  EXPECT_EQ(Settings::isRulerOn(), 1);
  EXPECT_EQ(Settings::showOutlineFields(), 0);
  DesignerSection section;
  EXPECT_FALSE(section.containsKeyName("Ruler"));
  EXPECT_FALSE(section.containsKeyName("Outline Fields"));

  // A setter writes 0 or 1 and caches its argument.
  EXPECT_EQ(Settings::setQuietSave(5), 5);
  EXPECT_EQ(DesignerSection().integerWithKey("Quiet Save"), 1);
  Settings::setContainerViewDetails(7);
  EXPECT_EQ(DesignerSection().integerWithKey("Details Container View"), 7);
}

// What a design page asks at every paint is served from the cache: a key
// the profile holds once it has been read, a missing key's default until the
// profile changes (a write of this process, or of another one to the
// profile's file); then the profile is asked again. What this process writes
// is what it answers.
TEST_F(SettingsTest, AMissingKeyIsAskedAgainOnceTheProfileChanged) {
  EXPECT_EQ(Settings::halftoneInactiveRecords(), 1);
  EXPECT_EQ(Settings::emulateMonochromeDisplay(), 0);
  EXPECT_EQ(Settings::autosaveDelay(), 600);
  EXPECT_STREQ(Settings::defaultFieldNamePrefix(), "FIELD");
  EXPECT_EQ(Settings::zoomFontSize(), ISize(9, 14));
  {
    DesignerSection section;
    section.addOrReplaceElementWithKey("Halftone Inactive Records", 0LL);
    section.addOrReplaceElementWithKey("Emulate Monochrome Display", 1LL);
    section.addOrReplaceElementWithKey("Autosave Delay", 30LL);
    section.addOrReplaceElementWithKey("Default Field Prefix", IString("FLD"));
    section.addOrReplaceElementWithKey("Zoom Font Width", 7LL);
    section.addOrReplaceElementWithKey("Zoom Font Height", 12LL);
  }
  EXPECT_EQ(Settings::halftoneInactiveRecords(), 0);
  EXPECT_EQ(Settings::emulateMonochromeDisplay(), 1);
  EXPECT_EQ(Settings::autosaveDelay(), 30);
  EXPECT_STREQ(Settings::defaultFieldNamePrefix(), "FLD");
  EXPECT_EQ(Settings::zoomFontSize(), ISize(7, 12));
  // A key read once is the cache's: a later change of it is not read again.
  DesignerSection().addOrReplaceElementWithKey("Autosave Delay", 45LL);
  EXPECT_EQ(Settings::autosaveDelay(), 30);
  Settings::setEmulateMonochromeDisplay(0);
  EXPECT_EQ(Settings::emulateMonochromeDisplay(), 0);
  // A new process reads what the profile holds.
  forgetDesignerSettings();
  EXPECT_EQ(Settings::autosaveDelay(), 45);
}

TEST_F(SettingsTest, KeysWrittenBackWhenMissing) {
  EXPECT_EQ(Settings::horizontalEditBarPosition(), 80);
  EXPECT_EQ(DesignerSection().integerWithKey("Horizontal Edit Bar Position"), 80);
  // (The export directory of other tests may have read the project name
  // already; then it is cached and not written here.)
  EXPECT_EQ(Settings::defaultProject().str(), "Default Project");
  // Quotes and blanks are taken off; nothing left gives the default text.
  Settings::setDefaultProject("  \"MYPROJ\"  ");
  EXPECT_EQ(Settings::defaultProject().str(), "MYPROJ");
  EXPECT_EQ(DesignerSection().elementWithKey("Default Project Name").str(), "MYPROJ");
  Settings::setDefaultProject("  \" \" ");
  EXPECT_EQ(Settings::defaultProject().str(), "Default Project");
}

TEST_F(SettingsTest, StoredTextsAndNumbersConvert) {
  {
    DesignerSection section;
    section.addOrReplaceElementWithKey("PRTF Device Type", IString(""));
    section.addOrReplaceElementWithKey("Sequence Start", IString("abc"));
    section.addOrReplaceElementWithKey("Sequence Increment", IString("250"));
    section.addOrReplaceElementWithKey("Undo Depth", 0x10003LL);
  }
  EXPECT_EQ(Settings::PRTFdevtype(), '1');
  EXPECT_EQ(Settings::seqStart(), 0u);
  EXPECT_EQ(Settings::seqIncr(), 250u);
  EXPECT_EQ(Settings::undoDepth(), 3);  // the low 16 bits
  EXPECT_EQ(Settings::SetPRTFdevtype('4'), '4');
  EXPECT_EQ(DesignerSection().elementWithKey("PRTF Device Type").str(), "4");
  EXPECT_STREQ(Settings::defaultFieldNamePrefix(), "FIELD");
  Settings::setDefaultFieldNamePrefix("FLD");
  EXPECT_STREQ(Settings::defaultFieldNamePrefix(), "FLD");
  EXPECT_EQ(DesignerSection().elementWithKey("Default Field Prefix").str(), "FLD");
  // Without an open design the group prefix is the printer file's.
  EXPECT_STREQ(Settings::defaultGroupNamePrefix(), "REPORT");
}

TEST_F(SettingsTest, RespectFileRefIsReadOncePerProcess) {
  EXPECT_EQ(Settings::respectFileREFKeyword(), 0);
  DesignerSection().addOrReplaceElementWithKey("Respect File REF Keyword", 1LL);
  EXPECT_EQ(Settings::respectFileREFKeyword(), 0);
}

TEST_F(SettingsTest, WindowRectanglesTooSmallOrOffScreen) {
  const ISize screen = IWindow::desktopWindow()->size();
  ASSERT_GT(screen.width(), 400);
  {
    DesignerSection section;
    section.addOrReplaceElementWithKey("Properties Left", 0LL);
    section.addOrReplaceElementWithKey("Properties Bottom", 0LL);
    section.addOrReplaceElementWithKey("Properties Right", 50LL);
    section.addOrReplaceElementWithKey("Properties Top", 400LL);
    // The frame: 300 by 200 beyond the right edge, left and right swapped.
    section.addOrReplaceElementWithKey("LEFT", static_cast<long long>(screen.width() + 400));
    section.addOrReplaceElementWithKey("RIGHT", static_cast<long long>(screen.width() + 100));
    section.addOrReplaceElementWithKey("BOTTOM", 10LL);
    section.addOrReplaceElementWithKey("TOP", 210LL);
  }
  const IRectangle properties = Settings::propertiesPositionSize();
  EXPECT_EQ(properties, IRectangle(0, 0, screen.width(), screen.height()));
  EXPECT_EQ(DesignerSection().integerWithKey("Properties Right"), screen.width());

  const IRectangle frame = Settings::framePositionSize();
  EXPECT_EQ(frame.width(), 300);
  EXPECT_EQ(frame.height(), 200);
  EXPECT_EQ(frame.minX(), screen.width() / 2 - 150);
  EXPECT_EQ(DesignerSection().integerWithKey("LEFT"), frame.minX());
  // The frame's place is written on every resize: a place written by
  // another hand meanwhile gives way to the frame's own.
  const IRectangle placed(100, 100, 700, 500);
  Settings::setFramePositionSize(placed);
  EXPECT_EQ(DesignerSection().integerWithKey("RIGHT"), 700);
  DesignerSection().addOrReplaceElementWithKey("RIGHT", 650LL);
  Settings::setFramePositionSize(placed);
  EXPECT_EQ(DesignerSection().integerWithKey("RIGHT"), 700);
}

TEST_F(SettingsTest, ConversionRunNeedsTheFeatureAndFreezesTheLayout) {
  Settings::setConversionSpecified(1);
  EXPECT_EQ(Settings::conversionSpecified(), 0);
  shelltest::installWebConversion();
  Settings::setConversionSpecified(1);
  EXPECT_EQ(Settings::conversionSpecified(), 1);
  const auto before = Settings::verticalBarPosition();
  Settings::setVerticalBarPosition(40);
  EXPECT_EQ(Settings::verticalBarPosition(), before);
  EXPECT_FALSE(DesignerSection().containsKeyName("Vertical Bar Position"));
  Settings::setConversionSpecified(0);

  Settings::setConversionString("  \"MYLIB/MYFILE\"  ");
  EXPECT_EQ(Settings::getConversionString().str(), "MYLIB/MYFILE");
  Settings::setExportDirectory("  x  ");
  EXPECT_EQ(Settings::isExportDirectorySet(), 0);
  const std::string computed = Settings::getExportDirectory().str();
  // Under the settings folder, a path of this system.
  char settingsDir[260] = {};
  UtilGetIniDir(settingsDir, sizeof settingsDir);
  EXPECT_EQ(computed.rfind(std::string(settingsDir) + "/Export/", 0), 0u) << computed;
  EXPECT_EQ(computed.find('\\'), std::string::npos) << computed;
  Settings::setExportDirectory(" /tmp/out ");
  EXPECT_EQ(Settings::getExportDirectory().str(), "/tmp/out");
}

// The staged tree's machine registry installs the web conversion feature with
// the web workbench it carries: an account without an installation of its own
// sees it there, and a conversion run may be asked for.
TEST_F(SettingsTest, TheStagedTreeInstallsTheWebConversionFeature) {
  EXPECT_EQ(Settings::isSkyloomInstalled(), 0);
  const testsupport::ScopedEnv store("OSTRIN_MACHINE_STORE", std::string(STAGE_DIR) + "/registry/local-machine.reg");
  EXPECT_EQ(Settings::isSkyloomInstalled(), 1);
  EXPECT_EQ(Settings::isExportAvailable(1), 1);
  Settings::setConversionSpecified(1);
  EXPECT_EQ(Settings::conversionSpecified(), 1);
  Settings::setConversionSpecified(0);
}

}  // namespace
