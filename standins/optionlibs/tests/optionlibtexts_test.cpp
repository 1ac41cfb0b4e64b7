// The named texts of the outside option libraries' resource script agree
// with the script, and their sources use no number of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(OPTIONLIBS_SOURCE_DIR);

TEST(OptionLibTexts, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLOPTLB.rc", kSources / "optionlibtexts.h", "optlibid::");
}

TEST(OptionLibTexts, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLOPTLB.rc", kSources / "optionlibtexts.h", "optlibid::");
}

TEST(OptionLibTexts, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLOPTLB.rc", kSources / "optionlibtexts.h", {kSources},
                                              1000);
}

}  // namespace
