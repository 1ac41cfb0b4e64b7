// The parts palette and catalog of the staged designer as a new user meets
// them on a fresh account: the Options menu places the palette, a non-GUI
// project hides it without forgetting where it was, and the next start
// shows it again; the entries show their parts' pictures, the information
// areas name the entry under the pointer, and each catalog page holds the
// parts of its kind.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string palettePicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// The main window takes the menus again through its parts list.
const std::string kBack = "click WIN000000B FrameWindowCanvas\n";

std::string storedLine(testsupport::FreshAccount& account, const std::string& key) {
  const std::string ini = testsupport::readFile(account.home() / ".config/ostrin/designer.ini");
  const std::size_t at = ini.find("\n" + key + "=");
  return at == std::string::npos ? "" : ini.substr(at + 1, ini.find('\n', at + 1) - at - 1);
}

// Whether some pixel of the palette's first row at the main window's left
// is one the test looks for.
template <typename Pixel>
bool firstRowHas(const std::string& picture, Pixel wanted) {
  const QImage shot(QString::fromStdString(picture));
  if (shot.isNull()) return false;
  for (int y = 48; y < 64; ++y)
    for (int x = 20; x < 45; ++x)
      if (wanted(shot.pixelColor(x, y))) return true;
  return false;
}

// The docked palette shows its first entry in colour.
bool paletteShownIn(const std::string& picture) {
  return firstRowHas(picture, [](const QColor& c) { return c != QColor(Qt::white) && c.saturation() > 80; });
}

// The first entry shows a picture with the dark lines of its part, not a
// plain square.
bool firstEntryHasPicture(const std::string& picture) {
  return firstRowHas(picture, [](const QColor& c) { return c.value() < 60; });
}

TEST(KapedesignPaletteRoad, ANonGuiProjectHidesThePaletteAndTheNextStartShowsItAgain) {
  testsupport::FreshAccount account("kapedesign-palette-road");
  const std::string hidden = palettePicture("kapedesign-palette-nongui.png");
  const testsupport::ScriptRun first = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\n" + kBack +
          "menu Project > New non-GUI\nwait 2000\nmenu File > Save\nmenu File > Close\nwait 1000\n"
          "menu Options\ndump\nkey Escape\nshot " + hidden + "\n"
          "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(first, 0), "") << first.err << first.out;
  // In a non-GUI project the palette's placement cannot be chosen, and it is hidden.
  EXPECT_NE(first.out.find("- menu \"Parts palette\" disabled"), std::string::npos) << first.out;
  EXPECT_FALSE(paletteShownIn(hidden));
  EXPECT_NE(storedLine(account, "Palette view"), "Palette view=0");

  // The next start shows the palette docked, and the Options menu moves it
  // into the catalog, floats it, and docks it again.
  const std::string docked = palettePicture("kapedesign-palette-docked.png");
  const testsupport::ScriptRun second = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\n" + kBack + "shot " + docked + "\n"
          "menu Options > Parts palette\ndump\nkey Escape\nkey Escape\n"
          "menu Options > Parts palette > In the parts catalog\nexpect Parts catalog\n"
          "shot " + palettePicture("kapedesign-palette-catalog.png") + "\n" + kBack +
          "menu Options > Parts palette > Floating\nwait 500\n" + kBack +
          "menu Options > Parts palette\ndump\nkey Escape\nkey Escape\n" +
          kBack + "menu Options > Parts palette > Docked at the right\nwait 500\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(second, 0), "") << second.err << second.out;
  EXPECT_TRUE(paletteShownIn(docked));
  EXPECT_NE(second.out.find("- menu \"Docked at the left\" checked"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("- menu \"Floating\" checked"), std::string::npos) << second.out;
  EXPECT_EQ(storedLine(account, "Palette view"), "Palette view=5");
}

// Every palette-view button of the floating palette lies inside its narrow
// frame: Hide there hides the palette, and the Options menu says so.
TEST(KapedesignPaletteRoad, TheFloatingPalettesHideButtonHidesIt) {
  testsupport::FreshAccount account("kapedesign-palette-hide");
  const std::string floating = palettePicture("kapedesign-palette-floating.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account), "expect Untitled\nwait 3000\n" + kBack +
                                  "menu Options > Parts palette > Floating\nexpect Sticky\nshot " + floating +
                                  "\nclick Hide\nexpect-not Sticky\n" + kBack +
                                  "menu Options > Parts palette\ndump\nkey Escape\nkey Escape\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("- menu \"Hidden\" checked"), std::string::npos) << run.out;
}

// The palette's rows shown in the picture, each entry's picture as its
// pixels: no two entries look alike.
int alikeRows(const std::string& picture) {
  const QImage shot(QString::fromStdString(picture));
  std::vector<std::vector<QRgb>> rows;
  for (int top = 48; top + 16 <= 390; top += 18) {
    std::vector<QRgb> pixels;
    for (int y = top; y < top + 16; ++y)
      for (int x = 20; x < 45; ++x) pixels.push_back(shot.pixel(x, y));
    rows.push_back(pixels);
  }
  int alike = 0;
  for (std::size_t a = 0; a < rows.size(); ++a)
    for (std::size_t b = a + 1; b < rows.size(); ++b) alike += rows[a] == rows[b] ? 1 : 0;
  return alike;
}

