// Roads of a user through one window of a generated application: the staged
// stand-in program under the component's name in a fresh account, played by
// its events script; each case gives the window's parts, the subroutines,
// the script and what the program prints.
#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/testsupport/pictures.h"
#include "runtime/apprun/tests/stagedapp.h"

namespace fs = std::filesystem;

namespace {

// The parts, each by its type line and record; the frame MAIN holds them.
const char* const kName =
    "KAPESEntryField x 2 1 0\n"
    "NAME MAIN 2 0 0 100 376 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 1 20 0 0 %&&% 0 %&&% %&&% %&&% "
    "%&&% 0 0 %&&% %&&% %&&% 0 20 0 1 CHANGE 2 NAMECHG -1\n";
const char* const kShow =
    "KAPESPushButton x 3 1 0\n"
    "SHOW MAIN 3 0 0 10 170 90 30 0 1 1 1 0 1 0 %&&% 0 %&Show&% 1 %&&% 0 0 0 0 0 0 0 0 1 PRESS 2 SHOWSR -1\n";
// A menu bar with one item.
const char* const kMenuBar =
    "KAPESMenuBar x 10 1 1 11\n"
    "BAR MAIN 10 0 196608 0 0 0 0 1 1 0\n"
    "KAPESMenuItem x 11 10 0\n"
    "QUIT MAIN 11 0 131072 0 0 0 0 1 %&&% 0 %&~Quit&% 0 0 0\n";
// Limits 0 to 10 on 11 ticks.
const char* const kLevel =
    "KAPESSlider x 4 1 0\n"
    "LEVEL MAIN 4 0 65536 220 400 200 40 0 0 0 0 1 1 1 0 1 0 %&&% 0 1 %&Serif&% 1 1 120 1 1 0 10 11 5 0 1 "
    "CHANGE 2 LEVELCHG -1\n";
const char* const kCopies =
    "KAPESSpinButton x 5 1 0\n"
    "COPIES MAIN 5 0 131072 440 416 80 24 0 0 0 0 1 1 0 128 %&&% 0 1 %&&% 0 0 9 0 0 0 0 0 0 1 0\n";
const char* const kStatus =
    "KAPESStatusBar x 7 1 0\n"
    "STATUS MAIN 7 0 393216 0 6000 4000 0 0 0 0\n";
// Message lines at the window's foot, as an extension of the frame.
const char* const kMessages =
    "KAPESMessageSubfile x 5 1 0\n"
    "MSGS MAIN 5 0 131072 40 1 0 255 1 %&&% 0 0 9 0 0 0 0 0 1 0 0\n";
const char* const kProgress =
    "KAPESProgressBar x 8 1 0\n"
    "PROG MAIN 8 0 262144 10 300 200 20 1 50 20 0\n";
std::string radio(int id, const std::string& name, int bottom, const std::string& label) {
  const std::string n = std::to_string(id);
  return "KAPESRadioButton x " + n + " 1 0\n" + name + " MAIN " + n + " 0 393216 %&&% 30 " + std::to_string(bottom) +
         " 70 24 0 0 0 0 1 1 1 0 1 0 %&&% 0 %&" + label + "&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 1 SELECT 2 RADIOSEL -1\n";
}
std::string ocx(int id, const std::string& name, int bottom) {
  const std::string n = std::to_string(id);
  return "KAPESOCX x " + n + " 1 0\n" + name + " MAIN " + n + " 0 262144 200 " + std::to_string(bottom) +
         " 240 40 0\n";
}

using testsupport::Look;

struct Case {
  const char* name;
  const char* children;  // the frame's count of parts, then their ids
  std::string parts;
  const char* actions;
  const char* events;
  std::vector<std::pair<const char*, const char*>> files;  // beside the program
  int status;
  const char* err;
  const char* transcript;  // the output without DESTROY and focus events
  std::vector<Look> looks;
};

const Case kCases[] = {
    // The arm dragged as the user does: VALUE follows the arm, CHANGE runs
    // its subroutine and the linked field hears the value and shows it
    // (its own CHANGE).
    {"ASlideIsTheUsersDrag", "3 2 3 4", std::string(kName) + kShow + kLevel,
     "     D Value           S            256A\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'LEVEL'       SETATR    'ALLOWLINK'   1\n"
     "     C     'LEVEL'       SETATR    'ADDLINK'     'MAIN|NAME'\n"
     "     C                   ENDACT\n"
     "     C     LEVELCHG      BEGACT\n"
     "     C     'LEVEL'       GETATR    'VALUE'       Value\n"
     "     C                   ENDACT\n"
     "     C     NAMECHG       BEGACT\n"
     "     C                   ENDACT\n",
     "click SHOW\nslide LEVEL 4\nslide LEVEL 8\nslide LEVEL 11\n", {}, 1,
     "apprunner: events:4: cannot play: slide LEVEL 11\n",
     "EVENT NAME CREATE\nEVENT SHOW CREATE\nEVENT LEVEL CREATE\nEVENT MAIN CREATE\n"
     "EVENT SHOW PRESS\nEVENT NAME LINK\nEVENT NAME CHANGE\n"
     "EVENT LEVEL CHANGE\nVALUE LEVEL VALUE '4'\nEVENT NAME LINK\nEVENT NAME CHANGE\n"
     "EVENT LEVEL CHANGE\nVALUE LEVEL VALUE '8'\nEVENT NAME LINK\nEVENT NAME CHANGE\n",
     {}},
    // A value outside the spin button's range is taken as its nearest end.
    {"ASpinButtonTakesAValueOutsideItsRangeAsItsNearestEnd", "2 3 5", std::string(kShow) + kCopies,
     "     D Value           S            256A\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'COPIES'      SETATR    'VALUE'       3\n"
     "     C     'COPIES'      GETATR    'VALUE'       Value\n"
     "     C     'COPIES'      SETATR    'MAXIMUM'     5\n"
     "     C     'COPIES'      SETATR    'VALUE'       3\n"
     "     C     'COPIES'      GETATR    'VALUE'       Value\n"
     "     C     'COPIES'      SETATR    'VALUE'       -1\n"
     "     C     'COPIES'      GETATR    'VALUE'       Value\n"
     "     C                   ENDACT\n",
     "click SHOW\n", {}, 0, "",
     "EVENT SHOW CREATE\nEVENT COPIES CREATE\nEVENT MAIN CREATE\n"
     "EVENT SHOW PRESS\nVALUE COPIES VALUE '1'\nVALUE COPIES VALUE '3'\nVALUE COPIES VALUE '0'\n",
     {}},
    // A push button takes a hover text, and its border is switched off and
    // on again by the program.
    {"APushButtonTakesAHoverTextAndItsBorder", "1 3", std::string(kShow),
     "     D Value           S            256A\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'SHOW'        SETATR    'TIPTEXT'     'Shows it'\n"
     "     C     'SHOW'        SETATR    'BORDER'      0\n"
     "     C     'SHOW'        GETATR    'BORDER'      Value\n"
     "     C     'SHOW'        SETATR    'BORDER'      1\n"
     "     C     'SHOW'        GETATR    'BORDER'      Value\n"
     "     C                   ENDACT\n",
     "click SHOW\n", {}, 0, "",
     "EVENT SHOW CREATE\nEVENT MAIN CREATE\n"
     "EVENT SHOW PRESS\nVALUE SHOW BORDER '0'\nVALUE SHOW BORDER '1'\n",
     {}},
    // The pane text is written, never read.
    {"AStatusBarsPaneTextIsWrittenOnly", "2 3 7", std::string(kShow) + kStatus,
     "     D Value           S            256A\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'STATUS'      SETATR    'PANE'        2\n"
     "     C     'STATUS'      SETATR    'PANETEXT'    'Ready'\n"
     "     C     'STATUS'      GETATR    'PANETEXT'    Value\n"
     "     C     'STATUS'      GETATR    'PANE'        Value\n"
     "     C     'STATUS'      GETATR    'PANECOUNT'   Value\n"
     "     C                   ENDACT\n",
     "click SHOW\n", {}, 0, "",
     "EVENT SHOW CREATE\nEVENT STATUS CREATE\nEVENT MAIN CREATE\n"
     "EVENT SHOW PRESS\n'STATUS' GETATR 'PANETEXT' Value: 38\nVALUE STATUS PANE '2'\nVALUE STATUS PANECOUNT '2'\n",
     // "Ready" in the second pane, the first one empty.
     {{386, 428, 60, 14, Look::ink}, {5, 428, 300, 14, Look::noInk}}},
    // Lines by message number, four digits or five, their variables filled
    // from the substitution text (what follows a variable's number is
    // dropped); a number the files lack shows the files' own text for it.
    {"AMessageLineIsAddedByItsNumber", "2 3 5", std::string(kShow) + kMessages,
     "     D Value           S            256A\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'MSGS'        SETATR    'MSGSUBTEXT'  'A0042 North'\n"
     "     C     'MSGS'        SETATR    'ADDMSGID'    12345\n"
     "     C     'MSGS'        SETATR    'ADDMSGID'    42\n"
     "     C     'MSGS'        SETATR    'ADDMSGID'    99999\n"
     "     C     'MSGS'        SETATR    'ADDMSGID'    100000\n"
     "     C     'MSGS'        GETATR    'COUNT'       Value\n"
     "     C     'MSGS'        GETATR    'GETITEM'     Value\n"
     "     C     'MSGS'        SETATR    'INDEX'       2\n"
     "     C     'MSGS'        GETATR    'GETITEM'     Value\n"
     "     C     'MSGS'        SETATR    'INDEX'       3\n"
     "     C     'MSGS'        GETATR    'GETITEM'     Value\n"
     "     C                   ENDACT\n",
     "click SHOW\n", {{"PARTS.txm", "12345 \"Order %1 went %2.\"\n42 \"Forty-two\"\n"}}, 0, "",
     "EVENT SHOW CREATE\nEVENT MSGS CREATE\nEVENT MAIN CREATE\n"
     "EVENT SHOW PRESS\n'MSGS' SETATR 'ADDMSGID' 100000: 39\nVALUE MSGS COUNT '3'\n"
     "VALUE MSGS GETITEM 'Order A0042 went North'\nVALUE MSGS GETITEM 'Forty-two'\n"
     "VALUE MSGS GETITEM 'Message not found'\n",
     {}},
    // A range past 16 bits keeps its low 16: 70000 is 0 to 4464, so 2232
    // fills half the bar.
    {"AProgressRangeKeepsItsLow16Bits", "2 3 8", std::string(kShow) + kProgress,
     "     C     SHOWSR        BEGACT\n"
     "     C     'PROG'        SETATR    'PBRANGE'     70000\n"
     "     C     'PROG'        SETATR    'PBPOSITION'  2232\n"
     "     C                   ENDACT\n",
     "click SHOW\n", {}, 0, "",
     "EVENT SHOW CREATE\nEVENT PROG CREATE\nEVENT MAIN CREATE\nEVENT SHOW PRESS\n",
     // The bar only: no percentage text across its middle.
     {{16, 284, 60, 12, Look::blue}, {150, 284, 50, 12, Look::noBlue}, {112, 283, 40, 14, Look::noInk}}},
    // A second click leaves a radio button checked, alone in its group or
    // one of two; the other of a pair takes the check.
    {"ARadioButtonAloneStaysChecked", "2 3 6", std::string(kShow) + radio(6, "ALONE", 110, "Alone"),
     "     D Value           S            256A\n"
     "     C     RADIOSEL      BEGACT\n"
     "     C     'ALONE'       GETATR    'CHECKED'     Value\n"
     "     C                   ENDACT\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'ALONE'       GETATR    'CHECKED'     Value\n"
     "     C                   ENDACT\n",
     "click ALONE\nclick ALONE\nclick SHOW\n", {}, 0, "",
     "EVENT SHOW CREATE\nEVENT ALONE CREATE\nEVENT MAIN CREATE\n"
     "EVENT ALONE SELECT\nVALUE ALONE CHECKED '1'\nEVENT SHOW PRESS\nVALUE ALONE CHECKED '1'\n",
     {{35, 95, 4, 4, Look::ink}}},  // the check mark
    {"ARadioButtonOfAPairStaysChecked", "3 3 6 8",
     std::string(kShow) + radio(6, "PLANA", 110, "Plan A") + radio(8, "PLANB", 80, "Plan B"),
     "     D Value           S            256A\n"
     "     C     RADIOSEL      BEGACT\n"
     "     C     'PLANA'       GETATR    'CHECKED'     Value\n"
     "     C     'PLANB'       GETATR    'CHECKED'     Value\n"
     "     C                   ENDACT\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'PLANA'       GETATR    'CHECKED'     Value\n"
     "     C                   ENDACT\n",
     "click PLANA\nclick PLANA\nclick SHOW\nclick PLANB\n", {}, 0, "",
     "EVENT SHOW CREATE\nEVENT PLANA CREATE\nEVENT PLANB CREATE\nEVENT MAIN CREATE\n"
     "EVENT PLANA SELECT\nVALUE PLANA CHECKED '1'\nVALUE PLANB CHECKED '0'\n"
     "EVENT SHOW PRESS\nVALUE PLANA CHECKED '1'\n"
     "EVENT PLANB SELECT\nVALUE PLANA CHECKED '0'\nVALUE PLANB CHECKED '1'\n",
     {{35, 65, 4, 4, Look::ink}, {35, 95, 4, 4, Look::noInk}}},
    // An OCX part the project's storage does not hold is not made, the
    // others are, and the application runs.
    {"AnOcxPartMissingFromTheStorageIsNotMade", "3 3 9 10", std::string(kShow) + ocx(9, "GAUGE", 60) + ocx(10, "DIAL", 120),
     "     D Value           S            256A\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'GAUGE'       GETATR    'CONTROL'     Value\n"
     "     C                   ENDACT\n",
     "click SHOW\n", {{"PARTS.VCX", "VCX 2\n[9] Plenvo.Gauge\nValue=40\nCaption=Tank\n"}}, 0,
     "OCX part DIAL: no control for it in PARTS.VCX; the part is not made\n",
     "EVENT SHOW CREATE\nEVENT GAUGE CREATE\nEVENT MAIN CREATE\n"
     "EVENT SHOW PRESS\nVALUE GAUGE CONTROL 'Plenvo.Gauge'\n",
     {{205, 26, 80, 28, Look::blue}}},
    // A control that asks to be active once shown is active in place from
    // the start: its menu joins the window's menu bar, and its item calls
    // the control's method.
    {"AnActiveControlsMenuJoinsTheMenuBar", "3 3 10 9", std::string(kShow) + kMenuBar + ocx(9, "LAMP", 60),
     "     D Value           S            256A\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'LAMP'        SETATR    'PROPERTY'    'On'\n"
     "     C     'LAMP'        GETATR    'PROPVALUE'   Value\n"
     "     C                   ENDACT\n",
     "click SHOW\nmenu MAIN Toggle\nclick SHOW\n", {{"PARTS.VCX", "VCX 2\n[9] Plenvo.Lamp\nOn=0\nLabel=Hall\n"}}, 0, "",
     "EVENT SHOW CREATE\nEVENT QUIT CREATE\nEVENT BAR CREATE\nEVENT LAMP CREATE\nEVENT MAIN CREATE\n"
     "EVENT SHOW PRESS\nVALUE LAMP PROPVALUE '0'\nEVENT SHOW PRESS\nVALUE LAMP PROPVALUE '1'\n",
     {}},
    // Text goes in as typed; a message box is answered by the button the
    // script names, and one it does not answer is an error that ends in
    // the box's own answer instead of a wait without end.
    {"TheScriptTypesTextAndAnswersMessageBoxes", "2 2 3", std::string(kName) + kShow,
     "     D Value           S            256A\n"
     "     C     NAMECHG       BEGACT\n"
     "     C                   ENDACT\n"
     "     C     SHOWSR        BEGACT\n"
     "     C     'NAME'        GETATR    'TEXT'        Value\n"
     "     C     'Sure?'       DSPLY\n"
     "     C                   ENDACT\n",
     "text NAME \xC3\xA9\xE2\x88\x91\nanswer OK\nclick SHOW\nanswer Maybe\nclick SHOW\nclick SHOW\n", {}, 1,
     "apprunner: no button Maybe in the message box: Sure?\napprunner: no answer for the message box: Sure?\n",
     "EVENT NAME CREATE\nEVENT SHOW CREATE\nEVENT MAIN CREATE\n"
     "EVENT NAME KEYPRESS\nEVENT NAME CHANGE\nEVENT NAME KEYPRESS\nEVENT NAME CHANGE\n"
     "EVENT SHOW PRESS\nVALUE NAME TEXT '\xC3\xA9\xE2\x88\x91'\nANSWER 1\n"
     "EVENT SHOW PRESS\nVALUE NAME TEXT '\xC3\xA9\xE2\x88\x91'\nANSWER 1\n"
     "EVENT SHOW PRESS\nVALUE NAME TEXT '\xC3\xA9\xE2\x88\x91'\nANSWER 1\n",
     {{102, 50, 30, 14, Look::ink}}},  // the typed text in the field
    // A key's subroutine reads the key as text, a virtual key's number in
    // two digits at least, and the held keys as flags.
    {"KeysReachTheirSubroutinesAsTextAndFlags", "1 2",
     std::string(kName).replace(std::string(kName).find("1 CHANGE 2 NAMECHG -1"), 21,
                                "2 KEYPRESS 2 KEYED -1 VKEYPRESS 2 VKEYED -1"),
     "     D Value           S            256A\n"
     "     C     KEYED         BEGACT\n"
     "     C     '*EVENT'      GETATR    'CHARACTER'   Value\n"
     "     C     '*EVENT'      GETATR    'SHIFT'       Value\n"
     "     C                   ENDACT\n"
     "     C     VKEYED        BEGACT\n"
     "     C     '*EVENT'      GETATR    'CHARACTER'   Value\n"
     "     C     '*EVENT'      GETATR    'ALT'         Value\n"
     "     C                   ENDACT\n",
     "text NAME a\nkey NAME F2\nkey NAME BACKSPACE\n", {}, 0, "",
     "EVENT NAME CREATE\nEVENT MAIN CREATE\n"
     "EVENT NAME KEYPRESS\nVALUE EVENT CHARACTER 'a'\nVALUE EVENT SHIFT '0'\n"
     "EVENT NAME VKEYPRESS\nVALUE EVENT CHARACTER '33'\nVALUE EVENT ALT '0'\n"
     "EVENT NAME VKEYPRESS\nVALUE EVENT CHARACTER '05'\nVALUE EVENT ALT '0'\n",
     {}},
    // The part's creation and destruction reach their subroutines once each,
    // as events that name themselves.
    {"CreateAndDestroyRunTheirSubroutinesOnceAndNameThemselves", "1 3",
     std::string(kShow).replace(std::string(kShow).find("1 PRESS 2 SHOWSR -1"), 19,
                                "2 CREATE 2 MADE -1 DESTROY 2 GONE -1"),
     "     D Value           S            256A\n"
     "     C     MADE          BEGACT\n"
     "     C     '*EVENT'      GETATR    'EVENTNAME'   Value\n"
     "     C                   ENDACT\n"
     "     C     GONE          BEGACT\n"
     "     C     '*EVENT'      GETATR    'EVENTNAME'   Value\n"
     "     C                   ENDACT\n",
     "wait 10\n", {}, 0, "",
     "EVENT SHOW CREATE\nVALUE EVENT EVENTNAME 'CREATE'\nEVENT MAIN CREATE\nVALUE EVENT EVENTNAME 'DESTROY'\n", {}},
    // A box shown while the component opens, before any answer is read, is
    // an error too, and the run goes on.
    {"AMessageBoxOfTheOpenIsAnErrorNotAWait", "1 3",
     std::string(kShow).replace(std::string(kShow).find("PRESS"), 5, "CREATE"),
     "     C     SHOWSR        BEGACT\n"
     "     C     'Welcome'     DSPLY\n"
     "     C                   ENDACT\n", "wait 10\n", {}, 1,
     "apprunner: no answer for the message box: Welcome\n", "EVENT SHOW CREATE\nANSWER 1\nEVENT MAIN CREATE\n", {}},
};

class UserRoad : public ::testing::TestWithParam<Case> {};

TEST_P(UserRoad, PlaysTheScript) {
  const Case& c = GetParam();
  apprun::testing::StagedApplication app(
      "PARTS",
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 ") +
          c.children + "\nMAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Parts&% 1 0\n" + c.parts,
      c.actions);
  for (const auto& [name, content] : c.files) std::ofstream(app.work() / name, std::ios::binary) << content;
  const fs::path shot = app.work() / "main.png";
  const auto r = app.runEvents(c.events, {"--shot", "MAIN", shot.string()});
  EXPECT_EQ(r.status, c.status) << r.err;
  // Less the offscreen platform's own notes.
  std::string err;
  std::istringstream errLines(r.err);
  // The script's file is named by its name alone.
  const std::string script = (app.work() / "events").string();
  for (std::string line; std::getline(errLines, line);) {
    for (std::size_t at = line.find(script); at != std::string::npos; at = line.find(script))
      line.replace(at, script.size(), "events");
    if (line.find("propagateSizeHints") == std::string::npos) err += line + "\n";
  }
  EXPECT_EQ(err, c.err);
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" DESTROY") == std::string::npos && line.find("FOCUS") == std::string::npos &&
        line.find("MOUSE") == std::string::npos)
      transcript += line + "\n";
  EXPECT_EQ(transcript, c.transcript);
  ASSERT_TRUE(fs::exists(shot));
  testsupport::expectLooks(shot, c.looks);
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(),
                           std::string("apprun-user-") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Cases, UserRoad, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A numeric entry field takes a paste through its own context menu only
