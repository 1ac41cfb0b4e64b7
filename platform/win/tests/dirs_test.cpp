#include "platform/win/dirs.h"

#include "servicesfixture.h"

#include <sys/stat.h>

namespace {

class DirsTest : public ServicesTest {};

mode_t modeOf(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 0777;
}

TEST_F(DirsTest, SettingsChooseTheDirectoriesInOrder) {
  struct Case {
    const char* own;  // OSTRIN_RUNTIME_DIR / _CONFIG_DIR / _DATA_DIR / _STATE_DIR, relative to the test folder
    const char* xdg;  // XDG_RUNTIME_DIR / XDG_CONFIG_HOME / XDG_DATA_HOME / XDG_STATE_HOME
    const char* home;
    const char* runtime;  // expected; "" for the fallback folder
    const char* config;
    const char* data;
    const char* state;
  };
  const Case cases[] = {
      {"own", "xdg", "home", "own", "own", "own", "own"},
      {"", "xdg", "home", "xdg/ostrin", "xdg/ostrin", "xdg/ostrin", "xdg/ostrin"},
      {"", "", "home", "", "home/.config/ostrin", "home/.local/share/ostrin", "home/.local/state/ostrin"},
  };
  // The last case falls back to this user's real run-time folder; leave it
  // as it was found.
  const std::filesystem::path userRuntime = plat::fallbackRuntimeDir();
  const bool hadUserRuntime = std::filesystem::exists(userRuntime);
  struct Restore {
    const std::filesystem::path& dir;
    bool keep;
    ~Restore() {
      std::error_code ignored;
      if (!keep) std::filesystem::remove(dir, ignored);
    }
  } restore{userRuntime, hadUserRuntime};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + "|" + c.xdg);
    auto at = [&](const char* rel) { return *rel ? (root_ / rel).string() : std::string(); };
    ScopedEnv r("OSTRIN_RUNTIME_DIR", at(c.own)), cfg("OSTRIN_CONFIG_DIR", at(c.own));
    ScopedEnv d("OSTRIN_DATA_DIR", at(c.own)), st("OSTRIN_STATE_DIR", at(c.own));
    ScopedEnv xr("XDG_RUNTIME_DIR", at(c.xdg)), xc("XDG_CONFIG_HOME", at(c.xdg)), xd("XDG_DATA_HOME", at(c.xdg));
    ScopedEnv xs("XDG_STATE_HOME", at(c.xdg));
    ScopedEnv home("HOME", at(c.home));
    const auto runtime = *c.runtime ? root_ / c.runtime : userRuntime;
    EXPECT_EQ(plat::runtimeDir(), runtime);
    EXPECT_EQ(modeOf(runtime), 0700u);
    EXPECT_EQ(plat::configDir(), root_ / c.config);
    EXPECT_TRUE(std::filesystem::is_directory(root_ / c.config));
    // The data home is never the run-time folder, which dies with the session.
    EXPECT_EQ(plat::dataDir(), root_ / c.data);
    EXPECT_EQ(modeOf(root_ / c.data), 0700u);
    EXPECT_EQ(plat::stateDir(), root_ / c.state);
    EXPECT_EQ(modeOf(root_ / c.state), 0700u);
  }
}

TEST_F(DirsTest, RuntimeDirectoryIsMadePrivate) {
  const auto dir = root_ / "open";
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0755);
  ScopedEnv r("OSTRIN_RUNTIME_DIR", dir.string());
  EXPECT_EQ(plat::runtimeDir(), dir);
  EXPECT_EQ(modeOf(dir), 0700u);

  std::ofstream(root_ / "plain-file") << "x";
  ScopedEnv f("OSTRIN_RUNTIME_DIR", (root_ / "plain-file").string());
  EXPECT_THROW(plat::runtimeDir(), plat::Error);
}

// A private folder planted as a link is refused, wherever the link leads
// (a private folder of the user's own included), and the folder it leads
// to is left as it was.
TEST_F(DirsTest, APrivateFolderThatIsALinkIsRefused) {
  const auto target = root_ / "target";
  std::filesystem::create_directories(target);
  ::chmod(target.c_str(), 0755);
  std::filesystem::create_directory_symlink(target, root_ / "planted");
  const std::string error = errorOf([&] { plat::privateDirectory(root_ / "planted"); });
  EXPECT_EQ(error, (root_ / "planted").string() + " is a symbolic link, not a directory of its own");
  EXPECT_EQ(modeOf(target), 0755u);
  EXPECT_EQ(plat::privateDirectory(target), target);
  EXPECT_EQ(modeOf(target), 0700u);
}

TEST_F(DirsTest, ObjectNamesBecomeSingleSafeFileNames) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"VANTRELMERROWLUMOSHAREDMEMORY", "shm.VANTRELMERROWLUMOSHAREDMEMORY"},
      {"/SHAREMEM/MerrowDaemon/Unique", "shm.%2FSHAREMEM%2FMerrowDaemon%2FUnique"},
      {"Local\\a b", "shm.Local%5Ca%20b"},
      {"..", "shm..."},
      {"%", "shm.%25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = plat::runtimeObjectPath("shm", c.name);
    EXPECT_EQ(p.filename().string(), c.file);
    EXPECT_EQ(p.parent_path(), plat::runtimeDir());
  }
}

}  // namespace
