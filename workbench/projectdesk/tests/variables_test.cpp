// Action variables of every row level and of the project level, with
// hostile row values for both targets.
#include "workbench/projectdesk/projectmodel.h"

#include <gtest/gtest.h>

namespace {

// The context shared by the tests: default options plus fixed paths and a fixed server, so the
// expected texts can be written out in full.
struct Fixture {
  Fixture() {
    // The reset must come first, since it puts its own default into LOCALDIR and would overwrite
    // the path set below.
    resetProjectOptions(context.options);
    context.options.LOCALDIR = "/home/me/local";
    context.settingsDirectory = "/home/me/wb";
    context.collectFile = "/home/me/wb/tmp/NAMES.LST";
    context.projectServer = "HOSTA";
  }
  ActionContext context;
};

struct Case {
  const char* command;
  const char* expected;
};

// Runs the commands against one row and names the failing command in the trace. The result is
// turned into a std::string so that text is compared, not pointers.
void check(const projDetailsObject& row, const ActionContext& context, CommandTarget target,
           std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(std::string(row.substituteVariables(c.command, context, target)), c.expected);
  }
}

// Names are matched without regard to case here, and a two-letter name goes before a one-letter
// one: "&LD" is the local directory, not &L followed by "D". What is no variable stays as typed:
// "&Q", a final "&", and the first "&" of "&&N".
TEST(ActionVariables, MemberRowsFillEveryCommonAndMemberVariable) {
  Fixture f;
  detailsListObject listing("<HOSTA>MYLIB/QRPGSRC", kFilterMbr, "HOSTA");
  projDetailsObject row(&listing, "<HOSTA>MYLIB/QRPGSRC", "PAYROLL", "RPGLE", "Pay run", "", "01/02/99 10:11:12");
  // Library and file come from splitting the container "MYLIB/QRPGSRC" at the slash. &G and &H
  // split the batch job "*LIBL/QBATCH" in the same way. The description and the date contain
  // blanks and therefore come in quoted.
  check(row, f.context, CommandTarget::host, {
    {"CRTBNDRPG PGM(&O/&N) SRCFILE(&L/&F) SRCMBR(&N)", "CRTBNDRPG PGM(*NULL/PAYROLL) SRCFILE(MYLIB/QRPGSRC) SRCMBR(PAYROLL)"},
    {"no variables", "no variables"},
    {"&l &L &n", "MYLIB MYLIB PAYROLL"},
    {"&&N", "&PAYROLL"},
    {"&Q(&N)", "&Q(PAYROLL)"},
    {"&LD", "/home/me/local"},
    {"&T &S &A &B &U &V &Z &PZ", "RPGLE RPGLE *NULL M ZOLACTFM.WAC ZOLTYPES.WAC HOSTA HOSTA"},
    {"&J &G &H &E &P &R", "*LIBL/QBATCH *LIBL QBATCH *NO *YES *NO"},
    {"TEXT(&X)", "TEXT('Pay run')"},
    {"&D", "'01/02/99 10:11:12'"},
    {"&CF", "/home/me/wb/tmp/NAMES.LST"},
    {"end&", "end&"},
  });
}

// Host values are quoted when they are more than a plain name. Substitution makes one pass over
// the command and does not look at inserted text again, so the "&N" inside the description is
// kept. Library and file are quoted separately: 'MY LIB'/QRPGSRC.
TEST(ActionVariables, HostileRowValuesStayValuesInHostCommands) {
  Fixture f;
  detailsListObject listing("<HOSTA>MYLIB/QRPGSRC", kFilterMbr, "HOSTA");
  projDetailsObject row(&listing, "<HOSTA>MY LIB/QRPGSRC", "A) DLTLIB(X", "*PGM", "it's &N and 'quoted'", "", "");
  check(row, f.context, CommandTarget::host, {
    // A name that is no name comes in quoted; it cannot close the parameter.
    {"CALL PGM(&N)", "CALL PGM('A) DLTLIB(X')"},
    {"X FILE(&L/&F)", "X FILE('MY LIB'/QRPGSRC)"},
    // The description's apostrophes are doubled, and its "&N" is text.
    {"CHGOBJD TEXT(&X)", "CHGOBJD TEXT('it''s &N and ''quoted''')"},
  });
  // Special values and qualified names pass unchanged, since quotes would turn them into plain
  // strings. An empty value stays empty and does not become ''.
  EXPECT_EQ(hostCommandValue("*LIBL/QBATCH"), "*LIBL/QBATCH");
  EXPECT_EQ(hostCommandValue("O'Brien"), "'O''Brien'");
  EXPECT_EQ(hostCommandValue(""), "");
}

