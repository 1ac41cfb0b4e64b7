// The chart window walked as a user walks it: the gallery's --chart form run
// from the build tree on a fresh account, driven by a UI script (a click on a
// bar, the pointer resting on another), and what the program prints of the
// point the click made current and of the tip shown.
#include <gtest/gtest.h>

#include <QImage>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "platform/testsupport/scriptrun.h"

namespace {

class ChartRoad : public ::testing::Test {
protected:
  testsupport::ScriptRun chart(const std::string& script) {
    return testsupport::runScript(account_.start(CONTROLGALLERY, {"--chart"}), script);
  }
  // The middle of each bar, by (item, group), as the program prints it.
  std::map<std::pair<long, long>, std::string> bars() {
    const testsupport::ScriptRun first = chart("quit\n");
    EXPECT_EQ(first.status, 0) << first.err;
    std::map<std::pair<long, long>, std::string> out;
    std::istringstream in(first.out);
    std::string word;
    long item = 0, group = 0, x = 0, y = 0;
    while (in >> word && word == "bar" && in >> item >> group >> x >> y)
      out[{item, group}] = std::to_string(x) + " " + std::to_string(y);
    EXPECT_EQ(out.size(), 8u) << first.out;
    return out;
  }
  testsupport::FreshAccount account_{"chart-road"};
};

TEST_F(ChartRoad, AClickHighlightsItsBarAndThePointerShowsTheTipOfTheBarUnderIt) {
  auto at = bars();
  ASSERT_EQ(at.size(), 8u);
  struct Walk {
    std::string script, current, tip;
  } walks[] = {
      {"click AT " + at[{3, 2}] + " IN chart\nhover AT " + at[{2, 1}] + " IN chart\nshot chart-road.png\n",
       "current 3 2 35", "East Q2: 30"},
      // Off the bars the tip goes.
      {"click AT " + at[{1, 1}] + " IN chart\nhover AT " + at[{4, 1}] + " IN chart\nhover AT 5 5 IN chart\n",
       "current 1 1 12", ""},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.script);
    const testsupport::ScriptRun run = chart(w.script + "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(w.current + "\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("tip \"" + w.tip + "\"\n"), std::string::npos) << run.out;
  }
  EXPECT_FALSE(QImage((account_.work() / "chart-road.png").string().c_str()).isNull());
  testsupport::keepPicture(account_.work() / "chart-road.png", TEST_OUTPUT_DIR, "chart-road.png");
}

}  // namespace
