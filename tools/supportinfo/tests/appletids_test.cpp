// The named identifiers of the support-information applet's resource script
// agree with the script, and its sources use no identifier of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"
#include "tools/supportinfo/appletids.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(SUPPORTINFO_SOURCE_DIR);

TEST(AppletIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "supportinfo.rc", kSources / "appletids.h", "siid::");
}

TEST(AppletIds, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "supportinfo.rc", kSources / "appletids.h", "siid::");
}

TEST(AppletIds, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "supportinfo.rc", kSources / "appletids.h", {kSources},
                                              sipicture::kIcon);
}

}  // namespace