// when the clipboard holds a number, as it does with the paste keys: a text
// copied from a character field is refused with the run time's message and
// the field keeps what it had; a number goes in.
TEST(PasteRoad, ANumericFieldsOwnMenuPastesOnlyANumber) {
  auto field = [](const char* name, int id, int bottom, int dataType, int length) {
    const std::string n = std::to_string(id);
    return "KAPESEntryField x " + n + " 1 0\n" + name + " MAIN " + n + " 0 0 100 " + std::to_string(bottom) +
           " 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 " + std::to_string(dataType) + " " +
           std::to_string(length) + " 0 0 %&&% 0 %&&% %&&% %&&% %&&% 0 0 %&&% %&&% %&&% 0 " + std::to_string(length) +
           " 0 0\n";
  };
  apprun::testing::StagedApplication app(
      "PARTS",
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 "
                  "3 2 3 8\nMAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Parts&% 1 0\n") +
          field("NAME", 2, 376, 1, 20) + kShow + field("AMOUNT", 8, 330, 0, 5),
      "     D Value           S            256A\n"
      "     C     SHOWSR        BEGACT\n"
      "     C     'AMOUNT'      GETATR    'TEXT'        Value\n"
      "     C                   ENDACT\n");
  const fs::path shot = app.work() / "refused.png";
  const auto r = app.run("click AT 5 5 IN NAME\ntype abc\nkey Ctrl+A\nkey Ctrl+C\n"
                         "click AT 5 5 IN AMOUNT\ntype 7\npopup 7\nmenu Paste\n"
                         "expect The value does not fit the field.\nshot " + shot.string() + "\nclick OK\nclick Show\n"
                         "click AT 5 5 IN NAME\nkey Ctrl+A\ntype 42\nkey Ctrl+A\nkey Ctrl+C\n"
                         "popup 7\nmenu Paste\nclick Show\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The program reads the field's value in its stored form, five digits.
  apprun::testing::expectInOutput(r, {"EVENT SHOW PRESS\nVALUE AMOUNT TEXT '00007'\n",
                                      "EVENT SHOW PRESS\nVALUE AMOUNT TEXT '00742'\n"});
  EXPECT_EQ(r.out.find("abc"), std::string::npos) << r.out;
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-paste-refused.png");
}