// "prog.c" in "C:\my dir" gives &FR "prog", &FE "c", &FL "C" and &FP "\my dir". &FN is the full
// path without the extension, which is why "&FN.c" yields the complete file name again.
TEST(ActionVariables, LocalFileRowsSplitTheirNameAndStayOneArgument) {
  Fixture f;
  detailsListObject listing("C:\\my dir\\*.c", kFilterLoc, "LOCAL");
  projDetailsObject row(&listing, "C:\\my dir", "prog.c", "", "", "", "");
  check(row, f.context, CommandTarget::host, {
    {"&FD|&FE|&FR|&FL", "'C:\\my dir'|c|prog|C"},
  });
  // Local commands are quoted for a shell, where a blank would split the path. A word already in
  // double quotes is rewritten in single quotes rather than quoted twice. The browser rule depends
  // on the exact lower-case "netscape": "Netscape" keeps its backslashes.
  check(row, f.context, CommandTarget::local, {
    {"merrowedit &F", "merrowedit 'C:\\my dir\\prog.c'"},
    {"merrowedit \"&F\" -x", "merrowedit 'C:\\my dir\\prog.c' -x"},
    {"cc -o &FR.o &FN.c > log", "cc -o prog.o 'C:\\my dir\\prog.c' > log"},
    {"echo &FP", "echo '\\my dir'"},
    // A browser takes the rest of the command as one address written with "/".
    {"netscape file://&FL:&FP/&FN.html", "netscape 'file://C:/my dir/C:/my dir/prog.html'"},
    {"netscape  &FP  index.html", "netscape '/my dir  index.html'"},
    {"netscape file://&FL:/&N", "netscape file://C:/prog.c"},
    {"Netscape &FP", "Netscape '\\my dir'"},
  });
  // For the host the value is quoted first, as 'my dir' needs it, and the whole address then goes
  // into double quotes.
  check(row, f.context, CommandTarget::host, {
    {"netscape &FP\\x.html", "netscape \"'/my dir'/x.html\""},
  });

  detailsListObject unixListing("/tmp/work/*", kFilterLoc, "LOCAL");
  // The name carries a blank, an apostrophe, ";", "$" and backquotes. Within single quotes a shell
  // expands none of them; the apostrophe itself closes the string, comes in escaped and opens it
  // again: '\''.
  projDetailsObject hostile(&unixListing, "/tmp/work", "a b'; rm -rf $HOME `x`.c", "", "", "", "");
  check(hostile, f.context, CommandTarget::local, {
    {"cat &F", "cat '/tmp/work/a b'\\''; rm -rf $HOME `x`.c'"},
    {"ls &L", "ls /tmp/work"},
  });
}

// A library row has no library above it, so &L is QSYS. &A gives "PROD" for "PROD-USR", but keeps
// "TEST-XYZ" whole, and the hyphen then makes it come in quoted. For objects, &S is the type
// without its star, and &B is the level's letter, L or O.
TEST(ActionVariables, LibraryAndObjectRowsUseTheirOwnTables) {
  Fixture f;
  detailsListObject libs("<HOSTA>*LIBL", kFilterLib, "HOSTA");
  projDetailsObject lib(&libs, "<HOSTA>", "PRODLIB", "*LIB", "", "PROD-USR", "");
  check(lib, f.context, CommandTarget::host, {{"&L/&N &A &F &B", "QSYS/PRODLIB PROD *NULL L"}});
  projDetailsObject other(&libs, "<HOSTA>", "TESTLIB", "*LIB", "", "TEST-XYZ", "");
  check(other, f.context, CommandTarget::host, {{"&A", "'TEST-XYZ'"}});

  detailsListObject objs("<HOSTA>MYLIB", kFilterObj, "HOSTA");
  projDetailsObject obj(&objs, "<HOSTA>MYLIB", "ORDERS", "*FILE", "", "PF", "");
  check(obj, f.context, CommandTarget::host, {{"DSPOBJD OBJ(&L/&N) OBJTYPE(&T) &S &B", "DSPOBJD OBJ(MYLIB/ORDERS) OBJTYPE(*FILE) FILE O"}});
}

