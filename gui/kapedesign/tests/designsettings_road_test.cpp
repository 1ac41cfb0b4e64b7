// The design window of the staged designer keeps up with the settings a
// new user changes in the parts' notebooks: a static text's new text shows
// at once, without the window being opened again. A new push button's press
// is linked with its default name; the press of a part stored with a longer
// name cannot be: the message says to rename the part, and once renamed it
// is linked.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/kapedesign/tests/designerstart.h"
#include "gui/kapedesign/tests/rpglines.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

std::string settingsPicture(const char* name) { return (fs::path(PICTURES_DIR) / name).string(); }

// A static text (the palette's third row) placed in the new project's
// window is given the text "Hello there" in its notebook.
const std::string kStaticTextSaysHello =
    "expect Untitled\nwait 3000\nclick AT 30 46 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n"
    "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n"
    "double STT000000D StaticText\nexpect Static Text Settings\n"
    "key Tab\nkey Ctrl+A\ntype Hello there\nclick OK\nexpect-not Static Text Settings\n";

// A push button (the palette's row at 244) placed in the new project's
// window, the window's parts selected; then its notebook opened on the Size
// page.
const std::string kPushButtonPlaced =
    "expect Untitled\nwait 3000\nclick AT 30 244 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n"
    "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n";
const std::string kPushButtonSizePage =
    "double PSB000000D PushButton\nexpect Push Button Settings\nclick Size\nwait 300\n";

// The design window activated and dumped.
const std::string kDesignDump = "click AT 100 8 IN designcaption\nwait 300\ndump\n";

// Ends the designer on its unsaved new project.
const std::string kExitUnsaved =
    "click WIN000000B FrameWindowCanvas\nmenu Project > Exit\nexpect Save it under a name?\nclick Do not save\n";

TEST(KapedesignDesignSettingsRoad, AStaticTextsNewTextShowsInTheDesignAtOnce) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  const testsupport::ScriptStart start = designerStart(account);
  const testsupport::ScriptRun run = testsupport::runScript(
      start, kStaticTextSaysHello + "click AT 100 8 IN designcaption\nwait 300\ndump\nshot " +
                 settingsPicture("kapedesign-statictext-changed.png") + "\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::size_t design = run.out.find("QWidget \"designframe\"");
  ASSERT_NE(design, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLabel \"\" \"Hello there\"", design), std::string::npos) << run.out.substr(design);
  EXPECT_EQ(run.out.find("QLabel \"\" \"StaticText\"", design), std::string::npos) << run.out.substr(design);
}

// The text given in the notebook is one undo entry of the design window:
// Undo shows the part's first text again, Redo the new one.
TEST(KapedesignDesignSettingsRoad, ANotebooksChangeIsUndoneAndRedoneInTheDesignWindow) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      kStaticTextSaysHello + "click AT 100 8 IN designcaption\nwait 300\nkey Ctrl+Z\nwait 300\ndump\n"
      "key Alt+Shift+Backspace\nwait 300\ndump\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_EQ(run.out.find("There is nothing to undo."), std::string::npos) << run.out;
  const std::size_t undone = run.out.find("QWidget \"designframe\"");
  ASSERT_NE(undone, std::string::npos) << run.out;
  const std::size_t redone = run.out.find("QWidget \"designframe\"", undone + 1);
  ASSERT_NE(redone, std::string::npos) << run.out;
  const std::string first = run.out.substr(undone, redone - undone);
  EXPECT_NE(first.find("QLabel \"\" \"StaticText\""), std::string::npos) << first;
  EXPECT_EQ(first.find("Hello there"), std::string::npos) << first;
  EXPECT_NE(run.out.find("QLabel \"\" \"Hello there\"", redone), std::string::npos) << run.out.substr(redone);
}

