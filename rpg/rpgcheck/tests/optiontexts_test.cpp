// The named texts of the verify options notebook's resource script agree
// with the script, and the verifier's sources use no number of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(RPGCHECK_SOURCE_DIR);

TEST(OptionsNotebookTexts, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLRIPOR.rc", kSources / "optiontexts.h", "ripoid::");
}

TEST(OptionsNotebookTexts, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLRIPOR.rc", kSources / "optiontexts.h", "ripoid::");
}

TEST(OptionsNotebookTexts, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLRIPOR.rc", kSources / "optiontexts.h", {kSources},
                                              1000);
}

}  // namespace
