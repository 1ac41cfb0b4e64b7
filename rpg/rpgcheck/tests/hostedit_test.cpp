// A user-defined edit code (5-9) is described on the host: on a host system
// the verifier asks it for the edited length. The stand-in host keeps no
// user-defined edit descriptions, so the request fails and the code is
// reported; the other codes need no host.
#include "rpg/rpgcheck/tests/hostfixture.h"
#include "rpg/rpgcheck/tests/runfixture.h"

#include <gtest/gtest.h>

namespace {

using rpgtest::briefs;
using rpgtest::cols;

class HostEditCodes : public rpgtest::host_server_fixture {};

TEST_F(HostEditCodes, AUserCodeTheHostDoesNotDescribeIsReported) {
  struct Case {
    const char* name;
    std::string statement;
    briefs expected;
  };
  const Case cases[] = {
      {"a code of the language", "S = %editc(Amount : 'J');", {}},
      {"a date edit", "S = %editc(Day : 'Y');", {}},
      // The stand-in answers that it has no such description: the code alone is reported.
      {"a user-defined code", "S = %editc(Amount : '7');", {"RNF8005@5:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {cols({{6, "D"}, {7, "S"}, {24, "S"}, {38, "20"}, {40, "A"}}),
                           cols({{6, "D"}, {7, "Amount"}, {24, "S"}, {39, "9"}, {40, "P"}, {42, "2"}}),
                           cols({{6, "D"}, {7, "Day"}, {24, "S"}, {39, "6"}, {40, "S"}, {42, "0"}}),
                           cols({{7, "/FREE"}}), cols({{8, c.statement}}), cols({{8, "*inlr = *on;"}}),
                           cols({{7, "/END-FREE"}})});
    const auto outcome = d.verify("main.rpgle", nullptr, rpgtest::kHostServer);
    EXPECT_EQ(outcome.brief(), c.expected) << outcome.events;
    if (!outcome.messages.empty()) {
      EXPECT_NE(outcome.messages.back().text.find("Edit code 7"), std::string::npos) << outcome.events;
    }
  }
}

}  // namespace
