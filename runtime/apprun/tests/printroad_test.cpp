// The roads of a generated application's printing and dialogs: the staged
// stand-in program started as the component PRINTS in a fresh account, its
// windows driven by the script player: the print preview of the frame and
// its print into a PDF document, the printer dialog, the selection box and
// a defined message box.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;

namespace {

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

// What a command prints, or "" when it cannot be run.
std::string commandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  return out;
}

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
    EXPECT_GT(fs::file_size(pdf), 1000u) << name;
    EXPECT_EQ(pdfPages(pdf), 1) << name;
  }
  EXPECT_FALSE(fs::exists(work / "Screen-3.pdf"));
  testsupport::keepPicture(work / "preview.png", besideTests(), "apprun-print-preview.png");
  testsupport::keepPicture(work / "half.png", besideTests(), "apprun-print-preview-50.png");
  // The printed page as a picture, where the renderer is installed.
  if (commandOutput("command -v pdftoppm").empty()) return;
  const std::string page = (work / "page").string();
  commandOutput("pdftoppm -png -r 48 -singlefile '" + (work / "Screen.pdf").string() + "' '" + page + "'");
  ASSERT_TRUE(fs::exists(page + ".png"));
  EXPECT_GT(fs::file_size(page + ".png"), 1000u);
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
