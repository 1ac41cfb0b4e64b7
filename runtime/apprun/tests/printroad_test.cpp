// The roads of a generated application's printing and dialogs: the staged
// stand-in program started as the component PRINTS in a fresh account, its
// windows driven by the script player: the print preview of the frame and
// its print into a PDF document, the printer dialog, the selection box and
// a defined message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QImage>

#include "platform/testsupport/pictures.h"
#include "platform/testsupport/scriptrun.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

using testsupport::commandOutput;

class PrintRoad : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", program_);
    fs::create_symlink(fs::path(STAGE_DIR) / "lib" / "libguilang.so", account_.work() / "libPRINTS.so");
    for (const char* file : {"PRINTS.DUV", "PRINTS.act", "PRINTS.txm"})
      fs::copy_file(fs::path(FIXTURES) / file, account_.work() / file);
  }
  testsupport::ScriptRun run(const std::string& script) {
    auto start = account_.start(program_.string());
    start.timeoutSeconds = 90;
    return testsupport::runScript(start, script);
  }
  fs::path besideTests() const { return fs::read_symlink("/proc/self/exe").parent_path(); }

  testsupport::FreshAccount account_{"printroad"};
  fs::path program_ = account_.work() / "PRINTS";
};

// Standard output without the routed events' lines.
std::string withoutEvents(const std::string& out) {
  std::string kept;
  std::size_t at = 0;
  while (at < out.size()) {
    std::size_t end = out.find('\n', at);
    end = end == std::string::npos ? out.size() : end + 1;
    if (out.compare(at, 6, "EVENT ") != 0) kept += out.substr(at, end - at);
    at = end;
  }
  return kept;
}

// The pages of a PDF document as its page objects count them.
int pdfPages(const fs::path& pdf) {
  const std::string bytes = testsupport::readFile(pdf);
  int pages = 0;
  for (std::size_t at = 0; (at = bytes.find("/Type /Page", at)) != std::string::npos; at += 11)
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

}  // namespace

