// Procedure specifications through the entry: begin and end lines, their
// columns and order, the name on the end line and the EXPORT keyword.
#include <gtest/gtest.h>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace procspec_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

// A prototype with no return value, parameters or keywords. A procedure declared this way may end
// on a RETURN without a value and needs no interface line after its begin line.
std::string proto(const std::string& name) { return cols({{6, "D"}, {7, name}, {24, "PR"}}); }
// The name starts in column 7 and the keywords in column 44, so a message about the name ends in
// ":7" and one about the first keyword in ":44".
std::string begin(const std::string& name, const std::string& keywords = "") {
  return cols({{6, "P"}, {7, name}, {24, "B"}, {44, keywords}});
}
// A name on the end line is optional, but when given it must be that of the open procedure. Case
// is ignored: end("one") closes ONE, while end("OTHER") draws RNF1511 at column 7.
std::string end(const std::string& name = "", const std::string& keywords = "") {
  return cols({{6, "P"}, {7, name}, {24, "E"}, {44, keywords}});
}
// A RETURN with nothing in column 36. It suits procedures that return nothing; where a return
// value is declared it draws RNF5413 at column 36, the place the value would take.
const std::string kReturn = cols({{6, "C"}, {26, "RETURN"}});
// One calculation of the main procedure, placed ahead of the first begin line in each source. It
// takes up a line of its own and so counts in the expected positions.
const std::string& kMainCalc = rpgtest::kCalcLine;

