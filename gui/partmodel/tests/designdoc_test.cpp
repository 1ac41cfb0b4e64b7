// designdoc's part commands from the command line, in a fresh account.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::runScript;

namespace {

// Built from a macro of the build, so it does not depend on the current directory.
const fs::path kFixtures = fs::path(PARTMODEL_SOURCE_DIR) / "tests" / "fixtures";

// Returns the exit status and both output streams, so a test can check the messages on standard
// error apart from the results.
testsupport::ScriptRun designdoc(const FreshAccount& account, std::vector<std::string> args) {
  return runScript(account.start(DESIGNDOC, std::move(args)), "");
}

// copy_file does not overwrite by default and throws when the target exists, so a test copies each
// fixture once into its account.
void copyFixture(const FreshAccount& account, const char* name) {
  fs::copy_file(kFixtures / name, account.work() / name);
}

TEST(DesignDocCommands, AttributeTextOfEveryPartInDocumentOrder) {
  FreshAccount account("designdoc");
  copyFixture(account, "controls.odf");
  const testsupport::ScriptRun run = designdoc(account, {"attrtext", "controls.odf"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines;
  std::string line;
  // A line is stored when its line end is reached. Text after the last line end would not be
  // counted, so the count below also shows that the last line is ended.
  for (char c : run.out) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // An assertion that stops the test, because the lines are indexed below.
  ASSERT_EQ(lines.size(), 34u) << "the window and its 33 parts, one line each";
  // Compares the first 44 characters, from the name to the width of 560. The rest of the line is
  // left unchecked.
  EXPECT_EQ(lines[0].substr(0, 44), "Controls1 Controls1 1000 600 393217 0 0 560 ");
  EXPECT_EQ(lines[1].substr(0, 19), "MenuBar1 Controls1 ") << "a window's children follow it, first to last";
  EXPECT_EQ(lines[2].substr(0, 15), "File Controls1 ") << "and each child's own children follow it";
  // The seventh part in document order; its place depends on the window's child order in the
  // fixture.
  const std::string customer = lines[6];
  EXPECT_EQ(customer.substr(0, 36), "Customer1 Controls1 1006 600 393216 ");
  EXPECT_NE(customer.find("%&ACME &# Sons&% "), std::string::npos) << customer;
  EXPECT_NE(customer.find("1 Change 0 ChangeCustomer1 -1 "), std::string::npos) << "no open document numbers it";
}

TEST(DesignDocCommands, DumpShowsEveryAttributeOneLineEach) {
  FreshAccount account("designdoc");
  copyFixture(account, "controls.odf");
  const testsupport::ScriptRun run = designdoc(account, {"dump", "controls.odf"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The dump must begin with the window's class at depth 0, followed by its attributes two blanks
  // in, the layout version first.
  EXPECT_EQ(run.out.rfind("KAPESFrameWindow\n  MinorVersion=00060000\n  Width=560\n", 0), 0u) << run.out.substr(0, 200);
  // The line end and two blanks in front fix the depth: the class is that of a direct child of the
  // window.
  EXPECT_NE(run.out.find("\n  KAPESMultiLineEdit\n"), std::string::npos);
  // The doubled backslash stands for one backslash and an "n" in the output, which is what oneLine
  // makes of a line end.
  EXPECT_NE(run.out.find("    Text=Notes\\nsecond line\n"), std::string::npos) << "a line end inside a value is escaped";
  // An attribute without a value still gets its line, with nothing after the equals sign.
  EXPECT_NE(run.out.find("    FileName=\n"), std::string::npos);
  EXPECT_NE(run.out.find("\n  IconFilePath=\n"), std::string::npos) << "the frame's own field follows its children";
}

TEST(DesignDocCommands, RenderDrawsTheWindowWithItsControls) {
  FreshAccount account("designdoc");
  copyFixture(account, "controls.odf");
  const testsupport::ScriptRun run = designdoc(account, {"render", "controls.odf", "Controls1", "controls.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The picture is read back from the file, so the PNG writing is tested along with the drawing.
  QImage image(QString::fromStdString((account.work() / "controls.png").string()));
  ASSERT_FALSE(image.isNull());
  // The picture has the size of the design's frame, 560 wide. The pixel positions below rely on
  // that.
  EXPECT_EQ(image.width(), 560);
  EXPECT_EQ(image.height(), 420);
  // The progress bar is drawn full: right of its middle as left of it, in
  // the bar's colour, not the window's.
  const QColor left = image.pixelColor(180, 420 - 184 - 10);
  // Picture rows count down from the top while the design's y counts up, so the height is
  // subtracted from: 420 - 184 - 10 is row 226.
  const QColor right = image.pixelColor(300, 420 - 184 - 10);
  EXPECT_EQ(left, right);
  // Equal colours left and right would also come from a bar not drawn at all, so the colour itself
  // is checked too.
  EXPECT_EQ(left, QColor(0x35, 0x99, 0xD9));
  // The entry field's background colour area, a light yellow.
  EXPECT_EQ(image.pixelColor(240, 50), QColor(0xFF, 0xFF, 0xC0));
  // Each test hands over the same directory, so each picture needs a file name of its own.
  testsupport::keepPicture(account.work() / "controls.png", fs::path(DESIGNDOC).parent_path(), "designdoc_controls.png");
}

// Share of the pixels in a rectangle of the picture that are light
// (grey above 160) and whether any is dark (grey below 100).
struct Lightness {
  // A fraction from 0 to 1, not a count, so rectangles of different sizes can be held to one
  // limit.
  double lightShare = 0;
  bool anyDark = false;
};
// The rectangle must not be empty, since its area is the divisor, and must lie inside the picture.
// bottom() and right() are the last row and column within it, hence the <=: a top of 155 and a
// height of 17 covers rows 155 to 171.
Lightness lightnessOf(const QImage& image, const QRect& r) {
  Lightness l;
  long light = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      // A grey from 100 to 160 counts as neither light nor dark, so the soft edges of drawn
      // letters do not decide the result.
      const int grey = qGray(image.pixel(x, y));
      light += grey > 160;
      l.anyDark = l.anyDark || grey < 100;
    }
  l.lightShare = double(light) / double(r.width() * r.height());
  return l;
}

// A calendar of a part-definition text, all its fields left at "D", keeps
// its 17 colour areas default, so it is drawn as a new calendar is: dark
// title text and grid on the window's light background, not all black.
TEST(DesignDocCommands, RenderDrawsTheCalendarOfAPartDefinitionInItsDefaultColours) {
  FreshAccount account("designdoc");
  copyFixture(account, "everypart.def");
  // render reads design files, so the definition is converted first.
  ASSERT_EQ(designdoc(account, {"convert", "everypart.def", "every.odf", "--binary"}).status, 0);
  const testsupport::ScriptRun dump = designdoc(account, {"dump", "every.odf"});
  // The heading's place is the starting point of the search below, so an equal line of an earlier
  // part cannot satisfy it.
  const std::size_t at = dump.out.find("\n  KAPESCalendar\n");
  ASSERT_NE(at, std::string::npos);
  // One value here and 16 from the loop make the 17.
  std::string defaults = "ColorAreas=FFFFFFFF";
  for (int k = 1; k < 17; ++k) defaults += " FFFFFFFF";
  EXPECT_NE(dump.out.find("    " + defaults + "\n", at), std::string::npos) << dump.out.substr(at, 400);
  // The graph of such a text keeps its 8 areas default too.
  const std::size_t graph = dump.out.find("\n  KAPESGraph\n");
  // The line looked for ends after eight values, so a calendar's line of 17 does not match it.
  ASSERT_NE(graph, std::string::npos);
  EXPECT_NE(dump.out.find("ColorAreas=FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF\n", graph),
            std::string::npos);

  const testsupport::ScriptRun run = designdoc(account, {"render", "every.odf", "Every part", "every.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  QImage image(QString::fromStdString((account.work() / "every.png").string()));
  // The size must be exact, because the rectangles below are fixed positions in a picture of 500
  // by 400.
  ASSERT_EQ(image.size(), QSize(500, 400));
  // The calendar, 350 by 250, stands in the frame's bottom left corner.
  const int top = 400 - 250;
  // With top at 150, the title line covers rows 155 to 171, the weekday names 182 to 198 and the
  // day squares 210 to 329.
  for (const auto& [name, r] : {std::pair<const char*, QRect>{"title line", QRect(60, top + 5, 240, 17)},
                                {"weekday names", QRect(10, top + 32, 320, 17)},
                                {"day squares", QRect(110, top + 60, 220, 120)}}) {
    SCOPED_TRACE(name);
    const Lightness l = lightnessOf(image, r);
    // The two checks work together: a calendar drawn all black fails the share of light pixels,
    // and one with nothing drawn in it fails the search for a dark one.
    EXPECT_GT(l.lightShare, 0.6) << "the background is the window's light colour";
    EXPECT_TRUE(l.anyDark) << "text and lines are drawn in the dark foreground";
  }
  testsupport::keepPicture(account.work() / "every.png", fs::path(DESIGNDOC).parent_path(), "designdoc_everypart.png");
}

// The status bar's panes, set in the text form of the design, show as the
// window is drawn: a line at each pane's right edge (half and three
// quarters of the 560 wide frame), none where no pane ends.
TEST(DesignDocCommands, RenderDrawsTheStatusBarsPanes) {
  FreshAccount account("designdoc");
  copyFixture(account, "controls.odf");
  // The text form is made so that single values can be changed by replacing a piece of text.
  ASSERT_EQ(designdoc(account, {"convert", "controls.odf", "text.odf", "--text"}).status, 0);
  std::string text = testsupport::detail::slurp(account.work() / "text.odf");
  // Pane widths are shares of 10000: 5000 of the 560 pixels is 280, and 2500 more adds 140, which
  // puts the second edge at 420. The 50 is no width but ends the list.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"Pane1=10000", "Pane1=5000"},
                                 {"Pane2=0", "Pane2=2500"}, {"Pane3=0", "Pane3=50"}}) {
    // The search takes the first place where the text occurs. A missing one stops the test here,
    // as replace would throw on it.
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  // Binary mode keeps the file's carriage returns and line feeds as they are. The stream is a
  // temporary, closed at the end of this statement, so the file is complete before the program
  // reads it.
  std::ofstream(account.work() / "panes.odf", std::ios::binary) << text;
  const testsupport::ScriptRun run = designdoc(account, {"render", "panes.odf", "Controls1", "panes.png"});
  ASSERT_EQ(run.status, 0) << run.err;
  QImage image(QString::fromStdString((account.work() / "panes.png").string()));
  ASSERT_FALSE(image.isNull());
  const int row = image.height() - 11;  // inside the 22 high status bar along the bottom
  // Column 350 lies between the two pane edges, so it shows the bar's plain background for the
  // three comparisons below.
  const QColor plain = image.pixelColor(350, row);
  EXPECT_NE(image.pixelColor(280, row), plain) << "the first pane ends at 280";
  EXPECT_NE(image.pixelColor(420, row), plain) << "the second at 420";
  EXPECT_EQ(image.pixelColor(490, row), plain) << "a code below 100 ends the panes";
  testsupport::keepPicture(account.work() / "panes.png", fs::path(DESIGNDOC).parent_path(), "designdoc_panes.png");
}

// The subfile's style word, set in the text form of the design, gives its
// look as the window is drawn: with every record button shown, the strip
// of buttons stands along the subfile's right edge.
TEST(DesignDocCommands, RenderDrawsTheSubfileInTheLookOfItsStyleWord) {
  FreshAccount account("designdoc");
  copyFixture(account, "controls.odf");
  ASSERT_EQ(designdoc(account, {"convert", "controls.odf", "text.odf", "--text"}).status, 0);
  std::string text = testsupport::detail::slurp(account.work() / "text.odf");
  // The fixture is older than the style word, so the value found here is the default that the
  // reader filled in.
  const std::string from = "SubfileStyles=00000069";
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << "a subfile stored before its style word reads back with the default one";
  // Just this value differs between the two designs, so a difference between the pictures comes
  // from the style word.
  text.replace(at, from.size(), "SubfileStyles=0003f3e9");
  std::ofstream(account.work() / "buttons.odf", std::ios::binary) << text;
  // The unchanged design is drawn as well, as the picture to compare with. Each picture is named
  // after its design, which gives "controls.odf.png" and "buttons.odf.png".
  for (const char* file : {"controls.odf", "buttons.odf"}) {
    const testsupport::ScriptRun run = designdoc(account, {"render", file, "Controls1", std::string(file) + ".png"});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  const QImage plain(QString::fromStdString((account.work() / "controls.odf.png").string()));
  const QImage styled(QString::fromStdString((account.work() / "buttons.odf.png").string()));
  ASSERT_FALSE(plain.isNull());
  ASSERT_FALSE(styled.isNull());
  // The subfile stands at x 340 to 520, y 245 to 345 (y down); its
  // buttons' strip at its right edge.
  int differing = 0;
  // Column 506 is 14 pixels inside the subfile's right edge. Every second row from 250 to 338 is
  // compared, 45 in all, and more than 10 must differ, so a few stray pixels are not enough.
  for (int y = 250; y < 340; y += 2)
    if (plain.pixelColor(506, y) != styled.pixelColor(506, y)) ++differing;
  EXPECT_GT(differing, 10) << "the record buttons are drawn";
  // One point well away from the subfile, as a sign that the window around it did not change.
  EXPECT_EQ(plain.pixelColor(100, 100), styled.pixelColor(100, 100)) << "the rest of the window is the same";
  testsupport::keepPicture(account.work() / "buttons.odf.png", fs::path(DESIGNDOC).parent_path(),
                           "designdoc_subfile_buttons.png");
}

TEST(DesignDocCommands, BothFormsOfADesignFileShowTheSameParts) {
  FreshAccount account("designdoc");
  copyFixture(account, "controls.odf");
  // A chain in which each file is made from the one before, so the second text has been through
  // the binary form.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"convert", "controls.odf", "first.odf", "--text"},
        std::vector<std::string>{"convert", "first.odf", "binary.odf", "--binary"},
        std::vector<std::string>{"convert", "binary.odf", "second.odf", "--text"}}) {
    // The assertion stops the chain at the first failing step and names its input.
    const testsupport::ScriptRun run = designdoc(account, args);
    ASSERT_EQ(run.status, 0) << args[1] << ": " << run.err;
  }
  const std::string first = testsupport::detail::slurp(account.work() / "first.odf");
  EXPECT_EQ(testsupport::detail::slurp(account.work() / "second.odf"), first) << "text, binary and back";
  const testsupport::ScriptRun text = designdoc(account, {"dump", "first.odf"});
  const testsupport::ScriptRun binary = designdoc(account, {"dump", "binary.odf"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(binary.out, text.out);
  // The original has the window as its root, while the converted files have a design file object.
  // topParts finds the same window in both, so the dumps can be compared directly.
  const testsupport::ScriptRun original = designdoc(account, {"dump", "controls.odf"});
  EXPECT_EQ(original.out, text.out) << "the window put into a document keeps every attribute";
}

TEST(DesignDocCommands, FailuresAreReportedWithoutOutput) {
  FreshAccount account("designdoc");
  copyFixture(account, "controls.odf");
  const std::string whole = testsupport::detail::slurp(account.work() / "controls.odf");
  {
    // The inner block closes the stream and so writes the file out before the program is run on
    // it.
    std::ofstream cut(account.work() / "cut.odf", std::ios::binary);
    cut << whole.substr(0, whole.size() / 2);
  }
  // An empty message is found in any text, so such a row checks the status alone.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // Status 1 stands for a run that failed and gave a message, 2 for arguments that are missing or
  // a command that does not exist.
  const Case cases[] = {
      {{"render", "controls.odf", "NoSuchWindow", "out.png"}, 1, "no window named \"NoSuchWindow\""},
      {{"dump", "missing.odf"}, 1, "missing.odf"},
      {{"dump", "cut.odf"}, 1, "cut.odf: the design file cannot be read"},
      {{"dump"}, 2, ""},
      {{"frobnicate"}, 2, "no command \"frobnicate\""},
  };
  for (const Case& c : cases) {
    // The trace names the command and its first argument, if there is one, because the rows share
    // the checks below.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const testsupport::ScriptRun run = designdoc(account, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The window is looked up before a picture is written, so an unknown name leaves no file behind.
  EXPECT_FALSE(fs::exists(account.work() / "out.png"));
  // Help is a successful run and goes to standard output, unlike the messages above.
  const testsupport::ScriptRun help = designdoc(account, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"dump FILE", "attrtext FILE", "render FILE WINDOW OUT.png"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

}  // namespace