// The bitmap page's Browse... opens the file dialog with its one filter;
// the pattern offered lists the bitmaps only, a name of no file is refused
// with a message and the dialog stays, and the file chosen is the field's.
TEST(KapedesignDesignSettingsRoad, TheBitmapFileDialogTakesOnlyAFileThatExists) {
  testsupport::FreshAccount account("kapedesign-designsettings-browse");
  for (const char* name : {"logo.bmp", "notes.txt"}) std::ofstream(account.work() / name) << "x";
  const std::string logo = (account.work() / "logo.bmp").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\nclick AT 10 9 IN partslist\nwait 300\npopup CNV000000C\nmenu Settings\n"
      "expect Bitmap\nclick Bitmap\nwait 300\nclick Browse...\nexpect Bitmap File - Settings\nwait 300\ndump\nshot " +
          settingsPicture("kapedesign-bitmap-filedialog.png") +
          "\nkey Ctrl+A\ntype nosuchfile.bmp\nkey Enter\nexpect File not found.\ndump\nclick OK\nwait 300\n"
          "key Ctrl+A\ntype logo.bmp\nkey Enter\nexpect-not All files(*.*)\nclick Bitmap\nwait 300\ndump\nclick Cancel\nwait 500\n" +
          kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::size_t dialog = run.out.find("\"Bitmap File - Settings\"");
  ASSERT_NE(dialog, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QComboBox \"\" \"All files(*.*)\"", dialog), std::string::npos) << run.out;
  const std::size_t refused = run.out.find("File not found.", dialog);
  ASSERT_NE(refused, std::string::npos) << run.out;
  const std::string listed = run.out.substr(dialog, refused - dialog);
  EXPECT_NE(listed.find("- item \"logo.bmp\""), std::string::npos) << listed;
  EXPECT_EQ(listed.find("notes.txt"), std::string::npos) << listed;
  EXPECT_NE(run.out.find("\"" + logo + "\"", refused), std::string::npos) << run.out.substr(refused);
}

