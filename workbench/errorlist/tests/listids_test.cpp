// The named identifiers of the error list's resource script agree with the
// script, and the error list's sources use no identifier of the script bare
// (from 1001 up: 1000, the menu bar's, is also the help button's id and a
// thousand).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(ERRORLIST_SOURCE_DIR);

TEST(ListIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLLISTR.rc", kSources / "listids.h", "listid::");
}

TEST(ListIds, EveryCommandTextAndPictureOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLLISTR.rc", kSources / "listids.h", "listid::");
}

TEST(ListIds, TheErrorListsSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLLISTR.rc", kSources / "listids.h", {kSources}, 1'001);
}

}  // namespace
