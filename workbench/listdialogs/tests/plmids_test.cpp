// The named identifiers of the project organizer's resource script agree with
// the script, and the dialogs' sources use no identifier of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(LISTDIALOGS_SOURCE_DIR);

TEST(PlmIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLPLMR.rc", kSources / "plmids.h", "plmid::");
}

TEST(PlmIds, EveryDialogCommandAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLPLMR.rc", kSources / "plmids.h", "plmid::");
}

TEST(PlmIds, TheDialogsSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLPLMR.rc", kSources / "plmids.h", {kSources}, 1'000);
}

}  // namespace