// The same variable means different things by level. &F stays untouched on a project, is *NULL on
// a group and is the source file on a part. "&Zq" is no two-letter variable, so &Z is filled in
// and the "q" follows it: "HOSTAq".
TEST(ActionVariables, ChangeManagementLevelsAskTheirOwnTableFirst) {
  Fixture f;
  f.context.options.BUILDSCOPE = 2;
  detailsListObject prj("<HOSTA/PLX>", kFilterPrj, "HOSTA");
  projDetailsObject project(&prj, "<HOSTA/PLX>", "PAYPRJ", "", "Payroll", "", "");
  check(project, f.context, CommandTarget::host, {
    {"&F &N &ZZ &ZO &ZT &Zq", "&F PAYPRJ HOSTA/PLX *EXTENDED PRJ HOSTAq"},
  });

  detailsListObject grp("<HOSTA/PLX>PAYPRJ SCAN(*NO)", kFilterGrp, "HOSTA");
  projDetailsObject group(&grp, "<HOSTA/PLX>PAYPRJ", "DEV", "*GRP", "", "", "");
  // &L takes this library for a group, since the group's container names only the project.
  group.groupLibrary = "DEVLIB";
  check(group, f.context, CommandTarget::host, {
    {"&F &L &LD &ZH &ZY &ZP", "*NULL DEVLIB /home/me/local *NO *NONE PAYPRJ"},
  });

  // The scope number is turned into a keyword for &ZO: 2 gave *EXTENDED above, 3 gives *DIRCHAIN
  // below.
  f.context.options.BUILDSCOPE = 3;
  detailsListObject prt("<HOSTA/PLX>PAYPRJ/DEV PARTL(MINE)", kFilterPrt, "HOSTA");
  projDetailsObject part(&prt, "<HOSTA/PLX>PAYPRJ/DEV/RPGLE", "PAY01", "RPGLE", "", "ILE", "");
  // A part's &L, &F and &O are taken from this location, not from its container. The container
  // supplies the project and group for &ZP and &ZG, and PARTL(MINE) in the listing supplies &ZY.
  part.partHostLocation = "DEVLIB/QRPGSRC";
  part.partHostType = "*PGM";
  part.partHostAttribute = "RPGLE";
  check(part, f.context, CommandTarget::host, {
    {"&L/&F &O &LD", "DEVLIB/QRPGSRC DEVLIB /home/me/local"},
    {"&A &T &S &ZA &ZT", "RPGLE *PGM PGM ILE RPGLE"},
    {"&ZP &ZG &ZY &ZO", "PAYPRJ DEV MINE *DIRCHAIN"},
    // At the very end &Z is the one-letter form, the common table's host.
    {"X &Z", "X HOSTA"},
  });
}

// The description holds "&C" as well. It must come out as text, quoted for its blank, while the
// command's own &C becomes "Compile"; filling in the action name in a second pass would change
// both.
TEST(ActionVariables, TheActionNameIsPutInOnceWithTheRowValues) {
  Fixture f;
  f.context.actionName = "Compile";
  detailsListObject listing("<HOSTA>MYLIB/QRPGSRC", kFilterMbr, "HOSTA");
  projDetailsObject row(&listing, "<HOSTA>MYLIB/QRPGSRC", "M1", "RPGLE", "see &C", "", "");
  check(row, f.context, CommandTarget::host, {{"&C &X", "Compile 'see &C'"}});
}

