// The monitor total of a procedure: the deepest nesting of MONITOR groups
// (counted until their first ON-ERROR) in its calculations and in each of
// its subroutines, added up.
#include <gtest/gtest.h>

#include <string>

#include "rpg/rpgcheck/end/ctdata.h"
#include "rpg/rpgcheck/def/procspec.h"
#include "rpg/rpgcheck/tests/runfixture.h"

namespace monitortotal_test {
namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::lines;
using rpgtest::verify_lines;

std::string c(const std::string& op, const std::string& factor1 = "", const std::string& factor2 = "") {
  return cols({{6, "C"}, {12, factor1}, {26, op}, {36, factor2}});
}
const std::string& kLr = rpgtest::kCalcLine;

lines operator+(lines a, const lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A group watching `inner` in its MONITOR part.
lines watched(const lines& inner = {}) { return lines{c("MONITOR")} + inner + lines{c("ON-ERROR"), c("ENDMON")}; }
// A group holding `inner` in its ON-ERROR part.
lines handling(const lines& inner) { return lines{c("MONITOR"), c("ON-ERROR")} + inner + lines{c("ENDMON")}; }

TEST(MonitorTotals, TheDeepestNestingOfEachPartIsAddedUp) {
  struct Case {
    const char* name;
    lines calculations;
    std::uint32_t total;
    briefs messages;
  };
  const Case cases[] = {
      {"no MONITOR", {kLr}, 0, {}},
      {"two groups one after the other", watched() + watched() + lines{kLr}, 1, {}},
      {"a group inside the watched part of another", watched(watched(watched())) + lines{kLr}, 3, {}},
      {"a group inside the ON-ERROR part is not nested", handling(handling(watched())) + lines{kLr}, 1, {}},
      {"each subroutine counts on its own",
       watched(watched()) + lines{c("EXSR", "", "SUB1"), c("EXSR", "", "SUB2"), kLr, c("BEGSR", "SUB1")} + watched() +
           lines{c("ENDSR"), c("BEGSR", "SUB2")} + watched(watched()) + lines{c("ENDSR")},
       5, {}},
      {"a group without ON-ERROR ends its watch at ENDMON",
       lines{c("MONITOR"), c("ENDMON")} + watched() + lines{kLr}, 1, {"RNF5296@2:26"}},
      // A group left open is closed at BEGSR: the subroutine starts afresh.
      {"a group left open before BEGSR",
       lines{c("EXSR", "", "SUB1"), kLr, c("MONITOR"), c("BEGSR", "SUB1")} + watched() + lines{c("ENDSR")}, 2,
       {"RNF5177@4:1"}},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    EXPECT_EQ(verify_lines(cs.calculations).brief(), cs.messages);
    EXPECT_EQ(rpgcheck::monitor_total(nullptr), cs.total);
  }
}

// A subprocedure keeps its total on its own entry; the main procedure's
// stays apart. The entry is read while the run is still on (when the
// compile-time array's structure image is built).
TEST(MonitorTotals, ASubprocedureKeepsItsOwnTotal) {
  const lines source =
      lines{cols({{6, "D"}, {7, "Proc1"}, {24, "PR"}}), cols({{6, "D"}, {7, "Table"}, {24, "DS"}}),
            cols({{6, "D"}, {9, "Codes"}, {32, "1"}, {39, "6"}, {40, "A"}, {44, "DIM(2) CTDATA PERRCD(2)"}})} +
      watched(watched()) + lines{c("CALLP", "", "Proc1"), kLr, cols({{6, "P"}, {7, "Proc1"}, {24, "B"}}),
                                 cols({{6, "D"}, {7, "Proc1"}, {24, "PI"}})} +
      handling(watched()) + watched() + lines{cols({{6, "P"}, {7, "Proc1"}, {24, "E"}}), "**CTDATA Codes", "ABCDEF"};
  std::uint32_t procedure_total = 99;
  rpgcheck::set_ds_image_observer([&procedure_total](rpgcheck::dict_entry*, const std::vector<unsigned char>&) {
    for (rpgcheck::dict_entry* e = rpgcheck::sorted_dictionary(); e != nullptr; e = e->next)
      if (e->type == rpgcheck::PROTOTYPE_NAME && std::string(e->name, e->namelen) == "PROC1")
        procedure_total = rpgcheck::monitor_total(e);
  });
  const auto outcome = verify_lines(source);
  rpgcheck::set_ds_image_observer(nullptr);
  EXPECT_EQ(outcome.brief(), briefs{});
  EXPECT_EQ(procedure_total, 1u);
  EXPECT_EQ(rpgcheck::monitor_total(nullptr), 2u);
}

}  // namespace

}  // namespace monitortotal_test
