// The named identifiers of the prompter's resource script agree with the
// script, and the prompter's sources use no identifier of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"
#include "rpg/rpgparser/promptids.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(RPGPARSER_SOURCE_DIR);

TEST(PromptIds, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "ZOLRILSR.rc", kSources / "promptids.h", "rpid::");
}

TEST(PromptIds, EveryPageControlAndTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "ZOLRILSR.rc", kSources / "promptids.h", "rpid::");
}

TEST(PromptIds, ThePromptersSourcesUseNoIdentifierOfTheScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "ZOLRILSR.rc", kSources / "promptids.h", {kSources},
                                              rpid::messages::kPage);  // the least number of the script
}

}  // namespace