// A container (the palette's fourth row) given a text column through its
// columns page with the page's own choices (a centred heading) shows the
// column under its heading text in the design window, below its title.
// Its options page's "Column headings" and "Title" take each away at once.
TEST(KapedesignDesignSettingsRoad, AContainersColumnsHeadingsAndTitleShowInTheDesignAsItsPagesSay) {
  testsupport::FreshAccount account("kapedesign-designsettings-container");
  const std::string& design = kDesignDump;
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\nclick AT 30 64 IN palette\ndrag palette to glasspane AT 40 300\nwait 500\n"
      "menu Selected > Settings\nexpect Container Settings\nclick Columns\nwait 300\nclick Add after...\n"
      "expect Add a Column After\ntype Name\nclick OK\nwait 500\nclick OK\nexpect-not Container Settings\n"
      "wait 500\n" + design + "shot " + settingsPicture("kapedesign-container-column.png") + "\n"
      "popup ContainerControl\nmenu Settings\nexpect Container Settings\nclick Options\nwait 300\n"
      "click Column headings\nwait 300\nclick OK\nexpect-not Container Settings\nwait 300\n" + design +
          "popup ContainerControl\nmenu Settings\nexpect Container Settings\nclick Options\nwait 300\n"
          "click Column headings\nclick Title\nwait 300\nclick OK\nexpect-not Container Settings\nwait 300\n" +
          design + "shot " + settingsPicture("kapedesign-container-notitle.png") + "\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  std::vector<std::string> dumps;
  for (std::size_t at = run.out.find("QWidget \"designframe\""); at != std::string::npos;) {
    const std::size_t next = run.out.find("QWidget \"designframe\"", at + 1);
    dumps.push_back(run.out.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  ASSERT_EQ(dumps.size(), 3u) << run.out;
  const std::string heading = "- heading \"Name\"", title = "QLabel \"containertitle\" \"ContainerControl\"";
  const struct {
    bool heading, title;
  } shown[] = {{true, true}, {false, true}, {true, false}};
  for (std::size_t i = 0; i < dumps.size(); ++i) {
    EXPECT_EQ(dumps[i].find(heading) != std::string::npos, shown[i].heading) << i << dumps[i];
    EXPECT_EQ(dumps[i].find(title) != std::string::npos, shown[i].title) << i << dumps[i];
  }
}

// The container column dialog's Browse... offers the icon files alone and
// takes only one that exists; a name typed without its extension takes
// ".ico". Its Help asks the designer's help window.
TEST(KapedesignDesignSettingsRoad, TheColumnDialogsIconFileDialogTakesAnIconThatExists) {
  testsupport::FreshAccount account("kapedesign-designsettings-iconcolumn");
  for (const char* name : {"head.ico", "notes.txt"}) std::ofstream(account.work() / name) << "x";
  const std::string head = (account.work() / "head.ico").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\nclick AT 30 64 IN palette\ndrag palette to glasspane AT 40 300\nwait 500\n"
      "menu Selected > Settings\nexpect Container Settings\nclick Columns\nwait 300\nclick Add after...\n"
      "expect Add a Column After\nclick Icon\nwait 300\ndump\nclick Browse...\nexpect Settings - Icon File\n"
      "wait 300\ndump\nshot " + settingsPicture("kapedesign-column-iconfile.png") +
          "\nkey Ctrl+A\ntype head\nkey Enter\nexpect-not Settings - Icon File\nwait 300\ndump\nclick Cancel\n"
          "wait 300\nclick Cancel\nexpect-not Container Settings\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::size_t column = run.out.find("\"Settings - Add a Column After\"");
  const std::size_t files = run.out.find("\"Settings - Icon File\"");
  ASSERT_NE(column, std::string::npos) << run.out;
  ASSERT_NE(files, std::string::npos) << run.out;
  const std::string dialog = run.out.substr(column, files - column);
  EXPECT_NE(dialog.find("QPushButton \"\" \"Help\" enabled"), std::string::npos) << dialog;
  const std::size_t chosen = run.out.find("\"Settings - Add a Column After\"", files);
  ASSERT_NE(chosen, std::string::npos) << run.out;
  const std::string listed = run.out.substr(files, chosen - files);
  EXPECT_NE(listed.find("QComboBox \"\" \"Icon files(*.ico)\""), std::string::npos) << listed;
  EXPECT_NE(listed.find("- item \"head.ico\""), std::string::npos) << listed;
  EXPECT_EQ(listed.find("notes.txt"), std::string::npos) << listed;
  EXPECT_NE(run.out.find("\"" + head + "\"", chosen), std::string::npos) << run.out.substr(chosen);
}

// An own colour's field that is given a value beyond 255 is refused at
// once: the message comes, the focus goes back into the field with its
// text selected, and the value typed then stands, told once.
TEST(KapedesignDesignSettingsRoad, AColourFieldBeyond255IsRefusedAtOnceWithTheFocusBack) {
  testsupport::FreshAccount account("kapedesign-designsettings-colour");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\nclick AT 30 10 IN palette\ndrag palette to glasspane AT 40 300\nwait 500\n"
      "menu Selected > Settings\nexpect Entry Field Settings\nclick Colour\nwait 300\nclick Own colour\nwait 200\n"
      "key Tab\nkey Ctrl+A\ntype 300\nexpect The value is not valid\nshot " +
          settingsPicture("kapedesign-colour-refused.png") +
          "\nclick OK\nexpect-not The value is not valid\ntype 200\nkey Tab\nwait 500\n"
          "expect-not The value is not valid\ndump\nclick Cancel\nexpect-not Entry Field Settings\n" +
          kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("\"200\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\"300\""), std::string::npos) << run.out;
}

// A new title given in the window's settings shows in the design window's
// title bar only: the top of its client area stays the canvas's colour.
TEST(KapedesignDesignSettingsRoad, AWindowsNewTitleShowsInItsTitleBarOnly) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  const std::string shot = settingsPicture("kapedesign-window-title.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\npopup WIN000000B FrameWindowCanvas\nmenu Settings\nwait 1000\n"
      "click WIN000000B\nkey Tab\nkey Ctrl+A\ntype My window\nclick OK\nwait 300\n"
      "click AT 100 8 IN designcaption\nwait 300\nshot " + shot + "\n"
      "click WIN000000B My window\nmenu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const QImage picture(QString::fromStdString(shot));
  ASSERT_FALSE(picture.isNull());
  // The frame's border is 8 wide and its caption 18 high: the client area
  // starts at (8, 26). Its first rows, where the title stood, hold nothing
  // but the canvas's colour (right of the corner's selection mark).
  const QRgb canvas = picture.pixel(picture.width() / 2, picture.height() / 2);
  for (int y = 28; y < 44; ++y)
    for (int x = 20; x < 200; ++x)
      ASSERT_EQ(picture.pixel(x, y), canvas) << x << "," << y;
}

