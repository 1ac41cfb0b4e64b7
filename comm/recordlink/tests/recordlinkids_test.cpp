// The named identifiers of the record-access library's two resource scripts
// agree with their scripts, and the library's sources use none of them bare.
// The scripts share a number (each library's title text), so each script's
// check reads the folders of the sources and leaves the two headers at the
// top of the library to their own checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/testsupport/resourcenames.h"

namespace {

const std::filesystem::path kSources = std::filesystem::path(RECORDLINK_SOURCE_DIR);
const std::vector<std::filesystem::path> kFolders = {kSources / "aliases", kSources / "api",    kSources / "items",
                                                     kSources / "link",    kSources / "remote", kSources / "tests"};
// Below the sign-on dialog's template, 4096, numbers stand for sizes too.
constexpr unsigned long kLeast = 5000;

TEST(RecordLinkIds, TheSignOnResourcesNamesStandForTheScriptAndEveryItemHasOne) {
  testsupport::expectNamesStandForTheScript(kSources / "kapclog9.rc", kSources / "signonids.h", "signonid::");
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "kapclog9.rc", kSources / "signonids.h", "signonid::");
}

TEST(RecordLinkIds, TheConnectionTextsNamesStandForTheScriptAndEveryTextHasOne) {
  testsupport::expectNamesStandForTheScript(kSources / "recordtexts.rc", kSources / "recordtexts.h", "recordid::");
  testsupport::expectEveryItemOfTheScriptNamed(kSources / "recordtexts.rc", kSources / "recordtexts.h", "recordid::");
}

TEST(RecordLinkIds, TheSourcesUseNoIdentifierOfEitherScriptAsANumber) {
  testsupport::expectNoBareNumbersOfTheScript(kSources / "kapclog9.rc", kSources / "signonids.h", kFolders, kLeast);
  testsupport::expectNoBareNumbersOfTheScript(kSources / "recordtexts.rc", kSources / "recordtexts.h", kFolders,
                                              kLeast);
}

}  // namespace
