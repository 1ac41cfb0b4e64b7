// The named texts of the command prompters' resource script agree with the
// script, and the prompters' sources use no number of the script bare.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(HOSTQUERY_SOURCE_DIR);

TEST(PromptTexts, EveryNameStandsForWhatTheScriptHasUnderItsNumber) {
  testsupport::expectNamesStandForTheScript(kSources / "prompttexts.rc", kSources / "prompttexts.h", "promptid::");
}

TEST(PromptTexts, EveryTextOfTheScriptHasAName) {
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "prompttexts.rc", kSources / "prompttexts.h", "promptid::");
}

TEST(PromptTexts, ThePromptersSourcesUseNoNumberOfTheScriptBare) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "prompttexts.rc", kSources / "prompttexts.h",
                                              {kSources / "prompter"}, 100);
}

TEST(PromptTexts, TheTextsOfTheMessageLibraryStandForWhatItsScriptHas) {
  testsupport::expectNamesStandForTheScript(kSources / "promptmessages.rc", kSources / "promptmessages.h", "promptid::");
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "promptmessages.rc", kSources / "promptmessages.h",
                                               "promptid::");
}

}  // namespace