// A frame window's general page says what its text row holds: the
// window's title.
TEST(KapedesignDesignSettingsRoad, AWindowsGeneralPageLabelsItsTextAsTheTitle) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  const std::string shot = settingsPicture("kapedesign-window-general.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\npopup WIN000000B FrameWindowCanvas\nmenu Settings\nwait 1000\n"
      "dump\nshot " + shot + "\nclick Cancel\nwait 300\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("QLabel \"\" \"Title:\""), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\"Text:\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"Name:\""), std::string::npos) << run.out;
}

// A new push button's press is linked at once: the BEGACT line holds the
// button's default name in factor 1, and the program compiles without a
// warning of a shifted line.
TEST(KapedesignDesignSettingsRoad, ANewPushButtonsPressIsLinkedWithItsNameInFactor1) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  const std::string shop = (account.work() / "shop.ivg").string();
  const std::string window = "click WIN000000B FrameWindowCanvas\n";
  // The push button is the palette's fourteenth row.
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\n" + window + "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
          shop + "\nkey Enter\nexpect shop.ivg\nclick AT 30 244 IN palette\ndrag palette to glasspane AT 40 300\n"
          "wait 300\n" + window + "key Ctrl+*\nwait 300\nclick PSB000000D PushButton\nmenu Selected > Events > PRESS\n"
          "expect " + actionLine("PSB000000D", "PRESS", "WIN000000B") + "\nwait 300\nshot " +
          settingsPicture("kapedesign-press-linked.png") + "\nmenu File > Save\n"
          "menu File > Close\nwait 500\n" + window + "menu Project > Save\nexpect The project was saved\n"
          "wait 300\n" + window + "menu Project > Compile\nwait 2000\ndump\n" + window + "quit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_EQ(run.out.find("would have a name longer than 33 characters"), std::string::npos) << run.out;
  const std::string source = testsupport::readFile(account.work() / "SHOP.WZN");
  EXPECT_NE(source.find("     C     PSB000000D    BEGACT    PRESS         WIN000000B\n"), std::string::npos) << source;
  EXPECT_EQ(run.out.find("GUI0023"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("SHOP.WZN: 0 messages, highest severity 0"), std::string::npos) << run.out;
}

// A design stored by an older designer keeps its longer default names:
// the press of its push button cannot be linked, the message says to
// rename the part, and once renamed it is linked.
TEST(KapedesignDesignSettingsRoad, AStoredLongNamesPressIsLinkedOnceThePartIsRenamedAsTheMessageSays) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  for (const auto& e : fs::directory_iterator(fs::path(FIXTURES) / "olddefaults"))
    fs::copy_file(e.path(), account.work() / e.path().filename());
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account, "design", {(account.work() / "shop.ivg").string()}),
      // No design window is open: the parts list shows the new name itself.
      "expect shop.ivg\nwait 3000\nclick WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n"
      "click PUSHBUTTON000000D PushButton\nmenu Selected > Events > PRESS\n"
      "expect would have a name longer than 33 characters\ndump\nclick OK\n"
      "double PUSHBUTTON000000D PushButton\nexpect Push Button Settings\nkey Ctrl+A\ntype OKBUTTON\nkey Alt+O\n"
      "expect-not Push Button Settings\nclick OKBUTTON PushButton\nmenu Selected > Events > PRESS\n"
      "expect " + actionLine("OKBUTTON", "PRESS", "WIN000000B") + "\nmenu File > Save\nmenu File > Close\nwait 500\n"
      "click WIN000000B FrameWindowCanvas\nmenu Project > Save\nexpect The project was saved\nwait 300\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("\"The action subroutine PUSHBUTTON000000D+PRESS+WIN000000B would have a name longer than 33 "
                         "characters. Rename the part"),
            std::string::npos)
      << run.out;
  EXPECT_NE(testsupport::readFile(account.work() / "SHOP.WZN").find(actionLine("OKBUTTON", "PRESS", "WIN000000B")),
            std::string::npos);
}