TEST(KapedesignPaletteRoad, EntriesShowTheirPicturesAndThePointersEntryIsNamed) {
  testsupport::FreshAccount account("kapedesign-palette-road");
  const std::string docked = palettePicture("kapedesign-palette-pictures.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\n" + kBack +
          // The fourteenth row of the palette, and an entry of the catalog.
          "hover AT 30 244 IN palette\nexpect PushButton\nwait 1000\ndump\nshot " + docked + "\n"
          // The progress bar's entry, whose part shares the push button's letters.
          "hover AT 30 118 IN palette\nexpect ProgressBar\nwait 1000\ndump\n"
          "menu Options > Parts palette > In the parts catalog\nexpect Parts catalog\ndump\n"
          "click Controls\nhover Graph\nwait 300\ndump\n"
          "shot " + palettePicture("kapedesign-palette-catalogpage.png") + "\n"
          // The frame's buttons tell their commands; the help of a catalog
          // page goes with the catalog.
          "hover Float\nwait 1000\ndump\nclick Graph\nkey F1\nexpect GUI Designer Help - The parts catalog\n" +
          kBack + "menu Options > Parts palette > Docked at the left\nwait 500\n"
          "expect-not GUI Designer Help - The parts catalog\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_TRUE(firstEntryHasPicture(docked));
  EXPECT_EQ(alikeRows(docked), 0);
  // The pointer resting on an entry shows its part type's name as the
  // entry's fly-over text.
  EXPECT_NE(run.out.find("QTipLabel \"qtooltip_label\" \"PushButton\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QTipLabel \"qtooltip_label\" \"ProgressBar\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLabel \"cataloginfo\" \"Graph\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QTipLabel \"qtooltip_label\" \"Parts palette floating\""), std::string::npos) << run.out;
  // Each page holds its kind of parts: the captions and entry fields first,
  // then the controls.
  const std::size_t first = run.out.find("- tab \"Basic text\" current");
  const std::size_t controls = run.out.find("- tab \"Controls\" current");
  ASSERT_NE(first, std::string::npos) << run.out;
  ASSERT_NE(controls, std::string::npos) << run.out;
  const std::string firstPage = run.out.substr(0, first);
  const std::string controlsPage = run.out.substr(first, controls - first);
  for (const char* item : {"- item \"EntryField\" row 0", "- item \"MultiLineEdit\"", "- item \"StaticText\""})
    EXPECT_NE(firstPage.find(item), std::string::npos) << firstPage;
  EXPECT_EQ(firstPage.find("- item \"PushButton\""), std::string::npos) << firstPage;
  EXPECT_NE(controlsPage.find("- item \"Graph\""), std::string::npos) << controlsPage;
  EXPECT_EQ(controlsPage.find("- item \"EntryField\""), std::string::npos) << controlsPage;
}

}  // namespace

namespace {

// Parts kept as a catalog entry: Browse lists the icon files; the form
// tells in its foot line what the control under the pointer does; Add
// saves the part file and makes the entry, which the profile keeps.
TEST(KapedesignPaletteRoad, ASelectedPartIsSavedAsACatalogEntry) {
  testsupport::FreshAccount account("kapedesign-addcatalog-road");
  testsupport::ScriptStart start = designerStart(account);
  const fs::path product = account.path() / "product";
  fs::create_directories(product);
  start.environment.push_back({"TOLQADIR", product.string()});
  const std::string shot = palettePicture("kapedesign-add-to-catalog.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      start,
      "expect Untitled\nwait 3000\nclick AT 30 244 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n" +
          kBack + "key Ctrl+*\nwait 300\nclick PSB000000D PushButton\n"
          "menu Selected > Save as part file\nexpect Add to Catalog\ntype Order button\n"
          "click Browse...\nexpect Icon files(*.ico)\nclick Cancel\nexpect-not Icon files(*.ico)\n"
          "hover Add\nexpect Save the selected parts and add the entry\nshot " + shot + "\nclick Add\n"
          "expect-not Add to Catalog\n" + kBack +
          "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_TRUE(fs::exists(product / "CTRL" / "ORDERBUT.ODF"));
  EXPECT_NE(testsupport::readFile(account.home() / ".config/ostrin/designer.ini").find("ORDERBUT.ODF"),
            std::string::npos);
}

}  // namespace

namespace {

// A non-GUI project opened from the recent projects hides the palette, as
// the New and Open commands' projects do; a GUI project shows it again.
TEST(KapedesignPaletteRoad, ANonGuiProjectOpenedFromTheRecentListHidesThePalette) {
  testsupport::FreshAccount account("kapedesign-palette-recent-road");
  const std::string project = (account.work() / "batch.ivg").string();
  const std::string shown = palettePicture("kapedesign-palette-recent-gui.png");
  const std::string hidden = palettePicture("kapedesign-palette-recent-nongui.png");
  // A non-GUI project has no window item: the list's empty area takes the click.
  const std::string list = "click AT 300 200 IN partslist\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\n" + kBack +
          "menu Project > New non-GUI\nwait 2000\nmenu File > Close\nwait 500\n" + list +
          "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + project + "\nkey Enter\n"
          "expect batch.ivg\n" + list + "menu Project > New\nwait 2000\n" + kBack + "shot " + shown + "\n" +
          "menu Project > 1 " + project + "\nwait 2000\n" + list + "shot " + hidden + "\n"
          "menu Project > Exit\nwait 500\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_TRUE(paletteShownIn(shown));
  EXPECT_FALSE(paletteShownIn(hidden));
}

}  // namespace