// The lines of the output that are one of `wanted`, in their order.
std::string linesAmong(const std::string& out, std::initializer_list<std::string> wanted) {
  std::string kept;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) kept += line + "\n";
  return kept;
}

// A field that checks its value when it is left, left with a value that
// does not pass, shows its message and keeps the focus: no LOSTFOCUS, no
// PRESS. Left with a good value it tells its LOSTFOCUS before the press.
TEST(EntryLeaveRoad, AnInvalidValueKeepsTheFocusWithoutLostFocus) {
  apprun::testing::StagedApplication app(
      "PARTS",
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 "
                  "2 2 3\nMAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Parts&% 1 0\n"
                  "KAPESEntryField x 2 1 0\n"
                  "NAME MAIN 2 0 393216 %&&% 100 376 200 24 0 0 0 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 "
                  "1 10 0 0 %&&% 0 %&&% %&&% %&.&% %&,&% %&&% 2 0 %&&% %&B&% %&D&% %&&% 0 10 0 0 0 0 0 1 0 "
                  "1 LOSTFOCUS 2 NAMELOST -1\n") +
          kShow,
      "     C     NAMELOST      BEGACT\n     C                   ENDACT\n"
      "     C     SHOWSR        BEGACT\n     C                   ENDACT\n");
  const auto r = app.run("click AT 5 5 IN NAME\ntype Z\nclick Show\nexpect The value does not fit the field.\n"
                         "click OK\nwait 200\nclick AT 5 5 IN NAME\nkey BackSpace\ntype C\nclick Show\nwait 200\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_EQ(linesAmong(r.out, {"EVENT NAME LOSTFOCUS", "EVENT SHOW PRESS"}), "EVENT NAME LOSTFOCUS\nEVENT SHOW PRESS\n")
      << r.out;
}

