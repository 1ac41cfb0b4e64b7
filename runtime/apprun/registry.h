// The part registry: which part library serves a part class and how it is
// bound. Classes beginning with "KAPES" are the built-in library's; the
// others come from the registration table "kapnctrl.tbl" and its includes.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/exports.h"

namespace apprun {

inline constexpr const char* kBuiltinPartLibrary = "partrun";
inline constexpr const char* kBuiltinKind = "CPP";
inline constexpr const char* kRegistrationTable = "kapnctrl.tbl";
inline constexpr std::size_t kTableLineBuffer = 2048;
inline constexpr int kMaxIncludeDepth = 16;

// Where the run time takes its tables and libraries from: the application's
// own folder first, then the install tree (never the current directory).
PLAT_TEST_EXPORT std::vector<std::filesystem::path> applicationFolders();
// A file by bare name (matched without case) in the first folder that holds it.
PLAT_TEST_EXPORT std::optional<std::filesystem::path> findApplicationFile(
    const std::string& name, const std::vector<std::filesystem::path>& folders);

// A library named as a definition names it ("PLUG.DLL", "plug") by its file
// here ("libplug.so") in the folders; a path given with the name is dropped.
PLAT_TEST_EXPORT std::optional<std::filesystem::path> findApplicationLibrary(
    const std::string& name, const std::vector<std::filesystem::path>& folders);

class PLAT_TEST_EXPORT PartRegistry {
public:
  // Reads nothing yet; the table and its includes are looked for in `folders`.
  PartRegistry(const char* tableFileName, std::vector<std::filesystem::path> folders)
      : tableFileName_(tableFileName), folders_(std::move(folders)) {}
  // Null when the class is not registered. May raise DuvExBadRegTable (the
  // table is read at the first look-up that needs it, once).
  const char* queryLibraryName(const char* className);
  const char* queryKind(const char* className);
  const char* queryExtraParameter(const char* className);

private:
  struct Entry {
    std::string className;
    std::string libraryName;
    std::string extraParameter;
    std::string kind;
  };
  const Entry* find(const char* className);
  void readTable(const std::string& fileName, std::vector<std::filesystem::path>& open);

  std::unique_ptr<std::vector<Entry>> entries_;
  std::string cachedClassName_;
  std::string cachedLibraryName_;
  std::string tableFileName_;
  std::vector<std::filesystem::path> folders_;
};

}  // namespace apprun
