// The parts list of the staged designer on the staged sample project, as a
// user works it: F2 on the selected button's item edits its text in place,
// the new name asked about (its press is linked) and taken by the design,
// the program source and the press's link; Alt+Z on a part's item opens
// the design window of its window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

fs::path copiedSample(const testsupport::FreshAccount& account) {
  const fs::path work = account.work();
  for (const auto& e : fs::directory_iterator(SAMPLES_DIR)) fs::copy_file(e.path(), work / e.path().filename());
  return work;
}

TEST(KapedesignPartsListRoad, F2RenamesAPartInPlaceAndItsLinkFollows) {
  testsupport::FreshAccount account("kapedesign-partslist-road");
  const fs::path work = copiedSample(account);
  const std::string editing = (fs::path(PICTURES_DIR) / "kapedesign-partslist-editing.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account, "design", {"greet.ivg"}),
      "expect greet.ivg\nwait 2000\nclick GREETWIN Greetings\nkey Ctrl+*\nwait 300\n"
      "click ADDBUTTON Add\nkey F2\nwait 500\nshot " + editing + "\n"
      "key Ctrl+A\ntype greetbtn Greet\nkey Enter\n"
      "expect have events linked to action subroutines\nclick Yes\nwait 500\n"
      "expect GREETBTN Greet\nclick GREETBTN Greet\nmenu Project > Save\nexpect The project was saved\nwait 300\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::string source = testsupport::readFile(work / "GREET.WZN");
  EXPECT_NE(source.find("     C     GREETBTN      BEGACT    PRESS         GREETWIN"), std::string::npos) << source;
  EXPECT_EQ(source.find("ADDBUTTON"), std::string::npos) << source;
  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (work / "GREET.ODF").string()}), "");
  EXPECT_NE(dumped.out.find("ActionSubroutineNames=GREETBTN+PRESS+GREETWIN"), std::string::npos) << dumped.out;
  EXPECT_EQ(dumped.out.find("ADDBUTTON"), std::string::npos) << dumped.out;
}

TEST(KapedesignPartsListRoad, AltZOpensTheDesignWindowOfTheSelectedPart) {
  testsupport::FreshAccount account("kapedesign-partslist-road");
  copiedSample(account);
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-partslist-altz.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account, "design", {"greet.ivg"}),
      "expect greet.ivg\nwait 2000\nclick GREETWIN Greetings\nkey Ctrl+*\nwait 300\n"
      "click NAMEFIELD\nkey Alt+Z\nwait 1500\ndump\nshot " + shot + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The project opens with no design window; Alt+Z opened the one of GREETWIN.
  EXPECT_NE(run.out.find("QWidget \"designframe\""), std::string::npos) << run.out;
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