// A graphic push button that validates its window, pressed while a field's
// value is out of its range: the field shows its message and takes the
// focus back, no PRESS; the button tells its focus coming before its going.
TEST(GraphicButtonRoad, AnInvalidFieldTakesTheFocusBackFromTheButtonUnpressed) {
  apprun::testing::StagedApplication app(
      "PARTS",
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 "
      "2 2 3\nMAIN MAIN 1 0 0 10 10 400 200 0 1 1 %&Parts&% 1 0\n"
      "KAPESEntryField x 2 1 0\n"
      "NUM MAIN 2 0 0 100 96 200 24 0 1 1 1 0 1 0 %&&% 0 %&&% 1 %&&% 0 0 0 0 0 0 0 0 5 0 0 %&&% 0 %&&% %&&% "
      "%&&% %&&% 2 0 %&&% %&1&% %&9&% 0 5 0 1 CHANGE 2 NUMCHG -1\n"
      "KAPESGraphicPushButton x 3 1 0\n"
      "PIC MAIN 3 0 0 20 150 64 48 0 1 1 %&&% 0 0 0 %&&% 1 1 PRESS 2 PICSR -1\n",
      "     C     NUMCHG        BEGACT\n     C                   ENDACT\n"
      "     C     PICSR         BEGACT\n     C                   ENDACT\n");
  const fs::path shot = app.work() / "refocused.png";
  const auto r = app.run("click AT 5 5 IN NUM\nclick AT 30 20 IN PIC\nexpect The value does not fit the field.\n"
                         "click OK\nwait 200\nshot " + shot.string() + "\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_EQ(linesAmong(r.out, {"EVENT NUM GOTFOCUS", "EVENT NUM LOSTFOCUS", "EVENT PIC GOTFOCUS",
                               "EVENT PIC LOSTFOCUS", "EVENT PIC PRESS"}),
            "EVENT NUM GOTFOCUS\nEVENT NUM LOSTFOCUS\nEVENT PIC GOTFOCUS\nEVENT PIC LOSTFOCUS\nEVENT NUM GOTFOCUS\n")
      << r.out;
  testsupport::keepPicture(shot, fs::read_symlink("/proc/self/exe").parent_path(), "apprun-graphicbutton-refocused.png");
}

