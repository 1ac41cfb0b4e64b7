// The command texts: variables, the submit command, the compile rewrite for
// events files, the names a command may take and the editor's start line.
#include "workbench/pgmgenerator/cmdtext.h"

#include <gtest/gtest.h>

#include "base/toolbase.h"
#include "workbench/pgmgenerator/hostrun.h"

namespace {

// Fixes the values the tests do not vary: &S gives SYS1, &A gives LABEL and &C gives CRTBNDRPG.
// The third text is what &O inserts, and the remaining variables come from the source and its
// split parts.
std::string substitute(int kind, const std::string& source, const std::string& templ,
                       const std::string& third = "OPTS") {
  return substituteVariables(kind, "SYS1", source, splitSource(source), "LABEL", "CRTBNDRPG", third, templ);
}

TEST(PgVariables, EachSourceFormGivesItsParts) {
  struct Case {
    int kind;
    const char* source;
    const char* templ;
    const char* expected;
  };
  // MYLIB/PAYPGM has no member in parentheses, so &F and &M both give PAYPGM. For a path, &M drops
  // the folders, the blank and the extension. A variable the kind does not know stays as written:
  // &N for a host source, &L for a local one. A doubled & yields one, text in double quotes is
  // left alone, and a small letter works like a capital.
  const Case cases[] = {
      {kHostSystem, "MYLIB/QRPGLESRC(PAY01)", "&L/&F(&M)", "MYLIB/QRPGLESRC(PAY01)"},
      {kHostSystem, "MYLIB/QRPGLESRC(PAY01)", "&S &A &C &O &I", "SYS1 LABEL CRTBNDRPG OPTS MYLIB/QRPGLESRC(PAY01)"},
      {kHostSystem, "MYLIB/PAYPGM", "PGM(&L/&F) M(&M)", "PGM(MYLIB/PAYPGM) M(PAYPGM)"},
      {kHostSystem, "PRJ/GRP/QRPGLESRC/PAY01", "&P &G &T &M", "PRJ GRP QRPGLESRC PAY01"},
      {kHostSystem, "/home/dev/My Prog.java", "&M", "MyProg"},
      {kHostSystem, "MYLIB/X", "&N stays, &L goes", "&N stays, MYLIB goes"},
      {kHostSystem, "MYLIB/X", "&&L", "&L"},
      {kHostSystem, "MYLIB/X", "\"&L\" &l", "\"&L\" MYLIB"},
      {kLocalSystem, "C:\\src\\pay.rpg", "&P|&N|&L", "C:\\src|pay.rpg|&L"},
      {kLocalSystem, "C:pay.rpg", "&P|&N", "C|pay.rpg"},
      // An inserted value is not scanned again.
      {kHostSystem, "MYLIB/X", "CMD(&O)", "CMD(&L)"},
  };
  // Only the CMD(&O) case inserts a text that itself looks like a variable. Were the result
  // scanned again, it would read CMD(MYLIB).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templ);
    EXPECT_EQ(substitute(c.kind, c.source, c.templ, std::string(c.templ) == "CMD(&O)" ? "&L" : "OPTS"), c.expected);
  }
}

TEST(PgVariables, AValueBetweenApostrophesStaysOneQuotedValue) {
  // The apostrophe in the value is doubled because &O stands between apostrophes. NEXT(&L) shows
  // that the inserted apostrophe does not upset the quote state for what follows.
  EXPECT_EQ(substitute(kHostSystem, "MYLIB/X", "TEXT('&O') NEXT(&L)", "it's"), "TEXT('it''s') NEXT(MYLIB)");
}

TEST(PgHelpers, UpperCaseSqlCommandsAndObjectNames) {
  // Apostrophes and double quotes each switch their own state: a lone one
  // of either kind inside the other's pair keeps its state on beyond it.
  const std::pair<const char*, const char*> cases[] = {
      {"crtpgm pgm(a) text('My Pgm') dbgview(*all)", "CRTPGM PGM(A) TEXT('My Pgm') DBGVIEW(*ALL)"},
      {"a \"/home/Me/x.c\" b", "A \"/home/Me/x.c\" B"},
      {"a 'b\"c\"' d", "A 'b\"c\"' D"},
      {"crtlib a text('Mixed \"q') x", "CRTLIB A TEXT('Mixed \"q') x"},
      {"a \"b 'c\" d", "A \"b 'c\" d"},
      {"a 'x\"y' b \"z", "A 'x\"y' b \"Z"},
  };
  // In the last case the double quote inside 'x"y' switches its state on, so b stays small. The
  // next double quote switches it off again, and z becomes Z.
  for (const auto& [command, upper] : cases) EXPECT_EQ(upperCaseOutsideQuotes(command), upper) << command;
  // The command name decides, also inside the CMD of a submit command. The same word as an object
  // name further on does not count.
  EXPECT_TRUE(isSqlIleCommand("CRTSQLRPGI OBJ(A/B)"));
  EXPECT_TRUE(isSqlIleCommand("SBMMERROWJOB CMD(CRTSQLCI OBJ(A/B))"));
  EXPECT_FALSE(isSqlIleCommand("CRTBNDRPG PGM(A/CRTSQLRPGI)"));
  EXPECT_EQ(objectNameFromFileName("my prog.rpg"), "myprog");
  EXPECT_EQ(objectNameFromFileName("ABCDEFGHIJKL"), "ABCDEFGHIJ");
  // The ten characters include both quotes, so eight letters remain, and the closing quote is
  // added although the input has none.
  EXPECT_EQ(objectNameFromFileName("\"ABCDEFGHIJK"), "\"ABCDEFGH\"");
}

