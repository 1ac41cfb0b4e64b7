// The staged designer on a fresh account, started in the account's work
// folder, its script and captured output in a folder of their own.
#pragma once

#include <filesystem>

#include "platform/testsupport/scriptrun.h"

inline testsupport::ScriptStart designerStart(const testsupport::FreshAccount& account) {
  testsupport::ScriptStart start = account.start(KAPEDESIGN);
  start.folder = account.path() / "design";
  std::filesystem::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = 120;
  return start;
}