// A push button with actions tells the pointer's coming and going; its
// REPAINT flag reads back as set, a face name is taken without the blanks
// around it, and a label naming a message box shows the box's text.
TEST(PushButtonRoad, TheButtonTellsThePointerAndKeepsItsSettings) {
  apprun::testing::StagedApplication app(
      "PARTS",
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nMessageBox 2 8 0 0 1 1 1 AskAgain\n"
                  "PartDefinitions\nKAPESFrameWindow x 1 0 2 2 3\nMAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Parts&% 1 0\n") +
          kName +
          std::string("KAPESPushButton x 3 1 0\n"
                  "SHOW MAIN 3 0 0 10 170 90 30 0 1 1 1 0 1 0 %&&% 0 %&Show&% 1 %&&% 0 0 0 0 0 0 0 0 3 PRESS 2 "
                  "SHOWSR -1 MOUSEENTER 2 POINTER -1 MOUSEEXIT 2 POINTER -1\n"),
      "     D Value           S            256A\n"
      "     D Flag            S             10I 0\n"
      "     C     POINTER       BEGACT\n     C                   ENDACT\n"
      "     C     NAMECHG       BEGACT\n     C                   ENDACT\n"
      "     C     SHOWSR        BEGACT\n"
      "     C     'SHOW'        GETATR    'REPAINT'     Flag\n"
      "     C     'SHOW'        SETATR    'REPAINT'     1\n"
      "     C     'SHOW'        GETATR    'REPAINT'     Flag\n"
      "     C     'SHOW'        SETATR    'FONTNAME'    ' Serif '\n"
      "     C     'SHOW'        GETATR    'FONTNAME'    Value\n"
      "     C     'SHOW'        SETATR    'LABEL'       'AskAgain'\n"
      "     C     'SHOW'        GETATR    'LABEL'       Value\n"
      "     C                   ENDACT\n");
  std::ofstream(app.work() / "PARTS.txm", std::ios::binary) << "8 \"Ask again?\"\n";
  const auto r = app.run("hover Show\nhover AT 5 5 IN NAME\nclick Show\nexpect Ask again?\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  EXPECT_EQ(linesAmong(r.out, {"EVENT SHOW MOUSEENTER", "EVENT SHOW MOUSEEXIT"}),
            "EVENT SHOW MOUSEENTER\nEVENT SHOW MOUSEEXIT\nEVENT SHOW MOUSEENTER\n")
      << r.out;
  apprun::testing::expectInOutput(r, {"VALUE SHOW REPAINT '0'\nVALUE SHOW REPAINT '1'\n",
                                      "VALUE SHOW FONTNAME 'Serif'\n", "VALUE SHOW LABEL 'Ask again?'\n"});
}

