// The named identifiers of the DDS editor parser's resource script agree with
// the script, and the parser's sources use no identifier of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(DDSPARSER_SOURCE_DIR);

TEST(ParserIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLSLXRC.rc", kSources / "parserids.h", "parserid::");
}

TEST(ParserIds, EveryDialogControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLSLXRC.rc", kSources / "parserids.h", "parserid::");
}

TEST(ParserIds, TheParsersSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLSLXRC.rc", kSources / "parserids.h", {kSources}, 1'000);
}

}  // namespace
