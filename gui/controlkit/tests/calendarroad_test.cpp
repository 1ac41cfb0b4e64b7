// The calendar window walked as a user walks it: the gallery's --calendar
// form run from the build tree on a fresh account, driven by a UI script
// (a click on a day, arrow, Enter and Page Down keys), and what the program
// prints of the chosen date, the month event and the selection it ends with.
#include <gtest/gtest.h>

#include <QImage>
#include <sstream>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace {

class CalendarRoad : public ::testing::Test {
protected:
  testsupport::ScriptRun calendar(const std::string& script) {
    return testsupport::runScript(account_.start(CONTROLGALLERY, {"--calendar"}), script);
  }
  testsupport::FreshAccount account_{"calendar-road"};
};

TEST_F(CalendarRoad, AClickAndKeysChooseADateAndTurnTheMonth) {
  const testsupport::ScriptRun first = calendar("quit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  std::istringstream layout(first.out);
  std::string word;
  long x = 0, y = 0, w = 0, h = 0, minIndex = 0;
  layout >> word >> x >> y >> word >> w >> h >> word >> minIndex;
  ASSERT_EQ(word, "first") << first.out;
  ASSERT_GT(w, 0) << first.out;
  EXPECT_NE(first.out.find("selected 1999-09-30"), std::string::npos) << first.out;

  // The middle of the square of the 16th.
  const long square = minIndex + 15;
  const std::string at = std::to_string(x + (square % 7) * w + w / 2) + " " + std::to_string(y + (square / 7) * h + h / 2);
  const testsupport::ScriptRun run = calendar("click AT " + at + " IN calendar\n"
                                              "key right\n"
                                              "key enter\n"
                                              "key pagedown\n"
                                              "shot calendar-road.png\n"
                                              "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const size_t chosen = run.out.find("chosen 1999-09-17 1\n");
  const size_t posted = run.out.find("posted 2051\n");
  EXPECT_NE(chosen, std::string::npos) << run.out;
  EXPECT_NE(posted, std::string::npos) << run.out;
  EXPECT_LT(chosen, posted);
  EXPECT_EQ(run.out.find("posted 2052"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("selected 1999-10-17\n"), std::string::npos) << run.out;
  EXPECT_FALSE(QImage((account_.work() / "calendar-road.png").string().c_str()).isNull());
  testsupport::keepPicture(account_.work() / "calendar-road.png", TEST_OUTPUT_DIR, "calendar-road.png");
}

// Days chosen within the month redraw only their squares; the month then
// shows the last one selected and no other.
TEST_F(CalendarRoad, DaysChosenWithinTheMonthMoveTheSelection) {
  const testsupport::ScriptRun first = calendar("quit\n");
  ASSERT_EQ(first.status, 0) << first.err;
  std::istringstream layout(first.out);
  std::string word;
  long x = 0, y = 0, w = 0, h = 0, minIndex = 0;
  layout >> word >> x >> y >> word >> w >> h >> word >> minIndex;
  ASSERT_EQ(word, "first") << first.out;
  const long square = minIndex + 2;  // the 3rd
  const std::string at = std::to_string(x + (square % 7) * w + w / 2) + " " + std::to_string(y + (square / 7) * h + h / 2);
  const testsupport::ScriptRun run = calendar("click AT " + at + " IN calendar\n"
                                              "key down\n"
                                              "key left\n"
                                              "shot calendar-days.png\n"
                                              "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("selected 1999-09-09\n"), std::string::npos) << run.out;
  EXPECT_FALSE(QImage((account_.work() / "calendar-days.png").string().c_str()).isNull());
  testsupport::keepPicture(account_.work() / "calendar-days.png", TEST_OUTPUT_DIR, "calendar-days.png");
}

}  // namespace
