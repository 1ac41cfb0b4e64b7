// The named identifiers of the designer's resource module script agree with
// the script, and the design editor's sources use no identifier of the script
// bare (but the first text's, 1, which any count may write).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"
#include "gui/partcanvas/resourceids.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(PARTCANVAS_SOURCE_DIR);

TEST(ResourceIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "KAPERC.rc", kSources / "resourceids.h", "kaperc::");
}

TEST(ResourceIds, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "KAPERC.rc", kSources / "resourceids.h", "kaperc::");
}

TEST(ResourceIds, TheSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "KAPERC.rc", kSources / "resourceids.h", {kSources},
                                              resid::kCatalogCreate);  // the least number but 1
}

}  // namespace