// A static text's label that names a message box shows the box's text, as
// at the start so when a subroutine sets it; a label longer than the text's
// field is refused and the text stays.
TEST(StaticTextRoad, ALabelNamingAMessageBoxShowsItsTextAndOneTooLongIsRefused) {
  apprun::testing::StagedApplication app(
      "PARTS",
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nMessageBox 2 8 0 0 1 1 1 AskAgain\n"
                  "PartDefinitions\nKAPESFrameWindow x 1 0 2 3 4\nMAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&Parts&% 1 0\n") +
          kShow +
          "KAPESStaticText x 4 1 0\n"
          "NOTE MAIN 4 0 0 10 120 300 30 0 1 1 0 1 0 %&&% 0 %&askagain&% 1 %&&% 0 0 0 0 0 0 0 1 10 0 0 %&&% 0 %&&% "
          "%&&% %&&% %&&% 0\n",
      "     D Value           S            256A\n"
      "     C     SHOWSR        BEGACT\n"
      "     C     'NOTE'        GETATR    'LABEL'       Value\n"
      "     C     'NOTE'        SETATR    'LABEL'       'Plain'\n"
      "     C     'NOTE'        GETATR    'LABEL'       Value\n"
      "     C     'NOTE'        SETATR    'LABEL'       'ASKAGAIN'\n"
      "     C     'NOTE'        GETATR    'LABEL'       Value\n"
      "     C     'NOTE'        SETATR    'LABEL'       'Far too long'\n"
      "     C     'NOTE'        GETATR    'LABEL'       Value\n"
      "     C                   ENDACT\n");
  std::ofstream(app.work() / "PARTS.txm", std::ios::binary) << "8 \"Ask again?\"\n";
  const auto r = app.run("expect Ask again?\nclick Show\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(r, {"EVENT SHOW PRESS\nVALUE NOTE LABEL 'Ask again?'\nVALUE NOTE LABEL 'Plain'\n"
                                      "VALUE NOTE LABEL 'Ask again?'\n'NOTE' SETATR 'LABEL' 'Far too long': 39\n"
                                      "VALUE NOTE LABEL 'Ask again?'\n"});
}

// A frame's title, from its record and when a subroutine sets it, shows a
// message reference's text, a message box name's text, and "~" as "&".
TEST(FrameTitleRoad, TheTitleShowsReferencedTextsAndMnemonicMarks) {
  apprun::testing::StagedApplication app(
      "PARTS",
      std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nMessageBox 2 8 0 0 1 1 1 AskAgain\n"
                  "PartDefinitions\nKAPESFrameWindow x 1 0 1 3\n"
                  "MAIN MAIN 1 0 0 10 10 640 460 0 1 1 %&*MSG0012&% 1 0\n") +
          kShow,
      "     D Value           S            256A\n"
      "     C     SHOWSR        BEGACT\n"
      "     C     'MAIN'        GETATR    'LABEL'       Value\n"
      "     C     'MAIN'        SETATR    'LABEL'       'AskAgain'\n"
      "     C     'MAIN'        GETATR    'LABEL'       Value\n"
      "     C     'MAIN'        SETATR    'LABEL'       '~Sales'\n"
      "     C     'MAIN'        GETATR    'LABEL'       Value\n"
      "     C                   ENDACT\n");
  std::ofstream(app.work() / "PARTS.txm", std::ios::binary) << "8 \"Ask again?\"\n12 \"Orders of the day\"\n";
  const auto r = app.run("expect Orders of the day\nclick Show\nexpect &Sales\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(r, {"EVENT SHOW PRESS\nVALUE MAIN LABEL 'Orders of the day'\n"
                                      "VALUE MAIN LABEL 'Ask again?'\nVALUE MAIN LABEL '&Sales'\n"});
}

}  // namespace

