// The corpus of real sources written by others lies beside the checkout
// (../shared/corpus), not in it: a clone of its own has none. The tests that
// read it are skipped there, each with one line naming the folder it missed;
// where CI=true (the CI run), a missing corpus fails them instead.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testsupport/testsupport.h"

namespace testsupport {

// Whether `folder` of the corpus is there; when it is not, the running test
// is skipped (failed under CI=true) and the caller returns.
[[nodiscard]] inline bool haveRealCorpus(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  if (onCI()) {
    ADD_FAILURE() << "the corpus of real sources is missing: " << folder.string()
                  << " (../shared/corpus beside the checkout; CI needs it)";
    return false;
  }
  [&] { GTEST_SKIP() << "skipped: the corpus of real sources is missing: " << folder.string(); }();
  return false;
}

}  // namespace testsupport
