// The named texts of the utilities' message library agree with its script,
// and the utilities' sources use none of its numbers from 1000 up bare (the
// smaller ones stand for window ids and sizes too).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(BASE_SOURCE_DIR);

TEST(UtilityTexts, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLUTLRC.rc", kSources / "utilitytexts.h", "utilid::");
}

TEST(UtilityTexts, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLUTLRC.rc", kSources / "utilitytexts.h", "utilid::");
}

TEST(UtilityTexts, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLUTLRC.rc", kSources / "utilitytexts.h", {kSources},
                                              1000);
}

}  // namespace