// A missing RETURN and a RETURN that gives nothing both leave the procedure without its value, so
// both end in RNF5415 on the begin line. The second also gets a message on the statement itself.
TEST(ProcedureSpecs, AProcedureWithAReturnValueNeedsAReturnThatGivesOne) {
  // Prototype and interface declare the same return value, length 10 and type A, so that the cases
  // differ in nothing but their RETURN.
  const std::string proto_value = cols({{6, "D"}, {7, "NAME"}, {24, "PR"}, {38, "10"}, {40, "A"}});
  const std::string pi_value = cols({{6, "D"}, {24, "PI"}, {38, "10"}, {40, "A"}});
  const std::string calc_return = cols({{6, "C"}, {26, "RETURN"}, {36, "'X'"}});
  const lines free_return = {cols({{7, "/FREE"}}), cols({{8, "return 'X';"}}), cols({{7, "/END-FREE"}})};
  struct return_case {
    const char* name;
    lines body;
    briefs expected;
  };
  const return_case cases[] = {
      {"no RETURN", {}, {"RNF5415@3:1"}},
      {"RETURN without a value", {kReturn}, {"RNF5413@5:36", "RNF5415@3:1"}},
      {"fixed-form RETURN with a value", {calc_return}, {}},
      // Half adjust is taken, but means nothing for a character value.
      {"RETURN(H) of the return value", {cols({{6, "C"}, {26, "RETURN(H)"}, {36, "'X'"}})}, {"RNF7502@5:36"}},
      {"free-form RETURN with a value", free_return, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines source = {proto_value, kMainCalc, begin("NAME"), pi_value};
    source.insert(source.end(), c.body.begin(), c.body.end());
    source.push_back(end("NAME"));
    // The whole list must match, so an additional message fails a case just as a missing one does.
    // EXPECT lets the remaining cases run, and the trace names the one that failed.
    EXPECT_EQ(verify_lines(source).brief(), c.expected);
  }
}

TEST(ProcedureSpecs, TheProcedureMustMatchItsPrototype) {
  // The same line serves as the prototype's parameter and as the interface's, so the two
  // descriptions agree by construction.
  const std::string parm = cols({{6, "D"}, {7, "QTY"}, {39, "5"}, {40, "P"}, {42, "0"}});
  const std::string pi = cols({{6, "D"}, {24, "PI"}});
  // EXTPGM makes this the prototype of a program, which a procedure of the same name cannot use as
  // its own. The message points at the name on the begin line.
  const std::string program_proto = cols({{6, "D"}, {7, "NAME"}, {24, "PR"}, {44, "EXTPGM('NAME')"}});
  struct interface_case {
    const char* name;
    lines source;
    briefs expected;
  };
  const interface_case cases[] = {
      {"parameters received through an interface", {proto("NAME"), parm, kMainCalc, begin("NAME"), pi, parm, end()},
       {}},
      {"parameters without an interface", {proto("NAME"), parm, kMainCalc, begin("NAME"), kReturn, end()},
       {"RNF3787@4:1"}},
      {"no parameters, no interface needed", {proto("NAME"), kMainCalc, begin("NAME"), kReturn, end()}, {}},
      {"a program's prototype", {program_proto, kMainCalc, begin("NAME"), kReturn, end()}, {"RNF1505@3:7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

// A procedure still open when the next begin line or the end of the source arrives is reported at
// its own begin line, column 1, not where the end was noticed. An end line too many is reported on
// itself.
TEST(ProcedureSpecs, BeginAndEndLinesInTheirOrder) {
  struct procedure_case {
    const char* name;
    lines source;
    briefs expected;
  };
  const procedure_case cases[] = {
      {"two procedures, one exported",
       {proto("ONE"), proto("TWO"), kMainCalc, begin("ONE", "EXPORT"), kReturn, end("ONE"), begin("Two"), kReturn,
        end()},
       {}},
      {"a procedure without calculations", {proto("ONE"), kMainCalc, begin("ONE"), end("one")}, {}},
      {"two begins in a row end the first at its begin line",
       {proto("ONE"), proto("TWO"), kMainCalc, begin("ONE"), begin("TWO"), end("TWO")},
       {"RNF1502@4:1"}},
      {"an end line with another name", {proto("ONE"), kMainCalc, begin("ONE"), end("OTHER")}, {"RNF1511@4:7"}},
      {"an end line with nothing open", {proto("ONE"), kMainCalc, begin("ONE"), end(), end()}, {"RNF1509@5:24"}},
      {"neither B nor E", {proto("ONE"), kMainCalc, cols({{6, "P"}, {7, "ONE"}, {24, "X"}}), end()},
       {"RNF1501@3:24"}},
      {"entries where the columns must be blank",
       {proto("ONE"), kMainCalc, cols({{6, "P"}, {7, "ONE"}, {22, "X"}, {24, "B"}, {30, "Y"}}), end()},
       {"RNF1508@3:22", "RNF1508@3:25"}},
      {"a begin line without a name", {kMainCalc, begin(""), end()}, {"RNF1510@2:7"}},
      {"the same procedure twice", {proto("ONE"), kMainCalc, begin("ONE"), end(), begin("ONE"), end()},
       {"RNF1504@5:7"}},
      {"EXPORT on the end line, twice on a begin, and an unknown keyword",
       {proto("ONE"), proto("TWO"), kMainCalc, begin("ONE"), end("", "EXPORT"), begin("TWO", "EXPORT EXPORT"),
        end(), begin("THREE", "EXPORTS")},
       {"RNF1513@5:44", "RNF1506@6:51", "RNF1507@8:44", "RNF1502@8:1"}},
      // Later releases make the prototype optional: the interface describes
      // the procedure, its return value included.
      {"a procedure without a prototype", {rpgtest::kCalcLine, begin("NOPROTO"), end()}, {}},
      {"a procedure without a prototype returning what its interface says",
       {kMainCalc, begin("ONE"), cols({{6, "D"}, {24, "PI"}, {38, "10"}, {40, "A"}}),
        cols({{6, "D"}, {7, "ARG"}, {38, "10"}, {40, "A"}}), cols({{6, "C"}, {26, "RETURN"}, {36, "ARG"}}), end()},
       {}},
      {"a procedure without a prototype whose interface returns nothing",
       {kMainCalc, begin("ONE"), cols({{6, "D"}, {24, "PI"}}), cols({{6, "D"}, {7, "ARG"}, {38, "10"}, {40, "A"}}),
        cols({{6, "C"}, {26, "RETURN"}, {36, "ARG"}}), end()},
       {"RNF5412@5:36"}},
      // The second is called before it begins: its interface and names are
      // still its own, not the main procedure's.
      {"procedures without prototypes, one called before it begins",
       {kMainCalc, begin("ONE"), cols({{6, "D"}, {7, "ONE"}, {24, "PI"}}),
        cols({{6, "D"}, {7, "ARG"}, {38, "10"}, {40, "A"}}),
        cols({{6, "D"}, {7, "OUT"}, {24, "S"}, {38, "10"}, {40, "A"}}),
        cols({{6, "C"}, {26, "EVAL"}, {36, "OUT = TWO(ARG)"}}), end(), begin("TWO"),
        cols({{6, "D"}, {7, "TWO"}, {24, "PI"}}), cols({{6, "D"}, {7, "ARG"}, {38, "10"}, {40, "A"}}),
        cols({{6, "D"}, {7, "OUT"}, {24, "S"}, {38, "10"}, {40, "A"}}),
        cols({{6, "C"}, {26, "EVAL"}, {36, "OUT = ARG"}}), end()},
       {}},
      {"a procedure named like a field",
       {cols({{6, "D"}, {7, "FLD"}, {24, "S"}, {38, "10"}, {40, "A"}}), kMainCalc, begin("FLD"), end()},
       {"RNF1503@3:7"}},
      {"a procedure named like a based field",
       {cols({{6, "D"}, {7, "PTR"}, {24, "S"}, {40, "*"}}),
        cols({{6, "D"}, {7, "BUF"}, {24, "S"}, {38, "10"}, {40, "A"}, {44, "BASED(PTR)"}}), kMainCalc, begin("BUF"),
        end()},
       {"RNF1510@4:7"}},
      {"a procedure left open at the end of the source", {proto("ONE"), kMainCalc, begin("ONE"), kReturn},
       {"RNF1502@3:1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

// Exported procedures: a procedure called by external name is exported
// without EXPORT; exported procedures may not share an external name, and
// none may carry the module's name.
TEST(ProcedureSpecs, ExportedNamesAreUniqueAndNotTheModules) {
  // The external name is quoted and keeps its case: get_x and GET_X count as two names, although
  // procedure names themselves are matched without regard to case.
  const auto extproc = [](const std::string& name, const std::string& external) {
    return cols({{6, "D"}, {7, name}, {24, "PR"}, {44, "EXTPROC('" + external + "')"}});
  };
  // The Java cases give each procedure this interface line, which moves the second begin line from
  // 7 to 8 compared with the other cases of two procedures.
  const auto pi = [](const std::string& name) { return cols({{6, "D"}, {7, name}, {24, "PI"}}); };
  // Class and method are separate operands here. For comparison with other external names they
  // count as one, so Cls and meth collide with an EXTPROC of 'Java_Cls_meth' but not with
  // 'Java_Cls_other'.
  const auto java = [](const std::string& name, const std::string& cls, const std::string& method) {
    return cols({{6, "D"}, {7, name}, {24, "PR"}, {44, "EXTPROC(*JAVA:'" + cls + "':'" + method + "')"}});
  };
  struct export_case {
    const char* name;
    lines source;
    briefs expected;
  };
  // A duplicate is reported on the later begin line, at its name, whichever of the two is the Java
  // form; hence the pair of cases with the prototypes swapped. The two MAIN cases rely on the
  // fixture verifying the source as a module of that name. They differ only in EXPORT, which shows
  // that the name by itself is allowed.
  const export_case cases[] = {
      {"exported procedures with their own names",
       {proto("GETA"), proto("GETB"), kMainCalc, begin("GETA", "EXPORT"), kReturn, end(), begin("GETB", "EXPORT"),
        kReturn, end()},
       {}},
      {"external name, not exported", {extproc("GETA", "get_a"), kMainCalc, begin("GETA"), kReturn, end()},
       {"RNF1516@3:7"}},
      {"external name, exported", {extproc("GETA", "get_a"), kMainCalc, begin("GETA", "EXPORT"), kReturn, end()},
       {}},
      {"two exported procedures with one external name",
       {extproc("GETA", "get_x"), extproc("GETB", "get_x"), kMainCalc, begin("GETA", "EXPORT"), kReturn, end(),
        begin("GETB", "EXPORT"), kReturn, end()},
       {"RNF1517@7:7"}},
      {"external names that differ in case",
       {extproc("GETA", "get_x"), extproc("GETB", "GET_X"), kMainCalc, begin("GETA", "EXPORT"), kReturn, end(),
        begin("GETB", "EXPORT"), kReturn, end()},
       {}},
      // A Java method by its class and method is the procedure the native
      // interface names "Java_" class "_" method.
      {"a Java method and its procedure name",
       {java("GETA", "Cls", "meth"), extproc("GETB", "Java_Cls_meth"), kMainCalc, begin("GETA", "EXPORT"), pi("GETA"),
        kReturn, end(), begin("GETB", "EXPORT"), pi("GETB"), kReturn, end()},
       {"RNF1517@8:7"}},
      {"a procedure name and its Java method",
       {extproc("GETA", "Java_Cls_meth"), java("GETB", "Cls", "meth"), kMainCalc, begin("GETA", "EXPORT"), pi("GETA"),
        kReturn, end(), begin("GETB", "EXPORT"), pi("GETB"), kReturn, end()},
       {"RNF1517@8:7"}},
      {"one Java method twice",
       {java("GETA", "Cls", "meth"), java("GETB", "Cls", "meth"), kMainCalc, begin("GETA", "EXPORT"), pi("GETA"),
        kReturn, end(), begin("GETB", "EXPORT"), pi("GETB"), kReturn, end()},
       {"RNF1517@8:7"}},
      {"Java methods of other classes or names",
       {java("GETA", "Cls", "meth"), extproc("GETB", "Java_Cls_other"), java("GETC", "Other", "meth"), kMainCalc,
        begin("GETA", "EXPORT"), pi("GETA"), kReturn, end(), begin("GETB", "EXPORT"), pi("GETB"), kReturn, end(),
        begin("GETC", "EXPORT"), pi("GETC"), kReturn, end()},
       {}},
      {"exported under the module's name", {proto("MAIN"), kMainCalc, begin("MAIN", "EXPORT"), kReturn, end()},
       {"RNF1514@3:7"}},
      {"the module's name, not exported", {proto("MAIN"), kMainCalc, begin("MAIN"), kReturn, end()}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(verify_lines(c.source).brief(), c.expected);
  }
}

}  // namespace

}  // namespace procspec_test
