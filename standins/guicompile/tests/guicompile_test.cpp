// The compile road: the staged compiler run on a component's program source
// beside its part definitions in a fresh account; its errors in the events
// file, then, mended, the language library it writes run by the staged
// application stand-in under the component's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testsupport/scriptrun.h"
#include "platform/testsupport/rpglines.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

class CompileRoad : public ::testing::Test {
protected:
  void SetUp() override {
    std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "ORDERS.DUV");
    definitions.replace(definitions.find("PartDefinitions"), 15, "ActionLinkParts 2 2 4\nPartDefinitions");
    write("ORDERS.DUV", definitions);
    write("kapnctrl.tbl",
          "KAPESFrameWindow partrun CPP\nKAPESEntryField partrun CPP\nKAPESPushButton partrun CPP\n"
          "KAPESStaticText partrun CPP\n");
  }
  void write(const std::string& name, const std::string& content) {
    std::ofstream(account_.work() / name, std::ios::binary) << content;
  }
  testsupport::ScriptRun run(const std::string& program, std::vector<std::string> arguments) {
    auto start = account_.start(program, std::move(arguments));
    start.timeoutSeconds = 60;
    return testsupport::runScript(start, "");
  }
  testsupport::ScriptRun compile() {
    return run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {"ORDERS.WZN"});
  }

  testsupport::FreshAccount account_{"compile"};
};

const char* kSource =
    "      * The program of the order entry window.\n"
    "     D Name            S             20A\n"
    "      * Action subroutine\n"
    "     C     NAMECHG       BEGACT\n"
    "     C     'NAME'        GETATR    'TEXT'        Name\n"
    "     C                   ENDACT\n"
    "      * Action subroutine\n"
    "     C     OKPRESS       BEGACT\n"
    "     C     'CITY'        SETATR    'TEXT'        'Springfield'\n"
    "     C     'LABEL'       SETATR    'LABEL'       'Saved'\n"
    "     C     'CITY'        GETATR    'TEXT'        Name\n"
    "     C     'pressed'     DSPLY     *EXT\n"
    "     C                   ENDACT\n"
    "      * User subroutine\n"
    "     C     TOTALS        BEGSR\n"
    "     C                   ENDSR\n";

// A calculation line with its line end.
std::string calc(const std::string& factor1, const std::string& opcode, const std::string& factor2 = "",
                 const std::string& result = "") {
  return testsupport::calcLine(factor1, opcode, factor2, result) + "\n";
}

// EVAL with the extended factor 2 `first`, then `rest` in continuation
// lines of 40 characters.
std::string longEval(const std::string& first, const std::string& rest) {
  std::string lines = calc("", "EVAL", first);
  for (std::size_t at = 0; at < rest.size(); at += 40)
    lines += "     C" + std::string(29, ' ') + rest.substr(at, 40) + "\n";
  return lines;
}