// The push button is moved with the Move command while its notebook is open
// on the Size page: the fields follow the move, and OK leaves the button
// where it was moved.
TEST(KapedesignDesignSettingsRoad, APartMovedWhileItsSizePageIsOpenStaysWhereItWasMoved) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  const std::string& sizePage = kPushButtonSizePage;
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      kPushButtonPlaced + sizePage + "dump\nclick PSB000000D PushButton\nmenu Selected > Move\n"
          "key Right\nkey Right\nkey Right\nkey Down\nkey Enter\nwait 300\nclick Size\nwait 300\ndump\n"
          "shot " + settingsPicture("kapedesign-sizepage-moved.png") + "\nclick OK\nexpect-not Push Button Settings\n" +
          sizePage + "dump\nclick Cancel\nexpect-not Push Button Settings\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The four fields of each dump: left, bottom, width, height.
  std::vector<std::string> shown;
  for (std::size_t at = run.out.find("\"Size\" current"); at != std::string::npos;) {
    at = run.out.rfind("QLabel \"\" \"Left:\"", at);
    ASSERT_NE(at, std::string::npos) << run.out;
    std::string fields;
    std::size_t f = at;
    for (int i = 0; i < 4; ++i) {
      f = run.out.find("QLineEdit \"\" \"", f) + 14;
      fields += (i ? " " : "") + run.out.substr(f, run.out.find('"', f) - f);
    }
    shown.push_back(fields);
    at = run.out.find("\"Size\" current", run.out.find("QMainWindow", f));
  }
  ASSERT_EQ(shown.size(), 3u) << run.out;
  EXPECT_EQ(shown[0], "40 70 130 30");
  EXPECT_EQ(shown[1], "43 69 130 30") << "the fields follow the move";
  EXPECT_EQ(shown[2], "43 69 130 30") << "OK leaves the part where it was moved";
}

// A width typed on the push button's Size page resizes the button in the
// design window at once, the notebook still open; Cancel takes it back.
TEST(KapedesignDesignSettingsRoad, AWidthTypedOnTheSizePageResizesThePartAtOnce) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  const std::string& design = kDesignDump;
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      kPushButtonPlaced + kPushButtonSizePage + "key Tab\nkey Tab\nkey Ctrl+A\ntype 300\nwait 300\nshot " +
          settingsPicture("kapedesign-sizepage-typed.png") + "\n" + design +
          "expect Push Button Settings\nclick Cancel\nexpect-not Push Button Settings\n" + design + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The push button of each design window dump: typed, then cancelled.
  std::vector<std::string> buttons;
  for (std::size_t at = run.out.find("QWidget \"designframe\""); at != std::string::npos;
       at = run.out.find("QWidget \"designframe\"", at + 1)) {
    const std::size_t button = run.out.find("QPushButton \"\" \"PushButton\" enabled ", at);
    ASSERT_NE(button, std::string::npos) << run.out;
    buttons.push_back(run.out.substr(button, run.out.find('\n', button) - button));
  }
  ASSERT_EQ(buttons.size(), 2u) << run.out;
  EXPECT_NE(buttons[0].find(" 300x30"), std::string::npos) << buttons[0] << ": resized while the notebook is open";
  EXPECT_NE(buttons[1].find(" 130x30"), std::string::npos) << buttons[1] << ": Cancel takes it back";
}

