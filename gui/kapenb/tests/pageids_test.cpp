// The named identifiers of the notebooks' resource script agree with the
// script, and the notebooks' sources use no identifier of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(KAPENB_SOURCE_DIR);

TEST(PageIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "KAPENBP.rc", kSources / "pageids.h", "nbid::");
}

TEST(PageIds, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "KAPENBP.rc", kSources / "pageids.h", "nbid::");
}

TEST(PageIds, TheNotebooksSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "KAPENBP.rc", kSources / "pageids.h",
                                              {kSources}, 10000);
}

}  // namespace