// A second start of an application while the first runs: *COMPONENT's
// ACTIVE answers 1 there and 0 in the first; the instances leave nothing in
// the run-time folder once they end.
TEST(InstanceRoad, ASecondStartSeesTheFirstOneRunning) {
  const char* const definitions =
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 0\n"
      "MAIN MAIN 1 0 0 10 10 320 180 0 1 1 %&Twice&% 1 1 CREATE 2 STARTUP -1\n";
  const char* const actions =
      "     D Value           S            256A\n"
      "     C     STARTUP       BEGACT\n"
      "     C     '*COMPONENT'  GETATR    'ACTIVE'      Value\n"
      "     C                   ENDACT\n";
  apprun::testing::StagedApplication app("TWICE", definitions, actions);
  auto first = app.startEvents("wait 10000\n", "first");
  ASSERT_TRUE(first->waitForOutput("VALUE *COMPONENT ACTIVE '0'\n", 30)) << first->output();
  const auto second = app.runEvents("wait 10\n");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("VALUE *COMPONENT ACTIVE '1'\n"), std::string::npos) << second.out;
  first->stop();
  std::vector<std::string> left;
  std::error_code none;
  for (const auto& entry : std::filesystem::directory_iterator(app.runtimeFolder() / "ostrin", none))
    if (entry.path().filename().string().rfind("instance-", 0) == 0) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{}) << "left in the run-time folder";
}

// The pointer over check boxes, a radio button and a multi-line edit: each
// part with actions tells the pointer's coming (MOUSEENTER) and going
// (MOUSEEXIT); a check box without actions takes the pointer too, so the
// one left hears of it. The multi-line edit clicked and typed in tells of
// its focus and key.
TEST(PointerRoad, PartsTellThePointersComingAndGoingAndTheEditItsFocusAndKeys) {
  const std::string heard = " 2 MOUSEENTER 2 NOTE -1 MOUSEEXIT 2 NOTE -1";
  const std::string definitions =
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 4 2 3 4 5\n"
      "MAIN MAIN 1 0 0 10 10 420 300 0 1 1 %&Pointer&% 1 0\n"
      "KAPESCheckBox x 2 1 0\n"
      "SURE MAIN 2 0 393216 %&&% 20 200 120 24 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&Sure&% 1 %&&% 0 0 9 0 0 0 0 0 0 1" +
      heard + "\n"
      "KAPESCheckBox x 3 1 0\n"
      "PLAIN MAIN 3 0 393216 %&&% 20 150 120 24 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&Plain&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 0\n"
      "KAPESRadioButton x 4 1 0\n"
      "FAST MAIN 4 0 393216 %&&% 20 100 120 24 0 0 0 0 1 1 1 0 1 0 %&&% 0 %&Fast&% 1 %&&% 0 0 9 0 0 0 0 0 0 1" +
      heard + "\n"
      "KAPESMultiLineEdit x 5 1 0\n"
      "MEMO MAIN 5 0 327680 %&&% 200 60 180 120 0 0 0 0 1 1 1 0 1 0 1 %&&% 0 0 10 0 0 0 0 0 0 0 0 40 0 1 4"
      " MOUSEENTER 2 NOTE -1 MOUSEEXIT 2 NOTE -1 GOTFOCUS 2 NOTE -1 KEYPRESS 2 NOTE -1\n";
  apprun::testing::StagedApplication app("POINTER", definitions,
                                         "     C     NOTE          BEGACT\n     C                   ENDACT\n");
  const auto r = app.run("hover Sure\nhover Plain\nhover Sure\nhover Fast\nhover AT 20 20 IN MEMO\n"
                         "click AT 20 20 IN MEMO\ntype a\nhover Plain\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  std::string transcript;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" MOUSEENTER") != std::string::npos || line.find(" MOUSEEXIT") != std::string::npos ||
        line.find(" GOTFOCUS") != std::string::npos || line.find(" KEYPRESS") != std::string::npos)
      transcript += line + "\n";
  EXPECT_EQ(transcript,
            "EVENT SURE MOUSEENTER\nEVENT SURE MOUSEEXIT\n"  // to the plain box
            "EVENT SURE MOUSEENTER\nEVENT SURE MOUSEEXIT\n"
            "EVENT FAST MOUSEENTER\nEVENT FAST MOUSEEXIT\n"
            "EVENT MEMO MOUSEENTER\nEVENT MEMO GOTFOCUS\nEVENT MEMO KEYPRESS\nEVENT MEMO MOUSEEXIT\n");
}

