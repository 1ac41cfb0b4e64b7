// The file-level, help, indicator, buffer, placement and double-byte rules end
// to end: small display files through the real verifier, with the findings
// read back from the events file. Each table holds the faults a rule must
// report and, beside it, the near-identical source it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dds/screenrules/tests/ddssource.h"
#include "dds/screenrules/tests/ruletable.h"

namespace {

using namespace ddssource;

// A help specification with its first keyword.
std::string hlp(const std::string& keyword) { return stmt({{17, "H"}, {45, keyword}}); }
// A constant at a line and position.
std::string cnst(int line, int pos, const std::string& text) {
  char location[8];
  std::snprintf(location, sizeof location, "%3d%3d", line, pos);
  return stmt({{39, location}, {45, text}});
}
// A field without a location (usage H or P).
std::string hidden(const std::string& name, const std::string& lengthAndType, char usage) {
  // The second argument starts at column 30 and needs five characters of right-aligned length, so
  // that the type falls in column 35: " 9000A" is a length of 9000 and type A.
  return stmt({{19, name}, {30, lengthAndType}, {38, std::string(1, usage)}});
}
// An input field at `line` position 2 that takes its attributes from an
// earlier field of the source.
std::string referring(const std::string& name, const std::string& referenced, int line) {
  char location[8];
  std::snprintf(location, sizeof location, "%3d%3d", line, 2);
  // Columns 30 to 35 stay empty, so length and type have to come from the field named in REFFLD.
  // The R in column 29 is where 7611 is expected below.
  return stmt({{19, name}, {29, "R"}, {38, "B"}, {39, location}, {45, "REFFLD(" + referenced + ")"}});
}
// An ordinary record with one output field: the least a file needs.
std::string plainRecord(const std::string& name = "R1", const std::string& keyword = "") {
  return rec(name, keyword) + fld("F1", "   10A", 'O', 2, 2);
}

// A message subfile and its control record, either with a help
// specification of its own.
std::string messageSubfile(bool helpInSubfile, bool helpInControl) {
  std::string source = rec("MSGSFL", "SFL") + kw("SFLMSGRCD(24)");
  if (helpInSubfile) source += hlp("HLPRCD(MSGSFL)") + kw("HLPARA(1 1 5 80)");
  source += stmt({{19, "MSGKEY"}, {45, "SFLMSGKEY"}}) + stmt({{19, "PGMQ"}, {45, "SFLPGMQ"}}) +
            rec("MSGCTL", "SFLCTL(MSGSFL)") + kw("SFLSIZ(2)") + kw("SFLPAG(1)") + kw("SFLDSP") + kw("SFLINZ");
  if (helpInControl) source += hlp("HLPRCD(MSGCTL)") + kw("HLPARA(1 1 5 80)");
  return source + stmt({{19, "PGMQ"}, {45, "SFLPGMQ"}});
}

using FileRulesVerify = ruletable::RuleTableRun;
using ruletable::Case;
using ruletable::Clean;

// In these cases a key conflict is reported on the later statement. 7570 is for two command-key
// keywords with one number, 8153 for a key that an ALT keyword holds or wants, in either order.
TEST_F(FileRulesVerify, CommandKeysPagingAndMenuBarKeywords) {
  expectFindings({
      {"ALTPAGEUP without paging keywords", kw("ALTPAGEUP") + plainRecord(), 8150, 1, 45, 'E', "ALTPAGEUP"},
      {"ALTPAGEDWN without paging keywords", kw("ALTPAGEDWN") + plainRecord(), 8150, 1, 45, 'E', "ALTPAGEDWN"},
      {"CF03 after CA03", kw("CA03(03)") + kw("CF03(04)") + plainRecord(), 7570, 2, 45, 'E'},
      {"CA03 after ALTHELP took it", kw("HELP") + kw("ALTHELP(CA03)") + kw("CA03(03)") + plainRecord(), 8153, 3,
       45, 'E'},
      {"ALTPAGEDWN whose default key CF08 is taken",
       kw("CF08(08)") + kw("PAGEDOWN(25)") + kw("ALTPAGEDWN") + plainRecord(), 8153, 3, 45, 'E'},
      {"ALTHELP whose default key CA01 is taken", kw("CA01(01)") + kw("HELP") + kw("ALTHELP") + plainRecord(),
       8153, 3, 45, 'E'},
      {"ALTHELP without HELP", kw("ALTHELP(CA01)") + plainRecord(), 8147, 1, 45, 'E'},
      {"MNUBARSW without a menu-bar record", kw("MNUBARSW") + plainRecord(), 7881, 1, 45, 'E', "MNUBARSW"},
  });
  // Each case ends with the ids that must be absent. For ALTPAGEUP a subfile does as well as a
  // PAGEUP keyword: either one keeps 8150 away.
  expectNone({
      {"ALTPAGEUP beside a subfile",
       kw("ALTPAGEUP") + rec("SFL1", "SFL") + fld("S1", "   10A", 'O', 5, 2) + rec("CTL1", "SFLCTL(SFL1)") +
           kw("SFLSIZ(20)") + kw("SFLPAG(10)") + kw("SFLDSP") + kw("SFLDSPCTL") + fld("T1", "   10A", 'O', 2, 2),
       {8150}},
      {"ALTPAGEUP beside PAGEUP", kw("ALTPAGEUP") + kw("PAGEUP(25)") + plainRecord(), {8150}},
      {"CA03 and CF04", kw("CA03(03)") + kw("CF04(04)") + plainRecord(), {7570, 8153}},
      {"ALTHELP on its own key with HELP", kw("CA03(03)") + kw("HELP") + kw("ALTHELP(CA01)") + plainRecord(),
       {8147, 8153, 7570}},
  });
}

TEST_F(FileRulesVerify, UserDisplayManagementMessageLineAndPrinting) {
  // The message line is tested at both ends: 0 and 26 are refused, while 25, one below a 24-line
  // screen, is accepted and draws the warning 7827 beside ERRSFL. Column 50 is the parameter of
  // CA03, 45 plus the five characters of "CA03(".
  expectFindings({
      {"response indicator under USRDSPMGT", kw("USRDSPMGT") + kw("CA03(03)") + plainRecord(), 8158, 2, 50, 'E',
       "CA03"},
      {"ERRSFL under USRDSPMGT", kw("USRDSPMGT") + kw("ERRSFL") + plainRecord(), 7713, 2, 45, 'E', "ERRSFL"},
      {"SFL record under USRDSPMGT",
       kw("USRDSPMGT") + rec("SFL1", "SFL") + fld("S1", "   10A", 'O', 5, 2) + rec("CTL1", "SFLCTL(SFL1)") +
           kw("SFLSIZ(20)") + kw("SFLPAG(10)") + kw("SFLDSP") + fld("T1", "   10A", 'O', 2, 2),
       7713, 2, 45, 'E', "SFL"},
      {"message line below the screen", kw("MSGLOC(26)") + plainRecord(), 5152, 1, 45, 'E'},
      {"message line 0 is refused by the scanner or the rule", kw("MSGLOC(0)") + plainRecord(), 5152, 1, 45, 'E'},
      {"message line 25 beside ERRSFL", kw("MSGLOC(25)") + kw("ERRSFL") + plainRecord(), 7827, 1, 45, 'W'},
      {"two message lines", kw("MSGLOC(20)") + kw("MSGLOC(22)") + plainRecord(), 5153, 2, 45, 'E', "MSGLOC"},
      {"CHECK(RL) twice", kw("CHECK(RL)") + kw("CHECK(RL)") + plainRecord(), 7518, 2, 51, 'E'},
      {"OPENPRT without PRINT", kw("OPENPRT") + plainRecord(), 7594, 1, 45, 'E', "OPENPRT"},
      {"HELP with a response indicator under USRDSPMGT", kw("USRDSPMGT") + kw("HELP(99)") + plainRecord(), 7649, 2, 45,
       'E'},
      {"user-defined record in a right-to-left file", kw("CHECK(RL)") + rec("U1", "USRDFN") + plainRecord(), 7610, 2,
       45, 'E', "USRDFN"},
  });
  expectNone({
      {"message line 25 on 24 lines", kw("MSGLOC(25)") + plainRecord(), {5152, 7820, 7827}},
      {"USRDSPMGT with keys without indicators", kw("USRDSPMGT") + kw("CA03") + kw("HELP") + plainRecord(),
       {8158, 7713, 7649}},
      {"OPENPRT with a printer file", kw("OPENPRT") + kw("PRINT(QSYSPRT)") + plainRecord(), {7594}},
      {"CHECK(RL) once", kw("CHECK(RL)") + plainRecord(), {7518}},
  });
}

TEST_F(FileRulesVerify, FileLevelHelpKeywords) {
  expectFindings({
      {"HLPPNLGRP without help specifications or HLPTITLE", kw("HELP") + kw("HLPPNLGRP(MAIN MAINHLP)") + plainRecord(),
       8044, 2, 45, 'W'},
      {"HLPDOC beside HLPRCD", kw("HELP") + kw("HLPRCD(HELPREC)") + kw("HLPDOC(LABEL DOC1 FOLDER1)") +
                                   plainRecord("HELPREC"),
       7706, 2, 45, 'E', "HLPRCD"},
      {"HLPRCD without HELP", kw("HLPRCD(HELPREC)") + plainRecord("HELPREC"), 7712, 1, 45, 'E',
       "A HELP keyword at file or record level"},
      {"HLPTITLE without HLPPNLGRP", kw("HLPTITLE('Orders')") + plainRecord(), 8043, 1, 45, 'E', "HLPTITLE"},
      {"HLPSHELF named with a digit", kw("HELP") + kw("HLPPNLGRP(MAIN MAINHLP)") + kw("HLPTITLE('Orders')") +
                                          kw("HLPSHELF(1SHELF)") + plainRecord(),
       7510, 4, 54, 'E'},
  });
  expectNone({
      {"HLPPNLGRP with a file-level HLPTITLE",
       kw("HELP") + kw("HLPTITLE('Orders')") + kw("HLPPNLGRP(MAIN MAINHLP)") + plainRecord(), {8044, 7706, 8043}},
      {"HLPRCD with HELP", kw("HELP") + kw("HLPRCD(HELPREC)") + plainRecord("HELPREC"), {7706, 7711, 7712}},
  });
}

TEST_F(FileRulesVerify, HelpSpecifications) {
  const std::string withHelp = kw("HELP");
  // A fault of the area is reported at HLPARA, one of the whole specification at the H in column
  // 17. For a constant without HLPID the column is that of its number: 45, plus 7 for "HLPARA(",
  // plus 6 for "*CNST ", makes 58.
  expectFindings({
      {"help area below the screen",
       withHelp + rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(1 1 25 80)") + fld("F1", "   10A", 'O', 2, 2), 8035, 4,
       45, 'E'},
      {"help specification without help content",
       withHelp + rec("R1") + hlp("HLPARA(1 1 5 80)") + fld("F1", "   10A", 'O', 2, 2), 8108, 3, 17, 'E'},
      {"help area naming a constant without HLPID",
       withHelp + rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(*CNST 5)") + fld("F1", "   10A", 'O', 2, 2), 8002, 4,
       58, 'E'},
      {"help specification without HELP", rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(1 1 5 80)") +
                                               fld("F1", "   10A", 'O', 2, 2),
       7712, 2, 17, 'E', "A HELP keyword at file or record level is needed"},
      {"HLPARA(*RCD) in a subfile-control record",
       withHelp + rec("SFL1", "SFL") + fld("S1", "   10A", 'O', 5, 2) + rec("CTL1", "SFLCTL(SFL1)") +
           kw("SFLSIZ(20)") + kw("SFLPAG(10)") + kw("SFLDSP") + hlp("HLPRCD(CTL1)") + kw("HLPARA(*RCD)") +
           fld("T1", "   10A", 'O', 2, 2),
       8038, 9, 45, 'E'},
  });
  expectNone({
      {"help area inside the screen",
       withHelp + rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(1 1 24 80)") + fld("F1", "   10A", 'O', 2, 2),
       {8035, 8108, 7712, 8034}},
      {"help area below the screen moved by SLNO within it",
       withHelp + rec("R1", "SLNO(3)") + kw("OVERLAY") + hlp("HLPRCD(R1)") + kw("HLPARA(1 1 22 80)") +
           fld("F1", "   10A", 'O', 2, 2),
       {8035}},
      {"help area naming a constant with HLPID",
       withHelp + rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(*CNST 5)") + cnst(3, 2, "'Orders'") + kw("HLPID(5)") +
           fld("F1", "   10A", 'O', 2, 2),
       {8002}},
  });
}

TEST_F(FileRulesVerify, HelpSpecificationsAgainstTheirRecord) {
  const std::string withHelp = kw("HELP");
  const std::string subfile = rec("SFL1", "SFL") + hlp("HLPRCD(SFL1)") + kw("HLPARA(*RCD)") +
                              fld("S1", "   10A", 'O', 5, 2) + rec("CTL1", "SFLCTL(SFL1)") + kw("SFLSIZ(20)") +
                              kw("SFLPAG(10)") + kw("SFLDSP") + fld("T1", "   10A", 'O', 2, 2);
  expectFindings({
      {"help specification in a subfile record", withHelp + subfile, 8109, 3, 17, 'W'},
      {"two unconditioned help areas",
       withHelp + rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(1 1 5 80)") + kw("HLPARA(6 1 10 80)") +
           fld("F1", "   10A", 'O', 2, 2),
       5153, 5, 45, 'E', "HLPARA"},
      {"help specification in a message subfile record", withHelp + messageSubfile(true, false), 5155, 4, 17, 'E'},
      {"help specification in the control record of a message subfile", withHelp + messageSubfile(false, true), 8047,
       11, 19, 'E'},
      {"HLPEXCLD without a panel group",
       withHelp + rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(1 1 5 80)") + kw("HLPEXCLD") +
           fld("F1", "   10A", 'O', 2, 2),
       7641, 5, 45, 'E', "HLPEXCLD"},
      // An excluded area shows no help of its own, and its panel group
      // must be the specification's, not the file's.
      {"help area that only excludes", withHelp + rec("R1") + hlp("HLPARA(1 1 5 80)") + kw("HLPEXCLD") +
                                           fld("F1", "   10A", 'O', 2, 2),
       8108, 3, 17, 'E'},
      {"HLPEXCLD beside a file-level panel group",
       withHelp + kw("HLPPNLGRP(MAIN MAINHLP)") + kw("HLPTITLE('Orders')") + rec("R1") + hlp("HLPARA(1 1 5 80)") +
           kw("HLPEXCLD") + fld("F1", "   10A", 'O', 2, 2),
       7641, 6, 45, 'E', "HLPEXCLD"},
      {"specification beside a file-level panel group",
       withHelp + kw("HLPPNLGRP(MAIN MAINHLP)") + kw("HLPTITLE('Orders')") + rec("R1") + hlp("HLPARA(1 1 5 80)") +
           kw("HLPEXCLD") + fld("F1", "   10A", 'O', 2, 2),
       8108, 5, 17, 'E'},
      // The duplicate is the last area: the primary size still has none.
      {"two secondary help areas and no primary one",
       kw("DSPSIZ(24 80 *DS3 27 132 *DS4)") + withHelp + kw("HLPTITLE('Orders')") + rec("R1") +
           hlp("HLPPNLGRP(MAIN MAINHLP)") + stmt({{9, "*DS4"}, {45, "HLPARA(1 1 5 80)"}}) +
           stmt({{9, "*DS4"}, {45, "HLPARA(6 1 10 80)"}}) + fld("F1", "   10A", 'O', 2, 2),
       8034, 5, 17, 'E'},
      {"help record that is not in the file",
       withHelp + rec("R1") + hlp("HLPRCD(NOSUCH)") + kw("HLPARA(1 1 5 80)") + fld("F1", "   10A", 'O', 2, 2), 8046,
       3, 52, 'W', "NOSUCH"},
  });
  // One area for *DS3 and one for *DS4 are no duplicates, and no size is left without an area, so
  // 5153 and 8034 both stay away. HLPEXCLD is accepted once the panel group belongs to the
  // specification.
  expectNone({
      {"message subfile without help specifications", withHelp + messageSubfile(false, false), {5155, 8047}},
      {"help specification in the control record of an ordinary subfile",
       withHelp + rec("SFL1", "SFL") + fld("S1", "   10A", 'O', 5, 2) + rec("CTL1", "SFLCTL(SFL1)") +
           kw("SFLSIZ(20)") + kw("SFLPAG(10)") + kw("SFLDSP") + hlp("HLPRCD(CTL1)") + kw("HLPARA(1 1 5 80)") +
           fld("T1", "   10A", 'O', 2, 2),
       {8047, 5155}},
      {"HLPEXCLD beside a panel group",
       withHelp + kw("HLPTITLE('Orders')") + rec("R1") + hlp("HLPPNLGRP(MAIN MAINHLP)") + kw("HLPARA(1 1 5 80)") +
           kw("HLPEXCLD") + fld("F1", "   10A", 'O', 2, 2),
       {7641, 7706}},
      {"help areas for each display size",
       kw("DSPSIZ(*DS3 *DS4)") + withHelp + rec("R1") + hlp("HLPRCD(R1)") + stmt({{9, "*DS3"}, {45, "HLPARA(1 1 5 80)"}}) +
           stmt({{9, "*DS4"}, {45, "HLPARA(1 1 5 132)"}}) + fld("F1", "   10A", 'O', 2, 2),
       {5153, 7550, 8034, 8035}},
  });
}

TEST_F(FileRulesVerify, HelpRoutineOverridesOtherHelp) {
  const std::string helped = rec("R1") + hlp("HLPRCD(R1)") + kw("HLPARA(1 1 5 80)") + fld("F1", "   10A", 'O', 2, 2);
  expectFindings({
      {"HLPRTN beside help specifications", kw("HELP") + kw("HLPRTN") + helped, 7715, 4, 17, 'W'},
      {"HELP with a response indicator beside HLPRCD", kw("HELP(99)") + kw("HLPRCD(R1)") + plainRecord(), 7711, 2, 45,
       'E', "HLPRCD"},
  });
  // Under indicator 03 the routine does not apply at all times, so the help specifications still
  // have a use and 7715 must not appear.
  expectNone({
      {"HLPRTN conditioned by an indicator", kw("HELP") + stmt({{9, "03"}, {45, "HLPRTN"}}) + helped, {7715}},
  });

  // Every help specification of every record is told once.
  verify(kw("HELP") + kw("HLPRTN") + helped +
         rec("R2") + hlp("HLPRCD(R2)") + kw("HLPARA(1 1 5 80)") + fld("F2", "   10A", 'O', 3, 2));
  int told = 0;
  // The condition adds 0 or 1, so this counts the 7715 findings that point at an H; column 17
  // keeps out those placed elsewhere. R1 and R2 have one specification apiece, hence 2, where a
  // rule that stopped after the first would give 1.
  for (const DdsFinding& f : findings()) told += f.id == 7715 && f.startColumn == 17;
  EXPECT_EQ(told, 2) << events();
}

TEST_F(FileRulesVerify, IndicatorSetOnlyByKeywordsInError) {
  // CHANGE(25 XYZ) is refused by the scanner, so nothing sets indicator 25.
  const std::string refused = rec("R1") + fld("F1", "   10A", 'B', 2, 2, "CHANGE(25 XYZ)");
  expectFindings({
      {"indicator only a refused keyword sets", refused, 7867, 1, 19, 'E'},
      {"the same with a separate indicator area", kw("INDARA") + refused, 7892, 2, 19, 'E'},
  });
  expectNone({
      {"another keyword of the file sets the indicator", kw("CA03(25)") + refused, {7867, 7892}},
  });
}

TEST_F(FileRulesVerify, IndicatorsRecordsAndBuffers) {
  std::string fourLong = rec("R1");
  for (const char* name : {"H1", "H2", "H3", "H4"}) fourLong += hidden(name, " 9000A", 'H');
  expectFindings({
      // Two command keys with texts for one indicator: the second text is
      // ignored, with a warning (files like this are used as they are).
      {"an indicator with two texts", kw("INDTXT(50 'Change')") + kw("INDTXT(50 'Again')") + plainRecord(), 7861, 2,
       45, 'W'},
      {"two command keys with texts for one indicator", kw("CF01(01 'Run')") + kw("CF02(01 'Swap')") + plainRecord(),
       7861, 2, 45, 'W'},
      {"PASSRCD naming no record", kw("PASSRCD(NOSUCH)") + plainRecord(), 8007, 1, 53, 'E', "NOSUCH"},
      {"a record buffer above 32763 bytes", fourLong + plainRecord("R2"), 7879, 5, 19, 'E'},
      {"program-to-system field no keyword uses",
       rec("R1") + hidden("PFLD", "    1A", 'P') + fld("F1", "   10A", 'O', 2, 2), 8049, 2, 19, 'E', "PFLD"},
  });
  // CA03(50) uses the indicator without giving it a text, so the INDTXT remains the only one. The
  // P field counts as used because one keyword, DSPATR, names it.
  expectNone({
      {"an indicator with one text", kw("INDTXT(50 'Change')") + kw("CA03(50)") + plainRecord(), {7861}},
      {"PASSRCD naming a record", kw("PASSRCD(R1)") + plainRecord(), {8007}},
      {"program-to-system field named by DSPATR",
       rec("R1") + hidden("PFLD", "    1A", 'P') + fld("F1", "   10A", 'O', 2, 2, "DSPATR(&PFLD)"), {8049}},
  });
}

TEST_F(FileRulesVerify, AtMost1024RecordFormats) {
  auto records = [](int n) {
    std::string source;
    for (int i = 1; i <= n; ++i) source += plainRecord("R" + std::to_string(i));
    return source;
  };
  // Both sides of the limit are tried: 1024 records pass, and one more gives the finding exactly
  // once.
  verify(records(1024));
  EXPECT_EQ(finding(5157), nullptr) << events();
  verify(records(1025));
  EXPECT_EQ(count(5157), 1) << events();
}

TEST_F(FileRulesVerify, FieldsAcrossDisplaySizes) {
  // F1 covers columns 2 to 11, so F2 at 5 lies inside it; an indicator on F2 turns the error 7866
  // into the warning 7865. For 7869 the end is measured on each size: 100 + 10 - 1 = 109 is past
  // the 80 columns of *DS3, and 125 + 10 - 1 = 134 past the 132 of *DS4.
  expectFindings({
      {"overlapping fields", rec("R1") + fld("F1", "   10A", 'O', 2, 2) + fld("F2", "   10A", 'O', 2, 5), 7866, 3,
       39, 'E', "F2"},
      {"overlapping fields one of them conditioned",
       rec("R1") + fld("F1", "   10A", 'O', 2, 2) + stmt({{9, "03"}, {19, "F2"}, {30, "   10A"}, {38, "O"}, {39, "  2  5"}}),
       7865, 3, 39, 'W', "F2"},
      {"right-to-left input field wider than the secondary size",
       kw("DSPSIZ(*DS4 *DS3)") + kw("CHECK(RL)") + rec("R1") + fld("F1", "   10A", 'B', 2, 100), 7869, 4, 39, 'E'},
      {"right-to-left field past the edge at its own second location",
       kw("DSPSIZ(*DS3 *DS4)") + kw("CHECK(RL)") + rec("R1") + fld("F1", "   10A", 'B', 2, 2) +
           stmt({{9, "*DS4"}, {39, "  2125"}}),
       7869, 5, 39, 'E'},
      {"right-to-left field referring to a field with a modulus check",
       kw("CHECK(RL)") + rec("R1") + fld("NAME", "   10A", 'B', 4, 2, "CHECK(M11)") + referring("NAMECP", "NAME", 5),
       7611, 4, 29, 'E', "NAMECP"},
      {"right-to-left field with shift W", kw("CHECK(RL)") + rec("R1") + fld("F1", "   10W", 'B', 2, 2), 7873, 3,
       35, 'W'},
  });
  // F2 at 13 leaves column 12 free after F1, which ends at 11. 7611 needs both the right-to-left
  // file and the modulus check on the referenced field, and each of the two cases drops one of
  // them. Usage O makes position 100 acceptable where B was refused.
  expectNone({
      {"fields side by side", rec("R1") + fld("F1", "   10A", 'O', 2, 2) + fld("F2", "   10A", 'O', 2, 13),
       {7866, 7865}},
      {"field referring to a modulus-checked field without right-to-left",
       rec("R1") + fld("NAME", "   10A", 'B', 4, 2, "CHECK(M11)") + referring("NAMECP", "NAME", 5), {7611}},
      {"right-to-left field referring to a field without a modulus check",
       kw("CHECK(RL)") + rec("R1") + fld("NAME", "   10A", 'B', 4, 2) + referring("NAMECP", "NAME", 5), {7611}},
      {"right-to-left output field wider than the secondary size",
       kw("DSPSIZ(*DS4 *DS3)") + kw("CHECK(RL)") + rec("R1") + fld("F1", "   10A", 'O', 2, 100), {7869}},
  });
}

TEST_F(FileRulesVerify, DateAndTimeDefaults) {
  auto dateField = [](const std::string& dft) {
    return rec("R1") + fld("D1", "     L", 'B', 2, 2, "DATFMT(*MDY)") + kw("DFT(" + dft + ")");
  };
  struct Value {
    const char* value;
    int id;  // 0: fits
  };
  // 5117 is for a value of the wrong shape, with dashes for slashes or a month of one digit. 5118
  // is for the right shape with an impossible date, here month 13.
  const Value values[] = {{"'12/31/99'", 0}, {"'13/31/99'", 5118}, {"'12-31-99'", 5117}, {"'1/31/99'", 5117}};
  for (const Value& v : values) {
    SCOPED_TRACE(v.value);
    verify(dateField(v.value));
    // Both ids are looked up for each value, so a finding under the wrong one is caught as well as
    // a missing one. An id of 0 matches neither, and then both must be absent.
    for (int id : {5117, 5118}) {
      if (id == v.id) {
        expectFindingAt(id, 3, 49, 'E');
      } else {
        EXPECT_EQ(finding(id), nullptr) << events();
      }
    }
  }
}

}  // namespace
