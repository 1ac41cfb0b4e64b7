// The service-pack remover: checks the install key, backs up the shared
// program files, has the system installer remove each installed product of
// the service pack, then puts back every shared file a removal took or
// changed.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace packremover {

// The install key and the values read from it.
inline constexpr const char* kInstallKey = "SOFTWARE\\Vantrel\\Ostrin Client Server for Tarsin\\Install";
inline constexpr const char* kTransientKey = "Software\\Vantrel\\Hexlo\\Transient";
inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr const char* kRequiredVrm = "V5R1M0";

// The service pack's installer products, in the order they are removed, each
// with the number its log file name carries.
struct Product {
  const char* code;  // without braces
  int logNumber;
};
inline constexpr std::array<Product, 4> kProducts{{
    {"5A1C3E70-2B4D-4F6A-9C81-3D2E4F5A6B01", 3},
    {"5A1C3E70-2B4D-4F6A-9C81-3D2E4F5A6B39", 39},
    {"5A1C3E70-2B4D-4F6A-9C81-3D2E4F5A6B04", 4},
    {"5A1C3E70-2B4D-4F6A-9C81-3D2E4F5A6B05", 5},
}};

// A shared program file, relative to the install directory, and the backup
// folder (relative to it as well) that keeps its copy while the products are
// removed.
struct ProtectedFile {
  const char* path;
  const char* backupDir;
};
std::vector<ProtectedFile> protectedFiles();

// The installer's arguments that remove one product.
std::vector<std::string> removalArguments(const Product& product, const std::string& installDir, bool log,
                                          const std::filesystem::path& logDir);

// Runs a program and waits for its end (timeLimitMs 0: no limit), writing a
// line to standard output at each five seconds of waiting. The exit code, or
// nothing when the program could not be started or did not end in time.
std::optional<int> invokeIndividualInstall(const std::string& program, const std::vector<std::string>& arguments,
                                           unsigned timeLimitMs = 0);

// Exit statuses of the program.
enum Status : int {
  kRemoved = 0,        // done: every installed product removed, the shared files kept
  kNotApplicable = 1,  // no service pack of this version installed: nothing changed
  kFailed = 2,         // a step failed: reported on standard error
};

// The whole run; messages go to standard error.
int run();

}  // namespace packremover
