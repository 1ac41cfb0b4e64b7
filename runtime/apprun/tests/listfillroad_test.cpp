// A shown list part filled by its subroutine: the staged program fills a
// list box, a combination box or a message subfile with 500 and with 2,000
// items after its window shows; adding an item costs the same however many
// the part holds, so four times the items take at most a few times as long
// (the program's start, timed with one item, taken off), on any machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

const char* const kListDefinitions =
    "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
    "KAPESFrameWindow x 1 0 4 2 3 4 5\n"
    "MAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Lists&% 1 0\n"
    "KAPESListBox x 2 1 0\n"
    "CITIES MAIN 2 0 131072 10 440 200 100 0 0 0 0 1 1 1 0 %&&% 0 1 %&&% 0 0 8 0 0 0 0 0 0 0 0 0 0\n"
    "KAPESPushButton x 3 1 0\n"
    "FILL MAIN 3 0 0 10 200 90 30 0 1 1 1 0 1 0 %&&% 0 %&Fill&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 FILLSR -1\n"
    "KAPESComboBox x 4 1 0\n"
    "COLOR MAIN 4 0 393216 %&&% 300 248 200 28 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 0 3 "
    "%&Red&% %&Green&% %&Blue&% 0 %&&% 0 0 1 10 0 %&&% 0\n"
    "KAPESMessageSubfile x 5 1 0\n"
    "MSGS MAIN 5 0 131072 40 1 0 255 1 %&&% 0 0 9 0 0 0 0 0 1 0 0\n";

// The seconds the program runs to fill the part with `items` items through
// `attribute` once its window shows, and close.
double oneFillSeconds(const std::string& part, const std::string& attribute, int items) {
  const std::string actions =
      "     D I               S             10I 0\n"
      "     D Value           S            256A\n"
      "     C     FILLSR        BEGACT\n"
      "     C                   DOW       I < " + std::to_string(items) + "\n"
      "     C                   EVAL      I = I + 1\n"
      "     C                   EVAL      %SETATR('MAIN':'" + part + "':'" + attribute + "')\n"
      "     C                               = 'item ' + %CHAR(I)\n"
      "     C                   ENDDO\n"
      "     C     '" + part + "'" + std::string(12 - part.size(), ' ') + "GETATR    'COUNT'       Value\n"
      "     C                   ENDACT\n";
  apprun::testing::StagedApplication app("LISTS", kListDefinitions, actions);
  const auto run = app.run("expect Fill\nclick Fill\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The combination box holds its three saved values besides.
  const int held = items + (part == "COLOR" ? 3 : 0);
  apprun::testing::expectInOutput(run, {("VALUE " + part + " COUNT '" + std::to_string(held) + "'").c_str()});
  return run.seconds;
}

// The shorter of two runs, so that one slowed by the machine's other work
// does not count.
double fillSeconds(const std::string& part, const std::string& attribute, int items) {
  return std::min(oneFillSeconds(part, attribute, items), oneFillSeconds(part, attribute, items));
}

TEST(ListFillRoad, AddingToAShownListCostsTheSameWhateverItHolds) {
  struct Case {
    const char* part;
    const char* attribute;
  };
  for (const Case& c : {Case{"CITIES", "ADDITEMEND"}, Case{"COLOR", "ADDITEMEND"}, Case{"MSGS", "ADDMSGTEXT"}}) {
    SCOPED_TRACE(c.part);
    const double start = fillSeconds(c.part, c.attribute, 1);
    const double few = std::max(fillSeconds(c.part, c.attribute, 500) - start, 0.1);
    const double many = fillSeconds(c.part, c.attribute, 2000) - start;
    // A cost that grows with the items held makes four times the items take
    // sixteen times as long.
    EXPECT_LT(many, 6 * few + 0.5) << "500 items " << few << " s, 2000 items " << many << " s";
  }
}

// The rows of a long list a paint has not needed yet are still there: an
// item chosen far down scrolls into sight and stays in sight while more
// items are added.
TEST(ListFillRoad, AnItemFarDownALongListShowsWhenChosen) {
  apprun::testing::StagedApplication app(
      "LISTS", kListDefinitions,
      "     D I               S             10I 0\n"
      "     D Value           S            256A\n"
      "     C     FILLSR        BEGACT\n"
      "     C                   DOW       I < 2000\n"
      "     C                   EVAL      I = I + 1\n"
      "     C                   EVAL      %SETATR('MAIN':'CITIES':'ADDITEMEND') =\n"
      "     C                               'item ' + %CHAR(I)\n"
      "     C                   ENDDO\n"
      "     C     'CITIES'      SETATR    'SELECTITEM'  1999\n"
      "     C                   EVAL      I = 0\n"
      "     C                   DOW       I < 300\n"
      "     C                   EVAL      I = I + 1\n"
      "     C                   EVAL      %SETATR('MAIN':'CITIES':'ADDITEMEND') =\n"
      "     C                               'more ' + %CHAR(I)\n"
      "     C                   ENDDO\n"
      "     C     'CITIES'      GETATR    'FIRSTSEL'    Value\n"
      "     C                   ENDACT\n");
  const fs::path shot = app.work() / "lists.png";
  const auto run =
      app.run("expect Fill\nclick Fill\nexpect item 1999\nexpect-not item 20\nshot " + shot.string() + "\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  apprun::testing::expectInOutput(run, {"VALUE CITIES FIRSTSEL '1999'"});
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-list-far-down.png");
}

}  // namespace