// In single-notebook mode (the profile's "Single notebook") the open
// notebook is asked to close before another one opens: its pages applied,
// it closes and the next part's notebook takes its place; a page that
// refuses keeps it open and no second notebook opens. Without the mode both
// stay open.
TEST(KapedesignDesignSettingsRoad, OneNotebookAtATimeInSingleNotebookMode) {
  const std::string staticTextOpen =
      "expect Untitled\nwait 3000\nclick AT 30 46 IN palette\ndrag palette to glasspane AT 40 300\nwait 300\n"
      "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n"
      "double STT000000D StaticText\nexpect Static Text Settings\n";
  const std::string windowOpen = "popup WIN000000B FrameWindowCanvas\nmenu Settings\n";
  struct Case {
    const char* name;
    bool single;
    std::string script;
  } cases[] = {
      {"replaced", true,
       staticTextOpen + windowOpen + "expect Frame Window Settings\nexpect-not Static Text Settings\n" + kExitUnsaved},
      {"both", false,
       staticTextOpen + windowOpen + "expect Frame Window Settings\nexpect Static Text Settings\n" + kExitUnsaved},
      // The static text's name is refused: its notebook stays, the window's
      // does not open; once the name is good again the designer ends.
      {"refused", true,
       staticTextOpen + "key Ctrl+A\ntype 1 bad\n" + windowOpen +
           "expect The name must be 1 to 10\nkey Enter\nwait 500\nexpect Static Text Settings\n"
           "expect-not Frame Window Settings\nclick 1 bad\nkey Ctrl+A\ntype STT000000D\n" + kExitUnsaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::FreshAccount account("kapedesign-singlenotebook-road");
    const fs::path profile = account.home() / ".config" / "ostrin" / "designer.ini";
    fs::create_directories(profile.parent_path());
    std::ofstream(profile) << "Single notebook=" << (c.single ? 1 : 0) << "\n";
    const testsupport::ScriptRun run = testsupport::runScript(designerStart(account, c.name), c.script);
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  }
}

// A text typed over a part changes the saved project; the same text
// committed again leaves it as saved: the designer ends without asking.
TEST(KapedesignDesignSettingsRoad, ATextCommittedUnchangedLeavesTheProjectSaved) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "changed" : "unchanged");
    testsupport::FreshAccount account("kapedesign-intextedit-road");
    const std::string window = "click WIN000000B FrameWindowCanvas\n";
    const std::string script =
        "expect Untitled\nwait 3000\n" + window + "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " +
        (account.work() / "shop.ivg").string() + "\nkey Enter\nexpect shop.ivg\nclick AT 30 46 IN palette\n"
        "drag palette to glasspane AT 40 300\nwait 300\n" + window + "menu Project > Save\n"
        "expect The project was saved\nwait 300\nclick AT 45 305 IN glasspane\nkey Alt+Enter\nwait 300\n" +
        (typed ? "type Hi\n" : "") + "key Enter\nwait 300\n" + window + "menu Project > Exit\n" +
        (typed ? "expect The project has changed. Save the changes?\nclick Do not save\n" : "");
    const testsupport::ScriptRun run = testsupport::runScript(designerStart(account), script);
    EXPECT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  }
}

}  // namespace

namespace {

// The grid settings dialog from the Options menu: its information line
// tells what the control under the pointer sets; Esc leaves it.
TEST(KapedesignDesignSettingsRoad, TheGridDialogsLineTellsWhatTheControlUnderThePointerSets) {
  testsupport::FreshAccount account("kapedesign-griddialog-road");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\nclick WIN000000B FrameWindowCanvas\nmenu Options > Grid settings...\n"
      "expect Dots\nhover Lines\nexpect The grid is drawn as lines\nhover Snap parts to the grid\n"
      "expect Parts that are moved or sized snap to the grid\nshot " + settingsPicture("kapedesign-griddialog.png") +
      "\nkey Escape\nexpect-not Parts that are moved or sized snap to the grid\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
}

}  // namespace

// A DDE client (the palette's row 26) placed in the new project's window:
// a text copied from its application field and pasted into its item list
// with Shift+Insert opens the add dialog holding the text as the item.
TEST(KapedesignDesignSettingsRoad, AnItemPastedIntoTheDdeClientsListStartsWithTheText) {
  testsupport::FreshAccount account("kapedesign-designsettings-road");
  std::string toDdeClient;
  for (int i = 0; i < 25; ++i) toDdeClient += "key Down\n";
  const std::string pasted = settingsPicture("kapedesign-ddeclient-pasted-item.png");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3000\nclick AT 30 10 IN palette\n" + toDdeClient +
          "expect DDEClient\ndrag palette to glasspane AT 40 300\nwait 300\n"
          "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n"
          "double DDE000000D\nexpect DDE Client Settings\nclick Options\nwait 300\n"
          // A name field takes the text, which is copied and deleted.
          "key Tab\ntype UNITPRICE\nkey Ctrl+A\nkey Ctrl+C\nkey Delete\nexpect-not UNITPRICE\n"
          // On to the item list.
          "key Tab\nkey Shift+Insert\nexpect Add a DDE Item - Settings\nexpect UNITPRICE\nwait 300\n"
          "dump\nshot " + pasted + "\nclick Cancel\nexpect-not Add a DDE Item - Settings\n"
          "click Cancel\nexpect-not DDE Client Settings\n" + kExitUnsaved);
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::size_t dialog = run.out.find("Add a DDE Item - Settings");
  ASSERT_NE(dialog, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"UNITPRICE\"", dialog), std::string::npos) << run.out.substr(dialog);
  EXPECT_FALSE(QImage(QString::fromStdString(pasted)).isNull());
}