TEST(PgSubmitCommand, NamesNotificationAndAdditionalParameters) {
  struct Case {
    BatchRecord record;
    bool notify;
    const char* expected;
  };
  // A library goes in front of its object, as in *LIBL/MYJOBD, but *CMDDFT as library is left out,
  // in small letters too. Additional text is put between apostrophes, and its own apostrophes are
  // doubled. The default record adds neither JOBD nor JOBQ.
  const Case cases[] = {
      {defaultBatchRecord(), true, "SBMMERROWJOB CMD(&O) NOTIFY(*YES)"},
      {{"MYJOBD", "*LIBL", "*JOBD", "*CMDDFT", ""}, false,
       "SBMMERROWJOB CMD(&O) JOBD(*LIBL/MYJOBD) JOBQ(*JOBD) NOTIFY(*NO)"},
      {{"*USRPRF", "*cmddft", "Q1", "QGPL", "LOG('x')"}, true,
       "SBMMERROWJOB CMD(&O) JOBD(*USRPRF) JOBQ(QGPL/Q1) NOTIFY(*YES) ADDPARMS('LOG(''x'')')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(makeSubmitCommand(c.record, c.notify), c.expected);
    BatchRecord back;
    // The record goes to text and back and is then judged by the command it gives, so a difference
    // that does not alter the command would pass. A failed parse ends the test here, since back
    // would hold nothing to compare.
    ASSERT_TRUE(parseBatchRecord(batchRecordText(c.record), back));
    EXPECT_EQ(makeSubmitCommand(back, c.notify), c.expected);
  }
  BatchRecord ignored;
  EXPECT_FALSE(parseBatchRecord("short", ignored));
}

TEST(PgEventsFile, DebugViewAndEventsBecomeTwoCompiles) {
  struct Case {
    const char* command;
    std::vector<std::string> expected;
  };
  // Only the first case needs two compiles: one writes the events file without a debug view or
  // notification, the other keeps the view and turns the events file off. Without a view,
  // DBGVIEW(*NONE) is added, inside CMD when the command is submitted. The direct CRTSQLCI is only
  // put in capitals, and a *LIST view stays in one compile. Blanks are compared exactly, the
  // doubled ones too.
  const Case cases[] = {
      {"CRTSQLRPGI OBJ(L/P) DBGVIEW(*SOURCE) OPTION(*EVENTF) NOTIFY(*YES)",
       {"CRTSQLRPGI OBJ(L/P)  DBGVIEW(*NONE)  OPTION(*EVENTF) NOTIFY(*NO)",
        "CRTSQLRPGI OBJ(L/P) DBGVIEW(*SOURCE) OPTION(*NOEVENTF) NOTIFY(*YES)"}},
      {"SBMMERROWJOB CMD(CRTSQLCI OBJ(L/P) OPTION(*EVENTF)) NOTIFY(*YES)",
       {"SBMMERROWJOB CMD(CRTSQLCI OBJ(L/P) OPTION(*EVENTF) DBGVIEW(*NONE)) NOTIFY(*YES)"}},
      {"crtsqlci obj(l/p) option(*eventf)", {"CRTSQLCI OBJ(L/P) OPTION(*EVENTF)"}},
      {"CRTSQLRPGI OBJ(L/P) OPTION(*EVENTF)", {"CRTSQLRPGI OBJ(L/P) OPTION(*EVENTF) DBGVIEW(*NONE)"}},
      {"CRTSQLRPGI OBJ(L/P) DBGVIEW(*LIST) OPTION(*EVENTF)", {"CRTSQLRPGI OBJ(L/P) DBGVIEW(*LIST) OPTION(*EVENTF)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(eventsFileCommands(c.command), c.expected);
  }
}

// Names that would change what a command does never reach it.
TEST(PgHostileNames, SourcesThatCouldChangeTheCommandAreRefused) {
  struct Case {
    int kind;
    const char* source;
    bool safe;
  };
  // The refused host names hold blanks, quotes or parentheses that would end the parameter early,
  // a member form with one level too many, or a library of 15 characters. *LIBL passes as a
  // library. The refused local names hold a semicolon, a dollar sign or a double quote, while both
  // path styles pass.
  const Case cases[] = {
      {kHostSystem, "MYLIB/QRPGLESRC(PAY01)", true},
      {kHostSystem, "*LIBL/QRPGLESRC(PAY01)", true},
      {kHostSystem, "MYLIB/PAYPGM", true},
      {kHostSystem, "PRJ/GRP/QRPGLESRC/PAY01", true},
      {kHostSystem, "/home/dev/Pay.java", true},
      {kHostSystem, "MYLIB/QRPGLESRC(PAY01) OPTION(*NOSRC)", false},
      {kHostSystem, "MYLIB/QRPGLESRC(PAY01)) DLTLIB(PROD", false},
      {kHostSystem, "MYLIB/QRPGLESRC(X') TEXT('Y)", false},
      {kHostSystem, "MY LIB/QRPGLESRC(PAY01)", false},
      {kHostSystem, "MYLIB/FILE/X(Y)", false},
      {kHostSystem, "VERYLONGLIBRARY/QRPGLESRC(PAY01)", false},
      {kHostSystem, "MYLIB/PGM DLTLIB(PROD)", false},
      {kHostSystem, "/home/dev/x') DLTLIB('PROD", false},
      {kHostSystem, "A/B/C/D E", false},
      {kLocalSystem, "C:\\src\\pay.rpg", true},
      {kLocalSystem, "/home/dev/pay.c", true},
      {kLocalSystem, "pay.c; rm -rf ~", false},
      {kLocalSystem, "$(id).c", false},
      {kLocalSystem, "a\"b.c", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(isSafeSource(c.kind, c.source), c.safe);
  }
}

// A run's record keeps each text within its field; shorter texts and the
// switches are kept as given.
TEST(PgHostRunRecord, EachTextIsCutToItsField) {
  // Longer than the largest field, 4095 for the command, so all five texts have to be cut.
  const std::string longText(5000, 'X');
  const HostRunRecord cut = hostRunRecord(7, longText, longText, longText, longText, longText, true, false);
  struct Case {
    const char* field;
    const std::string& text;
    std::size_t length;
  };
  const Case cases[] = {{"system", cut.system, 8},           {"source", cut.source, 269},
                        {"command", cut.command, 4095},      {"returned name", cut.returnedName, 269},
                        {"command name", cut.commandName, 18}};
  // Comparing with a string of exactly that many X checks the length and the content at once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.text, std::string(c.length, 'X'));
  }
  // Each text differs here and the two switches are opposite, so a value that landed in the wrong
  // field would show. The empty returned name must stay empty.
  const HostRunRecord kept =
      hostRunRecord(7, "CRTBNDRPG PGM(L/P)", "L/QRPGLESRC(P)", "SYSTEM01", "", "CRTBNDRPG", false, true);
  EXPECT_EQ(kept.owner, 7u);
  EXPECT_EQ(kept.command, "CRTBNDRPG PGM(L/P)");
  EXPECT_EQ(kept.source, "L/QRPGLESRC(P)");
  EXPECT_EQ(kept.system, "SYSTEM01");
  EXPECT_EQ(kept.returnedName, "");
  EXPECT_EQ(kept.commandName, "CRTBNDRPG");
  EXPECT_FALSE(kept.batch);
  EXPECT_TRUE(kept.notify);
}

TEST(PgEditorLine, TheEventsNameArrivesAsOneArgument) {
  // The name holds a blank, so it must stand in double quotes, and the quote within it is doubled
  // to keep it from ending the argument.
  const std::string line = editorArgumentText("SYS1", "MYLIB/EVFEVENT(A\"B C)");
  EXPECT_EQ(line, "/NOLOGO  \"<SYS1>MYLIB/EVFEVENT(A\"\"B C)\" /E");
  // Read back as the program starter splits it.
  CmdLine words(IString(line.c_str()), 0);
  // The parser must take /NOLOGO and /E as options for the count of files to be one, and the
  // doubled quote must come back as a single one.
  words.parse();
  ASSERT_EQ(words.numberOfFiles(), 1);
  EXPECT_EQ(std::string(words.file(1).c_str()), "<SYS1>MYLIB/EVFEVENT(A\"B C)");
}

}  // namespace