TEST_F(PrintRoad, PreviewShowsTheFrameAndPrintsItAsOnePage) {
  const fs::path work = account_.work();
  const auto r = run("click Preview\n"
                     "expect Print Preview.\n"
                     "shot " + (work / "preview.png").string() + "\n"
                     "menu File > Print\n"
                     "menu File > Percentages > 50%\n"
                     "shot " + (work / "half.png").string() + "\n"
                     "menu File > Print\n"
                     "menu File > Exit\n"
                     "click Done\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  // Nothing chosen: the default printer, which writes into the current directory.
  EXPECT_NE(r.out.find("VALUE *COMPONENT PRINTER 'PDF'\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("previewed\n"), std::string::npos) << r.out;
  // Each print is a document of its own; the second never replaces the first.
  for (const char* name : {"Screen.pdf", "Screen-2.pdf"}) {
    const fs::path pdf = work / name;
    ASSERT_TRUE(fs::exists(pdf)) << name;
    EXPECT_EQ(pdfPages(pdf), 1) << name;
  }
  // The page holds the texts of the frame's parts that draw: the static
  // text, the entry field's text without its "&", the check box, the group
  // box's caption and the radio button; push buttons draw nothing.
  if (!commandOutput("command -v pdftotext").empty()) {
    const std::string text = commandOutput("pdftotext -layout '" + (work / "Screen.pdf").string() + "' -");
    for (const char* shown : {"Customer", "Smith Sons", "Sure", "Ship to", "Fast"})
      EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
    for (const char* absent : {"&", "Preview", "Done", "Setup"})
      EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
  }
  EXPECT_FALSE(fs::exists(work / "Screen-3.pdf"));
  // The preview draws each check square, and the checked box's inner one
  // 2 pixels inside it: the box's left edges at x 59 and 61, the radio
  // button's at 69 and none at 71.
  const QImage preview(QString::fromStdString((work / "preview.png").string()));
  ASSERT_FALSE(preview.isNull());
  const auto dark = [&preview](int x, int y) { return qGray(preview.pixel(x, y)) < 128; };
  EXPECT_TRUE(dark(59, 140));
  EXPECT_TRUE(dark(61, 140));
  EXPECT_FALSE(dark(63, 140));
  EXPECT_TRUE(dark(69, 204));
  EXPECT_FALSE(dark(71, 204));
  testsupport::keepPicture(work / "preview.png", besideTests(), "apprun-print-preview.png");
  testsupport::keepPicture(work / "half.png", besideTests(), "apprun-print-preview-50.png");
  // The printed page as a picture.
  const std::string page = (work / "page").string();
  ASSERT_TRUE(testsupport::renderFirstPage(work / "Screen.pdf", page));
  // The parts stand in the page's top quarter, below them the page is blank.
  const QImage printed(QString::fromStdString(page + ".png"));
  ASSERT_FALSE(printed.isNull());
  int top = 0, below = 0;
  for (int y = 0; y < printed.height(); ++y)
    for (int x = 0; x < printed.width(); ++x)
      if (qGray(printed.pixel(x, y)) < 128) (y < printed.height() / 4 ? top : below) += 1;
  EXPECT_GT(top, 50);
  EXPECT_EQ(below, 0);
  testsupport::keepPicture(page + ".png", besideTests(), "apprun-print-page.png");
}

TEST_F(PrintRoad, SelectionBoxMessageBoxAndPrinterDialogAnswer) {
  const fs::path work = account_.work();
  const auto r = run("click Choose\n"
                     "expect How many copies?\n"
                     "expect Component: PRINTS\n"
                     "expect Number: 42\n"
                     "shot " + (work / "choose.png").string() + "\n"
                     "click Three\n"
                     "click OK\n"
                     "click Choose\n"
                     "expect Selection\n"
                     "key Escape\n"
                     "click Ask\n"
                     "expect MSG0007\n"
                     "expect Print the order 4711?\n"
                     "shot " + (work / "ask.png").string() + "\n"
                     "click Cancel\n"
                     "click Setup\n"
                     "expect Printer:\n"
                     "click Print\n"
                     "click Done\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_EQ(withoutEvents(r.out),
            "CHOSEN 2\n"    // the third item
            "CHOSEN 0\n"    // closed untouched: the first
            "ANSWER 2\n"    // Cancel
            "VALUE *COMPONENT PRINTER 'PDF'\n"
            "VALUE *COMPONENT XPRINTERNAME 'PDF'\n");
  testsupport::keepPicture(work / "choose.png", besideTests(), "apprun-selection-box.png");
  testsupport::keepPicture(work / "ask.png", besideTests(), "apprun-message-box.png");
}

// A prompt's empty lines stand in the prompt area as the prompt gives them:
// the two it starts with, the one between its lines and the one it ends with.
TEST_F(PrintRoad, TheSelectionBoxKeepsThePromptsEmptyLines) {
  const fs::path work = account_.work();
  std::string messages = testsupport::readFile(work / "PRINTS.txm");
  const std::string prompt = "10 \"How many copies?\\nThe printer is the default one.\"";
  ASSERT_NE(messages.find(prompt), std::string::npos);
  messages.replace(messages.find(prompt), prompt.size(),
                   "10 \"\\n\\nHow many copies?\\n\\nThe printer is the default one.\\n\"");
  std::ofstream(work / "PRINTS.txm", std::ios::binary) << messages;
  const auto r = run("click Choose\nexpect Number: 42\ndump\nshot " + (work / "empty.png").string() + "\nkey Escape\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_NE(r.out.find("QPlainTextEdit \"1040\" \"\\n\\nHow many copies?\\n\\nThe printer is the default one.\\n\""),
            std::string::npos)
      << r.out;
  testsupport::keepPicture(work / "empty.png", besideTests(), "apprun-selection-box-empty-lines.png");
}

namespace {

// Two labels of other scripts, as many characters each, and an entry field.
const char* const kScriptsDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 5 2 3 4 5 6\n"
    "MAIN MAIN 1 0 0 10 10 360 200 0 1 1 %&Scripts&% 1 0\n"
    "KAPESStaticText x 2 1 0\n"
    "JAPAN MAIN 2 0 0 10 120 150 30 0 1 1 0 1 0 %&&% 0 %&東京の空港駅&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0\n"
    "KAPESStaticText x 3 1 0\n"
    "CHINA MAIN 3 0 0 10 80 150 30 0 1 1 0 1 0 %&&% 0 %&北京欢迎你们&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0\n"
    "KAPESEntryField x 4 1 0\n"
    "KOREA MAIN 4 0 0 170 126 180 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% "
    "%&&% %&&% 0 0 %&&% %&&% %&&% 0 20 0 0\n"
    "KAPESPushButton x 5 1 0\n"
    "PREVIEW MAIN 5 0 0 10 -10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Preview&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 PREVIEW -1\n"
    "KAPESPushButton x 6 1 0\n"
    "DONE MAIN 6 0 0 265 -10 80 30 0 1 1 1 0 1 0 %&&% 0 %&Done&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 DONE -1\n";

// The rows of a shot with dark pixels between the columns x and x + width,
// above the last `below` rows, as runs of rows (first, last), top first;
// and the dark pixels of `rows` rows from a row, one bit a pixel.
std::vector<std::pair<int, int>> inkedRows(const QImage& shot, int x, int width, int below) {
  std::vector<std::pair<int, int>> runs;
  for (int row = 0; row < shot.height() - below; ++row) {
    bool dark = false;
    for (int column = x; column < x + width && !dark; ++column) dark = qGray(shot.pixel(column, row)) < 128;
    if (!dark) continue;
    if (!runs.empty() && runs.back().second == row - 1) runs.back().second = row;
    else runs.emplace_back(row, row);
  }
  return runs;
}
std::vector<bool> ink(const QImage& shot, int x, int width, int row, int rows) {
  std::vector<bool> dark;
  for (int r = row; r < row + rows; ++r)
    for (int column = x; column < x + width; ++column) dark.push_back(qGray(shot.pixel(column, r)) < 128);
  return dark;
}

}  // namespace

// Texts of scripts beyond the Latin, Greek and Cyrillic ones show their own
// glyphs on screen (two labels of as many characters differ, where boxes for
// glyphs missing would be alike) and stand as text in the printed page. (The
// texts hold no character that is also a radical: the font's glyph of such a
// character reads back from the page as the radical's code.)
TEST(ScriptsRoad, OtherScriptsShowTheirGlyphsAndStandInThePrintedPage) {
  apprun::testing::StagedApplication app("SCRIPTS", kScriptsDefinitions,
                                         "     C     PREVIEW       BEGACT\n"
                                         "     C                   EVAL      %SETATR('MAIN':'KOREA':'TEXT') =\n"
                                         "     C                             '한국어 입력'\n"
                                         "     C     '*COMPONENT'  SETATR    'PRINTPRV'    'main main'\n"
                                         "     C                   ENDACT\n"
                                         "     C     DONE          BEGACT\n"
                                         "     C                   SETON                                        LR\n"
                                         "     C                   ENDACT\n");
  const fs::path work = app.work();
  const auto r = app.run("click Preview\nexpect Print Preview.\nmenu File > Print\nmenu File > Exit\n"
                         "shot " + (work / "scripts.png").string() + "\nclick Done\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  QImage shot((work / "scripts.png").string().c_str());
  ASSERT_FALSE(shot.isNull());
  // The two labels' lines of text, above the buttons.
  const auto lines = inkedRows(shot, 10, 150, 60);
  ASSERT_EQ(lines.size(), 2u) << "the labels' lines";
  const int rows = std::min(lines[0].second - lines[0].first, lines[1].second - lines[1].first) + 1;
  const std::vector<bool> japan = ink(shot, 10, 150, lines[0].first, rows);
  const std::vector<bool> china = ink(shot, 10, 150, lines[1].first, rows);
  EXPECT_GT(std::count(japan.begin(), japan.end(), true), 100);
  EXPECT_NE(japan, china);
  testsupport::keepPicture(work / "scripts.png", fs::read_symlink("/proc/self/exe").parent_path(),
                           "apprun-road-scripts.png");
  const fs::path pdf = work / "Screen.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  if (commandOutput("command -v pdftotext").empty()) GTEST_SKIP() << "no pdftotext";
  const std::string text = commandOutput("pdftotext '" + pdf.string() + "' -");
  for (const char* words : {"東京の空港駅", "北京欢迎你们", "한국어 입력"})
    EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
}

namespace {

std::string fileButton(const char* name, int id, int left, const char* label, const char* subroutine) {
  return std::string("KAPESPushButton x ") + std::to_string(id) + " 1 0\n" + name + " MAIN " + std::to_string(id) +
         " 0 0 " + std::to_string(left) + " 60 80 30 0 1 1 1 0 1 0 %&&% 0 %&" + label +
         "&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 " + subroutine + " -1\n";
}

}  // namespace

// "DIALOG" chooses the file dialog's form: any value but 1 (5 here, which
// a set takes) the save form, titled "Save As" with its "Save" button, which
// takes a name no file has yet; 1 the open form, titled "Open".
TEST(FileDialogRoad, DialogChoosesTheSaveOrTheOpenForm) {
  apprun::testing::StagedApplication app(
      "FILES",
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
      "KAPESFrameWindow x 1 0 2 2 3\nMAIN MAIN 1 0 0 10 10 300 160 0 1 1 %&Files&% 1 0\n" +
          fileButton("STORE", 2, 10, "Store", "STOREIT") + fileButton("FETCH", 3, 100, "Fetch", "FETCHIT"),
      "     D Value           S            256A\n"
      "     C     STOREIT       BEGACT\n"
      "     C     '*COMPONENT'  SETATR    'DIALOG'      5\n"
      "     C     '*COMPONENT'  GETATR    'DIALOG'      Value\n"
      "     C     '*COMPONENT'  SETATR    'FILENAME'    'new.txt'\n"
      "     C     '*COMPONENT'  GETATR    'BUTTON'      Value\n"
      "     C     '*COMPONENT'  GETATR    'FILENAME'    Value\n"
      "     C                   ENDACT\n"
      "     C     FETCHIT       BEGACT\n"
      "     C     '*COMPONENT'  SETATR    'DIALOG'      1\n"
      "     C     '*COMPONENT'  SETATR    'FILENAME'    'new.txt'\n"
      "     C     '*COMPONENT'  GETATR    'BUTTON'      Value\n"
      "     C                   ENDACT\n");
  const auto r = app.run("click Store\nexpect Save As\nexpect-not Open\nclick Save\n"
                         "click Fetch\nexpect Open\nexpect-not Save As\nclick Cancel\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string chosen = "VALUE *COMPONENT FILENAME '" + (app.work() / "new.txt").string() + "'\n";
  apprun::testing::expectInOutput(r, {"VALUE *COMPONENT DIALOG '2'\n", "VALUE *COMPONENT BUTTON '1'\n", chosen.c_str(),
                                      "VALUE *COMPONENT BUTTON '2'\n"});
  EXPECT_EQ(r.err.find("SETATR"), std::string::npos) << r.err;
}
