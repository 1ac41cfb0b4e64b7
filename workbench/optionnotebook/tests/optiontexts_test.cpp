// The named texts of the option notebooks' resource script agree with the
// script, and their sources use no number of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(OPTIONNOTEBOOK_SOURCE_DIR);

TEST(OptionTexts, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLCLCOR.rc", kSources / "optiontexts.h", "optid::");
}

TEST(OptionTexts, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLCLCOR.rc", kSources / "optiontexts.h", "optid::");
}

TEST(OptionTexts, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLCLCOR.rc", kSources / "optiontexts.h", {kSources},
                                              1000);
}

}  // namespace
