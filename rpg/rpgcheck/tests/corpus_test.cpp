// The corpus of realistic valid programs: each verified through the rpgverify
// program gives no message of severity 20 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "rpg/rpgcheck/tests/runfixture.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpus_sources() {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(RPG_CORPUS_DIR)) {
    if (!e.is_regular_file()) continue;
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".rpgle" || ext == ".sqlrpgle") out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Corpus, ValidProgramsGiveNoErrors) {
  const auto sources = corpus_sources();
  ASSERT_FALSE(sources.empty());
  testsupport::TempDir temp("rpgcorpus");
  for (const auto& source : sources) {
    SCOPED_TRACE(source.filename().string());
    const fs::path events = temp.path() / (source.stem().string() + ".EVT");
    const std::string command = std::string("'") + RPGVERIFY_PROGRAM + "' -e '" + events.string() + "' '" +
                                source.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const int result = WEXITSTATUS(status);
    const auto messages = rpgtest::parse_events(testsupport::readFile(events));
    for (const auto& m : messages) {
      EXPECT_LT(m.severity, 20) << m.id << " at " << m.file << "/" << m.line << ": " << m.text;
    }
    EXPECT_TRUE(result == 0 || result == 9) << "result " << result;
  }
}

// Small programs with one known fault each, verified through the rpgverify
// program beside a copy of the corpus' /COPY member: the messages and their
// lines ("ID@line") are the ones expected, nothing more.
struct faulty_program {
  const char* name;
  std::vector<std::string> source;
  std::vector<std::string> expected;
};

std::vector<std::string> verify_through_program(const std::vector<std::string>& source, int* result) {
  testsupport::TempDir temp("rpgfaulty");
  fs::create_directories(temp.path() / "qcpysrc");
  fs::copy_file(fs::path(RPG_CORPUS_DIR) / "qcpysrc" / "consts.rpgle", temp.path() / "qcpysrc" / "consts.rpgle");
  const fs::path file = temp.path() / "faulty.rpgle", events = temp.path() / "faulty.EVT";
  {
    std::ofstream out(file, std::ios::binary);
    for (const auto& line : source) out << line << '\n';
  }
  const std::string command = "cd '" + temp.path().string() + "' && '" + RPGVERIFY_PROGRAM + "' -e '" +
                              events.string() + "' faulty.rpgle > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  *result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The end-of-run notes (names the program never uses) are left out; a
  // run with only them ends with the warnings result.
  const auto all = rpgtest::parse_events(testsupport::readFile(events));
  const auto messages = rpgtest::without_end_notes(all);
  if (messages.empty() && !all.empty() && *result == rpgcheck::kRunWarnings) *result = rpgcheck::kRunClean;
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.id + "@" + std::to_string(m.line));
  return out;
}

TEST(Corpus, FaultyProgramsGiveTheirMessages) {
  const std::vector<std::string> order_t = {
      "      /COPY QCPYSRC,CONSTS",
      "     D Order_t         DS                  QUALIFIED TEMPLATE",
      "     D  id                            7P 0",
      "     D  lines                              LIKEDS(OrderLine_t) DIM(MAX_LINES)",
      "     D Orders          DS                  LIKEDS(Order_t) DIM(10)",
      "     D Order           DS                  LIKEDS(Order_t)",
      "     D n               S             10I 0"};
  auto program = [&order_t](std::initializer_list<std::string> body) {
    std::vector<std::string> all = order_t;
    all.push_back("      /FREE");
    all.insert(all.end(), body);
    all.push_back("        *inlr = *on;");
    all.push_back("      /END-FREE");
    return all;
  };
  const faulty_program cases[] = {
      {"the same program without a fault", program({"        n = %elem(Orders(2).lines);"}), {}},
      {"a subfield the structure does not have", program({"        Order.lines(2).nope = 1;"}), {"RNF7030@9"}},
      {"a subfield of an element of a structure array", program({"        n = Orders(n).count;"}), {"RNF7030@9"}},
      {"an unknown subfield as %ELEM's argument", program({"        n = %elem(Orders(1).items);"}), {"RNF7030@9"}},
      {"a word after a named constant's value",
       {"     D Limit           C                   500 units", "      /FREE", "        *inlr = *on;",
        "      /END-FREE"},
       {"RNF3312@1"}},
      // A call without its parentheses is the call's fault; the ";" after
      // it still ends the statement.
      {"a built-in without its parentheses", program({"        n = %trim;", "        n = 2;"}), {"RNF0316@9"}},
      {"a continued literal whose statement ends",
       {"     D Title           C                   CONST('Monthly sales report +",
        "     C                   EVAL      *INLR = *ON"},
       {"RNF0267@1", "RNF0616@1"}},
      // The value of a call of literals is the named constant's value: K is 12.
      {"an index above the dimension given by a folded constant",
       {"     D K               C                   %LEN('abcdefghijkl')",
        "     D Week            S              5A   DIM(7)", "     D Month           S              5A   DIM(K)",
        "     D Name            S              5A", "     C                   EVAL      Name = Month(12)",
        "     C                   EVAL      Name = Week(K)", "     C                   EVAL      *INLR = *ON"},
       {"RNF0530@6"}},
      // %GRAPH of a literal is known now (its characters only on the host);
      // %SIZE of a structure defined further down is its stated length.
      {"values of calls in named constants",
       {"     D Label           C                   %GRAPH('Total')",
        "     D Size            C                   %SIZE(Header)",
        "     D Bytes           S              1A   DIM(Size)", "     D Header          DS            40",
        "     D  Title                        40A", "     D B               S              1A",
        "     C                   EVAL      B = Bytes(40)", "     C                   EVAL      B = Bytes(41)",
        "     C                   EVAL      *INLR = *ON"},
       {"RNF3370@1", "RNF0530@8"}},
      // Later additions to the language that the verifier reports.
      {"a data area named by a literal",
       {"     D LastOrder       S              7P 0 DTAARA('LASTORDNO')",
        "     C                   EVAL      *INLR = *ON"},
       {"RNF3343@1"}},
      {"a data structure of a stated length without subfields",
       {"     D Work            DS            80", "     C                   EVAL      *INLR = *ON"},
       {"RNF3530@1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int result = -1;
    EXPECT_EQ(verify_through_program(c.source, &result), c.expected);
    EXPECT_EQ(result, c.expected.empty() ? 0 : 1);
  }
}

}  // namespace
