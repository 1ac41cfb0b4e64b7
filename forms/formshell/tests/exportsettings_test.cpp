/*
 * Checks that export options survive a round trip through the profile, and that a conversion list
 * yields the right file names. ExportSettings objects are filled, stored as styles by
 * ExportSettingsProfile and read back by constructing new objects with the style's name. The
 * static Settings supply the export directory and the style used when no name is given. ExportList
 * takes either one file name or "+" and a list file, and is emptied through nextFile().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "forms/formshell/exportsettings.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/tests/shelltestsupport.h"
#include "platform/classlib/gui/classlibgui.h"
#include "platform/testsupport/testsupport.h"

namespace {

// The directories are a member and so exist before SetUp() asks for the application.
class ExportSettingsTest : public ::testing::Test {
protected:
  void SetUp() override { IApplication::current(); }
  testsupport::UserDirs dirs{"formshell-export"};
};

TEST_F(ExportSettingsTest, StylesAreStoredLoadedAndListed) {
  ExportSettings defaults("");
  EXPECT_EQ(defaults.styleName().str(), "");
  EXPECT_EQ(defaults.styleFile().str(), "webstyle.css");
  EXPECT_EQ(defaults.logFileName().str(), "convert.log");
  // Four switches that are each on add up to 4.
  EXPECT_EQ(defaults.logFile() + defaults.browseExport() + defaults.compileExport() +
                defaults.ddsComments(),
            4);
  EXPECT_EQ(defaults.ignoreErrors(), 0);
  const std::string exportDir = Settings::getExportDirectory().str();
  EXPECT_EQ(defaults.jspDirectory().str(), exportDir + "/web/");
  EXPECT_EQ(defaults.javaDirectory().str(), exportDir + "/");
  EXPECT_EQ(defaults.beanDirectory().str(), exportDir + "/servlets/");
  EXPECT_EQ(defaults.xmlDirectory().str().find('\\'), std::string::npos) << defaults.xmlDirectory().str();

  ExportSettings mine("Mine");
  mine.setApplName("ORDERS");
  mine.setIgnoreErrors(1);
  mine.setLogFile(0);
  // A setter marks the options as changed; storing them with addStyle() clears the mark.
  EXPECT_EQ(mine.optionsChanged(), 1);
  ExportSettingsProfile profile;
  profile.addStyle("Mine", mine);
  EXPECT_EQ(mine.optionsChanged(), 0);
  // An existing style is left as it is by another add.
  ExportSettings other("Other");
  other.setApplName("OTHER");
  profile.addStyle("Mine", other);
  profile.addStyle("Other", other);
  // The style names are separated by a zero byte, so the expected text is joined as std::string; a
  // plain literal would end at that byte.
  EXPECT_EQ(profile.stylesList().str(), std::string("Mine") + '\0' + "Other");

  // The settings name the style to use when none is given.
  Settings::setExportSettingsStyle("Mine");
  ExportSettings loaded("");
  EXPECT_EQ(loaded.styleName().str(), "Mine");
  EXPECT_EQ(loaded.applName().str(), "ORDERS");
  EXPECT_EQ(loaded.ignoreErrors(), 1);
  EXPECT_EQ(loaded.logFile(), 0);
  EXPECT_EQ(loaded.optionsChanged(), 0);
  loaded.setStyleName("Renamed");
  loaded.setOptionsChanged(0);
  EXPECT_EQ(loaded.optionsChanged(), 0);

  // A stored 2 is no 1; the default style is never read from the profile.
  profile.setCurrentStyleName("Other");
  // This switch is on by default, so reading 0 proves that the stored 2 was found and not taken as
  // on.
  profile.addOrReplaceElementWithKey("Export Compile After", 2LL);
  EXPECT_EQ(ExportSettings("Other").compileExport(), 0);
  profile.setCurrentStyleName(ExportSettings::defaultStyle());
  profile.updateKeyString("Export Style", "stored.css");
  EXPECT_EQ(ExportSettings(ExportSettings::defaultStyle()).styleFile().str(), "webstyle.css");

  // Once removed, the name still makes a valid object, filled with the defaults.
  profile.removeStyle("Other");
  EXPECT_EQ(profile.styleExists("Other"), 0);
  EXPECT_EQ(ExportSettings("Other").styleFile().str(), "webstyle.css");
  Settings::setExportSettingsStyle("");
}

// A name needs at least two characters after trimming: "x" is dropped and "ab" is kept. Taking
// from an empty list gives "" and does not fail.
TEST_F(ExportSettingsTest, ConversionListFromOneNameOrAListFile) {
  struct Row {
    const char* spec;
    std::vector<std::string> names;
  } rows[] = {{"+", {}}, {"  x  ", {}}, {"ab", {"ab"}}, {"  /src/A.DDS ", {"/src/A.DDS"}}};
  for (const Row& row : rows) {
    ExportList list(row.spec);
    std::vector<std::string> names;
    while (!list.isEmpty()) names.push_back(list.nextFile().str());
    EXPECT_EQ(names, row.names) << row.spec;
    EXPECT_EQ(list.nextFile().str(), "");
  }

  const auto file = dirs.path() / "convert.lst";
  // The names are separated by a line feed, a carriage return with line feed, and the byte 0xFF.
  // The unnamed stream closes at the end of the statement, so the list reads a complete file.
  std::ofstream(file, std::ios::binary) << "x\n\n  ABCDE  \r\n/src/B.DDS\xff" "/src/C.DDS";
  ExportList list("+" + file.string());
  std::vector<std::string> names;
  while (!list.isEmpty()) names.push_back(list.nextFile().str());
  EXPECT_EQ(names, (std::vector<std::string>{"ABCDE", "/src/B.DDS", "/src/C.DDS"}));

  // The list file may be named as the workbench names files.
  std::string windowsName = "C:" + file.string();
  std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
  ExportList named("+" + windowsName);
  EXPECT_EQ(named.nextFile().str(), "ABCDE");

  // An unreadable list ends the conversion run.
  shelltest::installWebConversion();
  Settings::setConversionSpecified(1);
  // Makes sure the run is on first, so that the 0 below can only come from the missing list.
  ASSERT_EQ(Settings::conversionSpecified(), 1);
  ExportList missing("+" + (dirs.path() / "missing.lst").string());
  EXPECT_EQ(missing.isEmpty(), 1);
  EXPECT_EQ(Settings::conversionSpecified(), 0);
}

}  // namespace
