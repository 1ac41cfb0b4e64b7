// Procedure statements checked through ile_sc_check: the name, begin or end,
// the reserved columns and the EXPORT keyword.
#include "rpg/rpglinecheck/tests/linecheckfixture.h"

namespace {

using linechecktest::at;
using linechecktest::briefs_t;
using linechecktest::LineCase;
using linechecktest::LineCheck;

// B and E lines follow different rules: a blank name is accepted on E but reported on B over
// columns 7 to 21, and EXPORT is accepted on B but reported on E. Lower-case "p" and "b" count
// like the capitals. A wrong entry in column 24 gives its own message and none for the keyword.
TEST_F(LineCheck, ProcedureStatements) {
  const LineCase cases[] = {
      {at({{6, "P"}, {7, "GetPrice"}, {24, "B"}, {44, "EXPORT"}}), {}},
      {at({{6, "P"}, {7, "GetPrice"}, {24, "E"}}), {}},
      {at({{6, "p"}, {7, "getPrice"}, {24, "b"}}), {}},
      {at({{6, "P"}, {24, "E"}}), {}},
      {at({{6, "P"}, {24, "B"}}), {"554@1:6+15"}},
      {at({{6, "P"}, {7, "GetPrice"}, {24, "E"}, {44, "EXPORT"}}), {"557@1:43+6"}},
      {at({{6, "P"}, {7, "GetPrice"}, {24, "X"}, {44, "EXPORT"}}), {"545@1:23+1"}},
      {at({{6, "P"}, {7, "GetPrice"}, {24, "B"}, {44, "EXPORT EXPORT"}}), {"550@1:50+6"}},
      {at({{6, "P"}, {7, "GetPrice"}, {24, "B"}, {44, "EXPOSE"}}), {"551@1:43+6"}},
      {at({{6, "P"}, {7, "GetPrice"}, {22, "X"}, {24, "B"}, {30, "1"}}), {"552@1:21+2", "552@1:24+19"}},
      {at({{6, "P"}, {7, "Get Price"}, {24, "B"}}), {"119@1:10+11"}},
      {at({{6, "P"}, {7, "PAGE1"}, {24, "B"}}), {"554@1:6+5"}},
      {at({{6, "P"}, {7, "UDATE"}, {24, "E"}}), {"555@1:6+5"}},
      {at({{6, "P"}, {7, "'Name'"}, {24, "B"}}), {"554@1:6+6"}},
  };
  run(cases);
}

TEST_F(LineCheck, ProcedureNameContinuedOverLinesAndKeywordOnContinuation) {
  open({at({{6, "P"}, {7, "CalculateTheOrder..."}}),
        at({{6, "P"}, {7, "Total"}, {24, "B"}}),
        at({{6, "P"}, {44, "EXPORT"}}),
        at({{6, "P"}, {44, "EXPORT"}})});
  EXPECT_EQ(check(2), kCheckMessages);
  EXPECT_EQ(briefs(), (briefs_t{"550@4:43+6"}));
  EXPECT_EQ(range()[1], 1);
}

}  // namespace
