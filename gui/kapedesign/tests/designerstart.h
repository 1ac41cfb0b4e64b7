// The staged designer on a fresh account, started in the account's work
// folder, its script and captured output in a folder of their own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testsupport/scriptrun.h"

inline testsupport::ScriptStart designerStart(const testsupport::FreshAccount& account,
                                              const std::string& run = "design",
                                              std::vector<std::string> arguments = {}, int timeoutSeconds = 120) {
  testsupport::ScriptStart start = account.startOnSmallestScreen(KAPEDESIGN, std::move(arguments));
  start.folder = account.path() / run;
  std::filesystem::create_directories(start.folder);
  start.workingDirectory = account.work();
  start.timeoutSeconds = timeoutSeconds;
  return start;
}
