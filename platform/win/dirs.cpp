#include "platform/win/dirs.h"

#include "platform/win/error.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::string envOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// Creates the directory (and its parents) and makes sure only its user can
// enter it. A folder that belongs to somebody else is refused: objects in it
// could be read or replaced by that user.
std::filesystem::path ensurePrivateDir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throwSystemError("cannot create directory " + dir.string(), errno);
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) throwSystemError("cannot inspect " + dir.string(), errno);
  // A link is refused, wherever it leads: whoever planted it chooses where
  // the files go.
  if (S_ISLNK(st.st_mode)) throw Error(dir.string() + " is a symbolic link, not a directory of its own");
  if (!S_ISDIR(st.st_mode)) throw Error(dir.string() + " is not a directory");
  if (st.st_uid != ::geteuid()) throw Error(dir.string() + " belongs to another user");
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
    throwSystemError("cannot restrict " + dir.string(), errno);
  return dir;
}

std::string homeDir() {
  std::string home = envOrEmpty("HOME");
  if (home.empty()) {
    if (const passwd* pw = ::getpwuid(::geteuid())) home = pw->pw_dir;
  }
  return home;
}

}  // namespace

std::filesystem::path typedPath(const std::string& typed, const std::filesystem::path& relativeTo) {
  std::filesystem::path name(typed);
  if (typed == "~" || typed.rfind("~/", 0) == 0) {
    const std::string home = homeDir();
    if (!home.empty()) name = std::filesystem::path(home) / typed.substr(typed.size() > 1 ? 2 : 1);
  }
  if (name.is_relative()) name = relativeTo / name;
  return name.lexically_normal();
}

std::filesystem::path fallbackRuntimeDir() {
  // Memory only where the machine has it, so blocks left by a crash never
  // reach a disk.
  std::error_code ignored;
  const std::string base = std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : "/tmp";
  return base + "/ostrin-" + std::to_string(::geteuid());
}

std::filesystem::path runtimeDir() {
  std::string dir = envOrEmpty("OSTRIN_RUNTIME_DIR");
  if (dir.empty()) {
    std::string xdg = envOrEmpty("XDG_RUNTIME_DIR");
    dir = xdg.empty() ? fallbackRuntimeDir().string() : xdg + "/ostrin";
  }
  return ensurePrivateDir(dir);
}

namespace {

// The tool set's folder of one kind: the override variable, else the XDG
// base variable's folder and "ostrin", else the folder under the home.
std::string userDir(const char* override, const char* xdgVariable, const char* underHome, const char* what) {
  std::string dir = envOrEmpty(override);
  if (!dir.empty()) return dir;
  const std::string xdg = envOrEmpty(xdgVariable);
  if (!xdg.empty()) return xdg + "/ostrin";
  const std::string home = homeDir();
  if (home.empty()) throw Error(std::string("no home directory for the ") + what);
  return home + "/" + underHome;
}

}  // namespace

std::filesystem::path configDirName() {
  return userDir("OSTRIN_CONFIG_DIR", "XDG_CONFIG_HOME", ".config/ostrin", "configuration directory");
}

std::filesystem::path configDir() {
  const std::string dir = configDirName().string();
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(dir).parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throwSystemError("cannot create directory " + dir, errno);
  return dir;
}

std::filesystem::path dataDir() {
  return ensurePrivateDir(userDir("OSTRIN_DATA_DIR", "XDG_DATA_HOME", ".local/share/ostrin", "data directory"));
}

std::filesystem::path stateDir() {
  return ensurePrivateDir(userDir("OSTRIN_STATE_DIR", "XDG_STATE_HOME", ".local/state/ostrin", "state directory"));
}

std::filesystem::path privateDirectory(const std::filesystem::path& dir) { return ensurePrivateDir(dir); }

std::filesystem::path runtimeObjectPath(std::string_view kind, std::string_view name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string file(kind);
  file += '.';
  for (unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
        c == '_' || c == '-') {
      file += static_cast<char>(c);
    } else {
      file += '%';
      file += hex[c >> 4];
      file += hex[c & 15];
    }
  }
  return runtimeDir() / file;
}

}  // namespace plat
