// What the builder's tests share: a user side of the completion that asks
// nothing and keeps the reports, and executable stand-in scripts.
#pragma once

#include <filesystem>
#include <string>
#include "gui/appbuilder/completion.h"
#include "platform/win/filedata.h"

namespace appbuildertest {

class QuietUi : public appbuilder::CompletionUi {
public:
  Answer ask(int, const std::string&) override { return Answer::Cancel; }
  void tell(int, const std::string&) override {}
  void report(const std::string& text) override { reports += text + "\n"; }
  bool showErrorsInDesigner() override { return false; }
  bool successNotificationOn() override { return false; }
  std::string reports;
};

// A shell script `file` with `body`, executable by its owner.
inline std::filesystem::path writeScript(const std::filesystem::path& file, const std::string& body) {
  plat::replaceFile(file, "#!/bin/sh\n" + body);
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  return file;
}

}  // namespace appbuildertest
