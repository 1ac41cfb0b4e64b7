// Record formats whose host description holds fields the program cannot
// use, through a run on a host system with the stand-in host.
#include "rpg/rpgcheck/tests/hostfixture.h"
#include "rpg/rpgcheck/tests/runfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rpgtest::briefs;
using rpgtest::cols;
using rpgtest::kHostServer;

class HostRecordFormats : public rpgtest::host_server_fixture {};

// A field of a data type the host keeps and RPG has no form for (the
// stand-in reports a type letter it does not know as such a type), beside
// usual fields, keyed or not, with a null-capable field or not.
TEST_F(HostRecordFormats, FormatsWithFieldsOfTypesTheProgramCannotUse) {
  library_.putMemberText("MYLIB", "QDDSSRC", "DOCS", "PF",
                         text_of({"     A          R DOCREC", "     A            DOCID          7P 0",
                                  "     A            DOCBODY      100X", "     A          K DOCID"}));
  library_.putMemberText("MYLIB", "QDDSSRC", "DOCKEYS", "PF",
                         text_of({"     A          R DOCKREC", "     A            DOCTAG        10X",
                                  "     A            DOCNOTE       20A         ALWNULL", "     A          K DOCTAG"}));
  library_.putMemberText("MYLIB", "QDDSSRC", "NOTES", "PF",
                         text_of({"     A          R NOTEREC", "     A            NOTEID         7P 0",
                                  "     A            NOTETXT       50A         ALWNULL", "     A          K NOTEID"}));
  library_.putMemberText("MYLIB", "QDDSSRC", "DOCSET", "PF",
                         text_of({"     A          R DOCHDR", "     A            SETID          7P 0",
                                  "     A          R DOCBLOB", "     A            SETBODY      100X"}));
  struct Case {
    const char* name;
    std::string file_line;
    briefs expected;
  };
  const Case cases[] = {
      {"a field of such a type", cols({{6, "F"}, {7, "DOCS"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
       {"RNF7582@1:1"}},
      {"a key of such a type beside a null-capable field",
       cols({{6, "F"}, {7, "DOCKEYS"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
       {"RNF7582@1:1", "RNF7093@1:1", "RNF7150@1:1"}},
      // Null-capable fields alone are usable.
      // A format the program ignores is none of its concern.
      {"the format ignored",
       cols({{6, "F"}, {7, "DOCSET"}, {17, "IF"}, {22, "E"}, {36, "DISK"}, {44, "IGNORE(DOCBLOB)"}}), {}},
      {"the format included",
       cols({{6, "F"}, {7, "DOCSET"}, {17, "IF"}, {22, "E"}, {36, "DISK"}, {44, "INCLUDE(DOCBLOB)"}}),
       {"RNF7582@1:1"}},
      {"null-capable fields only", cols({{6, "F"}, {7, "NOTES"}, {17, "IF"}, {22, "E"}, {34, "K"}, {36, "DISK"}}),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rpgtest::fixture_dir d;
    d.write("main.rpgle", {c.file_line, rpgtest::kCalcLine});
    const auto outcome = d.verify("main.rpgle", nullptr, kHostServer);
    EXPECT_EQ(outcome.brief(), c.expected) << outcome.events;
  }
}

}  // namespace