// `text` `times` over.
std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The subroutine OKPRESS (the OK button's PRESS) with the fields and the
// calculations given.
std::string okPress(const std::string& fields, const std::string& calculations) {
  return fields + calc("OKPRESS", "BEGACT") + calculations + calc("", "ENDACT") + calc("NAMECHG", "BEGACT") +
         calc("", "ENDACT");
}

// The lines of the events file's records: "LINE ID" each.
std::vector<std::string> findings(const std::string& events) {
  std::vector<std::string> out;
  for (std::size_t at = 0; (at = events.find("\nERROR 0 1 1 ", at)) != std::string::npos; ++at) {
    std::istringstream record(events.substr(at + 13, 200));
    std::string line, skip, id;
    record >> line >> skip >> skip >> skip >> skip >> id;
    out.push_back(line + " " + id);
  }
  return out;
}

TEST_F(CompileRoad, ErrorsGoToTheEventsFileAndNothingElseIsWritten) {
  std::string source = kSource;
  source.insert(source.find("     C     'pressed'"),
                calc("'NOSUCH'", "SETATR", "'TEXT'", "'x'") + calc("'NAME'", "SETATR", "'BACKCOLOR'", "99") +
                    calc("'NAME'", "SETATR", "'NOATTR'", "1") + calc("", "MOVEL", "'x'", "Name"));
  write("ORDERS.WZN", source);
  const auto r = compile();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const std::string events = testsupport::readFile(account_.work() / "ORDERS.EVT");
  for (const char* expected : {"ERROR 0 1 1 12 12 1 12 1 GUI0010 E 30 ", "ERROR 0 1 1 13 13 1 13 1 GUI0013 E 30 ",
                               "ERROR 0 1 1 14 14 1 14 1 GUI0011 E 30 ", "ERROR 0 1 1 15 15 1 15 1 GUI0006 E 30 "})
    EXPECT_NE(events.find(expected), std::string::npos) << expected << "\n" << events;
  EXPECT_EQ(events.find("OKPRESS"), std::string::npos);  // linked: no warning of it
  EXPECT_NE(r.out.find("the operation code MOVEL is not in the language of the stand-in"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(account_.work() / "ORDERS.act"));
  EXPECT_FALSE(fs::exists(account_.work() / "libORDERS.so"));
}

TEST_F(CompileRoad, TheCompiledApplicationRunsItsSubroutines) {
  write("ORDERS.WZN", kSource);
  const auto r = compile();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("0 messages, highest severity 0"), std::string::npos) << r.out;
  ASSERT_TRUE(fs::exists(account_.work() / "ORDERS.act"));
  ASSERT_TRUE(fs::exists(account_.work() / "libORDERS.so"));

  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", account_.work() / "ORDERS");
  write("events", "text NAME Al\nclick OK\n");
  const auto app = run((account_.work() / "ORDERS").string(), {"--events", (account_.work() / "events").string()});
  EXPECT_EQ(app.status, 0) << app.err;
  EXPECT_NE(app.out.find("VALUE NAME TEXT 'Al'"), std::string::npos) << app.out;
  EXPECT_NE(app.out.find("EVENT OK PRESS\nVALUE CITY TEXT 'Springfield'\npressed\n"), std::string::npos) << app.out;
  EXPECT_NE(testsupport::readFile(account_.work() / "ORDERS.log").find("VALUE CITY TEXT 'Springfield'"),
            std::string::npos);

  // A subroutine no event is linked to is a warning; compiled again, the
  // language library is put in place of the earlier one.
  std::string source = kSource;
  source += calc("SPARE", "BEGACT", "PRESS", "MAIN") + calc("", "ENDACT");
  write("ORDERS.WZN", source);
  const auto again = compile();
  EXPECT_EQ(again.status, 9) << again.out;
  EXPECT_NE(testsupport::readFile(account_.work() / "ORDERS.EVT").find("GUI0020 W 10"), std::string::npos);
  EXPECT_NE(again.out.find("no part event is linked to the action subroutine SPARE+PRESS+MAIN"), std::string::npos)
      << again.out;
  EXPECT_NE(testsupport::readFile(account_.work() / "ORDERS.act").find("SPARE         BEGACT    PRESS"),
            std::string::npos);
}

// A BEGACT line whose part name is longer than factor 1 (a part of a design
// stored with longer default names) is read by its words with a warning; a
// part name of ten characters keeps the columns and draws none.
TEST_F(CompileRoad, ABegactLineShiftedByALongPartNameIsReadByItsWordsWithAWarning) {
  const std::string shifted = "     C     PUSHBUTTON000000D BEGACT    PRESS         MAIN\n";
  write("ORDERS.WZN", kSource + shifted + calc("", "ENDACT"));
  const auto r = compile();
  EXPECT_EQ(r.status, 9) << r.out;
  const std::vector<std::string> warned = findings(testsupport::readFile(account_.work() / "ORDERS.EVT"));
  EXPECT_NE(std::find(warned.begin(), warned.end(), "17 GUI0023"), warned.end()) << r.out;
  EXPECT_NE(r.out.find("action subroutine PUSHBUTTON000000D+PRESS+MAIN"), std::string::npos) << r.out;

  write("ORDERS.WZN", kSource + calc("PSB000000D", "BEGACT", "PRESS", "MAIN") + calc("", "ENDACT"));
  const auto fitting = compile();
  EXPECT_EQ(fitting.out.find("GUI0023"), std::string::npos) << fitting.out;
  EXPECT_EQ(testsupport::readFile(account_.work() / "ORDERS.EVT").find("GUI0023"), std::string::npos);
  EXPECT_NE(fitting.out.find("action subroutine PSB000000D+PRESS+MAIN"), std::string::npos) << fitting.out;
}

// The language, statement by statement: each small program compiles clean
// and its run prints what the table says between the button's press and the
// end of the run.
TEST_F(CompileRoad, TheLanguageRunsAsWritten) {
  const std::string number = "     D N               S              5P 0\n";
  const std::string text = "     D T               S             10A\n";
  const std::string price = "     D Price           S              7P 2 INZ(12.5)\n";
  struct Case {
    const char* name;
    std::string fields;
    std::string calculations;
    const char* printed;
  };
  const Case cases[] = {
      {"SETATR and GETATR name the part and the attribute", text,
       calc("'CITY'", "SETATR", "'TEXT'", "'Oslo'") + calc("'CITY'", "GETATR", "'TEXT'", "T") +
           calc("T", "DSPLY", "*EXT"),
       "VALUE CITY TEXT 'Oslo'\nOslo\n"},
      {"SETATR takes a field's value without its padding, a number as a number", text + number,
       calc("", "EVAL", "T = 'Bergen'") + calc("'CITY'", "SETATR", "'TEXT'", "T") + calc("", "EVAL", "N = 150") +
           calc("'NAME'", "SETATR", "'WIDTH'", "N") + calc("'NAME'", "GETATR", "'WIDTH'", "N") +
           calc("'CITY'", "GETATR", "'TEXT'", "T"),
       "VALUE NAME WIDTH '150'\nVALUE CITY TEXT 'Bergen'\n"},
      {"%SETATR and %GETATR in EVAL and IF", "",
       calc("", "EVAL", "%SETATR('MAIN':'CITY':'TEXT') = 'A' + 'B'") +
           calc("", "IF", "%GETATR('MAIN':'CITY':'TEXT') = 'AB'") + calc("'same'", "DSPLY", "*EXT") +
           calc("", "ELSE") + calc("'other'", "DSPLY", "*EXT") + calc("", "ENDIF"),
       "VALUE CITY TEXT 'AB'\nsame\n"},
      {"an expression goes on in the lines after it", text,
       calc("", "EVAL", "T = 'one' +") + "     C" + std::string(29, ' ') + "' two'\n" + calc("T", "DSPLY", "*EXT"),
       "one two\n"},
      {"packed numbers keep their decimals, cut as RPG assigns", price + text + number,
       calc("", "EVAL", "Price = Price * 3 / 7") + calc("", "EVAL", "T = %CHAR(Price)") + calc("T", "DSPLY", "*EXT") +
           calc("", "EVAL", "N = -7 / 2") + calc("", "EVAL", "T = %CHAR(N)") + calc("T", "DSPLY", "*EXT"),
       "5.35\n-3\n"},
      {"DOW and DOU loop, ITER and LEAVE", number + text,
       calc("", "DOW", "N < 10") + calc("", "EVAL", "N = N + 1") + calc("", "IF", "N = 2") + calc("", "ITER") +
           calc("", "ENDIF") + calc("", "IF", "N > 3") + calc("", "LEAVE") + calc("", "ENDIF") +
           calc("", "EVAL", "T = %EDITC(N:'X')") + calc("T", "DSPLY", "*EXT") + calc("", "ENDDO") +
           calc("", "DOU", "N = 0") + calc("", "EVAL", "N = N - 2") + calc("", "ENDDO"),
       "00001\n00003\n"},
      {"SELECT takes the first WHEN that holds, else OTHER", number,
       calc("", "EVAL", "N = 5") + calc("", "SELECT") + calc("", "WHEN", "N < 3") + calc("'small'", "DSPLY", "*EXT") +
           calc("", "WHEN", "N < 9 AND NOT (N = 4)") + calc("'middle'", "DSPLY", "*EXT") + calc("", "OTHER") +
           calc("'large'", "DSPLY", "*EXT") + calc("", "ENDSL"),
       "middle\n"},
      {"EXSR runs a user subroutine, LEAVESR leaves it", "",
       calc("", "EXSR", "SHOW") + calc("'back'", "DSPLY", "*EXT"),
       "shown\nback\n"},
      {"a value too large for its field is reported, the field kept", number + text,
       calc("", "EVAL", "N = 123456") + calc("", "EVAL", "T = %CHAR(N)") + calc("T", "DSPLY", "*EXT"),
       "EVAL N = 123456: the value 123456 does not fit the field N\n0\n"},
      {"a failing run-time call prints the statement and its code", number,
       calc("", "EVAL", "N = 99") + calc("'NAME'", "SETATR", "'BACKCOLOR'", "N") + calc("'end'", "DSPLY", "*EXT"),
       "'NAME' SETATR 'BACKCOLOR' N: 39\nend\n"},
      {"the event's attributes", text, calc("'*EVENT'", "GETATR", "'EVENTNAME'", "T"),
       "VALUE EVENT EVENTNAME 'PRESS'\n"},
      {"the component's own part", text, calc("'*COMPONENT'", "GETATR", "'NAME'", "T"),
       "VALUE *COMPONENT NAME 'ORDERS'\n"},
      {"an expression 1000 levels deep, parentheses 1000 deep", number + text,
       longEval("N = 1", repeated("+1", 999)) +
           longEval("N = N +", std::string(1000, '(') + "7" + std::string(1000, ')')) +
           calc("", "EVAL", "T = %EDITC(N:'X')") + calc("T", "DSPLY", "*EXT"),
       "01007\n"},
      {"SETON LR ends the application once the subroutine has run", "",
       "     C                   SETON                                        LR\n" + calc("'last'", "DSPLY", "*EXT"),
       "last\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string source = okPress(c.fields, c.calculations);
    source += calc("SHOW", "BEGSR") + calc("'shown'", "DSPLY", "*EXT") + calc("", "LEAVESR") +
              calc("'never'", "DSPLY", "*EXT") + calc("", "ENDSR");
    write("ORDERS.WZN", source);
    const auto r = compile();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    if (!fs::is_symlink(account_.work() / "ORDERS"))
      fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", account_.work() / "ORDERS");
    write("events", "click OK\n");
    const auto app = run((account_.work() / "ORDERS").string(), {"--events", (account_.work() / "events").string()});
    EXPECT_EQ(app.status, 0) << app.err;
    const std::size_t press = app.out.find("EVENT OK PRESS\n");
    ASSERT_NE(press, std::string::npos) << app.out;
    const std::size_t end = app.out.find("\nEVENT ", press + 14);
    EXPECT_EQ(app.out.substr(press + 15, end == std::string::npos ? std::string::npos : end + 1 - press - 15),
              c.printed);
  }
}

// Played by the user with nothing after the press, the application ends
// by itself when its subroutine ends it: SETON LR, *INLR set on, RETURN.
TEST_F(CompileRoad, TheSubroutineEndsTheApplication) {
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", account_.work() / "ORDERS");
  for (const std::string& ending : {std::string("     C                   SETON                                        LR\n"),
                                    calc("", "EVAL", "*INLR = *ON"), calc("", "RETURN")}) {
    SCOPED_TRACE(ending);
    write("ORDERS.WZN", okPress("", ending + calc("'ran'", "DSPLY", "*EXT")));
    ASSERT_EQ(compile().status, 0);
    auto start = account_.start((account_.work() / "ORDERS").string());
    start.timeoutSeconds = 30;
    const auto app = testsupport::runScript(start, "click OK\n");
    EXPECT_EQ(app.status, 0) << app.err;
    // RETURN leaves the subroutine at once; LR ends the application once it has run.
    EXPECT_EQ(app.out.find("ran\n") != std::string::npos, ending.find("RETURN") == std::string::npos) << app.out;
    EXPECT_NE(app.out.find("EVENT MAIN DESTROY"), std::string::npos) << app.out;
  }
}

// The checks of a source against the part definitions and of its
// statements against the language: each case's source gives these
// findings, "LINE ID" each, and nothing is written but the events file.
TEST_F(CompileRoad, TheChecksFindEachFault) {
  const std::string field = "     D T               S             10A\n";
  struct Case {
    const char* name;
    std::string source;
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"a part not in the subroutine's windows", okPress("", calc("'NOSUCH'", "SETATR", "'TEXT'", "'x'")),
       {"2 GUI0010"}},
      {"%GETATR of a part not in the window it names", okPress(field, calc("", "EVAL", "T = %GETATR('MAIN':'NOPE':'TEXT')")),
       {"3 GUI0010"}},
      {"an attribute the part does not have", okPress("", calc("'CITY'", "SETATR", "'NOATTR'", "1")), {"2 GUI0011"}},
      {"a text for a number", okPress("", calc("", "EVAL", "%SETATR('MAIN':'NAME':'WIDTH') = 'many'")),
       {"2 GUI0012"}},
      {"a value the attribute does not take", okPress("", calc("'NAME'", "SETATR", "'BACKCOLOR'", "99")),
       {"2 GUI0013"}},
      {"an event attribute no linked event carries", okPress(field, calc("'*EVENT'", "GETATR", "'COLNUMBER'", "T")),
       {"3 GUI0014"}},
      {"a field the program lacks", okPress("", calc("'CITY'", "GETATR", "'TEXT'", "NOWHERE")), {"2 GUI0015"}},
      {"an expression that does not read", okPress(field, calc("", "EVAL", "T = ('a'")), {"3 GUI0015"}},
      {"an operation code outside the language", okPress(field, calc("", "MOVEL", "'x'", "T")), {"3 GUI0006"}},
      {"a built-in function outside the language", okPress(field, calc("", "EVAL", "T = %XLATE('a':'b':T)")),
       {"3 GUI0015"}},
      {"an operation extender, a conditioning indicator",
       okPress(field, calc("", "EVAL(H)", "T = 'a'") + "     C  N99" + calc("", "EVAL", "T = 'b'").substr(11)),
       {"3 GUI0006", "4 GUI0006"}},
      {"a specification outside the language", "     P Proc            B\n" + okPress("", ""), {"1 GUI0006"}},
      {"an ENDIF without IF, an IF without ENDIF",
       okPress("", calc("", "ENDIF") + calc("", "IF", "1 = 1")), {"2 GUI0007", "3 GUI0008"}},
      {"an EXSR without its subroutine", okPress("", calc("", "EXSR", "NOWHERE")), {"2 GUI0017"}},
      {"an expression, parentheses, NOT and signs deeper than 1000 levels",
       okPress(field, longEval("T = 'a'", repeated(" + 'a'", 1000)) +
                          longEval("T =", std::string(1001, '(') + "'a'" + std::string(1001, ')')) +
                          longEval("*INLR =", repeated("NOT ", 1001) + "*ON") +
                          longEval("T = %CHAR(", repeated("-", 1001) + "1)")),
       {"3 GUI0015", "154 GUI0015", "206 GUI0015", "308 GUI0015"}},
      {"an ELSE in a SELECT, a WHEN in an IF, a LEAVE in an IF outside a loop",
       okPress("", calc("", "SELECT") + calc("", "ELSE") + calc("", "ENDSL") + calc("", "IF", "1 = 1") +
                       calc("", "WHEN", "1 = 1") + calc("", "LEAVE") + calc("", "ENDIF")),
       {"3 GUI0007", "6 GUI0007", "7 GUI0007"}},
      {"an action subroutine without its end", calc("OKPRESS", "BEGACT") + calc("NAMECHG", "BEGACT") + calc("", "ENDACT"),
       {"2 GUI0002"}},
      {"ENDSR ends no BEGACT", okPress("", "") + calc("X", "BEGACT") + calc("", "ENDSR"), {"6 GUI0003", "5 GUI0020"}},
      {"a definition outside the language", "     D T               S             10X\n" + okPress("", ""),
       {"1 GUI0016"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("ORDERS.WZN", c.source);
    const auto r = compile();
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    std::vector<std::string> got = findings(testsupport::readFile(account_.work() / "ORDERS.EVT"));
    std::vector<std::string> want = c.found;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << r.out;
    EXPECT_FALSE(fs::exists(account_.work() / "ORDERS.act"));
  }
}

// A source in the stand-in's retired statement language is refused, each
// of its lines with the message that names the fixed-form RPG it takes.
TEST_F(CompileRoad, TheRetiredStatementLanguageIsRefusedWithTheFormToUse) {
  write("ORDERS.WZN", "* ACTION SUBROUTINE\nBEGSR OKPRESS\nSET CITY TEXT 'Springfield'\nGET CITY TEXT\nENDSR\n");
  const auto r = compile();
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(findings(testsupport::readFile(account_.work() / "ORDERS.EVT")),
            (std::vector<std::string>{"2 GUI0009", "3 GUI0009", "4 GUI0009", "5 GUI0009", "0 GUI0021", "0 GUI0021"}));
  EXPECT_NE(r.out.find("2 GUI0009 the stand-in's statement language is retired: the program source is fixed-form RPG"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("PART BEGACT EVENT WINDOW ... ENDACT, 'PART' SETATR 'ATTRIBUTE' VALUE"), std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(account_.work() / "ORDERS.act"));
}

// Every file the compile reads is an input: an output that names one (or
// another output), by any name or link, is refused before anything is written, and the next
// compile finds its tables as they were.
TEST_F(CompileRoad, AnOutputThatIsAFileTheCompileReadsIsRefused) {
  write("ORDERS.WZN", kSource);
  fs::create_symlink("kapnctrl.tbl", account_.work() / "table.lnk");
  fs::create_directory(account_.work() / "outd");
  fs::create_symlink("../kapnctrl.tbl", account_.work() / "outd" / "ORDERS.act");
  fs::create_directory(account_.work() / "outh");
  fs::create_hard_link(account_.work() / "ORDERS.DUV", account_.work() / "outh" / "ORDERS.act");
  const std::vector<std::string> kept = {testsupport::readFile(account_.work() / "kapnctrl.tbl"),
                                         testsupport::readFile(account_.work() / "ORDERS.DUV"),
                                         testsupport::readFile(account_.work() / "ORDERS.WZN")};
  const std::vector<std::vector<std::string>> lines = {
      {"-e", "kapnctrl.tbl"}, {"-e", "table.lnk"},  {"-o", "outd"},          {"-o", "outh"},
      {"-e", "ORDERS.DUV"},   {"-e", "ORDERS.WZN"}, {"-o", ".", "-e", "ORDERS.act"}};
  for (std::vector<std::string> arguments : lines) {
    const std::string shown = arguments[0] + " " + arguments[1];
    arguments.insert(arguments.begin(), "ORDERS.WZN");
    const auto r = run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), arguments);
    EXPECT_EQ(r.status, 2) << shown << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(arguments.size() > 3 ? "is also the output" : "is an input of the run"), std::string::npos)
        << shown << "\n" << r.err;
    EXPECT_FALSE(fs::exists(account_.work() / "ORDERS.EVT")) << shown;
    EXPECT_EQ(kept, (std::vector<std::string>{testsupport::readFile(account_.work() / "kapnctrl.tbl"),
                                              testsupport::readFile(account_.work() / "ORDERS.DUV"),
                                              testsupport::readFile(account_.work() / "ORDERS.WZN")}))
        << shown;
  }
  const auto r = compile();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The menu items' links count once the definitions' header lists the items,
// as the designer writes it; definitions without that line link no event,
// and each action subroutine is warned of. The check of CHECKED 2 stays.
TEST_F(CompileRoad, TheLinksOfListedMenuItemsReachTheCheck) {
  write("kapnctrl.tbl", "KAPESFrameWindow partrun CPP\nKAPESMenuBar partrun CPP\nKAPESMenuItem partrun CPP\n"
                        "KAPESSubmenu partrun CPP\n");
  // The event's ID is left out: the menu item's descriptor lists no event attribute.
  std::string source = testsupport::readFile(fs::path(FIXTURES) / "MENUS.act");
  const std::string id = "     C     '*EVENT'      GETATR    'ID'          Value\n";
  ASSERT_NE(source.find(id), std::string::npos);
  source.replace(source.find(id), id.size(), "      * the event's ID\n");
  write("MENUS.WZN", source);
  const std::string definitions = testsupport::readFile(fs::path(FIXTURES) / "MENUS.DUV");
  std::string listed = definitions;
  listed.replace(listed.find("PartDefinitions"), 15, "ActionLinkParts 3 5 7 6\nPartDefinitions");
  struct Case {
    const char* name;
    std::string definitions;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"listed", listed, {"8 GUI0013"}},
      {"not listed", definitions, {"2 GUI0020", "8 GUI0013", "10 GUI0020", "13 GUI0020"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("MENUS.DUV", c.definitions);
    const auto r = run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {"MENUS.WZN"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    std::vector<std::string> found;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("  ", 0) == 0) found.push_back(line.substr(2, line.find(' ', line.find(' ', 2) + 1) - 2));
    EXPECT_EQ(found, c.messages) << r.out;
  }
}

// `levels` structures, each inside the one before and each of another
// kind (an IF with its ELSE, a DOW its last statement leaves, a SELECT with
// its OTHER), around `inside`; only the way through the first branches and
// into the loops is taken, with N 0.
std::string nested(int levels, const std::string& inside) {
  std::string opened, closed;
  for (int level = 0; level < levels; ++level) {
    switch (level % 3) {
      case 0:
        opened += calc("", "IF", "N = 0");
        closed = calc("", "ELSE") + calc("'never'", "DSPLY", "*EXT") + calc("", "ENDIF") + closed;
        break;
      case 1:
        opened += calc("", "DOW", "N = 0");
        closed = calc("", "LEAVE") + calc("", "ENDDO") + closed;
        break;
      default:
        opened += calc("", "SELECT") + calc("", "WHEN", "N = 0");
        closed = calc("", "OTHER") + calc("'never'", "DSPLY", "*EXT") + calc("", "ENDSL") + closed;
    }
  }
  return opened + inside + closed;
}

// The deepest program the language takes: 64 user subroutines, each
// calling the next from within 100 nested structures, compiles clean and
// runs through every level and back. One level more in the last subroutine
// is refused by its line, the rest of the source checked as ever, and
// nothing but the events file is written; the language library given that
// source runs without that subroutine.
TEST_F(CompileRoad, StructuresNestAHundredDeepAndNoDeeper) {
  const std::string field = "     D N               S              5P 0\n";
  auto source = [&](int lastLevels) {
    std::string s = okPress(field, calc("", "EXSR", "S1") + calc("'back'", "DSPLY", "*EXT"));
    for (int k = 1; k <= 64; ++k) {
      const std::string inside =
          k < 64 ? calc("", "EXSR", "S" + std::to_string(k + 1)) : calc("'deepest'", "DSPLY", "*EXT");
      s += calc("S" + std::to_string(k), "BEGSR") + nested(k < 64 ? 100 : lastLevels, inside) + calc("", "ENDSR");
    }
    return s;
  };
  write("ORDERS.WZN", source(100));
  const auto r = compile();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  fs::create_symlink(fs::path(STAGE_DIR) / "bin" / "apprunner", account_.work() / "ORDERS");
  write("events", "click OK\n");
  const auto app = run((account_.work() / "ORDERS").string(), {"--events", (account_.work() / "events").string()});
  EXPECT_EQ(app.status, 0) << app.err;
  EXPECT_NE(app.out.find("EVENT OK PRESS\ndeepest\nback\n"), std::string::npos) << app.out;

  const std::string deeper = source(101);
  write("ORDERS.WZN", deeper);
  fs::remove(account_.work() / "ORDERS.act");
  const auto refused = compile();
  EXPECT_EQ(refused.status, 1) << refused.out;
  // The 101st structure of S64, a DOW, opens on the line after its
  // hundredth.
  const std::string last = "S64           BEGSR";
  long line = 1 + std::count(deeper.begin(), deeper.begin() + static_cast<long>(deeper.find(last)), '\n');
  for (int level = 0; level < 100; ++level) line += level % 3 == 2 ? 2 : 1;
  EXPECT_EQ(findings(testsupport::readFile(account_.work() / "ORDERS.EVT")),
            std::vector<std::string>{std::to_string(line + 1) + " GUI0018"})
      << refused.out;
  EXPECT_NE(refused.out.find("DOW nests 101 structures deep in the subroutine S64; they nest at most 100 deep"),
            std::string::npos)
      << refused.out;
  EXPECT_FALSE(fs::exists(account_.work() / "ORDERS.act"));

  // Put in place by hand, the language library runs the rest without it.
  write("ORDERS.act", deeper);
  const auto handMade =
      run((account_.work() / "ORDERS").string(), {"--events", (account_.work() / "events").string()});
  EXPECT_EQ(handMade.status, 0) << handMade.err;
  EXPECT_NE(handMade.out.find("EVENT OK PRESS\nS64: structures nest 101 deep, at most 100 run; the subroutine is "
                              "not run\nback\n"),
            std::string::npos)
      << handMade.out;
}

TEST_F(CompileRoad, BadCommandLinesAndMissingDefinitions) {
  EXPECT_EQ(run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {}).status, 2);
  EXPECT_EQ(run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {"-x", "A.WZN"}).status, 2);
  write("OTHER.WZN", kSource);
  const auto r = run((fs::path(STAGE_DIR) / "bin" / "guicompile").string(), {"OTHER.WZN"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("OTHER.DUV cannot be read"), std::string::npos) << r.err;
}

}  // namespace
