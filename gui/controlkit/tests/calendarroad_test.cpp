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
  // What the program prints before a script: the grid's origin, a square's
  // size and the first day's square.
  struct Layout {
    long x = 0, y = 0, w = 0, h = 0, minIndex = 0;
    std::string out;
  };
  Layout layout() {
    const testsupport::ScriptRun first = calendar("quit\n");
    EXPECT_EQ(first.status, 0) << first.err;
    std::istringstream in(first.out);
    std::string word;
    Layout l;
    in >> word >> l.x >> l.y >> word >> l.w >> l.h >> word >> l.minIndex;
    EXPECT_EQ(word, "first") << first.out;
    EXPECT_GT(l.w, 0) << first.out;
    l.out = first.out;
    return l;
  }
  // The middle of a square, as a script's click takes it.
  static std::string middleOf(const Layout& l, long square) {
    return std::to_string(l.x + (square % 7) * l.w + l.w / 2) + " " +
           std::to_string(l.y + (square / 7) * l.h + l.h / 2);
  }
  testsupport::FreshAccount account_{"calendar-road"};
};

TEST_F(CalendarRoad, AClickAndKeysChooseADateAndTurnTheMonth) {
  const Layout l = layout();
  ASSERT_GT(l.w, 0);
  EXPECT_NE(l.out.find("selected 1999-09-30"), std::string::npos) << l.out;

  // The middle of the square of the 16th.
  const std::string at = middleOf(l, l.minIndex + 15);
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
  const Layout l = layout();
  ASSERT_GT(l.w, 0);
  const std::string at = middleOf(l, l.minIndex + 2);  // the 3rd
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

// The pointer resting on a day with a tip shows it, and moving on to a day
// without one takes it away; a month turned leaves no tip of the old one.
TEST_F(CalendarRoad, ThePointerOverAnActiveDateShowsItsTip) {
  const Layout l = layout();
  ASSERT_GT(l.w, 0);
  const std::string ninth = middleOf(l, l.minIndex + 8), tenth = middleOf(l, l.minIndex + 9);
  struct Walk {
    std::string script, tip;
  } walks[] = {
      {"hover AT " + ninth + " IN calendar\nshot calendar-tip.png\n", "Dentist"},
      {"hover AT " + ninth + " IN calendar\nhover AT " + tenth + " IN calendar\n", ""},
      {"key pagedown\nhover AT " + ninth + " IN calendar\n", ""},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.script);
    const testsupport::ScriptRun run = calendar(w.script + "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("tip \"" + w.tip + "\"\n"), std::string::npos) << run.out;
  }
  testsupport::keepPicture(account_.work() / "calendar-tip.png", TEST_OUTPUT_DIR, "calendar-tip.png");
}

}  // namespace
