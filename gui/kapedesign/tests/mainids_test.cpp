// The named identifiers of the main window's resource script agree with the
// script, and the designer's sources use no identifier of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(KAPEDESIGN_SOURCE_DIR);

TEST(MainIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "KAPEMAIN.rc", kSources / "mainids.h", "kapeid::");
}

TEST(MainIds, EveryPageControlTextAndPictureOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "KAPEMAIN.rc", kSources / "mainids.h", "kapeid::");
}

TEST(MainIds, TheDesignersSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "KAPEMAIN.rc", kSources / "mainids.h",
                                              {kSources}, 1000);
}

}  // namespace
