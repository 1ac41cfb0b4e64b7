// The named identifiers of the connection dialogs' resource script agree with
// the script, and the dialogs' sources use no identifier of the script bare
// from the help table's up (smaller numbers stand for lengths too).
#include <gtest/gtest.h>

#include <filesystem>

#include "comm/linkdialogs/linkids.h"
#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(LINKDIALOGS_SOURCE_DIR);

TEST(LinkIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "linkmessages.rc", kSources / "linkids.h", "linkid::");
}

TEST(LinkIds, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "linkmessages.rc", kSources / "linkids.h", "linkid::");
}

TEST(LinkIds, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "linkmessages.rc", kSources / "linkids.h", {kSources},
                                              linkid::helpTable::kPage);
}

}  // namespace