// A check box's help switch and its REPAINT read back as a subroutine sets
// them; the switch takes only 0 and 1.
TEST(CheckBoxRoad, TheHelpSwitchAndRepaintReadBackAsSet) {
  const std::string definitions =
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 1 2\n"
      "MAIN MAIN 1 0 0 10 10 420 300 0 1 1 %&Check&% 1 0\n"
      "KAPESCheckBox x 2 1 0\n"
      "SURE MAIN 2 0 393216 %&&% 20 200 120 24 0 0 0 0 1 1 1 0 1 0 %&&% 1 %&Sure&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 1"
      " SELECT 2 CHOSEN -1\n";
  apprun::testing::StagedApplication app("CHECK", definitions,
                                         "     D Flag            S             10I 0\n"
                                         "     C     CHOSEN        BEGACT\n"
                                         "     C     'SURE'        GETATR    'HELPENABLE'  Flag\n"
                                         "     C     'SURE'        SETATR    'HELPENABLE'  1\n"
                                         "     C     'SURE'        GETATR    'HELPENABLE'  Flag\n"
                                         "     C     'SURE'        SETATR    'HELPENABLE'  2\n"
                                         "     C     'SURE'        GETATR    'HELPENABLE'  Flag\n"
                                         "     C     'SURE'        GETATR    'REPAINT'     Flag\n"
                                         "     C     'SURE'        SETATR    'REPAINT'     1\n"
                                         "     C     'SURE'        GETATR    'REPAINT'     Flag\n"
                                         "     C     'SURE'        SETATR    'HELPENABLE'  0\n"
                                         "     C     'SURE'        GETATR    'HELPENABLE'  Flag\n"
                                         "     C                   ENDACT\n");
  const auto r = app.runEvents("click SURE\n");
  EXPECT_EQ(r.status, 0) << r.err;
  apprun::testing::expectInOutput(r, {"EVENT SURE SELECT\nVALUE SURE HELPENABLE '0'\nVALUE SURE HELPENABLE '1'\n"
                                      "'SURE' SETATR 'HELPENABLE' 2: 39\nVALUE SURE HELPENABLE '1'\n"
                                      "VALUE SURE REPAINT '0'\nVALUE SURE REPAINT '1'\nVALUE SURE HELPENABLE '0'\n"});
}

// A radio button double clicked is selected, then tells its ENTER; its tip
// text is set where other parts take ADDLINK, which it refuses.
TEST(RadioRoad, ADoubleClickIsTheButtonsEnterAndItTakesATipText) {
  const std::string definitions =
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\nKAPESFrameWindow x 1 0 1 4\n"
      "MAIN MAIN 1 0 0 10 10 420 300 0 1 1 %&Radio&% 1 0\n"
      "KAPESRadioButton x 4 1 0\n"
      "FAST MAIN 4 0 393216 %&&% 20 100 120 24 0 0 0 0 1 1 1 0 1 0 %&&% 0 %&Fast&% 1 %&&% 0 0 9 0 0 0 0 0 0 0 2"
      " SELECT 2 PICKED -1 ENTER 2 PICKED -1\n";
  apprun::testing::StagedApplication app("RADIO", definitions,
                                         "     D Value           S            256A\n"
                                         "     C     PICKED        BEGACT\n"
                                         "     C     '*EVENT'      GETATR    'EVENTNAME'   Value\n"
                                         "     C     'FAST'        SETATR    'TIPTEXT'     'The fast way'\n"
                                         "     C     'FAST'        SETATR    'ADDLINK'     'MAIN|MAIN'\n"
                                         "     C                   ENDACT\n");
  const auto r = app.run("double Fast\nwait 200\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  apprun::testing::expectInOutput(r, {"EVENT FAST SELECT\nVALUE EVENT EVENTNAME 'SELECT'\n"
                                      "'FAST' SETATR 'ADDLINK' 'MAIN|MAIN': 2\n"
                                      "EVENT FAST ENTER\nVALUE EVENT EVENTNAME 'ENTER'\n"
                                      "'FAST' SETATR 'ADDLINK' 'MAIN|MAIN': 2\n"});
  EXPECT_EQ(r.out.find("TIPTEXT"), std::string::npos) << r.out;
}

// The status bar at the foot of a window the user can size has the grip
// that sizes it; one at the top of the window has none.
TEST(StatusBarRoad, TheBarAtTheFootOfASizableWindowHasTheSizeGrip) {
  for (const bool atTop : {false, true}) {
    SCOPED_TRACE(atTop ? "at the top" : "at the foot");
    apprun::testing::StagedApplication app(
        "GRIP", std::string("ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
                            "KAPESFrameWindow x 1 0 1 7\nMAIN MAIN 1 0 0 10 10 420 300 0 1 1 %&Grip&% 1 0\n"
                            "KAPESStatusBar x 7 1 0\nSTATUS MAIN 7 0 393216 ") +
                    (atTop ? "1" : "0") + " 6000 4000 0 0 0 0\n",
        "");
    const auto r = app.run("dump\nquit\n");
    ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
    EXPECT_EQ(r.out.find("QSizeGrip") != std::string::npos, !atTop) << r.out;
  }
}

// The user's double click on an entry field that no subroutine takes
// selects its whole text, which the release's subroutine reads; a click
// with the middle button tells the subroutine the third button.
TEST(MouseRoad, ADoubleClickSelectsTheFieldsWholeTextAndTheMiddleButtonIsTheThird) {
  std::string field = kName;
  field.replace(field.find("1 CHANGE 2 NAMECHG -1"), 21, "1 MOUSEUP 2 UPSR -1");
  apprun::testing::StagedApplication app(
      "CLICKS",
      "ObjectDefinitionExecutable\nVersionNumber 300 0 0\nPartDefinitions\n"
      "KAPESFrameWindow x 1 0 1 2\nMAIN MAIN 1 0 0 10 10 420 460 0 1 1 %&Clicks&% 1 0\n" + field,
      "     D Value           S            256A\n"
      "     C     UPSR          BEGACT\n"
      "     C     '*EVENT'      GETATR    'BUTTON'      Value\n"
      "     C     'NAME'        GETATR    'SELTEXT'     Value\n"
      "     C                   ENDACT\n");
  const auto r = app.run("click AT 10 12 IN NAME\ntype Ann Lee\ndouble AT 10 12 IN NAME\nwait 100\n"
                         "middle AT 150 12 IN NAME\nwait 100\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(r, 0), "");
  apprun::testing::expectInOutput(r, {"EVENT NAME MOUSEUP\nVALUE EVENT BUTTON '1'\nVALUE NAME SELTEXT 'Ann Lee'\n",
                                      "EVENT NAME MOUSEUP\nVALUE EVENT BUTTON '3'\n"});
  // The line edit's own double click would have selected one word.
  EXPECT_EQ(r.out.find("SELTEXT 'Ann'"), std::string::npos) << r.out;
}
