// notebookshow from its command line, in a fresh account: one picture per
// page of a part's notebook, the design file left as it was.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "platform/testsupport/buildpath.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::runScript;

namespace {

const fs::path kFixtures = fs::path(PARTMODEL_SOURCE_DIR) / "tests" / "fixtures";

TEST(NotebookShow, WritesOnePicturePerPageAndLeavesTheDesign) {
  struct Case {
    const char* part;
    const char* pages;  // the output lines, in page order
  };
  const Case cases[] = {
      {"Customer1",
       "01-17210.png General\n02-17340.png Size\n03-17420.png Reference\n04-17150.png Options\n"
       "05-17110.png Data\n06-17170.png Format\n07-17650.png Validation\n08-17470.png Names\n"
       "09-17200.png Font\n10-17050.png Colour\n11-19100.png Notes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    FreshAccount account("notebookshow");
    fs::copy_file(kFixtures / "controls.odf", account.work() / "controls.odf");
    const std::string before = plat::readFileBytes(account.work() / "controls.odf");
    const testsupport::ScriptRun run =
        runScript(account.start(NOTEBOOKSHOW, {"controls.odf", "Controls1", c.part, "pages"}), "");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.pages);
    EXPECT_EQ(plat::readFileBytes(account.work() / "controls.odf"), before);
    for (const auto& file : fs::directory_iterator(account.work() / "pages")) {
      SCOPED_TRACE(file.path().filename().string());
      QImage image(QString::fromStdString(file.path().string()));
      ASSERT_FALSE(image.isNull());
      EXPECT_GE(image.width(), 300);
      testsupport::keepPicture(file.path(), fs::path(NOTEBOOKSHOW).parent_path(),
                               "notebookshow_" + std::string(c.part) + "_" + file.path().filename().string());
    }
  }
}

TEST(NotebookShow, RefusesAMissingWindowOrPart) {
  FreshAccount account("notebookshow");
  fs::copy_file(kFixtures / "controls.odf", account.work() / "controls.odf");
  struct Case {
    const char* window;
    const char* part;
    const char* message;
  };
  for (const Case& c : {Case{"NoSuch", "Customer1", "no window named \"NoSuch\""},
                        Case{"Controls1", "NoSuch", "no part named \"NoSuch\""}}) {
    const testsupport::ScriptRun run =
        runScript(account.start(NOTEBOOKSHOW, {"controls.odf", c.window, c.part, "pages"}), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(account.work() / "pages"));
}

}  // namespace
