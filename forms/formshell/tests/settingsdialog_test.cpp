// The settings dialog over the designer's stored options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "forms/formshell/formshell.h"
#include "forms/formshell/settingsdialog.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

// The stored number counts hundredths: 5 is shown as "0.05" and 123456 as "1234.56". Each row is
// checked in both directions, so showing a value and reading it back changes nothing.
TEST(SettingsDialogTexts, SequenceNumbers) {
  struct Row {
    unsigned long value;
    const char* text;
  } shown[] = {{100, "1.00"}, {5, "0.05"}, {0, "0.00"}, {123456, "1234.56"}};
  for (const Row& r : shown) {
    EXPECT_EQ(DesignerSettingsDialog::sequenceText(r.value).str(), r.text);
    EXPECT_EQ(DesignerSettingsDialog::sequenceValue(r.text), r.value);
  }
  // Without a point the digits are taken as hundredths as well, so "100" and "1.00" are the same
  // value.
  EXPECT_EQ(DesignerSettingsDialog::sequenceValue("100"), 100u);

  // Zero is refused however it is written. At limit 7, seven digits pass with a point ("12345.67")
  // but not without one ("1234567"), so the limit is no plain count of digits or characters.
  struct Check {
    const char* text;
    unsigned long limit;
    bool valid;
  } checks[] = {{"", 7, false},        {"0.00", 7, false},  {"000", 7, false},
                {"1234567", 7, false}, {"123456", 7, true}, {"12345.67", 7, true},
                {"1.0.0", 5, false},   {"1a", 5, false},    {"0.01", 5, true}};
  for (const Check& c : checks)
    EXPECT_EQ(DesignerSettingsDialog::validSequenceText(c.text, c.limit), c.valid) << c.text;
}

struct SettingsDialogFixture : ::testing::Test {
  testsupport::UserDirs dirs{"settingsdlg"};
  void SetUp() override { IApplication::current().setUserResourceLibrary("formmessages"); }
  // An answer set in a test may capture that test's locals by reference, so it must not stay
  // installed once the test body has ended.
  void TearDown() override { setMessageBoxAnswer({}); }
};

TEST_F(SettingsDialogFixture, ShowsTheOptionsAndReportsWhatOKChanged) {
  // 90 comes up as 1 and OK stores 60: the dialog holds whole sixties, drops the rest, and reports
  // autosave as changed although nobody touched the field.
  Settings::setAutosaveDelay(90);
  Settings::setQuietSave(0);
  Settings::setFrameToolBarOn(1);
  Settings::setPaletteOn(0);
  Settings::setTooltipOptions(2);
  Settings::setCacheOptions(0x10);
  Settings::setSeqStart(100);
  Settings::setSeqIncr(5);
  DesignerSettingsDialog dialog(nullptr);
  EXPECT_EQ(dialog.control<ISpinButton>(1312)->value(), 1);
  EXPECT_EQ(dialog.control<IEntryField>(1319)->text().str(), "1.00");
  EXPECT_EQ(dialog.control<IEntryField>(1322)->text().str(), "0.05");
  EXPECT_TRUE(dialog.control<ICheckBox>(1306)->isSelected());
  EXPECT_TRUE(dialog.control<ICheckBox>(1309)->isEnabled());
  EXPECT_EQ(dialog.notebook().totalPages(), 3u);
  // A page is turned to the top before its picture is taken; pages count from 0, the file names
  // from 1.
  for (unsigned long page = 0; page < 3; ++page) {
    dialog.notebook().turnToPage(page);
    const fs::path png = dirs.path() / ("designer-settings-" + std::to_string(page + 1) + ".png");
    EXPECT_TRUE(saveWindowAsPng(dialog, png.string().c_str()));
    // copy_file creates no directory, so the one named here must exist or the copy throws.
    if (const char* keep = std::getenv("FORMS_PNG_DIR"))
      fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);
  }

  // The second fly-over option hangs on the first, 0x80 on 0x10.
  dialog.control<ICheckBox>(1305)->click();
  EXPECT_FALSE(dialog.control<ICheckBox>(1306)->isEnabled());
  dialog.control<ICheckBox>(1308)->click();
  EXPECT_FALSE(dialog.control<ICheckBox>(1309)->isEnabled());
  dialog.control<ICheckBox>(1308)->click();
  EXPECT_TRUE(dialog.control<ICheckBox>(1309)->isEnabled());
  // This adds 0x80 to the 0x10 that was switched off and on again, which makes the 0x90 checked
  // below.
  dialog.control<ICheckBox>(1309)->click();

  ASSERT_TRUE(dialog.applyOK());
  DesignerSettingsChanges changed;
  dialog.changes(changed);
  EXPECT_EQ(dialog.confirmed(), 1);
  EXPECT_EQ(Settings::autosaveDelay(), 60);
  EXPECT_EQ(changed.autosaveDelay, 1);
  EXPECT_EQ(Settings::tooltipOptions(), 0);
  EXPECT_EQ(changed.tooltips, 1);
  EXPECT_EQ(Settings::cacheOptions(), 0x90);
  EXPECT_EQ(changed.cache, 1);
  EXPECT_EQ(changed.sequenceNumbers, 0);
  EXPECT_EQ(changed.frameToolBar, 0);
  EXPECT_EQ(changed.quietSave, 0);
  EXPECT_EQ(changed.palette, 0);
}

TEST_F(SettingsDialogFixture, ARejectedSequenceTextKeepsEverything) {
  Settings::setSeqStart(100);
  Settings::setQuietSave(0);
  DesignerSettingsDialog dialog(nullptr);
  // Changes quiet save in the dialog alone. The stored 0 must survive each refused OK, so a bad
  // sequence text may not leave the other options half stored.
  dialog.control<ICheckBox>(1324)->click();
  std::string shown;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    shown = request.text.str();
    return IMessageBox::ok;
  });
  struct Row {
    unsigned long field;
    const char* text;
    const char* message;
  } rows[] = {{1319, "0.00", "sequence start"}, {1319, "1234567", "sequence start"},
              {1322, "1.0.0", "sequence step"}};
  for (const Row& r : rows) {
    // Both fields get valid texts first, so the row's own text is the one reason for the refusal.
    dialog.control<IEntryField>(1319)->setText("1.00");
    dialog.control<IEntryField>(1322)->setText("0.10");
    dialog.control<IEntryField>(r.field)->setText(r.text);
    // Emptied so that an earlier row's message cannot pass for this one's.
    shown.clear();
    EXPECT_FALSE(dialog.applyOK()) << r.text;
    EXPECT_NE(shown.find(r.message), std::string::npos) << shown;
    EXPECT_EQ(shown.rfind("The ", 0), 0u) << "shown without its severity letter: " << shown;
    EXPECT_EQ(dialog.notebook().topPage(), 1u);
  }
  EXPECT_EQ(dialog.confirmed(), 0);
  EXPECT_EQ(Settings::quietSave(), 0);
  // The same dialog can still be accepted after refusals, and the waiting quiet save is then
  // stored too.
  dialog.control<IEntryField>(1319)->setText("123456");
  dialog.control<IEntryField>(1322)->setText("0.10");
  EXPECT_TRUE(dialog.applyOK());
  EXPECT_EQ(Settings::seqStart(), 123456u);
  EXPECT_EQ(Settings::quietSave(), 1);
}

}  // namespace