// Without a row, &N has no value and stays as typed. A batch job without a slash has no library
// part, so &G is empty and &H is the whole "QBATCH". Case counts for "&Ld", which is left alone,
// whereas "&Zh" is still filled in.
TEST(ProjectVariables, ProjectActionsTakeTheOptionsAndTheServer) {
  Fixture f;
  f.context.actionName = "Build";
  f.context.options.BATCHJOB = "QBATCH";
  f.context.options.BUILDSCOPE = 1;
  struct { const char* command; const char* expected; } cases[] = {
    {"&J|&G|&H", "QBATCH||QBATCH"},
    {"&ZZ &Z", "HOSTA/PLX HOSTA"},
    {"&Ld &LD", "&Ld /home/me/local"},
    {"&B &C &U &ZO &Zh &PZ &P", "J Build ZOLACTPR.WAC *LIMITED *YES HOSTA *YES"},
    {"&N &N", "&N &N"},
    {"&Z", "HOSTA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(std::string(substituteProjectVariables(c.command, f.context, CommandTarget::host)), c.expected);
  }
}

// A value inside a quoted string of the command stays in that string, with
// its apostrophes doubled; outside one it comes in quoted as before. A local
// command's single quotes group a word as its double quotes do.
TEST(ActionVariables, AValueInsideAQuotedStringStaysInIt) {
  Fixture f;
  // The apostrophe here and the blank in the search path below both force quoting, so a value
  // placed inside a string and one placed outside it give visibly different results.
  f.context.actionName = "Joe's build";
  f.context.options.SEARCHPATH = "MY LIB";
  // In MSG('Build &C done') the value adds no quotes of its own and becomes Joe''s. In MSG(&C) it
  // brings them along. For a local command, the double-quoted "it's &ZS" is rewritten as one
  // single-quoted word, so the apostrophe typed in the command is escaped too.
  struct { CommandTarget target; const char* command; const char* expected; } project[] = {
    {CommandTarget::host, "SNDMSG MSG('Build &C done')", "SNDMSG MSG('Build Joe''s build done')"},
    {CommandTarget::host, "SNDMSG MSG(&C)", "SNDMSG MSG('Joe''s build')"},
    {CommandTarget::host, "CHGCURDIR DIR('&ZS') X(&ZS)", "CHGCURDIR DIR('MY LIB') X('MY LIB')"},
    // A doubled apostrophe does not end the string.
    {CommandTarget::host, "SNDMSG MSG('It''s &C')", "SNDMSG MSG('It''s Joe''s build')"},
    {CommandTarget::local, "echo '&ZS'", "echo 'MY LIB'"},
    {CommandTarget::local, "echo 'Build &ZS now' >log", "echo 'Build MY LIB now' >log"},
    {CommandTarget::local, "echo \"it's &ZS\"", "echo 'it'\\''s MY LIB'"},
  };
  for (const auto& c : project) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(std::string(substituteProjectVariables(c.command, f.context, c.target)), c.expected);
  }
  detailsListObject listing("<HOSTA>MYLIB/QRPGSRC", kFilterMbr, "HOSTA");
  // Row values follow the same rule. Inside the string the ")" of this name is mere text; as a
  // bare parameter the name needs quotes of its own, and the last command shows both forms side by
  // side.
  projDetailsObject row(&listing, "<HOSTA>MYLIB/QRPGSRC", "A) DLTLIB(X", "*PGM", "it's 'quoted'", "", "");
  check(row, f.context, CommandTarget::host, {
    {"CHGOBJD TEXT('&X')", "CHGOBJD TEXT('it''s ''quoted''')"},
    {"SNDMSG MSG('Member &N of &L')", "SNDMSG MSG('Member A) DLTLIB(X of MYLIB')"},
    {"CALL PGM(&N) PARM('&N')", "CALL PGM('A) DLTLIB(X') PARM('A) DLTLIB(X')"},
  });
}

// Construction and reset must agree on the defaults, so one loop checks both records. The reset
// leaves further alone, as the last two checks show.
TEST(ProjectOptionsDefaults, ANewRecordAndAResetOneHoldTheDefaults) {
  ProjectOptions fresh;
  ProjectOptions reset;
  // These values differ from the defaults, so the reset has to write the fields and cannot pass by
  // leaving them as they were.
  reset.SHOW = 3;
  reset.SHOWCONTEXT = reset.BATCHCOMP = 0;
  reset.SHOWDATE = reset.REFRESHLIST = 1;
  reset.SERVER = "<DESKSRV>";
  reset.LOCALDIR = "/elsewhere";
  reset.further = "keep";
  resetProjectOptions(reset);
  for (const ProjectOptions* o : {&fresh, &reset}) {
    SCOPED_TRACE(o == &fresh ? "new" : "reset");
    EXPECT_EQ(o->SHOW, 1);
    EXPECT_EQ(o->BUILDSCOPE, 0);
    EXPECT_EQ(o->SHOWCONTEXT, 1);
    EXPECT_EQ(o->BATCHCOMP, 1);
    EXPECT_EQ(o->SHOWDATE + o->USECACHE + o->REPLACE + o->BATCHRUN + o->REFRESHLIST, 0);
    EXPECT_EQ(std::string(o->OBJECTLIB), "*SRCLIB");
    EXPECT_EQ(std::string(o->SEARCHPATH), "*DFT");
    EXPECT_EQ(std::string(o->BATCHJOB), "*LIBL/QBATCH");
    EXPECT_EQ(std::string(o->SERVER), "<>");
    EXPECT_EQ(std::string(o->LOCALDIR), "%MERROWDATADIR%/local");
  }
  EXPECT_EQ(std::string(fresh.further), "");
  EXPECT_EQ(std::string(reset.further), "keep");  // the collected-names file stays
}

}  // namespace
