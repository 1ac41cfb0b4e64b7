// The named identifiers of the program generator's resource script agree with
// the script, and the generator's sources use no identifier of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"
#include "workbench/pgmgenerator/generatorids.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(PGMGENERATOR_SOURCE_DIR);

TEST(GeneratorIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLLSRC.rc", kSources / "generatorids.h", "genid::");
}

TEST(GeneratorIds, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLLSRC.rc", kSources / "generatorids.h", "genid::");
}

TEST(GeneratorIds, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLLSRC.rc", kSources / "generatorids.h", {kSources},
                                              genid::runSettings::kPage);
}

}  // namespace
